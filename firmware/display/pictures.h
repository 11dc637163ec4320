// The firmware's pictures: the help pictures 101..115 that help texts place
// with the rich-text picture command, and the two power-on pictures. All are
// 1-bpp RleImages without palette (see draw.h for the format).
#pragma once
#include "text_ids.h"
#include <cstdint>

struct ImageTableEntry {
    uint32_t id;            // 0 ends the table
    const uint8_t* image;   // RleImage bytes
    uint32_t reserved;      // always 0
};

extern const ImageTableEntry ImageTable[];

// The RleImage of id, or nullptr when the table has none.
const uint8_t* FindImage(uint32_t id);

// The help pictures carry no words: each leaves room for its labels, which
// the help page draws in its own language in the 6x9 font. x and y are the
// text position relative to the picture's top left corner (y the top of the
// font's cell); the alignment says whether the label starts at x, is centred
// on x or ends at x.
enum PictureLabelAlign : uint8_t { PictureLabelLeft, PictureLabelCentred, PictureLabelRight };
struct PictureLabel {
    uint32_t picture;   // 0 ends the table
    TextId text;
    int16_t x, y;
    PictureLabelAlign align;
};
extern const PictureLabel PictureLabels[];

extern const uint8_t StartupPicture[];   // 320 x 240, the maker's logo
extern const uint8_t ModelPicture[];     // 320 x 66, drawn at (0, 174)
