#include "world/shape_cost.h"

#include <cmath>
#include <set>
#include <string_view>

#include "platform/drawing.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"

namespace world {

namespace {

// The hidden key's vessel, put on every fixed object (the loader asks for at least this many).
constexpr float kHiddenShape = 8;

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

void checkDrawingCost(const BattleState& loaded) {
    BattleState probe = loaded;
    std::set<float> shapes = {kHiddenShape};
    for (int k = 1; k <= 3; ++k) shapes.insert(loaded.target[k].shape);
    for (int j = 1; j <= 4; ++j) shapes.insert(loaded.object[j].shape);
    for (const float shape : shapes) {
        probe.target[1].shape = shape;
        probe.target[1].screenX = 320;
        probe.target[1].screenY = 200;
        for (const float speed : {-0.1f, 0.1f}) {  // turned one way, then the other
            probe.target[1].speed = speed;
            measureCost(composeTargetText(probe, 1));
        }
        probe.object[1].shape = shape;
        probe.object[1].screenX = 320;
        probe.object[1].screenY = 200;
        measureCost(composeObjectText(probe, 1));
    }
    if (loaded.settings != nullptr) {
        probe.sceneryX = 300;
        probe.sceneryY = 249;
        measureCost(composeSceneryText(probe));
    }
}

}  // namespace world
