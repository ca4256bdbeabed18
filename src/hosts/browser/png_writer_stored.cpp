// PNG encoding for the browser build, which has no libpng (nor zlib): the picture's rows in
// uncompressed ("stored") zlib blocks, which every PNG reader takes. A page's screenshots are few
// and small next to what the browser downloads anyway.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "hosts/common/png_writer.h"
#include "platform/palette.h"

namespace hosts {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The finished CRC-32, final inversion included, so writeChunk stores it as it is. The table is
// built once, at the first call.
std::uint32_t crcOf(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void putBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void writeChunk(Bytes& file, const char* type, const Bytes& data) {
    putBig32(file, static_cast<std::uint32_t>(data.size()));
    // Remembers where the type begins, since the CRC runs from there to the end of the data and
    // leaves out the length before it.
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    putBig32(file, crcOf(file.data() + typeAt, file.size() - typeAt));
}

// A zlib stream of stored blocks, with its Adler-32.
Bytes storedZlib(const Bytes& data) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    // A size of 65535 is the most a stored block's 16-bit length can hold. A 320 by 200 RGB
    // picture has 961 * 200 = 192200 bytes with its filter bytes, so it takes two full blocks and
    // a last one of 61130. Empty data still gives one final block of size 0.
    do {
        const std::size_t size = std::min<std::size_t>(65535, data.size() - at);
        const bool last = at + size == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size));
        out.push_back(static_cast<std::uint8_t>(~size >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < data.size());
    // Both sums stay below 65521, so each fits its 16-bit half of the checksum. The single byte 1
    // gives a = 2 and b = 2, stored as 00 02 00 02.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

// Builds the whole PNG in memory, then writes it to `file` in one call, so `error` is set only
// when that write falls short. The stream is neither flushed nor closed here: that stays with the
// caller, who learns of a late write error only then.
bool encodePng(std::FILE* file, int width, int height, bool palette, const IndexedRows& rows,
               std::string& error) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample, then colour type 3 (palette) or 2 (RGB); the zeros are the compression,
    // filter and interlace methods.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(palette ? 3 : 2), 0, 0, 0});
    writeChunk(png, "IHDR", header);
    if (palette) {
        Bytes colours;
        // Each colour is packed as 0xRRGGBB, so 0x102030 becomes the bytes 10 20 30. PLTE has to
        // come before IDAT.
        for (std::uint32_t c : platform::kPalette) {
            colours.insert(colours.end(), {static_cast<std::uint8_t>(c >> 16),
                                           static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
        }
        writeChunk(png, "PLTE", colours);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (palette ? 1 : 3);
    Bytes image;
    image.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        image.push_back(0);  // no filter, as libpng chooses for palette pictures
        // The row is copied before the next one is asked for, and must hold at least rowBytes
        // bytes: one a pixel with a palette, three without.
        const std::uint8_t* row = rows(y);
        image.insert(image.end(), row, row + rowBytes);
    }
    writeChunk(png, "IDAT", storedZlib(image));
    writeChunk(png, "IEND", {});
    // Cleared first, so that an error left by some earlier call is not reported as the reason for
    // this one.
    errno = 0;
    if (std::fwrite(png.data(), 1, png.size(), file) != png.size()) {
        error = errno != 0 ? std::strerror(errno) : "could not write the PNG";
        return false;
    }
    return true;
}

}  // namespace hosts
