#include "hosts/window/user_folders.h"

#include <cstdlib>

#include "hosts/window/screenshot.h"
#include "hosts/window/settings.h"

namespace hosts {

std::filesystem::path userSettingsFile() {
    return settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::filesystem::path userPicturesFolder(const std::string& picturesSetting, std::string& note) {
    return screenshotFolder(picturesSetting, std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"),
                            std::getenv("HOME"), note);
}

}  // namespace hosts
