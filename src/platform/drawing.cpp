#include "platform/drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/display_internal.h"
#include "platform/errors.h"
#include "platform/screen.h"

namespace platform {

namespace {

constexpr double kMaxX = kScreenWidth - 1;
constexpr double kMaxY = kScreenHeight - 1;
// The last point referenced is kept as an int; points beyond this are held at it.
constexpr double kPointLimit = 1.0e9;

// Pixels stepped over so far (see drawingWork).
std::uint64_t work = 0;

// Nearest integer, halves to even (the default rounding), without a library call: below 2^52
// adding and taking away 2^52 leaves exactly that integer.
double roundHalfEven(double v) {
    constexpr double kShift = 4503599627370496.0;  // 2^52
    if (v >= 0 && v < kShift) return (v + kShift) - kShift;
    if (v < 0 && v > -kShift) return -((-v + kShift) - kShift);
    return std::nearbyint(v);
}

// Nearest integer, halves to even, in double so that no float coordinate overflows.
double roundCoordinate(float v) {
    if (!std::isfinite(v)) illegalFunctionCall();
    return roundHalfEven(static_cast<double>(v));
}

int pointValue(double v) { return static_cast<int>(std::clamp(v, -kPointLimit, kPointLimit)); }

int resolveColour(int colour) {
    if (colour < -1 || colour > 15) illegalFunctionCall();
    return colour == -1 ? mutableDisplay().currentColour : colour;
}

void finish(int colour, double x, double y) {
    Display& d = mutableDisplay();
    d.penColour = colour;
    d.lastX = pointValue(x);
    d.lastY = pointValue(y);
    ++d.generation;
}

void plot(PagePixels& pixels, double x, double y, int colour) {
    ++work;
    if (x < 0 || y < 0 || x > kMaxX || y > kMaxY) return;
    noteRowsDrawn(static_cast<int>(y), static_cast<int>(y));
    pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(colour);
}

// The pixels of one step range of a line, for end points small enough to step exactly in 64 bits.
// v = v1 + floor((2 k dv + du) / (2 du)) for step k, kept as quotient and remainder so that each
// step is one addition: the same pixels as rounding v at every step.
void rasterIntegerLine(PagePixels& pixels, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                       int colour) {
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    // Walk along u (the longer axis); v follows.
    std::int64_t u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
    std::int64_t u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
    if (u1 > u2) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const std::int64_t uMax = steep ? kScreenHeight - 1 : kScreenWidth - 1;
    const std::int64_t vMax = steep ? kScreenWidth - 1 : kScreenHeight - 1;
    const auto colourByte = static_cast<std::uint8_t>(colour);
    std::uint8_t* const base = pixels.data();
    const std::int64_t uStride = steep ? kScreenWidth : 1, vStride = steep ? 1 : kScreenWidth;
    const std::int64_t du = u2 - u1, dv = v2 - v1;
    ++work;
    {
        // The rows between the ends (more than it draws when the line is clipped).
        const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2), 0);
        const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2), kScreenHeight - 1);
        if (top <= bottom) noteRowsDrawn(static_cast<int>(top), static_cast<int>(bottom));
    }
    if (du == 0) {
        if (u1 >= 0 && u1 <= uMax && v1 >= 0 && v1 <= vMax) base[u1 * uStride + v1 * vStride] = colourByte;
        return;
    }
    std::int64_t first = std::max<std::int64_t>(u1, 0), last = std::min(u2, uMax);
    if (dv == 0) {
        // Level or upright: one run of bytes, or one column.
        if (v1 < 0 || v1 > vMax || first > last) return;
        work += static_cast<std::uint64_t>(last - first + 1);
        if (!steep) {
            std::uint8_t* const p = base + v1 * kScreenWidth + first;
            const auto width = static_cast<std::size_t>(last - first + 1);
            if (width <= 16) {  // the shapes' many short strokes: not worth a call
                for (std::size_t i = 0; i < width; ++i) p[i] = colourByte;
            } else {
                std::memset(p, colourByte, width);
            }
        } else {
            std::uint8_t* p = base + first * kScreenWidth + v1;
            for (std::int64_t u = first; u <= last; ++u, p += kScreenWidth) *p = colourByte;
        }
        return;
    }
    if (v1 < 0 || v1 > vMax || v2 < 0 || v2 > vMax) {
        // Steps where v stays within [-0.5, vMax + 0.5]; one step of slack either way.
        const auto fu1 = static_cast<double>(u1), fv1 = static_cast<double>(v1);
        const auto fdu = static_cast<double>(du), fdv = static_cast<double>(dv);
        const double a = fu1 + (-0.5 - fv1) * fdu / fdv;
        const double b = fu1 + (static_cast<double>(vMax) + 0.5 - fv1) * fdu / fdv;
        first = std::max(first, static_cast<std::int64_t>(std::floor(std::min(a, b))) - 1);
        last = std::min(last, static_cast<std::int64_t>(std::ceil(std::max(a, b))) + 1);
    }
    if (first > last) return;
    work += static_cast<std::uint64_t>(last - first + 1);
    const std::int64_t den = 2 * du, step = 2 * dv;
    std::int64_t q = 0, r = du;  // a line starting on the screen starts at its first point
    if (first != u1) {
        const std::int64_t num = 2 * (first - u1) * dv + du;
        q = num / den;
        r = num % den;
        if (r < 0) {
            r += den;
            --q;
        }
    }
    // u is within the screen; v still needs its check where the range above has slack.
    const auto vLimit = static_cast<std::uint64_t>(vMax);
    for (std::int64_t u = first; u <= last; ++u) {
        const std::int64_t v = v1 + q;
        if (static_cast<std::uint64_t>(v) <= vLimit) base[u * uStride + v * vStride] = colourByte;
        r += step;
        if (r >= den) {
            r -= den;
            ++q;
        } else if (r < 0) {
            r += den;
            --q;
        }
    }
}

