#include "hosts/window/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/common/atomic_file.h"
#include "hosts/common/key_input.h"
#include "hosts/common/keys.h"
#include "hosts/common/layout.h"
#include "hosts/common/pacing.h"
#include "hosts/common/present_policy.h"
#include "hosts/common/recorder.h"
#include "hosts/common/scaling.h"
#include "hosts/common/sound.h"
#include "hosts/window/bindings.h"
#include "hosts/window/latency.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/window_icon.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/palette.h"

namespace hosts {

// The key tables are written in USB HID usages; SDL's scancodes are those same numbers.
static_assert(SDL_SCANCODE_A == hid::kA && SDL_SCANCODE_Z == hid::kZ && SDL_SCANCODE_1 == hid::k1);
static_assert(SDL_SCANCODE_RETURN == hid::kReturn && SDL_SCANCODE_ESCAPE == hid::kEscape);
static_assert(SDL_SCANCODE_F1 == hid::kF1 && SDL_SCANCODE_F12 == hid::kF12);
static_assert(SDL_SCANCODE_PRINTSCREEN == hid::kPrintScreen && SDL_SCANCODE_UP == hid::kUp);
static_assert(SDL_SCANCODE_KP_ENTER == hid::kKeypadEnter && SDL_SCANCODE_KP_PERIOD == hid::kKeypadPeriod);
static_assert(SDL_SCANCODE_LCTRL == hid::kLeftCtrl && SDL_SCANCODE_RGUI == hid::kRightGui);
// The gamepad's controls are numbered as SDL numbers its buttons and axes.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14 &&
              SDL_CONTROLLER_BUTTON_TOUCHPAD == kGamepadButtons - 1 &&
              SDL_CONTROLLER_BUTTON_MAX == kGamepadButtons);
static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_RIGHTY == 3 &&
              SDL_CONTROLLER_AXIS_TRIGGERLEFT == 4 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);

