// What a host reads of the instrument besides the LCD's cells: the texts on
// the screen as a user would read them, the screen languages, and a check
// of the instrument's state for random testing. The firmware keeps all of
// it; a host only reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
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

// ---- the screen languages ----

// A language the screens can show: the language part of a POSIX locale name
// ("de") and the PC's primary language id that selects it (0x07), as a host
// hands it to GetPcLanguage.
struct ScreenLanguage {
    const char* locale;
    uint32_t pcLanguage;
};

// Every language, in the firmware's order (an entry's index is its language
// slot): English first, the default, also for a PC language no entry has.
// Constant for the whole program.
std::span<const ScreenLanguage> ScreenLanguages();

// The slot of the language the screens show now.
uint32_t ScreenLanguageNow();

// True until the first power-on of this program run starts: the screens
// still read the language they had at program start (English). After it
// they follow LANGUAGE, which a memory never set up takes from the PC.
bool ScreenLanguageAsAtStart();

// ---- a check for random testing ----

// What is wrong with the instrument's state now, in a few words ("parameter
// 401 is not one of its choices: value 7", "setup count 21 outside 0..20",
// "result directory: ..."), or an empty string: every parameter within the
// limits its type sets and left as it is by validating it again, the setup
// count within 0..20, and the stored results back to back from the start of
// the result area, each filled by whole chunks (one still Unsaved may be
// mid-write). Changes nothing; only while the firmware is not running code
// of its own (between its calls into the host).
std::string InstrumentStateProblem();
