// What the three outcome screens share: the message box and the wait for ESC.
#include "ending/message_box.h"

#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace ending {

void drawMessageBox(const MessageBox& box, std::span<const std::string_view> texts) {
    platform::drawBox(box.x1, box.y1, box.x2, box.y2, 12);
    for (int i = 0; i < box.lineCount; ++i) {
        const BoxLine& line = box.lines[static_cast<std::size_t>(i)];
        platform::locate(line.row, line.column);
        platform::printText(texts[static_cast<std::size_t>(i)], true);
    }
}

void waitForEscape() {
    while (platform::readKey() != platform::kEscapeKey) {
    }
}

}  // namespace ending
