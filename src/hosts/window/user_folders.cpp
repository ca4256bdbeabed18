/*
 * Hands the environment variables to path rules that take them as plain arguments. The environment
 * is read afresh at each call, and an unset variable arrives as a null pointer.
 */
#include "hosts/window/user_folders.h"

#include <cstdlib>

#include "hosts/window/screenshot.h"
#include "hosts/window/session_keeper.h"
#include "hosts/window/settings.h"

namespace hosts {

std::filesystem::path userSettingsFile() {
    return settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::filesystem::path userPicturesFolder(const std::string& picturesSetting, std::string& note) {
    return screenshotFolder(picturesSetting, std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"),
                            std::getenv("HOME"), note);
}

std::filesystem::path userKeptSessionFile() {
    return keptSessionPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

}  // namespace hosts
