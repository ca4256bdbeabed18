// Arbitrary file contents read with a mix of whole lines and numeric fields. The first byte
// chooses the mix, so the fuzzer explores both readers and their interplay.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned mix = data[0];
    fuzzsupport::writeFile("fuzz.txt", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    fuzzsupport::runIsolated([&] {
        platform::openTextFile("fuzz.txt");
        // Every read consumes input or fails, so this ends; the bound only keeps runs short.
        for (unsigned i = 0; i < 100000; ++i) {
            if ((mix >> (i % 8)) & 1u) {
                (void)platform::readNumber();
            } else {
                (void)platform::readLine();
            }
        }
    });
    return 0;
}