namespace {

constexpr int kAudioRate = 44100;

std::runtime_error sdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL's handles, each given back by its owner's destructor, so that no way out of the host (a
// throw half-way through opening the window included) leaks one or skips SDL_Quit.
struct SdlQuit {
    SdlQuit() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            throw sdlFailure("cannot start SDL video");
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
struct Controllers {
    std::map<SDL_JoystickID, SDL_GameController*> open;
    Controllers() = default;
    ~Controllers() {
        for (auto& [id, controller] : open) SDL_GameControllerClose(controller);
    }
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;
};
struct AudioDevice {
    SDL_AudioDeviceID id = 0;
    AudioDevice() = default;
    ~AudioDevice() {
        if (id != 0) SDL_CloseAudioDevice(id);
    }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
};

}  // namespace

struct SdlHost::State {
    State(const WindowOptions& options, const Settings& settings, const std::filesystem::path& settingsFile,
          std::span<const BattleAction> battleKeys);
    ~State();

    void poll();
    void frameShown();
    double now();
    void sleepUntil(double time);
    double secondsSinceMidnight();
    void startTone(float frequency, double seconds);
    void openAudio();
    void finishRecording();
    void showErrorReport(const std::string& report, const std::string& lastLine);

    [[noreturn]] void quit();
    void sleepWatching(double until);
    bool nextEvent(SDL_Event& e, bool pump);
    void pumpEvents();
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
    void presentIfDue(bool frameFinished = false);
    void present(bool pictureChanged);
    void presentDisplay();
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
    AudioDevice audio_;  // id 0 when there is none
    Controllers controllers_;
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

    Pacing pacing_;
    PresentState presenting_;  // what was presented last, and whether it has to go out again
    std::vector<std::uint32_t> argb_;

    KeyInput keys_;  // the bindings of the settings among them
    bool inPoll_ = false;

    // The settings: the gamepad, the pictures folder, and the file that remembers the window.
    GamepadLayout gamepadLayout_;
    GamepadInput gamepad_;
    std::string picturesFolder_;
    std::filesystem::path settingsFile_;
    WindowSize windowedSize_;  // the window's size out of fullscreen, as the settings know it
    WindowSize pendingSize_;   // a resize not saved yet (the player may still be dragging)
    double pendingSince_ = 0;
    bool framePoll_ = false;      // the poll in progress belongs to a frame (for the latency log)
    std::deque<SDL_Event> held_;  // taken while sleeping; handled at the next poll, in order
    double lastPump_ = -1;        // when events were last taken from the window system

    std::ofstream latencyFile_;  // MARVOLANTICA_LATENCY_LOG: key press to picture, one a line
    LatencyLog latency_;
};

SdlHost::SdlHost(const WindowOptions& options, const Settings& settings,
                 const std::filesystem::path& settingsFile, std::span<const BattleAction> battleKeys)
    : state_(std::make_unique<State>(options, settings, settingsFile, battleKeys)) {}
SdlHost::~SdlHost() = default;
void SdlHost::poll() { state_->poll(); }
void SdlHost::frameShown() { state_->frameShown(); }
double SdlHost::now() { return state_->now(); }
void SdlHost::sleepUntil(double time) { state_->sleepUntil(time); }
double SdlHost::secondsSinceMidnight() { return state_->secondsSinceMidnight(); }
void SdlHost::startTone(float frequency, double seconds) { state_->startTone(frequency, seconds); }
void SdlHost::finishRecording() { state_->finishRecording(); }
void SdlHost::showErrorReport(const std::string& report, const std::string& lastLine) {
    state_->showErrorReport(report, lastLine);
}

namespace {

// The recording's file, opened before anything of SDL so that a file we cannot write stops us
// first. It is written under a temporary name and takes its own when the session ends.
bool openRecording(PendingFile& file, const std::string& path) {
    if (path.empty()) return false;
    std::string error;
    if (!file.open(path, error))
        throw std::runtime_error("cannot write the recording " + path + " (" + error + ")");
    return true;
}

}  // namespace

SdlHost::State::State(const WindowOptions& options, const Settings& settings,
                      const std::filesystem::path& settingsFile, std::span<const BattleAction> battleKeys)
    : recordingOn_(openRecording(recordFile_, options.recordPath)) {
    if (recordingOn_) {
        recordPath_ = options.recordPath;
        recordOverwrite_ = options.recordOverwrite;
        recordHeader(recording_, options.language);
        writeRecording();
    }
    pacing_.framePeriod = 1.0 / options.fps;
    if (const char* path = std::getenv("MARVOLANTICA_LATENCY_LOG"); path != nullptr && *path != '\0') {
        latencyFile_.open(path, std::ios::binary | std::ios::trunc);
        if (!latencyFile_) throw std::runtime_error(std::string("cannot write the latency log ") + path);
        latencyFile_
            << "# key press to the present that shows it, ms; " << options.fps
            << " frames a second; frame = read by a battle or credits frame, poll = by a loop that polls\n";
    }

    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    counterStart_ = SDL_GetPerformanceCounter();
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());

    SDL_Rect usable{0, 0, 0, 0};  // unknown: the window as asked
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
        usable = {0, 0, 0, 0};
    WindowSize requested =
        options.scale == 0 ? defaultWindowSize(usable.w > 0 ? usable.w : 1280, usable.h > 0 ? usable.h : 960)
                           : scaledWindowSize(options.scale);
    // The size the player left it at, while it still fits the desktop.
    const bool remembered = options.scale == 0 && options.width > 0 && options.height > 0 &&
                            (usable.w <= 0 || (options.width <= usable.w && options.height <= usable.h));
    if (remembered) requested = {options.width, options.height};
    PixelRect place = fitWindowToDesktop(requested, {usable.x, usable.y, usable.w, usable.h});
    const WindowSize size{place.w, place.h};
    openWindow(place);
    gpu_ = chooseGpu();
    if (!gpu_) {
        // No GPU worth the name: scaling here costs a fraction of what a software GL spends.
        renderer_.reset();
        window_.reset();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        openWindow(place);
    } else if (!makeTextures()) {
        throw sdlFailure("cannot make the window's textures");
    }

    SDL_ShowWindow(window_.get());
    windowedSize_ = size;
    // Now the borders are known: keep the whole window, title bar included, on the desktop.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
        top + bottom + left + right > 0 &&
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_.get()), &usable) == 0) {
        const PixelRect inside{usable.x + left, usable.y + top, usable.w - left - right,
                               usable.h - top - bottom};
        const WindowSize wanted =
            options.scale == 0 && !remembered ? defaultWindowSize(inside.w, inside.h) : requested;
        place = fitWindowToDesktop(wanted, inside);
        if (place.w != size.w || place.h != size.h) SDL_SetWindowSize(window_.get(), place.w, place.h);
        SDL_SetWindowPosition(window_.get(), place.x, place.y);
        windowedSize_ = {place.w, place.h};
    }
    if (options.fullscreen) toggleFullscreen();
    updateRefreshRate();
    SDL_StartTextInput();

    settingsFile_ = settingsFile;
    picturesFolder_ = settings.picturesFolder;
    // A replay pauses where the window did: the script says when the player left only then.
    keys_.recordFocus = options.pauseOnFocusLoss;
    std::vector<std::string> warnings;
    const std::string fileName = settingsFile.string();
    keys_.remap = buildKeyRemap(
        settings.keys, battleKeys,
        [](const std::string& name) { return static_cast<int>(SDL_GetScancodeFromName(name.c_str())); },
        fileName, warnings);
    gamepadLayout_ = buildGamepadLayout(settings.gamepad, fileName, warnings);
    for (const std::string& warning : warnings) std::cerr << "marvolantica: " << warning << "\n";
    // A gamepad is a nicety too; controllers plugged in now arrive as events like later ones.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    presentDisplay();
}

