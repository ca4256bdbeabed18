/*
 * Takes events from SDL and sorts them: keys, text and gamepad controls go into the shared key
 * state, window changes and host keys to the sink. The two sleeping calls only collect events in a
 * queue, and pump handles that queue before SDL's own, so order is kept across waits. They also
 * share the time of the last look at the window system, which lets pump skip needless ones. The
 * wait for an answer to an error report reads SDL directly and passes no game keys on.
 */
#include "hosts/window/sdl_events.h"

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/common/keys.h"
#include "hosts/window/sdl_error.h"
#include "platform/paths.h"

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

SdlEvents::SdlEvents(SdlEventSink& sink, const Settings& settings, const std::filesystem::path& settingsFile,
                     std::span<const BattleAction> battleKeys, bool recordFocus)
    : sink_(sink) {
    // A replay pauses where the window did: the script says when the player left only then.
    keys_.recordFocus = recordFocus;
    // Both builders append to this one list; its lines are printed and construction carries on.
    std::vector<std::string> warnings;
    const std::string fileName = platform::utf8FromPath(settingsFile);
    // The names are looked up by SDL, whose scancodes equal the usages of the tables as asserted
    // above. A name SDL does not know gives 0.
    keys_.remap = buildKeyRemap(
        settings.keys, battleKeys,
        [](const std::string& name) { return static_cast<int>(SDL_GetScancodeFromName(name.c_str())); },
        fileName, warnings);
    gamepadLayout_ = buildGamepadLayout(settings.gamepad, fileName, warnings);
    for (const std::string& warning : warnings) std::cerr << "marvolantica: " << warning << "\n";
    // A gamepad is a nicety too; controllers plugged in now arrive as events like later ones.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlEvents::~SdlEvents() {
    // Removed controllers have already left the map, so none is closed twice.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlEvents::sleepUntil(double until) {
    // Each event wakes the wait, so the time left is worked out afresh on every round; a burst of
    // events neither shortens nor stretches the sleep.
    for (;;) {
        const double left = until - sink_.now();
        if (left <= 0) return;
        // Whole milliseconds, rounded up: waking early would mean a second, tiny sleep.
        const int ms = static_cast<int>(std::ceil(left * 1000.0));
        SDL_Event e;
        const int got = SDL_WaitEventTimeout(&e, ms);
        lastPump_ = sink_.now();
        if (got == 0) continue;
        // closed() throws, so a quit event is never put in the queue.
        if (e.type == SDL_QUIT) sink_.closed();
        held_.push_back(e);
    }
}

void SdlEvents::waitForEvent(double until) {
    const double left = until - sink_.now();
    if (left <= 0) return;
    SDL_Event e;
    // Rounded up as in sleepUntil: with 0.0004 s left this waits 1 ms, where truncating would give
    // 0 and no wait at all.
    const int got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(left * 1000.0)));
    lastPump_ = sink_.now();
    if (got == 0) return;
    if (e.type == SDL_QUIT) sink_.closed();
    held_.push_back(e);
}

