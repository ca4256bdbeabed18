// PNG encoding with libpng, for the native builds.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/common/png_writer.h"
#include "platform/palette.h"

namespace hosts {

namespace {

// libpng's own handler prints its message ("libpng error: Write Error") and gives no reason: ours
// keeps the message for the error and leaves the printing to the caller, who names the file.
void keepMessage(png_structp png, png_const_charp message) {
    char* kept = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(kept, 128, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

// One picture through libpng; `rows` gives each row's bytes. libpng reports failure by longjmp,
// so nothing with a destructor lives in this frame.
bool encodePng(std::FILE* file, int width, int height, bool palette, const IndexedRows& rows,
               std::string& error) {
    const int colourType = palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
    char message[128] = "";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, keepMessage, ignoreWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        error = "out of memory";
        return false;
    }
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        // A write that failed left its reason ("No space left on device", "File too large").
        const int code = errno;
        png_destroy_write_struct(&png, &info);
        error = code != 0 ? std::strerror(code) : std::string("the PNG encoder failed: ") + message;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color colours[16];
        for (std::size_t i = 0; i < 16; ++i) {
            colours[i].red = static_cast<png_byte>(platform::kPalette[i] >> 16);
            colours[i].green = static_cast<png_byte>(platform::kPalette[i] >> 8);
            colours[i].blue = static_cast<png_byte>(platform::kPalette[i]);
        }
        png_set_PLTE(png, info, colours, 16);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rows(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace hosts
