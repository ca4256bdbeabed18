#pragma once
// The window host: shows the display in an SDL window, turns SDL's keyboard into the PC's key
// texts and scan codes, plays tones through SDL audio, paces the game and records sessions.
// It is made of parts that each own their state (sdl_host.cpp joins them); everything of SDL
// stays inside the sdl_* files of this folder.
#include <memory>
#include <span>
#include <string>

#include "hosts/common/program_run.h"
#include "hosts/window/bindings.h"
#include "hosts/window/options.h"
#include "hosts/window/settings.h"

namespace hosts {

// The session kept for --continue: where (nothing is kept when empty), and the session this run
// goes on from (empty for a new game).
struct SessionKeeping {
    std::filesystem::path file;
    std::string continued;
};

class WindowHost : public ProgramHost {
public:
    // Opens the window (and the audio device, when there is one). Throws std::runtime_error when
    // there is no display to open a window on, or the recording cannot be written. `options` are
    // those of the run (the command line merged with the settings); `settings` gives the bindings
    // and the pictures folder, and changes made in the window are saved to `settingsFile`
    // (never, when it is empty). `battleKeys` are the game's keys that the [keys] settings bind.
    // The session played is kept as `keeping` says.
    WindowHost(const WindowOptions& options, const Settings& settings,
               const std::filesystem::path& settingsFile, std::span<const BattleAction> battleKeys,
               const SessionKeeping& keeping = {});
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void poll() override;
    void frameFinished() override;
    double now() override;
    void sleepUntil(double time) override;
    double secondsSinceMidnight() override;
    void startTone(float frequency, double seconds) override;

    // The game came to its end (its own, or an error): the recording takes its name, and the kept
    // session goes, unless the window was closed, which leaves it to be continued.
    bool finishRecording() override;
    // A replay of the kept session hands over to the window at this poll (--continue).
    void handOver();
    // On the text screen, until the player presses a key or closes the window.
    void showErrorReport(const std::string& report, const std::string& lastLine) override;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace hosts
