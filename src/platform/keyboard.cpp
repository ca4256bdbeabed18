#include "platform/keyboard.h"

#include <deque>

#include "platform/host.h"

namespace platform {

namespace {

std::deque<std::string> pendingKeys;
int lastScanCode = 0;
bool inBattle = false;

}  // namespace

std::string readKey() {
    host().poll();
    if (pendingKeys.empty()) return {};
    std::string key = std::move(pendingKeys.front());
    pendingKeys.pop_front();
    return key;
}

int readScanCode() { return lastScanCode; }

void queueKeyText(std::string_view text) {
    if (!text.empty()) pendingKeys.emplace_back(text);
}

void deliverScanCode(int code) { lastScanCode = code; }

void setBattleRunning(bool running) { inBattle = running; }
bool battleRunning() { return inBattle; }

void resetKeyboard() {
    pendingKeys.clear();
    lastScanCode = 0;
    inBattle = false;
}

}  // namespace platform
