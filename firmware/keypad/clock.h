// The instrument clock, date-time and duration fields, and the status line.
//
// Time is one seconds count from 2000-01-01 00:00:00 (RtcSeconds of the
// host). Every year divisible by 4 is a leap year, which is exact for
// 2000..2099, the range the firmware supports. The conversions work on one
// shared work area, ClockFields and ClockSeconds: callers read the result
// right after the call, before anything else (the status line included)
// converts again.
#pragma once
#include "../lcd_backend.h"
#include "../state_copy.h"
#include <cstdint>

struct ClockFieldSet {
    uint32_t year;     // 2000..2099
    uint32_t month;    // 1..12
    uint32_t day;      // 1..31
    uint32_t hour;     // 0..23
    uint32_t minute;   // 0..59
    uint32_t second;   // 0..59
};
extern ClockFieldSet ClockFields;
extern uint32_t ClockSeconds;

// ClockSeconds from ClockFields.
void DateToSeconds();
// ClockFields from ClockSeconds; the second form sets ClockSeconds first.
void SecondsToDate();
void SecondsToDate(uint32_t seconds);
// Days in the month of the year, as the conversions count them.
uint32_t MonthLength(uint32_t year, uint32_t month);

// SetClock: the instrument clock from ClockFields. ReadClock: ClockSeconds
// and ClockFields from the instrument clock; a clock past 2099 reads as
// 2099-12-31 23:59:59 in the fields. SetClockFromPc is in firmware.h.
void SetClock();
void ReadClock();

// The last second the conversions know: 2099-12-31 23:59:59.
constexpr uint32_t LastClockSecond = 36525u * 86400u - 1;

// "DD/MM/YYYY-hh:mm:ss" and " D-hh:mm:ss" at the TextCursor. A date-time past
// LastClockSecond prints as that second, as ReadClock's fields read.
void PrintDateTime(uint32_t seconds);
void PrintDuration(uint32_t seconds);

constexpr int32_t EditCancelled = -1;
constexpr int32_t EditKeep = -2;
// A blank field of n digit cells at (x, y): the typed number once all n
// digits are in, EditKeep on ENTER before that (the digits are discarded),
// EditCancelled on ESC.
int32_t EditDigits(int32_t x, int32_t y, uint32_t n);
// Edits a date-time printed at (x, y) by PrintDateTime, field by field.
// Answers the new seconds value (ClockFields hold it too, ready for
// SetClock) or EditCancelled; an impossible date shows "** INVALID TIME ** "
// for 2 s and answers EditCancelled. The answer is 64-bit because seconds
// values from 2068 on do not fit a signed 32-bit number.
int64_t EditDateTime(int32_t x, int32_t y, uint32_t seconds);
// Edits a duration printed at (x, y) by PrintDuration (days below 100).
int32_t EditDuration(int32_t x, int32_t y, uint32_t seconds);

// 0: no status line (until power-on); 1: date-time, battery and memory.
extern uint32_t StatusLineMode;
// The work area and the status-line mode as at program start; the keypad's
// reset runs it.
void ClockResetForNewRun();
void ClockCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
void SetStatusLineMode(uint32_t mode);
// Rows 0..StatusLineHeight - 1 (lcd_backend.h) in font 0; the text state is
// left as it was.
void DrawStatusLine();
// The figures of higher layers on the status line, installed from above
// (InstallLayerHooks); a null entry shows nothing.
struct StatusLineFigures {
    void (*batteryLevel)();          // at the text cursor after "Batt:"
    int32_t (*freeMemoryPercent)();  // of the result memory, at x 275
};
extern StatusLineFigures StatusFigures;
