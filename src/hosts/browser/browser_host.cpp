#include "hosts/browser/browser_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "hosts/browser/page_protocol.h"
#include "hosts/common/key_input.h"
#include "hosts/common/keys.h"
#include "hosts/common/layout.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/palette.h"

// The page side is Module.page (page/page.js); these are its few entry points.
// clang-format off
// The page's next event (page_protocol.h), by the names the program gave the page: its kind, its
// numbers and its texts; 0 when there is none.
EM_JS(int, marv_take_event, (double* numbers, int count, char* text, int textSize, char* label, int labelSize), {
    const e = Module.page.takeEvent();
    if (!e) return 0;
    const protocol = Module.page.protocol;
    for (let i = 0; i < count; ++i) HEAPF64[(numbers >> 3) + i] = Number(e[protocol.fields[i]] || 0);
    stringToUTF8(e.text || "", text, textSize);
    stringToUTF8(e.label || "", label, labelSize);
    return protocol.events[e.event] || -1;
});
EM_JS(void, marv_player_acted, (), { Module.page.playerActed(); });
EM_JS(void, marv_output_size, (int* size), {
    const s = Module.page.outputSize();
    HEAP32[(size >> 2) + 0] = s[0];
    HEAP32[(size >> 2) + 1] = s[1];
});
EM_JS(void, marv_present, (const unsigned char* rgba, int first, int last, int w, int h), {
    Module.page.present(last > first ? HEAPU8.subarray(rgba, rgba + 640 * 350 * 4) : null, first, last, w, h);
});
EM_JS(int, marv_hidden, (), { return document.hidden ? 1 : 0; });
// Resolves at the next event the page queues for the program, a change of visibility, or after
// `ms`: the main thread sleeps through an idle menu instead of waking at every step.
EM_ASYNC_JS(void, marv_wait_for_event, (double ms), { await Module.page.waitForEvent(ms); });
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
EM_JS(void, marv_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, marv_take_screenshot, (char* name, int size), { stringToUTF8(Module.page.takeScreenshot(), name, size); });
EM_JS(void, marv_show_state, (const char* state, const char* message), {
    Module.page.showState(UTF8ToString(state), UTF8ToString(message));
});
// clang-format on

namespace hosts {

namespace {

constexpr const char* kSessionFile = "marvolantica-session.script";

// The palette as the page's RGBA bytes in one word each (WebAssembly is little-endian): a pixel
// is one store, which makes the conversion of a changed picture about four times cheaper.
constexpr std::array<std::uint32_t, 16> kRgbaWords = [] {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t c = platform::kPalette[i];
        words[i] = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16) | 0xFF000000U;
    }
    return words;
}();

}  // namespace

struct BrowserHost::PageEvent {
    PageEventKind kind = PageEventKind::None;
    int usage = 0;
    int modifiers = 0;
    bool repeat = false;
    int layoutKey = 0;
    int pad = 0;
    int index = 0;
    double value = 0;
    std::string text;   // what the key types on the player's layout (KeyboardEvent.key), or a name
    std::string label;  // the physical key (KeyboardEvent.code)
};

// The page's next event, false when there is none.
bool BrowserHost::takeEvent(PageEvent& e) {
    double numbers[kPageEventNumbers] = {};
    char text[64] = {};
    char label[64] = {};
    const int kind = marv_take_event(numbers, kPageEventNumbers, text, sizeof text, label, sizeof label);
    if (kind == 0) return false;
    const auto whole = [&](int i) { return static_cast<int>(numbers[i]); };
    e.kind = kind > 0 ? static_cast<PageEventKind>(kind) : PageEventKind::None;
    e.modifiers = whole(0);
    e.repeat = whole(1) != 0;
    e.layoutKey = whole(2);
    e.pad = whole(3);
    e.index = whole(4);
    e.value = numbers[5];
    e.text = text;
    e.label = label;
    e.usage = usageOfKeyCode(e.label).value_or(0);
    return true;
}

BrowserHost::BrowserHost(int fps, platform::Language language) : cycle_(steps_, keys_) {
    cycle_.pacing.framePeriod = 1.0 / fps;
    cycle_.idleWaits = true;
    hosts::recordHeader(recording_, language);
    keepRecordedText();
    recordedText_ += "# (In the browser edition: \"Save session\" ends it where it was saved.)\n";
    cycle_.presentDisplay();
}

// ---- time -------------------------------------------------------------------------------------

double BrowserHost::Steps::now() { return emscripten_get_now() / 1000.0; }

