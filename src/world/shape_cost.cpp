#include "world/shape_cost.h"

#include <cmath>
#include <set>
#include <string_view>
#include <tuple>

#include "platform/drawing.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "world/projection.h"

namespace world {

namespace {

// The hidden key's vessel, put on every fixed object (the loader asks for at least this many).
constexpr float kHiddenShape = 8;

// The highest a vessel comes: its path is at most horizonY - 31 deep (a hit gives it a depth of
// 50 to that, bridge/controls.cpp; the battle starts them at 150, 40 and 80).
constexpr int kHighestVessel = 31;

// Measuring runs under the limit and leaves the limit as it found it.
class WorkLimit {
public:
    WorkLimit() : previous_(platform::shapeWorkLimit()) { platform::setShapeWorkLimit(kMaxLineWork); }
    ~WorkLimit() { platform::setShapeWorkLimit(previous_); }
    WorkLimit(const WorkLimit&) = delete;
    WorkLimit& operator=(const WorkLimit&) = delete;

private:
    std::uint64_t previous_;
};

}  // namespace

std::vector<std::pair<platform::TextOrigin, std::uint64_t>> lineWork(const ComposedShape& shape) {
    std::vector<std::pair<platform::TextOrigin, std::uint64_t>> pieces;
    const WorkLimit limit;
    platform::drawUnseen([&] {
        platform::setGraphicsMode(1);
        platform::fillBox(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1, 0);
        platform::setLastPoint(0, 0);
        platform::setPenColour(15);
        for (std::size_t k = 0; k < shape.segments.size() || (k == 0 && shape.segments.empty()); ++k) {
            const std::size_t begin = shape.segments.empty() ? 0 : shape.segments[k].begin;
            const std::size_t end =
                k + 1 < shape.segments.size() ? shape.segments[k + 1].begin : shape.text.size();
            const platform::ShapeSegment piece{
                0, shape.segments.empty() ? platform::TextOrigin{} : shape.segments[k].origin};
            const std::uint64_t before = platform::drawingWork();
            platform::drawShape(std::string_view(shape.text).substr(begin, end - begin), {&piece, 1});
            pieces.emplace_back(piece.origin, platform::drawingWork() - before);
        }
    });
    return pieces;
}

namespace {

// A line with a bad command is the battle's to report, when (and only if) it draws it: the cost
// is all that is judged here.
void measureCost(const ComposedShape& shape) {
    try {
        lineWork(shape);
    } catch (const platform::RuntimeError& error) {
        if (error.message() == "Too costly to draw") throw;
    }
}

}  // namespace

std::vector<std::pair<int, int>> vesselPlaces(float horizonY) {
    const int top = kHighestVessel, bottom = static_cast<int>(horizonY) - 1, middle = (top + bottom) / 2;
    std::vector<std::pair<int, int>> places;
    for (const int x : {0, 320, 639})
        for (const int y : {top, middle, bottom}) places.emplace_back(x, y);
    return places;
}

std::vector<float> reachableHeadings() {
    // The view turns 4 degrees a step either way from 0 and a full turn puts it back to 0.
    std::vector<float> headings;
    for (int h = -356; h <= 356; h += 4) headings.push_back(static_cast<float>(h));
    return headings;
}

void checkDrawingCost(const BattleState& loaded) {
    BattleState probe = loaded;
    std::set<float> shapes = {kHiddenShape};
    for (int k = 1; k <= 3; ++k) shapes.insert(loaded.target[k].shape);
    for (int j = 1; j <= 4; ++j) shapes.insert(loaded.object[j].shape);

    // Each vessel in both turns, at each of vesselPlaces.
    for (const float shape : shapes) {
        probe.target[1].shape = shape;
        for (const float speed : {-0.1f, 0.1f}) {  // turned one way, then the other
            probe.target[1].speed = speed;
            for (const auto& [x, y] : vesselPlaces(loaded.horizonY)) {
                probe.target[1].screenX = static_cast<float>(x);
                probe.target[1].screenY = static_cast<float>(y);
                measureCost(composeTargetText(probe, 1));
            }
        }
    }
    if (loaded.settings == nullptr) {
        for (const float shape : shapes) {
            probe.object[1].shape = shape;
            probe.object[1].screenX = 320;
            probe.object[1].screenY = 200;
            measureCost(composeObjectText(probe, 1));
        }
        return;
    }
    // The fixed objects (with their own shape, or the one the hidden key puts on them) and the
    // scenery stand where the view's heading puts them: each place the battle can draw them in.
    std::set<std::pair<long, long>> sceneryPlaces;
    std::set<std::tuple<float, long, long>> objectPlaces;
    for (const float heading : reachableHeadings()) {
        probe.heading = heading;
        advanceAndProject(probe);
        if (probe.sceneryY < probe.horizonY)
            sceneryPlaces.insert(
                {std::lround(std::floor(probe.sceneryX)), std::lround(std::floor(probe.sceneryY))});
        for (int j = 1; j <= 4; ++j) {
            const FixedObject& object = probe.object[j];
            if (!(object.screenX > 0.0f && object.screenX < 640.0f && object.screenY < probe.horizonY))
                continue;
            for (const float shape : {loaded.object[j].shape, kHiddenShape})
                objectPlaces.insert({shape, std::lround(std::floor(object.screenX)),
                                     std::lround(std::floor(object.screenY))});
        }
    }
    for (const auto& [shape, x, y] : objectPlaces) {
        probe.object[1].shape = shape;
        probe.object[1].screenX = static_cast<float>(x);
        probe.object[1].screenY = static_cast<float>(y);
        measureCost(composeObjectText(probe, 1));
    }
    for (const auto& [x, y] : sceneryPlaces) {
        probe.sceneryX = static_cast<float>(x);
        probe.sceneryY = static_cast<float>(y);
        measureCost(composeSceneryText(probe));
    }
}

}  // namespace world
