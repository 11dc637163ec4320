// Screen bytes back to UTF-8, for the screen-text record: what a reader of
// the LCD sees, by the tables of code_pages.h.
#include "code_pages.h"
#include "screen_text.h"

static void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string CodePageToUtf8(const std::string& bytes, uint32_t languageSlot) {
    const auto& table = GlyphTableOfSlot(languageSlot);
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        auto code = uint8_t(b);
        char32_t c = table[code];
        if (c == NoCharacter) c = (code >= 1 && code <= 8) ? U' ' : (code == 0 ? NoCharacter : char32_t(0xFFFD));
        if (c != NoCharacter) AppendUtf8(out, c);
    }
    return out;
}