// A line between integer points: one pixel per step of the longer axis, the other axis rounded.
// Only the steps whose pixels can land on the screen are walked, so the cost is bounded by the
// screen whatever the end points; the pixels are the same as those of the unclipped line.
void rasterLine(PagePixels& pixels, double x1, double y1, double x2, double y2, int colour) {
    constexpr double kExact = 1 << 30;  // integer end points this small step exactly in 64 bits
    if (std::fabs(x1) <= kExact && std::fabs(y1) <= kExact && std::fabs(x2) <= kExact &&
        std::fabs(y2) <= kExact) {
        rasterIntegerLine(pixels, static_cast<std::int64_t>(x1), static_cast<std::int64_t>(y1),
                          static_cast<std::int64_t>(x2), static_cast<std::int64_t>(y2), colour);
        return;
    }
    const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
    // Walk along u (the longer axis); v follows.
    double u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
    double u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
    if (u1 > u2) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const double uMax = steep ? kMaxY : kMaxX;
    const double vMax = steep ? kMaxX : kMaxY;
    double from = std::max(u1, 0.0);
    double to = std::min(u2, uMax);
    const double du = u2 - u1;
    const double dv = v2 - v1;
    if (du == 0) {
        plot(pixels, steep ? v1 : u1, steep ? u1 : v1, colour);
        return;
    }
    if (dv != 0) {
        // Steps where v stays within [-0.5, vMax + 0.5]; one step of slack either way.
        const double a = u1 + (-0.5 - v1) * du / dv;
        const double b = u1 + (vMax + 0.5 - v1) * du / dv;
        from = std::max(from, std::floor(std::min(a, b)) - 1);
        to = std::min(to, std::ceil(std::max(a, b)) + 1);
    } else if (v1 < 0 || v1 > vMax) {
        return;
    }
    if (from <= to) work += static_cast<std::uint64_t>(to - from + 1);
    for (double u = from; u <= to; u += 1) {
        const double v = std::floor(v1 + (u - u1) * dv / du + 0.5);
        if (steep)
            plot(pixels, v, u, colour);
        else
            plot(pixels, u, v, colour);
    }
}

