#pragma once
// The browser build has no libpng (nothing may be downloaded, and Debian ships none for
// WebAssembly). This stands in for the few libpng calls the hosts make, so that they compile
// unchanged: the same PNG chunks and pixels, the image data in stored (uncompressed) deflate
// blocks. Decoded, a picture is the same as the desktop's; only the file is larger.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#define PNG_LIBPNG_VER_STRING "stand-in"
#define PNG_COLOR_TYPE_RGB 2
#define PNG_COLOR_TYPE_PALETTE 3
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0

using png_byte = std::uint8_t;
using png_uint_32 = std::uint32_t;
using png_const_bytep = const png_byte*;

struct png_color {
    png_byte red = 0, green = 0, blue = 0;
};

struct png_info_stand_in {
    png_uint_32 width = 0, height = 0;
    int colourType = 0;
    std::vector<png_color> palette;
};

struct png_struct_stand_in {
    std::jmp_buf jump;
    std::FILE* out = nullptr;
    png_info_stand_in* info = nullptr;
    std::vector<png_byte> rows;  // filter byte + row, as they come
};

using png_structp = png_struct_stand_in*;
using png_infop = png_info_stand_in*;

png_structp png_create_write_struct(const char* version, void* errorPointer, void* errorFunction,
                                    void* warningFunction);
png_infop png_create_info_struct(png_structp png);
void png_destroy_write_struct(png_structp* png, png_infop* info);
#define png_jmpbuf(png) ((png)->jump)
void png_init_io(png_structp png, std::FILE* out);
void png_set_IHDR(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, int bitDepth,
                  int colourType, int interlace, int compression, int filter);
void png_set_PLTE(png_structp png, png_infop info, const png_color* palette, int count);
void png_write_info(png_structp png, png_infop info);
void png_write_row(png_structp png, png_const_bytep row);
void png_write_end(png_structp png, png_infop info);
