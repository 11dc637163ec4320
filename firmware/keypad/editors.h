// In-place entry fields for text and numbers, typed on the twelve digit keys.
//
// The instrument has no alphanumeric keyboard: letters are reached by
// pressing a digit key repeatedly within 700 ms (multi-tap). All editors
// share one look: the field is a row of fixed-pitch cells one FontHeight
// high in the CurrentFont, shown inverted while editing, with the cell where
// the next character goes blinking. ENTER confirms, ESC cancels, every other
// key the editor does not use is ignored (a switch-off arrives as ESC).
#pragma once
#include <array>
#include <cstdint>
#include "keypad.h"
#include "../params/params.h"   // NoValue

// For each digit key 0..9, the characters successive presses produce.
using KeyMap = std::array<const char*, 10>;
extern const KeyMap LettersKeyMap;   // "ABC2" on key 2, "0 " on key 0, ...
extern const KeyMap DigitsKeyMap;    // the digit only

// The answers of the text editors: the KeyCodes of ENTER and ESC.
constexpr uint32_t EditConfirmed = KeyEnter;
constexpr uint32_t EditAborted = KeyEsc;

// The multi-tap line editor on a zero-terminated buffer of capacity bytes:
// capacity - 1 cells of cellWidth pixels. Expects NumericMode on. ESC
// leaves the buffer empty. A capacity below 2 leaves no cell to edit: the
// buffer is not touched and the answer is EditAborted.
uint32_t EditText(char* buffer, int32_t x, int32_t y, uint32_t capacity, uint32_t cellWidth, const KeyMap& keyMap);
// Letters first; the current text can be extended or cut from the end.
uint32_t EditTextLetters(char* buffer, int32_t x, int32_t y, uint32_t capacity);
// Digits only; the field starts blank and the old text survives an empty
// entry or ESC.
uint32_t EditDigitString(char* buffer, int32_t x, int32_t y, uint32_t capacity);

// Cells of a fixed-point field for the limits: sign, digits, decimal point.
uint32_t FieldCells(int32_t lower, int32_t upper);
// Right-aligned in FieldCells(lower, upper) characters at the TextCursor;
// nothing for NoValue (params.h).
void PrintFixed(int32_t value, uint32_t decimals, int32_t lower, int32_t upper);

// The key that toggles the sign of a number whose limits allow both signs.
// The "+/-" label sits above F3, but F3 types '3' during an entry; RCL is
// the key in F3's column that has no digit and no role in a number field.
constexpr KeyCode SignToggleKey = KeyRcl;

// The digits typed into a number entry field, shared by every number entry.
struct DigitEntry {
    int32_t value;     // the figure typed so far, without sign or decimal point
    uint32_t digits;   // digits that count towards the limit (a leading 0 does not)
    bool typed;        // a digit has been typed at all
};
enum class DigitKeyResult { Other, Ignored, Changed };
// What a digit or DEL does to the entry: a digit past maxDigits is Ignored,
// a leading 0 marks the entry typed and adds nothing, DEL drops the last
// digit. Any other key is Other and changes nothing.
DigitKeyResult ApplyDigitKey(DigitEntry& entry, KeyCode key, uint32_t maxDigits);

// A signed fixed-point entry field that starts blank. Answers the typed
// value clamped to lower..upper, NoValue when ENTER comes before any digit,
// or the old value on ESC.
int32_t EditNumber(int32_t value, uint32_t decimals, int32_t lower, int32_t upper, int32_t x, int32_t y);
