#pragma once
// Letter case as the game compares names: only A-Z change, every other byte stays as it is.
#include <string>
#include <string_view>

namespace platform {

// The text with A-Z made a-z.
std::string lowerLetters(std::string_view text);

}  // namespace platform
