#include "hosts/window/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "hosts/common/atomic_file.h"
#include "hosts/common/printable.h"
#include "hosts/window/settings_lock.h"
#include "platform/letters.h"
#include "platform/paths.h"

namespace hosts {

namespace {

constexpr std::string_view kFileName = "marvolantica.ini";

// Strips blanks and tabs at both ends. The result points into the same characters as s, so it
// lasts no longer than they do.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    // Nothing but blanks: without this return, substr would be given npos as its start and throw.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// One line of a text: what the reader sees, and the line end after it, kept as it was (LF, CR LF,
// or none for a last line) so that a write gives back every line it does not change byte for byte.
struct TextLine {
    std::string_view body;
    std::string_view end;
};

// Cuts text into views without copying; text must outlive them. Joining every body and end in
// order gives text back exactly. "a\r\nb" becomes "a" with end CR LF and "b" with an empty end;
// "a\n" is one line, with no empty line after it.
std::vector<TextLine> splitLines(std::string_view text) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t bodyEnd = end;
        // The CR goes to the line end, not the body, so a value in a CR LF file does not end in a
        // stray CR. The bound on start keeps an empty line from looking at the character before
        // it.
        if (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
        const std::size_t next = end < text.size() ? end + 1 : end;
        lines.push_back({text.substr(start, bodyEnd - start), text.substr(bodyEnd, next - bodyEnd)});
        start = next;
    }
    return lines;
}

// A line as the reader and the writer both see it.
struct IniLine {
    // Bad is a line that fits none of the other kinds: the reader warns about it, the writer
    // leaves it alone.
    enum class Kind { Blank, Comment, Section, Setting, Bad } kind = Kind::Blank;
    std::string section;                       // Section: the name, lower case
    std::string key;                           // Setting: the name, lower case
    std::string_view value;                    // Setting: the value, trimmed, without a trailing comment
    std::size_t valueStart = 0, valueEnd = 0;  // Setting: where the value sits in the line
};

// Sorts one line, given without its line end, into an IniLine. The value is a view into the line
// and must not outlive it; section and key are copies, lowered so that names match in any letter
// case.
IniLine readLine(std::string_view line) {
    IniLine result;
    const std::string_view body = trim(line);
    if (body.empty()) return result;
    if (body.front() == '#' || body.front() == ';') {
        result.kind = IniLine::Kind::Comment;
        return result;
    }
    if (body.front() == '[') {
        // Under 3 characters there is no room for a name, as in "[]". Text after the bracket also
        // makes the line Bad, so "[keys] # mine" does not start a section.
        if (body.back() != ']' || body.size() < 3) {
            result.kind = IniLine::Kind::Bad;
            return result;
        }
        result.kind = IniLine::Kind::Section;
        result.section = platform::lowerLetters(trim(body.substr(1, body.size() - 2)));
        return result;
    }
    // Searched in the untrimmed line, because valueStart and valueEnd must be positions in the
    // whole line for withSetting to cut at them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || trim(line.substr(0, equals)).empty()) {
        result.kind = IniLine::Kind::Bad;
        return result;
    }
    result.kind = IniLine::Kind::Setting;
    result.key = platform::lowerLetters(trim(line.substr(0, equals)));
    // A comment may follow the value after a blank: "fps = 30   # smoother".
    std::size_t end = line.size();
    // The mark counts as a comment only after a blank, so a '#' or ';' inside a value stays part
    // of it. In the example above the scan stops at the blank at 10, just before '#'; trimming
    // then leaves start 6 and end 8, the value "30".
    for (std::size_t i = equals + 1; i + 1 < line.size(); ++i) {
        if ((line[i] == ' ' || line[i] == '\t') && (line[i + 1] == '#' || line[i + 1] == ';')) {
            end = i;
            break;
        }
    }
    std::size_t start = equals + 1;
    while (start < end && (line[start] == ' ' || line[start] == '\t')) ++start;
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    // May be empty, as in "pictures =". The two positions are then equal and mark where a value
    // would be put in.
    result.value = line.substr(start, end - start);
    result.valueStart = start;
    result.valueEnd = end;
    return result;
}

// An empty optional means neither yes nor no, so the caller can tell a misspelt value from a plain
// no.
std::optional<bool> yesNo(std::string_view text) {
    const std::string v = platform::lowerLetters(text);
    if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
    if (v == "no" || v == "false" || v == "off" || v == "0") return false;
    return std::nullopt;
}

// Limits in pixels for WIDTHxHEIGHT. The width starts at 320; the height starts at 320 / 4 * 3 =
// 240, the same 4:3 shape.
constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;

