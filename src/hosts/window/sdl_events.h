#pragma once
// The window's events: SDL's keys, text input and game controllers go to the shared key path
// (KeyInput), which hands them to the game at its polls; the keys the window keeps for itself
// (Alt+Enter, PrintScreen) and the window's changes go to the rest of the window host.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <span>

#include "hosts/common/key_input.h"
#include "hosts/common/layout.h"
#include "hosts/common/recorder.h"
#include "hosts/window/bindings.h"
#include "hosts/window/settings.h"

namespace hosts {

// What the events ask of the rest of the window host.
class SdlEventSink {
public:
    virtual double now() = 0;
    // Where the key and focus lines go; nullptr when nothing records.
    virtual SessionRecording* recording() = 0;
    // The window was closed: the program ends (throws platform::ProgramExit).
    [[noreturn]] virtual void closed() = 0;
    // The window's copy of the picture was lost (exposed, resized, its targets reset).
    virtual void pictureLost() = 0;
    // The window moved to another display (another refresh rate).
    virtual void displayChanged() = 0;
    // The renderer lost its device: false when the window's textures cannot be made again.
    virtual bool rendererReset() = 0;
    // The player resized the window to `size`.
    virtual void windowResized(WindowSize size) = 0;
    // Alt+Enter and PrintScreen, which the window keeps for itself.
    virtual void fullscreenKey() = 0;
    virtual void screenshotKey() = 0;
    // A key press that reaches the game, pressed at `seconds` on SDL's event clock.
    virtual void gameKeyPressed(double seconds) = 0;
    // While an error report is on screen: present it again now.
    virtual void showAgain() = 0;

protected:
    ~SdlEventSink() = default;
};

class SdlEvents {
public:
    // `settings` give the battle's bound keys and the gamepad (warnings name `settingsFile`);
    // `recordFocus`: the player's leaving and coming back are written in the recording.
    SdlEvents(SdlEventSink& sink, const Settings& settings, const std::filesystem::path& settingsFile,
              std::span<const BattleAction> battleKeys, bool recordFocus);
    ~SdlEvents();
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;

    KeyInput& keys() { return keys_; }
    // Sleeps until `until`, woken by every event: closing the window ends the program at once
    // from any wait, and other events are taken (and so time-stamped) as they come, to be handled
    // in order at the next pump.
    void sleepUntil(double until);
    // The same, but only until the first event comes.
    void waitForEvent(double until);
    // Handles the events taken while sleeping and those waiting now, in order.
    void pump();
    // Waits for the player's answer to an error report: a key, a gamepad button, or closing the
    // window. Host keys do their job meanwhile, and the report is shown again when it was lost.
    void waitForAnswer();

private:
    bool nextEvent(SDL_Event& e, bool pump);
    void keyDown(const SDL_KeyboardEvent& key);
    bool hostKey(int usage, std::uint16_t modifiers, bool repeat);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);

    SdlEventSink& sink_;
    KeyInput keys_;  // the bindings of the settings among them
    GamepadLayout gamepadLayout_;
    GamepadInput gamepad_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;  // open now, by SDL's instance id
    std::deque<SDL_Event> held_;  // taken while sleeping; handled at the next pump, in order
    double lastPump_ = -1;        // when events were last taken from the window system
};

}  // namespace hosts
