// The multilingual text table. Firmware code never holds a screen text: it
// names a TextId and these functions fetch it in the CurrentLanguage.
//
// Three id ranges (0..712, 3000..3474, 6000..6062) and a language slot per
// row of the language table (languages.h; a LANGUAGE value no row has reads
// as English). Strings are bytes in the code page of the slot's row.
#pragma once
#include "../state_copy.h"
#include "text_ids.h"
#include <cstddef>
#include <cstdint>

// Points at the LANGUAGE parameter's value once the parameter store is ready
// (English before).
extern const int32_t* CurrentLanguage;
uint32_t LanguageSlot();   // the row of *CurrentLanguage in the language table

// True for ids in one of the three ranges.
bool TextIdExists(TextId id);

// Copies the text into buffer, cut to size - 1 bytes and always terminated.
void GetText(char* buffer, size_t size, TextId id);
void PrintText(TextId id);
void PrintTextRight(TextId id);
void PrintTextCentred(TextId id);
uint32_t TextWidth(TextId id);
// The byte at index of the text, read in place (0 past its end).
uint8_t TextCharAt(TextId id, uint32_t index);
// The whole text in place, for readers of long texts.
const char* TextPointer(TextId id);

void TextTableResetForNewRun();
void TextTableCopyState(StateCopyOp op);   // keeps or puts back what the reset resets

// Which ids the firmware has looked up, kept across program runs so that a
// test can check every text the screens really use. Bit 0: through GetText
// (single-line output); bit 1: looked up at all.
constexpr uint8_t TextUsedSingleLine = 1;
constexpr uint8_t TextUsedAtAll = 2;
uint8_t TextUseOf(TextId id);
void TextUseClear();