// The game's looks at the clock (now, a wait of its own, the time of day, a tone) tell the cycle
// that its loop is not only waiting for a key.
double BrowserHost::now() {
    cycle_.clockRead();
    return steps_.now();
}

// A wait the game makes on its own (a tone that holds an explosion on screen): what it drew
// before is shown for the length of the wait.
void BrowserHost::sleepUntil(double time) {
    cycle_.clockRead();
    cycle_.sleepUntil(time);
}

// Hands the tab back to the browser until `until`. A hidden tab holds the game still and costs
// next to nothing; the schedule starts afresh after.
void BrowserHost::sleepWatching(double until) {
    for (;;) {
        const double left = until - steps_.now();
        if (left <= 0) break;
        // One timer for the whole wait: every wake unwinds and rewinds the game's stack.
        emscripten_sleep(static_cast<unsigned>(std::ceil(left * 1000.0)));
    }
    holdWhileHidden();
}

// A loop that only waits for a key sleeps until the page has an event for it (or `until`); the
// event stays queued for the pump.
void BrowserHost::waitForEvent(double until) {
    const double left = until - steps_.now();
    if (left > 0 && !marv_hidden()) marv_wait_for_event(std::ceil(left * 1000.0));
    holdWhileHidden();
}

void BrowserHost::holdWhileHidden() {
    if (!marv_hidden()) return;
    while (marv_hidden()) emscripten_sleep(250);
    cycle_.restartSchedule();
}

double BrowserHost::secondsSinceMidnight() {
    cycle_.clockRead();
    const double value = marv_seconds_since_midnight();
    hosts::recordClock(recording_, value);
    keepRecordedText();
    return value;
}

// ---- sound ------------------------------------------------------------------------------------

void BrowserHost::startTone(float frequency, double seconds) {
    cycle_.clockRead();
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
    // Kept before the poll starts: with no key of this poll in it, its replay ends exactly here.
    if (marv_session_wanted()) keepSession();
    // The page holds ESC a moment before it gives up the battle, and says so only there.
    if (platform::pollingBoundKeys() != inBattle_) {
        inBattle_ = !inBattle_;
        marv_show_state("keys", inBattle_ ? "battle" : "screen");
    }
    cycle_.poll(&recording_);
    // Asked for during the poll: the session with the keys this poll handed over.
    if (std::exchange(recordingWanted_, false)) downloadRecording(true);
    keepRecordedText();
}

void BrowserHost::frameFinished() { cycle_.frameFinished(); }

bool BrowserHost::finishRecording() {
    hosts::recordEnd(recording_, false);
    keepRecordedText();
    return true;
}

void BrowserHost::keepRecordedText() { recordedText_ += hosts::takeRecordedText(recording_); }

void BrowserHost::continueRecording(const std::string& scriptSoFar) {
    recordedText_ = scriptSoFar;
    continuing_ = true;
}

void BrowserHost::handOver() {
    cycle_.restartSchedule();
    continuing_ = false;
    // From here the session is the page's to keep (and the one it kept before may go).
    showPageState("handed-over", "");
}

// The page keeps the session in the browser's storage as it goes, to continue it after a reload:
// the script up to the start of the poll about to begin.
void BrowserHost::keepSession() {
    const std::string text = sessionText(false);
    if (!text.empty()) marv_keep_session(text.c_str());
}

std::string BrowserHost::sessionText(bool inPoll) const {
    // A replay not handed over yet is not the player's session yet; an ended game has none.
    if (continuing_ || recording_.ended) return "";
    return scriptSoFar(inPoll);
}

// The script so far, as a replay that quits at this poll (`inPoll`) or at the next.
std::string BrowserHost::scriptSoFar(bool inPoll) const {
    hosts::SessionRecording copy = recording_;
    hosts::recordEnd(copy, inPoll);
    return recordedText_ + hosts::takeRecordedText(copy);
}

// The session as it stands between two steps of the game (the page is being hidden or closed):
// in a poll that has not taken its events yet, the replay quits at that poll; else at the next.
std::string BrowserHost::sessionNow() const { return sessionText(cycle_.inPoll()); }

// The session so far as a script that replays to this poll and quits there.
void BrowserHost::downloadRecording(bool inPoll) {
    marv_download_text(kSessionFile, scriptSoFar(inPoll).c_str());
}

// ---- input ------------------------------------------------------------------------------------