// "auto", a scale "N", or "WxH".
bool readSize(std::string_view value, Settings& settings) {
    // The size is held either as a scale or as a width and height, and whichever is set clears the
    // other; all three at 0 stand for auto. On a false return settings is untouched.
    if (platform::lowerLetters(value) == "auto") {
        settings.scale = settings.width = settings.height = 0;
        return true;
    }
    // Tried before the WxH form: a bare "2" is a scale, while "960x720" is no whole number and
    // falls through to the split at 'x'.
    if (auto scale = parseWholeNumber(value, 1, kMaxWindowScale)) {
        settings.scale = *scale;
        settings.width = settings.height = 0;
        return true;
    }
    const std::size_t x = platform::lowerLetters(value).find('x');
    if (x == std::string_view::npos) return false;
    auto w = parseWholeNumber(value.substr(0, x), kMinWindowSide, kMaxWindowSide);
    auto h = parseWholeNumber(value.substr(x + 1), kMinWindowSide / 4 * 3, kMaxWindowSide);
    if (!w || !h) return false;
    settings.scale = 0;
    settings.width = *w;
    settings.height = *h;
    return true;
}

// One setting of [window]; "" when it was read, else what was wrong with it.
std::string readWindowSetting(const std::string& key, std::string_view value, Settings& settings) {
    if (key == "size") {
        return readSize(value, settings) ? "" : "size must be auto, a scale 1-8 or WIDTHxHEIGHT";
    }
    if (key == "fullscreen" || key == "pause-on-focus-loss") {
        auto flag = yesNo(value);
        if (!flag) return key + " must be yes or no";
        (key == "fullscreen" ? settings.fullscreen : settings.pauseOnFocusLoss) = *flag;
        return "";
    }
    if (key == "fps") {
        auto fps = parseWholeNumber(value, kMinFps, kMaxFps);
        if (!fps) return "fps must be a whole number " + fpsRange("-");
        settings.fps = *fps;
        return "";
    }
    if (key == "pictures") {
        settings.picturesFolder = std::string(value);
        return "";
    }
    if (key == "language") {
        const auto language = platform::languageFromCode(value);
        if (!language) return "language must be es or en";
        settings.language = *language;
        return "";
    }
    return "unknown setting \"" + printablePrefix(key) + "\"";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class ReadResult { Whole, Cut, Failed };

// The file's text, at most kSettingsFileLimit bytes of it (Cut when there was more).
ReadResult readSettingsText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    text.assign(kSettingsFileLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (!in.is_open() || in.bad()) return ReadResult::Failed;
    if (text.size() <= kSettingsFileLimit) return ReadResult::Whole;
    text.resize(kSettingsFileLimit);
    return ReadResult::Cut;
}

constexpr std::string_view kTemplateHead =
    "# Marvolantica's settings. The game changes the lines of the settings it writes and keeps\n"
    "# every other line; options on the command line win for one run. See marvolantica(6).\n"
    "\n"
    "[window]\n"
    "# size = auto               # auto, a scale 1-8 (640N x 480N), or WIDTHxHEIGHT\n"
    "# fullscreen = no\n";
constexpr std::string_view kTemplateTail =
    "# pictures =                # where PrintScreen saves; empty: the desktop's pictures folder\n"
    "# pause-on-focus-loss = no  # yes: the battle pauses, as with P, when the window loses focus\n"
    "# language = es             # the language of the game's texts: es (Spanish) or en (English)\n"
    "\n"
    "[keys]\n"
    "# More keys for the battle, by their place on the keyboard (SDL's key names): in the battle\n"
    "# such a key does what the action's own key does, which keeps working; elsewhere it is itself.\n"
    "# turn-left = Z\n"
    "# turn-right = C\n"
    "# ship-left = V\n"
    "# ship-right = N\n"
    "# ship-centre = B\n"
    "# sight-up = Up\n"
    "# sight-down = Down\n"
    "# sight-left = Left\n"
    "# sight-right = Right\n"
    "# fire = Space\n"
    "\n"
    "[gamepad]\n"
    "# The key each control presses (the key names of the headless scripts), or none; the\n"
    "# buttons not named here, lefttrigger and righttrigger press ENTER.\n"
    "# dpup = UP\n"
    "# dpdown = DOWN\n"
    "# dpleft = LEFT\n"
    "# dpright = RIGHT\n"
    "# lefty- = UP\n"
    "# lefty+ = DOWN\n"
    "# leftx- = LEFT\n"
    "# leftx+ = RIGHT\n"
    "# leftshoulder = z\n"
    "# rightshoulder = c\n"
    "# a = SPACE\n"
    "# x = v\n"
    "# b = n\n"
    "# y = b\n"
    "# start = p\n"
    "# back = ESC\n"
    "# guide = F1\n"
    "# rightx- = none\n"
    "# rightx+ = none\n"
    "# righty- = none\n"
    "# righty+ = none\n";

// The file written when there is none yet: every setting at its default, commented out.
const std::string& settingsTemplate() {
    static const std::string text = [] {
        std::string fps = "# fps = " + std::to_string(kDefaultFps);
        fps.resize(std::max<std::size_t>(fps.size() + 1, 28), ' ');
        return std::string(kTemplateHead) + fps + "# the game's speed: battle frames a second, " +
               fpsRange("-") + "\n" + std::string(kTemplateTail);
    }();
    return text;
}

}  // namespace

