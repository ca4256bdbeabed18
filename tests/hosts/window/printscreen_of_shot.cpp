// printscreen_of_shot SHOT.png FOLDER: what the Linux window's PrintScreen saves for the picture
// of a headless `shot` (640x350, palette index = colour index), by the window's own code, into
// FOLDER as marvolantica-NNN.png. The Windows edition's check replays the Windows window's
// recorded session headless and compares its PrintScreen with this.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "hosts/window/screenshot.h"
#include "platform/screen.h"
#include "support/stored_screens.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: printscreen_of_shot SHOT.png FOLDER\n");
        return 2;
    }
    try {
        const testsupport::IndexedPicture shot = testsupport::readIndexedPng(argv[1]);
        auto pixels = std::make_unique<platform::PagePixels>();
        if (shot.width != platform::kScreenWidth || shot.height != platform::kScreenHeight ||
            shot.pixels.size() != pixels->size()) {
            std::fprintf(stderr, "printscreen_of_shot: %s is not a 640x350 shot\n", argv[1]);
            return 1;
        }
        for (std::size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = shot.pixels[i];
        std::string error;
        const auto path = hosts::saveScreenshot(*pixels, argv[2], error);
        if (!path) {
            std::fprintf(stderr, "printscreen_of_shot: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path->string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "printscreen_of_shot: %s\n", e.what());
        return 1;
    }
}
