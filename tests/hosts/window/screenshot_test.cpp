// PrintScreen: where screenshots go, their numbers, and what is in them.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <fstream>

#include "hosts/window/screenshot.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "support/headless_fixture.h"

namespace {

using namespace hosts;
using namespace platform;
namespace fs = std::filesystem;

// Checks the folder a screenshot goes to, its number and its pixels, with real files in temporary
// folders. screenshotFolder takes the setting and the environment's values as arguments, so the
// first test leaves the process environment alone. The later tests hand saveScreenshot a page of
// palette indices, and readRgbPng decodes the saved file so that single pixels can be held against
// kPalette.
TEST(ScreenshotFolder, SettingThenXdgPicturesThenUserDirsThenTheSettingsFolderNeverTheCurrentOne) {
    testsupport::TempDirectory home;
    // These folders have to exist, since a candidate that is no folder is passed over. Pictures is
    // left out on purpose for a later case.
    fs::create_directories(home.path() / ".config");
    fs::create_directories(home.path() / "Bilder");
    fs::create_directories(home.path() / "elsewhere");
    fs::create_directories(home.path() / "Shots");
    const std::string h = home.path().string();
    const std::string userDirs =
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    home.write(".config/user-dirs.dirs", userDirs);
    // Drops the note, for the cases where only the chosen folder matters.
    const auto folder = [&](const std::string& setting, const char* pictures, const char* config,
                            const char* homeDir) {
        std::string note;
        return screenshotFolder(setting, pictures, config, homeDir, note);
    };
    const std::string elsewhere = h + "/elsewhere";

    EXPECT_EQ(folder("", elsewhere.c_str(), nullptr, h.c_str()), fs::path(elsewhere));
    // The setting wins, absolute or from the home folder.
    EXPECT_EQ(folder(h + "/Shots", elsewhere.c_str(), nullptr, h.c_str()), fs::path(h + "/Shots"));
    // No shell expands the tilde here, so screenshotFolder has to do it from the home it is given.
    EXPECT_EQ(folder("~/Shots", elsewhere.c_str(), nullptr, h.c_str()), fs::path(h + "/Shots"));
    // A setting naming no folder (missing, relative to wherever the game runs) says so and counts as none.
    for (const std::string& bad : {h + "/missing", std::string("Shots"), std::string("~/missing")}) {
        std::string note;
        // With no pictures variable and no config folder given, the fallback is the Bilder line of
        // .config/user-dirs.dirs under the home.
        EXPECT_EQ(screenshotFolder(bad, nullptr, nullptr, h.c_str(), note), fs::path(h + "/Bilder")) << bad;
        EXPECT_NE(note.find(bad), std::string::npos) << note;
    }
    // A variable naming no folder counts as none.
    EXPECT_EQ(folder("", (h + "/missing").c_str(), nullptr, h.c_str()), fs::path(h + "/Bilder"));
    EXPECT_EQ(folder("", nullptr, nullptr, h.c_str()), fs::path(h + "/Bilder"));
    // XDG_CONFIG_HOME moves the file, and the settings folder with it.
    EXPECT_EQ(folder("", nullptr, elsewhere.c_str(), h.c_str()), fs::path(elsewhere + "/marvolantica"));
    // Only elsewhere existed before; the call itself made the folder inside it.
    EXPECT_TRUE(fs::is_directory(elsewhere + "/marvolantica"));
    // The same call as above now finds a user-dirs.dirs in the moved config folder, and its entry
    // wins over the settings folder.
    home.write("elsewhere/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + elsewhere + "\"\n");
    EXPECT_EQ(folder("", nullptr, elsewhere.c_str(), h.c_str()), fs::path(elsewhere));
    // A pictures folder that was never made: the settings folder, made for it.
    home.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    EXPECT_EQ(folder("", nullptr, nullptr, h.c_str()), fs::path(h + "/.config/marvolantica"));
    EXPECT_TRUE(fs::is_directory(h + "/.config/marvolantica"));
    // No home at all: nowhere, rather than the data folder.
    EXPECT_EQ(folder("", nullptr, nullptr, nullptr), fs::path());
}

// Three bytes a pixel, row after row without padding. rgb stays empty when the file could not be
// read or is not 8-bit RGB.
struct PngImage {
    png_uint_32 width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

PngImage readRgbPng(const fs::path& path) {
    PngImage image;
    // Volatile: it is read after a longjmp back into this frame.
    std::FILE* volatile file = platform::openFile(path, "rb");
    if (file == nullptr) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero result, so this must come
    // before the first call that reads. A damaged file then ends as an empty image, with the
    // reader and the file released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return {};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    // Another format keeps its width and height but gets no pixels, which the caller's check for
    // an empty rgb catches.
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
        image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        for (png_uint_32 y = 0; y < image.height; ++y)
            png_read_row(png, image.rgb.data() + y * image.width * 3, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

// Numbers 001 and 003 are taken, so the first save fills the gap with 002 and the second must step
// over 003 to 004.
TEST(Screenshot, SavedAt4To3UnderTheNextFreeNumberNeverOverwriting) {
    testsupport::TempDirectory folder;
    folder.write("marvolantica-001.png", "a player's own file");
    folder.write("marvolantica-003.png", "another");
    auto picture = std::make_unique<PagePixels>();
    picture->fill(1);
    (*picture)[349 * kScreenWidth + 639] = 14;  // the bottom right pixel
    std::string error;
    const auto first = saveScreenshot(*picture, folder.path(), error);
    ASSERT_TRUE(first.has_value()) << error;
    EXPECT_EQ(first->filename(), "marvolantica-002.png");
    const auto second = saveScreenshot(*picture, folder.path(), error);
    ASSERT_TRUE(second.has_value()) << error;
    EXPECT_EQ(second->filename(), "marvolantica-004.png");
    EXPECT_EQ(testsupport::readLines(folder.path() / "marvolantica-001.png").at(0), "a player's own file");

    const PngImage image = readRgbPng(*first);
    // The 640x350 page is doubled across to 1280 and stretched down to 960, which makes it 4:3.
    ASSERT_EQ(image.width, 1280u);
    ASSERT_EQ(image.height, 960u);
    ASSERT_FALSE(image.rgb.empty());
    auto at = [&](int x, int y) {
        // For (1279, 959) this gives (959 * 1280 + 1279) * 3 = 3686397, the first of the last
        // three bytes of the 3686400.
        const std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 3;
        return (std::uint32_t{image.rgb[i]} << 16) | (std::uint32_t{image.rgb[i + 1]} << 8) |
               image.rgb[i + 2];
    };
    EXPECT_EQ(at(0, 0), kPalette[1]);
    EXPECT_EQ(at(1279, 959), kPalette[14]);
    EXPECT_EQ(at(1278, 959), kPalette[14]);  // two pixels wide
    // Column 1277 comes from source column 638, still colour 1: the edge is sharp, with no
    // blending between neighbours.
    EXPECT_EQ(at(1277, 959), kPalette[1]);
}

TEST(Screenshot, AFolderThatCannotBeWrittenIsReportedNotCrashed) {
    auto picture = std::make_unique<PagePixels>();
    std::string error;
    EXPECT_FALSE(saveScreenshot(*picture, "/nonexistent/folder", error).has_value());
    // The message has to name the folder, so that the player can tell which one failed.
    EXPECT_NE(error.find("/nonexistent/folder"), std::string::npos) << error;
}

}  // namespace
