// check, the cost of drawing: a shape whose drawing steps over more pixels than a frame can
// afford is reported with the line it comes from. The cost is counted (platform::drawingWork),
// not timed, so the verdict is the same on any machine under any load.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/drawing.h"
#include "platform/shape_strings.h"
#include "workbench.h"

namespace workbench {

namespace {

// A fill of the open sky steps over about 0.9 million pixels; 8,000 of them in one line (some
// 7,000 million) made a frame take 0.6 s, so ten million is about a millisecond, a fortieth of a
// frame at 24 a second. Our heaviest line, a scenery part with its fills, takes 124,000.
constexpr std::uint64_t kMaxLineWork = 10'000'000;

struct LineCost {
    std::uint64_t work = 0;
    std::string where;  // what was being drawn when it cost the most
};

// Draws a composed text piece by piece from a clean page, adding each piece's work to the line
// it came from. False when it stops on an error (reported by the other checks).
bool measure(const world::ComposedShape& shape, const std::string& what,
             std::map<std::string, LineCost>& costs) {
    clearDrawingPage();
    std::map<std::string, std::uint64_t> here;
    try {
        for (std::size_t k = 0; k < shape.segments.size() || (k == 0 && shape.segments.empty()); ++k) {
            const std::size_t begin = shape.segments.empty() ? 0 : shape.segments[k].begin;
            const std::size_t end =
                k + 1 < shape.segments.size() ? shape.segments[k + 1].begin : shape.text.size();
            const platform::ShapeSegment piece{
                0, shape.segments.empty() ? platform::TextOrigin{} : shape.segments[k].origin};
            const std::uint64_t before = platform::drawingWork();
            platform::drawShape(std::string_view(shape.text).substr(begin, end - begin), {&piece, 1});
            if (!piece.origin.file.empty())
                here[originText(piece.origin)] += platform::drawingWork() - before;
        }
    } catch (const platform::RuntimeError&) {
        return false;
    }
    for (const auto& [line, work] : here) {
        LineCost& cost = costs[line];
        if (work > cost.work) cost = {work, what};
    }
    return true;
}

}  // namespace

void checkCost(Data& data, const std::function<void(const std::string&)>& problem) {
    std::map<std::string, LineCost> costs;
    const int count = static_cast<int>(data.state.vehicleShapes.size()) - 1;
    for (int i = 1; i <= count; ++i) {
        for (Pose pose : kPoses) {
            if (!measure(vehicleText(data, i, pose, 320, 200), poseName(pose), costs)) break;
        }
    }
    for (int s = 1; s <= static_cast<int>(kScenarios.size()); ++s) {
        for (int ax = -800; ax <= 1400; ax += 50) {
            const std::string what = std::string(kScenarios[static_cast<std::size_t>(s - 1)]) + " at " +
                                     std::to_string(ax) + ", 249";
            if (!measure(sceneryText(data, s, ax, 249), what, costs)) break;
        }
    }
    for (const auto& [line, cost] : costs) {
        if (cost.work <= kMaxLineWork) continue;
        problem(line + ": too costly to draw: " + std::to_string(cost.work) + " pixels of work (" +
                cost.where + "), more than the " + std::to_string(kMaxLineWork) +
                " a line may take in a frame; fill fewer or smaller areas");
    }
}

}  // namespace workbench
