#include "hosts/common/present_policy.h"

#include <utility>

namespace hosts {

PresentNow presentNeeded(PresentState& state, const Pacing& pacing, double now, bool frameFinished) {
    const platform::Display& display = platform::display();
    const bool changed = display.generation != state.seenGeneration;
    if (!changed && !state.repaint) return PresentNow::No;
    if (!(frameFinished ? framePresentDue(pacing, now) : presentDue(pacing, now))) return PresentNow::No;
    state.seenGeneration = display.generation;
    // Drawing on the hidden page changes nothing on display: no present for it, and no copy to
    // find that out (a battle frame draws, then reads the keys, then shows what it drew).
    if (!state.repaint && display.mode == platform::ScreenMode::Graphics &&
        display.pages[static_cast<std::size_t>(display.visiblePage)].pixels == *state.shown) {
        return PresentNow::No;
    }
    const PresentNow what = takeDisplay(state);
    return what == PresentNow::Again && !state.repaint ? PresentNow::No : what;
}

PresentNow takeDisplay(PresentState& state) {
    state.seenGeneration = platform::display().generation;
    platform::renderDisplay(*state.next);
    if (*state.next == *state.shown) return PresentNow::Again;
    std::swap(state.shown, state.next);
    return PresentNow::Changed;
}

void notePresented(PresentState& state, Pacing& pacing, double now) {
    notePresent(pacing, now);
    state.repaint = false;
}

void forgetPresented(PresentState& state) {
    state.shown->fill(0xFF);
    state.seenGeneration = ~std::uint64_t{0};
    state.repaint = true;
}

}  // namespace hosts
