// The window host's input path under SDL's dummy video driver: a virtual game controller, keys
// moved by the settings, the pause for a lost focus, and the settings a window change saves.
// What the game reads (key text and scan code) must be what the keyboard's own keys give.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "battle/run_battle.h"
#include "bridge/controls.h"
#include "hosts/window/window_host.h"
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
        host_ = std::make_unique<WindowHost>(options, settings, file, battleActionsOf(bridge::kControlKeys));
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
    // The same, as the battle reads it: the keys as the player bound them.
    std::pair<std::string, int> pollBound() {
        SDL_Delay(2);
        std::string text = platform::readBoundKey();
        return {text, platform::readBoundScanCode()};
    }
    void pushKey(SDL_Scancode code, bool down, Uint16 modifiers = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
    }
    void pushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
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
    std::unique_ptr<WindowHost> host_;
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

// A recording cut short by a full disk (a size limit here) is reported as lost, and the part
// written until then is kept beside the name asked for, which is left alone.
TEST_F(SdlInput, ARecordingThatCannotBeWrittenIsLostAndItsPartKept) {
    testsupport::TempDirectory dir;
    dir.write("session.txt", "an older session");
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        WindowOptions options;
        options.scale = 1;
        options.recordPath = (dir.path() / "session.txt").string();
        options.recordOverwrite = true;
        open(options);
        const rlimit size{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &size);
        for (int i = 0; i < 400; ++i) {
            pushKey(SDL_SCANCODE_Z, i % 2 == 0);
            poll();
        }
        const bool written = host_->finishRecording();
        host_.reset();
        _exit(written ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the recording was not reported lost";
    EXPECT_EQ(testsupport::readFile(dir.path() / "session.txt"), "an older session");
    const std::string part = testsupport::readFile(dir.path() / "session.txt.part");
    EXPECT_GT(part.size(), 0u);
    EXPECT_LE(part.size(), 1024u);
    EXPECT_TRUE(part.starts_with("# ")) << part;  // the recording as far as it went
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2) << "no temporary file is left";
}

TEST_F(SdlInput, AKeyBoundByTheSettingsIsTheActionsKeyAsBoundAndItselfAsItIs) {
    testsupport::TempDirectory dir;
    Settings settings;
    settings.keys = {{"turn-left", "A", 1}, {"fire", "Left Ctrl", 2}};
    WindowOptions options;
    options.scale = 1;
    options.recordPath = (dir.path() / "session.txt").string();
    open(options, settings);
    pushKey(SDL_SCANCODE_A, true, KMOD_LSHIFT);
    pushText("A");
    EXPECT_EQ(pollBound(), Read("Z", 44));
    EXPECT_EQ(platform::readScanCode(), 30) << "the menu's A is A";
    pushKey(SDL_SCANCODE_A, false);
    EXPECT_EQ(pollBound(), Read("", 44 + 128));
    EXPECT_EQ(platform::readScanCode(), 30 + 128);
    pushKey(SDL_SCANCODE_LCTRL, true);
    EXPECT_EQ(pollBound(), Read(" ", 57));
    pushKey(SDL_SCANCODE_LCTRL, false);
    EXPECT_EQ(pollBound(), Read("", 57 + 128));
    pushKey(SDL_SCANCODE_UP, true);  // keys not bound are as ever
    EXPECT_EQ(pollBound(), Read(std::string("\0H", 2), 72));
    EXPECT_EQ(platform::readScanCode(), 72);

    // The recording says what each key is as bound, so that a replay reads the same.
    host_->finishRecording();
    const std::string script = testsupport::readFile(options.recordPath);
    for (const char* lines : {"down A\nbound down Z\n", "up a\nbound up z\n", "bound down SPACE\n",
                              "bound up SPACE\n", "down UP\n"}) {
        EXPECT_NE(script.find(lines), std::string::npos) << lines << " in\n" << script;
    }
}

TEST_F(SdlInput, ALostFocusIsReportedToTheGameAndRecordedWhenItPausesOnIt) {
    for (const bool setting : {false, true}) {
        testsupport::TempDirectory dir;
        WindowOptions options;
        options.scale = 1;
        options.pauseOnFocusLoss = setting;
        options.recordPath = (dir.path() / "session.txt").string();
        open(options);
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(poll(), Read("", 0));  // no key for it: the game decides
        EXPECT_TRUE(platform::takeFocusLost());
        EXPECT_FALSE(platform::takeFocusLost()) << "once for each loss of focus";
        // Focus back before the game asked: nothing.
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        poll();
        EXPECT_FALSE(platform::takeFocusLost());
        host_->finishRecording();
        const std::string script = testsupport::readFile(options.recordPath);
        EXPECT_EQ(script.find("focus lost\nwait 1\nfocus lost\nfocus back\n") != std::string::npos, setting)
            << script;
        TearDown();
        SetUp();
    }
}

// Taps as short as a touch screen's: pressed and released between two frames, each one a shot.
TEST_F(SdlInput, InstantTapsOfSpaceBetweenFramesEachFireAShot) {
    testsupport::ScopedWorkingDirectory data{testsupport::sourcePath("tests/battle/fixtures/battle")};
    WindowOptions options;
    options.scale = 1;
    options.fps = 240;
    open(options);
    world::BattleSettings settings;
    settings.missionName = "Defensa";
    settings.hullStrength = 800;
    settings.ammunition = 800;
    settings.sunBearing = 135;
    settings.scenarioIndex = 1;
    world::BattleState state;
    battle::setUpBattle(state, settings);
    for (int tap = 0; tap < 24; ++tap) {
        pushKey(SDL_SCANCODE_SPACE, true);
        pushKey(SDL_SCANCODE_SPACE, false);
        SDL_Delay(2);  // the events are taken from SDL at most once a millisecond
        ASSERT_EQ(battle::runFrame(state), battle::BattleEnd::None);
    }
    ASSERT_EQ(battle::runFrame(state), battle::BattleEnd::None);
    EXPECT_EQ(state.shotsFired, 24.0f);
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
