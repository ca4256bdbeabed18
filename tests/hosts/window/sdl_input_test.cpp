// The window host's input path under SDL's dummy video driver: a virtual game controller, keys
// moved by the settings, the pause for a lost focus, and the settings a window change saves.
// What the game reads (key text and scan code) must be what the keyboard's own keys give.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "hosts/window/sdl_host.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "support/headless_fixture.h"

namespace {

using namespace hosts;
namespace fs = std::filesystem;

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus, and SDL drops a controller's events
        // while no window of the program has it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        platform::resetPlatform();
    }
    void TearDown() override {
        platform::installHost(nullptr);
        host_.reset();
        platform::resetPlatform();
    }
    void open(const WindowOptions& options, const Settings& settings = {}, const fs::path& file = {}) {
        host_ = std::make_unique<SdlHost>(options, settings, file);
        platform::installHost(host_.get());
    }
    // One poll, as a screen's readKey: the text it got and the scan code after it.
    std::pair<std::string, int> poll() {
        // The host takes events from the window system at most once a millisecond (a virtual
        // controller's come only then); a poll a little later always does.
        SDL_Delay(2);
        std::string text = platform::readKey();
        return {text, platform::readScanCode()};
    }
    void pushKey(SDL_Scancode code, bool down, Uint16 modifiers = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
    }
    void pushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<SdlHost> host_;
};

using Read = std::pair<std::string, int>;

TEST_F(SdlInput, AVirtualControllerIsTheKeysItStandsForAndIsRecordedAsThem) {
    testsupport::TempDirectory dir;
    WindowOptions options;
    options.scale = 1;
    options.recordPath = (dir.path() / "session.txt").string();
    open(options);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    ASSERT_EQ(poll(), Read("", 0));  // the host opens the controller it was told of

    const auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        return poll();
    };
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_A, true), Read(" ", 57));  // fire: SPACE
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_A, false), Read("", 57 + 128));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), Read("z", 44));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false), Read("", 44 + 128));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_START, true), Read("p", 25));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_START, false), Read("", 25 + 128));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_BACK, true), Read("\x1b", 1));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_BACK, false), Read("", 1 + 128));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), Read(std::string("\0K", 2), 75));
    // The stick on the same key holds it; it goes up when both let go.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(poll(), Read("", 75));
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), Read("", 75));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(poll(), Read("", 75 + 128));
    // Held while unplugged: released.
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_X, true), Read("v", 47));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(poll(), Read("", 47 + 128));

    host_->finishRecording();
    const std::string script = testsupport::readFile(options.recordPath);
    for (const char* line : {"down SPACE\n", "up SPACE\n", "down z\n", "down p\n", "down ESC\n",
                             "down LEFT\n", "up LEFT\n", "down v\n", "up v\n"}) {
        EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
    }
    EXPECT_EQ(script.find("not replayable"), std::string::npos) << script;
}

TEST_F(SdlInput, AKeyBoundByTheSettingsIsTheActionsKeyInTheBattleAndItselfElsewhere) {
    Settings settings;
    settings.keys = {{"turn-left", "A", 1}, {"fire", "Left Ctrl", 2}};
    WindowOptions options;
    options.scale = 1;
    open(options, settings);
    platform::setBattleRunning(true);
    pushKey(SDL_SCANCODE_A, true, KMOD_LSHIFT);
    EXPECT_EQ(poll(), Read("Z", 44));
    pushKey(SDL_SCANCODE_A, false);
    EXPECT_EQ(poll(), Read("", 44 + 128));
    pushKey(SDL_SCANCODE_LCTRL, true);
    EXPECT_EQ(poll(), Read(" ", 57));
    pushKey(SDL_SCANCODE_LCTRL, false);
    EXPECT_EQ(poll(), Read("", 57 + 128));
    pushKey(SDL_SCANCODE_UP, true);  // keys not bound are as ever
    EXPECT_EQ(poll(), Read(std::string("\0H", 2), 72));
    // Held when the battle ends: released as what it was pressed as.
    pushKey(SDL_SCANCODE_A, true);
    EXPECT_EQ(poll(), Read("z", 44));
    platform::setBattleRunning(false);
    pushKey(SDL_SCANCODE_A, false);
    EXPECT_EQ(poll(), Read("", 44 + 128));
    // Outside the battle, the menu's A is A (its text comes from the layout's text input).
    pushKey(SDL_SCANCODE_A, true);
    EXPECT_EQ(poll().second, 30);
}

TEST_F(SdlInput, ALostFocusPausesTheBattleAtItsNextFrameAndOnlyThere) {
    for (const bool setting : {false, true}) {
        WindowOptions options;
        options.scale = 1;
        options.pauseOnFocusLoss = setting;
        open(options);
        // Outside the battle (the menu, where P is the sun): nothing.
        host_->frameShown();
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(poll(), Read("", 0));
        // In the battle, at the poll after a frame: P, released at the next poll.
        platform::setBattleRunning(true);
        EXPECT_EQ(poll(), Read("", 0));  // no frame since the last poll (the pause box's own loop)
        host_->frameShown();
        EXPECT_EQ(poll(), setting ? Read("p", 25) : Read("", 0)) << setting;
        EXPECT_EQ(poll(), setting ? Read("", 25 + 128) : Read("", 0));
        host_->frameShown();
        EXPECT_EQ(poll(), Read("", setting ? 25 + 128 : 0)) << "once for each loss of focus";
        // Focus back before the next frame: no pause.
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        host_->frameShown();
        EXPECT_EQ(poll().first, "");
        TearDown();
        SetUp();
    }
}

TEST_F(SdlInput, FullscreenAndAResizeAreSavedKeepingThePlayersLines) {
    testsupport::TempDirectory dir;
    const fs::path file = dir.path() / "marvolantica.ini";
    dir.write("marvolantica.ini", "# mine\n[window]\nfps = 30 # slow\n[mine]\nx = 1\n");
    std::vector<std::string> warnings;
    const Settings settings = loadSettings(file, warnings);
    WindowOptions options = mergeOptions(WindowOptions{}, settings);
    options.scale = 1;
    open(options, settings, file);
    poll();
    EXPECT_EQ(testsupport::readFile(file), "# mine\n[window]\nfps = 30 # slow\n[mine]\nx = 1\n")
        << "nothing changed, nothing written";
    pushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    EXPECT_EQ(poll(), Read("", 0));  // Alt+Enter never reaches the game
    pushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    poll();
    EXPECT_EQ(testsupport::readFile(file),
              "# mine\n[window]\nfps = 30 # slow\nfullscreen = yes\n[mine]\nx = 1\n");
    pushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    poll();
    pushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    poll();
    // A drag: only its last size is kept, when the window closes at the latest.
    pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 700, 500);
    pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 1000, 750);
    poll();
    platform::installHost(nullptr);
    host_.reset();
    EXPECT_EQ(testsupport::readFile(file),
              "# mine\n[window]\nfps = 30 # slow\nfullscreen = no\nsize = 1000x750\n[mine]\nx = 1\n");
}

}  // namespace
