// The settings form engine: FormRun, the per-type editors of ParamEdit and
// the pop-up list of a Choice.
#include "forms.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../keypad/clock.h"
#include "../keypad/editors.h"
#include "../keypad/keypad.h"
#include "../menus/boxes.h"
#include "../menus/paged_list.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Number records are typed in a field of 8 bytes: at most 7 digits.
constexpr uint32_t NumberFieldCapacity = 8;
// The pop-up list may grow down to this row; below it are the soft keys.
constexpr int32_t PickerBottom = 222;
constexpr uint8_t ArrowUp = 24;
constexpr uint8_t ArrowDown = 25;

// Takes the negative answer of a failed ParamFind as it is and gives nullptr for it, as for an
// index past the store.
ParamRecord* RecordAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= ParamCount) return nullptr;
    return &ParamStore[static_cast<size_t>(index)];
}

// The cast alone would turn a coordinate of -1 into a huge unsigned one, so negative values are
// cut to 0.
void MoveTo(int32_t x, int32_t y) {
    GotoXY(static_cast<uint32_t>(std::max(x, 0)), static_cast<uint32_t>(std::max(y, 0)));
}

// An id without a text counts as 0 wide, so TextWidth is asked only about texts that exist.
int32_t WidthOf(uint32_t id) { return TextIdExists(id) ? static_cast<int32_t>(TextWidth(id)) : 0; }

enum class EntryKind { Ignored, Button, Row };

// Unknown and hidden records are ignored. An action or group is a button only if its format has
// the button flag; without it, it is a row like every other type. The index is set in all cases,
// but for Ignored it may be negative.
EntryKind KindOf(uint32_t id, int32_t& index) {
    index = ParamFind(id);
    const ParamRecord* r = RecordAt(index);
    if (!r || ParamRecordAccess(*r) == ParamAccess::Hidden) return EntryKind::Ignored;
    ParamType type = ParamRecordType(*r);
    bool button = (ParamRecordFormat(*r) & ParamFormatButton) != 0;
    if ((type == ParamType::Action || type == ParamType::Group) && button) return EntryKind::Button;
    return EntryKind::Row;
}

int32_t CountRows(const uint32_t* rows) {
    int32_t count = 0;
    int32_t index;
    for (uint32_t i = 0, n = IdListLength(rows); i < n; ++i)
        if (KindOf(rows[i], index) == EntryKind::Row) ++count;
    return count;
}

// Read-only and placeholder rows take up a line but can never be selected.
bool IsSelectable(int32_t index) {
    const ParamRecord* r = RecordAt(index);
    return r && ParamRecordAccess(*r) == ParamAccess::Editable;
}

// ---- the editors of ParamEdit, by type; each answers the flags ----

uint32_t EditNumberValue(ParamRecord& r, int32_t x, int32_t y) {
    char printed[24];
    std::snprintf(printed, sizeof printed, "%lu", static_cast<unsigned long>(r.value));
    char field[NumberFieldCapacity];
    // Cuts the print to 7 digits, so that 123456789 becomes 1234567 and the closing 0 still fits
    // in the 8 bytes.
    std::snprintf(field, sizeof field, "%.7s", printed);
    char old[NumberFieldCapacity];
    std::memcpy(old, field, sizeof old);
    if (EditDigitString(field, x, y, NumberFieldCapacity) != EditConfirmed) return FormRedrawNeeded;
    // An empty entry gives the old text back; reading that back would cut a
    // value too long for the field, so an unchanged text keeps the value.
    if (std::strcmp(field, old) != 0) r.value = static_cast<uint32_t>(std::strtoul(field, nullptr, 10));
    // A confirmed entry counts as a change even when the text is the same.
    return FormRedrawNeeded | FormValueChanged;
}

uint32_t EditTextValue(const ParamRecord& r, int32_t index, int32_t x, int32_t y) {
    char* text = ParamTextBufferAt(index);
    if (!text) return 0;
    // The record's capacity, kept within its buffer.
    uint32_t capacity = r.upper >= 1 && r.upper <= ParamTextCapacity ? r.upper : ParamTextCapacity;
    // The editor works on a copy, so leaving it without confirming keeps the stored text.
    char work[ParamTextCapacity];
    // Looks at no more than capacity - 1 bytes, so there is room for the closing 0 even if the
    // stored text has none.
    size_t length = strnlen(text, capacity - 1);
    std::memcpy(work, text, length);
    work[length] = 0;
    if (EditTextLetters(work, x, y, capacity) != EditConfirmed) return FormRedrawNeeded;
    std::memcpy(text, work, strnlen(work, capacity - 1) + 1);
    return FormRedrawNeeded | FormValueChanged;
}