void spanFill(PagePixels& pixels, double x1, double y1, double x2, double y2, int colour) {
    const double left = std::max(std::min(x1, x2), 0.0), right = std::min(std::max(x1, x2), kMaxX);
    const double top = std::max(std::min(y1, y2), 0.0), bottom = std::min(std::max(y1, y2), kMaxY);
    if (left > right || top > bottom) return;
    work += static_cast<std::uint64_t>((right - left + 1) * (bottom - top + 1));
    noteRowsDrawn(static_cast<int>(top), static_cast<int>(bottom));
    if (left == right) {  // the upright sides of boxes
        std::uint8_t* p =
            pixels.data() + static_cast<std::size_t>(top) * kScreenWidth + static_cast<std::size_t>(left);
        for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y, p += kScreenWidth)
            *p = static_cast<std::uint8_t>(colour);
        return;
    }
    if (left == 0 && right == kMaxX) {  // whole rows lie end to end: sky and sea in one go
        std::memset(pixels.data() + static_cast<std::size_t>(top) * kScreenWidth, colour,
                    static_cast<std::size_t>(bottom - top + 1) * kScreenWidth);
        return;
    }
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
        auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
        std::fill(row + static_cast<std::ptrdiff_t>(left), row + static_cast<std::ptrdiff_t>(right) + 1,
                  static_cast<std::uint8_t>(colour));
    }
}

constexpr double kTurn = 2 * std::numbers::pi;

// An angle of a point, in [0, 2 pi).
double normaliseAngle(double a) {
    a = std::fmod(a, kTurn);
    if (a < 0) a += kTurn;
    return a;
}

// An arc end, in [0, 2 pi]: a full turn written in single precision (6.2831855) stays a full turn.
double normaliseArcEnd(float angle) {
    const double a = static_cast<double>(angle);
    if (a >= 0 && a <= kTurn + 1e-6) return std::min(a, kTurn);
    return normaliseAngle(a);
}

