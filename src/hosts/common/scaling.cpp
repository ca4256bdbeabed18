#include "hosts/common/scaling.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/palette.h"

namespace hosts {

namespace {

// Output row `row` redone: it joins the last band when it follows it, else starts one.
void addRowToBands(std::vector<RowBand>& bands, int row) {
    if (!bands.empty() && bands.back().last == row) {
        bands.back().last = row + 1;
    } else {
        bands.push_back({row, row + 1});
    }
}

// Two colours mixed, `w` of 256 parts of the second; red and blue share one multiply.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w) {
    const auto wb = static_cast<std::uint32_t>(w);
    const std::uint32_t wa = 256 - wb;
    const std::uint32_t rb = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((a & 0x00FF00u) * wa + (b & 0x00FF00u) * wb + 0x008000u) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

void scaleRow(const SharpScaler& s, const std::uint8_t* source, std::uint32_t* out) {
    for (std::size_t x = 0; x < s.columns.size(); ++x) {
        const ScaleTap& t = s.columns[x];
        const std::uint32_t first = 0xFF000000u | platform::kPalette[source[t.first] & 15];
        if (t.weight == 0 || source[t.first] == source[t.second]) {
            out[x] = first;
        } else {
            out[x] = blend(first, 0xFF000000u | platform::kPalette[source[t.second] & 15], t.weight);
        }
    }
}

// The palette as written to the window, opaque.
constexpr std::array<std::uint32_t, 16> kOpaque = [] {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | platform::kPalette[i];
    return colours;
}();

// Source columns [first, last); first == last when none.
struct ColumnSpan {
    int first = 0, last = 0;
};

std::uint64_t word(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// A row's changes are kept as the blocks of 32 source columns that differ from the picture before,
// so that a few changes far apart in a row do not redo everything between them.
constexpr int kBlock = 32;
constexpr int kBlocks = platform::kScreenWidth / kBlock;
static_assert(platform::kScreenWidth % kBlock == 0 && kBlocks < 32);
using BlockMask = std::uint32_t;
constexpr BlockMask kAllBlocks = (BlockMask{1} << kBlocks) - 1;

BlockMask changedBlocks(const std::uint8_t* row, const std::uint8_t* before) {
    if (before == nullptr) return kAllBlocks;
    if (std::memcmp(row, before, platform::kScreenWidth) == 0) return 0;  // most rows, and quickly
    BlockMask mask = 0;
    for (int b = 0; b < kBlocks; ++b) {
        std::uint64_t differ = 0;
        for (int i = b * kBlock; i < (b + 1) * kBlock; i += 8) differ |= word(row + i) ^ word(before + i);
        if (differ != 0) mask |= BlockMask{1} << b;
    }
    return mask;
}

// Calls `f` with each run of neighbouring blocks of `mask`, as source columns.
template <typename F>
void forEachRun(BlockMask mask, F f) {
    while (mask != 0) {
        const int first = std::countr_zero(mask);
        const int last = first + std::countr_one(mask >> first);
        f(ColumnSpan{first * kBlock, last * kBlock});
        mask &= ~((BlockMask{1} << last) - 1);
    }
}

// The next run [first, last) of columns from `from` on where two rows differ; first == last at the end.
ColumnSpan nextDifference(const std::uint8_t* a, const std::uint8_t* b, int from, int end) {
    int first = from;
    while (first + 8 <= end && word(a + first) == word(b + first)) first += 8;
    while (first < end && a[first] == b[first]) ++first;
    int last = first;
    while (last < end && a[last] != b[last]) ++last;
    return {first, last};
}

// The output columns whose taps read any of the source columns of `span`.
ColumnSpan outputColumns(const SharpScaler& s, ColumnSpan span) {
    if (span.first == span.last) return {};
    return {s.firstReading[static_cast<std::size_t>(span.first)],
            s.firstPast[static_cast<std::size_t>(span.last)]};
}

// Output columns [span) of one source row; `factor` > 0 when every output column is a plain copy
// of source column x / factor.
void scaleRowSpan(const SharpScaler& s, int factor, const std::uint8_t* source, std::uint32_t* out,
                  ColumnSpan span) {
    if (factor == 2 && span.first % 2 == 0 && span.last % 2 == 0) {
        // The usual window, 1280 wide: each source pixel is two equal output pixels, one store.
        for (int c = span.first / 2; c < span.last / 2; ++c) {
            const std::uint64_t two = kOpaque[source[c] & 15] * 0x100000001ull;
            std::memcpy(out + 2 * c, &two, sizeof two);
        }
        return;
    }
    if (factor > 0) {
        for (int c = span.first / factor; c < (span.last + factor - 1) / factor; ++c) {
            const std::uint32_t colour = kOpaque[source[c] & 15];
            for (int x = std::max(c * factor, span.first); x < std::min((c + 1) * factor, span.last); ++x)
                out[x] = colour;
        }
        return;
    }
    for (int x = span.first; x < span.last; ++x) {
        const ScaleTap& t = s.columns[static_cast<std::size_t>(x)];
        const std::uint8_t a = source[t.first], b = source[t.second];
        out[x] =
            t.weight == 0 || a == b ? kOpaque[a & 15] : blend(kOpaque[a & 15], kOpaque[b & 15], t.weight);
    }
}

}  // namespace

std::vector<ScaleTap> sharpTaps(int source, int output) {
    std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(output, 0)));
    if (source <= 0 || output <= 0) return taps;
    const int factor = std::max(1, output / source);
    const int enlarged = source * factor;
    for (int o = 0; o < output; ++o) {
        double u = (o + 0.5) * enlarged / output - 0.5;
        u = std::clamp(u, 0.0, static_cast<double>(enlarged - 1));
        const int i0 = static_cast<int>(std::floor(u));
        const int i1 = std::min(i0 + 1, enlarged - 1);
        ScaleTap tap{i0 / factor, i1 / factor, static_cast<int>(std::lround((u - i0) * 256))};
        // Both taps inside one source pixel, or no weight on the second: a plain copy.
        if (tap.first == tap.second || tap.weight == 0) tap = {tap.first, tap.first, 0};
        if (tap.weight == 256) tap = {tap.second, tap.second, 0};
        taps[static_cast<std::size_t>(o)] = tap;
    }
    return taps;
}