// LEFT: the previous option, RIGHT: the next. False at the end of the list,
// where nothing at all happens.
bool StepChoice(ParamRecord& r, KeyCode key, uint32_t& flags) {
    // For a Choice, lower holds the id of its option list and not a bound.
    const uint32_t* options = ParamList(r.lower);
    int32_t at = IdListIndexOf(options, r.value);
    if (at < 0) return true;   // not an option: validation moves it to the first
    int32_t to = key == KeyLeft ? at - 1 : at + 1;
    // The list ends with 0, so RIGHT on the last option reads that 0 and stops. With two options,
    // RIGHT on the second reads options[2].
    if (to < 0 || options[to] == 0) return false;
    r.value = options[to];
    flags = FormRedrawNeeded | FormValueChanged;
    return true;
}

uint32_t EditDateTimeValue(ParamRecord& r, int32_t index, int32_t x, int32_t y) {
    FillRect(x, y, LcdWidth - 1 - x, FormRowPitch, 0);
    ParamPrintValue(index, static_cast<uint32_t>(x), static_cast<uint32_t>(y), true);
    switch (ParamRecordFormat(r)) {
    case DateTimeKindClock: {
        // This kind sets the clock and leaves r.value alone. ReadClock comes first so that editing
        // starts from the present time, and SecondsToDate has to come before SetClock, which takes
        // no argument.
        ReadClock();
        // The answer has 64 bits so that every uint32_t count of seconds stays distinct from a
        // negative answer, which means that nothing was entered.
        int64_t answer = EditDateTime(x, y, ClockSeconds);
        if (answer < 0) return FormRedrawNeeded;
        SecondsToDate(static_cast<uint32_t>(answer));
        SetClock();
        return FormRedrawNeeded | FormValueChanged;
    }
    case DateTimeKindDuration: {
        int32_t answer = EditDuration(x, y, r.value);
        if (answer < 0) return FormRedrawNeeded;
        r.value = static_cast<uint32_t>(answer);
        return FormRedrawNeeded | FormValueChanged;
    }
    case DateTimeKindValue: {
        int64_t answer = EditDateTime(x, y, r.value);
        if (answer < 0) return FormRedrawNeeded;
        r.value = static_cast<uint32_t>(answer);
        return FormRedrawNeeded | FormValueChanged;
    }
    default:
        return FormRedrawNeeded;
    }
}

uint32_t EditFixedValue(ParamRecord& r, int32_t x, int32_t y) {
    // Value and bounds are stored as uint32_t words; ParamFixedValue gives them as signed numbers
    // for the editor, and the answer is cast back when stored.
    int32_t old = ParamFixedValue(r.value);
    int32_t answer =
        EditNumber(old, ParamRecordFormat(r), ParamFixedValue(r.lower), ParamFixedValue(r.upper), x, y);
    // An unchanged value is not reported as a change here. NoValue is accepted only from a record
    // that allows it.
    if (answer == old || (answer == NoValue && !ParamRecordAllowsNoValue(r))) return FormRedrawNeeded;
    r.value = static_cast<uint32_t>(answer);
    return FormRedrawNeeded | FormValueChanged;
}

// ---- FormRun ----

struct FormState {
    TextId title;
    const uint32_t* rows;
    uint32_t mode;
    // Gathers the flags of edits, actions and inner forms; it is what FormRun answers, less
    // FormRedrawNeeded.
    uint32_t result;
    int32_t selected;     // among the rows
    // The row at the top of the window. It scrolls on its own, so the selected row may lie outside
    // the window.
    int32_t firstShown;
    int32_t count;        // rows, by the accesses of the last redraw
    int32_t first;        // lowest and highest selectable row, -1 for none
    int32_t last;
    // Whether the bar is on the screen now. It has to be known because drawing the bar a second
    // time removes it.
    bool markShown;
};

// What to do after a key.
enum class Next { ReadKey, Select, Redraw, Return };

bool OnScreen(const FormState& f, int32_t row) { return row >= f.firstShown && row < f.firstShown + FormRowsShown; }
// With firstShown 2, row 4 stands two pitches below FormFirstRowTop.
int32_t RowTop(const FormState& f, int32_t row) { return FormFirstRowTop + FormRowPitch * (row - f.firstShown); }
bool HiddenBelow(const FormState& f) { return f.firstShown + FormRowsShown < f.count; }

