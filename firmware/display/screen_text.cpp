// Screen-text log. Bounded: the oldest entries go first if a screen somehow
// draws more strings than any real screen holds.
#include "screen_text.h"
#include "text.h"
#include "text_table.h"
#include <algorithm>
#include <vector>

// Lists the strings on the screen in drawing order: a new string or fill first removes the entries
// its box hides, and a string is then appended with the current font, colours and language slot.
static std::vector<ScreenTextEntry> Entries;
static constexpr size_t MaxEntries = 2048;

size_t ScreenTextCount() { return Entries.size(); }
const ScreenTextEntry& ScreenTextAt(size_t index) { return Entries[index]; }
std::string ScreenTextUtf8(const ScreenTextEntry& entry) { return CodePageToUtf8(entry.bytes, entry.languageSlot); }
void ScreenTextClear() { Entries.clear(); }

// Partial overlap keeps an entry: on equal rows, one at x 10 with w 20 goes under a fill of w 20
// there, but stays under w 19.
static void DropCovered(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::erase_if(Entries, [&](const ScreenTextEntry& e) {
        return e.x >= x && e.y >= y && e.x + e.w <= x + w && e.y + e.h <= y + h;
    });
}

void ScreenTextNoteFill(int32_t x, int32_t y, int32_t w, int32_t h) { DropCovered(x, y, w, h); }

// A run grown by PutChar replaces its shorter entry here, because the longer box covers it.
void ScreenTextNoteString(int32_t x, int32_t y, int32_t w, int32_t h, const char* bytes, size_t length) {
    if (w <= 0 || h <= 0 || length == 0) return;
    DropCovered(x, y, w, h);
    // Checked after the drop, so redrawing a string in a full log costs no other entry.
    if (Entries.size() >= MaxEntries) Entries.erase(Entries.begin());
    Entries.push_back(ScreenTextEntry{x, y, w, h, CurrentFont, ForegroundColour, BackgroundColour, LanguageSlot(),
                                      std::string(bytes, length)});
}

static ModuleState<Entries> ScreenTextState;

void ScreenTextCopyState(StateCopyOp op) { ScreenTextState.Copy(op); }
