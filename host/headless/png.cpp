// PNG snapshots of the LCD, written with libpng.
#include "headless.h"
#include "host.h"
#include <png.h>
#include <cstdio>
#include <vector>

bool WriteLcdPng(const std::string& path, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write '" + path + "'";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "cannot encode '" + path + "'";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, LcdWidth, LcdHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(LcdWidth * 3);
    for (int y = 0; y < LcdHeight; ++y) {
        for (int x = 0; x < LcdWidth; ++x) {
            uint32_t v = ShownPage == 0 ? LcdRgb[static_cast<size_t>(y) * LcdWidth + x] : 0;
            row[x * 3 + 0] = static_cast<png_byte>((v >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<png_byte>((v >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<png_byte>(v & 0xff);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fclose(f) == 0;
    if (!ok) error = "cannot write '" + path + "'";
    return ok;
}