void DrawScrollMarks(const FormState& f) {
    if (f.firstShown > 0) {
        MoveTo(312, FormFirstRowTop);
        PutChar(ArrowUp);
    }
    if (HiddenBelow(f)) {
        MoveTo(312, FormFirstRowTop + FormRowPitch * (FormRowsShown - 1));
        PutChar(ArrowDown);
    }
}

void DrawForm(FormState& f) {
    // The result is only ever added to by edits, so the flag is cleared here; otherwise one edit
    // that asked for a redraw would make every later key redraw the form.
    f.result &= ~FormRedrawNeeded;
    ClearScreen();
    GotoXY(160, 9);
    PrintTextCentred(f.title);

    // Accesses may have changed since the last redraw (the dependency pass
    // hides and shows records), so the rows are counted afresh.
    f.count = CountRows(f.rows);
    // If hidden records have made the list shorter, the window moves up: firstShown 5 becomes 3
    // when the list is only 3 rows longer than the window.
    f.firstShown = std::min(f.firstShown, std::max(0, f.count - FormRowsShown));
    f.first = f.last = -1;
    // Goes through all rows and not just the shown ones, because first and last must also cover
    // selectable rows outside the window.
    for (int32_t row = 0; row < f.count; ++row) {
        int32_t index = FormRow(f.rows, row, false);
        ParamAccess access = ParamRecordAccess(ParamStore[static_cast<size_t>(index)]);
        if (IsSelectable(index)) {
            if (f.first < 0) f.first = row;
            f.last = row;
        }
        // A placeholder was counted as a row, so its line stays empty and the rows below keep
        // their places.
        if (!OnScreen(f, row) || access == ParamAccess::Placeholder) continue;
        uint32_t y = static_cast<uint32_t>(RowTop(f, row));
        if (access == ParamAccess::ReadOnly) ForegroundColour = FormReadOnlyColour;
        ParamPrintLabel(index, FormLabelX, y);
        ParamPrintValue(index, FormValueX, y, true);
        // Put back for each row, or the following rows, the soft keys and the scroll marks would
        // take the read-only colour.
        ForegroundColour = 1;
    }

    for (int32_t k = 0; k < 4; ++k) {
        // The first four buttons get F1..F4 in list order, and HandleKey finds them by the same
        // count, so label and action agree. A placeholder button uses up its key without showing a
        // label.
        int32_t index = FormRow(f.rows, k, true);
        if (index < 0) break;
        const ParamRecord& r = ParamStore[static_cast<size_t>(index)];
        if (ParamRecordAccess(r) != ParamAccess::Placeholder) DrawSoftKey(k + 1, r.id);
    }
    DrawScrollMarks(f);
    // Clearing the screen has removed the bar; if the flag stayed set, ShowSelection would not
    // draw it again.
    f.markShown = false;
}

// The same call draws the bar and removes it, always on the row in f.selected. A move therefore
// has to remove the mark before it changes the selection.
void ToggleMark(FormState& f) {
    int32_t index = FormRow(f.rows, f.selected, false);
    if (index < 0) return;
    InvertTextBar(FormLabelX, RowTop(f, f.selected), WidthOf(ParamStore[static_cast<size_t>(index)].id) + 1, FormRowPitch);
    f.markShown = !f.markShown;
}

void RemoveMark(FormState& f) {
    if (f.markShown) ToggleMark(f);
}

void ShowSelection(FormState& f) {
    if (f.first < 0) return;
    // FormRun starts with row 0 selected, so this also finds the first selectable row: with first
    // 2, row 0 becomes 2.
    f.selected = std::clamp(f.selected, f.first, f.last);
    // Between first and last a row may have lost its access since the
    // selection was made: the selection goes on to the next choosable one.
    while (f.selected < f.last && !IsSelectable(FormRow(f.rows, f.selected, false))) ++f.selected;
    if (OnScreen(f, f.selected) && !f.markShown) ToggleMark(f);
}

// The selected row, if one can be acted on: selectable and on screen.
int32_t SelectedIndex(const FormState& f) {
    // A selection scrolled out of the window stays selected but cannot be acted on, so ENTER,
    // LEFT, RIGHT and HELP do nothing until it is back in view.
    if (f.first < 0 || !OnScreen(f, f.selected)) return -1;
    int32_t index = FormRow(f.rows, f.selected, false);
    return IsSelectable(index) ? index : -1;
}

