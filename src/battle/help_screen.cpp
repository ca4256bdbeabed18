// The help screen: a framed list of the battle keys.
#include "battle/help_screen.h"

#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace battle {

namespace {

std::string repeated(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

}  // namespace

void showHelp(platform::Language language) {
    const platform::GameTexts& texts = platform::gameTexts(language);
    platform::setGraphicsMode(0, 0);

    // The frame prints blanks inside, so the battle picture behind it goes black.
    platform::setColour(12);
    platform::locate(kHelpFrameTop, kHelpFrameColumn);
    platform::printText("┌" + repeated("─", kHelpFrameInner) + "┐", true);
    const std::string side = "│" + std::string(kHelpFrameInner, ' ') + "│";
    for (int row = kHelpFrameTop + 1; row < kHelpFrameBottom; ++row) {
        platform::locate(row, kHelpFrameColumn);
        platform::printText(side, true);
    }
    platform::locate(kHelpFrameBottom, kHelpFrameColumn);
    platform::printText("└" + repeated("─", kHelpFrameInner) + "┘", true);

    platform::setColour(11);
    platform::locate(kHelpTitleRow, kHelpTitleColumn);
    platform::printText(texts.helpTitle, true);
    platform::setColour(15);
    for (std::size_t i = 0; i < texts.helpKeys.size(); ++i) {
        platform::locate(kHelpKeysRow + static_cast<int>(i), kHelpKeysColumn);
        platform::printText(texts.helpKeys[i], true);
    }
    // Original behaviour: the closing line leaves 9 as the current colour for the next frame.
    platform::setColour(9);
    platform::locate(kHelpCloseRow, kHelpTitleColumn);
    platform::printText(texts.helpClose, true);

    while (platform::readKey().empty()) {
    }
    platform::setGraphicsMode(1, 0);
}

}  // namespace battle
