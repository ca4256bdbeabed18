// Which medal a completed mission earns.
#include "ending/award_selection.h"

#include <array>

namespace ending {

namespace {

struct AwardRow {
    const char* missionType;
    Award award;
};

constexpr std::array<AwardRow, 6> kAwards = {{
    {"patrullaje", {1, 1}},
    {"ataque", {2, 2}},
    {"desembarco", {2, 1}},
    {"defensa", {3, 2}},
    {"escolta", {3, 1}},
    {"reconocimiento", {1, 2}},
}};

std::string lowerCase(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

Award selectAward(const std::string& missionName) {
    const std::string type = lowerCase(missionName);
    Award award;
    for (const AwardRow& row : kAwards) {
        if (type == row.missionType) {
            award = row.award;
        }
    }
    return award;
}

}  // namespace ending
