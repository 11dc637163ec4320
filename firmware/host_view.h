// What a host reads of the instrument besides the LCD's cells: the texts on
// the screen, as a user would read them. The firmware records them as it
// draws; a host only reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// One string drawn on the screen and still in view: its box in LCD cells,
// the font and colours it was drawn in, and its bytes in the code page of
// the language slot it was drawn in. An entry whose box has since been
// covered completely by a clear, a fill or another text is gone.
struct ScreenTextEntry {
    int32_t x, y, w, h;
    uint32_t font, fg, bg;
    uint32_t languageSlot;   // the code page the bytes are in
    std::string bytes;       // as drawn, in the language's code page
};

// The entries now on the screen, in the order they were drawn (a later one
// may lie over part of an earlier one). An index from 0 to ScreenTextCount()
// - 1 stays valid until the firmware draws again; any other is not to be
// asked for. Only while the firmware is not drawing (between its calls into
// the host).
size_t ScreenTextCount();
const ScreenTextEntry& ScreenTextAt(size_t index);

// An entry's text in UTF-8, converted from its code page: a byte the font
// draws as a gap (1 .. 8) becomes a space, a zero byte nothing, and any
// other byte the code page lacks U+FFFD, so the result is valid UTF-8.
std::string ScreenTextUtf8(const ScreenTextEntry& entry);
