#include "hosts/window/scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/palette.h"

namespace hosts {

namespace {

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

// Source columns [first, last) of a row that differ from the picture before; first == last when none.
struct ColumnSpan {
    int first = 0, last = 0;
};

ColumnSpan changedColumns(const std::uint8_t* row, const std::uint8_t* before) {
    if (before == nullptr) return {0, platform::kScreenWidth};
    if (std::memcmp(row, before, platform::kScreenWidth) == 0) return {};
    // Eight columns at a time to the first and last words that differ, then byte by byte.
    auto word = [](const std::uint8_t* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    int first = 0, last = platform::kScreenWidth;
    while (word(row + first) == word(before + first)) first += 8;
    while (row[first] == before[first]) ++first;
    while (word(row + last - 8) == word(before + last - 8)) last -= 8;
    while (row[last - 1] == before[last - 1]) --last;
    return {first, last};
}

// The next run [first, last) of columns from `from` on where two rows differ; first == last at the end.
ColumnSpan nextDifference(const std::uint8_t* a, const std::uint8_t* b, int from, int end) {
    auto word = [](const std::uint8_t* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    int first = from;
    while (first + 8 <= end && word(a + first) == word(b + first)) first += 8;
    while (first < end && a[first] == b[first]) ++first;
    int last = first;
    while (last < end && a[last] != b[last]) ++last;
    return {first, last};
}

ColumnSpan join(ColumnSpan a, ColumnSpan b) {
    if (a.first == a.last) return b;
    if (b.first == b.last) return a;
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

// The output columns whose taps read any of the source columns of `span`.
ColumnSpan outputColumns(const std::vector<ScaleTap>& columns, ColumnSpan span) {
    if (span.first == span.last) return {};
    const auto from = std::partition_point(columns.begin(), columns.end(),
                                           [&](const ScaleTap& t) { return t.second < span.first; });
    const auto to = std::partition_point(from, columns.end(), [&](const ScaleTap& t) { return t.first < span.last; });
    return {static_cast<int>(from - columns.begin()), static_cast<int>(to - columns.begin())};
}

// Output columns [span) of one source row; `factor` > 0 when every output column is a plain copy
// of source column x / factor.
void scaleRowSpan(const SharpScaler& s, int factor, const std::uint8_t* source, std::uint32_t* out, ColumnSpan span) {
    if (factor > 0) {
        for (int c = span.first / factor; c < (span.last + factor - 1) / factor; ++c) {
            const std::uint32_t colour = kOpaque[source[c] & 15];
            for (int x = std::max(c * factor, span.first); x < std::min((c + 1) * factor, span.last); ++x) out[x] = colour;
        }
        return;
    }
    for (int x = span.first; x < span.last; ++x) {
        const ScaleTap& t = s.columns[static_cast<std::size_t>(x)];
        const std::uint8_t a = source[t.first], b = source[t.second];
        out[x] = t.weight == 0 || a == b ? kOpaque[a & 15] : blend(kOpaque[a & 15], kOpaque[b & 15], t.weight);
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
            scaleRow(s, picture.data() + static_cast<std::size_t>(row) * platform::kScreenWidth, buffer.data());
            held = row;
        }
        return buffer.data();
    };
    for (std::size_t y = 0; y < s.rows.size(); ++y) {
        const ScaleTap& t = s.rows[y];
        if (!changed(t.first) && !changed(t.second)) continue;
        const int outRow = static_cast<int>(y);
        if (!bands.empty() && bands.back().last == outRow) {
            bands.back().last = outRow + 1;
        } else {
            bands.push_back({outRow, outRow + 1});
        }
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

std::vector<RowBand> scaleSharpChanges(const SharpScaler& s, const platform::PagePixels& picture,
                                       const platform::PagePixels* before, std::uint32_t* out, std::size_t pitch) {
    std::vector<RowBand> bands;
    if (s.width <= 0 || s.height <= 0) return bands;
    constexpr int kRows = platform::kScreenHeight;
    auto sourceRow = [](const platform::PagePixels& p, int row) {
        return p.data() + static_cast<std::size_t>(row) * platform::kScreenWidth;
    };
    std::vector<ColumnSpan> changed(kRows);
    for (int row = 0; row < kRows; ++row) {
        changed[static_cast<std::size_t>(row)] =
            changedColumns(sourceRow(picture, row), before != nullptr ? sourceRow(*before, row) : nullptr);
    }
    auto changedAt = [&](int row) { return changed[static_cast<std::size_t>(std::clamp(row, 0, kRows - 1))]; };

    int factor = s.width % platform::kScreenWidth == 0 ? s.width / platform::kScreenWidth : 0;
    if (factor > 0 && std::any_of(s.columns.begin(), s.columns.end(), [](const ScaleTap& t) { return t.weight != 0; })) {
        factor = 0;
    }
    // A source row is scaled once, over every column an output row made from it may need: its
    // own changes and its neighbours', since an output row may mix it with either.
    const auto width = static_cast<std::size_t>(s.width);
    std::vector<std::uint32_t> upper(width), lower(width);
    int upperRow = -1, lowerRow = -1;
    auto scaled = [&](int row, std::vector<std::uint32_t>& buffer, int& held) {
        if (held != row) {
            const ColumnSpan need =
                outputColumns(s.columns, join(join(changedAt(row - 1), changedAt(row)), changedAt(row + 1)));
            scaleRowSpan(s, factor, sourceRow(picture, row), buffer.data(), need);
            held = row;
        }
        return buffer.data();
    };
    for (std::size_t y = 0; y < s.rows.size(); ++y) {
        const ScaleTap& t = s.rows[y];
        const ColumnSpan span = outputColumns(s.columns, join(changedAt(t.first), changedAt(t.second)));
        if (span.first == span.last) continue;
        const int outRow = static_cast<int>(y);
        if (!bands.empty() && bands.back().last == outRow) {
            bands.back().last = outRow + 1;
        } else {
            bands.push_back({outRow, outRow + 1});
        }
        std::uint32_t* line = out + y * pitch + span.first;
        const auto count = static_cast<std::size_t>(span.last - span.first);
        if (upperRow != t.first && lowerRow == t.first) {
            std::swap(upper, lower);
            std::swap(upperRow, lowerRow);
        }
        const std::uint32_t* a = scaled(t.first, upper, upperRow) + span.first;
        // Rows that repeat the one above (most rows of a whole-pixel enlargement, and a blend of
        // two equal rows) are copies.
        if (t.weight == 0 || std::memcmp(sourceRow(picture, t.first), sourceRow(picture, t.second),
                                         platform::kScreenWidth) == 0) {
            std::memcpy(line, a, count * sizeof(std::uint32_t));
            continue;
        }
        // Two different rows mixed: a copy of the upper one, then a blend where the two differ.
        const std::uint32_t* b = scaled(t.second, lower, lowerRow);
        std::memcpy(line, a, count * sizeof(std::uint32_t));
        const std::uint8_t* upperSource = sourceRow(picture, t.first);
        const std::uint8_t* lowerSource = sourceRow(picture, t.second);
        for (ColumnSpan run = nextDifference(upperSource, lowerSource, 0, platform::kScreenWidth); run.first < run.last;
             run = nextDifference(upperSource, lowerSource, run.last, platform::kScreenWidth)) {
            const ColumnSpan columns = outputColumns(s.columns, run);
            for (int x = std::max(columns.first, span.first); x < std::min(columns.last, span.last); ++x) {
                const std::uint32_t au = a[x - span.first], bl = b[x];
                line[x - span.first] = au == bl ? au : blend(au, bl, t.weight);
            }
        }
    }
    return bands;
}

}  // namespace hosts
