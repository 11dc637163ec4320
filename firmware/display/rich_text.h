// The rich-text renderer: lays out message bodies, help pages and diagram
// screens that carry their own layout as control codes inside one text.
//
// It is the only reader of these codes; every other text function prints
// them as glyphs. Layout starts at (1, 35), below the title the caller has
// printed, and wraps words at column 319. The caller's font is back after
// the call; the TextCursor is left where the text ended.
//
//   8  picture or line: "name,a,b;" places picture `name` at (a * 8, b);
//      "xln,x,y,len;" and "yln,x,y,len;" draw ink lines (fields <= 7 bytes)
//   9  tab: three digits set x; or 'C', 'L', 'c', 'l' and the rest of the
//      line: centred at 160, ending at 319, centred or ending at the column
//      given by its first three digits
//  10  newline          11  vertical tab: three digits set y
//  12  form feed: one digit '0'..'3' selects the font
//  13  carriage return: three digits set the left margin and x
//  32  space; every other byte belongs to a word
#pragma once
#include "text_table.h"
#include "../state_copy.h"

void RenderRichText(TextId id);
void RichTextResetForNewRun();
void RichTextCopyState(StateCopyOp op);   // the word being laid out and the margin

// The same layout for a zero-terminated text that is not in the text table.
void RenderRichTextBytes(const char* text);

// A word (and an aligned line) holds at most RichTextWordCapacity - 1 bytes.
constexpr size_t RichTextWordCapacity = 64;

constexpr int32_t RichTextWrapColumn = 319;
constexpr int32_t RichTextStartX = 1;
constexpr int32_t RichTextStartY = 35;