// A relative xdgConfigHome is passed over in favour of home. "/cfg" gives "/cfg/marvolantica";
// without it, a home of "/home/u" gives "/home/u/.config/marvolantica". With neither, the path is
// empty, meaning there is no place for settings.
std::filesystem::path settingsFolder(const char* xdgConfigHome, const char* home) {
    std::filesystem::path config;
    if (xdgConfigHome != nullptr && *xdgConfigHome == '/') {
        config = xdgConfigHome;
    } else if (home != nullptr && *home != '\0') {
        config = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return config / "marvolantica";
}

std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home) {
    const auto folder = settingsFolder(xdgConfigHome, home);
    // The empty path is passed on as it is: joined with the file name it would become a relative
    // path, a file in whatever folder the game was started from.
    return folder.empty() ? folder : folder / kFileName;
}

Settings parseSettings(std::string_view text, const std::string& fileName,
                       std::vector<std::string>& warnings) {
    Settings settings;
    // Some editors start a UTF-8 file with a byte order mark: it is no part of the first line.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::string section = "window";  // lines above the first section count as [window]
    const auto lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const auto warn = [&](const std::string& what) {
            warnings.push_back(
                printable(fileName + ":" + std::to_string(number) + ": " + what + "; the default is used"));
        };
        const IniLine line = readLine(lines[i].body);
        switch (line.kind) {
            case IniLine::Kind::Blank:
            case IniLine::Kind::Comment:
                break;
            case IniLine::Kind::Section:
                section = line.section;
                break;
            case IniLine::Kind::Bad:
                warn("not a setting (name = value) nor a [section]");
                break;
            case IniLine::Kind::Setting:
                if (section == "window") {
                    const std::string problem = readWindowSetting(line.key, line.value, settings);
                    if (!problem.empty()) warn(problem);
                } else if (section == "keys") {
                    settings.keys.push_back({line.key, std::string(line.value), number});
                } else if (section == "gamepad") {
                    settings.gamepad.push_back({line.key, std::string(line.value), number});
                }
                // Other sections are the player's own: kept, never read.
                break;
        }
    }
    return settings;
}

Settings loadSettings(const std::filesystem::path& file, std::vector<std::string>& warnings) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return {};
    if (!std::filesystem::is_regular_file(file, ec)) {
        warnings.push_back(printable(platform::utf8FromPath(file)) + ": not a file; the defaults are used");
        return {};
    }
    std::string text;
    const ReadResult read = readSettingsText(file, text);
    if (read == ReadResult::Failed) {
        warnings.push_back(printable(platform::utf8FromPath(file)) + ": cannot be read (" +
                           std::strerror(errno) + "); the defaults are used");
        return {};
    }
    if (read == ReadResult::Cut) {
        // The line cut at the limit is no line of the file.
        const std::size_t lastEnd = text.rfind('\n');
        text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
        warnings.push_back(printable(platform::utf8FromPath(file)) +
                           ": longer than 1 MiB, which no settings file is; " +
                           "only the lines of its first 1 MiB are read, and the game will not save into it");
    }
    return parseSettings(text, platform::utf8FromPath(file), warnings);
}

void limitWarnings(std::vector<std::string>& warnings, const std::string& fileName) {
    if (warnings.size() <= kShownWarnings + 1) return;
    const std::size_t more = warnings.size() - kShownWarnings;
    warnings.resize(kShownWarnings);
    warnings.push_back(printable(fileName) + ": " + std::to_string(more) +
                       " more warnings like these; those settings keep their defaults too");
}

WindowOptions mergeOptions(const WindowOptions& commandLine, const Settings& settings) {
    WindowOptions options = commandLine;
    // Scale, width and height are taken over together, since they describe one size; mixing a
    // scale from one source with a width from the other would describe none.
    if (commandLine.scale == 0) {
        options.scale = settings.scale;
        options.width = settings.width;
        options.height = settings.height;
    }
    // The two yes/no options are joined with "or": the command line can turn them on, but cannot
    // turn off what the settings ask for. For fps and language the Given flags tell an option that
    // was typed from a default.
    options.fullscreen = commandLine.fullscreen || settings.fullscreen;
    if (!commandLine.fpsGiven) options.fps = settings.fps;
    options.pauseOnFocusLoss = commandLine.pauseOnFocusLoss || settings.pauseOnFocusLoss;
    if (!commandLine.languageGiven) options.language = settings.language;
    return options;
}

