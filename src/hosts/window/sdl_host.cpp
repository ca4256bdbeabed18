// The window host, made of parts that each own their state: the recording file, SDL's lifetime
// and clock, the latency log, the window, its presenter, the audio, the events, and the settings
// it writes back. This file only joins them: the poll cycle's steps and what the events ask for.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "hosts/common/poll_cycle.h"
#include "hosts/common/printable.h"
#include "hosts/window/latency.h"
#include "hosts/window/recording_file.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/sdl_audio.h"
#include "hosts/window/sdl_events.h"
#include "hosts/window/sdl_gpu_presenter.h"
#include "hosts/window/sdl_session.h"
#include "hosts/window/sdl_surface_presenter.h"
#include "hosts/window/sdl_window.h"
#include "hosts/window/settings_saver.h"
#include "hosts/window/user_folders.h"
#include "hosts/window/window_host.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/screen.h"

namespace hosts {

bool gpuWorthTrying() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);  // the environment's too
    if (driver != nullptr && SDL_strcasecmp(driver, "software") == 0) return false;
#ifdef __linux__
    // No graphics device at all (a virtual or remote X server, a container): GL could only be a
    // software rasterizer, and making its context just to find that out costs a start.
    std::error_code error;
    if (!std::filesystem::exists("/dev/dri", error)) return false;
#endif
    return true;
}

std::unique_ptr<SdlPresenter> makePresenter(SdlWindow& window) {
    if (!gpuWorthTrying()) {
        // SDL decides once, at the first window surface or software renderer, whether a window's
        // surface goes through a GL texture: the hint must come before either.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return std::make_unique<SdlSurfacePresenter>(window.get());
    }
    if (auto gpu = SdlGpuPresenter::open(window.get())) return gpu;
    window.reopenForSurface();
    return std::make_unique<SdlSurfacePresenter>(window.get());
}

struct WindowHost::Parts final : CycleSteps, SdlEventSink {
    Parts(const WindowOptions& options, const Settings& settings, const std::filesystem::path& settingsFile,
          std::span<const BattleAction> battleKeys, const SessionKeeping& keeping)
        : keeper_(keeping.file, keeping.continued),
          recording_(options.recordPath, options.recordOverwrite, options.language,
                     keeping.file.empty() ? nullptr : &keeper_, keeping.continued),
          latency_(std::getenv("MARVOLANTICA_LATENCY_LOG"), options.fps),
          window_(options),
          presenter_(makePresenter(window_)),
          events_(*this, settings, settingsFile, battleKeys, options.pauseOnFocusLoss),
          saver_(settingsFile),
          picturesFolder_(settings.picturesFolder) {
        cycle_.pacing.framePeriod = 1.0 / options.fps;
        cycle_.idleWaits = true;
        saver_.windowPlaced(window_.show(options));
        cycle_.pacing.presentInterval = window_.refreshInterval();
        cycle_.presentDisplay();
        opened_ = true;
    }

    // The poll cycle's steps.
    double now() override { return session_.now(); }
    void sleepWatching(double until) override { events_.sleepUntil(until); }
    void waitForEvent(double until) override { events_.waitForEvent(until); }
    void pumpEvents() override {
        events_.pump();
        saver_.saveDue(now());
        if (SessionRecording* r = recording_.recording()) keeper_.keepDue(now(), *r);
    }
    void present(bool pictureChanged) override {
        presenter_->present(cycle_.presenting, pictureChanged);
        if (pictureChanged) latency_.pictureShown(SdlSession::eventSeconds());
        if (pictureChanged && opened_ && !firstPictureNoted_) noteFirstPicture();
    }
    // For measuring the start (bench/measure-window.sh): MARVOLANTICA_EXEC_TIME holds the
    // seconds since the epoch when the program was started; the time from then to the first
    // picture the game drew (after the blank one the window opens with) goes to standard error.
    void noteFirstPicture() {
        firstPictureNoted_ = true;
        const char* exec = std::getenv("MARVOLANTICA_EXEC_TIME");
        if (exec == nullptr) return;
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::cerr << "marvolantica: first picture " << (now - std::atof(exec)) * 1000.0 << " ms after exec\n";
    }

