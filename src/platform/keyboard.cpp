#include "platform/keyboard.h"

#include <deque>
#include <utility>

#include "platform/host.h"

namespace platform {

namespace {

// One key press: its text, and its text as the player bound the keys.
struct QueuedKey {
    std::string text;
    std::string boundText;
};

std::deque<QueuedKey> pendingKeys;
int lastScanCode = 0;
int lastBoundScanCode = 0;
bool focusLost = false;
bool boundPoll = false;

// The next press with a text in the form asked for; presses that give nothing in that form
// (a bound Ctrl types nothing itself) are taken with it.
std::string takeKey(std::string QueuedKey::*form) {
    while (!pendingKeys.empty()) {
        std::string key = std::move(pendingKeys.front().*form);
        pendingKeys.pop_front();
        if (!key.empty()) return key;
    }
    return {};
}

}  // namespace

std::string readKey() {
    boundPoll = false;
    host().poll();
    return takeKey(&QueuedKey::text);
}

std::string readBoundKey() {
    boundPoll = true;
    host().poll();
    return takeKey(&QueuedKey::boundText);
}

bool pollingBoundKeys() { return boundPoll; }

int readScanCode() { return lastScanCode; }

int readBoundScanCode() { return lastBoundScanCode; }

void queueKeyText(std::string_view text) { queueKeyText(text, text); }

void queueKeyText(std::string_view text, std::string_view boundText) {
    if (!text.empty() || !boundText.empty())
        pendingKeys.push_back({std::string(text), std::string(boundText)});
}

void rebindLastKey(std::string_view boundText) {
    if (!pendingKeys.empty()) pendingKeys.back().boundText = boundText;
}

void deliverScanCode(int code) { deliverScanCode(code, code); }

void deliverScanCode(int code, int boundCode) {
    lastScanCode = code;
    lastBoundScanCode = boundCode;
}

void deliverBoundScanCode(int boundCode) { lastBoundScanCode = boundCode; }

void reportFocus(bool hasFocus) { focusLost = !hasFocus; }

bool takeFocusLost() { return std::exchange(focusLost, false); }

void resetKeyboard() {
    pendingKeys.clear();
    lastScanCode = 0;
    lastBoundScanCode = 0;
    focusLost = false;
    boundPoll = false;
}

}  // namespace platform