std::string withSetting(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    // A byte order mark stays where it was, ahead of the lines.
    const bool marked = text.starts_with(kByteOrderMark);
    if (marked) text.remove_prefix(kByteOrderMark.size());
    if (trim(text).empty()) text = settingsTemplate();
    struct Line {
        std::string body;
        std::string end;
    };
    std::vector<Line> lines;
    for (const TextLine& line : splitLines(text))
        lines.push_back({std::string(line.body), std::string(line.end)});
    // A line added takes the line end of the line before it, so a file keeps its own mix. (A CR
    // at the very end, with no LF after it, ends no line.)
    const auto endsALine = [](const std::string& end) { return !end.empty() && end.back() == '\n'; };
    const auto lineEndBefore = [&](std::size_t at) -> std::string {
        for (std::size_t i = std::min(at, lines.size()); i-- > 0;)
            if (endsALine(lines[i].end)) return lines[i].end;
        for (const Line& line : lines)
            if (endsALine(line.end)) return line.end;
        return "\n";
    };
    const std::string wantedSection = platform::lowerLetters(section);
    const std::string wantedKey = platform::lowerLetters(key);

    // The reader keeps the last of a setting written twice, so the last is the one to edit. Lines
    // above the first section are the window's; a missing [window] is added at the end like any
    // other section.
    std::string current = "window";
    bool sectionSeen = false;
    std::size_t insertAt = 0;  // after the last non-blank line of the section
    std::optional<std::size_t> found;
    IniLine foundLine;
    bool inWanted = wantedSection == "window";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        IniLine line = readLine(lines[i].body);
        if (line.kind == IniLine::Kind::Section) {
            current = line.section;
            inWanted = current == wantedSection;
            if (inWanted) {
                sectionSeen = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inWanted) continue;
        if (line.kind == IniLine::Kind::Setting && line.key == wantedKey) {
            found = i;
            foundLine = line;
        }
        if (line.kind == IniLine::Kind::Setting) sectionSeen = true;
        if (line.kind != IniLine::Kind::Blank) insertAt = i + 1;
    }
    if (found) {
        std::string& body = lines[*found].body;
        std::string before = body.substr(0, foundLine.valueStart);
        if (!before.empty() && before.back() == '=') before += ' ';  // "key =" had no value
        body = before + std::string(value) + body.substr(foundLine.valueEnd);
    } else {
        const std::string newLine = std::string(key) + " = " + std::string(value);
        const std::size_t at = sectionSeen ? insertAt : lines.size();
        const std::string end = lineEndBefore(at);
        // The line before gets a line end, if it was the last and had none.
        if (at > 0 && !endsALine(lines[at - 1].end))
            lines[at - 1].end = lines[at - 1].end == "\r" ? "\r\n" : end;
        std::vector<Line> added;
        if (!sectionSeen) {
            if (!lines.empty() && !trim(lines.back().body).empty()) added.push_back({"", end});
            added.push_back({"[" + std::string(section) + "]", end});
        }
        added.push_back({newLine, end});
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    }
    std::string out(marked ? kByteOrderMark : "");
    for (const Line& line : lines) out += line.body + line.end;
    return out;
}

// Writes the WIDTHxHEIGHT form that readSize takes back: 960 and 720 give "960x720".
std::string sizeSettingValue(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

bool saveSetting(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::string_view value, std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::exists(file, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = printable(platform::utf8FromPath(folder)) + ": " + ec.message();
            return false;
        }
    }
    // Read, edited and renamed under the lock: what another game saved meanwhile is in what we read.
    const SettingsLock lock(file);
    std::string old;
    if (std::filesystem::exists(file, ec)) {
        // A file we cannot read whole is never replaced: the player's lines would be lost. (Only a
        // file is opened: a named pipe would hold us until someone wrote to it.)
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = printable(platform::utf8FromPath(file)) + ": not a file, so it is left as it is";
            return false;
        }
        const ReadResult read = readSettingsText(file, old);
        if (read == ReadResult::Failed) {
            error = printable(platform::utf8FromPath(file)) + ": cannot be read, so it is left as it is";
            return false;
        }
        if (read == ReadResult::Cut) {
            error = printable(platform::utf8FromPath(file)) + ": longer than 1 MiB, so it is left as it is";
            return false;
        }
        // A file the player made read-only says "leave me": even where we could replace it (the
        // folder is writable, or we are root), we do not.
        if (isReadOnlyFile(file)) {
            error = printable(platform::utf8FromPath(file)) + " is read-only, so it is left as it is";
            return false;
        }
    }
    const std::string updated = withSetting(old, section, key, value);
    if (updated == old) return true;
    if (writeFileAtomically(file, updated, error)) return true;
    error = printable(error);
    return false;
}

}  // namespace hosts
