#pragma once
// When the window and the page present, and what: a picture goes out only when what is on
// display changed (or the host lost its copy), and no faster than the display refreshes. The
// hosts keep the picture presented last, so that each can send only what changed.
// No SDL or browser here, so it is tested headless.
#include <cstdint>
#include <memory>

#include "hosts/common/pacing.h"
#include "platform/screen.h"

namespace hosts {

struct PresentState {
    std::uint64_t seenGeneration = ~std::uint64_t{0};  // the display's generation presented last
    bool repaint = true;  // the host's copy of the picture is lost (exposed, resized): present it again
    // The picture presented last, and the one taken from the display for the next present
    // (after a present: the one before). Swapped, never copied.
    std::unique_ptr<platform::PagePixels> shown = std::make_unique<platform::PagePixels>();
    std::unique_ptr<platform::PagePixels> next = std::make_unique<platform::PagePixels>();
    // The rows of `shown` that may differ from `next`, from the platform's record of rows drawn
    // (nothing compares the pictures to find them): all that a present needs to scale and send.
    platform::RowsDrawn rows = platform::kEveryRow;
    bool whole = true;  // the next picture is taken whole (the first, or the host's copy was lost)
};

enum class PresentNow {
    No,       // nothing changed on display, or it is not due yet
    Again,    // the picture is the one shown last; the host's copy of it was lost
    Changed,  // a new picture: `shown` holds it now, `next` the one presented before
};

// Whether to present at `now`. `frameFinished`: a frame of the battle, the credits or the
// ceremony was just finished, which goes out at once unless frames come faster than the display
// refreshes (pacing's framePresentDue); anything else waits for the next refresh (presentDue).
PresentNow presentNeeded(PresentState& state, const Pacing& pacing, double now, bool frameFinished);

// For a present whatever is due (the first picture, an error screen): `shown` is what is on
// display now, `next` the picture presented before. Changed, or Again when it is the same.
PresentNow takeDisplay(PresentState& state);

// The host presented at `now`.
void notePresented(PresentState& state, Pacing& pacing, double now);

// The host's copy of the picture is gone (its textures were lost): the next present sends it all.
void forgetPresented(PresentState& state);

}  // namespace hosts
