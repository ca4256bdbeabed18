// Placeholder until the command-string interpreter lands.
#include "platform/shape_strings.h"

namespace platform {

void drawShape(std::string_view, std::span<const ShapeSegment>) {}
void resetShapePen() {}

}  // namespace platform
