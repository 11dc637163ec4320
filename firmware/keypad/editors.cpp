// The multi-tap text editor, the digit-string editor and the fixed-point
// number editor, with the matching fixed-point output.
#include "editors.h"
#include "keypad.h"
#include "../host_ops.h"
#include "../display/draw.h"
#include "../display/text.h"
#include <cstring>

// The index is the digit key and the string its characters in tap order: quick presses of 2 give
// A, B, C, 2 and then A again.
const KeyMap LettersKeyMap = {"0 ", "1", "ABC2", "DEF3", "GHI4", "JKL5", "MNO6", "PQRS7", "TUV8", "WXYZ9"};
// With one character per key there is nothing to cycle through, so EditText takes each press as a
// new digit: 5 pressed twice quickly gives 55.
const KeyMap DigitsKeyMap = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

namespace {

constexpr uint32_t MultiTapTicks = 70;   // 700 ms from the last character typed
constexpr size_t SavedDigitsLength = 15;

void MoveTo(int32_t x, int32_t y) { GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); }

// The whole cell blinks: a box shrunk inside it would leave the glyph's
// outer rows and columns unblinking (a 7 read as "/").
void BlinkCell(int32_t cellX, int32_t y, int32_t cellWidth) { BlinkUntilKey(cellX, y, cellWidth, FontHeight); }

}  // namespace

// Edits the buffer in place until ENTER or ESC and answers that key. The capacity counts the
// closing zero, so one cell fewer is shown. ESC empties the buffer, so a caller that wants the old
// text back must keep a copy, as EditDigitString does.
uint32_t EditText(char* buffer, int32_t x, int32_t y, uint32_t capacity, uint32_t cellWidth, const KeyMap& keyMap) {
    if (buffer == nullptr || capacity < 2) return EditAborted;
    const int32_t cells = static_cast<int32_t>(capacity - 1);
    const int32_t cw = static_cast<int32_t>(cellWidth);
    const int32_t fieldWidth = cells * cw + 1;
    auto cellX = [&](int32_t cell) { return x + cell * cw; };

    FillRect(x, y, cells * cw, FontHeight, 0);
    int32_t cursor = 0;
    while (cursor < cells && buffer[cursor] != 0) {
        MoveTo(cellX(cursor), y);
        PutChar(static_cast<uint8_t>(buffer[cursor]));
        ++cursor;
    }
    // pending: the cursor's cell holds a character just typed (or the last
    // of a full field), which the next press of its key may still change.
    bool pending = false;
    // A full field puts the cursor back on its last character. With capacity 5 the cursor goes
    // from 4 to 3; ENTER then steps to 4 again and writes the zero into the last byte. As
    // pendingKey is still KeyNone, a digit key cannot change that character, only DEL can remove
    // it.
    if (cursor == cells) {
        cursor = cells - 1;
        pending = true;
    }
    KeyCode pendingKey = KeyNone;
    size_t choice = 0;
    uint32_t typedAt = 0;

    InvertRect(x, y, fieldWidth, FontHeight);
    SetInverseColours();
    for (;;) {
        // While a character is pending the next cell blinks, as another key would write there; in
        // the last cell there is no next one.
        BlinkCell(cellX(pending && cursor < cells - 1 ? cursor + 1 : cursor), y, cw);
        KeyCode key = GetKey();
        if (key >= '0' && key <= '9') {
            const char* list = keyMap[key - '0'];
            const size_t length = list ? std::strlen(list) : 0;
            if (length == 0) continue;
            const uint32_t now = TicksNow();   // a time stamp: the character is drawn at once
            // The same key within the time limit replaces the pending character by the next in its
            // list. typedAt moves on with each tap, so the limit runs from the latest one.
            if (pending && key == pendingKey && length > 1 && now - typedAt < MultiTapTicks) {
                choice = (choice + 1) % length;
            } else {
                if (pending) {
                    if (cursor == cells - 1) continue;   // the field is full
                    ++cursor;
                }
                choice = 0;
            }
            FillRect(cellX(cursor), y, cw, FontHeight, BackgroundColour);
            MoveTo(cellX(cursor), y);
            PutChar(static_cast<uint8_t>(list[choice]));
            buffer[cursor] = list[choice];
            pending = true;
            pendingKey = key;
            typedAt = now;
        } else if (key == KeyDel || key == KeyLeft || key == KeyLeftLong) {
            // A pending character is in the cursor's own cell, so it is wiped without moving;
            // otherwise the cursor steps back first. The byte stays in the buffer until it is
            // overwritten or cut off by the zero written at the end.
            if (!pending && cursor > 0) --cursor;
            pending = false;
            FillRect(cellX(cursor), y, cw, FontHeight, BackgroundColour);
        } else if (key == KeyEnter || key == KeyEsc) {
            // A pending character belongs to the text, so the closing zero goes one place after
            // it.
            if (pending) ++cursor;
            if (key == KeyEsc) cursor = 0;
            buffer[cursor] = 0;
            // The text is redrawn in the inverted colours and the field then inverted back, so
            // this must come before SetNormalColours, with the same rectangle as at the start.
            FillRect(x, y, fieldWidth, FontHeight, BackgroundColour);
            MoveTo(x, y);
            PutString(buffer);
            InvertRect(x, y, fieldWidth, FontHeight);
            SetNormalColours();
            return key;
        }
    }
}

