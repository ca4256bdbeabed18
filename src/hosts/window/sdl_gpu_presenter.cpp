/*
 * Draws the game's picture through an SDL renderer, and refuses to be made when that renderer
 * turns out to run on the CPU. Opening checks the hardware first and then makes the picture's
 * texture through the same remake that serves after a texture loss. Each present uploads the
 * changed rows, if there are any, enlarges the whole picture into a second texture and draws that
 * into the window. The second texture is made during present, because its size follows the
 * window's.
 */
#include "hosts/window/sdl_gpu_presenter.h"

#include <string>

#include "hosts/window/sdl_error.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace hosts {

namespace {

// Whether the renderer runs on real graphics hardware.
bool onGraphicsHardware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Render targets are required because present draws the whole-pixel enlargement into a
    // texture.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        SDL_RenderTargetSupported(renderer) != SDL_TRUE) {
        return false;
    }
    const std::string name = info.name != nullptr ? info.name : "";
    // A prefix match, so "opengles2" is asked as well as "opengl". Other backends have no GL
    // string to read and pass on the flags alone.
    if (name.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
        // The renderer's context is current: ask GL who draws. Mesa's software rasterizers
        // run on the CPU, many threads and all.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* who = getString != nullptr ? getString(kGlRenderer) : nullptr;
        const std::string drawer = who != nullptr ? reinterpret_cast<const char*>(who) : "";
        // With no string to search, nothing matches and the renderer is accepted.
        for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
            if (drawer.find(software) != std::string::npos) return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlGpuPresenter> SdlGpuPresenter::open(SDL_Window* window) {
    Handle<SDL_Renderer> renderer(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    // On refusal the handle destroys the renderer on the way out, before the caller turns to the
    // window's surface.
    if (renderer == nullptr || !onGraphicsHardware(renderer.get())) return nullptr;
    std::unique_ptr<SdlGpuPresenter> presenter(new SdlGpuPresenter(std::move(renderer)));
    if (!presenter->remake()) throw sdlFailure("cannot make the window's textures");
    return presenter;
}

bool SdlGpuPresenter::remake() {
    // Zero factors and an empty handle make the next present build the enlargement again. The new
    // frame texture holds no picture yet, so the next upload has to cover every row.
    sharp_.reset();
    frame_.reset();
    sharpSize_ = {0, 0};
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   platform::kScreenWidth, platform::kScreenHeight));
    if (frame_ == nullptr) return false;
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    return true;
}

void SdlGpuPresenter::present(const PresentState& presenting, bool pictureChanged) {
    if (pictureChanged && !presenting.rows.none()) {
        // Only the rows drawn since the last present: the texture holds the rest.
        const platform::PagePixels& picture = *presenting.shown;
        argb_.resize(picture.size());
        // The bottom row is inclusive: rows 10 to 12 at 640 pixels a row give indices 6400 up to,
        // not including, 8320, and a band 3 rows high.
        const std::size_t first = static_cast<std::size_t>(presenting.rows.top) * platform::kScreenWidth;
        const std::size_t end = static_cast<std::size_t>(presenting.rows.bottom + 1) * platform::kScreenWidth;
        for (std::size_t i = first; i < end; ++i)
            argb_[i] = 0xFF000000u | platform::kPalette[picture[i] & 15];
        const SDL_Rect band{0, presenting.rows.top, platform::kScreenWidth,
                            presenting.rows.bottom - presenting.rows.top + 1};
        SDL_UpdateTexture(frame_.get(), &band, argb_.data() + first, platform::kScreenWidth * 4);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    const PixelRect target = letterbox(outW, outH);
    const SDL_Rect dst{target.x, target.y, target.w, target.h};

    // Whole pixels first, without smoothing, into a texture; then that texture is drawn
    // at the final size with linear filtering, which only blends the fraction left over.
    SDL_Texture* source = frame_.get();
    const SharpFactors factors = sharpFactors(target);
    // If making the texture fails, the handle stays null, so each later present tries again and
    // meanwhile draws the small texture straight to the window.
    if (sharp_ == nullptr || !(factors == sharpSize_)) {
        sharp_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       platform::kScreenWidth * factors.x,
                                       platform::kScreenHeight * factors.y));
        sharpSize_ = factors;
        if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_.get(), SDL_ScaleModeLinear);
    }
    if (sharp_ != nullptr && SDL_SetRenderTarget(renderer_.get(), sharp_.get()) == 0) {
        SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
        // Back to the window before the clear and the final copy, which would otherwise land in
        // the enlargement.
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        source = sharp_.get();
    }
    // The clear paints the black bars around the letterboxed picture.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), source, nullptr, &dst);
    SDL_RenderPresent(renderer_.get());
}

}  // namespace hosts
