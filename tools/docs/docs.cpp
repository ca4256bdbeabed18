// marvolantica-docs: writes what the documents say about the programs' options and settings
// from the programs' own tables, so that the documents cannot drift from the programs.
//   marvolantica-docs man PROGRAM TEMPLATE OUT   a man page: the template with each line
//                                               `.\" generated: WHAT` replaced by WHAT
//                                               (synopsis, options, settings, keys, gamepad)
//   marvolantica-docs check FILE...              exit 1 if a generated block of a Markdown file
//                                               is not what the tables give
//   marvolantica-docs update FILE...             rewrites those blocks
// A Markdown block runs from `<!-- generated: WHAT -->` to `<!-- end generated -->`; WHAT is
// `options PROGRAM`, `usage PROGRAM` or `settings SECTION`.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../shapes/options.h"
#include "bridge/controls.h"
#include "hosts/common/atomic_file.h"
#include "hosts/common/keys.h"
#include "hosts/common/option_table.h"
#include "hosts/headless/options.h"
#include "hosts/window/bindings.h"
#include "hosts/window/options.h"

namespace {

hosts::ProgramDoc programDoc(const std::string& name) {
    if (name == "marvolantica") return hosts::windowProgramDoc();
    if (name == "marvolantica-headless") return hosts::headlessProgramDoc();
    if (name == "marvolantica-shapes") return workbench::workbenchProgramDoc();
    throw std::runtime_error("no program " + name);
}

// SDL's name of a physical key the battle uses by default.
std::string keyName(int usage) {
    if (usage >= hosts::hid::kA && usage <= hosts::hid::kZ)
        return std::string(1, static_cast<char>('A' + usage - hosts::hid::kA));
    const std::map<int, std::string> names = {{hosts::hid::kSpace, "Space"},
                                              {hosts::hid::kUp, "Up"},
                                              {hosts::hid::kDown, "Down"},
                                              {hosts::hid::kLeft, "Left"},
                                              {hosts::hid::kRight, "Right"}};
    const auto found = names.find(usage);
    if (found == names.end())
        throw std::runtime_error("no name for the key of usage " + std::to_string(usage));
    return found->second;
}

// A table of two columns; the second is filled and wraps within the line.
std::string tblTable(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string out = ".TS\nl lx.\n";
    for (const auto& [left, right] : rows)
        out += hosts::manText(left) + "\tT{\n" + hosts::manText(right) + "\nT}\n";
    return out + ".TE\n";
}

std::string keysTable() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const bridge::ControlKey& key : bridge::kControlKeys)
        rows.emplace_back(std::string(key.name), keyName(hosts::usageForSet1MakeCode(key.scanCode)));
    return tblTable(rows);
}

// The default gamepad layout: each key with the controls that press it.
std::string gamepadTable() {
    const hosts::GamepadLayout layout = hosts::defaultGamepadLayout();
    std::vector<std::pair<std::string, std::string>> rows;  // key, controls
    for (int control = 0; control < hosts::kGamepadControls; ++control) {
        const std::string key = layout.key[static_cast<std::size_t>(control)];
        const std::string shown = key.empty() ? "none" : key;
        const std::string name(hosts::gamepadControlName(control));
        bool joined = false;
        for (auto& row : rows)
            if (row.first == shown) {
                row.second += ", " + name;
                joined = true;
            }
        if (!joined) rows.emplace_back(shown, name);
    }
    return tblTable(rows);
}