void prepareSharpScaler(SharpScaler& s, int width, int height) {
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    s.columns = sharpTaps(platform::kScreenWidth, width);
    s.rows = sharpTaps(platform::kScreenHeight, height);
    // Taps only move right along the row: the output columns that read a source column form a run.
    s.firstReading.assign(platform::kScreenWidth + 1, 0);
    s.firstPast.assign(platform::kScreenWidth + 1, 0);
    for (int c = 0; c <= platform::kScreenWidth; ++c) {
        const auto reading = std::partition_point(s.columns.begin(), s.columns.end(),
                                                  [&](const ScaleTap& t) { return t.second < c; });
        const auto past = std::partition_point(s.columns.begin(), s.columns.end(),
                                               [&](const ScaleTap& t) { return t.first < c; });
        s.firstReading[static_cast<std::size_t>(c)] = static_cast<int>(reading - s.columns.begin());
        s.firstPast[static_cast<std::size_t>(c)] = static_cast<int>(past - s.columns.begin());
    }
}

std::vector<RowBand> scaleSharp(const SharpScaler& s, const platform::PagePixels& picture, std::uint32_t* out,
                                std::size_t pitch, const std::vector<bool>* changedRows) {
    std::vector<RowBand> bands;
    if (s.width <= 0 || s.height <= 0) return bands;
    const auto width = static_cast<std::size_t>(s.width);
    auto changed = [&](int row) {
        return changedRows == nullptr || static_cast<std::size_t>(row) >= changedRows->size() ||
               (*changedRows)[static_cast<std::size_t>(row)];
    };
    // Each source row scaled across once; an output row is a copy of one or a blend of two.
    std::vector<std::uint32_t> upper(width), lower(width);
    int upperRow = -1, lowerRow = -1;
    auto scaled = [&](int row, std::vector<std::uint32_t>& buffer, int& held) {
        if (held != row) {
            scaleRow(s, picture.data() + static_cast<std::size_t>(row) * platform::kScreenWidth,
                     buffer.data());
            held = row;
        }
        return buffer.data();
    };
    for (std::size_t y = 0; y < s.rows.size(); ++y) {
        const ScaleTap& t = s.rows[y];
        if (!changed(t.first) && !changed(t.second)) continue;
        addRowToBands(bands, static_cast<int>(y));
        std::uint32_t* line = out + y * pitch;
        if (upperRow != t.first && lowerRow == t.first) {
            std::swap(upper, lower);
            std::swap(upperRow, lowerRow);
        }
        const std::uint32_t* a = scaled(t.first, upper, upperRow);
        if (t.weight == 0) {
            std::memcpy(line, a, width * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* b = scaled(t.second, lower, lowerRow);
        // Most of a picture is the same colour from one row to the next: only edges need mixing.
        for (std::size_t x = 0; x < width; ++x) line[x] = a[x] == b[x] ? a[x] : blend(a[x], b[x], t.weight);
    }
    return bands;
}

}  // namespace hosts

namespace hosts {

std::vector<RowBand> scaleSharpChanges(SharpScaler& s, const platform::PagePixels& picture,
                                       const platform::PagePixels* before, std::uint32_t* out,
                                       std::size_t pitch, const platform::RowsDrawn* rows) {
    std::vector<RowBand> bands;
    if (s.width <= 0 || s.height <= 0) return bands;
    constexpr int kRows = platform::kScreenHeight;
    auto sourceRow = [](const platform::PagePixels& p, int row) {
        return p.data() + static_cast<std::size_t>(row) * platform::kScreenWidth;
    };
    std::array<BlockMask, kRows> changed;
    for (int row = 0; row < kRows; ++row) {
        const bool drawn = before == nullptr || rows == nullptr || (row >= rows->top && row <= rows->bottom);
        changed[static_cast<std::size_t>(row)] =
            drawn ? changedBlocks(sourceRow(picture, row),
                                  before != nullptr ? sourceRow(*before, row) : nullptr)
                  : BlockMask{0};
    }
    auto changedAt = [&](int row) {
        return row < 0 || row >= kRows ? BlockMask{0} : changed[static_cast<std::size_t>(row)];
    };
    // Whether a row is the same as the one below, found when first needed.
    std::array<std::int8_t, kRows> sameAsBelow;
    sameAsBelow.fill(-1);
    auto sameRows = [&](int row) {
        std::int8_t& same = sameAsBelow[static_cast<std::size_t>(row)];
        if (same < 0) {
            same = std::memcmp(sourceRow(picture, row), sourceRow(picture, row + 1),
                               platform::kScreenWidth) == 0;
        }
        return same == 1;
    };

    int factor = s.width % platform::kScreenWidth == 0 ? s.width / platform::kScreenWidth : 0;
    if (factor > 0 &&
        std::any_of(s.columns.begin(), s.columns.end(), [](const ScaleTap& t) { return t.weight != 0; })) {
        factor = 0;
    }
    // A source row is scaled once, over every column an output row made from it may need: its
    // own changes and its neighbours', since an output row may mix it with either.
    const auto width = static_cast<std::size_t>(s.width);
    s.upper.resize(width);
    s.lower.resize(width);
    int upperRow = -1, lowerRow = -1;
    auto scaled = [&](int row, std::vector<std::uint32_t>& buffer, int& held) {
        if (held != row) {
            forEachRun(changedAt(row - 1) | changedAt(row) | changedAt(row + 1), [&](ColumnSpan run) {
                scaleRowSpan(s, factor, sourceRow(picture, row), buffer.data(), outputColumns(s, run));
            });
            held = row;
        }
        return buffer.data();
    };
    for (std::size_t y = 0; y < s.rows.size(); ++y) {
        const ScaleTap& t = s.rows[y];
        const BlockMask mask = changedAt(t.first) | changedAt(t.second);
        if (mask == 0) continue;
        addRowToBands(bands, static_cast<int>(y));
        std::uint32_t* line = out + y * pitch;
        if (upperRow != t.first && lowerRow == t.first) {
            std::swap(s.upper, s.lower);
            std::swap(upperRow, lowerRow);
        }
        const std::uint32_t* a = scaled(t.first, s.upper, upperRow);
        // Rows that repeat the one above (most rows of a whole-pixel enlargement, and a blend of
        // two equal rows) are copies; a blend of two different rows is a copy of the upper one,
        // then a blend where the two differ.
        const bool mixed = t.weight != 0 && t.first != t.second && !sameRows(t.first);
        const std::uint32_t* b = mixed ? scaled(t.second, s.lower, lowerRow) : nullptr;
        const std::uint8_t* upperSource = sourceRow(picture, t.first);
        const std::uint8_t* lowerSource = sourceRow(picture, t.second);
        forEachRun(mask, [&](ColumnSpan run) {
            const ColumnSpan span = outputColumns(s, run);
            if (span.first == span.last) return;
            std::memcpy(line + span.first, a + span.first,
                        static_cast<std::size_t>(span.last - span.first) * sizeof(std::uint32_t));
            if (!mixed) return;
            const int from = s.columns[static_cast<std::size_t>(span.first)].first;
            const int to = s.columns[static_cast<std::size_t>(span.last - 1)].second + 1;
            for (ColumnSpan differ = nextDifference(upperSource, lowerSource, from, to);
                 differ.first < differ.last;
                 differ = nextDifference(upperSource, lowerSource, differ.last, to)) {
                const ColumnSpan columns = outputColumns(s, differ);
                for (int x = std::max(columns.first, span.first); x < std::min(columns.last, span.last);
                     ++x) {
                    const std::uint32_t au = a[x], bl = b[x];
                    line[x] = au == bl ? au : blend(au, bl, t.weight);
                }
            }
        });
    }
    return bands;
}

}  // namespace hosts
