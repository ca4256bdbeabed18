#pragma once
// Which medal a completed mission earns, by its mission type.
#include <string>

namespace ending {

struct Award {
    float medal = 0;  // family 1-5 for the ceremony; 0 when the type is unknown
    float grade = 0;
};

// The mission type is compared without regard to case.
Award selectAward(const std::string& missionName);

}  // namespace ending
