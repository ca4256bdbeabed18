// Which medal a completed mission earns.
#include "ending/award_selection.h"

#include <array>

#include "platform/letters.h"

namespace ending {

namespace {

struct AwardRow {
    const char* missionType;
    Award award;
};

// Keys must be in lower case, because the mission name is lowered before an exact, whole-string
// comparison.
constexpr std::array<AwardRow, 6> kAwards = {{
    {"patrullaje", {1, 1}},
    {"ataque", {2, 2}},
    {"desembarco", {2, 1}},
    {"defensa", {3, 2}},
    {"escolta", {3, 1}},
    {"reconocimiento", {1, 2}},
}};

}  // namespace

Award selectAward(const std::string& missionName) {
    const std::string type = platform::lowerLetters(missionName);
    Award award;
    // No key repeats, so at most one row matches and scanning on cannot overwrite it.
    for (const AwardRow& row : kAwards) {
        if (type == row.missionType) {
            award = row.award;
        }
    }
    // An unmatched name leaves both fields 0, for which awardName gives an empty string.
    return award;
}

}  // namespace ending
