#pragma once
// The two hidden keys, for trying out a mission quickly. No screen, help text or manual
// mentions them; they are extended keys (the code after NUL in the key text), far from the
// battle controls so that nobody presses them by chance.
namespace battle {

// F9: all four fixed objects take vehicle shape 8 and so show up on screen and radar.
constexpr char kHiddenShapeKey = 67;
// F10: mission progress jumps to 199, one short of completion; the next sinking ends the mission.
constexpr char kHiddenProgressKey = 68;

// The shape the hidden shape key gives the fixed objects; needs a vehicle table this long.
constexpr float kHiddenShape = 8;

}  // namespace battle
