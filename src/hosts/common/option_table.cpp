/*
 * Turns tables of options, commands and settings into usage lines, help text, man(7) source and
 * Markdown tables, and words the refusals of bad arguments. Marked text goes through convert,
 * which finds the marks and decodes UTF-8, while plainText, manText and markdownText supply the
 * rules of their format. usageForms builds the lists of items that both usageText and manSynopsis
 * lay out, so the two show the same forms. No state is kept between calls.
 */
#include "hosts/common/option_table.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "hosts/common/printable.h"

namespace hosts {

namespace {

constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kHelpLabelColumn = 26;

// The next code point of UTF-8 text at `i` (advanced past it); a stray byte stands for itself.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte gives the length. A continuation byte (0x80 to 0xBF) met here has no lead and
    // counts as one byte.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text is taken one byte at a time, so reads stay within
    // the view and `i` still moves on.
    if (length == 1 || i + length > text.size()) {
        ++i;
        return lead;
    }
    // The shift keeps the lead's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. Each further byte
    // adds 6 bits, so E2 80 93 goes 0x2, 0x80, 0x2013.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (byte(i + k) & 0x3F);
    i += length;
    return code;
}

std::string asciiFor(std::uint32_t code, std::string_view original) {
    switch (code) {
        case 0xD7:
            return "x";  // multiplication sign
        case 0x2013:
        case 0x2014:
        case 0x2212:
            return "-";  // dashes, minus
        case 0x2018:
        case 0x2019:
            return "'";
        case 0x201C:
        case 0x201D:
            return "\"";
        case 0x2026:
            return "...";
        default:
            return std::string(original);
    }
}

// The text with its marks turned by `mark(kind, inner)`, kind '{' or '`', and every other
// character by `plain(code point, its bytes)`.
template <typename Mark, typename Plain>
std::string convert(std::string_view text, Mark mark, Plain plain) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const char close = c == '{' ? '}' : c == '`' ? '`' : '\0';
        if (close != '\0') {
            const std::size_t end = text.find(close, i + 1);
            // An opening character that is never closed is no mark: it falls through to `plain`
            // like its neighbours.
            if (end != std::string_view::npos) {
                std::string inner;
                // For {N} at i = 0, end is 2, raw is the single byte N and the scan resumes at 3.
                // The inside goes through `plain` alone, so marks do not nest.
                const std::string_view raw = text.substr(i + 1, end - i - 1);
                for (std::size_t k = 0; k < raw.size();) {
                    const std::size_t from = k;
                    const std::uint32_t code = nextCodePoint(raw, k);
                    inner += plain(code, raw.substr(from, k - from));
                }
                out += mark(c, inner);
                i = end + 1;
                continue;
            }
        }
        const std::size_t from = i;
        const std::uint32_t code = nextCodePoint(text, i);
        out += plain(code, text.substr(from, i - from));
    }
    return out;
}

// A backslash would start a roff escape, and a bare hyphen may be set as a typographic one, which
// spoils option names copied from the page. Characters beyond ASCII become escapes such as
// \[u2013].
std::string manCharacter(std::uint32_t code, std::string_view original) {
    if (code == '\\') return "\\e";
    if (code == '-') return "\\-";
    if (code < 0x80) return std::string(original);
    // nextCodePoint yields at most 21 bits, hence six hex digits: with the brackets, the prefix
    // and the terminator that is 11 bytes.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\[u%04X]", static_cast<unsigned>(code));
    return buffer;
}

// Backticks are put back as Markdown code spans and braces are dropped. A bar is escaped inside
// marks too, because a table row is split into cells before code spans are read.
std::string markdownText(std::string_view text) {
    return convert(
        text, [](char kind, const std::string& inner) { return kind == '`' ? "`" + inner + "`" : inner; },
        [](std::uint32_t code, std::string_view original) {
            return code == '|' ? std::string("\\|") : std::string(original);
        });
}

