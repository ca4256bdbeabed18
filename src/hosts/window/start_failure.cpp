/*
 * Drops the message, so calling this shows and writes nothing.
 */
#include "hosts/window/start_failure.h"

namespace hosts {

void tellStartFailure(const std::string&) {}

}  // namespace hosts
