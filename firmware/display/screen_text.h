// A record of the texts on the screen, for the headless tool's screen-text
// output and for tests that assert on what a user would read.
//
// Each drawn string is one entry with its box; an entry whose box has since
// been covered completely by a clear, a fill or another text is dropped.
//
// What hosts read of it (the entries, their text in UTF-8) is host_view.h's.
#pragma once
#include "../host_view.h"
#include "../state_copy.h"
#include <cstddef>
#include <cstdint>
#include <string>

void ScreenTextClear();
void ScreenTextCopyState(StateCopyOp op);   // the texts on the screen

// Called by the text output for every string drawn (bytes as drawn).
void ScreenTextNoteString(int32_t x, int32_t y, int32_t w, int32_t h, const char* bytes, size_t length);
// Called by the primitives for every filled area, ClearScreen included.
void ScreenTextNoteFill(int32_t x, int32_t y, int32_t w, int32_t h);
// Bytes in the code page of the language slot to UTF-8.
std::string CodePageToUtf8(const std::string& bytes, uint32_t languageSlot);
