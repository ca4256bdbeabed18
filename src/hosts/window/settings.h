#pragma once
// The window's settings file, $XDG_CONFIG_HOME/marvolantica/marvolantica.ini: what a player
// chose last time (window size, fullscreen, speed, pictures folder, key and gamepad bindings,
// pause when the window loses focus). Options on the command line win for the run.
// Reading never stops the game: what cannot be read is a warning and the default. Writing edits
// only the lines of the settings it changes, so the player's comments and other lines stay.
// No SDL here: this is the window host's pure logic, kept in the portable library so it is tested.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/window/options.h"
#include "platform/game_texts.h"

namespace hosts {

// One `name = value` of the [keys] or [gamepad] section, with the line it came from.
struct Binding {
    std::string name;   // a battle action ("turn-left") or a gamepad control ("a", "leftx-")
    std::string value;  // [keys]: a physical key by SDL's scancode name; [gamepad]: a key name
    int line = 0;
};

struct Settings {
    int scale = 0;              // size = N: 640N x 480N
    int width = 0, height = 0;  // size = WxH; all three 0: fit the desktop
    bool fullscreen = false;
    int fps = kDefaultFps;
    std::string picturesFolder;  // "" = the desktop's pictures folder
    bool pauseOnFocusLoss = false;
    platform::Language language = platform::Language::Spanish;
    std::vector<Binding> keys;
    std::vector<Binding> gamepad;
};

// A settings file is a few kilobytes: a longer one is read only this far (with a warning) and
// never replaced, so a huge or runaway file can neither hold the start nor exhaust the memory.
inline constexpr std::size_t kSettingsFileLimit = 1 << 20;
// A file of many broken lines gives this many warnings, then one line counting the rest.
inline constexpr std::size_t kShownWarnings = 20;

// The file: $XDG_CONFIG_HOME (when absolute), else $HOME/.config, then marvolantica/marvolantica.ini.
// Empty when neither is set. Null arguments stand for unset variables.
std::filesystem::path settingsFolder(const char* xdgConfigHome, const char* home);
std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home);

// Reads settings from the text of a file named `fileName` (for the warnings). Each line that
// cannot be read adds a warning "FILE:LINE: what; the default is used" and keeps the default;
// a name is quoted by its first characters only. A UTF-8 byte order mark at the start is skipped.
Settings parseSettings(std::string_view text, const std::string& fileName,
                       std::vector<std::string>& warnings);

// Reads the file: a missing file is the defaults, silently; one that cannot be read is the
// defaults with a warning. Only the whole lines of its first kSettingsFileLimit bytes are read.
Settings loadSettings(const std::filesystem::path& file, std::vector<std::string>& warnings);

// Keeps the first kShownWarnings warnings and puts one line counting the rest after them.
void limitWarnings(std::vector<std::string>& warnings, const std::string& fileName);

// What the run uses: the options given on the command line, else the settings.
WindowOptions mergeOptions(const WindowOptions& commandLine, const Settings& settings);

// The text of the file after setting `key` of `section` to `value`: the last such line, the one
// the reader keeps, is edited in place (its comment after the value kept); else the line is added
// at the end of the section, or a new section at the end. Every other line comes back byte for
// byte with its own line end, so writing the same value again changes nothing. An empty `text`
// starts from a commented template.
std::string withSetting(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

// The size line's value for a window of this size: "WxH".
std::string sizeSettingValue(int width, int height);

// Sets one setting in the file, keeping every other line, written whole through a temporary file
// (hosts/common/atomic_file.h: a link stays a link, a dangling one gets its file); makes the
// folder when it is missing. The read, the edit and the rename hold a lock on FILE.lock beside
// it, so two games saving at once lose neither's change. False with `error` set, and the file
// untouched, when it cannot be read whole, is longer than kSettingsFileLimit or is read-only.
bool saveSetting(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::string_view value, std::string& error);

}  // namespace hosts
