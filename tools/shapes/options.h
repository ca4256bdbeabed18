#pragma once
// marvolantica-shapes's command line: a command word, the data folder, and the sheet's options.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/option_table.h"

namespace workbench {

struct WorkbenchOptions {
    std::string command;              // "check" or "sheet"
    std::filesystem::path dir = ".";  // the folder of the four data files
    bool haveDir = false;
    std::filesystem::path out;  // sheet: the PNG to write
    bool stretch = false;       // sheet: as tall as on a 4:3 monitor
    bool help = false;
    bool version = false;
};

// The commands and options, each with what it does: the one home of the parser, --help, the
// man page and the README's table.
const std::vector<hosts::Option<WorkbenchOptions>>& workbenchOptionTable();
hosts::ProgramDoc workbenchProgramDoc();

// The arguments after the program name; nullopt for a usage error, with `refused` (when given)
// saying what is wrong, naming the argument as given.
std::optional<WorkbenchOptions> parseWorkbenchOptions(const std::vector<std::string>& args,
                                                      std::string* refused = nullptr);

}  // namespace workbench
