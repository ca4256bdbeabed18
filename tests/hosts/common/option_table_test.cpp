// The table of options: the parser it drives and the texts made from it.
#include "hosts/common/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hosts::OptionUse;

// The setters in the table write into this. The level starts at 0, outside the accepted 1 to 3, so
// a 0 afterwards means that no level was stored.
struct Seen {
    int level = 0;
    bool quiet = false;
    std::string out;
    bool help = false;
};

// Row order matters, because the texts are made from the rows in turn. The true that ends the
// --quiet row goes with its neighbour --loud: the usage line shows the two as alternatives in one
// bracket.
const std::vector<hosts::Option<Seen>>& table() {
    // Static, so the reference handed out stays valid after the return.
    static const std::vector<hosts::Option<Seen>> rows = {
        {{"--level", "N", "a level, 1–3", "More about {N}"},
         [](Seen& s, const std::string& v) {
             // No value comes back for text that is not a number from 1 to 3. The setter then
             // leaves the level alone and returns false, which applyOptions turns into a refusal
             // quoting the value and the row's summary.
             const auto n = hosts::parseWholeNumber(v, 1, 3);
             if (n) s.level = *n;
             return n.has_value();
         }},
        {{"--quiet", "", "say nothing", "", OptionUse::optional, "", true},
         [](Seen& s, const std::string&) { return s.quiet = true; }},
        {{"--loud", "", "say `everything`"}, [](Seen&, const std::string&) { return true; }},
        {{"--out", "FILE", "write {FILE}", "", OptionUse::required},
         [](Seen& s, const std::string& v) {
             // Stored before it is judged: an empty FILE is refused but has already replaced out,
             // so a Seen is only meaningful after an accepted run.
             s.out = v;
             return !v.empty();
         }},
        {hosts::kHelpOption, [](Seen& s, const std::string&) { return s.help = true; }},
        {hosts::kVersionOption, [](Seen&, const std::string&) { return true; }},
    };
    return rows;
}

// Returned by value, so a test can replace the commands or options of its own copy without
// changing what other tests get.
hosts::ProgramDoc program() { return {"prog", "About it.", {}, hosts::optionDocs(table()), "The end."}; }