SdlHost::State::~State() {
    try {
        saveSettingsDue(true);
    } catch (...) {
        // Out of memory at the very end: the size is not remembered, nothing else is lost.
    }
    if (!latencyFile_.is_open()) return;
    auto line = [&](const char* what, bool framePoll) {
        std::vector<double> seconds;
        for (const LatencyLog::Measured& m : latency_.measured) {
            if (m.framePoll == framePoll) seconds.push_back(m.seconds);
        }
        const LatencySummary s = summarizeLatency(seconds);
        if (s.count == 0) return;
        latencyFile_ << "# " << what << ": " << s.count << " presses, median " << s.median * 1000
                     << " ms, 95th percentile " << s.p95 * 1000 << " ms, max " << s.max * 1000 << " ms\n";
    };
    line("frame", true);
    line("poll", false);
}

void SdlHost::State::openWindow(const PixelRect& place) {
    window_.reset(SDL_CreateWindow("Marvolantica", place.x, place.y, place.w, place.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (window_ == nullptr) throw sdlFailure("cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), 320, 240);
    // The desktop icon's picture; SDL copies it, and a window without it still plays.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kWindowIconRgb),
                                                               kWindowIconSize, kWindowIconSize, 24,
                                                               kWindowIconSize * 3, SDL_PIXELFORMAT_RGB24)) {
        SDL_SetWindowIcon(window_.get(), icon);
        SDL_FreeSurface(icon);
    }
}

// An accelerated renderer that can draw into a texture, on real graphics hardware.
bool SdlHost::State::chooseGpu() {
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (renderer_ == nullptr) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        SDL_RenderTargetSupported(renderer_.get()) != SDL_TRUE) {
        return false;
    }
    const std::string name = info.name != nullptr ? info.name : "";
    if (name.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
        // The renderer's context is current: ask GL who draws. Mesa's software rasterizers
        // run on the CPU, many threads and all.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* who = getString != nullptr ? getString(kGlRenderer) : nullptr;
        const std::string renderer = who != nullptr ? reinterpret_cast<const char*>(who) : "";
        for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
            if (renderer.find(software) != std::string::npos) return false;
        }
    }
    return true;
}

