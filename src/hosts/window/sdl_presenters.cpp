// The window host's presenters: with a real GPU the renderer scales (two textures); with none (a
// software GL, a remote display) the picture is scaled here and written into the window's surface.
#include "hosts/window/sdl_state.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace hosts {

// ---- presenting -------------------------------------------------------------------------------

void WindowHost::State::updateRefreshRate() {
    SDL_DisplayMode mode{};
    int hz = 60;
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    cycle_.pacing.presentInterval = 1.0 / hz;
}

// The textures were lost: the next present uploads the picture again.
void WindowHost::State::forgetShownPicture() {
    cycle_.forgetPresented();
    surfaceValid_ = false;
}

bool WindowHost::State::makeTextures() {
    if (!gpu_) return true;
    sharp_.reset();
    frame_.reset();
    sharpSize_ = {0, 0};
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   platform::kScreenWidth, platform::kScreenHeight));
    if (frame_ == nullptr) return false;
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    return true;
}

void WindowHost::State::present(bool pictureChanged) {
    if (gpu_)
        presentWithGpu(pictureChanged);
    else
        presentOnSurface();
    if (pictureChanged && latencyFile_.is_open()) {
        if (const std::size_t shown = notePictureShown(latency_, SDL_GetTicks() / 1000.0))
            writeLatency(shown);
    }
}

void WindowHost::State::presentWithGpu(bool pictureChanged) {
    if (pictureChanged) {
        const platform::PagePixels& picture = *cycle_.presenting.shown;
        argb_.resize(picture.size());
        for (std::size_t i = 0; i < picture.size(); ++i)
            argb_[i] = 0xFF000000u | platform::kPalette[picture[i] & 15];
        SDL_UpdateTexture(frame_.get(), nullptr, argb_.data(), platform::kScreenWidth * 4);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    const PixelRect target = letterbox(outW, outH);
    const SDL_Rect dst{target.x, target.y, target.w, target.h};

    // Whole pixels first, without smoothing, into a texture; then that texture is drawn
    // at the final size with linear filtering, which only blends the fraction left over.
    SDL_Texture* source = frame_.get();
    const SharpFactors factors = sharpFactors(target);
    if (sharp_ == nullptr || !(factors == sharpSize_)) {
        sharp_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       platform::kScreenWidth * factors.x,
                                       platform::kScreenHeight * factors.y));
        sharpSize_ = factors;
        if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_.get(), SDL_ScaleModeLinear);
    }
    if (sharp_ != nullptr && SDL_SetRenderTarget(renderer_.get(), sharp_.get()) == 0) {
        SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        source = sharp_.get();
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), source, nullptr, &dst);
    SDL_RenderPresent(renderer_.get());
}

void WindowHost::State::presentOnSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    const PixelRect target = letterbox(surface->w, surface->h);
    if (target.w <= 0 || target.h <= 0) return;
    prepareSharpScaler(scaler_, target.w, target.h);
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // The surface keeps what was written into it, the picture before this one (now in `next`):
    // only what changed is scaled again.
    const bool fresh = !direct || !surfaceValid_ || surface != surface_ || surface->w != surfaceSize_.w ||
                       surface->h != surfaceSize_.h;
    if (!fresh && *cycle_.presenting.shown == *cycle_.presenting.next) {
        if (cycle_.presenting.repaint) SDL_UpdateWindowSurface(window_.get());
        return;
    }
    std::vector<RowBand> bands;
    if (fresh) {
        // Black bars beside or above and below the picture (none when the window is 4:3).
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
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
        const auto pitch = static_cast<std::size_t>(surface->pitch) / 4;
        bands = scaleSharpChanges(scaler_, *cycle_.presenting.shown,
                                  fresh ? nullptr : cycle_.presenting.next.get(),
                                  pixels + static_cast<std::size_t>(target.y) * pitch + target.x, pitch);
        SDL_UnlockSurface(surface);
        surfaceValid_ = true;
        surface_ = surface;
        surfaceSize_ = {surface->w, surface->h};
    } else {
        // Some other pixel format: scale into a buffer and let SDL convert it.
        scaled_.resize(static_cast<std::size_t>(target.w) * static_cast<std::size_t>(target.h));
        scaleSharp(scaler_, *cycle_.presenting.shown, scaled_.data(), static_cast<std::size_t>(target.w));
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(scaled_.data(), target.w, target.h, 32,
                                                                  target.w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (picture != nullptr) {
            SDL_Rect dst{target.x, target.y, target.w, target.h};
            SDL_BlitSurface(picture, nullptr, surface, &dst);
            SDL_FreeSurface(picture);
        }
        surfaceValid_ = false;
    }
    if (fresh || cycle_.presenting.repaint) {
        SDL_UpdateWindowSurface(window_.get());
        return;
    }
    rects_.clear();
    for (const RowBand& band : bands)
        rects_.push_back({target.x, target.y + band.first, target.w, band.last - band.first});
    if (!rects_.empty())
        SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(), static_cast<int>(rects_.size()));
}

}  // namespace hosts
