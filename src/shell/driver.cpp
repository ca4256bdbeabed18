// Placeholder until the program shell lands.
#include "shell/driver.h"

#include "platform/errors.h"

namespace shell {

void runProgram() { platform::endProgram(); }

}  // namespace shell
