#pragma once
// How the picture gets into the window: one interface, two presenters, each its own type. With a
// real GPU the renderer scales (sdl_gpu_presenter); with none (a software GL, a remote display)
// the picture is scaled here and written into the window's surface (sdl_surface_presenter).
#include <memory>

#include "hosts/common/present_policy.h"

namespace hosts {

class SdlPresenter {
public:
    virtual ~SdlPresenter() = default;
    // Sends `presenting.shown` to the window: a new picture when `pictureChanged`
    // (`presenting.next` holds the one sent before), else the same again (`presenting.repaint`:
    // the window's copy of it was lost).
    virtual void present(const PresentState& presenting, bool pictureChanged) = 0;
    // The window's copy of the picture was lost (exposed, resized): the next present writes it all.
    virtual void windowLost() {}
    // The renderer lost its textures: makes them again; false when it cannot.
    virtual bool remake() { return true; }
};

class SdlWindow;

// Whether a GPU can be there: not when SDL's software renderer is asked for (SDL_RENDER_DRIVER),
// nor where there is no graphics device.
bool gpuWorthTrying();
// A presenter for the window: the GPU's when there is a real one; else the window's surface (the
// window opened again for it when a renderer had it), never through a texture.
std::unique_ptr<SdlPresenter> makePresenter(SdlWindow& window);

}  // namespace hosts