uint32_t EditTextLetters(char* buffer, int32_t x, int32_t y, uint32_t capacity) {
    SetNumericMode(1);
    uint32_t answer = EditText(buffer, x, y, capacity, CharWidth('W'), LettersKeyMap);
    SetNumericMode(0);
    return answer;
}

// Starts with an empty field and puts the old digits back if nothing was entered, whether by ESC
// or by ENTER on an empty field. The answer still tells which key ended it.
uint32_t EditDigitString(char* buffer, int32_t x, int32_t y, uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) return EditAborted;
    char old[SavedDigitsLength + 1];
    size_t keep = strnlen(buffer, capacity - 1);
    if (keep > SavedDigitsLength) keep = SavedDigitsLength;
    std::memcpy(old, buffer, keep);
    old[keep] = 0;
    buffer[0] = 0;
    SetNumericMode(1);
    uint32_t answer = EditText(buffer, x, y, capacity, CharWidth('0'), DigitsKeyMap);
    SetNumericMode(0);
    if (buffer[0] == 0) {
        std::memcpy(buffer, old, keep + 1);
        MoveTo(x, y);
        PutString(buffer);
    }
    return answer;
}

// Cells for the larger magnitude of the two limits: its digits plus one for the sign and one for
// the decimal point. For -50..120 that is 3 + 2 = 5. The 64-bit values let the lowest int32_t be
// negated without overflow.
uint32_t FieldCells(int32_t lower, int32_t upper) {
    int64_t a = lower < 0 ? -static_cast<int64_t>(lower) : lower;
    int64_t b = upper < 0 ? -static_cast<int64_t>(upper) : upper;
    int64_t m = a > b ? a : b;
    if (m < 10) return 3;
    if (m < 100) return 4;
    if (m < 1000) return 5;
    if (m < 10000) return 6;
    return 7;
}

// Right-aligned in the width FieldCells gives: 123 with one decimal in 0..500 prints as " 12.3".
// NoValue prints nothing.
void PrintFixed(int32_t value, uint32_t decimals, int32_t lower, int32_t upper) {
    if (value == NoValue) return;
    double v = value;
    if (decimals == 1) v = value / 10.0;
    else if (decimals == 2) v = value / 100.0;
    else if (decimals == 3) v = value / 1000.0;
    PrintFiguresF("%*.*f", static_cast<int>(FieldCells(lower, upper)), static_cast<int>(decimals), v);
}

