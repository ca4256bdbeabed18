/*
 * Computes the sizes and positions of the picture and the window, in whole pixels and without any
 * state. letterbox places the picture in an output, and sharpFactors takes such a rectangle to
 * find how far it can be enlarged evenly. The other functions choose a window: a default, one by
 * scale, or a requested one fitted to the desktop.
 */
#include "hosts/common/layout.h"

#include <algorithm>

#include "platform/screen.h"

namespace hosts {

PixelRect letterbox(int outputWidth, int outputHeight) {
    // An output without area gives an empty rectangle.
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    int w = outputWidth;
    int h = outputHeight;
    // Compare in 64 bits: 4:3 means w * 3 == h * 4.
    if (static_cast<long long>(outputWidth) * 3 > static_cast<long long>(outputHeight) * 4) {
        // Too wide, so the height decides: 1920x1080 gives w = 4321 / 3 = 1440 and bars of 240 at
        // each side.
        w = static_cast<int>((static_cast<long long>(outputHeight) * 4 + 1) / 3);  // nearest
        w = std::min(w, outputWidth);
    } else {
        h = static_cast<int>((static_cast<long long>(outputWidth) * 3 + 2) / 4);
        h = std::min(h, outputHeight);
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

SharpFactors sharpFactors(const PixelRect& target) {
    return {std::max(1, target.w / platform::kScreenWidth), std::max(1, target.h / platform::kScreenHeight)};
}

WindowSize defaultWindowSize(int usableWidth, int usableHeight) {
    constexpr WindowSize kPreferred{1280, 960};
    constexpr WindowSize kSmallest{320, 240};
    if (usableWidth >= kPreferred.w && usableHeight >= kPreferred.h) return kPreferred;
    // Whole multiples of 4x3 so the window is exactly 4:3.
    int units = std::min(usableWidth / 4, usableHeight / 3);
    // The minimum wins even when the desktop is smaller.
    units = std::max(units, kSmallest.w / 4);
    return {units * 4, units * 3};
}

WindowSize scaledWindowSize(int scale) { return {640 * scale, 480 * scale}; }

PixelRect fitWindowToDesktop(WindowSize requested, PixelRect usable) {
    constexpr WindowSize kSmallest{320, 240};
    long long w = std::max(requested.w, kSmallest.w), h = std::max(requested.h, kSmallest.h);
    // An unknown (empty) usable area leaves the requested size alone. Otherwise 1280x960 on
    // 1000x900 becomes 1000x750.
    if (usable.w > 0 && usable.h > 0 && (w > usable.w || h > usable.h)) {
        // In 64 bits: the side that runs out first sets the size, the other follows the aspect.
        if (w * usable.h > h * usable.w) {
            h = h * usable.w / w;
            w = usable.w;
        } else {
            w = w * usable.h / h;
            h = usable.h;
        }
        w = std::max<long long>(w, kSmallest.w);
        h = std::max<long long>(h, kSmallest.h);
    }
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    return {usable.x + std::max(0, (usable.w - width) / 2), usable.y + std::max(0, (usable.h - height) / 2),
            width, height};
}

}  // namespace hosts
