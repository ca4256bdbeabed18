#pragma once
// The window host's state, shared by its three parts: sdl_host.cpp (the window's life, the clock,
// sound, the game's calls and the recording), sdl_events.cpp (SDL's events: keys, controllers,
// the window's changes and the keys the window keeps) and sdl_presenters.cpp (the picture, by the
// GPU or into the window's surface). Only these files see SDL.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/key_input.h"
#include "hosts/common/layout.h"
#include "hosts/common/poll_cycle.h"
#include "hosts/common/recorder.h"
#include "hosts/common/scaling.h"
#include "hosts/common/sound.h"
#include "hosts/window/bindings.h"
#include "hosts/window/latency.h"
#include "hosts/window/no_display.h"
#include "hosts/window/window_host.h"

namespace hosts {

inline std::runtime_error sdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL's handles, each given back by its owner's destructor, so that no way out of the host (a
// throw half-way through opening the window included) leaks one or skips SDL_Quit.
struct SdlQuit {
    SdlQuit() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            throw sdlFailure("cannot start SDL video");
        // With no display SDL settles for a driver that shows nothing: the game would run unseen.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (const auto refusal =
                noDisplayRefusal(driver != nullptr ? driver : "", std::getenv("SDL_VIDEODRIVER"))) {
            SDL_Quit();
            throw std::runtime_error(*refusal);
        }
    }
    ~SdlQuit() { SDL_Quit(); }
    SdlQuit(const SdlQuit&) = delete;
    SdlQuit& operator=(const SdlQuit&) = delete;
};
struct SdlDestroy {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
template <typename T>
using SdlHandle = std::unique_ptr<T, SdlDestroy>;
// The game controllers open now, by SDL's instance id; closed before SDL_Quit.
struct SdlControllers {
    std::map<SDL_JoystickID, SDL_GameController*> open;
    SdlControllers() = default;
    ~SdlControllers() {
        for (auto& [id, controller] : open) SDL_GameControllerClose(controller);
    }
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;
};
struct SdlAudioDevice {
    SDL_AudioDeviceID id = 0;
    SdlAudioDevice() = default;
    ~SdlAudioDevice() {
        if (id != 0) SDL_CloseAudioDevice(id);
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
};

struct WindowHost::State final : CycleSteps {
    State(const WindowOptions& options, const Settings& settings, const std::filesystem::path& settingsFile,
          std::span<const BattleAction> battleKeys);
    ~State();

    void poll();
    void frameFinished();
    double now() override;
    double secondsSinceMidnight();
    void startTone(float frequency, double seconds);
    void openAudio();
    bool finishRecording();
    void showErrorReport(const std::string& report, const std::string& lastLine);

    [[noreturn]] void quit();
    void sleepWatching(double until) override;
    bool nextEvent(SDL_Event& e, bool pump);
    void pumpEvents() override;
    void onKeyDown(int usage, int layoutKey, std::uint16_t modifiers, bool repeat);
    void deliverGameKey(const GameKey& key, const std::string& label);
    SessionRecording* recording() { return recordingOn_ ? &recording_ : nullptr; }
    void onControllerAdded(int deviceIndex);
    void onControllerRemoved(SDL_JoystickID id);
    void noteWindowSize(int width, int height);
    void saveSettingsDue(bool atExit);
    void saveSetting(const char* section, const char* key, const std::string& value);
    bool handleHostKey(int usage, std::uint16_t modifiers, bool repeat);
    void toggleFullscreen();
    void takeScreenshot();
    void updateRefreshRate();
    void present(bool pictureChanged) override;
    bool makeTextures();
    void forgetShownPicture();
    void writeRecording();
    void noteKeyPress(const SDL_KeyboardEvent& key);
    void writeLatency(std::size_t shown);

    void openWindow(const PixelRect& place);
    bool chooseGpu();
    void presentWithGpu(bool pictureChanged);
    void presentOnSurface();

    PendingFile recordFile_;  // made before sdl_; put in place when the session ends
    bool recordingOn_ = false;
    bool recordingLost_ = false;  // asked for, and not (or not all) written
    bool recordOverwrite_ = false;
    std::string recordPath_;
    SessionRecording recording_;

    // Declared in the order they are made: destroyed in reverse, SDL_Quit last.
    SdlQuit sdl_;
    SdlHandle<SDL_Window> window_;
    SdlHandle<SDL_Renderer> renderer_;
    SdlHandle<SDL_Texture> frame_;  // 640x350, enlarged without smoothing
    SdlHandle<SDL_Texture> sharp_;  // the whole-pixel enlargement, scaled the last fraction linearly
    SharpFactors sharpSize_{0, 0};
    SdlAudioDevice audio_;  // id 0 when there is none
    SdlControllers controllers_;
    bool audioTried_ = false;

    // With a real GPU the renderer scales (two textures); with none (a software GL, a remote
    // display) the picture is scaled here and written straight into the window's surface.
    bool gpu_ = false;
    SharpScaler scaler_;
    std::vector<std::uint32_t> scaled_;
    const void* surface_ = nullptr;  // the window surface written last, and its size
    WindowSize surfaceSize_;
    bool surfaceValid_ = false;    // it holds the picture presented last, scaled
    std::vector<SDL_Rect> rects_;  // the bands written at a present, kept to save allocating them

    SquareWave wave_;
    std::vector<std::int16_t> samples_;

    std::uint64_t counterStart_ = 0;
    double counterFrequency_ = 1;

    // Pacing and what was presented last; its `keys_` are declared below and used only later.
    PollCycle cycle_{*this, keys_};
    std::vector<std::uint32_t> argb_;

    KeyInput keys_;  // the bindings of the settings among them

    // The settings: the gamepad, the pictures folder, and the file that remembers the window.
    GamepadLayout gamepadLayout_;
    GamepadInput gamepad_;
    std::string picturesFolder_;
    std::filesystem::path settingsFile_;
    WindowSize windowedSize_;  // the window's size out of fullscreen, as the settings know it
    WindowSize pendingSize_;   // a resize not saved yet (the player may still be dragging)
    double pendingSince_ = 0;
    std::deque<SDL_Event> held_;  // taken while sleeping; handled at the next poll, in order
    double lastPump_ = -1;        // when events were last taken from the window system

    std::ofstream latencyFile_;  // MARVOLANTICA_LATENCY_LOG: key press to picture, one a line
    LatencyLog latency_;
};

}  // namespace hosts
