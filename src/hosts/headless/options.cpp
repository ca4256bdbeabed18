/*
 * Reads the headless program's command line and describes it for the help text, both from one
 * table. Each row joins an option's documentation to a setter that stores the value in
 * HeadlessOptions and returns false to refuse it. Parsing applies the rows first, then checks the
 * one rule that spans several options.
 */
#include "hosts/headless/options.h"

#include "hosts/common/data_search.h"
#include "hosts/common/language_option.h"
#include "hosts/headless/script.h"

namespace hosts {

// The table is built at the first call and lasts as long as the program, so the reference stays
// valid. The setters for help and version return the true they have just assigned, which accepts
// the option.
const std::vector<Option<HeadlessOptions>>& headlessOptionTable() {
    static const std::vector<Option<HeadlessOptions>> table = {
        {{"--script", "FILE", "the script to run",
          "A regular file or a pipe (`--script /dev/stdin`); a folder or a device is refused, exit status 2",
          OptionUse::required},
         [](HeadlessOptions& o, const std::string& v) {
             // An empty path is accepted at this point; parseHeadlessOptions then treats it as no
             // script given.
             o.scriptPath = v;
             return true;
         }},
        {{"--clock", "S", "seconds since midnight that the random generator is first seeded from (default 0)",
          "A `clock` command of the script sets it for the next reseed"},
         [](HeadlessOptions& o, const std::string& v) { return parseClockSeconds(v, o.clockSeconds); }},
        {kDataOption,
         [](HeadlessOptions& o, const std::string& v) {
             // Refused here because the check after parsing looks at the script path, not at the
             // folder.
             if (v.empty()) return false;
             o.dataFolder = v;
             return true;
         }},
        {{kLanguageOption.name, kLanguageOption.argument, kLanguageOption.summary,
          "Without it, the language of the script's `lang` command, else Spanish: a session replays in "
          "the language it was recorded in"},
         [](HeadlessOptions& o, const std::string& v) { return applyLanguage(o.language, v); }},
        {kHelpOption, [](HeadlessOptions& o, const std::string&) { return o.help = true; }},
        {kVersionOption, [](HeadlessOptions& o, const std::string&) { return o.version = true; }},
    };
    return table;
}

// A new table row reaches the help by itself, but the command list and exit statuses are plain
// text, to be kept in step by hand with the script's commands and main.
ProgramDoc headlessProgramDoc() {
    return {"marvolantica-headless",
            "The game with no window and no sound, on a virtual clock, driven by a script of one command a "
            "line (key, down, up, bound, focus, wait, shot, text, clock, quit, lang); marvolantica --record "
            "writes one.",
            {},
            optionDocs(headlessOptionTable()),
            "Exit status: 0 when the game or the script ends, 1 on a run-time error, 2 on a bad option or "
            "script. See marvolantica-headless(6)."};
}

std::optional<HeadlessOptions> parseHeadlessOptions(const std::vector<std::string>& args,
                                                    std::string* refused) {
    HeadlessOptions options;
    if (!applyOptions(headlessOptionTable(), args, options, refused)) return std::nullopt;
    // Help and version need no script, so `--help` alone passes with an empty path and main
    // answers it before opening anything.
    if (options.scriptPath.empty() && !options.help && !options.version) {
        // `refused` may be null when the caller doesn't want the reason.
        if (refused) *refused = "--script FILE is needed: the script to run";
        return std::nullopt;
    }
    return options;
}

}  // namespace hosts
