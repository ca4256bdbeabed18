#pragma once
// The program's version, for --version: "marvolantica 1.0.0", and the git description of the
// checkout it was built from, when there was one ("marvolantica 1.0.0 (v1.0.0-12-gabc1234)").
#include <string>

namespace hosts {

std::string versionLine();

}  // namespace hosts
