// Reading and writing 8-bit RGB PNG files for the reference-screen tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;   // row-major, 3 bytes a pixel
};

// Any PNG, converted to 8-bit RGB (palette expanded, grey widened, alpha
// dropped). False with a message naming the file on failure.
bool ReadRgbPng(const std::string& path, RgbImage& image, std::string& error);
bool WriteRgbPng(const std::string& path, const RgbImage& image, std::string& error);
