/*
 * Gathers a picture's size, palette and rows in memory, and builds and writes the whole PNG in one
 * go when png_write_end is called. The write struct holds the rows and a pointer to the info
 * struct, where the size, colour type and palette are kept. The size and colour type must be set
 * before the first row, because they decide how many bytes are read from it. A short write leaves
 * through longjmp, so the caller must have called setjmp on the struct's jump buffer by then.
 */
#include "png.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Returns the running CRC-32 without its final inversion, so that a result can be passed back as
// `crc` to go on with more bytes; writeChunk does the inversion.
std::uint32_t crcOf(const png_byte* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void putBig32(std::vector<png_byte>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<png_byte>(value >> shift));
}

void writeChunk(std::vector<png_byte>& file, const char* type, const std::vector<png_byte>& data) {
    // The length counts the data alone, while the CRC at the end covers the type and the data but
    // not the length.
    putBig32(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    putBig32(file, crcOf(file.data() + typeAt, file.size() - typeAt) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored blocks, with its Adler-32.
std::vector<png_byte> storedZlib(const std::vector<png_byte>& data) {
    std::vector<png_byte> out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty data still gets the final block a deflate stream must
    // have. 70000 bytes make two blocks, of 65535 and 4465 bytes, and only the second is marked
    // last.
    do {
        const std::size_t size = std::min<std::size_t>(65535, data.size() - at);
        const bool last = at + size == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<png_byte>(size));
        out.push_back(static_cast<png_byte>(size >> 8));
        // A stored block gives its size low byte first, then the size's complement, which a
        // decoder checks: 4465 (0x1171) is written 71 11 8E EE.
        out.push_back(static_cast<png_byte>(~size));
        out.push_back(static_cast<png_byte>(~size >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < data.size());
    std::uint32_t a = 1, b = 0;
    for (png_byte byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

[[noreturn]] void fail(png_structp png) { std::longjmp(png->jump, 1); }

}  // namespace

png_structp png_create_write_struct(const char*, void*, void*, void*) { return new png_struct_stand_in; }

// The info is also hung on the write struct here, but it is freed only through
// png_destroy_write_struct's second argument.
png_infop png_create_info_struct(png_structp png) {
    if (png == nullptr) return nullptr;
    png->info = new png_info_stand_in;
    return png->info;
}

void png_destroy_write_struct(png_structp* png, png_infop* info) {
    if (info != nullptr) {
        delete *info;
        *info = nullptr;
    }
    if (png != nullptr) {
        delete *png;
        *png = nullptr;
    }
}

void png_init_io(png_structp png, std::FILE* out) { png->out = out; }

void png_set_IHDR(png_structp, png_infop info, png_uint_32 width, png_uint_32 height, int, int colourType,
                  int, int, int) {
    info->width = width;
    info->height = height;
    info->colourType = colourType;
}

void png_set_PLTE(png_structp, png_infop info, const png_color* palette, int count) {
    info->palette.assign(palette, palette + count);
}

void png_write_info(png_structp png, png_infop info) { png->info = info; }

void png_write_row(png_structp png, png_const_bytep row) {
    // The width is in pixels at 8 bits a sample: a row of 320 takes 960 bytes in RGB and 320 with
    // a palette.
    const std::size_t bytes = png->info->width * (png->info->colourType == PNG_COLOR_TYPE_RGB ? 3u : 1u);
    png->rows.push_back(0);  // no filter, as libpng chooses for palette pictures
    png->rows.insert(png->rows.end(), row, row + bytes);
}

void png_write_end(png_structp png, png_infop) {
    const png_info_stand_in& info = *png->info;
    std::vector<png_byte> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<png_byte> header;
    putBig32(header, info.width);
    putBig32(header, info.height);
    header.insert(header.end(), {8, static_cast<png_byte>(info.colourType), 0, 0, 0});
    writeChunk(file, "IHDR", header);
    if (info.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_byte> palette;
        for (const png_color& c : info.palette) palette.insert(palette.end(), {c.red, c.green, c.blue});
        writeChunk(file, "PLTE", palette);
    }
    writeChunk(file, "IDAT", storedZlib(png->rows));
    writeChunk(file, "IEND", {});
    if (std::fwrite(file.data(), 1, file.size(), png->out) != file.size()) fail(png);
}
