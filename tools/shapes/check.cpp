// check: loads the data of a directory for every mission type as the battle does, draws every
// shape with the real interpreter and reports each problem with its file and line.
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "bridge/own_ship.h"
#include "hosts/common/printable.h"
#include "platform/data_files.h"
#include "platform/drawing.h"
#include "platform/files.h"
#include "platform/letters.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "workbench.h"
#include "world/mission_data.h"
#include "world/projection.h"
#include "world/shape_cost.h"

namespace workbench {

namespace {

// Pixels a shape may reach beyond its own outline (carried fractions, line ends).
constexpr int kSlack = 2;
// A vessel is hit within 15 pixels of its anchor; further than this from it, a shape no longer
// looks like what is being aimed at.
constexpr int kVesselReachX = 48;
constexpr int kVesselReachY = 32;
// A strip this wide at either edge of the screen may show the thin tip of a region whose nearest
// seed is still off the screen.
constexpr int kUnseededEdge = 4;
// Pixels a column of fill may differ by between anchors: lines drawn from outside the screen
// may step a pixel differently.
constexpr int kFillSlack = 2;
// The armed vessel's muzzle flash is the only sign of being shot at but for the hull gauge: at
// least this many of its pixels must show round the vessel at either quarter turn.
constexpr int kFlashVisible = 12;
// Behind the own ship a scenery may use the ship's own colours for at most this share of what it
// paints, or masts and stays vanish against it.
constexpr double kOwnColourShare = 0.10;
// Pixels of sky kept between the own ship and any fixed object at the opening heading.
constexpr int kOpeningClearance = 2;

struct Extent {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    bool empty() const { return minX > maxX; }
    void add(int x, int y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// The fill colours a command text uses: the first number of each P.
std::set<int> fillColoursOf(const std::string& text) {
    std::set<int> colours;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != 'P' && text[i] != 'p') continue;
        std::size_t j = i + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        int colour = 0;
        bool digits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            colour = colour * 10 + (text[j] - '0');
            digits = true;
            ++j;
        }
        if (digits) colours.insert(colour);
    }
    return colours;
}

const platform::PagePixels& drawingPage() { return platform::display().pages[1].pixels; }

// A mission loaded as the game loads it, or false when it does not load; the first pass over
// the missions has already reported why.
bool loadQuietly(world::BattleState& state, world::BattleSettings& settings, const std::string& mission) {
    state.settings = &settings;
    try {
        world::loadMission(state, mission);
    } catch (const platform::RuntimeError&) {
        return false;
    }
    return true;
}

// The line of "modos.zel" that holds the mission's numbers: the one after its name line, found as
// the battle finds it. 0 when there is none.
int missionNumbersLine(const std::string& mission) {
    std::ifstream in(platform::kMissionFile, std::ios::binary);
    const std::string wanted = platform::lowerLetters(mission);
    std::string line;
    int number = 0;
    // A line ends at a carriage return; the line feed after it starts the next one.
    while (std::getline(in, line, '\r')) {
        ++number;
        if (!line.empty() && line[0] == '\n') line.erase(0, 1);
        if (platform::lowerLetters(line) == wanted) return number + 1;
    }
    return 0;
}

// What of the own ship a scenery or fixed object may hide: the box it covers at heading 0 and
// every colour it is drawn in at any heading, the horizon's included.
struct OwnShip {
    Extent box;
    std::array<bool, 256> colour{};
};

OwnShip ownShipOf(const Data& data) {
    OwnShip ship;
    world::BattleState state = data.state;
    for (int heading = 0; heading < 360; heading += 5) {
        state.heading = static_cast<float>(heading);
        world::advanceAndProject(state);
        clearDrawingPage();
        bridge::drawHorizon(state);
        bridge::drawOwnShip(state);
        const platform::PagePixels& page = drawingPage();
        for (int y = 0; y < platform::kScreenHeight; ++y) {
            for (int x = 0; x < platform::kScreenWidth; ++x) {
                const std::uint8_t c = page[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
                if (c == 0) continue;
                ship.colour[c] = true;
                // The horizon runs the whole width; the box is the ship's alone.
                if (heading == 0 && y != static_cast<int>(state.horizonY)) ship.box.add(x, y);
            }
        }
    }
    ship.box.maxY = static_cast<int>(data.state.horizonY);
    return ship;
}

std::string percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

class Checker {
public:
    explicit Checker(const std::filesystem::path& dir) : dir_(dir) {}

    int run() {
        std::filesystem::current_path(dir_);
        // Every drawing of the checks stops where a line passes what a frame can afford, so a
        // file of costly lines is checked in moments, not minutes.
        platform::setShapeWorkLimit(world::kMaxLineWork);
        Data data;
        bool loaded = false;
        for (const std::string& mission : kMissions) {
            Data attempt;
            attempt.settings.missionName = mission;
            attempt.state.settings = &attempt.settings;
            try {
                world::loadMission(attempt.state, mission);
            } catch (const platform::RuntimeError& e) {
                problem(std::string(mission) + ": " + errorText(e));
                continue;
            }
            if (!loaded) {
                data = attempt;
                data.state.settings = &data.settings;
                loaded = true;
            }
        }
        if (loaded) {
            checkVehicles(data);
            checkScenery(data);
            const OwnShip ship = ownShipOf(data);
            checkMuzzleFlash(data);
            checkSceneryColours(data, ship);
            checkOpeningViews(ship);
            checkCost(data, [this](const std::string& text) { problem(text); });
        }
        if (problems_.empty()) {
            std::printf("all well: %zu mission types, %zu scenarios, %zu vehicle shapes\n", kMissions.size(),
                        kScenarios.size(), data.state.vehicleShapes.size() - 1);
            reportCost();
            return 0;
        }
        std::printf("%zu problem%s\n", problems_.size(), problems_.size() == 1 ? "" : "s");
        return 1;
    }

private:
    void problem(const std::string& text) {
        if (!reported_.insert(text).second) return;
        problems_.push_back(text);
        std::printf("%s\n", hosts::printable(text).c_str());  // a data line may hold any byte
    }

    // Draws a composed text on a clean page; false (and the problem reported) when it stops.
    bool draw(const world::ComposedShape& shape, const std::string& where) {
        try {
            platform::drawShape(shape.text, shape.segments);
        } catch (const platform::RuntimeError& e) {
            // The cost check reports a line too costly to draw, once.
            if (e.message() != "Too costly to draw")
                problem(originText(e.origin()) + ": " + e.message() + " " + where);
            return false;
        }
        return true;
    }

    // Where a shape reaches from its anchor, taken from its outline alone drawn at anchors that
    // between them bring every part of it on the screen.
    template <class Compose>
    Extent extentOf(Compose compose, const std::vector<int>& xs, const std::vector<int>& ys) {
        Extent extent;
        for (int ax : xs) {
            for (int ay : ys) {
                world::ComposedShape shape = compose(ax, ay);
                shape.text = withoutFills(shape.text);
                clearDrawingPage();
                try {
                    platform::drawShape(shape.text, shape.segments);
                } catch (const platform::RuntimeError&) {
                    return Extent{};  // reported where it is drawn whole
                }
                const platform::PagePixels& page = drawingPage();
                for (int y = 0; y < platform::kScreenHeight; ++y)
                    for (int x = 0; x < platform::kScreenWidth; ++x)
                        if (page[static_cast<std::size_t>(y * platform::kScreenWidth + x)] != 0)
                            extent.add(x - ax, y - ay);
            }
        }
        return extent;
    }

    // Every pixel the whole shape changed lies within its outline's reach; a fill whose outline
    // is open runs out over the sky.
    bool sealed(const Extent& extent, int ax, int ay) {
        const platform::PagePixels& page = drawingPage();
        for (int y = 0; y < platform::kScreenHeight; ++y) {
            for (int x = 0; x < platform::kScreenWidth; ++x) {
                if (page[static_cast<std::size_t>(y * platform::kScreenWidth + x)] == 0) continue;
                const int rx = x - ax, ry = y - ay;
                if (rx < extent.minX - kSlack || rx > extent.maxX + kSlack || ry < extent.minY - kSlack ||
                    ry > extent.maxY + kSlack)
                    return false;
            }
        }
        return true;
    }

    // The same shape after a drawing that left another scale and colour must look the same.
    template <class Compose>
    bool independent(Compose compose) {
        platform::PagePixels first{};
        for (int pass = 0; pass < 2; ++pass) {
            clearDrawingPage();
            platform::drawShape(pass == 0 ? "S1C1" : "S255C14");
            const world::ComposedShape shape = compose(320, 200);
            try {
                platform::drawShape(shape.text, shape.segments);
            } catch (const platform::RuntimeError&) {
                return true;  // reported elsewhere
            }
            if (pass == 0) first = drawingPage();
        }
        return first == drawingPage();
    }

    void checkVehicles(Data& data) {
        std::set<int> vessels;  // shapes some mission sends out as a target
        for (const std::string& mission : kMissions) {
            world::BattleState state;
            world::BattleSettings settings;
            if (!loadQuietly(state, settings, mission)) continue;
            for (int k = 1; k <= 3; ++k)
                vessels.insert(static_cast<int>(std::nearbyint(state.target[k].shape)));
        }
        const int count = static_cast<int>(data.state.vehicleShapes.size()) - 1;
        for (int i = 1; i <= count; ++i) {
            const std::string where = originText(data.state.vehicleOrigins[static_cast<std::size_t>(i)]);
            if (data.state.vehicleShapes[static_cast<std::size_t>(i)].empty()) {
                problem(where + ": empty vehicle shape");
                continue;
            }
            for (Pose pose : kPoses) {
                auto compose = [&](int x, int y) { return vehicleText(data, i, pose, x, y); };
                clearDrawingPage();
                if (!draw(compose(320, 200), std::string("(") + poseName(pose) + ")")) break;
                if (!independent(compose))
                    problem(where + ": looks different after other shapes (set S and C before drawing)");
                // Targets and objects are only drawn with their anchor on the screen.
                const Extent extent = extentOf(compose, {160, 320, 480}, {60, 175, 290});
                if (extent.empty()) {
                    problem(where + ": draws nothing");
                    break;
                }
                if (pose != Pose::Upright && vessels.count(i) != 0 &&
                    (std::max(-extent.minX, extent.maxX) > kVesselReachX ||
                     std::max(-extent.minY, extent.maxY) > kVesselReachY))
                    problem(where + ": vessel reaches too far from its anchor (" + poseName(pose) + ")");
                // The battle draws targets and objects wherever their anchor is in view, up to the screen's
                // edges.
                std::vector<std::pair<int, int>> anchors;
                for (int ay : {110, 180, 249})
                    for (int ax = 1; ax < 640; ax += 23) anchors.emplace_back(ax, ay);
                const std::string leak = findLeak(extent, compose, anchors);
                if (!leak.empty())
                    problem(where + ": fill leaks out of the shape (" + poseName(pose) + " at " + leak + ")");
            }
        }
    }

    // The first anchor at which the shape changes a pixel beyond its outline's reach, or "".
    template <class Compose>
    std::string findLeak(const Extent& extent, Compose compose,
                         const std::vector<std::pair<int, int>>& anchors) {
        for (const auto& [ax, ay] : anchors) {
            clearDrawingPage();
            if (!draw(compose(ax, ay), "")) return "";
            if (!sealed(extent, ax, ay)) return std::to_string(ax) + ", " + std::to_string(ay);
        }
        return "";
    }

    // The first anchor at which an on-screen column away from the edges holds fewer pixels of the
    // fill colours than the same column of the scenery does at another anchor, or "". A fill
    // seeded off the screen does nothing, so a region needs a seed wherever it may be seen.
    template <class Compose>
    std::string findUnfilled(const Extent& extent, Compose compose,
                             const std::vector<std::pair<int, int>>& anchors) {
        const std::set<int> colours = fillColoursOf(compose(320, 249).text);
        if (colours.empty()) return "";
        std::array<bool, 256> isFill{};
        for (const int c : colours)
            if (c >= 0 && static_cast<std::size_t>(c) < isFill.size())
                isFill[static_cast<std::size_t>(c)] = true;
        std::vector<std::vector<int>> counts;
        std::map<int, int> most;  // by column from the anchor
        for (const auto& [ax, ay] : anchors) {
            clearDrawingPage();
            if (!draw(compose(ax, ay), "")) return "";
            const platform::PagePixels& page = drawingPage();
            std::vector<int> column(platform::kScreenWidth, 0);
            // The fills are sealed by now: only the rows the outline reaches can hold them.
            const int top = std::max(0, ay + extent.minY - kSlack);
            const int bottom = std::min(platform::kScreenHeight - 1, ay + extent.maxY + kSlack);
            for (int y = top; y <= bottom; ++y)
                for (int x = 0; x < platform::kScreenWidth; ++x)
                    if (isFill[page[static_cast<std::size_t>(y * platform::kScreenWidth + x)]])
                        ++column[static_cast<std::size_t>(x)];
            for (int x = 0; x < platform::kScreenWidth; ++x) {
                int& m = most[x - ax];
                m = std::max(m, column[static_cast<std::size_t>(x)]);
            }
            counts.push_back(std::move(column));
        }
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            const auto& [ax, ay] = anchors[i];
            for (int x = kUnseededEdge; x < platform::kScreenWidth - kUnseededEdge; ++x)
                if (counts[i][static_cast<std::size_t>(x)] < most[x - ax] - kFillSlack)
                    return std::to_string(ax) + ", " + std::to_string(ay) + ", column " + std::to_string(x);
        }
        return "";
    }

    void checkScenery(Data& data) {
        const int count = static_cast<int>(std::nearbyint(data.state.sceneryCount));
        for (int s = 1; s <= static_cast<int>(kScenarios.size()); ++s) {
            const std::string where =
                originText(data.state.sceneryOrigins[static_cast<std::size_t>(s)]) + " and line " +
                std::to_string(data.state.sceneryOrigins[static_cast<std::size_t>(s + count)].line);
            auto compose = [&](int x, int y) { return sceneryText(data, s, x, y); };
            clearDrawingPage();
            if (!draw(compose(320, 249),
                      std::string("(") + kScenarios[static_cast<std::size_t>(s - 1)] + ")"))
                continue;
            if (!independent(compose))
                problem(where + ": looks different after other shapes (set C before drawing)");
            const Extent extent = extentOf(compose, {-960, -320, 320, 960, 1600}, {-175, 175, 525});
            if (extent.empty()) {
                problem(where + ": draws nothing");
                continue;
            }
            // The scenery stays on the horizon and is drawn at any x while its bearing is in view.
            std::vector<std::pair<int, int>> anchors;
            for (int ax = -800; ax <= 1400; ax += 13) anchors.emplace_back(ax, 249);
            const std::string leak = findLeak(extent, compose, anchors);
            if (!leak.empty())
                problem(where + ": fill leaks out of the scenery (" +
                        kScenarios[static_cast<std::size_t>(s - 1)] + " at " + leak + ")");
            // Closer anchors: a bare strip shows for only as many anchors as it is wide.
            std::vector<std::pair<int, int>> closer;
            for (int ax = -800; ax <= 1400; ax += 3) closer.emplace_back(ax, 249);
            const std::string unfilled = leak.empty() ? findUnfilled(extent, compose, closer) : "";
            if (!unfilled.empty())
                problem(where + ": part of the scenery shows unfilled (" +
                        kScenarios[static_cast<std::size_t>(s - 1)] + " at " + unfilled +
                        "; seed each region along its whole width)");
        }
    }

    // The armed vessel draws its flash at its anchor and then itself over it; the flash must
    // still show at both quarter turns, wherever the rounding of the anchor puts it.
    void checkMuzzleFlash(const Data& data) {
        if (data.state.vehicleShapes.size() < 2 || data.state.vehicleShapes[1].empty()) return;
        const std::string where = originText(data.state.vehicleOrigins[1]);
        constexpr int ax = 320, ay = 175;
        for (Pose pose : {Pose::TurnedLeft, Pose::TurnedRight}) {
            const world::ComposedShape shape = vehicleText(data, 1, pose, ax, ay);
            clearDrawingPage();
            if (!draw(shape, "")) return;
            const platform::PagePixels alone = drawingPage();
            int fewest = INT_MAX, flashPixels = 0;
            // The flash is drawn at the anchor rounded, the shape at the anchor rounded down.
            for (const float dx : {0.0f, 0.75f}) {
                for (const float dy : {0.0f, 0.75f}) {
                    world::BattleState state;
                    state.target[1].shape = 1;
                    state.target[1].screenX = static_cast<float>(ax) + dx;
                    state.target[1].screenY = static_cast<float>(ay) + dy;
                    clearDrawingPage();
                    battle::enemyReturnFire(state);
                    const platform::PagePixels flash = drawingPage();
                    if (!draw(shape, "")) return;
                    const platform::PagePixels& both = drawingPage();
                    int shown = 0, all = 0;
                    for (std::size_t i = 0; i < flash.size(); ++i) {
                        if (flash[i] == 0) continue;
                        ++all;
                        if (both[i] == flash[i] && alone[i] == 0) ++shown;
                    }
                    if (shown < fewest) {
                        fewest = shown;
                        flashPixels = all;
                    }
                }
            }
            if (fewest < kFlashVisible)
                problem(where + ": the armed vessel hides its muzzle flash (" + poseName(pose) + ": " +
                        std::to_string(fewest) + " of its " + std::to_string(flashPixels) +
                        " pixels show, at least " + std::to_string(kFlashVisible) +
                        " must; keep the anchor off the hull, like a muzzle)");
        }
    }

    // The own ship is drawn over the scenery in a few colours; where the scenery behind it is
    // painted in those, the ship's lines vanish. Only the rows the ship stands in matter.
    void checkSceneryColours(Data& data, const OwnShip& ship) {
        const int count = static_cast<int>(std::nearbyint(data.state.sceneryCount));
        for (int s = 1; s <= static_cast<int>(kScenarios.size()); ++s) {
            const std::string where =
                originText(data.state.sceneryOrigins[static_cast<std::size_t>(s)]) + " and line " +
                std::to_string(data.state.sceneryOrigins[static_cast<std::size_t>(s + count)].line);
            std::size_t painted = 0, shipColoured = 0;
            std::array<std::size_t, 256> byColour{};
            // Anchors that between them bring the whole scenery on the screen.
            for (const int ax : {-960, -320, 320, 960, 1600}) {
                clearDrawingPage();
                if (!draw(sceneryText(data, s, ax, 249), "")) break;
                const platform::PagePixels& page = drawingPage();
                for (int y = std::max(0, ship.box.minY); y < std::min(platform::kScreenHeight, ship.box.maxY);
                     ++y) {
                    for (int x = 0; x < platform::kScreenWidth; ++x) {
                        const std::uint8_t c = page[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
                        if (c == 0) continue;
                        ++painted;
                        if (ship.colour[c]) {
                            ++shipColoured;
                            ++byColour[c];
                        }
                    }
                }
            }
            if (painted == 0) continue;
            const double share = static_cast<double>(shipColoured) / static_cast<double>(painted);
            if (share <= kOwnColourShare) continue;
            std::string colours;
            for (std::size_t c = 0; c < byColour.size(); ++c)
                if (byColour[c] * 20 > shipColoured)
                    colours += (colours.empty() ? "" : ", ") + std::to_string(c);
            problem(where + ": the own ship vanishes against the scenery (" +
                    kScenarios[static_cast<std::size_t>(s - 1)] + ": " + percent(share) +
                    " of it behind the ship is in the ship's colours, chiefly colour " + colours +
                    "; at most " + percent(kOwnColourShare) + ")");
        }
    }

    // At the start of a battle the view is at heading 0: a fixed object behind the own ship
    // merges with it in the first view the player gets.
    void checkOpeningViews(const OwnShip& ship) {
        for (const std::string& mission : kMissions) {
            Data opening;
            opening.settings.missionName = mission;
            if (!loadQuietly(opening.state, opening.settings, mission)) continue;
            world::BattleState& state = opening.state;
            state.heading = 0;
            world::advanceAndProject(state);
            const std::string where =
                std::string(platform::kMissionFile) + ", line " + std::to_string(missionNumbersLine(mission));
            for (int j = 1; j <= 4; ++j) {
                const world::FixedObject& object = state.object[static_cast<std::size_t>(j)];
                const int shape = static_cast<int>(std::nearbyint(object.shape));
                // Drawn as the battle draws it: only with its anchor in view.
                if (shape == 0 ||
                    !(object.screenX > 0 && object.screenX < 640 && object.screenY < state.horizonY))
                    continue;
                clearDrawingPage();
                if (!draw(world::composeObjectText(state, j), "")) continue;
                const platform::PagePixels& page = drawingPage();
                int inside = 0;
                for (int y = std::max(0, ship.box.minY - kOpeningClearance); y <= ship.box.maxY; ++y)
                    for (int x = std::max(0, ship.box.minX - kOpeningClearance);
                         x <= std::min(platform::kScreenWidth - 1, ship.box.maxX + kOpeningClearance); ++x)
                        if (page[static_cast<std::size_t>(y * platform::kScreenWidth + x)] != 0) ++inside;
                if (inside > 0)
                    problem(where + ": " + mission + ": fixed object " + std::to_string(j) + " (shape " +
                            std::to_string(shape) + " at bearing " +
                            std::to_string(std::lround(object.bearing)) +
                            ") stands behind the own ship at heading 0 (" + std::to_string(inside) +
                            " pixels inside its outline); move its bearing");
            }
        }
    }

    // What the heaviest frame of these data costs next to clearing and copying a page, in time
    // and in pixels drawn: a rough guide for the shapes' share of the frame budget.
    void reportCost() {
        using Clock = std::chrono::steady_clock;
        auto time = [](auto work) {
            const auto start = Clock::now();
            for (int i = 0; i < 20; ++i) work();
            return std::chrono::duration<double>(Clock::now() - start).count() / 20;
        };
        const double page = time([] {
            platform::fillBox(0, 0, 639, 349, 0);
            platform::copyPage(1, 0);
        });
        double worst = 0;
        std::size_t worstPixels = 0;
        std::string worstMission;
        for (const std::string& mission : kMissions) {
            world::BattleState state;
            world::BattleSettings settings;
            if (!loadQuietly(state, settings, mission)) continue;
            for (int s = 1; s <= static_cast<int>(kScenarios.size()); ++s) {
                Data frame;
                frame.state = state;
                const double cost = time([&] {
                    clearDrawingPage();
                    const world::ComposedShape scenery = sceneryText(frame, s, 320, 249);
                    platform::drawShape(scenery.text, scenery.segments);
                    for (int k = 1; k <= 3; ++k) {
                        const auto t = vehicleText(frame, static_cast<int>(state.target[k].shape),
                                                   Pose::TurnedLeft, 200 + 80 * k, 180);
                        platform::drawShape(t.text, t.segments);
                    }
                    for (int j = 1; j <= 4; ++j) {
                        const auto o = vehicleText(frame, static_cast<int>(state.object[j].shape),
                                                   Pose::Upright, 100 + 140 * j, 249);
                        platform::drawShape(o.text, o.segments);
                    }
                });
                std::size_t pixels = 0;
                for (const std::uint8_t colour : drawingPage()) pixels += colour != 0;
                if (cost > worst) {
                    worst = cost;
                    worstPixels = pixels;
                    worstMission =
                        std::string(mission) + " in " + kScenarios[static_cast<std::size_t>(s - 1)];
                }
            }
        }
        if (page > 0 && !worstMission.empty())
            std::printf(
                "heaviest frame of shapes: %s, %.1f times a page clear and copy, %zu pixels (%.0f%% of a "
                "page)\n",
                worstMission.c_str(), worst / page, worstPixels,
                100.0 * static_cast<double>(worstPixels) / static_cast<double>(drawingPage().size()));
    }

    std::filesystem::path dir_;
    std::vector<std::string> problems_;
    std::set<std::string> reported_;
};

}  // namespace

int runCheck(const std::filesystem::path& dir) { return Checker(dir).run(); }

}  // namespace workbench
