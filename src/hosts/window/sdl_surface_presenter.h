#pragma once
// The picture scaled here and written straight into the window's surface, for a window with no
// GPU worth the name (a software GL, a remote display): scaling here costs a fraction of what a
// software GL spends. The surface keeps what was written into it, so only what changed is scaled
// again and sent.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "hosts/common/layout.h"
#include "hosts/common/scaling.h"
#include "hosts/window/sdl_presenter.h"

namespace hosts {

class SdlSurfacePresenter final : public SdlPresenter {
public:
    explicit SdlSurfacePresenter(SDL_Window* window) : window_(window) {}

    void present(const PresentState& presenting, bool pictureChanged) override;
    void windowLost() override { surfaceValid_ = false; }

private:
    SDL_Window* window_;
    SharpScaler scaler_;
    std::vector<std::uint32_t> scaled_;
    const void* surface_ = nullptr;  // the window surface written last, and its size
    WindowSize surfaceSize_;
    bool surfaceValid_ = false;    // it holds the picture presented last, scaled
    std::vector<SDL_Rect> rects_;  // the bands written at a present, kept to save allocating them
};

}  // namespace hosts
