#pragma once
// The command line's arguments as UTF-8, the program's name left out. On Windows they are read
// wide (GetCommandLineW), the standard streams are put in binary mode, so that a picture written
// to standard output is the same bytes as on Linux, and the window started from a command prompt
// writes its messages there.
#include <string>
#include <vector>

namespace hosts {

std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace hosts
