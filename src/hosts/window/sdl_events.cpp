// The window host's events: SDL's keys, text input and game controllers, to the shared key path;
// the window's changes; and the keys the window keeps for itself (fullscreen, screenshots).
#include <iostream>
#include <memory>

#include "hosts/common/keys.h"
#include "hosts/common/printable.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/sdl_state.h"
#include "platform/screen.h"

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

// ---- input ------------------------------------------------------------------------------------

bool WindowHost::State::nextEvent(SDL_Event& e, bool pump) {
    if (held_.empty()) {
        if (pump) return SDL_PollEvent(&e) != 0;
        return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    e = held_.front();
    held_.pop_front();
    return true;
}

void WindowHost::State::pumpEvents() {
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
                        cycle_.presenting.repaint = true;
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        updateRefreshRate();
                        cycle_.presenting.repaint = true;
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
                cycle_.presenting.repaint = true;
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
    saveSettingsDue(false);
}

// ---- settings, gamepad and focus ------------------------------------------------------------

// A gamepad's key event: the game and the recording get what the key itself gives.
void WindowHost::State::deliverGameKey(const GameKey& key, const std::string& label) {
    gameKeyEvent(keys_, key, label);
}

void WindowHost::State::onControllerAdded(int deviceIndex) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (controllers_.open.count(id) != 0) {
            SDL_GameControllerClose(controller);  // the same one announced twice
            return;
        }
        controllers_.open[id] = controller;
    }
}

void WindowHost::State::onControllerRemoved(SDL_JoystickID id) {
    for (const GameKey& key : gamepadRemoved(gamepad_, gamepadLayout_, id))
        deliverGameKey(key, "gamepad removed");
    auto found = controllers_.open.find(id);
    if (found == controllers_.open.end()) return;
    SDL_GameControllerClose(found->second);
    controllers_.open.erase(found);
}

void WindowHost::State::noteWindowSize(int width, int height) {
    if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0) return;
    const WindowSize size{width, height};
    if (size == windowedSize_ && pendingSize_ == WindowSize{}) return;
    pendingSize_ = size;
    pendingSince_ = now();
}

// A resize is saved once the size has held for half a second, not at every step of a drag.
void WindowHost::State::saveSettingsDue(bool atExit) {
    if (pendingSize_ == WindowSize{}) return;
    if (!atExit && now() - pendingSince_ < 0.5) return;
    const WindowSize size = pendingSize_;
    pendingSize_ = {};
    if (size == windowedSize_) return;
    windowedSize_ = size;
    saveSetting("window", "size", sizeSettingValue(size.w, size.h));
}

void WindowHost::State::saveSetting(const char* section, const char* key, const std::string& value) {
    if (settingsFile_.empty()) return;
    std::string error;
    if (!hosts::saveSetting(settingsFile_, section, key, value, error)) {
        std::cerr << "marvolantica: the settings were not saved: " << error << "\n";
    }
}

bool WindowHost::State::handleHostKey(int usage, std::uint16_t modifiers, bool repeat) {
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

void WindowHost::State::onKeyDown(int usage, int layoutKey, std::uint16_t modifiers, bool repeat) {
    if (handleHostKey(usage, modifiers, repeat)) return;
    KeyModifiers m;
    m.shift = (modifiers & KMOD_SHIFT) != 0;
    m.ctrl = (modifiers & KMOD_CTRL) != 0;
    m.leftAlt = (modifiers & KMOD_LALT) != 0 && (modifiers & (KMOD_RALT | KMOD_MODE)) == 0;
    m.numLock = (modifiers & KMOD_NUM) != 0;
    keyPressed(keys_, usage, layoutKey, m, repeat, SDL_GetScancodeName(static_cast<SDL_Scancode>(usage)));
}

// Only presses that reach the game and change what it does; their time is SDL's, in milliseconds.
void WindowHost::State::noteKeyPress(const SDL_KeyboardEvent& key) {
    if (!latencyFile_.is_open() || key.repeat != 0 || isModifierKey(key.keysym.scancode) ||
        isHostKeyHeld(keys_, key.keysym.scancode)) {
        return;
    }
    noteKeyRead(latency_, key.timestamp / 1000.0, cycle_.framePoll());
}

void WindowHost::State::writeLatency(std::size_t shown) {
    for (std::size_t i = latency_.measured.size() - shown; i < latency_.measured.size(); ++i) {
        const LatencyLog::Measured& m = latency_.measured[i];
        latencyFile_ << m.seconds * 1000 << (m.framePoll ? " frame\n" : " poll\n");
    }
    latencyFile_.flush();
}

// ---- host keys --------------------------------------------------------------------------------

void WindowHost::State::toggleFullscreen() {
    const bool full =
        (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::cerr << "marvolantica: cannot switch fullscreen: " << SDL_GetError() << "\n";
        return;
    }
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    cycle_.presenting.repaint = true;
}

void WindowHost::State::takeScreenshot() {
    std::string note;
    const std::filesystem::path folder =
        screenshotFolder(picturesFolder_, std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"),
                         std::getenv("HOME"), note);
    if (!note.empty()) std::cerr << "marvolantica: " << printable(note) << "\n";
    if (folder.empty()) {
        std::cerr << "marvolantica: screenshot not saved: no pictures folder and no HOME\n";
        return;
    }
    auto picture = std::make_unique<platform::PagePixels>();
    platform::renderDisplay(*picture);
    std::string error;
    if (auto path = saveScreenshot(*picture, folder, error)) {
        std::cerr << "marvolantica: screenshot saved as " << printable(path->string()) << "\n";
        // The replay reaches this picture at this poll: a `shot` here turns it into a test.
        if (recordingOn_)
            recordLine(recording_,
                       "# PrintScreen saved " + path->filename().string() + " here (shot FILE.png)");
    } else {
        std::cerr << "marvolantica: screenshot not saved: " << printable(error) << "\n";
    }
}

}  // namespace hosts