void BrowserHost::pumpEvents() {
    PageEvent e;
    while (takeEvent(e)) {
        switch (e.kind) {
            case PageEventKind::KeyDown:
                onKeyDown(e);
                break;
            case PageEventKind::KeyUp:
                onKeyUp(e);
                break;
            case PageEventKind::FocusLost:
                releaseHeldKeys();
                break;
            case PageEventKind::TouchDown:
            case PageEventKind::TouchUp:
                onTouch(e);
                break;
            case PageEventKind::PictureDown:
            case PageEventKind::PictureUp:
                onPictureTouch(e);
                break;
            case PageEventKind::PadButton:
                gameKeys(standardGamepadButton(gamepad_, gamepadLayout_, e.pad, e.index, e.value > 0.5),
                         "gamepad button " + std::to_string(e.index));
                break;
            case PageEventKind::PadAxis:
                if (e.index >= 0 && e.index < kStandardGamepadAxes)
                    gameKeys(gamepadAxis(gamepad_, gamepadLayout_, e.pad, e.index, axisFromUnit(e.value)),
                             "gamepad axis " + std::to_string(e.index));
                break;
            case PageEventKind::PadGone:
                gameKeys(gamepadRemoved(gamepad_, gamepadLayout_, e.pad), "gamepad removed");
                break;
            case PageEventKind::Restart:
                hosts::handKeysToGame(keys_, &recording_);
                throw RestartRequest{e.text, false, ""};
            case PageEventKind::ContinueSession:
                hosts::handKeysToGame(keys_, &recording_);
                throw RestartRequest{e.text, true, sessionText(true)};
            case PageEventKind::Recording:
                recordingWanted_ = true;
                break;
            case PageEventKind::Screenshot:
                takeScreenshot();
                break;
            case PageEventKind::Repaint:
                cycle_.presenting.repaint = true;
                break;
            default:
                break;
        }
    }
    if (std::any_of(keys_.waiting.begin(), keys_.waiting.end(),
                    [](const KeyInput::Event& k) { return k.plain.press; }))
        marv_player_acted();
}

// Alt+Enter and PrintScreen are the page's, as they are the window's: nothing of them reaches the
// game, and their own repeats and releases stay here.
bool BrowserHost::hostKey(const PageEvent& e) {
    const HostKey key = hostKeyOf(e.usage, (e.modifiers & kPageAlt) != 0);
    if (key == HostKey::None) return false;
    if (!e.repeat) {
        if (key == HostKey::Fullscreen)
            marv_toggle_fullscreen();
        else
            takeScreenshot();
    }
    hosts::hostKeyPressed(keys_, e.usage);
    return true;
}

void BrowserHost::onKeyDown(const PageEvent& e) {
    if (hostKey(e) || hosts::isHostKeyHeld(keys_, e.usage)) return;
    if (!e.repeat) held_[e.usage] = e.label;
    // The right Alt is AltGr on many layouts: it types, it is no Alt (some systems also report
    // Ctrl with it).
    const bool altGraph = (e.modifiers & kPageAltGraph) != 0;
    hosts::KeyModifiers m;
    m.shift = (e.modifiers & kPageShift) != 0;
    m.ctrl = (e.modifiers & kPageCtrl) != 0 && !altGraph;
    m.leftAlt = held_.count(hid::kLeftAlt) != 0 && !altGraph;
    m.numLock = (e.modifiers & kPageNumLock) != 0;
    // The page gives the text the key types on the player's layout with the event itself.
    hosts::keyPressed(keys_, e.usage, e.layoutKey, m, e.repeat, e.label, &e.text);
}

void BrowserHost::onKeyUp(const PageEvent& e) {
    if (keys_.swallowed.erase(e.usage) != 0) return;
    if (e.usage == hid::kPrintScreen) {
        takeScreenshot();  // some systems send only its release
        return;
    }
    if (held_.erase(e.usage) == 0) return;  // went down before the game had the focus
    hosts::keyReleased(keys_, e.usage, e.label);
}

// Losing the focus releases every held key: the game must not turn on for ever.
void BrowserHost::releaseHeldKeys() {
    for (const auto& [usage, label] : held_) hosts::keyReleased(keys_, usage, label);
    held_.clear();
    keys_.swallowed.clear();
}

// A touch control presses its key as a keyboard without modifiers does, so the game gets exactly
// the key's text and scan codes. Its holders are the gamepad's: two fingers on one key, or a finger
// and the d-pad, press it once and release it when the last lets go.
void BrowserHost::onTouch(const PageEvent& e) {
    const bool down = e.kind == PageEventKind::TouchDown;
    const int makeCode = set1MakeCode(e.usage);
    if (makeCode == 0 || !holdKey(gamepad_.holders, makeCode, down)) return;
    if (!down) {
        hosts::keyReleased(keys_, e.usage, e.label);
        return;
    }
    std::string text;
    if (e.usage >= hid::kA && e.usage <= hid::kZ)
        text = std::string(1, static_cast<char>('a' + e.usage - hid::kA));
    if (e.usage == hid::kSpace) text = " ";
    const int layoutKey = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    hosts::keyPressed(keys_, e.usage, layoutKey, {}, false, e.label, &text);
}

