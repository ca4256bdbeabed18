// The window host's life: the window and its renderer, the clock, sound, the game's calls and
// the recording, and the error report at the end.
#include "hosts/window/window_host.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "hosts/common/printable.h"
#include "hosts/window/sdl_state.h"
#include "hosts/window/window_icon.h"
#include "platform/errors.h"
#include "platform/screen.h"

namespace hosts {

namespace {

constexpr int kAudioRate = 44100;

}  // namespace

WindowHost::WindowHost(const WindowOptions& options, const Settings& settings,
                       const std::filesystem::path& settingsFile, std::span<const BattleAction> battleKeys)
    : state_(std::make_unique<State>(options, settings, settingsFile, battleKeys)) {}
WindowHost::~WindowHost() = default;
void WindowHost::poll() { state_->poll(); }
void WindowHost::frameFinished() { state_->frameFinished(); }
double WindowHost::now() { return state_->now(); }
void WindowHost::sleepUntil(double time) { state_->cycle_.sleepUntil(time); }
double WindowHost::secondsSinceMidnight() { return state_->secondsSinceMidnight(); }
void WindowHost::startTone(float frequency, double seconds) { state_->startTone(frequency, seconds); }
bool WindowHost::finishRecording() { return state_->finishRecording(); }
void WindowHost::showErrorReport(const std::string& report, const std::string& lastLine) {
    state_->showErrorReport(report, lastLine);
}

namespace {

// The recording's file, opened before anything of SDL so that a file we cannot write stops us
// first. It is written under a temporary name and takes its own when the session ends.
bool openRecording(PendingFile& file, const std::string& path) {
    if (path.empty()) return false;
    std::string error;
    if (!file.open(path, error))
        throw std::runtime_error("cannot write the recording " + printable(path) + " (" + printable(error) +
                                 ")");
    return true;
}

}  // namespace

WindowHost::State::State(const WindowOptions& options, const Settings& settings,
                         const std::filesystem::path& settingsFile, std::span<const BattleAction> battleKeys)
    : recordingOn_(openRecording(recordFile_, options.recordPath)) {
    if (recordingOn_) {
        recordPath_ = options.recordPath;
        recordOverwrite_ = options.recordOverwrite;
        recordHeader(recording_, options.language);
        writeRecording();
    }
    cycle_.pacing.framePeriod = 1.0 / options.fps;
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
    limitWarnings(warnings, fileName);
    for (const std::string& warning : warnings) std::cerr << "marvolantica: " << warning << "\n";
    // A gamepad is a nicety too; controllers plugged in now arrive as events like later ones.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    cycle_.presentDisplay();
}

WindowHost::State::~State() {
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

void WindowHost::State::openWindow(const PixelRect& place) {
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
bool WindowHost::State::chooseGpu() {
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

double WindowHost::State::now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

// Sleeps until `until`, woken by every event: closing the window ends the program at once from
// any wait, and other events are taken (and so time-stamped) as they come, to be handled in order
// at the next poll.
void WindowHost::State::sleepWatching(double until) {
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

double WindowHost::State::secondsSinceMidnight() {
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
void WindowHost::State::openAudio() {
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

void WindowHost::State::startTone(float frequency, double seconds) {
    if (!audioTried_) openAudio();
    if (audio_.id == 0) return;
    samples_.clear();
    appendTone(wave_, frequency, seconds, samples_);
    if (samples_.empty()) return;
    SDL_QueueAudio(audio_.id, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
}

// ---- the game's calls -------------------------------------------------------------------------

void WindowHost::State::poll() {
    cycle_.poll(recording());
    writeRecording();
}

void WindowHost::State::frameFinished() {
    if (latencyFile_.is_open()) noteFrameShown(latency_);
    cycle_.frameFinished();
}

void WindowHost::State::quit() {
    if (recordingOn_) {
        recordEnd(recording_, cycle_.inPoll());
        writeRecording();
    }
    throw platform::ProgramExit{0};
}

bool WindowHost::State::finishRecording() {
    if (!recordingOn_) return !recordingLost_;
    recordEnd(recording_, false);
    writeRecording();
    if (!recordingOn_) return !recordingLost_;
    recordingOn_ = false;
    std::string error;
    bool exists = false;
    const auto replace = recordOverwrite_ ? PendingFile::Replace::Yes : PendingFile::Replace::No;
    if (recordFile_.commit(replace, error, {}, &exists)) return true;
    // A file of that name appeared during the session: it stays, the recording goes beside it.
    for (int n = 1; exists && n <= 999; ++n) {
        const std::string other = recordPath_ + "-" + std::to_string(n);
        if (recordFile_.commit(PendingFile::Replace::No, error, other, &exists)) {
            std::cerr << "marvolantica: " << printable(recordPath_)
                      << " appeared during the session; the recording is " << printable(other) << "\n";
            return true;
        }
    }
    std::cerr << "marvolantica: the recording could not be written: " << printable(error) << "\n";
    recordFile_.discard();
    recordingLost_ = true;
    return false;
}

void WindowHost::State::writeRecording() {
    if (!recordingOn_) return;
    const std::string text = takeRecordedText(recording_);
    if (text.empty()) return;
    std::FILE* file = recordFile_.stream();
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        const int code = errno != 0 ? errno : EIO;
        recordingOn_ = false;
        recordingLost_ = true;
        // What was written until then is kept under a name of its own, never over a file.
        std::string error;
        const auto kept = recordFile_.salvage(recordPath_ + ".part", error);
        std::cerr << "marvolantica: writing the recording " << printable(recordPath_) << " failed ("
                  << std::strerror(code) << "); recording stops and " << printable(recordPath_)
                  << " is left as it was; "
                  << (kept ? "the part recorded until then is in " + printable(kept->string())
                           : std::string("nothing of it could be kept"))
                  << "\n";
    }
}

// ---- the error report -------------------------------------------------------------------------

void WindowHost::State::showErrorReport(const std::string& report, const std::string& lastLine) {
    try {
        platform::drawErrorScreen(report, lastLine);
    } catch (...) {
        return;  // the screen itself failed: the report on standard error has to do
    }
    cycle_.presentDisplay();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);  // keys typed ahead are not an answer
    SDL_Event e;
    for (;;) {
        if (SDL_WaitEventTimeout(&e, 250) == 0) continue;
        if (e.type == SDL_QUIT) return;
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) {
            surfaceValid_ = false;
            cycle_.presenting.repaint = true;
            cycle_.presentAgain();
            continue;
        }
        if (e.type == SDL_RENDER_DEVICE_RESET) {
            if (!makeTextures()) return;
            cycle_.presentDisplay();
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEADDED) onControllerAdded(e.cdevice.which);
        if (e.type == SDL_CONTROLLERBUTTONDOWN) return;  // any button, as any key
        if (e.type != SDL_KEYDOWN || e.key.repeat != 0) continue;
        const int usage = e.key.keysym.scancode;
        if (isModifierKey(usage)) continue;
        if (handleHostKey(usage, e.key.keysym.mod, false)) {
            cycle_.presentAgain();
            continue;
        }
        return;
    }
}

}  // namespace hosts
