// rawpicture: converts a PNG into a C++ source holding its pixels as runs of
// one colour, so that the desktop program paints the front panel straight
// from its own data, with no decoding of a file at start-up and a twelfth of
// the memory of its pixels (the panel has 17,000 runs in 170,000 pixels).
//
//     rawpicture IN.png NAME OUT.cpp
//
// defines NAMEWidth and NAMEHeight; NAMEColours, the distinct colours as
// 0xffRRGGBB (the words of an RGB32 image, opaque whatever the PNG says:
// the picture is copied, never blended); NAMERuns, row after row, each run
// a colour's index << 16 | its length (1..65535), no run crossing a row's
// end; and NAMERowRuns, the index of each row's first run and, last, the
// number of runs.
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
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
    const uint32_t width = png.width, height = png.height;
    auto pixel = [&](size_t i) {
        return 0xff000000u | uint32_t{pixels[4 * i + 2]} << 16 | uint32_t{pixels[4 * i + 1]} << 8 | pixels[4 * i];
    };
    // Colours numbered in order of first appearance, so that the output
    // depends on the picture alone.
    std::map<uint32_t, uint32_t> index;
    std::vector<uint32_t> colours, runs, rowRuns;
    for (uint32_t y = 0; y < height; ++y) {
        rowRuns.push_back(static_cast<uint32_t>(runs.size()));
        for (uint32_t x = 0; x < width;) {
            const uint32_t v = pixel(size_t{y} * width + x);
            uint32_t length = 1;
            while (x + length < width && length < 0xffff && pixel(size_t{y} * width + x + length) == v) ++length;
            auto [at, added] = index.emplace(v, static_cast<uint32_t>(colours.size()));
            if (added) colours.push_back(v);
            if (at->second > 0xffff) {
                std::fprintf(stderr, "rawpicture: '%s' has more than 65536 colours\n", argv[1]);
                return 1;
            }
            runs.push_back(at->second << 16 | length);
            x += length;
        }
    }
    rowRuns.push_back(static_cast<uint32_t>(runs.size()));

    const char* name = argv[2];
    std::FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::fprintf(stderr, "rawpicture: cannot write '%s'\n", argv[3]);
        return 1;
    }
    auto table = [&](const char* suffix, const std::vector<uint32_t>& words) {
        std::fprintf(out, "extern const uint32_t %s%s[] = {\n", name, suffix);
        for (size_t i = 0; i < words.size(); ++i)
            std::fprintf(out, "0x%08x,%s", static_cast<unsigned>(words[i]), i % 8 == 7 ? "\n" : "");
        std::fprintf(out, "};\n");
    };
    std::fprintf(out, "// Made by tools/rawpicture from %s at build time.\n#include <cstdint>\n", argv[1]);
    std::fprintf(out, "extern const int32_t %sWidth = %u;\nextern const int32_t %sHeight = %u;\n", name,
                 static_cast<unsigned>(width), name, static_cast<unsigned>(height));
    table("Colours", colours);
    table("Runs", runs);
    table("RowRuns", rowRuns);
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "rawpicture: cannot write '%s'\n", argv[3]);
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
