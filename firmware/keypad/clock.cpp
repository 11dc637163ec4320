// Calendar conversions, the instrument clock, date-time and duration fields,
// and the status line.
#include "clock.h"
#include "keypad.h"
#include "../firmware.h"
#include "../host_ops.h"
#include "../display/draw.h"
#include "../display/screen_text.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include <algorithm>

ClockFieldSet ClockFields{};
uint32_t ClockSeconds = 0;
uint32_t StatusLineMode = 0;

namespace {

constexpr uint32_t SecondsPerDay = 86400;
constexpr uint32_t SecondsPerFourYears = 126230400;   // 1461 days
// The battery figure ends a few pixels before the memory figure in every
// language (tools/fontgen checks it with these places).
constexpr uint32_t StatusBatteryX = 218;
constexpr uint32_t StatusMemoryX = 275;

}  // namespace

// Adding 1 from August on flips the parity, because July and August both have 31 days: 7 % 2 = 1
// gives 31, (8 + 1) % 2 = 1 gives 31, (9 + 1) % 2 = 0 gives 30.
uint32_t MonthLength(uint32_t year, uint32_t month) {
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    return 30 + (month + (month >= 8 ? 1 : 0)) % 2;
}

// Counts every month as 30 days, then corrects. For 2001-03-01, y = 1: 365 + 0 + 60 + 0 = 425,
// plus 1 for the leap day of 2000, plus 1 for January's 31st, minus 2 for February, gives day 425
// = 366 + 31 + 28. Fields are not checked here; a year before 2000 would wrap the unsigned
// subtraction.
void DateToSeconds() {
    const ClockFieldSet& f = ClockFields;
    uint32_t y = f.year - 2000;
    uint32_t days = 365 * y + y / 4 + 30 * (f.month - 1) + f.day - 1;
    if (y % 4 != 0) days += 1;                            // the leap day of year 0
    days += f.month > 8 ? (f.month + 1) / 2 : f.month / 2;   // 31-day months before
    if (f.month > 2) days -= y % 4 != 0 ? 2 : 1;          // February
    ClockSeconds = SecondsPerDay * days + 3600 * f.hour + 60 * f.minute + f.second;
}

void SecondsToDate() {
    ClockFieldSet& f = ClockFields;
    uint32_t year = 4 * (ClockSeconds / SecondsPerFourYears);
    uint32_t d = (ClockSeconds / SecondsPerDay) % 1461;
    // d is the day within a four-year block, 0..1460. Day 365 is still 31 December of the leap
    // year. Taking off that year's extra day makes the rest divide evenly: d = 366 gives 365 / 365
    // = 1 and remainder 0, 1 January of the second year.
    if (d > 365) {   // past the leap year that opens each four
        year += (d - 1) / 365;
        d = (d - 1) % 365;
    }
    f.year = year + 2000;
    f.month = 1;
    while (f.month < 12 && MonthLength(f.year, f.month) <= d) {
        d -= MonthLength(f.year, f.month);
        ++f.month;
    }
    f.day = d + 1;
    f.hour = (ClockSeconds % SecondsPerDay) / 3600;
    f.minute = (ClockSeconds % 3600) / 60;
    f.second = ClockSeconds % 60;
}

void SecondsToDate(uint32_t seconds) {
    ClockSeconds = seconds;
    SecondsToDate();
}

void SetClock() {
    DateToSeconds();
    SetRtcSeconds(ClockSeconds);
}

void ReadClock() {
    SecondsToDate(GetRtcSeconds());
    // Only the fields are limited; ClockSeconds keeps the raw count.
    if (ClockFields.year > 2099) ClockFields = {2099, 12, 31, 23, 59, 59};
}

void SetClockFromPc() {
    PcLocalTime t = GetPcLocalTime();
    // The conversions only know 2000..2099; a PC date outside starts the
    // clock at the nearer end of that range.
    if (t.year < 2000) t = {2000, 1, 1, 0, 0, 0};
    // The limits must be applied before SetClock, which converts whatever ClockFields hold.
    if (t.year > 2099) t = {2099, 12, 31, 23, 59, 59};
    ClockFields = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    SetClock();
}

void PrintDateTime(uint32_t seconds) {
    // The conversion overwrites ClockFields and ClockSeconds, so a caller that still needs them
    // must copy them first.
    SecondsToDate(seconds < LastClockSecond ? seconds : LastClockSecond);
    const ClockFieldSet& f = ClockFields;
    PrintFiguresF("%02d/%02d/%04d-%02d:%02d:%02d", static_cast<int>(f.day), static_cast<int>(f.month), static_cast<int>(f.year),
           static_cast<int>(f.hour), static_cast<int>(f.minute), static_cast<int>(f.second));
}

