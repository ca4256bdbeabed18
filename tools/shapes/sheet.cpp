// sheet: every vehicle shape in the battle's three poses and every scenario as the battle joins
// its two parts, drawn with the real interpreter on 640x350 pages composed into one PNG.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/common/png_writer.h"
#include "hosts/common/printable.h"
#include "platform/drawing.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"
#include "workbench.h"
#include "world/mission_data.h"

namespace workbench {

namespace {

constexpr int kPageW = platform::kScreenWidth;
constexpr int kPageH = platform::kScreenHeight;
constexpr int kSheetW = 2 * kPageW;
constexpr int kCellsPerPage = 3;  // one shape a row, its three poses side by side
constexpr int kCellH = kPageH / kCellsPerPage;
constexpr int kHorizon = 250;
constexpr int kStripTop = 90, kStripBottom = 262;  // the part of a scenario page worth showing

struct Sheet {
    int height = 0;
    std::vector<std::uint8_t> pixels;  // kSheetW x height palette indices
    void grow(int rows) {
        height += rows;
        pixels.resize(static_cast<std::size_t>(kSheetW) * static_cast<std::size_t>(height), 0);
    }
    // Copies rows [top, bottom) of the drawing page to (x, y) of the sheet.
    void paste(int x, int y, int top, int bottom) {
        const platform::PagePixels& page = platform::display().pages[1].pixels;
        for (int r = top; r < bottom; ++r)
            std::copy_n(page.begin() + r * kPageW, kPageW,
                        pixels.begin() + static_cast<std::ptrdiff_t>((y + r - top) * kSheetW + x));
    }
};

void label(int row, int column, const std::string& text, int colour) {
    platform::setColour(colour);
    platform::locate(row, column);
    platform::printText(text);
}

// Where the pixels of a text drawn at (320, 175) reach, relative to that anchor.
struct Box {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};

Box boxOf(const world::ComposedShape& shape) {
    clearDrawingPage();
    platform::drawShape(shape.text, shape.segments);
    Box box;
    const platform::PagePixels& page = platform::display().pages[1].pixels;
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x)
            if (page[static_cast<std::size_t>(y * kPageW + x)] != 0) {
                box.minX = std::min(box.minX, x - 320);
                box.maxX = std::max(box.maxX, x - 320);
                box.minY = std::min(box.minY, y - 175);
                box.maxY = std::max(box.maxY, y - 175);
            }
    return box;
}

// Text rows that lie wholly inside a cell: its first and its last.
int firstRowOf(int cellTop) { return (cellTop + platform::kCellHeight - 1) / platform::kCellHeight + 1; }
int lastRowOf(int cellTop) { return (cellTop + kCellH) / platform::kCellHeight; }

void drawVehiclePage(Data& data, int first, int last) {
    struct Placed {
        int shape;
        Pose pose;
        int x, y;
    };
    // Each pose is centred in its third of the cell, between the cell's two label rows.
    std::vector<Placed> placed;
    for (int i = first; i <= last; ++i) {
        const int cellTop = (i - first) * kCellH;
        const int top = firstRowOf(cellTop) * platform::kCellHeight;
        const int bottom = (lastRowOf(cellTop) - 1) * platform::kCellHeight;
        for (std::size_t p = 0; p < kPoses.size(); ++p) {
            const Box box = boxOf(vehicleText(data, i, kPoses[p], 320, 175));
            const int slotCentre = 107 + 213 * static_cast<int>(p);
            int x = slotCentre, y = (top + bottom) / 2;
            if (box.minX <= box.maxX) {
                x -= (box.minX + box.maxX) / 2;
                y -= (box.minY + box.maxY) / 2;
            }
            placed.push_back({i, kPoses[p], x, y});
        }
    }
    clearDrawingPage();
    for (int i = first + 1; i <= last; ++i) {
        const float cellTop = static_cast<float>((i - first) * kCellH);
        platform::drawLine(0, cellTop, kPageW - 1, cellTop, 8);
    }
    for (const Placed& p : placed) {
        const world::ComposedShape shape = vehicleText(data, p.shape, p.pose, p.x, p.y);
        platform::drawShape(shape.text, shape.segments);
    }
    for (int i = first; i <= last; ++i) {
        const int cellTop = (i - first) * kCellH;
        const auto& origin = data.state.vehicleOrigins[static_cast<std::size_t>(i)];
        label(firstRowOf(cellTop), 2,
              "Forma " + std::to_string(i) + "  (" + origin.file + ", línea " + std::to_string(origin.line) +
                  ")",
              15);
        for (std::size_t p = 0; p < kPoses.size(); ++p) {
            const std::string name = poseName(kPoses[p]);
            const int column = (107 + 213 * static_cast<int>(p)) / platform::kCellWidth + 1 -
                               static_cast<int>(name.size()) / 2;
            label(lastRowOf(cellTop), column, name, 8);
        }
    }
}

// With stretch, rows are repeated so that the sheet looks as the 640x350 screen looked on a 4:3
// monitor (each pixel 480/350 times as tall as it is wide).
bool writePng(const Sheet& sheet, const std::filesystem::path& path, bool stretch, std::string& error) {
    const int height = stretch ? sheet.height * 480 / kPageH : sheet.height;
    const auto rows = [&sheet, stretch](int y) {
        const int source = stretch ? y * kPageH / 480 : y;
        return sheet.pixels.data() + static_cast<std::ptrdiff_t>(source) * kSheetW;
    };
    return hosts::writeIndexedPngFile(path, kSheetW, height, rows, error);
}

}  // namespace