bool SdlEvents::nextEvent(SDL_Event& e, bool pump) {
    // Held events were taken earlier than anything still in SDL's queue, so they must come out
    // first.
    if (held_.empty()) {
        // SDL_PollEvent also gathers new events from the window system; SDL_PeepEvents below only
        // takes what SDL has already queued.
        if (pump) return SDL_PollEvent(&e) != 0;
        return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    e = held_.front();
    held_.pop_front();
    return true;
}

void SdlEvents::pump() {
    // A loop's polls come in bursts microseconds apart, and a wait that has just ended took in
    // everything up to its end: asking the window system again so soon finds nothing, at the
    // cost of a round of system calls.
    constexpr double kPumpInterval = 0.001;
    const double time = sink_.now();
    // After a look at 2.0000 s, a poll at 2.0004 s makes do with the queues and one at 2.0020 s
    // looks again. The starting value of -1 lets a clock that begins at 0 look at once.
    const bool pump = time >= lastPump_ + kPumpInterval;
    if (pump) lastPump_ = time;
    SDL_Event e;
    while (nextEvent(e, pump)) {
        switch (e.type) {
            case SDL_QUIT:
                // Has to come before closed(), which does not return.
                handKeysToGame(keys_, sink_.recording());
                sink_.closed();
                break;  // not reached: the program ends there
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        sink_.pictureLost();
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        sink_.displayChanged();
                        break;
                    // SDL sends SIZE_CHANGED for every change of size, the program's own included,
                    // but RESIZED only for one made from outside. So only this one is reported as
                    // the player's.
                    case SDL_WINDOWEVENT_RESIZED:
                        sink_.windowResized({e.window.data1, e.window.data2});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focusChanged(keys_, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED,
                                     sink_.recording());
                        break;
                    default:
                        break;
                }
                break;
            // Here the textures still exist but their contents are gone, so drawing again is
            // enough; after a device reset they must be made anew.
            case SDL_RENDER_TARGETS_RESET:
                sink_.pictureLost();
                break;
            case SDL_RENDER_DEVICE_RESET:
                if (!sink_.rendererReset()) throw sdlFailure("cannot remake the window's textures");
                break;
            case SDL_KEYDOWN:
                keyDown(e.key);
                break;
            case SDL_KEYUP:
                // Releases are not sorted into host and game keys as presses are; keys_ gets them
                // all.
                keyReleased(keys_, e.key.keysym.scancode, SDL_GetScancodeName(e.key.keysym.scancode));
                break;
            case SDL_TEXTINPUT:
                textTyped(keys_, e.text.text, sink_.recording());
                break;
            // `which` changes meaning: a device index when a controller is added, an instance id
            // when it is removed and in the button and axis events.
            case SDL_CONTROLLERDEVICEADDED:
                controllerAdded(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                controllerRemoved(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                const std::string label = "gamepad " + std::string(gamepadControlName(e.cbutton.button));
                // The layout turns a button or axis event into game keys, which then share one
                // path with a label naming their source.
                for (const GameKey& key :
                     gamepadButton(gamepad_, gamepadLayout_, e.cbutton.which, e.cbutton.button, down)) {
                    gameKeyEvent(keys_, key, label);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                for (const GameKey& key :
                     gamepadAxis(gamepad_, gamepadLayout_, e.caxis.which, e.caxis.axis, e.caxis.value)) {
                    gameKeyEvent(keys_, key, "gamepad axis " + std::to_string(e.caxis.axis));
                }
                break;
            default:
                break;
        }
    }
}

void SdlEvents::waitForAnswer() {
    // The range also covers key releases; window and controller events stay queued.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);  // keys typed ahead are not an answer
    SDL_Event e;
    for (;;) {
        if (SDL_WaitEventTimeout(&e, 250) == 0) continue;
        // Closing the window counts as an answer here: the wait just ends, without closed().
        if (e.type == SDL_QUIT) return;
        // Any window event, even a change of focus, has the report drawn again.
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) {
            sink_.pictureLost();
            sink_.showAgain();
            continue;
        }
        if (e.type == SDL_RENDER_DEVICE_RESET) {
            // Without textures the report cannot be shown, so waiting on is pointless.
            if (!sink_.rendererReset()) return;
            sink_.showAgain();
            continue;
        }
        // The event is consumed by this loop, so a controller plugged in during the report would
        // stay unopened if it were not handled here.
        if (e.type == SDL_CONTROLLERDEVICEADDED) controllerAdded(e.cdevice.which);
        if (e.type == SDL_CONTROLLERBUTTONDOWN) return;  // any button, as any key
        // A repeat comes from a key already down, not from a fresh press.
        if (e.type != SDL_KEYDOWN || e.key.repeat != 0) continue;
        const int usage = e.key.keysym.scancode;
        if (isModifierKey(usage)) continue;
        // Repeats were dropped above, hence false. The host key has done its job but is no answer,
        // so the report is presented again and the wait goes on.
        if (hostKey(usage, e.key.keysym.mod, false)) {
            sink_.showAgain();
            continue;
        }
        return;
    }
}

void SdlEvents::keyDown(const SDL_KeyboardEvent& key) {
    const int usage = key.keysym.scancode;
    const std::uint16_t modifiers = key.keysym.mod;
    const bool repeat = key.repeat != 0;
    // Host keys are tried first; one that is taken never reaches keyPressed.
    if (!hostKey(usage, modifiers, repeat)) {
        KeyModifiers m;
        m.shift = (modifiers & KMOD_SHIFT) != 0;
        m.ctrl = (modifiers & KMOD_CTRL) != 0;
        // Left Alt counts only on its own: with right Alt or the mode key (AltGr) also down, the
        // flag stays false, so characters typed through AltGr are not taken for Alt combinations.
        m.leftAlt = (modifiers & KMOD_LALT) != 0 && (modifiers & (KMOD_RALT | KMOD_MODE)) == 0;
        m.numLock = (modifiers & KMOD_NUM) != 0;
        keyPressed(keys_, usage, key.keysym.sym, m, repeat,
                   SDL_GetScancodeName(static_cast<SDL_Scancode>(usage)));
    }
    // Only presses that reach the game and change what it does; their time is SDL's.
    if (!repeat && !isModifierKey(usage) && !isHostKeyHeld(keys_, usage))
        sink_.gameKeyPressed(key.timestamp / 1000.0);
}

bool SdlEvents::hostKey(int usage, std::uint16_t modifiers, bool repeat) {
    // KMOD_ALT covers both Alt keys, unlike the leftAlt flag given to the game.
    const HostKey key = hostKeyOf(usage, (modifiers & KMOD_ALT) != 0);
    if (key == HostKey::None) return false;
    // A held key acts once, yet its repeats still return true and so are kept from the game.
    if (!repeat) {
        // Everything but Fullscreen falls to the screenshot, so a further host key needs a branch
        // of its own.
        if (key == HostKey::Fullscreen)
            sink_.fullscreenKey();
        else
            sink_.screenshotKey();
    }
    // Marks the key as the window's in keys_; keyDown asks isHostKeyHeld afterwards, before it
    // reports a game key press.
    hostKeyPressed(keys_, usage);
    return true;
}

void SdlEvents::controllerAdded(int deviceIndex) {
    // A controller that cannot be opened is passed over. The device index serves only for opening;
    // the instance id stays with the controller and is the map's key.
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL counts opens of the same controller, so the close below undoes just the second one
        // and the stored pointer stays valid.
        if (controllers_.count(id) != 0) {
            SDL_GameControllerClose(controller);  // the same one announced twice
            return;
        }
        controllers_[id] = controller;
    }
}

void SdlEvents::controllerRemoved(SDL_JoystickID id) {
    // Runs before the lookup, so the gamepad state is told even when the controller is not in the
    // map.
    for (const GameKey& key : gamepadRemoved(gamepad_, gamepadLayout_, id))
        gameKeyEvent(keys_, key, "gamepad removed");
    auto found = controllers_.find(id);
    if (found == controllers_.end()) return;
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
}

}  // namespace hosts