// An ellipse, or the arc of it from `start` to `end` counter-clockwise as seen on the screen.
// Shallow parts are sampled one pixel per column and steep parts one per row, only over the
// columns and rows of the screen, so the outline is connected and a huge radius costs no more
// than a small one.
void rasterEllipse(PagePixels& pixels, double cx, double cy, double rx, double ry, int colour, bool arc,
                   double start, double end) {
    auto inArc = [&](double t) { return start <= end ? (t >= start && t <= end) : (t >= start || t <= end); };
    // Whole quadrants (with a little slack round their edges) that lie wholly in or wholly out of
    // the arc need no angle per point; only points in the quadrants holding an end do.
    enum Quadrant : std::uint8_t { kLook, kIn, kOut };
    Quadrant quadrants[4] = {kLook, kLook, kLook, kLook};
    if (arc) {
        constexpr double kSlack = 1e-9;
        for (int k = 0; k < 4; ++k) {
            const double lo = k * (std::numbers::pi / 2) - kSlack,
                         hi = (k + 1) * (std::numbers::pi / 2) + kSlack;
            const bool allIn = start <= end ? (lo >= start && hi <= end) : (lo >= start || hi <= end);
            const bool allOut = start <= end ? (hi < start || lo > end) : (hi < start && lo > end);
            quadrants[k] = allIn ? kIn : allOut ? kOut : kLook;
        }
    }
    auto onArc = [&](double dx, double dy) {
        if (!arc) return true;
        // Angle of the point on the unit circle the ellipse was stretched from; y grows downwards.
        const double sy = ry > 0 ? -dy / ry : 0.0;
        const double sx = rx > 0 ? dx / rx : 0.0;
        if (sx != 0 && sy != 0) {
            const Quadrant q = quadrants[sy > 0 ? (sx > 0 ? 0 : 1) : (sx < 0 ? 2 : 3)];
            if (q != kLook) return q == kIn;
        }
        const double t = (sx == 0 && sy == 0) ? 0.0 : normaliseAngle(std::atan2(sy, sx));
        return inArc(t);
    };
    auto put = [&](double dx, double dy) {
        if (onArc(dx, dy)) plot(pixels, cx + dx, cy + dy, colour);
    };
    if (rx < 0.5 && ry < 0.5) {
        put(0, 0);
        return;
    }
    // Nothing to do when the outline lies wholly off the screen: outside the bounding box, or the
    // whole screen inside the ellipse.
    if (cx + rx < -1 || cx - rx > kMaxX + 1 || cy + ry < -1 || cy - ry > kMaxY + 1) return;
    if (rx > 2 && ry > 2) {
        const double shrink = 2;  // pixels of margin inside the outline
        auto deepInside = [&](double x, double y) {
            const double nx = (x - cx) / (rx - shrink), ny = (y - cy) / (ry - shrink);
            return nx * nx + ny * ny < 1;
        };
        if (deepInside(0, 0) && deepInside(kMaxX, 0) && deepInside(0, kMaxY) && deepInside(kMaxX, kMaxY))
            return;
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    // The outline's samples round the centre (ox, oy), over columns [colFirst, colLast] and rows
    // [rowFirst, rowLast]; each goes to put as its offset from the centre.
    auto walk = [&](double ox, double oy, int colFirst, int colLast, int rowFirst, int rowLast, auto&& emit) {
        // Column samples: x offset dx, y on the outline; kept where the outline is shallow. Going
        // out from the centre the outline only gets steeper, so each side stops at its first steep
        // column (every pixel is the same colour, so the order they are set in does not matter).
        const bool flat = ry < 0.5;  // a flat ellipse is all columns
        auto column = [&](int x) {
            const double dx = x - ox;
            const double q = 1 - (dx * dx) / rx2;
            const double dy = roundHalfEven(ry * std::sqrt(std::max(q, 0.0)));
            ++work;
            const bool shallow = ry2 * std::fabs(dx) <= rx2 * std::fabs(dy);
            if (!shallow && !flat) return false;
            emit(dx, dy);
            if (dy != 0) emit(dx, -dy);
            return true;
        };
        if (colFirst <= colLast) {
            const int middle = static_cast<int>(std::clamp(ox, static_cast<double>(colFirst), colLast + 1.0));
            for (int x = middle; x <= colLast && column(x); ++x) {
            }
            for (int x = middle - 1; x >= colFirst && column(x); --x) {
            }
        }
        // Row samples: y offset dy, x on the outline; kept where the outline is steep. Going out
        // from the centre it only gets shallower, so each side stops at its first shallow row.
        const bool thin = rx < 0.5;  // a thin upright ellipse is all rows
        auto row = [&](int y) {
            const double dy = y - oy;
            const double q = 1 - (dy * dy) / ry2;
            const double dx = roundHalfEven(rx * std::sqrt(std::max(q, 0.0)));
            ++work;
            const bool steep = ry2 * std::fabs(dx) > rx2 * std::fabs(dy);
            if (!steep && !thin) return false;
            emit(dx, dy);
            if (dx != 0) emit(-dx, dy);
            return true;
        };
        if (rowFirst <= rowLast) {
            const int middle = static_cast<int>(std::clamp(oy, static_cast<double>(rowFirst), rowLast + 1.0));
            for (int y = middle; y <= rowLast && row(y); ++y) {
            }
            for (int y = middle - 1; y >= rowFirst && row(y); --y) {
            }
        }
    };
    // The outline's offsets from the centre depend on nothing but the radii and the arc, and the
    // same few circles come back every frame: their offsets are kept, the whole outline (what is
    // off the screen is clipped pixel by pixel, as it would be sample by sample).
    constexpr double kKeptRadius = 1024;
    if (rx <= kKeptRadius && ry <= kKeptRadius) {
        struct KeptOutline {
            double rx = -1, ry = -1, start = 0, end = 0;
            bool arc = false;
            std::vector<std::pair<int, int>> offsets;
        };
        static std::array<KeptOutline, 16> kept;
        static std::size_t nextSlot = 0;
        const double keyStart = arc ? start : 0, keyEnd = arc ? end : 0;
        KeptOutline* outline = nullptr;
        for (KeptOutline& k : kept) {
            if (k.rx == rx && k.ry == ry && k.arc == arc && k.start == keyStart && k.end == keyEnd) {
                outline = &k;
                break;
            }
        }
        if (outline == nullptr) {
            outline = &kept[nextSlot];
            nextSlot = (nextSlot + 1) % kept.size();
            outline->rx = rx;
            outline->ry = ry;
            outline->arc = arc;
            outline->start = keyStart;
            outline->end = keyEnd;
            outline->offsets.clear();
            const int fx = static_cast<int>(std::floor(rx)), fy = static_cast<int>(std::floor(ry));
            walk(0.0, 0.0, -fx, fx, -fy, fy, [&](double dx, double dy) {
                if (onArc(dx, dy)) outline->offsets.emplace_back(static_cast<int>(dx), static_cast<int>(dy));
            });
        }
        const auto icx = static_cast<int>(cx), icy = static_cast<int>(cy);
        const auto colourByte = static_cast<std::uint8_t>(colour);
        work += outline->offsets.size();
        {
            // Offsets reach at most the vertical radius rounded up.
            const int reach = static_cast<int>(std::floor(ry)) + 1;
            const int top = std::max(icy - reach, 0), bottom = std::min(icy + reach, kScreenHeight - 1);
            if (top <= bottom) noteRowsDrawn(top, bottom);
        }
        for (const auto& [dx, dy] : outline->offsets) {
            const int x = icx + dx, y = icy + dy;
            if (static_cast<unsigned>(x) < static_cast<unsigned>(kScreenWidth) &&
                static_cast<unsigned>(y) < static_cast<unsigned>(kScreenHeight))
                pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] = colourByte;
        }
        return;
    }
    // Walk screen columns and rows, not offsets: far from the origin an offset plus one is the same number.
    walk(cx, cy, static_cast<int>(std::max(0.0, cx - std::floor(rx))),
         static_cast<int>(std::min(kMaxX, cx + std::floor(rx))),
         static_cast<int>(std::max(0.0, cy - std::floor(ry))),
         static_cast<int>(std::min(kMaxY, cy + std::floor(ry))), put);
}

