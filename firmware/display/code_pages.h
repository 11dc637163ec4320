// The two character sets of the screen texts as the LCD fonts draw them:
// Windows-1252 and Windows-1251, as the language table gives each slot.
//
// Only the letter ranges follow the code pages (ASCII at 32..126, the
// West-European or Cyrillic letters at 192..255). Codes 0..31 and 128..159
// carry the fonts' own spacers and technical symbols, 160..191 and the two
// letterless codes 215 and 247 of the Latin set are solid blocks. Each table
// gives, per byte, the character a reader sees; NoCharacter marks a byte that
// shows no character (a spacer, a block, an undefined symbol).
//
// Shared by the text converter (tools/textconv), which maps UTF-8 source
// texts onto these bytes, and by CodePageToUtf8, which maps them back.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include "languages.h"

constexpr char32_t NoCharacter = 0;
constexpr char32_t BlockCharacter = 0x2588;   // full block, for the solid glyphs

// Named symbol codes of fonts 1..3, written {name} in the text sources.
struct SymbolName {
    std::string_view name;
    uint8_t code;
};

constexpr std::array<SymbolName, 37> SymbolNames{{
    {"sp1", 1}, {"sp2", 2}, {"sp3", 3}, {"sp4", 4},
    {"sp5", 5}, {"sp6", 6}, {"sp7", 7}, {"sp8", 8},
    {"block", 9},
    {"check", 12}, {"checkbox", 13}, {"square", 14},
    {"mark-right", 16}, {"mark-left", 17}, {"circle", 18}, {"bar", 19},
    {"minus", 20}, {"plus", 21}, {"range-left", 22}, {"range-right", 23},
    {"up", 24}, {"down", 25}, {"right", 26}, {"left", 27},
    {"outline-right", 28}, {"outline-left", 29}, {"radio-off", 30}, {"radio-on", 31},
    {"micro", 128}, {"delta", 129}, {"omega", 130}, {"Delta", 131},
    {"phi", 132}, {"approx", 133}, {"deg", 134}, {"ne", 135}, {"par", 147},
}};

namespace code_pages_detail {

// What codes 0..31 and 127..191 show in every language slot.
constexpr char32_t SymbolCharacter(uint32_t code) {
    switch (code) {
    case 9: case 10: case 11: case 127: return BlockCharacter;
    case 12: return 0x2713;    // check mark
    case 13: return 0x2611;    // inverted check box
    case 14: return 0x25A0;    // filled square
    case 16: return 0x25B6;    // triangle right
    case 17: return 0x25C0;    // triangle left
    case 18: return 0x25E6;    // small circle
    case 19: return 0x2502;    // 1-pixel bar
    case 20: return 0x2212;    // minus bar
    case 21: return 0x002B;    // plus
    case 22: return 0x2308;    // left range mark
    case 23: return 0x2309;    // right range mark
    case 24: return 0x2191;    // arrows up, down, right, left
    case 25: return 0x2193;
    case 26: return 0x2192;
    case 27: return 0x2190;
    case 28: return 0x25B7;    // outlined triangles
    case 29: return 0x25C1;
    case 30: return 0x25CB;    // radio marks
    case 31: return 0x25CF;
    case 128: return 0x00B5;   // micro
    case 129: return 0x03B4;   // delta
    case 130: return 0x03A9;   // omega
    case 131: return 0x0394;   // capital delta
    case 132: return 0x03C6;   // phi
    case 133: return 0x2248;   // approximately
    case 134: return 0x00B0;   // degree
    case 135: return 0x2260;   // not equal
    case 136: return 0x25AB;   // small square
    case 147: return 0x2225;   // parallel
    default: break;
    }
    if (code >= 160 && code <= 191) return BlockCharacter;
    return NoCharacter;        // spacers 1..8, 15, and the symbols without a fixed meaning
}

constexpr std::array<char32_t, 256> MakeTable(bool cyrillic) {
    std::array<char32_t, 256> t{};
    for (uint32_t c = 0; c < 256; ++c) {
        if (c >= 32 && c <= 126) t[c] = c;
        else if (c >= 192) t[c] = cyrillic ? char32_t(0x0410 + (c - 192)) : char32_t(c);
        else t[c] = SymbolCharacter(c);
    }
    if (!cyrillic) {
        t[215] = BlockCharacter;   // the Latin set has no glyph for the multiplication
        t[247] = BlockCharacter;   // and division signs
    }
    return t;
}

}  // namespace code_pages_detail

constexpr std::array<char32_t, 256> Windows1252Glyphs = code_pages_detail::MakeTable(false);
constexpr std::array<char32_t, 256> Windows1251Glyphs = code_pages_detail::MakeTable(true);

static_assert(Windows1252Glyphs[0xC4] == U'Ä' && Windows1252Glyphs[0xDF] == U'ß' && Windows1252Glyphs[0xFF] == U'ÿ');
static_assert(Windows1251Glyphs[0xC0] == U'А' && Windows1251Glyphs[0xFF] == U'я');
static_assert(Windows1252Glyphs[0x80] == U'µ' && Windows1251Glyphs[0x86] == U'°');

// The table of a language slot's code page.
constexpr const std::array<char32_t, 256>& GlyphTableOfSlot(uint32_t slot) {
    return LanguageOfSlot(slot).codePage == CodePage::Cyrillic ? Windows1251Glyphs : Windows1252Glyphs;
}

// The byte that shows character c in the table, or -1 when the fonts cannot
// show it there. Blocks and characterless codes are never the answer; codes
// below 32 (spacers, symbols, layout codes) are reached only by name or escape.
constexpr int32_t ByteForCharacter(const std::array<char32_t, 256>& table, char32_t c) {
    if (c == NoCharacter || c == BlockCharacter) return -1;
    for (uint32_t b = 32; b < 256; ++b)
        if (table[b] == c) return int32_t(b);
    return -1;
}
