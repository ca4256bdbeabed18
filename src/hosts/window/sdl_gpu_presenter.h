#pragma once
// The picture by the GPU: uploaded into a 640x350 texture, enlarged by whole pixels without
// smoothing into a second texture, and that drawn at the window's size with linear filtering,
// which only blends the fraction left over.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/common/layout.h"
#include "hosts/window/sdl_presenter.h"

namespace hosts {

class SdlGpuPresenter final : public SdlPresenter {
public:
    // An accelerated renderer that can draw into a texture, on real graphics hardware, for
    // `window`; nullptr when there is none (the window then needs opening again for a surface).
    // Throws when the renderer is there and its textures cannot be made.
    static std::unique_ptr<SdlGpuPresenter> open(SDL_Window* window);

    void present(const PresentState& presenting, bool pictureChanged) override;
    bool remake() override;

private:
    struct Destroy {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    template <typename T>
    using Handle = std::unique_ptr<T, Destroy>;

    explicit SdlGpuPresenter(Handle<SDL_Renderer> renderer) : renderer_(std::move(renderer)) {}

    // Declared in the order they are made: the textures go before their renderer.
    Handle<SDL_Renderer> renderer_;
    Handle<SDL_Texture> frame_;  // 640x350, enlarged without smoothing
    Handle<SDL_Texture> sharp_;  // the whole-pixel enlargement, scaled the last fraction linearly
    SharpFactors sharpSize_{0, 0};
    std::vector<std::uint32_t> argb_;
};

}  // namespace hosts
