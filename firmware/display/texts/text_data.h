// The generated text table (text_data.cpp, written at build time by
// tools/textconv from the .txt files beside this header).
//
// TextPool holds every distinct string once: zero-terminated bytes, each
// starting at an even offset and padded with a zero to an even length, so
// that a copy can move 2-byte units and stop after the first unit whose
// second byte is zero. Offset 0 is the empty string. An entry holds the
// offsets of its language slots, one per row of the language table, in
// the table's order.
#pragma once
#include "../languages.h"
#include <array>
#include <cstdint>

constexpr uint32_t TextSlotCount = LanguageCount;
using TextEntry = std::array<uint32_t, TextSlotCount>;

constexpr uint32_t TextRange0First = 0, TextRange0Count = 713;      // general texts
constexpr uint32_t TextRange1First = 3000, TextRange1Count = 475;   // options, layouts, help pages
constexpr uint32_t TextRange2First = 6000, TextRange2Count = 63;    // help of further functions

extern const char TextPool[];
extern const uint32_t TextPoolSize;
extern const std::array<TextEntry, TextRange0Count> TextRange0;
extern const std::array<TextEntry, TextRange1Count> TextRange1;
extern const std::array<TextEntry, TextRange2Count> TextRange2;