    // What the events ask for.
    SessionRecording* recording() override { return recording_.recording(); }
    [[noreturn]] void closed() override {
        recording_.end(cycle_.inPoll());
        // Closed before the game's end: the session is there to be continued.
        closedByPlayer_ = true;
        if (SessionRecording* r = recording_.recording()) keeper_.keepNow(*r);
        throw platform::ProgramExit{0};
    }
    void pictureLost() override {
        presenter_->windowLost();
        cycle_.presenting.repaint = true;
    }
    void displayChanged() override {
        cycle_.pacing.presentInterval = window_.refreshInterval();
        cycle_.presenting.repaint = true;
    }
    bool rendererReset() override {
        if (!presenter_->remake()) return false;
        cycle_.forgetPresented();
        presenter_->windowLost();
        return true;
    }
    void windowResized(WindowSize size) override {
        if (!window_.fullscreen()) saver_.windowResized(size, now());
    }
    void fullscreenKey() override {
        if (window_.toggleFullscreen()) cycle_.presenting.repaint = true;
        saver_.save("window", "fullscreen", window_.fullscreen() ? "yes" : "no");
    }
    void screenshotKey() override;
    void gameKeyPressed(double seconds) override { latency_.keyRead(seconds, cycle_.framePoll()); }
    void showAgain() override { cycle_.presentDisplay(); }

    // Declared in the order they are made, so destroyed in reverse: SDL_Quit after everything of
    // SDL, and the recording's file (made before SDL, so that a file we cannot write stops us
    // first) last but for the kept session it feeds.
    SessionKeeper keeper_;
    RecordingFile recording_;
    SdlSession session_;
    LatencyFile latency_;
    bool opened_ = false, firstPictureNoted_ = false;
    SdlWindow window_;
    std::unique_ptr<SdlPresenter> presenter_;
    SdlAudio audio_;
    SdlEvents events_;
    SettingsSaver saver_;
    std::string picturesFolder_;
    bool closedByPlayer_ = false;
    PollCycle cycle_{*this, events_.keys()};
};

void WindowHost::Parts::screenshotKey() {
    std::string note;
    const std::filesystem::path folder = userPicturesFolder(picturesFolder_, note);
    if (!note.empty()) std::cerr << "marvolantica: " << printable(note) << "\n";
    if (folder.empty()) {
        std::cerr << "marvolantica: screenshot not saved: no pictures folder and no HOME\n";
        return;
    }
    auto picture = std::make_unique<platform::PagePixels>();
    platform::renderDisplay(*picture);
    std::string error;
    if (auto path = saveScreenshot(*picture, folder, error)) {
        std::cerr << "marvolantica: screenshot saved as " << printable(platform::utf8FromPath(*path)) << "\n";
        // The replay reaches this picture at this poll: a `shot` here turns it into a test.
        if (SessionRecording* r = recording())
            recordLine(*r, "# PrintScreen saved " + platform::utf8FromPath(path->filename()) +
                               " here (shot FILE.png)");
    } else {
        std::cerr << "marvolantica: screenshot not saved: " << printable(error) << "\n";
    }
}

WindowHost::WindowHost(const WindowOptions& options, const Settings& settings,
                       const std::filesystem::path& settingsFile, std::span<const BattleAction> battleKeys,
                       const SessionKeeping& keeping)
    : parts_(std::make_unique<Parts>(options, settings, settingsFile, battleKeys, keeping)) {}

WindowHost::~WindowHost() = default;

void WindowHost::poll() {
    parts_->cycle_.poll(parts_->recording());
    parts_->recording_.write();
}

void WindowHost::frameFinished() {
    parts_->latency_.frameShown();
    parts_->cycle_.frameFinished();
}

double WindowHost::now() {
    parts_->cycle_.clockRead();
    return parts_->now();
}

void WindowHost::sleepUntil(double time) {
    parts_->cycle_.clockRead();
    parts_->cycle_.sleepUntil(time);
}

double WindowHost::secondsSinceMidnight() {
    parts_->cycle_.clockRead();
    const double value = SdlSession::secondsSinceMidnight();
    if (SessionRecording* r = parts_->recording()) {
        recordClock(*r, value);
        parts_->recording_.write();
    }
    return value;
}

void WindowHost::startTone(float frequency, double seconds) {
    parts_->cycle_.clockRead();
    parts_->audio_.startTone(frequency, seconds);
}

bool WindowHost::finishRecording() {
    const bool written = parts_->recording_.finish();
    if (!parts_->closedByPlayer_) parts_->keeper_.forget();
    return written;
}

void WindowHost::handOver() {
    parts_->cycle_.restartSchedule();
    parts_->cycle_.presentDisplay();
}

void WindowHost::showErrorReport(const std::string& report, const std::string& lastLine) {
    try {
        platform::drawErrorScreen(report, lastLine);
    } catch (...) {
        return;  // the screen itself failed: the report on standard error has to do
    }
    parts_->cycle_.presentDisplay();
    parts_->events_.waitForAnswer();
}

}  // namespace hosts
