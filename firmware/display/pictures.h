// The firmware's pictures: the help pictures 101..115 that help texts place
// with the rich-text picture command, and the two power-on pictures. All are
// 1-bpp RleImages without palette (see draw.h for the format).
#pragma once
#include <cstdint>

struct ImageTableEntry {
    uint32_t id;            // 0 ends the table
    const uint8_t* image;   // RleImage bytes
    uint32_t reserved;      // always 0
};

extern const ImageTableEntry ImageTable[];

// The RleImage of id, or nullptr when the table has none.
const uint8_t* FindImage(uint32_t id);

extern const uint8_t StartupPicture[];   // 320 x 240, the maker's logo
extern const uint8_t ModelPicture[];     // 320 x 66, drawn at (0, 174)