// The fill from an open seed pixel. Spans are found a run at a time (eight pixels a step where
// none is a border) and filled whole. With kMarks (the border is not the fill colour) spans are
// first filled with a byte no colour has, so pixels already filled end the fill while pixels
// that merely hold the fill colour do not, and get the fill colour at the end; when the border
// is the fill colour, a filled pixel is a border pixel already and spans get their colour at once.
template <bool kMarks>
void fillFrom(std::uint8_t* const page, int sx, int sy, std::uint8_t borderByte, std::uint8_t fillByte) {
    constexpr std::uint8_t kFilling = 0xFF;
    const std::uint8_t writeByte = kMarks ? kFilling : fillByte;
    struct Span {
        std::size_t at, width;
    };
    static std::vector<Span> spans;
    spans.clear();
    // A seed is the first open pixel of a run next to a filled span; it remembers that span (on
    // the row it came from) so the span's own pixels, all filled by then, are not looked at again.
    struct Seed {
        int x, y;
        int fromLeft, fromRight;  // the span it was found next to; empty for the first seed
        int direction;            // the row it came from is y - direction
    };
    static std::vector<Seed> seeds;
    seeds.clear();
    seeds.push_back({sx, sy, 1, 0, 1});
    auto open = [&](std::size_t i) {
        const std::uint8_t p = page[i];
        return kMarks ? (p != borderByte && p != kFilling) : p != borderByte;
    };
    // Eight pixels at once that are neither border nor filled are all open.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t borderWord = kOnes * borderByte, filledWord = kOnes * kFilling;
    auto plainWord = [&](std::size_t i) {
        std::uint64_t w;
        std::memcpy(&w, page + i, sizeof w);
        const std::uint64_t b = w ^ borderWord;
        std::uint64_t hit = (b - kOnes) & ~b;
        if (kMarks) {
            const std::uint64_t f = w ^ filledWord;
            hit |= (f - kOnes) & ~f;
        }
        return hit & kHighs;  // nonzero: a byte is one of them
    };
    // Pushes a seed for every run of open pixels in [from, to] of row rowY.
    auto scan = [&](int rowY, int from, int to, int fromLeft, int fromRight, int direction) {
        const std::size_t row = static_cast<std::size_t>(rowY) * kScreenWidth;
        if (from <= to) work += static_cast<std::uint64_t>(to - from + 1);
        int i = from;
        while (i <= to) {
            while (i <= to && !open(row + static_cast<std::size_t>(i))) ++i;
            if (i > to) return;
            seeds.push_back({i, rowY, fromLeft, fromRight, direction});
            while (i + 8 <= to + 1 && plainWord(row + static_cast<std::size_t>(i)) == 0) i += 8;
            while (i <= to && open(row + static_cast<std::size_t>(i))) ++i;
        }
    };
    int topSpan = kScreenHeight, bottomSpan = -1, topSeed = sy, bottomSeed = sy;
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        topSeed = std::min(topSeed, seed.y);
        bottomSeed = std::max(bottomSeed, seed.y);
        const std::size_t row = static_cast<std::size_t>(seed.y) * kScreenWidth;
        if (!open(row + static_cast<std::size_t>(seed.x))) continue;
        int left = seed.x, right = seed.x;
        while (left >= 8 && plainWord(row + static_cast<std::size_t>(left - 8)) == 0) left -= 8;
        while (left > 0 && open(row + static_cast<std::size_t>(left - 1))) --left;
        while (right + 8 <= kScreenWidth - 1 && plainWord(row + static_cast<std::size_t>(right + 1)) == 0)
            right += 8;
        while (right < kScreenWidth - 1 && open(row + static_cast<std::size_t>(right + 1))) ++right;
        const auto width = static_cast<std::size_t>(right - left + 1);
        work += 2 * width;  // filled now, and given its colour at the end (counted alike either way)
        std::memset(page + row + static_cast<std::size_t>(left), writeByte, width);
        if (kMarks) spans.push_back({row + static_cast<std::size_t>(left), width});
        topSpan = std::min(topSpan, seed.y);
        bottomSpan = std::max(bottomSpan, seed.y);
        // Onwards, the whole span; back towards the row it came from, only beyond that row's span.
        const int onwards = seed.y + seed.direction, back = seed.y - seed.direction;
        if (onwards >= 0 && onwards < kScreenHeight) scan(onwards, left, right, left, right, seed.direction);
        if (back >= 0 && back < kScreenHeight) {
            if (seed.fromLeft > seed.fromRight) {
                scan(back, left, right, left, right, -seed.direction);
            } else {
                scan(back, left, seed.fromLeft - 1, left, right, -seed.direction);
                scan(back, seed.fromRight + 1, right, left, right, -seed.direction);
            }
        }
    }
    if (kMarks)
        for (const Span& span : spans) std::memset(page + span.at, fillByte, span.width);
    if (topSpan <= bottomSpan) noteRowsDrawn(topSpan, bottomSpan);
    // Each span's rows above and below were looked at.
    noteRowsRead(std::max(topSeed - 1, 0), std::min(bottomSeed + 1, kScreenHeight - 1));
}

}  // namespace