// Leading zeros mark the entry as typed but use up no digit: 0, 0, 5 gives the value 5 with one
// digit counted. DEL leaves typed set, so an entry deleted down to nothing counts as 0, not as no
// value.
DigitKeyResult ApplyDigitKey(DigitEntry& entry, KeyCode key, uint32_t maxDigits) {
    if (key >= '0' && key <= '9') {
        if (entry.digits >= maxDigits) return DigitKeyResult::Ignored;
        entry.typed = true;
        if (!(entry.value == 0 && key == '0')) {
            entry.value = entry.value * 10 + static_cast<int32_t>(key - '0');
            ++entry.digits;
        }
        return DigitKeyResult::Changed;
    }
    if (key == KeyDel) {
        entry.value /= 10;
        if (entry.digits > 0) --entry.digits;
        return DigitKeyResult::Changed;
    }
    return DigitKeyResult::Other;
}

// The field opens blank; the old value is used only as the answer to ESC. Digits are collected
// without sign and shift in from the right, so with one decimal 4 and 5 show 0.4 and then 4.5.
int32_t EditNumber(int32_t value, uint32_t decimals, int32_t lower, int32_t upper, int32_t x, int32_t y) {
    const int32_t cw = static_cast<int32_t>(CharWidth('0'));
    SetNumericMode(1);
    const uint32_t cells = FieldCells(lower, upper);
    const int32_t fieldWidth = cw * static_cast<int32_t>(cells) + 1;
    const bool bothSigns = lower < 0 && upper > 0;
    if (bothSigns) DrawSoftKey(3, Text::SignToggle);

    InvertRect(x, y, fieldWidth, FontHeight);
    SetInverseColours();
    // A range with nothing above zero starts out negative, as the sign can be toggled only when
    // both signs are possible.
    int32_t sign = upper < 1 ? -1 : 1;
    DigitEntry entry{};
    // The field is blanked before each redraw: with nothing entered no figure
    // covers the previous one.
    auto redraw = [&] {
        FillRect(x, y, fieldWidth, FontHeight, BackgroundColour);
        if (entry.typed) {
            MoveTo(x, y);
            PrintFixed(entry.value, decimals, lower, upper);
        }
        // Wiped after the figure is printed, because the minus is drawn here separately from the
        // unsigned entry.
        FillRect(x, y, cw, FontHeight, BackgroundColour);   // the sign cell
        if (sign < 0) {
            MoveTo(x, y);
            PutChar('-');
        }
    };
    redraw();

    int32_t result;
    bool noValue = false;
    for (;;) {
        BlinkCell(x + static_cast<int32_t>(cells - 1) * cw, y, cw);
        KeyCode key = GetKey();
        if (key == KeyLeft) key = KeyDel;   // LEFT deletes in a field editor
        // Two of the cells are for sign and point, so the rest is the digit limit: 3 digits for
        // -50..120.
        const DigitKeyResult digit = ApplyDigitKey(entry, key, cells - 2);
        if (digit == DigitKeyResult::Changed) {
            redraw();
        } else if (digit == DigitKeyResult::Ignored) {
            continue;
        } else if (bothSigns && (key == SignToggleKey || key == KeyF3)) {
            sign = -sign;
            redraw();
        } else if (key == KeyEnter) {
            result = entry.value * sign;
            // ENTER with no digit typed means no value, even if the sign was toggled.
            noValue = !entry.typed;
            break;
        } else if (key == KeyEsc) {
            result = value;
            noValue = value == NoValue;
            break;
        }
    }
    InvertRect(x, y, fieldWidth, FontHeight);
    SetNormalColours();
    SetNumericMode(0);
    // Decided by what was typed, not by the figure: a typed -32768 is a
    // number and is clamped like any other.
    if (noValue) return NoValue;
    // A number past a limit becomes that limit: 200 typed for -50..120 answers 120. The old value
    // returned on ESC is clamped too.
    if (result < lower) result = lower;
    if (result > upper) result = upper;
    return result;
}
