// Arbitrary bytes as command strings, one per line, drawn one after the other on a page. Within a
// line the byte 0x1F starts a new piece from another "file", as the battle joins its prefix and a
// shape from the data; each line is drawn twice, so that pieces kept from the first drawing are
// replayed by the second.
#include <cstddef>
#include <cstdint>
#include <string>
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
            std::string text;
            std::vector<platform::ShapeSegment> segments{{0, {"fuzz.zel", line}}};
            for (char c : input.substr(start, end - start)) {
                if (c == '\x1f') {
                    segments.push_back({text.size(), {"piece.zel", static_cast<int>(segments.size())}});
                } else {
                    text.push_back(c);
                }
            }
            for (int pass = 0; pass < 2; ++pass) platform::drawShape(text, segments);
            start = end + 1;
            ++line;
        }
    });
    return 0;
}
