#pragma once
// Each program's options (and the window's settings) are written once, in a table, and
// everything that lists them is made from it: the parser, --help, the man pages' synopsis,
// OPTIONS and SETTINGS, and the README's tables. So they cannot drift apart.
//
// Texts carry two marks: {N} is a placeholder (italic in the man page) and `--data` a literal
// name (bold in the man page, code in the README); --help prints both plain.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hosts {

enum class OptionUse {
    optional,  // [--scale N] in the usage line
    required,  // --script FILE
    alone,     // --help, --version: a usage line of their own
};

struct OptionDoc {
    constexpr OptionDoc(std::string_view name_, std::string_view argument_, std::string_view summary_,
                        std::string_view details_ = {}, OptionUse use_ = OptionUse::optional,
                        std::string_view command_ = {}, bool orNext_ = false)
        : name(name_),
          argument(argument_),
          summary(summary_),
          details(details_),
          use(use_),
          command(command_),
          orNext(orNext_) {}
    std::string_view name;      // "--scale"
    std::string_view argument;  // "N"; empty for a switch
    std::string_view summary;   // what --help says
    std::string_view details;   // what the man page and the README add to the summary
    OptionUse use = OptionUse::optional;
    std::string_view command;  // only after this command (the workbench's "sheet"); empty: any
    bool orNext = false;       // the usage shows it and the next as alternatives: [A | B]
};

// A command word of a program that has several (the workbench's check and sheet).
struct CommandDoc {
    std::string_view name;
    std::string_view operands;  // "[DIR]"
    std::string_view summary;
};

// A key of the settings file.
struct SettingDoc {
    std::string_view section;   // "window"
    std::string_view key;       // "size"
    std::string_view values;    // "`auto` | {N} | {WIDTH}`x`{HEIGHT}"
    std::string_view fallback;  // the default, as written in the file; empty for none
    std::string_view text;
};

// A table row that also says what the option does to the program's options record.
template <typename Options>
struct Option {
    OptionDoc doc;
    // Takes the value (empty for a switch); false when the value is refused.
    bool (*apply)(Options& options, const std::string& value);
};

struct ProgramDoc {
    std::string_view name;  // "marvolantica"
    std::string about;      // --help's paragraph under the usage
    std::vector<CommandDoc> commands;
    std::vector<OptionDoc> options;
    std::string epilogue;  // --help's last paragraphs, parted by an empty line
};

// Every program has these two, and they start nothing.
inline constexpr OptionDoc kHelpOption{
    "--help", "", "print the usage and the options on standard output and exit", "", OptionUse::alone};
inline constexpr OptionDoc kVersionOption{"--version", "", "print the version and exit",
                                          "For example `marvolantica 1.0.0 (v1.0.0-12-gabc1234)`: the "
                                          "project's version, and the git description when "
                                          "built from a checkout",
                                          OptionUse::alone};

template <typename Options>
std::vector<OptionDoc> optionDocs(const std::vector<Option<Options>>& table) {
    std::vector<OptionDoc> docs;
    for (const Option<Options>& row : table) docs.push_back(row.doc);
    return docs;
}

// What a program says of an argument it refuses, naming it (and its value) as given, escaped:
// "unknown option --bogus", "--lang=en: the value goes apart: --lang en", "--scale needs its
// value N", "--scale 9 is refused; --scale N: a window of ...".
std::string unknownArgumentText(std::string_view argument, const std::vector<OptionDoc>& options);
std::string missingValueText(const OptionDoc& option);
std::string refusedValueText(const OptionDoc& option, std::string_view value);

// Applies the arguments in order: false for an unknown option, a missing or refused value, with
// `refused` (when given) saying which.
template <typename Options>
bool applyOptions(const std::vector<Option<Options>>& table, const std::vector<std::string>& args,
                  Options& options, std::string* refused = nullptr) {
    const auto refuse = [&](std::string text) {
        if (refused) *refused = std::move(text);
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option<Options>* found = nullptr;
        for (const Option<Options>& row : table)
            if (row.doc.name == args[i]) found = &row;
        if (!found) return refuse(unknownArgumentText(args[i], optionDocs(table)));
        std::string value;
        if (!found->doc.argument.empty()) {
            if (i + 1 >= args.size()) return refuse(missingValueText(found->doc));
            value = args[++i];
        }
        if (!found->apply(options, value)) return refuse(refusedValueText(found->doc, value));
    }
    return true;
}

// A whole decimal number within [low, high]; nothing else (no sign, blank or trailing text).
std::optional<int> parseWholeNumber(std::string_view text, int low, int high);

// The usage lines ("usage: NAME ...", then "       NAME ..."), without a final line end.
std::string usageText(const ProgramDoc& program);
// --help: the usage, the about paragraph, each command and option, the epilogue; ends in a line end.
std::string helpText(const ProgramDoc& program);

// man(7) text: the lines of the SYNOPSIS section (without its .SH line), of OPTIONS (for a
// program with commands, the commands first), and of the settings' sections.
std::string manSynopsis(const ProgramDoc& program);
std::string manOptions(const ProgramDoc& program);
std::string manSettings(const std::vector<SettingDoc>& settings);
// A text of the tables as man(7) text: escapes, fonts and characters beyond ASCII.
std::string manText(std::string_view text);

// Markdown tables for the README.
std::string markdownOptions(const ProgramDoc& program);
std::string markdownSettings(const std::vector<SettingDoc>& settings, std::string_view section);

// The text as --help prints it: marks dropped, characters beyond ASCII as their nearest ASCII.
std::string plainText(std::string_view text);

}  // namespace hosts