// A tap on the picture is the key the game waits for, chosen as the poll takes it: ENTER in the
// battle, where nothing acts on it and ESC would give up; ESC everywhere else, which passes the
// boxes and screens that wait for it and is any key to those that wait for any (ESC ends a pause
// or the help, and the battle never sees it). The finger lets go of the key it pressed.
void BrowserHost::onPictureTouch(const PageEvent& e) {
    PageEvent touch = e;
    if (e.kind == PageEventKind::PictureDown) {
        touch.kind = PageEventKind::TouchDown;
        pictureKey_ = platform::pollingBoundKeys() ? "Enter" : "Escape";
    } else {
        touch.kind = PageEventKind::TouchUp;
    }
    touch.label = pictureKey_;
    touch.usage = usageOfKeyCode(pictureKey_).value_or(0);
    onTouch(touch);
}

// A gamepad's key events: the game and the recording get what the key itself gives.
void BrowserHost::gameKeys(const std::vector<GameKey>& keys, const std::string& label) {
    for (const GameKey& key : keys) hosts::gameKeyEvent(keys_, key, label);
}

void BrowserHost::takeScreenshot() {
    char name[64] = {};
    marv_take_screenshot(name, sizeof name);
    // The replay reaches this picture at this poll: a `shot` here turns it into a test.
    hosts::recordLine(recording_, "# screenshot " + std::string(name) + " saved here (shot FILE.png)");
}

// ---- presenting -------------------------------------------------------------------------------

void BrowserHost::present(bool pictureChanged) {
    // Only the band of rows drawn since the last present goes to the page (a title glint is a
    // few rows), as the platform recorded it.
    int first = 0, last = 0;
    if (pictureChanged) {
        const platform::PagePixels& shown = *cycle_.presenting.shown;
        constexpr auto kRow = static_cast<std::size_t>(platform::kScreenWidth);
        const bool fresh = rgba_.empty();
        const platform::RowsDrawn rows = fresh ? platform::kEveryRow : cycle_.presenting.rows;
        first = rows.none() ? 0 : rows.top;
        last = rows.none() ? 0 : rows.bottom + 1;
        rgba_.resize(shown.size() * 4);
        for (std::size_t i = static_cast<std::size_t>(first) * kRow;
             i < static_cast<std::size_t>(last) * kRow; ++i)
            std::memcpy(&rgba_[i * 4], &kRgbaWords[shown[i] & 15], 4);
    }
    int size[2] = {};
    marv_output_size(size);
    const hosts::PixelRect target = hosts::letterbox(size[0], size[1]);
    marv_present(rgba_.data(), first, last, target.w, target.h);
}

// ---- after the game ---------------------------------------------------------------------------

void BrowserHost::showErrorReport(const std::string& report, const std::string& lastLine) {
    report_ = report;
    platform::drawErrorScreen(report, lastLine);
    cycle_.presentDisplay();
}

std::string BrowserHost::waitForRestart(const std::string& currentFolder) {
    for (;;) {
        emscripten_sleep(50);
        PageEvent e;
        while (takeEvent(e)) {
            if (e.kind == PageEventKind::Restart) return e.text;
            if (e.kind == PageEventKind::ContinueSession) throw RestartRequest{e.text, true, ""};
            if (e.kind == PageEventKind::Repaint) cycle_.presentAgain();
            if (e.kind == PageEventKind::Recording) marv_download_text(kSessionFile, recordedText_.c_str());
            if (e.kind == PageEventKind::Screenshot) {
                char name[64] = {};
                marv_take_screenshot(name, sizeof name);
            }
            if (e.kind == PageEventKind::KeyDown && hostKey(e)) continue;
            if (e.kind == PageEventKind::KeyUp) keys_.swallowed.erase(e.usage);
            // Any key but a modifier starts again, as the last line says.
            if (e.kind == PageEventKind::KeyDown && !e.repeat && !hosts::isModifierKey(e.usage) &&
                !hosts::isHostKeyHeld(keys_, e.usage))
                return currentFolder;
        }
    }
}

void showPageState(const std::string& state, const std::string& message) {
    marv_show_state(state.c_str(), message.c_str());
}

}  // namespace hosts
