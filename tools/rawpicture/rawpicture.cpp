// rawpicture: converts a PNG into the desktop program's raw picture format,
// so that the front panel needs no decoding at start-up: width and height
// as 32-bit little-endian values, then the pixels row by row as 32-bit
// little-endian 0xffRRGGBB (the layout of an RGB32 image in memory).
//
//     rawpicture IN.png OUT.raw
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rawpicture IN.png OUT.raw\n");
        return 2;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, argv[1])) {
        std::fprintf(stderr, "rawpicture: cannot read '%s': %s\n", argv[1], png.message);
        return 1;
    }
    png.format = PNG_FORMAT_BGRA;   // bytes B, G, R, A: 0xAARRGGBB in a little-endian word
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "rawpicture: cannot decode '%s': %s\n", argv[1], png.message);
        png_image_free(&png);
        return 1;
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xff;   // opaque: copied, never blended
    uint8_t header[8];
    for (int k = 0; k < 4; ++k) {
        header[k] = static_cast<uint8_t>(png.width >> (8 * k));
        header[4 + k] = static_cast<uint8_t>(png.height >> (8 * k));
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    bool ok = out && std::fwrite(header, 1, sizeof header, out) == sizeof header &&
              std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "rawpicture: cannot write '%s'\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
