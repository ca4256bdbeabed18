#pragma once
// The window's icon: the desktop icon's picture at 64x64, made at build time by marvolantica-icon.

namespace hosts {

constexpr int kWindowIconSize = 64;
extern const unsigned char kWindowIconRgb[kWindowIconSize * kWindowIconSize * 3];  // rows of RGB

}  // namespace hosts