// An empty argument list is accepted although --out is marked required: applyOptions judges the
// arguments it is given, and the mark shows in the usage text.
TEST(OptionTable, ArgumentsAreAppliedOrRefused) {
    const struct {
        std::vector<std::string> args;
        bool accepted;
        int level;
        // Accepted rows leave this empty, so they also check that success writes no refusal.
        const char* refused = "";  // what the refusal says
    } cases[] = {
        {{}, true, 0},
        {{"--level", "1"}, true, 1},
        {{"--level", "3", "--quiet"}, true, 3},
        {{"--level", "0"}, false, 0, "--level 0 is refused; --level N: a level, 1-3"},
        {{"--level", "4"}, false, 0, "--level 4 is refused; --level N: a level, 1-3"},
        {{"--level", "-1"}, false, 0, "--level -1 is refused; --level N: a level, 1-3"},
        {{"--level", "+2"}, false, 0, "--level +2 is refused; --level N: a level, 1-3"},
        {{"--level", " 2"}, false, 0, "--level  2 is refused; --level N: a level, 1-3"},
        {{"--level", "2x"}, false, 0, "--level 2x is refused; --level N: a level, 1-3"},
        {{"--level", ""}, false, 0, "--level \"\" is refused; --level N: a level, 1-3"},
        {{"--level"}, false, 0, "--level needs its value N"},
        {{"--level=2"}, false, 0, "--level=2: the value goes apart: --level 2"},
        {{"--quiet=yes"}, false, 0, "--quiet=yes: --quiet takes no value"},
        {{"--out", ""}, false, 0, "--out \"\" is refused; --out FILE: write FILE"},
        {{"--bogus"}, false, 0, "unknown option --bogus"},
        {{"--bogus=1"}, false, 0, "unknown option --bogus=1"},
        {{"-q"}, false, 0, "unknown option -q"},
        {{"file.txt"}, false, 0, "unexpected argument \"file.txt\""},
        // What is quoted cannot drive the terminal, nor fill it.
        {{"--level", "\x1b[2J"}, false, 0, "--level \\x1b[2J is refused; --level N: a level, 1-3"},
        {{std::string(1000, '-')}, false, 0, "unknown option ----------------------------------------..."},
    };
    for (const auto& c : cases) {
        // Fresh for each case, or a level set by one row would still be there for the next.
        Seen seen;
        std::string refused;
        const bool accepted = hosts::applyOptions(table(), c.args, seen, &refused);
        std::string shown;
        // The brackets keep empty and blank arguments visible in a failure: --level with an empty
        // value shows as [--level][].
        for (const std::string& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(accepted, c.accepted) << shown;
        EXPECT_EQ(refused, c.refused) << shown;
        // After a refusal the level is not compared, so the 0 in those rows checks nothing.
        if (accepted) {
            EXPECT_EQ(seen.level, c.level) << shown;
        }
    }
}

// Both ends belong to the range: 1 and 240 are taken, 0 and 241 are not.
TEST(OptionTable, WholeNumbersFromTheLowerToTheUpperEnd) {
    EXPECT_EQ(hosts::parseWholeNumber("1", 1, 240), 1);
    EXPECT_EQ(hosts::parseWholeNumber("240", 1, 240), 240);
    EXPECT_EQ(hosts::parseWholeNumber("0", 1, 240), std::nullopt);
    EXPECT_EQ(hosts::parseWholeNumber("241", 1, 240), std::nullopt);
    // Zero lies within 0 to 1, so it is the sign that gets this refused.
    EXPECT_EQ(hosts::parseWholeNumber("-0", 0, 1), std::nullopt);
    // Too large for 32 bits; it must give no value, like other numbers above the upper end.
    EXPECT_EQ(hosts::parseWholeNumber("99999999999", 0, 1), std::nullopt);
}

// Optional entries stand in brackets and required ones bare, while --help and --version, which are
// used alone, get a line of their own.
TEST(OptionTable, UsageShowsAlternativesRequiredAndLoneOptions) {
    EXPECT_EQ(hosts::usageText(program()),
              "usage: prog [--level N] [--quiet | --loud] --out FILE\n"
              "       prog --help | --version");
}

TEST(OptionTable, UsageOfAProgramWithCommands) {
    hosts::ProgramDoc doc = program();
    doc.commands = {{"check", "[DIR]", "check it"}, {"draw", "", "draw it"}};
    // The last field ties --out to the draw command, so it appears on that line and not on the one
    // for check. --help names no command and keeps its own line.
    doc.options = {{"--out", "FILE", "write", "", OptionUse::required, "draw"}, hosts::kHelpOption};
    EXPECT_EQ(hosts::usageText(doc),
              "usage: prog check [DIR]\n"
              "       prog draw --out FILE\n"
              "       prog --help");
}

TEST(OptionTable, HelpListsEveryOptionWithItsSummaryInPlainText) {
    const std::string help = hosts::helpText(program());
    EXPECT_TRUE(help.starts_with(hosts::usageText(program()) + "\n\nAbout it.\n\n")) << help;
    // Summaries start at column 26: two spaces, the nine characters of "--level N", then fifteen
    // of padding. The dash, backticks and braces of the source text become plain ASCII or
    // disappear.
    EXPECT_NE(help.find("\n  --level N               a level, 1-3\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  --loud                  say everything\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  --out FILE              write FILE\n"), std::string::npos) << help;
    EXPECT_TRUE(help.ends_with("\n\nThe end.\n")) << help;
}

TEST(OptionTable, LongSummariesWrapBesideTheNames) {
    hosts::ProgramDoc doc = program();
    // Indent, name and value take 33 columns, past the summary column at 26, so the summary starts
    // on the next line. Its first line ends at column 74; adding "eleven" would make 81.
    doc.options = {{"--a-very-long-option-name", "VALUE",
                    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen"}};
    const std::string help = hosts::helpText(doc);
    EXPECT_NE(help.find("\n  --a-very-long-option-name VALUE\n"
                        "                          one two three four five six seven eight nine ten\n"
                        "                          eleven twelve thirteen fourteen\n"),
              std::string::npos)
        << help;
}

// Roff takes a line starting with a dot or an apostrophe as a request, so \& goes in front. A
// sentence end breaks the line only before a capital: after "One." but not after "Two." or "e.g.".
TEST(OptionTable, ManTextEscapesWhatRoffWouldRead) {
    const struct {
        const char* text;
        const char* man;
    } cases[] = {
        {"--fps", "\\-\\-fps"},
        {"a\\b", "a\\eb"},
        {".hidden request", "\\&.hidden request"},
        {"'also a request", "\\&'also a request"},
        {"640{N} × 480{N}", "640\\fIN\\fR \\[u00D7] 480\\fIN\\fR"},
        {"1–8", "1\\[u2013]8"},
        {"see `--data`", "see \\fB\\-\\-data\\fR"},
        {"One. Two. e.g. three", "One.\nTwo. e.g. three"},
        {"an {unclosed mark", "an {unclosed mark"},
    };
    for (const auto& c : cases) EXPECT_EQ(hosts::manText(c.text), c.man) << c.text;
}

TEST(OptionTable, PlainTextIsAscii) {
    // Markers are dropped and signs outside ASCII are spelled with ASCII ones, so one character
    // may become several, as the ellipsis does.
    EXPECT_EQ(hosts::plainText("640{N} × 480{N} (N = 1–8) `--x` … “q”"),
              "640N x 480N (N = 1-8) --x ... \"q\"");
}

TEST(OptionTable, ManPageSections) {
    EXPECT_EQ(hosts::manSynopsis(program()),
              ".B prog\n"
              "[\\fB\\-\\-level\\fR \\fIN\\fR] [\\fB\\-\\-quiet\\fR | \\fB\\-\\-loud\\fR] "
              "\\fB\\-\\-out\\fR \\fIFILE\\fR\n"
              ".br\n"
              ".B prog\n"
              "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n");
    // The summary is written in lower case without a full stop; the man page capitalises and
    // closes it, so the longer text can follow as a new sentence.
    const std::string options = hosts::manOptions(program());
    EXPECT_TRUE(
        options.starts_with(".TP\n\\fB\\-\\-level\\fR \\fIN\\fR\nA level, 1\\[u2013]3.\nMore about "
                            "\\fIN\\fR.\n.TP\n"))
        << options;
    // Two settings of one section share a single heading. The empty default of pictures adds no
    // "Default" sentence.
    EXPECT_EQ(hosts::manSettings({{"window", "size", "`auto` | {N}", "auto", "the size"},
                                  {"window", "pictures", "{FOLDER}", "", "where"}}),
              ".SS [window]\n.TP\n\\fBsize\\fR = \\fBauto\\fR | \\fIN\\fR\nThe size. Default \\fBauto\\fR.\n"
              ".TP\n\\fBpictures\\fR = \\fIFOLDER\\fR\nWhere.\n");
}

TEST(OptionTable, MarkdownTables) {
    const std::string options = hosts::markdownOptions(program());
    EXPECT_TRUE(options.starts_with(
        "| option | effect |\n|---|---|\n| `--level N` | A level, 1–3. More about N. |\n"))
        << options;
    // Only the section asked for is listed, so the keys row is absent. The bar between the values
    // is escaped, since a bare one would end the table cell.
    EXPECT_EQ(hosts::markdownSettings({{"window", "size", "`auto` | {N}", "auto", "the size"},
                                       {"keys", "fire", "{KEY}", "Space", "fires"}},
                                      "window"),
              "| `[window]` key | values | default | |\n|---|---|---|---|\n"
              "| `size` | `auto` \\| N | `auto` | The size. |\n");
}

}  // namespace
