// Arbitrary bytes as command strings, one per line, drawn one after the other on a page.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/screen.h"
#include "platform/shape_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzzsupport::runIsolated([&] {
        platform::setGraphicsMode(1, 0);
        std::size_t start = 0;
        int line = 1;
        while (start <= input.size()) {
            std::size_t end = input.find('\n', start);
            if (end == std::string_view::npos) end = input.size();
            const platform::ShapeSegment segment{0, {"fuzz.zel", line}};
            platform::drawShape(input.substr(start, end - start), std::span(&segment, 1));
            start = end + 1;
            ++line;
        }
    });
    return 0;
}
