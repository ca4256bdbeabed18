#include "options.h"

#include "hosts/common/data_search.h"
#include "platform/paths.h"

namespace workbench {

const std::vector<hosts::Option<WorkbenchOptions>>& workbenchOptionTable() {
    using hosts::OptionUse;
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

std::optional<WorkbenchOptions> parseWorkbenchOptions(const std::vector<std::string>& args) {
    WorkbenchOptions options;
    if (args.empty()) return std::nullopt;
    const auto& table = workbenchOptionTable();
    std::size_t first = 0;
    if (args[0] == "check" || args[0] == "sheet") options.command = args[first++];
    for (std::size_t i = first; i < args.size(); ++i) {
        const hosts::Option<WorkbenchOptions>* found = nullptr;
        for (const auto& row : table)
            if (row.doc.name == args[i] && (row.doc.command.empty() || row.doc.command == options.command))
                found = &row;
        if (found) {
            std::string value;
            if (!found->doc.argument.empty()) {
                if (i + 1 >= args.size()) return std::nullopt;
                value = args[++i];
            }
            if (!found->apply(options, value)) return std::nullopt;
        } else if (!options.command.empty() && !options.haveDir && !args[i].empty() && args[i][0] != '-') {
            options.dir = platform::pathFromUtf8(args[i]);
            options.haveDir = true;
        } else {
            return std::nullopt;
        }
    }
    if (options.help || options.version) return options;
    if (options.command.empty() || (options.command == "sheet" && options.out.empty())) return std::nullopt;
    return options;
}

}  // namespace workbench
