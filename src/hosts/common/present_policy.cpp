#include "hosts/common/present_policy.h"

#include <cstring>
#include <utility>

namespace hosts {

PresentNow presentNeeded(PresentState& state, const Pacing& pacing, double now, bool frameFinished) {
    const platform::Display& display = platform::display();
    const bool changed = display.generation != state.seenGeneration;
    if (!changed && !state.repaint) return PresentNow::No;
    if (!(frameFinished ? framePresentDue(pacing, now) : presentDue(pacing, now))) return PresentNow::No;
    state.seenGeneration = display.generation;
    // Drawing on the hidden page changes nothing on display: no present for it (a battle frame
    // draws, then reads the keys, then shows what it drew).
    if (!state.repaint && !state.whole && platform::rowsChanged().none()) return PresentNow::No;
    const PresentNow what = takeDisplay(state);
    return what == PresentNow::Again && !state.repaint ? PresentNow::No : what;
}

PresentNow takeDisplay(PresentState& state) {
    state.seenGeneration = platform::display().generation;
    platform::RowsDrawn rows = platform::takeRowsChanged();
    if (state.whole) rows = platform::kEveryRow;
    if (rows.none()) return PresentNow::Again;
    // `next` holds the picture before `shown`: it differs from it in the rows of the last
    // present only. Brought up to `shown` in those, then the display's new rows, it is the new
    // picture, and `shown` the one before.
    if (!state.whole && !state.rows.none()) {
        const std::size_t at = static_cast<std::size_t>(state.rows.top) * platform::kScreenWidth;
        std::memcpy(
            state.next->data() + at, state.shown->data() + at,
            static_cast<std::size_t>(state.rows.bottom - state.rows.top + 1) * platform::kScreenWidth);
    }
    platform::renderRows(*state.next, rows);
    std::swap(state.shown, state.next);
    state.rows = rows;
    state.whole = false;
    return PresentNow::Changed;
}

void notePresented(PresentState& state, Pacing& pacing, double now) {
    notePresent(pacing, now);
    state.repaint = false;
}

void forgetPresented(PresentState& state) {
    state.shown->fill(0xFF);
    state.whole = true;
    state.seenGeneration = ~std::uint64_t{0};
    state.repaint = true;
}

}  // namespace hosts
