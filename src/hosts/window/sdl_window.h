#pragma once
// The window itself: where it opens and at what size (the size the player left it at, while it
// fits the desktop), its icon, fullscreen, and the refresh rate of the display it is on.
#include <SDL.h>

#include <memory>

#include "hosts/common/layout.h"
#include "hosts/window/options.h"

namespace hosts {

class SdlWindow {
public:
    // Opens the window, hidden, at the size the options ask for. Throws when it cannot.
    explicit SdlWindow(const WindowOptions& options);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* get() const { return window_.get(); }
    // Opens it again in the same place, for a presenter that writes into its surface: a window
    // once given to an accelerated renderer keeps its GL ways.
    void reopenForSurface();
    // Shows it, kept whole (title bar included) on the desktop, fullscreen when asked; text
    // input starts. The size it has out of fullscreen, for the settings.
    WindowSize show(const WindowOptions& options);

    bool fullscreen() const;
    // Switches desktop fullscreen; false (with a warning) when the window system refused.
    bool toggleFullscreen();
    // One refresh of the display the window is on (60 a second when it does not say).
    double refreshInterval() const;

private:
    struct Destroy {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    void open();

    std::unique_ptr<SDL_Window, Destroy> window_;
    PixelRect place_;
    WindowSize requested_;
    bool remembered_ = false;  // the size is the one the player left it at
};

}  // namespace hosts
