// PNG snapshots of the LCD, written with libpng into memory and then to the
// file whole (atomic_file.h), so that a failed write leaves the old file.
#include "headless.h"
#include "atomic_file.h"
#include "host.h"
#include <png.h>
#include <cstring>
#include <vector>

namespace {

struct PngSink {
    std::vector<uint8_t>* out;
    char message[128];
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + size);
}

void FlushNothing(png_structp) {}

// libpng's own handlers print to stderr; ours keep the message for the one
// line the caller prints, then return to the setjmp in EncodeRgb.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::strncpy(sink->message, message ? message : "", sizeof sink->message - 1);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Only trivially destructible objects live in this frame, since a libpng
// error jumps back into it.
bool EncodeRgb(PngSink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_byte row[LcdWidth * 3];
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::strncpy(sink.message, "out of memory", sizeof sink.message - 1);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, LcdWidth, LcdHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < LcdHeight; ++y) {
        for (int x = 0; x < LcdWidth; ++x) {
            uint32_t v = ShownPage == 0 ? LcdRgb[static_cast<size_t>(y) * LcdWidth + x] : 0;
            row[x * 3 + 0] = static_cast<png_byte>((v >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<png_byte>((v >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<png_byte>(v & 0xff);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool EncodeLcdPng(std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    PngSink sink{&out, {}};
    if (EncodeRgb(sink)) return true;
    error = std::string("cannot encode the PNG: ") + sink.message;
    return false;
}

bool WriteLcdPng(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!EncodeLcdPng(bytes, error)) {
        error = "'" + path + "': " + error;
        return false;
    }
    return WriteFileAtomically(path.c_str(), bytes.data(), bytes.size(), &error);
}
