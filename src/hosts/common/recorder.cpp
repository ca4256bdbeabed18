#include "hosts/common/recorder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "hosts/common/key_names.h"
#include "hosts/common/keys.h"
#include "platform/cp437.h"

namespace hosts {

namespace {

void flushPoll(SessionRecording& r) {
    if (r.pollLines.empty()) return;
    if (r.gapBeforePoll > 0) r.output += "wait " + std::to_string(r.gapBeforePoll) + "\n";
    for (const std::string& line : r.pollLines) r.output += line + "\n";
    r.pollLines.clear();
    r.gapBeforePoll = 0;
    r.gap = 1;  // the poll with the lines is the first that the next wait lets pass
}

// The fewest decimals that read back as the same value (what to_chars writes in fixed form;
// the browser build's library has no floating-point to_chars).
std::string secondsText(double seconds) {
    if (!std::isfinite(seconds)) return "0";
    char buffer[400];
    for (int decimals = 0; decimals <= 340; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, seconds);
        if (std::strtod(buffer, nullptr) == seconds) break;
    }
    return buffer;
}

}  // namespace

void recordHeader(SessionRecording& r, platform::Language language) {
    r.output += "# Marvolantica session recorded in the window.\n";
    r.output += "# Replay: marvolantica-headless --script THIS_FILE\n";
    r.output += "lang " + std::string(platform::languageCode(language)) + "\n";
}

void recordPollStart(SessionRecording& r) {
    if (r.ended) return;
    flushPoll(r);
    r.gapBeforePoll = r.gap;
    r.gap += 1;
    r.polled = true;
}

void recordLine(SessionRecording& r, std::string line) {
    if (r.ended) return;
    r.pollLines.push_back(std::move(line));
}

void recordClock(SessionRecording& r, double seconds) {
    if (r.ended) return;
    const std::string line = "clock " + secondsText(seconds);
    if (!r.polled) {
        // Read before the first poll, where no script line can reach it.
        r.output +=
            "# The clock was read before the first poll: replay with --clock " + secondsText(seconds) + "\n";
        r.output += line + "\n";
        return;
    }
    r.pollLines.push_back(line);
}

void recordEnd(SessionRecording& r, bool duringPoll) {
    if (r.ended) return;
    if (!duringPoll) recordPollStart(r);  // the poll that the replay never reaches
    if (r.pollLines.empty() && r.gapBeforePoll > 0) {
        r.output += "wait " + std::to_string(r.gapBeforePoll) + "\n";
    }
    flushPoll(r);
    r.output += "quit\n";
    r.ended = true;
}

std::string takeRecordedText(SessionRecording& r) { return std::exchange(r.output, std::string()); }

namespace {

// A readable form of a key text for comments: "NUL 30" for extended keys, else the characters.
std::string describeText(std::string_view text) {
    if (text.empty()) return "nothing";
    if (text.size() == 2 && text[0] == '\0')
        return "NUL " + std::to_string(static_cast<unsigned char>(text[1]));
    std::string out;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127)
            out += "code " + std::to_string(code);
        else
            out += platform::cp437ToUtf8(std::string_view(&c, 1));
    }
    return out;
}

// A break code stands for what cannot be replayed exactly: no screen acts on one.
constexpr const char* kStandIn = "up ESC";

}  // namespace

std::vector<std::string> scriptLinesForKey(const KeyEventRecord& e, int scanCodeBefore) {
    if (e.makeCode == 0) return {};
    const std::string label = e.label.empty() ? "key " + std::to_string(e.makeCode) : e.label;
    if (!e.press) {
        const std::string name = keyNameForScanCode(e.makeCode);
        if (!name.empty()) return {"up " + name};
        return {"# " + label + " released (no script name)", kStandIn};
    }
    const ScriptKey key = scriptKeyForPress(e.makeCode, e.text, e.shifted);
    if (e.repeat) {
        // A repeat adds its text and leaves the scan code alone; `down` adds the text and
        // delivers the make code, which is the same thing only while that code is the latest.
        if (e.text.empty()) return {};
        if (!key.name.empty() && e.makeCode == scanCodeBefore) {
            if (key.sameText) return {"down " + key.name};
            return {"# " + label + " repeated " + describeText(e.text) + ", replayed as the key at its place",
                    "down " + key.name};
        }
        return {"# " + label + " repeated " + describeText(e.text) +
                " after another key event: not replayable"};
    }
    if (key.name.empty()) return {"# " + label + " pressed (no script name)", kStandIn};
    if (key.sameText) return {"down " + key.name};
    // An Alt or Ctrl chord: what it typed (nothing, or NUL and a code no script name gives)
    // must not reach the menu as a letter, so a release code stands for it.
    if (e.text.empty() || e.text[0] == '\0') {
        return {"# " + label + " pressed, typing " + describeText(e.text), "up " + key.name};
    }
    return {"# " + label + " typed " + describeText(e.text) + ", replayed as the key at its place",
            "down " + key.name};
}

}  // namespace hosts