// The full text of the man page and the README: the summary, then the details, as sentences.
std::string fullText(std::string_view summary, std::string_view details) {
    std::string text(summary);
    if (!details.empty()) text += ". " + std::string(details);
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

// Changes a first byte from a to z and nothing else: a text that opens with a backtick or a font
// escape keeps its case, and so does the option name behind it.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string label(const OptionDoc& option) {
    std::string text(option.name);
    if (!option.argument.empty()) text += " " + std::string(option.argument);
    return text;
}

// The usage lines after the program's name, each a list of items that are never split.
std::vector<std::vector<std::string>> usageForms(const ProgramDoc& program) {
    const auto optionItems = [&](std::string_view command) {
        std::vector<std::string> items;
        std::string pending;  // alternatives joined so far
        for (const OptionDoc& option : program.options) {
            if (option.use == OptionUse::alone || option.command != command) continue;
            const std::string text = label(option);
            // With A marked orNext and B after it, A waits in `pending` and B closes the group as
            // [A | B]. The group is one item, so line filling cannot break it at the bar.
            if (option.orNext) {
                pending += (pending.empty() ? "" : " | ") + text;
                continue;
            }
            if (!pending.empty()) {
                items.push_back("[" + pending + " | " + text + "]");
                pending.clear();
            } else {
                items.push_back(option.use == OptionUse::required ? text : "[" + text + "]");
            }
        }
        return items;
    };
    std::vector<std::vector<std::string>> forms;
    if (program.commands.empty()) {
        forms.push_back(optionItems(""));
    } else {
        for (const CommandDoc& command : program.commands) {
            std::vector<std::string> form{std::string(command.name)};
            if (!command.operands.empty()) form.emplace_back(command.operands);
            for (std::string& item : optionItems(command.name)) form.push_back(std::move(item));
            forms.push_back(std::move(form));
        }
    }
    // Options that stand alone share one last form, such as "--help | --version", kept whole as a
    // single item.
    std::string alone;
    for (const OptionDoc& option : program.options)
        if (option.use == OptionUse::alone) alone += (alone.empty() ? "" : " | ") + label(option);
    if (!alone.empty()) forms.push_back({alone});
    return forms;
}

// Words filled into lines of `width`, every line after the first indented by `indent`.
std::string filled(const std::vector<std::string>& words, std::size_t start, std::size_t indent,
                   std::size_t width) {
    // `start` is the column already reached on the first line. A word too long for a line is not
    // cut but runs over the width.
    std::string out;
    std::size_t column = start;
    bool first = true;
    for (const std::string& word : words) {
        // The 1 is the space before the word: at column 70 with width 79 a word of 8 still fits
        // (70 + 1 + 8 = 79), and one of 9 moves down.
        if (!first && column + 1 + word.size() > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out;
}

// Only spaces part words, and a run of them yields no empty word, which would show up as a doubled
// space in filled.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

// "  LABEL   summary" with the summary filled beside the labels' column.
std::string helpEntry(const std::string& entryLabel, std::string_view summary) {
    std::string line = "  " + entryLabel;
    // At least two spaces must part label and summary. A label of 22 characters makes a line of 24
    // and still fits; one of 23 sends the summary to the next line, at the same column.
    if (line.size() + 2 > kHelpLabelColumn) {
        line += "\n" + std::string(kHelpLabelColumn, ' ');
    } else {
        line += std::string(kHelpLabelColumn - line.size(), ' ');
    }
    return line + filled(words(plainText(summary)), kHelpLabelColumn, kHelpLabelColumn, kHelpWidth) + "\n";
}

// A usage item in man(7) fonts: option names and command words bold, placeholders italic.
std::string manUsageItem(std::string_view item) {
    std::string out;
    std::size_t i = 0;
    while (i < item.size()) {
        const char c = item[i];
        if (c == '[' || c == ']' || c == '|' || c == ' ') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < item.size() && item[i] != ' ' && item[i] != ']' && item[i] != '[' && item[i] != '|') ++i;
        const std::string_view word = item.substr(start, i - start);
        // `word` is never empty here, as the character at `start` is no separator. In [--scale N],
        // --scale turns bold and N italic, while the brackets and the space keep the plain font.
        const bool placeholder = word[0] >= 'A' && word[0] <= 'Z';
        out += (placeholder ? "\\fI" : "\\fB") + manText(word) + "\\fR";
    }
    return out;
}

}  // namespace

