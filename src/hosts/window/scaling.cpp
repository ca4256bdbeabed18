#include "hosts/window/scaling.h"

#include <algorithm>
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