void PrintDuration(uint32_t seconds) {
    // Only the time of day is taken from the conversion. The days come straight from the division,
    // since a duration has no calendar date: 90061 s prints as " 1-01:01:01".
    SecondsToDate(seconds);
    const ClockFieldSet& f = ClockFields;
    PrintFiguresF("%2d-%02d:%02d:%02d", static_cast<int>(seconds / SecondsPerDay), static_cast<int>(f.hour),
           static_cast<int>(f.minute), static_cast<int>(f.second));
}

// ---- entry fields ----

int32_t EditDigits(int32_t x, int32_t y, uint32_t n) {
    const int32_t cw = static_cast<int32_t>(CharWidth('0'));
    const int32_t width = static_cast<int32_t>(n) * cw;
    SetNumericMode(1);
    InvertRect(x, y, width, FontHeight);
    SetInverseColours();
    // Blank in the inverted colours: the digits typed replace the old value.
    FillRect(x, y, width, FontHeight, BackgroundColour);
    uint32_t k = 0;
    int32_t value = 0;
    KeyCode key = KeyNone;
    while (k < n) {
        BlinkUntilKey(x + static_cast<int32_t>(k) * cw, y, cw, FontHeight);
        key = GetKey();
        if (key == KeyEnter || key == KeyEsc) break;
        if (key >= '0' && key <= '9') {
            value = 10 * value + static_cast<int32_t>(key - '0');
            ++k;
            GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            PrintF("%0*d", static_cast<int>(k), static_cast<int>(value));
        }
    }
    InvertRect(x, y, width, FontHeight);
    SetNormalColours();
    SetNumericMode(0);
    if (k == n) return value;
    return key == KeyEsc ? EditCancelled : EditKeep;
}

namespace {

struct DigitField {
    int32_t offsetCells;   // from x, in digit cells
    uint32_t digits;
    const char* keepFormat;   // how a kept old value is printed back
};

// Runs the fields in turn over the values; false when one was cancelled.
template <size_t N>
bool EditFields(int32_t x, int32_t y, const DigitField (&fields)[N], uint32_t (&values)[N]) {
    const int32_t cw = static_cast<int32_t>(CharWidth('0'));
    for (size_t i = 0; i < N; ++i) {
        int32_t fx = x + fields[i].offsetCells * cw;
        int32_t got = EditDigits(fx, y, fields[i].digits);
        if (got == EditCancelled) return false;
        // EditDigits has blanked the field, so a kept value must be printed again. A cancel
        // returns at once, with earlier entries already stored in values; callers discard them.
        if (got == EditKeep) {
            GotoXY(static_cast<uint32_t>(fx), static_cast<uint32_t>(y));
            PrintFiguresF(fields[i].keepFormat, static_cast<int>(values[i]));
        } else {
            values[i] = static_cast<uint32_t>(got);
        }
    }
    return true;
}

void ShowInvalidTime(int32_t x, int32_t y) {
    // The message is narrower than the date-time it covers; without the fill
    // the tail of the old value would show beside it.
    FillRect(x, y, LcdWidth - x, FontHeight, 0);
    GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    PrintText(Text::InvalidTime);
    DelayMs(2000);
}

}  // namespace

int64_t EditDateTime(int32_t x, int32_t y, uint32_t seconds) {
    // The fields are kept here: the status line converts through ClockFields
    // while the editor waits for keys.
    static constexpr DigitField Fields[6] = {
        {0, 2, "%02d"}, {3, 2, "%02d"}, {6, 4, "%04d"}, {11, 2, "%02d"}, {14, 2, "%02d"}, {17, 2, "%02d"},
    };
    SecondsToDate(seconds);
    const ClockFieldSet old = ClockFields;
    uint32_t v[6] = {old.day, old.month, old.year, old.hour, old.minute, old.second};
    if (!EditFields(x, y, Fields, v)) return EditCancelled;
    const uint32_t day = v[0], month = v[1], year = v[2], hour = v[3], minute = v[4], second = v[5];
    // The month is checked before MonthLength is asked. Fields are judged together only here, so
    // 31/02 can be typed but is refused at the end.
    bool valid = year >= 2000 && year < 2100 && month >= 1 && month <= 12 && day >= 1 &&
                 day <= MonthLength(year, month) && hour < 24 && minute < 60 && second < 60;
    if (!valid) {
        ShowInvalidTime(x, y);
        return EditCancelled;
    }
    // Written only now, after the last key wait, so nothing can convert over the result before it
    // is returned.
    ClockFields = {year, month, day, hour, minute, second};
    DateToSeconds();
    return ClockSeconds;
}

