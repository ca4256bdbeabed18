#pragma once
// Where the 640x350 picture goes in the window or the page: shown at 4:3, the way the monitors of its day
// showed it (each pixel 480/350 as tall as it is wide), letterboxed in black, scaled sharply.
// Shared by the window and the browser host; no SDL or browser here, so it is tested headless.

namespace hosts {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// The largest 4:3 rectangle centred in an output of the given size.
PixelRect letterbox(int outputWidth, int outputHeight);

// Whole-number enlargement of the picture that fits inside `target` (at least 1 each way).
// The picture is first enlarged by these factors without smoothing; only the remaining fraction
// (less than one source pixel) is left to linear filtering, so every row keeps the same height.
struct SharpFactors {
    int x = 1, y = 1;
    bool operator==(const SharpFactors&) const = default;
};
SharpFactors sharpFactors(const PixelRect& target);

// The window for a desktop whose usable area (less the window's borders) is given:
// 1280x960 if it fits, else the largest 4:3 size that does (never below 320x240).
WindowSize defaultWindowSize(int usableWidth, int usableHeight);
// The window for --scale N: 640N x 480N.
WindowSize scaledWindowSize(int scale);

// Where a window of the `requested` size (from --scale, or a size remembered from before) goes on a
// desktop whose usable area is `usable` (less the window's borders, if known): as requested if it
// fits, else shrunk at its own aspect to the largest size that does (never below 320x240), and
// centred, its top-left corner never off the area.
PixelRect fitWindowToDesktop(WindowSize requested, PixelRect usable);

}  // namespace hosts