// from_chars takes no blanks and no plus sign but does take a minus, so that is refused apart and
// -0 fails even where 0 is in range. A number too large for int comes back as an error, 12x leaves
// `rest` short of `end`, and 007 reads as 7.
std::optional<int> parseWholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || error != std::errc() || rest != end || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

std::string unknownArgumentText(std::string_view argument, const std::vector<OptionDoc>& options) {
    // "--lang=en" is a common habit: say how this program wants it.
    const std::size_t equals = argument.find('=');
    // Only a name in the table gets the advice about the equals sign; --bogus=1 matches no row and
    // is reported below as an unknown option.
    if (argument.starts_with("--") && equals != std::string_view::npos) {
        const std::string_view name = argument.substr(0, equals);
        for (const OptionDoc& option : options) {
            if (option.name != name) continue;
            const std::string given = printablePrefix(argument);
            if (option.argument.empty()) return given + ": " + std::string(name) + " takes no value";
            return given + ": the value goes apart: " + std::string(name) + " " +
                   printablePrefix(argument.substr(equals + 1));
        }
    }
    if (argument.starts_with("-")) return "unknown option " + printablePrefix(argument);
    return "unexpected argument \"" + printablePrefix(argument) + "\"";
}

std::string missingValueText(const OptionDoc& option) {
    return std::string(option.name) + " needs its value " + std::string(option.argument);
}

std::string refusedValueText(const OptionDoc& option, std::string_view value) {
    const std::string shown = value.empty() ? std::string("\"\"") : printablePrefix(value);
    return std::string(option.name) + " " + shown + " is refused; " + label(option) + ": " +
           plainText(option.summary);
}

std::string plainText(std::string_view text) {
    return convert(
        text, [](char, const std::string& inner) { return inner; },
        [](std::uint32_t code, std::string_view original) { return asciiFor(code, original); });
}

// Characters are escaped before the font changes are put around them, so the backslashes of \fI
// and \fB survive. Running the result through here again would escape those too.
std::string manText(std::string_view text) {
    std::string out = convert(
        text,
        [](char kind, const std::string& inner) { return (kind == '{' ? "\\fI" : "\\fB") + inner + "\\fR"; },
        manCharacter);
    // Each sentence on a line of its own, as roff wants to see where sentences end.
    for (std::size_t at = out.find(". "); at != std::string::npos; at = out.find(". ", at + 1))
        if (at + 2 < out.size() && out[at + 2] >= 'A' && out[at + 2] <= 'Z') out[at + 1] = '\n';
    // A line starting with a dot or an apostrophe would be read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    // Lines begun by the sentence split need no such guard, since each opens with a capital
    // letter.
    return out;
}

std::string usageText(const ProgramDoc& program) {
    std::string out;
    const std::string name(program.name);
    // For a name of 4 letters the indent is 7 + 4 + 1 = 12, where the items start. Later forms get
    // 12 - 4 - 1 = 7 spaces, which puts their name right under the first one.
    const std::size_t indent = std::string("usage: ").size() + name.size() + 1;
    for (const std::vector<std::string>& form : usageForms(program)) {
        out += out.empty() ? "usage: " : "\n" + std::string(indent - name.size() - 1, ' ');
        out += name + " " + filled(form, indent, indent, kHelpWidth);
    }
    return out;
}

