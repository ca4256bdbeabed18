// check, the cost of drawing: a shape whose drawing steps over more pixels than a frame can
// afford is reported with the line it comes from. The cost is counted (platform::drawingWork),
// not timed, so the verdict is the same on any machine under any load; it is the loader's own
// figure (world/shape_cost.h), and a line is drawn only until it passes the limit, once.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/drawing.h"
#include "platform/shape_strings.h"
#include "workbench.h"
#include "world/shape_cost.h"

namespace workbench {

namespace {

struct LineCost {
    std::uint64_t work = 0;
    std::string where;  // what was being drawn when it cost the most
    bool tooCostly = false;
};

// Adds each piece's work to the line it came from. False when it stops on an error (the cost's
// own is kept; the others are reported by the other checks).
bool measure(const world::ComposedShape& shape, const std::string& what,
             std::map<std::string, LineCost>& costs) {
    // A line found too costly is not drawn again: once is all it takes.
    for (const platform::ShapeSegment& segment : shape.segments) {
        const auto found = costs.find(originText(segment.origin));
        if (!segment.origin.file.empty() && found != costs.end() && found->second.tooCostly) return false;
    }
    std::vector<std::pair<platform::TextOrigin, std::uint64_t>> pieces;
    try {
        pieces = world::lineWork(shape);
    } catch (const platform::RuntimeError& e) {
        if (e.message() == "Too costly to draw") costs[originText(e.origin())] = {0, what, true};
        return false;
    }
    for (const auto& [origin, work] : pieces) {
        if (origin.file.empty()) continue;
        LineCost& cost = costs[originText(origin)];
        if (work > cost.work) cost = {work, what, false};
    }
    return true;
}

}  // namespace

void checkCost(Data& data, const std::function<void(const std::string&)>& problem) {
    std::map<std::string, LineCost> costs;
    const int count = static_cast<int>(data.state.vehicleShapes.size()) - 1;
    for (int i = 1; i <= count; ++i) {
        // Where the loader measures a vessel, and upright there too (a fixed object stands
        // where its mission's bearing puts it: this holds for any).
        bool stopped = false;
        for (Pose pose : kPoses) {
            for (const auto& [x, y] : world::vesselPlaces(data.state.horizonY)) {
                const std::string what =
                    std::string(poseName(pose)) + " at " + std::to_string(x) + ", " + std::to_string(y);
                if (!measure(vehicleText(data, i, pose, x, y), what, costs)) {
                    stopped = true;
                    break;
                }
            }
            if (stopped) break;
        }
    }
    for (int s = 1; s <= static_cast<int>(kScenarios.size()); ++s) {
        // The loader measures at 300, 249 first; the rest of the sweep finds what costs more elsewhere.
        for (int ax = -800; ax <= 1400; ax += 50) {
            const std::string what = std::string(kScenarios[static_cast<std::size_t>(s - 1)]) + " at " +
                                     std::to_string(ax) + ", 249";
            if (!measure(sceneryText(data, s, ax, 249), what, costs)) break;
        }
    }
    for (const auto& [line, cost] : costs) {
        if (!cost.tooCostly) continue;
        problem(line + ": too costly to draw: more than the " + std::to_string(world::kMaxLineWork) +
                " pixels of work a line may take in a frame (" + cost.where +
                "); fill fewer or smaller areas");
    }
}

}  // namespace workbench