// Without a close request the form is drawn again, as the action or inner form may have used the
// screen. With one, the result is lowered by 1 for this form, and an enclosing form ORs the answer
// into its own result and makes the same test.
Next Finish(FormState& f) {
    if ((f.result & FormCloseRequest) == 0) return Next::Redraw;
    f.result -= 1;
    return Next::Return;
}

// Activates a row or button (top: the row's top, for an in-place edit).
Next Activate(FormState& f, int32_t index, int32_t top) {
    // A soft key with no button arrives as index -1 and has no record; a read-only or placeholder
    // button is refused here too.
    const ParamRecord* r = RecordAt(index);
    if (!r || ParamRecordAccess(*r) != ParamAccess::Editable) return Next::ReadKey;
    switch (ParamRecordType(*r)) {
    case ParamType::Action:
        f.result |= static_cast<uint32_t>(ParamRunAction(index));
        return Finish(f);
    case ParamType::Group:
        // The inner form runs inside this call with mode 0, so ESC leaves it even if this form
        // does not allow ESC.
        f.result |= static_cast<uint32_t>(FormRun(r->id, ParamGroupRows(index), 0));
        return Finish(f);
    default:
        f.result |= static_cast<uint32_t>(ParamEdit(index, FormValueX, top, KeyEnter));
        return (f.result & FormRedrawNeeded) ? Next::Redraw : Next::ReadKey;
    }
}

// Steps over rows that cannot be selected and answers -1 if none is left in that direction.
int32_t NextSelectable(const FormState& f, int32_t from, int32_t step) {
    for (int32_t row = from + step; row >= 0 && row < f.count; row += step)
        if (IsSelectable(FormRow(f.rows, row, false))) return row;
    return -1;
}

Next MoveUp(FormState& f) {
    if (f.first >= 0 && f.selected != f.first) {
        RemoveMark(f);
        int32_t previous = NextSelectable(f, f.selected, -1);
        if (previous < 0) return Next::Select;
        // The window scrolls one row per key, and the selection follows only when its new row
        // comes into view, so the read-only rows between can be read. With row 5 selected at the
        // top and row 2 the next selectable one, the window starts at 4, then 3, then 2, and only
        // the third key selects row 2.
        if (previous < f.firstShown) {
            --f.firstShown;
            if (previous >= f.firstShown) f.selected = previous;
            return Next::Redraw;
        }
        f.selected = previous;
        return Next::Select;
    }
    // With no selectable row further up, UP still scrolls, so that read-only rows at the start of
    // the list can be reached.
    if (f.firstShown > 0) {
        --f.firstShown;
        return Next::Redraw;
    }
    return Next::ReadKey;
}

Next MoveDown(FormState& f) {
    if (f.first >= 0 && f.selected != f.last) {
        RemoveMark(f);
        int32_t next = NextSelectable(f, f.selected, 1);
        if (next < 0) return Next::Select;
        if (next >= f.firstShown + FormRowsShown) {
            ++f.firstShown;
            // A row just below the window is selected at once, as the bottom row; one further down
            // waits until enough keys have scrolled it in.
            if (next < f.firstShown + FormRowsShown) f.selected = next;
            return Next::Redraw;
        }
        f.selected = next;
        return Next::Select;
    }
    // Below the last selectable row DOWN goes on scrolling to the end of the list.
    if (HiddenBelow(f)) {
        ++f.firstShown;
        return Next::Redraw;
    }
    return Next::ReadKey;
}