std::string manSection(const std::string& program, const std::string& what) {
    if (what == "synopsis") return hosts::manSynopsis(programDoc(program));
    if (what == "options") return hosts::manOptions(programDoc(program));
    if (program == "marvolantica" && what == "settings")
        return hosts::manSettings(hosts::windowSettingDocs());
    if (program == "marvolantica" && what == "keys") return keysTable();
    if (program == "marvolantica" && what == "gamepad") return gamepadTable();
    throw std::runtime_error("no generated section \"" + what + "\" for " + program);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Under a temporary name, renamed into place: a build running in parallel never installs half a
// page, and a failed write leaves the old file whole.
void writeWhole(const std::string& path, const std::string& text) {
    std::string error;
    if (!hosts::writeFileAtomically(path, text, error)) throw std::runtime_error("cannot write " + error);
}

// Whether a word of a man page is one to be typed or read exactly: an option, a path, a program
// or key name, a word set in bold or italics.
bool isLiteralWord(std::string_view word) {
    for (std::string_view mark : {"\\-", "/", "\\fB", "\\fI", "marvolantica", ".zel", ".ini"})
        if (word.find(mark) != std::string_view::npos) return true;
    return false;
}

// The line with `\%` before each literal word, so that roff never hyphenates one across two lines
// ("--pause-on-fo-" / "cus-loss"). Requests are left alone but for the font and paragraph
// macros, whose arguments are text.
std::string withoutHyphenation(const std::string& line) {
    std::size_t from = 0;
    if (line.starts_with('.') || line.starts_with('\'')) {
        const std::size_t end = line.find_first_of(" \t");
        static const std::vector<std::string> textMacros = {".B",  ".I",  ".BR", ".RB", ".BI",
                                                            ".IB", ".IR", ".RI", ".IP", ".TP"};
        if (end == std::string::npos ||
            std::find(textMacros.begin(), textMacros.end(), line.substr(0, end)) == textMacros.end())
            return line;
        from = end;
    }
    std::string out = line.substr(0, from);
    while (from < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", from);
        out += line.substr(from, (start == std::string::npos ? line.size() : start) - from);
        if (start == std::string::npos) break;
        std::size_t end = line.find_first_of(" \t", start);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(start, end - start);
        // A quoted macro argument keeps its quote first.
        const std::size_t at = word.starts_with('"') ? 1 : 0;
        if (word != "\\-" && isLiteralWord(word) && word.compare(at, 2, "\\%") != 0) {
            word.insert(at, "\\%");
            // A long path may still break after a slash, with no hyphen, where a line needs it; the
            // piece after the break is a word of its own, and is not hyphenated either.
            for (std::size_t slash = word.find('/'); slash != std::string::npos;
                 slash = word.find('/', slash + 1))
                if (slash + 1 < word.size() && word[slash + 1] != '/' &&
                    word.compare(slash + 1, 2, "\\f") != 0) {
                    word.insert(slash + 1, "\\:\\%");
                    slash += 4;
                }
        }
        out += word;
        from = end;
    }
    return out;
}

int writeManPage(const std::string& program, const std::string& templatePath, const std::string& outPath) {
    std::istringstream in(readWhole(templatePath));
    const std::string marker = ".\\\" generated: ";
    std::string page, line;
    while (std::getline(in, line)) {
        if (line.starts_with(marker)) {
            std::istringstream section(manSection(program, line.substr(marker.size())));
            for (std::string generated; std::getline(section, generated);)
                page += withoutHyphenation(generated) + "\n";
        } else {
            page += withoutHyphenation(line) + "\n";
        }
    }
    writeWhole(outPath, page);
    return 0;
}

std::string markdownBlock(const std::string& what) {
    std::istringstream words(what);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "options") return hosts::markdownOptions(programDoc(name));
    if (kind == "usage") {
        // An indented code block: the usage lines as --help prints them.
        std::istringstream lines(hosts::usageText(programDoc(name)));
        std::string out, line;
        while (std::getline(lines, line)) out += "    " + line + "\n";
        return out;
    }
    if (kind == "settings" && name == "window")
        return hosts::markdownSettings(hosts::windowSettingDocs(), name);
    throw std::runtime_error("no generated block \"" + what + "\"");
}

// The text with every generated block made anew.
std::string regenerated(const std::string& text, const std::string& path) {
    const std::string open = "<!-- generated: ", close = "<!-- end generated -->";
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = text.find(open, at);
        if (start == std::string::npos) break;
        const std::size_t headEnd = text.find("-->", start);
        const std::size_t end = text.find(close, start);
        if (headEnd == std::string::npos || end == std::string::npos)
            throw std::runtime_error(path + ": a generated block has no end");
        const std::size_t bodyStart = text.find('\n', headEnd) + 1;
        const std::string what = text.substr(start + open.size(), headEnd - start - open.size() - 1);
        out += text.substr(at, bodyStart - at) + markdownBlock(what);
        at = end;
    }
    return out + text.substr(at);
}

int checkOrUpdate(bool update, const std::vector<std::string>& paths) {
    int status = 0;
    for (const std::string& path : paths) {
        const std::string text = readWhole(path);
        const std::string fresh = regenerated(text, path);
        if (fresh == text) continue;
        if (update) {
            writeWhole(path, fresh);
            std::cout << "updated " << path << "\n";
        } else {
            std::cerr << path
                      << ": the tables of options or settings differ from the programs' own; "
                         "marvolantica-docs update "
                      << path << " makes them anew\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "man") return writeManPage(args[1], args[2], args[3]);
        if (args.size() >= 2 && (args[0] == "check" || args[0] == "update"))
            return checkOrUpdate(args[0] == "update", {args.begin() + 1, args.end()});
    } catch (const std::exception& error) {
        std::cerr << "marvolantica-docs: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: marvolantica-docs man PROGRAM TEMPLATE OUT\n"
                 "       marvolantica-docs check|update FILE...\n";
    return 2;
}