std::uint64_t drawingWork() { return work; }

void addDrawingWork(std::uint64_t pixels) { work += pixels; }

void setPixel(int x, int y, int colour) {
    if (colour < 0 || colour > 15) illegalFunctionCall();
    plot(activePagePixels(), x, y, colour);
    ++mutableDisplay().generation;
}

void setLastPoint(int x, int y) {
    Display& d = mutableDisplay();
    d.lastX = x;
    d.lastY = y;
}

void setPenColour(int colour) {
    if (colour < 0 || colour > 15) illegalFunctionCall();
    mutableDisplay().penColour = colour;
}

void drawLine(float x1, float y1, float x2, float y2, int colour) {
    const int c = resolveColour(colour);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        illegalFunctionCall();
    const double ax = roundHalfEven(x1), ay = roundHalfEven(y1);
    const double bx = roundHalfEven(x2), by = roundHalfEven(y2);
    rasterLine(activePagePixels(), ax, ay, bx, by, c);
    finish(c, bx, by);
}

void drawPixelLine(int x1, int y1, int x2, int y2) {
    Display& d = mutableDisplay();
    rasterIntegerLine(d.pages[static_cast<std::size_t>(d.activePage)].pixels, x1, y1, x2, y2, d.penColour);
    d.lastX = x2;
    d.lastY = y2;
    ++d.generation;
}

