// The window's presenter in a real X server (Xvfb, no GPU): with SDL's software renderer asked for,
// and with the default search, the picture goes straight into the window's own surface, never
// through a GL texture, as SDL itself reports (the data it keeps on a window whose surface it
// makes from a texture, and the GL context current).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "hosts/common/present_policy.h"
#include "hosts/window/options.h"
#include "hosts/window/sdl_gpu_presenter.h"
#include "hosts/window/sdl_presenter.h"
#include "hosts/window/sdl_session.h"
#include "hosts/window/sdl_window.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "support/virtual_display.h"

// SDL starts D-Bus for an X display, and the D-Bus library keeps a block to the end by design:
// not ours to free. (Read only by LeakSanitizer, in the sanitizer build.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using namespace hosts;

// SDL's name for what it keeps on a window whose surface is a texture in disguise.
constexpr const char* kWindowTextureData = "_SDL_WindowTextureData";

struct Seen {
    bool gpu = false;  // the GPU's presenter, which has no window surface
    bool textureSurface = false;
    bool glContext = false;
    bool surface = false;
};

// Opens the window and its presenter as the window host does, presents a picture, and looks.
Seen presentOnce() {
    SdlSession session;
    SdlWindow window{WindowOptions{}};
    std::unique_ptr<SdlPresenter> presenter = makePresenter(window);
    platform::resetPlatform();
    platform::setGraphicsMode(0, 0);
    PresentState presenting;
    takeDisplay(presenting);
    presenter->present(presenting, true);
    Seen seen;
    seen.gpu = dynamic_cast<SdlGpuPresenter*>(presenter.get()) != nullptr;
    if (seen.gpu) return seen;
    seen.surface = SDL_GetWindowSurface(window.get()) != nullptr;
    seen.textureSurface = SDL_GetWindowData(window.get(), kWindowTextureData) != nullptr;
    seen.glContext = SDL_GL_GetCurrentContext() != nullptr;
    return seen;
}

class SdlPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveProgram("Xvfb")) GTEST_SKIP() << "needs Xvfb (scripts/deps.sh test)";
        ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", x_.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    testsupport::VirtualDisplay x_;
};

TEST_F(SdlPresenterTest, TheSoftwareRendererWritesTheWindowsOwnSurface) {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    EXPECT_FALSE(gpuWorthTrying());
    const Seen seen = presentOnce();
    EXPECT_FALSE(seen.gpu);
    EXPECT_TRUE(seen.surface);
    EXPECT_FALSE(seen.textureSurface) << "the window's surface is a GL texture";
    EXPECT_FALSE(seen.glContext) << "a GL context was made";
}

TEST_F(SdlPresenterTest, WithoutAGpuTheDefaultWritesTheWindowsOwnSurface) {
    unsetenv("SDL_RENDER_DRIVER");
    const Seen seen = presentOnce();
    if (seen.gpu) GTEST_SKIP() << "a real GPU here: its renderer draws, with no window surface";
    EXPECT_TRUE(seen.surface);
    EXPECT_FALSE(seen.textureSurface) << "the window's surface is a GL texture";
}

}  // namespace