Next HandleKey(FormState& f, KeyCode key) {
    switch (key) {
    case KeyF1:
    case KeyF2:
    case KeyF3:
    case KeyF4:
        // A button is an action or a group, neither of which is edited in place, so the row top of
        // 0 is never used.
        return Activate(f, FormRow(f.rows, static_cast<int32_t>(key - KeyF1), true), 0);
    case KeyEnter: {
        int32_t index = SelectedIndex(f);
        return index < 0 ? Next::ReadKey : Activate(f, index, RowTop(f, f.selected));
    }
    case KeyLeft:
    case KeyLeftLong:
    case KeyRight:
    case KeyRightLong: {
        int32_t index = SelectedIndex(f);
        if (index < 0) return Next::ReadKey;
        // ParamEdit takes only KeyLeft, KeyRight and KeyEnter, so a held key is turned into its
        // plain one.
        KeyCode step = (key == KeyLeft || key == KeyLeftLong) ? KeyLeft : KeyRight;
        f.result |= static_cast<uint32_t>(ParamEdit(index, FormValueX, RowTop(f, f.selected), step));
        if (f.result & FormRedrawNeeded) return Next::Redraw;
        DrawScrollMarks(f);   // the reprint may have erased one
        return Next::ReadKey;
    }
    case KeyHelp: {
        int32_t index = SelectedIndex(f);
        if (index < 0) return Next::ReadKey;
        const ParamRecord& r = ParamStore[static_cast<size_t>(index)];
        if (r.helpText == 0) return Next::ReadKey;
        MessageBox(r.id, r.helpText);
        return Next::Redraw;
    }
    case KeyUp:
    case KeyUpLong:
        return MoveUp(f);
    case KeyDown:
    case KeyDownLong:
        return MoveDown(f);
    case KeyEsc:
        if (f.mode & FormModeNoEsc) return Next::ReadKey;
        return Next::Return;
    case KeyPower:
        // Drops the flags gathered so far, so the caller sees neither a change nor a close
        // request. Values already edited stay stored.
        f.result = 0;
        return Next::Return;
    default:
        return Next::ReadKey;
    }
}

}  // namespace

// Counts only entries of the wanted kind, by their accesses at this moment, so hiding a record
// moves later rows up by one number. For a hidden record, a row, a button and a row, n = 1 with
// buttons false answers the last one. An n past the end answers -1.
int32_t FormRow(const uint32_t* rows, int32_t n, bool buttons) {
    if (n < 0) return -1;
    EntryKind wanted = buttons ? EntryKind::Button : EntryKind::Row;
    int32_t index;
    for (uint32_t i = 0, length = IdListLength(rows); i < length; ++i) {
        if (KindOf(rows[i], index) != wanted) continue;
        if (n-- == 0) return index;
    }
    return -1;
}

int32_t FormRun(TextId title, const uint32_t* rows, uint32_t mode) {
    FormState f{title, rows, mode, 0, 0, 0, 0, -1, -1, false};
    Next next = Next::Redraw;
    for (;;) {
        if (next == Next::Redraw) DrawForm(f);
        // DrawForm finds first and last anew and wipes the mark, so a redraw is always followed by
        // placing the selection. ReadKey skips both steps and leaves the screen alone.
        if (next == Next::Redraw || next == Next::Select) ShowSelection(f);
        next = HandleKey(f, GetKey());
        if (next == Next::Return) return static_cast<int32_t>(f.result & ~FormRedrawNeeded);
    }
}

int32_t ParamEdit(int32_t index, int32_t x, int32_t y, KeyCode key) {
    ParamRecord* r = RecordAt(index);
    if (!r || (key != KeyLeft && key != KeyRight && key != KeyEnter)) return 0;
    const bool enter = key == KeyEnter;
    uint32_t flags = 0;
    switch (ParamRecordType(*r)) {
    case ParamType::Number:
        if (enter) flags = EditNumberValue(*r, x, y);
        break;
    case ParamType::Text:
        if (enter) flags = EditTextValue(*r, index, x, y);
        break;
    case ParamType::Switch:
        if (enter) {
            // Every nonzero value counts as on and becomes 0.
            r->value = r->value != 0 ? 0 : 1;
            flags = FormRedrawNeeded | FormValueChanged;
        }
        break;
    case ParamType::Choice:
        if (enter) {
            flags = static_cast<uint32_t>(ChoicePicker(index, x, y)) | FormRedrawNeeded;
        } else {
            // At the end of the list the edit stops here, before validation, reprint and
            // dependency pass.
            if (!StepChoice(*r, key, flags)) return 0;
        }
        break;
    case ParamType::DateTime:
        if (enter) flags = EditDateTimeValue(*r, index, x, y);
        break;
    case ParamType::Fixed:
        if (enter) flags = EditFixedValue(*r, x, y);
        break;
    default:   // Action, Group
        return 0;
    }
    // Runs even when nothing was entered, and before the dependency pass and the reprint, so both
    // work with the validated value.
    ParamValidate(index);
    // The caller will draw the whole form, so the value is not printed here. The dependency pass
    // has to be done by then, because it decides which rows that drawing finds.
    if (flags & FormRedrawNeeded) {
        ParamsDependencyPass();
        return static_cast<int32_t>(flags);
    }
    // Reached when no redraw was asked for, as after LEFT on a Number: only this field is cleared
    // and printed.
    FillRect(x, y, LcdWidth - 1 - x, FormRowPitch, 0);
    ParamPrintValue(index, static_cast<uint32_t>(std::max(x, 0)), static_cast<uint32_t>(std::max(y, 0)), true);
    ParamsDependencyPass();
    return static_cast<int32_t>(flags);
}

