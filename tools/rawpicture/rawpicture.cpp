// rawpicture: converts a PNG into a C++ source holding its pixels, so that
// the desktop program shows the front panel straight from its own data, with
// no decoding and no copy at start-up. The pixels are 32-bit 0xffRRGGBB
// words row by row (the layout of an RGB32 image), aligned as images need.
//
//     rawpicture IN.png NAME OUT.cpp
//
// defines NAME (the pixels), NAMEWidth and NAMEHeight.
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: rawpicture IN.png NAME OUT.cpp\n");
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
    const char* name = argv[2];
    std::FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::fprintf(stderr, "rawpicture: cannot write '%s'\n", argv[3]);
        return 1;
    }
    std::fprintf(out, "// Made by tools/rawpicture from %s at build time.\n#include <cstdint>\n", argv[1]);
    std::fprintf(out, "extern const int32_t %sWidth = %u;\nextern const int32_t %sHeight = %u;\n", name,
                 static_cast<unsigned>(png.width), name, static_cast<unsigned>(png.height));
    std::fprintf(out, "alignas(16) extern const uint32_t %s[] = {\n", name);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Opaque whatever the PNG says: copied, never blended.
        uint32_t v = 0xff000000u | uint32_t{pixels[i + 2]} << 16 | uint32_t{pixels[i + 1]} << 8 | pixels[i];
        std::fprintf(out, "0x%08x,%s", static_cast<unsigned>(v), (i / 4) % 8 == 7 ? "\n" : "");
    }
    std::fprintf(out, "};\n");
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "rawpicture: cannot write '%s'\n", argv[3]);
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