int32_t EditDuration(int32_t x, int32_t y, uint32_t seconds) {
    static constexpr DigitField Fields[4] = {{0, 2, "%2d"}, {3, 2, "%02d"}, {6, 2, "%02d"}, {9, 2, "%02d"}};
    SecondsToDate(seconds);
    // The time of day is copied out of ClockFields before the first key wait, for the same reason
    // as in EditDateTime.
    uint32_t v[4] = {seconds / SecondsPerDay, ClockFields.hour, ClockFields.minute, ClockFields.second};
    if (!EditFields(x, y, Fields, v)) return EditCancelled;
    if (v[0] >= 100 || v[1] >= 24 || v[2] >= 60 || v[3] >= 60) {
        ShowInvalidTime(x, y);
        return EditCancelled;
    }
    // The limits above keep this at 8639999 or less (99 days 23:59:59), so it fits the signed
    // result and cannot be mistaken for the negative EditCancelled.
    return static_cast<int32_t>(SecondsPerDay * v[0] + 3600 * v[1] + 60 * v[2] + v[3]);
}

// ---- status line ----

void SetStatusLineMode(uint32_t mode) {
    StatusLineMode = mode;
    DrawStatusLine();
}

StatusLineFigures StatusFigures;
static ModuleState<ClockFields, ClockSeconds, StatusLineMode, StatusFigures> ClockState;

void ClockResetForNewRun() { ClockState.Reset(); }
void ClockCopyState(StateCopyOp op) { ClockState.Copy(op); }

// The status line's pieces are text, and text paints the whole cells of its
// characters, as high as the line: drawn over what was there, with the
// columns between them cleared, they leave the rows as clearing them first
// would, and an unchanged glyph changes no cell. Only a piece that ran into
// the right edge (where how far it painted is not known) needs the clear.
namespace {
struct StatusPieces {
    uint32_t start[3], end[3];
    int count = 0;
};
}  // namespace

static StatusPieces DrawStatusPieces() {
    StatusPieces p;
    auto piece = [&](uint32_t x, auto draw) {
        GotoXY(x, 0);
        p.start[p.count] = x;
        draw();
        p.end[p.count++] = TextCursorX;
    };
    ReadClock();
    piece(1, [] { PrintDateTime(ClockSeconds); });
    piece(StatusBatteryX, [] {
        PrintText(Text::BatteryLabel);
        if (StatusFigures.batteryLevel != nullptr) StatusFigures.batteryLevel();
    });
    if (StatusFigures.freeMemoryPercent != nullptr)
        piece(StatusMemoryX, [] {
            char format[16];
            GetText(format, sizeof format, Text::MemoryUsage);
            PrintF(format, static_cast<long>(StatusFigures.freeMemoryPercent()));
        });
    return p;
}

static bool ReachedEdge(const StatusPieces& p) {
    for (int i = 0; i < p.count; ++i)
        if (p.end[i] >= LcdWidth) return true;
    return false;
}

void DrawStatusLine() {
    if (StatusLineMode == 0) return;
    const uint32_t savedX = TextCursorX, savedY = TextCursorY, savedFont = CurrentFont;
    const uint32_t savedFg = ForegroundColour, savedBg = BackgroundColour;
    SelectFont(Font6x9);
    SetNormalColours();
    bool cleared = StatusLineMode != 1 || FontHeight < StatusLineHeight;
    if (cleared) FillRect(0, 0, LcdWidth, StatusLineHeight, 0);
    else ScreenTextNoteFill(0, 0, LcdWidth, StatusLineHeight);   // what the log holds of the rows is redrawn too
    if (StatusLineMode == 1) {
        // Over itself, a glyph still in its place is not painted again.
        if (!cleared) KeepGlyphsBegin(0, StatusLineHeight - 1);
        StatusPieces p = DrawStatusPieces();
        if (!cleared && ReachedEdge(p)) {
            FillRect(0, 0, LcdWidth, StatusLineHeight, 0);
            p = DrawStatusPieces();
            cleared = true;
        }
        if (!cleared) {
            // The columns no piece painted, left to right (pieces may overlap).
            uint32_t covered = 0;
            for (int i = 0; i < p.count; ++i) {
                if (p.start[i] > covered) FillRect(int32_t(covered), 0, int32_t(p.start[i] - covered), StatusLineHeight, 0);
                covered = std::max(covered, p.end[i]);
            }
            if (covered < LcdWidth) FillRect(int32_t(covered), 0, int32_t(LcdWidth - covered), StatusLineHeight, 0);
        }
        KeepGlyphsEnd();
    }
    SelectFont(savedFont);
    GotoXY(savedX, savedY);
    ForegroundColour = savedFg;
    BackgroundColour = savedBg;
}