int32_t ParamEditById(ParamId id, int32_t x, int32_t y, KeyCode key) {
    int32_t index = ParamFind(id);
    return index < 0 ? 0 : ParamEdit(index, x, y, key);
}

int32_t ChoicePicker(int32_t index, int32_t x, int32_t y) {
    ParamRecord* r = RecordAt(index);
    if (!r || ParamRecordType(*r) != ParamType::Choice) return static_cast<int32_t>(FormRedrawNeeded);
    const uint32_t* options = ParamList(r->lower);
    const int32_t n = static_cast<int32_t>(IdListLength(options));
    // An empty list has no option to highlight or to store, so the picker never opens.
    if (n == 0) return static_cast<int32_t>(FormRedrawNeeded);
    const int32_t shown = std::min(n, FormRowsShown);
    const int32_t h = FormRowPitch * shown;
    // Opens downwards from the field's row, or upwards ending on it.
    int32_t top = y;
    // If the pitch were 10, five options at y 200 would end at 250, below 222; the box then starts
    // at 200 - 40 = 160 and its last option comes to the field's row.
    if (y + h > PickerBottom) top = y - (h - FormRowPitch);
    // A long list opened upwards could run into the title, so it starts no higher than the form's
    // first row.
    if (top < FormFirstRowTop) top = FormFirstRowTop;
    int32_t w = 0;
    for (int32_t i = 0; i < n; ++i) w = std::max(w, WidthOf(options[i]));
    w += 1;
    if (shown < n) w += 8;   // room for the scroll marks

    // The box starts on the field's own row, so the row above keeps every
    // pixel, and is cleared to the screen's edge, so nothing of the values
    // under it shows beside it; the options stand two rows into it.
    const int32_t first = top + 2;
    PagedList list = PagedListAt(x, first, w, FormRowPitch, shown);
    // A value that is not among the options starts the highlight on the first one.
    list.cursor = std::max(IdListIndexOf(options, r->value), 0);
    // An option beyond the first page opens on the bottom row: option 12 with 10 rows shown gives
    // first 3 and cursor 9.
    if (list.cursor >= shown) {
        list.first = list.cursor - shown + 1;
        list.cursor = shown - 1;
    }
    for (;;) {
        FillRect(x - 3, top, LcdWidth - (x - 3), h + 4, 0);
        DrawFrame(x - 2, top, w + 4, h + 4, 1);
        for (int32_t row = 0; row < shown; ++row) {
            MoveTo(x, PagedListRowTop(list, row));
            if (TextIdExists(options[list.first + row])) PrintText(options[list.first + row]);
        }
        const bool below = list.first + shown < n;
        if (list.first > 0) {
            MoveTo(x + w - 7, first);
            PutChar(ArrowUp);
        }
        if (below) {
            MoveTo(x + w - 7, first + h - FormRowPitch);
            PutChar(ArrowDown);
        }
        // Comes after the rows because it inverts the highlighted one. The next index it is given
        // is what lets DOWN scroll past the last row.
        PagedListShowPage(list, shown, below ? list.first + shown : -1);

        // Only a scroll leaves this loop and draws the box again; PagedListKey itself redraws a
        // move within the page.
        for (bool scrolled = false; !scrolled;) {
            KeyCode key = GetKey();
            if (key == KeyEsc) return static_cast<int32_t>(FormRedrawNeeded);
            if (key == KeyEnter) {
                // The only place where the picker changes the record, so ESC keeps the old value.
                r->value = options[list.first + list.cursor];
                return static_cast<int32_t>(FormRedrawNeeded | FormValueChanged);
            }
            scrolled = PagedListKey(list, key, false) == PagedListMove::Redraw;
        }
    }
}

// The form's answer is dropped and 0 given instead, so the menu that ran this stays open and
// redraws.
int32_t SettingsOperation(TextId) {
    FormRun(ParamIdGeneralSettings, ParamGroupRows(ParamFind(ParamIdGeneralSettings)), 0);
    return 0;
}
