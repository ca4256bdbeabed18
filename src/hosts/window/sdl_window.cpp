/*
 * Opens the window hidden, fits it to the desktop and switches it in and out of fullscreen. Its
 * size is settled twice: the constructor chooses one from the options and the display's bounds,
 * then show corrects it once the borders can be measured. place_ keeps the constructor's choice,
 * which reopenForSurface uses again; as the new window is hidden too, a reopening belongs before
 * show.
 */
#include "hosts/window/sdl_window.h"

#include <iostream>

#include "hosts/window/sdl_error.h"
#include "hosts/window/window_icon.h"

namespace hosts {

SdlWindow::SdlWindow(const WindowOptions& options) {
    SDL_Rect usable{0, 0, 0, 0};  // unknown: the window as asked
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
        usable = {0, 0, 0, 0};
    // A width of 0 means that neither query gave bounds: the default is then reckoned for
    // 1280x960, and a remembered size is taken without a check.
    requested_ = options.scale == 0
                     ? defaultWindowSize(usable.w > 0 ? usable.w : 1280, usable.h > 0 ? usable.h : 960)
                     : scaledWindowSize(options.scale);
    // The size the player left it at, while it still fits the desktop.
    remembered_ = options.scale == 0 && options.width > 0 && options.height > 0 &&
                  (usable.w <= 0 || (options.width <= usable.w && options.height <= usable.h));
    // A remembered 1600x1200 on a usable area of 1920x1080 is too high, so the default size stays.
    if (remembered_) requested_ = {options.width, options.height};
    place_ = fitWindowToDesktop(requested_, {usable.x, usable.y, usable.w, usable.h});
    open();
}

void SdlWindow::open() {
    window_.reset(SDL_CreateWindow("Marvolantica", place_.x, place_.y, place_.w, place_.h,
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

// The old window is destroyed first, so a pointer taken from get() before this call must not be
// used after it. The hint has to be set before SDL makes the new window's surface.
void SdlWindow::reopenForSurface() {
    window_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    open();
}

WindowSize SdlWindow::show(const WindowOptions& options) {
    SDL_ShowWindow(window_.get());
    const WindowSize size{place_.w, place_.h};
    WindowSize windowed = size;
    // Now the borders are known: keep the whole window, title bar included, on the desktop.
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect usable{0, 0, 0, 0};
    // Borders that are unknown or all zero leave the window where open put it, and its opening
    // size is returned.
    if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
        top + bottom + left + right > 0 &&
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_.get()), &usable) == 0) {
        // The room left for the picture: a 30-pixel title bar alone turns 1920x1080 at (0, 0) into
        // 1920x1050 at (0, 30).
        const PixelRect inside{usable.x + left, usable.y + top, usable.w - left - right,
                               usable.h - top - bottom};
        // Only a default size is worked out again for the smaller room; one asked for or
        // remembered is just fitted into it.
        const WindowSize wanted =
            options.scale == 0 && !remembered_ ? defaultWindowSize(inside.w, inside.h) : requested_;
        const PixelRect place = fitWindowToDesktop(wanted, inside);
        if (place.w != size.w || place.h != size.h) SDL_SetWindowSize(window_.get(), place.w, place.h);
        SDL_SetWindowPosition(window_.get(), place.x, place.y);
        windowed = {place.w, place.h};
    }
    // Comes after windowed is settled, so the size returned is never the fullscreen one.
    if (options.fullscreen) toggleFullscreen();
    SDL_StartTextInput();
    return windowed;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::toggleFullscreen() {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit and one more, so the whole
    // mask is compared.
    const bool full =
        (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::cerr << "marvolantica: cannot switch fullscreen: " << SDL_GetError() << "\n";
        return false;
    }
    // full is the state before the switch: the pointer comes back on leaving fullscreen and hides
    // on entering it.
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

// SDL reports a rate of 0 when it is unknown; keeping 60 then also avoids dividing by zero. At 144
// Hz the result is about 0.0069 seconds.
double SdlWindow::refreshInterval() const {
    SDL_DisplayMode mode{};
    int hz = 60;
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    return 1.0 / hz;
}

}  // namespace hosts
