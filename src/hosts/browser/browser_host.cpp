#include "hosts/browser/browser_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hosts/common/key_input.h"
#include "hosts/common/keys.h"
#include "hosts/common/layout.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/palette.h"

// The page side lives in page.js as Module.page; these are its few entry points.
// clang-format off
EM_JS(int, marv_take_event, (int* fields, char* text, int textSize, char* label, int labelSize), {
    const e = Module.page.takeEvent();
    if (!e) return 0;
    HEAP32[(fields >> 2) + 0] = e.kind;
    HEAP32[(fields >> 2) + 1] = e.usage || 0;
    HEAP32[(fields >> 2) + 2] = e.modifiers || 0;
    HEAP32[(fields >> 2) + 3] = e.repeat ? 1 : 0;
    HEAP32[(fields >> 2) + 4] = e.layoutKey || 0;
    stringToUTF8(e.text || "", text, textSize);
    stringToUTF8(e.label || "", label, labelSize);
    return e.kind;
});
EM_JS(void, marv_output_size, (int* size), {
    const s = Module.page.outputSize();
    HEAP32[(size >> 2) + 0] = s[0];
    HEAP32[(size >> 2) + 1] = s[1];
});
EM_JS(void, marv_present, (const unsigned char* rgba, int first, int last, int w, int h), {
    Module.page.present(last > first ? HEAPU8.subarray(rgba, rgba + 640 * 350 * 4) : null, first, last, w, h);
});
EM_JS(int, marv_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(int, marv_session_wanted, (), { return Module.page.sessionWanted() ? 1 : 0; });
EM_JS(void, marv_keep_session, (const char* text), { Module.page.keepSession(UTF8ToString(text)); });
EM_JS(double, marv_seconds_since_midnight, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(int, marv_audio_rate, (), { return Module.page.audioRate(); });
EM_JS(void, marv_queue_samples, (const short* samples, int count), {
    Module.page.queueSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
});
EM_JS(void, marv_download_text, (const char* name, const char* text), {
    Module.page.downloadText(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, marv_show_state, (const char* state, const char* message), {
    Module.page.showState(UTF8ToString(state), UTF8ToString(message));
});
// clang-format on

namespace hosts {

namespace {

enum EventKind { kKeyDown = 1, kKeyUp = 2, kRestart = 3, kRecording = 4, kScreenshot = 5, kRepaint = 6 };
enum ModifierBits { kShift = 1, kCtrl = 2, kLeftAlt = 4, kNumLock = 8 };
constexpr const char* kSessionFile = "marvolantica-session.script";

}  // namespace

struct BrowserHost::PageEvent {
    int kind = 0;
    int usage = 0;
    int modifiers = 0;
    bool repeat = false;
    int layoutKey = 0;
    std::string text;   // what the key types on the player's layout (KeyboardEvent.key), or a name
    std::string label;  // the physical key (KeyboardEvent.code)
};

BrowserHost::BrowserHost(int fps, platform::Language language) {
    pacing_.framePeriod = 1.0 / fps;
    hosts::recordHeader(recording_, language);
    keepRecordedText();
    recordedText_ += "# (In the browser edition: \"Save session\" ends it where it was saved.)\n";
    takeDisplay(presenting_);
    present(true);
}

// ---- time -------------------------------------------------------------------------------------

double BrowserHost::now() { return emscripten_get_now() / 1000.0; }

// A wait the game makes on its own (a tone that holds an explosion on screen): what it drew
// before is shown for the length of the wait.
void BrowserHost::sleepUntil(double time) {
    presentIfDue();
    sleepWatching(time);
}

// Sleeps in short steps; each one hands the tab back to the browser.
void BrowserHost::sleepWatching(double until) {
    for (;;) {
        const double left = until - now();
        if (left <= 0) return;
        emscripten_sleep(static_cast<unsigned>(std::min(16.0, std::ceil(left * 1000.0))));
    }
}

// A hidden tab holds the game still and costs next to nothing; the schedule starts afresh after.
void BrowserHost::waitWhileHidden() {
    if (!marv_hidden()) return;
    while (marv_hidden()) emscripten_sleep(250);
    pacing_.frameScheduled = false;
    pacing_.slotStarted = false;
    presenting_.repaint = true;
}

double BrowserHost::secondsSinceMidnight() {
    const double value = marv_seconds_since_midnight();
    hosts::recordClock(recording_, value);
    keepRecordedText();
    return value;
}

// ---- sound ------------------------------------------------------------------------------------

void BrowserHost::startTone(float frequency, double seconds) {
    // No audio until the player's first key or click (browsers allow none before): silent, as
    // the window is without a device; playTone paces by the clock either way.
    const int rate = marv_audio_rate();
    if (rate <= 0) return;
    if (wave_.sampleRate != rate) wave_ = hosts::SquareWave{rate};
    samples_.clear();
    hosts::appendTone(wave_, frequency, seconds, samples_);
    if (!samples_.empty()) marv_queue_samples(samples_.data(), static_cast<int>(samples_.size()));
}

// ---- the game's calls -------------------------------------------------------------------------

void BrowserHost::poll() {
    inPoll_ = true;
    hosts::recordPollStart(recording_);
    if (marv_session_wanted()) keepSession();
    const double wake = hosts::pacePoll(pacing_, now());
    sleepWatching(wake);
    waitWhileHidden();
    pumpEvents(true);
    presentIfDue();
    keepRecordedText();
    inPoll_ = false;
}

void BrowserHost::frameFinished() {
    const double wake = hosts::paceFrame(pacing_, now());
    sleepWatching(wake);
    waitWhileHidden();
    presentIfDue();
}

void BrowserHost::finishRecording() {
    hosts::recordEnd(recording_, false);
    keepRecordedText();
}

void BrowserHost::keepRecordedText() { recordedText_ += hosts::takeRecordedText(recording_); }

void BrowserHost::continueRecording(const std::string& scriptSoFar) { recordedText_ = scriptSoFar; }

void BrowserHost::handOver() {
    pacing_.frameScheduled = false;
    pacing_.slotStarted = false;
    presenting_.repaint = true;
}

// The page keeps the session in the browser's storage as it goes, to continue it after a reload:
// the script up to the start of this poll, with no key of this poll in it yet, so that its replay
// ends exactly here.
void BrowserHost::keepSession() {
    hosts::SessionRecording copy = recording_;
    hosts::recordEnd(copy, true);
    const std::string text = recordedText_ + hosts::takeRecordedText(copy);
    marv_keep_session(text.c_str());
}

// The session so far as a script that replays to this poll and quits there.
void BrowserHost::downloadRecording() {
    hosts::SessionRecording copy = recording_;
    hosts::recordEnd(copy, inPoll_);
    const std::string text = recordedText_ + hosts::takeRecordedText(copy);
    marv_download_text(kSessionFile, text.c_str());
}

// ---- input ------------------------------------------------------------------------------------

void BrowserHost::pumpEvents(bool inGame) {
    int fields[5] = {};
    char text[64] = {};
    char label[64] = {};
    bool recordingWanted = false;
    while (marv_take_event(fields, text, sizeof text, label, sizeof label) != 0) {
        PageEvent e;
        e.kind = fields[0];
        e.usage = fields[1];
        e.modifiers = fields[2];
        e.repeat = fields[3] != 0;
        e.layoutKey = fields[4];
        e.text = text;
        e.label = label;
        switch (e.kind) {
            case kKeyDown:
                onKeyDown(e);
                break;
            case kKeyUp:
                onKeyUp(e);
                break;
            case kRestart:
                hosts::handKeysToGame(keys_, &recording_);
                throw RestartRequest{e.text};
            case kRecording:
                recordingWanted = true;
                break;
            case kScreenshot:
                // The replay reaches this picture at this poll: a `shot` here turns it into a test.
                hosts::recordLine(recording_, "# screenshot " + e.text + " saved here (shot FILE.png)");
                break;
            case kRepaint:
                presenting_.repaint = true;
                break;
            default:
                break;
        }
    }
    hosts::handKeysToGame(keys_, &recording_);
    if (recordingWanted && inGame) downloadRecording();
}

void BrowserHost::onKeyDown(const PageEvent& e) {
    hosts::KeyModifiers m;
    m.shift = (e.modifiers & kShift) != 0;
    m.ctrl = (e.modifiers & kCtrl) != 0;
    m.leftAlt = (e.modifiers & kLeftAlt) != 0;
    m.numLock = (e.modifiers & kNumLock) != 0;
    // The page gives the text the key types on the player's layout with the event itself.
    hosts::keyPressed(keys_, e.usage, e.layoutKey, m, e.repeat, e.label, &e.text);
}

void BrowserHost::onKeyUp(const PageEvent& e) { hosts::keyReleased(keys_, e.usage, e.label); }

// ---- presenting -------------------------------------------------------------------------------

void BrowserHost::presentIfDue() {
    const PresentNow what = presentNeeded(presenting_, pacing_, now(), false);
    if (what != PresentNow::No) present(what == PresentNow::Changed);
}

void BrowserHost::present(bool pictureChanged) {
    // Only the band of rows that changed goes to the page (a title glint is a few rows).
    int first = 0, last = 0;
    if (pictureChanged) {
        const platform::PagePixels& shown = *presenting_.shown;
        constexpr auto kRow = static_cast<std::size_t>(platform::kScreenWidth);
        const bool fresh = rgba_.empty();
        auto rowDiffers = [&](int row) {
            const std::size_t at = static_cast<std::size_t>(row) * kRow;
            return fresh || std::memcmp(shown.data() + at, presenting_.next->data() + at, kRow) != 0;
        };
        first = 0;
        while (first < platform::kScreenHeight && !rowDiffers(first)) ++first;
        last = platform::kScreenHeight;
        while (last > first && !rowDiffers(last - 1)) --last;
        rgba_.resize(shown.size() * 4);
        for (std::size_t i = static_cast<std::size_t>(first) * kRow;
             i < static_cast<std::size_t>(last) * kRow; ++i) {
            const std::uint32_t colour = platform::kPalette[shown[i] & 15];
            rgba_[i * 4 + 0] = static_cast<std::uint8_t>(colour >> 16);
            rgba_[i * 4 + 1] = static_cast<std::uint8_t>(colour >> 8);
            rgba_[i * 4 + 2] = static_cast<std::uint8_t>(colour);
            rgba_[i * 4 + 3] = 255;
        }
    }
    int size[2] = {};
    marv_output_size(size);
    const hosts::PixelRect target = hosts::letterbox(size[0], size[1]);
    marv_present(rgba_.data(), first, last, target.w, target.h);
    notePresented(presenting_, pacing_, now());
}

// ---- after the game ---------------------------------------------------------------------------

void BrowserHost::showReport(const std::string& report, const std::string& lastLine) {
    try {
        platform::drawErrorScreen(report, lastLine);
    } catch (...) {
        return;  // the screen itself failed: the page's own message has to do
    }
    takeDisplay(presenting_);
    present(true);
}

std::string BrowserHost::waitForRestart(const std::string& currentFolder) {
    for (;;) {
        emscripten_sleep(50);
        int fields[5] = {};
        char text[64] = {};
        char label[64] = {};
        while (marv_take_event(fields, text, sizeof text, label, sizeof label) != 0) {
            if (fields[0] == kRestart) return text;
            if (fields[0] == kRepaint) present(false);
            if (fields[0] == kRecording) marv_download_text(kSessionFile, recordedText_.c_str());
            // Any key but a modifier starts again, as the last line says.
            if (fields[0] == kKeyDown && fields[3] == 0 && !hosts::isModifierKey(fields[1]))
                return currentFolder;
        }
    }
}

void showPageState(const std::string& state, const std::string& message) {
    marv_show_state(state.c_str(), message.c_str());
}

}  // namespace hosts