std::string helpText(const ProgramDoc& program) {
    std::string out = usageText(program) + "\n\n";
    if (!program.about.empty()) out += filled(words(plainText(program.about)), 0, 0, kHelpWidth) + "\n\n";
    for (const CommandDoc& command : program.commands) {
        std::string commandLabel(command.name);
        if (!command.operands.empty()) commandLabel += " " + std::string(command.operands);
        out += helpEntry(commandLabel, command.summary);
    }
    if (!program.commands.empty()) out += "\n";
    for (const OptionDoc& option : program.options) out += helpEntry(label(option), option.summary);
    // The epilogue's paragraphs are parted by an empty line.
    for (std::size_t from = 0; from < program.epilogue.size();) {
        std::size_t end = program.epilogue.find("\n\n", from);
        // The last paragraph runs to the end of the text; `from` then lands past the size and the
        // loop stops.
        if (end == std::string::npos) end = program.epilogue.size();
        out += "\n" + filled(words(plainText(program.epilogue.substr(from, end - from))), 0, 0, kHelpWidth) +
               "\n";
        from = end + 2;
    }
    return out;
}

std::string manSynopsis(const ProgramDoc& program) {
    std::string out;
    bool first = true;
    for (const std::vector<std::string>& form : usageForms(program)) {
        // Without .br, roff would fill the forms into one running paragraph.
        if (!first) out += ".br\n";
        first = false;
        out += ".B " + manText(program.name) + "\n";
        std::string line;
        for (const std::string& item : form) line += (line.empty() ? "" : " ") + manUsageItem(item);
        out += line + "\n";
    }
    return out;
}

std::string manOptions(const ProgramDoc& program) {
    std::string out;
    for (const CommandDoc& command : program.commands) {
        // The line after .TP is the hanging tag and the next one starts the indented body, so a
        // command's name and operands must share a line.
        out += ".TP\n" + manUsageItem(command.name);
        if (!command.operands.empty()) out += " " + manUsageItem(command.operands);
        out += "\n" + capitalised(manText(fullText(command.summary, ""))) + "\n";
    }
    for (const OptionDoc& option : program.options) {
        out += ".TP\n" + manUsageItem(label(option)) + "\n";
        out += capitalised(manText(fullText(option.summary, option.details))) + "\n";
    }
    return out;
}

std::string manSettings(const std::vector<SettingDoc>& settings) {
    std::string out;
    std::string_view section;
    for (const SettingDoc& setting : settings) {
        // A heading is written whenever the section differs from the row before, so the rows of a
        // section must stand together or its heading appears again.
        if (setting.section != section) {
            section = setting.section;
            out += ".SS [" + manText(section) + "]\n";
        }
        out += ".TP\n\\fB" + manText(setting.key) + "\\fR = " + manText(setting.values) + "\n";
        std::string text = capitalised(manText(fullText(setting.text, "")));
        if (!setting.fallback.empty()) text += " Default \\fB" + manText(setting.fallback) + "\\fR.";
        out += text + "\n";
    }
    return out;
}

std::string markdownOptions(const ProgramDoc& program) {
    std::string out;
    if (!program.commands.empty()) {
        out += "| command | does |\n|---|---|\n";
        for (const CommandDoc& command : program.commands) {
            std::string commandLabel(command.name);
            if (!command.operands.empty()) commandLabel += " " + std::string(command.operands);
            out += "| `" + markdownText(commandLabel) + "` | " +
                   capitalised(markdownText(fullText(command.summary, ""))) + " |\n";
        }
        out += "\n";
    }
    out += "| option | effect |\n|---|---|\n";
    for (const OptionDoc& option : program.options)
        out += "| `" + markdownText(label(option)) + "` | " +
               capitalised(markdownText(fullText(option.summary, option.details))) + " |\n";
    return out;
}

// Picks out the rows of one section wherever they stand, so unlike manSettings it does not depend
// on their grouping. A section without rows gives the heading lines alone.
std::string markdownSettings(const std::vector<SettingDoc>& settings, std::string_view section) {
    std::string out = "| `[" + std::string(section) + "]` key | values | default | |\n|---|---|---|---|\n";
    for (const SettingDoc& setting : settings) {
        if (setting.section != section) continue;
        out += "| `" + std::string(setting.key) + "` | " + markdownText(setting.values) + " | " +
               (setting.fallback.empty() ? std::string("empty") : "`" + std::string(setting.fallback) + "`") +
               " | " + capitalised(markdownText(fullText(setting.text, ""))) + " |\n";
    }
    return out;
}

}  // namespace hosts