void drawBox(float x1, float y1, float x2, float y2, int colour) {
    const int c = resolveColour(colour);
    const double ax = roundCoordinate(x1), ay = roundCoordinate(y1);
    const double bx = roundCoordinate(x2), by = roundCoordinate(y2);
    PagePixels& pixels = activePagePixels();
    spanFill(pixels, ax, ay, bx, ay, c);
    spanFill(pixels, ax, by, bx, by, c);
    spanFill(pixels, ax, ay, ax, by, c);
    spanFill(pixels, bx, ay, bx, by, c);
    finish(c, bx, by);
}

void fillBox(float x1, float y1, float x2, float y2, int colour) {
    const int c = resolveColour(colour);
    const double ax = roundCoordinate(x1), ay = roundCoordinate(y1);
    const double bx = roundCoordinate(x2), by = roundCoordinate(y2);
    spanFill(activePagePixels(), ax, ay, bx, by, c);
    finish(c, bx, by);
}

void drawCircle(float cx, float cy, float radius, int colour) {
    drawCircle(cx, cy, radius, colour, 0.0f, 0.0f, kDefaultAspect);
}

void drawCircle(float cx, float cy, float radius, int colour, float start, float end, float aspect) {
    const int c = resolveColour(colour);
    const double x = roundCoordinate(cx), y = roundCoordinate(cy);
    if (!std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(aspect))
        illegalFunctionCall();
    const double r = std::fabs(static_cast<double>(radius));
    const double a = std::fabs(static_cast<double>(aspect));
    double rx = r, ry = r * a;
    if (a > 1) {
        ry = r;
        rx = r / a;
    }
    // Equal start and end (the full-circle call passes 0 and 0) mean the whole ellipse.
    const bool arc = start != end;
    rasterEllipse(activePagePixels(), x, y, rx, ry, c, arc, normaliseArcEnd(start), normaliseArcEnd(end));
    finish(c, x, y);
}

void floodFill(float x, float y, int fillColour, int borderColour) {
    const int fill = resolveColour(fillColour);
    if (borderColour < -1 || borderColour > 15) illegalFunctionCall();
    const int border = borderColour == -1 ? fill : borderColour;
    const double sx = roundCoordinate(x), sy = roundCoordinate(y);
    finish(fill, sx, sy);
    if (sx < 0 || sy < 0 || sx > kMaxX || sy > kMaxY) return;
    std::uint8_t* const page = activePagePixels().data();
    const int px = static_cast<int>(sx), py = static_cast<int>(sy);
    const auto borderByte = static_cast<std::uint8_t>(border);
    const auto fillByte = static_cast<std::uint8_t>(fill);
    noteRowsRead(py, py);
    if (page[static_cast<std::size_t>(py) * kScreenWidth + static_cast<std::size_t>(px)] == borderByte)
        return;
    if (border == fill)
        fillFrom<false>(page, px, py, borderByte, fillByte);
    else
        fillFrom<true>(page, px, py, borderByte, fillByte);
}

}  // namespace platform