// ---- time -------------------------------------------------------------------------------------

double SdlHost::State::now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

// A tone's wait holds on screen what was just drawn (the sunk ship's explosions, one a tone), so
// what is on display goes out before the sleep, as a frame's does.
void SdlHost::State::sleepUntil(double time) {
    presentIfDue(false);
    sleepWatching(time);
}

// Sleeps until `until`, woken by every event: closing the window ends the program at once from
// any wait, and other events are taken (and so time-stamped) as they come, to be handled in order
// at the next poll.
void SdlHost::State::sleepWatching(double until) {
    for (;;) {
        const double left = until - now();
        if (left <= 0) return;
        // Whole milliseconds, rounded up: waking early would mean a second, tiny sleep.
        const int ms = static_cast<int>(std::ceil(left * 1000.0));
        SDL_Event e;
        const int got = SDL_WaitEventTimeout(&e, ms);
        lastPump_ = now();
        if (got == 0) continue;
        if (e.type == SDL_QUIT) quit();
        held_.push_back(e);
    }
}

double SdlHost::State::secondsSinceMidnight() {
    const auto clock = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = clock.time_since_epoch();
    const double fraction = std::chrono::duration<double>(
                                sinceEpoch - std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch))
                                .count();
    const double value =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::max(0.0, fraction);
    if (recordingOn_) {
        recordClock(recording_, value);
        writeRecording();
    }
    return value;
}

// ---- sound ------------------------------------------------------------------------------------

// Opened at the first tone: an open device keeps a thread waking many times a second, and most
// sessions never sound one.
void SdlHost::State::openAudio() {
    audioTried_ = true;
    // Sound is a nicety: without a device the tones still pace the game by the clock, silently.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    audio_.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_.id != 0) {
        wave_.sampleRate = kAudioRate;
        SDL_PauseAudioDevice(audio_.id, 0);
    }
}

void SdlHost::State::startTone(float frequency, double seconds) {
    if (!audioTried_) openAudio();
    if (audio_.id == 0) return;
    samples_.clear();
    appendTone(wave_, frequency, seconds, samples_);
    if (samples_.empty()) return;
    SDL_QueueAudio(audio_.id, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
}

// ---- the game's calls -------------------------------------------------------------------------

void SdlHost::State::poll() {
    inPoll_ = true;
    if (recordingOn_) {
        recordPollStart(recording_);
        writeRecording();
    }
    // What the game drew since the last poll goes out before any sleep; the keys are read after it.
    presentIfDue();
    framePoll_ = pacing_.frameJustShown;
    const double wake = pacePoll(pacing_, now());
    sleepWatching(wake);
    pumpEvents();
    presentIfDue();
    inPoll_ = false;
}

void SdlHost::State::frameShown() {
    // Out as soon as it is finished; the sleep comes after, so that the next frame starts (and
    // reads the keys) at its time.
    if (latencyFile_.is_open()) noteFrameShown(latency_);
    presentIfDue(true);
    sleepWatching(paceFrame(pacing_, now()));
}

void SdlHost::State::quit() {
    if (recordingOn_) {
        recordEnd(recording_, inPoll_);
        writeRecording();
    }
    throw platform::ProgramExit{0};
}

void SdlHost::State::finishRecording() {
    if (!recordingOn_) return;
    recordEnd(recording_, false);
    writeRecording();
    if (!recordingOn_) return;
    recordingOn_ = false;
    std::string error;
    bool exists = false;
    const auto replace = recordOverwrite_ ? PendingFile::Replace::Yes : PendingFile::Replace::No;
    if (recordFile_.commit(replace, error, {}, &exists)) return;
    // A file of that name appeared during the session: it stays, the recording goes beside it.
    for (int n = 1; exists && n <= 999; ++n) {
        const std::string other = recordPath_ + "-" + std::to_string(n);
        if (recordFile_.commit(PendingFile::Replace::No, error, other, &exists)) {
            std::cerr << "marvolantica: " << recordPath_ << " appeared during the session; the recording is "
                      << other << "\n";
            return;
        }
    }
    std::cerr << "marvolantica: the recording could not be written: " << error << "\n";
    recordFile_.discard();
}

void SdlHost::State::writeRecording() {
    if (!recordingOn_) return;
    const std::string text = takeRecordedText(recording_);
    if (text.empty()) return;
    std::FILE* file = recordFile_.stream();
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        std::cerr << "marvolantica: writing the recording " << recordPath_ << " failed ("
                  << std::strerror(errno) << "); recording stops and " << recordPath_
                  << " is left as it was\n";
        recordingOn_ = false;
        recordFile_.discard();
    }
}

