#pragma once
// The window's command line. Options only change how the game is shown, never its rules.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/game_speed.h"
#include "hosts/common/option_table.h"
#include "platform/game_texts.h"

namespace hosts {

struct WindowOptions {
    int scale = 0;            // window of 640*scale x 480*scale; 0 = fit the desktop (1280x960 at most)
    bool fullscreen = false;  // start in desktop fullscreen
    int fps = kDefaultFps;    // frames shown per second in the battle and the credits
    std::string recordPath;   // write the session as a headless script; empty = don't
    std::optional<std::string> dataFolder;  // --data: the folder searched after the current one
    bool help = false;                      // print the usage and the options, and start nothing
    bool version = false;                   // print the version, and start nothing
    int width = 0, height = 0;              // a window size remembered in the settings; 0 = none
    bool fpsGiven = false;                  // --fps was given: it wins over the settings file
    bool pauseOnFocusLoss = false;          // the battle pauses, as with P, when the window loses focus
    bool recordOverwrite = false;           // --record-overwrite: the recording may replace an existing file
    platform::Language language = platform::Language::Spanish;  // of the game's texts
    bool languageGiven = false;    // --lang was given: it wins over the settings file
    bool continueSession = false;  // --continue: replay the kept session, then play on
};

constexpr int kMaxWindowScale = 8;

// The arguments after the program name; nullopt for anything unknown, missing or out of range,
// with `refused` (when given) naming the argument and its value.
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args,
                                                std::string* refused = nullptr);

// Why the session cannot be recorded where asked, before anything starts: an existing file is
// replaced only with --record-overwrite. Nullopt when there is nothing against it.
std::optional<std::string> recordingRefusal(const WindowOptions& options);

// The options, each with what it does: the one home of the parser, --help, the man page and
// the README's table.
const std::vector<Option<WindowOptions>>& windowOptionTable();
// The window's settings of the [window] section, for the man page and the README.
const std::vector<SettingDoc>& windowSettingDocs();
ProgramDoc windowProgramDoc();

// The usage lines, for standard error.
std::string windowUsage();
// The usage and every option, for --help on standard output.
std::string windowHelp();

}  // namespace hosts
