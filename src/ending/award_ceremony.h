#pragma once
// The medal ceremony after a completed mission: the award's name, and the medal turning about its
// vertical axis while it slides across the screen, until ESC.
#include <string>

#include "platform/game_texts.h"

namespace ending {

struct CeremonyState {
    float medalX = 0;      // screen x of the medal's centre line
    float holdCount = 0;   // steps spent at x 320 since the medal last arrived there
    float spinAngle = 0;   // degrees
    float spinFactor = 0;  // horizontal scale of the figure; negative draws it mirrored
};

// The name printed at the top; empty for a combination no table row lists.
std::string awardName(int family, int grade, platform::Language language);

// One step of the motion: slide (holding a while at 320, wrapping from 680 to 0) and turn.
void advanceMedal(CeremonyState& ceremony);

// Where the name is printed: row 1 from column 5, a naval cross's a row lower, from column 1.
constexpr int kAwardNameRow = 1;
constexpr int kAwardNameColumn = 5;

// Runs on page 1 with page 0 on display, copying after every step; returns when ESC is read.
void awardCeremony(int family, int grade, platform::Language language);

}  // namespace ending