// ---- input ------------------------------------------------------------------------------------

bool SdlHost::State::nextEvent(SDL_Event& e, bool pump) {
    if (held_.empty()) {
        if (pump) return SDL_PollEvent(&e) != 0;
        return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    e = held_.front();
    held_.pop_front();
    return true;
}

void SdlHost::State::pumpEvents() {
    // A loop's polls come in bursts microseconds apart, and a wait that has just ended took in
    // everything up to its end: asking the window system again so soon finds nothing, at the
    // cost of a round of system calls.
    constexpr double kPumpInterval = 0.001;
    const double time = now();
    const bool pump = time >= lastPump_ + kPumpInterval;
    if (pump) lastPump_ = time;
    SDL_Event e;
    while (nextEvent(e, pump)) {
        switch (e.type) {
            case SDL_QUIT:
                handKeysToGame(keys_, recording());
                quit();
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        surfaceValid_ = false;
                        presenting_.repaint = true;
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        updateRefreshRate();
                        presenting_.repaint = true;
                        break;
                    case SDL_WINDOWEVENT_RESIZED:
                        noteWindowSize(e.window.data1, e.window.data2);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focusChanged(keys_, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED, recording());
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
                presenting_.repaint = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                if (!makeTextures()) throw sdlFailure("cannot remake the window's textures");
                forgetShownPicture();
                break;
            case SDL_KEYDOWN:
                onKeyDown(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
                noteKeyPress(e.key);
                break;
            case SDL_KEYUP:
                keyReleased(keys_, e.key.keysym.scancode, SDL_GetScancodeName(e.key.keysym.scancode));
                break;
            case SDL_TEXTINPUT:
                textTyped(keys_, e.text.text, recording());
                break;
            case SDL_CONTROLLERDEVICEADDED:
                onControllerAdded(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                onControllerRemoved(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                const std::string label = "gamepad " + std::string(gamepadControlName(e.cbutton.button));
                for (const GameKey& key :
                     gamepadButton(gamepad_, gamepadLayout_, e.cbutton.which, e.cbutton.button, down)) {
                    deliverGameKey(key, label);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                for (const GameKey& key :
                     gamepadAxis(gamepad_, gamepadLayout_, e.caxis.which, e.caxis.axis, e.caxis.value)) {
                    deliverGameKey(key, "gamepad axis " + std::to_string(e.caxis.axis));
                }
                break;
            default:
                break;
        }
    }
    handKeysToGame(keys_, recording());
    saveSettingsDue(false);
}

// ---- settings, gamepad and focus ------------------------------------------------------------

// A gamepad's key event: the game and the recording get what the key itself gives.
void SdlHost::State::deliverGameKey(const GameKey& key, const std::string& label) {
    gameKeyEvent(keys_, key, label);
}

void SdlHost::State::onControllerAdded(int deviceIndex) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (controllers_.open.count(id) != 0) {
            SDL_GameControllerClose(controller);  // the same one announced twice
            return;
        }
        controllers_.open[id] = controller;
    }
}

void SdlHost::State::onControllerRemoved(SDL_JoystickID id) {
    for (const GameKey& key : gamepadRemoved(gamepad_, gamepadLayout_, id))
        deliverGameKey(key, "gamepad removed");
    auto found = controllers_.open.find(id);
    if (found == controllers_.open.end()) return;
    SDL_GameControllerClose(found->second);
    controllers_.open.erase(found);
}

void SdlHost::State::noteWindowSize(int width, int height) {
    if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0) return;
    const WindowSize size{width, height};
    if (size == windowedSize_ && pendingSize_ == WindowSize{}) return;
    pendingSize_ = size;
    pendingSince_ = now();
}

// A resize is saved once the size has held for half a second, not at every step of a drag.
void SdlHost::State::saveSettingsDue(bool atExit) {
    if (pendingSize_ == WindowSize{}) return;
    if (!atExit && now() - pendingSince_ < 0.5) return;
    const WindowSize size = pendingSize_;
    pendingSize_ = {};
    if (size == windowedSize_) return;
    windowedSize_ = size;
    saveSetting("window", "size", sizeSettingValue(size.w, size.h));
}

void SdlHost::State::saveSetting(const char* section, const char* key, const std::string& value) {
    if (settingsFile_.empty()) return;
    std::string error;
    if (!hosts::saveSetting(settingsFile_, section, key, value, error)) {
        std::cerr << "marvolantica: the settings were not saved: " << error << "\n";
    }
}

bool SdlHost::State::handleHostKey(int usage, std::uint16_t modifiers, bool repeat) {
    const bool altEnter =
        (usage == hid::kReturn || usage == hid::kKeypadEnter) && (modifiers & KMOD_ALT) != 0;
    if (!altEnter && usage != hid::kPrintScreen) return false;
    if (!repeat) {
        if (altEnter) {
            toggleFullscreen();
            const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
            saveSetting("window", "fullscreen", full ? "yes" : "no");
        } else {
            takeScreenshot();
        }
    }
    hostKeyPressed(keys_, usage);
    return true;
}

void SdlHost::State::onKeyDown(int usage, int layoutKey, std::uint16_t modifiers, bool repeat) {
    if (handleHostKey(usage, modifiers, repeat)) return;
    KeyModifiers m;
    m.shift = (modifiers & KMOD_SHIFT) != 0;
    m.ctrl = (modifiers & KMOD_CTRL) != 0;
    m.leftAlt = (modifiers & KMOD_LALT) != 0 && (modifiers & (KMOD_RALT | KMOD_MODE)) == 0;
    m.numLock = (modifiers & KMOD_NUM) != 0;
    keyPressed(keys_, usage, layoutKey, m, repeat, SDL_GetScancodeName(static_cast<SDL_Scancode>(usage)));
}

// Only presses that reach the game and change what it does; their time is SDL's, in milliseconds.
void SdlHost::State::noteKeyPress(const SDL_KeyboardEvent& key) {
    if (!latencyFile_.is_open() || key.repeat != 0 || isModifierKey(key.keysym.scancode) ||
        isHostKeyHeld(keys_, key.keysym.scancode)) {
        return;
    }
    noteKeyRead(latency_, key.timestamp / 1000.0, framePoll_);
}

void SdlHost::State::writeLatency(std::size_t shown) {
    for (std::size_t i = latency_.measured.size() - shown; i < latency_.measured.size(); ++i) {
        const LatencyLog::Measured& m = latency_.measured[i];
        latencyFile_ << m.seconds * 1000 << (m.framePoll ? " frame\n" : " poll\n");
    }
    latencyFile_.flush();
}

// ---- host keys --------------------------------------------------------------------------------

void SdlHost::State::toggleFullscreen() {
    const bool full =
        (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::cerr << "marvolantica: cannot switch fullscreen: " << SDL_GetError() << "\n";
        return;
    }
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    presenting_.repaint = true;
}

void SdlHost::State::takeScreenshot() {
    std::string note;
    const std::filesystem::path folder =
        screenshotFolder(picturesFolder_, std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"),
                         std::getenv("HOME"), note);
    if (!note.empty()) std::cerr << "marvolantica: " << note << "\n";
    if (folder.empty()) {
        std::cerr << "marvolantica: screenshot not saved: no pictures folder and no HOME\n";
        return;
    }
    auto picture = std::make_unique<platform::PagePixels>();
    platform::renderDisplay(*picture);
    std::string error;
    if (auto path = saveScreenshot(*picture, folder, error)) {
        std::cerr << "marvolantica: screenshot saved as " << path->string() << "\n";
        // The replay reaches this picture at this poll: a `shot` here turns it into a test.
        if (recordingOn_)
            recordLine(recording_,
                       "# PrintScreen saved " + path->filename().string() + " here (shot FILE.png)");
    } else {
        std::cerr << "marvolantica: screenshot not saved: " << error << "\n";
    }
}

// ---- presenting -------------------------------------------------------------------------------

void SdlHost::State::updateRefreshRate() {
    SDL_DisplayMode mode{};
    int hz = 60;
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    pacing_.presentInterval = 1.0 / hz;
}

// The textures were lost: the next present uploads the picture again.
void SdlHost::State::forgetShownPicture() {
    forgetPresented(presenting_);
    surfaceValid_ = false;
}

bool SdlHost::State::makeTextures() {
    if (!gpu_) return true;
    sharp_.reset();
    frame_.reset();
    sharpSize_ = {0, 0};
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   platform::kScreenWidth, platform::kScreenHeight));
    if (frame_ == nullptr) return false;
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    return true;
}

