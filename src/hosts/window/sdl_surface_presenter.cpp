/*
 * Scales the game's picture on the processor and writes it into the window's own surface, inside
 * the rectangle letterbox gives, with black bars around it. Each present first decides whether the
 * surface still holds the picture before this one: if so, only the changed bands are scaled and
 * sent. That decision rests on surfaceValid_, surface_ and surfaceSize_, which one direct write
 * leaves for the next present and windowLost cancels.
 */
#include "hosts/window/sdl_surface_presenter.h"

#include "platform/screen.h"

namespace hosts {

void SdlSurfacePresenter::present(const PresentState& presenting, bool pictureChanged) {
    // Asked for at each present, because SDL invalidates the surface when the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const PixelRect target = letterbox(surface->w, surface->h);
    if (target.w <= 0 || target.h <= 0) return;
    prepareSharpScaler(scaler_, target.w, target.h);
    // Both formats keep red, green and blue in the same bits of a 32-bit pixel, so the scaler can
    // write them without conversion.
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // The surface keeps what was written into it, the picture before this one (now in `next`):
    // only what changed is scaled again.
    const bool fresh = !direct || !surfaceValid_ || surface != surface_ || surface->w != surfaceSize_.w ||
                       surface->h != surfaceSize_.h;
    if (!fresh && !pictureChanged) {
        if (presenting.repaint) SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<RowBand> bands;
    if (fresh) {
        // Black bars beside or above and below the picture (none when the window is 4:3).
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        // Above, below, left, right. For a target of 800x600 at (100, 0) in a 1000x600 surface the
        // first two have no height and are skipped; the others are 100x600.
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
        // SDL gives the pitch in bytes, and a row may be padded: steps between rows must use it,
        // not the width.
        const auto pitch = static_cast<std::size_t>(surface->pitch) / 4;
        bands = scaleSharpChanges(scaler_, *presenting.shown, fresh ? nullptr : presenting.next.get(),
                                  pixels + static_cast<std::size_t>(target.y) * pitch + target.x, pitch,
                                  &presenting.rows);
        SDL_UnlockSurface(surface);
        surfaceValid_ = true;
        surface_ = surface;
        surfaceSize_ = {surface->w, surface->h};
    } else {
        // Some other pixel format: scale into a buffer and let SDL convert it.
        scaled_.resize(static_cast<std::size_t>(target.w) * static_cast<std::size_t>(target.h));
        scaleSharp(scaler_, *presenting.shown, scaled_.data(), static_cast<std::size_t>(target.w));
        // The surface borrows scaled_ without copying it, so the buffer must stay untouched until
        // the blit is done.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(scaled_.data(), target.w, target.h, 32,
                                                                  target.w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (picture != nullptr) {
            SDL_Rect dst{target.x, target.y, target.w, target.h};
            SDL_BlitSurface(picture, nullptr, surface, &dst);
            SDL_FreeSurface(picture);
        }
        surfaceValid_ = false;
    }
    if (fresh || presenting.repaint) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    rects_.clear();
    // Bands count rows from the top of the target, the last one excluded: rows 10 to 14 with
    // target.y at 60 give a rectangle 4 high at y 70.
    for (const RowBand& band : bands)
        rects_.push_back({target.x, target.y + band.first, target.w, band.last - band.first});
    if (!rects_.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

}  // namespace hosts
