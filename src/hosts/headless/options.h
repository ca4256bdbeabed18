#pragma once
// marvolantica-headless's command line.
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/option_table.h"
#include "platform/game_texts.h"

namespace hosts {

struct HeadlessOptions {
    std::string scriptPath;
    double clockSeconds = 0;                     // what the first reseed of the random generator reads
    std::optional<std::string> dataFolder;       // --data: the folder searched after the current one
    std::optional<platform::Language> language;  // --lang; else the script's own, else Spanish
    bool help = false;
    bool version = false;
};

// The options, each with what it does: the one home of the parser, --help, the man page and
// the README's table.
const std::vector<Option<HeadlessOptions>>& headlessOptionTable();
ProgramDoc headlessProgramDoc();

// The arguments after the program name; nullopt for anything unknown, missing or malformed, and
// for a run without --script (unless --help or --version asks for nothing to run), with
// `refused` (when given) saying which argument, and its value, or what is missing.
std::optional<HeadlessOptions> parseHeadlessOptions(const std::vector<std::string>& args,
                                                    std::string* refused = nullptr);

}  // namespace hosts
