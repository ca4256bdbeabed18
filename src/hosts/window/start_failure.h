#pragma once
// Why the window could not start, told where the player looks: on Linux standard error is enough
// (a terminal, or the desktop's log); on Windows a program started from Explorer has neither, so a
// message box says it too (start_failure_windows.cpp).
#include <string>

namespace hosts {

void tellStartFailure(const std::string& message);

}  // namespace hosts