int runSheet(const std::filesystem::path& dir, const std::filesystem::path& out, bool stretch) {
    std::filesystem::current_path(dir);
    Data data;
    data.settings.missionName = kMissions[0];
    data.state.settings = &data.settings;
    try {
        world::loadMission(data.state, kMissions[0]);
        Sheet sheet;
        // Vehicle shapes, three to a page, two pages side by side.
        const int count = static_cast<int>(data.state.vehicleShapes.size()) - 1;
        for (int first = 1; first <= count; first += 2 * kCellsPerPage) {
            const int top = sheet.height;
            sheet.grow(kPageH);
            for (int half = 0; half < 2; ++half) {
                const int from = first + half * kCellsPerPage;
                if (from > count) break;
                drawVehiclePage(data, from, std::min(count, from + kCellsPerPage - 1));
                sheet.paste(half * kPageW, top, 0, kPageH);
            }
        }
        // Each scenario across two pages: its anchor on the seam, as wide as two screens.
        const int sceneryCount = static_cast<int>(data.state.sceneryCount);
        for (int s = 1; s <= static_cast<int>(kScenarios.size()); ++s) {
            const int top = sheet.height;
            sheet.grow(kStripBottom - kStripTop);
            for (int half = 0; half < 2; ++half) {
                clearDrawingPage();
                const world::ComposedShape scenery =
                    sceneryText(data, s, half == 0 ? kPageW : 0, kHorizon - 1);
                platform::drawShape(scenery.text, scenery.segments);
                platform::drawLine(0, kHorizon, kPageW - 1, kHorizon, 9);
                if (half == 0) {
                    const auto& a = data.state.sceneryOrigins[static_cast<std::size_t>(s)];
                    const auto& b = data.state.sceneryOrigins[static_cast<std::size_t>(s + sceneryCount)];
                    label(kStripTop / platform::kCellHeight + 2, 2,
                          std::string(kScenarios[static_cast<std::size_t>(s - 1)]) + "  (" + a.file +
                              ", líneas " + std::to_string(a.line) + " y " + std::to_string(b.line) + ")",
                          15);
                }
                sheet.paste(half * kPageW, top, kStripTop, kStripBottom);
            }
        }
        std::string error;
        if (!writePng(sheet, out, stretch, error)) {
            std::fprintf(stderr, "marvolantica-shapes: cannot write the sheet: %s\n",
                         hosts::printable(error).c_str());
            return 1;
        }
    } catch (const platform::RuntimeError& e) {
        std::printf("%s\n", hosts::printable(errorText(e)).c_str());
        return 1;
    }
    std::printf("%s\n", hosts::printable(platform::utf8FromPath(out)).c_str());
    return 0;
}

}  // namespace workbench