void SdlHost::State::presentIfDue(bool frameFinished) {
    const PresentNow what = presentNeeded(presenting_, pacing_, now(), frameFinished);
    if (what != PresentNow::No) present(what == PresentNow::Changed);
}

// Whatever is on display goes out now, the whole picture (the first, an error screen, after lost
// textures).
void SdlHost::State::presentDisplay() {
    takeDisplay(presenting_);
    present(true);
}

void SdlHost::State::present(bool pictureChanged) {
    if (gpu_)
        presentWithGpu(pictureChanged);
    else
        presentOnSurface();
    notePresented(presenting_, pacing_, now());
    if (pictureChanged && latencyFile_.is_open()) {
        if (const std::size_t shown = notePictureShown(latency_, SDL_GetTicks() / 1000.0))
            writeLatency(shown);
    }
}

void SdlHost::State::presentWithGpu(bool pictureChanged) {
    if (pictureChanged) {
        const platform::PagePixels& picture = *presenting_.shown;
        argb_.resize(picture.size());
        for (std::size_t i = 0; i < picture.size(); ++i)
            argb_[i] = 0xFF000000u | platform::kPalette[picture[i] & 15];
        SDL_UpdateTexture(frame_.get(), nullptr, argb_.data(), platform::kScreenWidth * 4);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    const PixelRect target = letterbox(outW, outH);
    const SDL_Rect dst{target.x, target.y, target.w, target.h};

    // Whole pixels first, without smoothing, into a texture; then that texture is drawn
    // at the final size with linear filtering, which only blends the fraction left over.
    SDL_Texture* source = frame_.get();
    const SharpFactors factors = sharpFactors(target);
    if (sharp_ == nullptr || !(factors == sharpSize_)) {
        sharp_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       platform::kScreenWidth * factors.x,
                                       platform::kScreenHeight * factors.y));
        sharpSize_ = factors;
        if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_.get(), SDL_ScaleModeLinear);
    }
    if (sharp_ != nullptr && SDL_SetRenderTarget(renderer_.get(), sharp_.get()) == 0) {
        SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        source = sharp_.get();
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), source, nullptr, &dst);
    SDL_RenderPresent(renderer_.get());
}

