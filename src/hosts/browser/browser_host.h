#pragma once
// The browser host: shows the display on the page's canvas, turns the page's key, touch and
// gamepad events (page_protocol.h) into the PC's key texts and scan codes, plays tones through
// WebAudio, paces the game like the window and records the session as a headless script. The game's blocking
// loops yield to the browser in its sleeps (Asyncify), so the game code runs unchanged.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/gamepad.h"
#include "hosts/common/key_input.h"
#include "hosts/common/poll_cycle.h"
#include "hosts/common/program_run.h"
#include "hosts/common/recorder.h"
#include "hosts/common/sound.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace hosts {

// Thrown out of a poll when the page asks for a fresh start (new data, or the restart button),
// with the folder whose data files the next run reads; or for a session to continue (the page
// left it in the file system), with the session given up for it, to come back to should the
// other fail.
struct RestartRequest {
    std::string dataFolder;
    bool continueSession = false;
    std::string sessionLeft;
};

class BrowserHost : public ProgramHost {
public:
    BrowserHost(int fps, platform::Language language);

    void poll() override;
    void frameFinished() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

    // The program ended (on its own or with an error): the recording ends after the last poll.
    bool finishRecording() override;
    // Shows a run-time error report on the text screen, as the window does.
    void showErrorReport(const std::string& report, const std::string& lastLine) override;
    // The report shown, "" when the game ended without one.
    const std::string& report() const { return report_; }
    // Continuing a session replayed up to here: the recording goes on from `scriptSoFar` (a
    // recorded script without its `quit`), and the picture and the pacing start afresh.
    void continueRecording(const std::string& scriptSoFar);
    void handOver();
    // The session so far, for the page to keep when it is hidden or closed; "" while a replay has
    // not handed over, and after the end.
    std::string sessionNow() const;
    // Waits, yielding to the page, for a restart (a key, or the page's button); the data folder.
    std::string waitForRestart(const std::string& currentFolder);

private:
    struct PageEvent;

    // The poll cycle's steps (hosts/common/poll_cycle.h), apart from the game's calls: the cycle's
    // looks at the clock are no clock reads of the game's.
    struct Steps final : CycleSteps {
        explicit Steps(BrowserHost& host) : host_(host) {}
        double now() override;
        void sleepWatching(double until) override { host_.sleepWatching(until); }
        void waitForEvent(double until) override { host_.waitForEvent(until); }
        void pumpEvents() override { host_.pumpEvents(); }
        void present(bool pictureChanged) override { host_.present(pictureChanged); }

    private:
        BrowserHost& host_;
    };

    void sleepWatching(double until);
    void waitForEvent(double until);
    void holdWhileHidden();
    void pumpEvents();
    void present(bool pictureChanged);

    static bool takeEvent(PageEvent& e);
    bool hostKey(const PageEvent& e);
    void onKeyDown(const PageEvent& e);
    void onKeyUp(const PageEvent& e);
    void releaseHeldKeys();
    void onTouch(const PageEvent& e);
    void onPictureTouch(const PageEvent& e);
    void gameKeys(const std::vector<GameKey>& keys, const std::string& label);
    void takeScreenshot();
    void downloadRecording(bool inPoll);
    void keepRecordedText();
    void keepSession();
    std::string sessionText(bool inPoll) const;
    std::string scriptSoFar(bool inPoll) const;

    hosts::KeyInput keys_;
    Steps steps_{*this};
    hosts::PollCycle cycle_;
    std::vector<std::uint8_t> rgba_;

    hosts::SquareWave wave_;
    std::vector<std::int16_t> samples_;

    std::map<int, std::string> held_;  // keys down that the game saw go down, with their labels
    hosts::GamepadLayout gamepadLayout_ = hosts::defaultGamepadLayout();
    hosts::GamepadInput gamepad_;  // the touch controls' holders too

    hosts::SessionRecording recording_;
    std::string recordedText_;  // the script so far, for the page's "record" control
    bool recordingWanted_ = false;
    bool continuing_ = false;           // a replay runs up to the hand-over
    bool inBattle_ = false;             // the game reads its battle keys, as the page was last told
    std::string pictureKey_ = "Enter";  // the key a finger on the picture holds
    std::string report_;
};

// Tells the page how the game stands: "running", "ended", "error" (with the report),
// "script-done" (the exit status, then the files the script wrote, one a line), or "keys" (the
// game reads its "battle" keys, or a "screen"'s).
void showPageState(const std::string& state, const std::string& message);

}  // namespace hosts
