// With libpng's simplified API, which does its own error recovery.
#include "png_io.h"
#include <png.h>
#include <cstring>

// Moves whole RGB rasters between memory and PNG files through a png_image control structure,
// reporting failures as the path plus libpng's message. Reading takes two steps, since the buffer
// can be sized only once the header is known.
bool ReadRgbPng(const std::string& path, RgbImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "cannot read '" + path + "': " + png.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on it: 320 x 240 gives 230400 bytes.
    png.format = PNG_FORMAT_RGB;
    RgbImage read;
    read.width = png.width;
    read.height = png.height;
    read.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, read.rgb.data(), 0, nullptr)) {
        error = "cannot decode '" + path + "': " + png.message;
        png_image_free(&png);
        return false;
    }
    // Reached only on success, so a failed read leaves the caller's image untouched.
    image = std::move(read);
    return true;
}

bool WriteRgbPng(const std::string& path, const RgbImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
        error = "cannot write '" + path + "': " + png.message;
        return false;
    }
    return true;
}