void SdlHost::State::presentOnSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    const PixelRect target = letterbox(surface->w, surface->h);
    if (target.w <= 0 || target.h <= 0) return;
    prepareSharpScaler(scaler_, target.w, target.h);
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // The surface keeps what was written into it, the picture before this one (now in `next`):
    // only what changed is scaled again.
    const bool fresh = !direct || !surfaceValid_ || surface != surface_ || surface->w != surfaceSize_.w ||
                       surface->h != surfaceSize_.h;
    if (!fresh && *presenting_.shown == *presenting_.next) {
        if (presenting_.repaint) SDL_UpdateWindowSurface(window_.get());
        return;
    }
    std::vector<RowBand> bands;
    if (fresh) {
        // Black bars beside or above and below the picture (none when the window is 4:3).
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect bars[4] = {
            {0, 0, surface->w, target.y},
            {0, target.y + target.h, surface->w, surface->h - target.y - target.h},
            {0, target.y, target.x, target.h},
            {target.x + target.w, target.y, surface->w - target.x - target.w, target.h}};
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
        }
    }
    if (direct && SDL_LockSurface(surface) == 0) {
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        const auto pitch = static_cast<std::size_t>(surface->pitch) / 4;
        bands = scaleSharpChanges(scaler_, *presenting_.shown, fresh ? nullptr : presenting_.next.get(),
                                  pixels + static_cast<std::size_t>(target.y) * pitch + target.x, pitch);
        SDL_UnlockSurface(surface);
        surfaceValid_ = true;
        surface_ = surface;
        surfaceSize_ = {surface->w, surface->h};
    } else {
        // Some other pixel format: scale into a buffer and let SDL convert it.
        scaled_.resize(static_cast<std::size_t>(target.w) * static_cast<std::size_t>(target.h));
        scaleSharp(scaler_, *presenting_.shown, scaled_.data(), static_cast<std::size_t>(target.w));
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(scaled_.data(), target.w, target.h, 32,
                                                                  target.w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (picture != nullptr) {
            SDL_Rect dst{target.x, target.y, target.w, target.h};
            SDL_BlitSurface(picture, nullptr, surface, &dst);
            SDL_FreeSurface(picture);
        }
        surfaceValid_ = false;
    }
    if (fresh || presenting_.repaint) {
        SDL_UpdateWindowSurface(window_.get());
        return;
    }
    rects_.clear();
    for (const RowBand& band : bands)
        rects_.push_back({target.x, target.y + band.first, target.w, band.last - band.first});
    if (!rects_.empty())
        SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(), static_cast<int>(rects_.size()));
}

// ---- the error report -------------------------------------------------------------------------

void SdlHost::State::showErrorReport(const std::string& report, const std::string& lastLine) {
    try {
        platform::drawErrorScreen(report, lastLine);
    } catch (...) {
        return;  // the screen itself failed: the report on standard error has to do
    }
    presentDisplay();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);  // keys typed ahead are not an answer
    SDL_Event e;
    for (;;) {
        if (SDL_WaitEventTimeout(&e, 250) == 0) continue;
        if (e.type == SDL_QUIT) return;
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) {
            surfaceValid_ = false;
            presenting_.repaint = true;
            present(false);
            continue;
        }
        if (e.type == SDL_RENDER_DEVICE_RESET) {
            if (!makeTextures()) return;
            presentDisplay();
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEADDED) onControllerAdded(e.cdevice.which);
        if (e.type == SDL_CONTROLLERBUTTONDOWN) return;  // any button, as any key
        if (e.type != SDL_KEYDOWN || e.key.repeat != 0) continue;
        const int usage = e.key.keysym.scancode;
        if (isModifierKey(usage)) continue;
        if (handleHostKey(usage, e.key.keysym.mod, false)) {
            present(false);
            continue;
        }
        return;
    }
}

}  // namespace hosts
