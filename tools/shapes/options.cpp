/*
 * Turns the argument list into a WorkbenchOptions, or into a sentence saying why it was refused.
 * One table drives it all: the parser finds a row by name and command and runs its setter, and the
 * help text is built from the same rows, so a new option is added there. Rules that span
 * arguments, such as a repeated option or a sheet without an output file, are checked in the
 * parser.
 */
#include "options.h"

#include "hosts/common/data_search.h"
#include "hosts/common/printable.h"
#include "platform/paths.h"

namespace workbench {

const std::vector<hosts::Option<WorkbenchOptions>>& workbenchOptionTable() {
    using hosts::OptionUse;
    // Built once and kept for the whole run, so the parser may hold pointers to its rows. The last
    // text in a row's doc names the command it belongs to; the parser takes an empty one as valid
    // with both.
    static const std::vector<hosts::Option<WorkbenchOptions>> table = {
        {{"--out", "FILE.png", "the picture to write", "", OptionUse::required, "sheet"},
         [](WorkbenchOptions& o, const std::string& v) {
             if (v.empty() || !o.out.empty()) return false;
             o.out = platform::pathFromUtf8(v);
             return true;
         }},
        {{"--stretch", "", "as tall as on a 4:3 monitor", "", OptionUse::optional, "sheet"},
         [](WorkbenchOptions& o, const std::string&) {
             if (o.stretch) return false;
             // The assignment's own value is the result, so this sets the flag and reports success
             // at once.
             return o.stretch = true;
         }},
        {hosts::kHelpOption, [](WorkbenchOptions& o, const std::string&) { return o.help = true; }},
        {hosts::kVersionOption, [](WorkbenchOptions& o, const std::string&) { return o.version = true; }},
    };
    return table;
}

hosts::ProgramDoc workbenchProgramDoc() {
    return {"marvolantica-shapes",
            "A workbench for whoever edits the mission data files. DIR holds " + hosts::dataFileNames() +
                " (default: the current folder).",
            {{"check", "[DIR]",
              "checks the data files as the game loads and draws them, names each problem with its file and "
              "line, and exits with 1 if there is one (\"all well\" and 0 if not)"},
             {"sheet", "[DIR]",
              "draws every vehicle shape in the battle's three poses and every scenario with both its parts "
              "on one picture"}},
            hosts::optionDocs(workbenchOptionTable()),
            "Exit status: 0 when all is well, 1 when check finds a problem, 2 on a usage error. See "
            "marvolantica-shapes(6)."};
}

// On refusal the result is empty and the reason goes to refused, which may be null; on success
// refused is left untouched.
std::optional<WorkbenchOptions> parseWorkbenchOptions(const std::vector<std::string>& args,
                                                      std::string* refused) {
    const auto refuse = [&](std::string text) -> std::optional<WorkbenchOptions> {
        if (refused) *refused = std::move(text);
        return std::nullopt;
    };
    WorkbenchOptions options;
    if (args.empty()) return refuse("a command is needed: check or sheet");
    const auto& table = workbenchOptionTable();
    std::size_t first = 0;
    // The command counts in first place alone. Otherwise first stays 0 and the loop sees every
    // argument, which lets "--help" stand by itself.
    if (args[0] == "check" || args[0] == "sheet") options.command = args[first++];
    for (std::size_t i = first; i < args.size(); ++i) {
        const hosts::Option<WorkbenchOptions>* found = nullptr;
        for (const auto& row : table)
            if (row.doc.name == args[i] && (row.doc.command.empty() || row.doc.command == options.command))
                found = &row;
        if (found) {
            std::string value;
            if (!found->doc.argument.empty()) {
                if (i + 1 >= args.size()) return refuse(hosts::missingValueText(found->doc));
                // The next argument is the value whatever it looks like, even with a leading dash;
                // ++i keeps the loop from reading it again.
                value = args[++i];
            }
            // Tested before apply, whose plain false would otherwise be reported as a bad value
            // instead of a repeated option.
            const bool again = found->doc.name == "--out"       ? !options.out.empty()
                               : found->doc.name == "--stretch" ? options.stretch
                                                                : false;
            if (again) return refuse(std::string(found->doc.name) + " is given twice");
            if (!found->apply(options, value)) return refuse(hosts::refusedValueText(found->doc, value));
        } else if (!options.command.empty() && !options.haveDir && !args[i].empty() && args[i][0] != '-') {
            options.dir = platform::pathFromUtf8(args[i]);
            options.haveDir = true;
        } else if (options.command.empty() && !args[i].empty() && args[i][0] != '-') {
            return refuse("unknown command \"" + hosts::printablePrefix(args[i]) + "\": check or sheet");
        } else {
            // Cutting at "=" lets "check --out=a.png" be answered with "--out is an option of
            // sheet only". Without an "=", find returns npos and the whole argument is the name.
            const std::string name = args[i].substr(0, args[i].find('='));
            for (const auto& row : table)
                if (row.doc.name == name && !row.doc.command.empty() && row.doc.command != options.command)
                    return refuse(name + " is an option of " + std::string(row.doc.command) + " only");
            std::vector<hosts::OptionDoc> docs;
            for (const auto& row : table)
                if (row.doc.command.empty() || row.doc.command == options.command) docs.push_back(row.doc);
            return refuse(hosts::unknownArgumentText(args[i], docs));
        }
    }
    // Must come before the two completeness tests, so that "sheet --help" is not refused for
    // lacking --out.
    if (options.help || options.version) return options;
    if (options.command.empty()) return refuse("a command is needed: check or sheet");
    if (options.command == "sheet" && options.out.empty()) return refuse("sheet needs --out FILE.png");
    return options;
}

}  // namespace workbench
