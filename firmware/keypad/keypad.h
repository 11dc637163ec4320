// The keypad layer: the one way firmware code reads keys.
//
// GetKey blocks until a key arrives and runs the idle processing meanwhile:
// the once-a-second status-line refresh and the automatic power-off and
// light-off timers. The timers are examined only while the firmware waits
// for a key, so a long computation never times out. NumericMode turns the
// number keys from function keys into digit keys for data entry. The four
// soft-key bars above F1..F4 and the blinking entry cursor live here too.
#pragma once
#include "../lcd_backend.h"
#include "../state_copy.h"
#include <cstdint>
#include "../display/text_table.h"

using KeyCode = uint32_t;

// What GetKey answers. The digits '0'..'9' (48..57) arrive in NumericMode.
constexpr KeyCode KeyNone = 0;   // nothing to act on: callers simply loop
constexpr KeyCode KeyHelp = 17;
constexpr KeyCode KeyUp = 18;
constexpr KeyCode KeyDown = 19;
constexpr KeyCode KeyLeft = 20;
constexpr KeyCode KeyRight = 21;
constexpr KeyCode KeyEnter = 22;
constexpr KeyCode KeyEsc = 23;
constexpr KeyCode KeyStartStop = 27;
constexpr KeyCode KeyDel = 29;
constexpr KeyCode KeyPower = 64;
constexpr KeyCode KeyF1 = 65;
constexpr KeyCode KeyF2 = 66;
constexpr KeyCode KeyF3 = 67;
constexpr KeyCode KeyF4 = 68;
constexpr KeyCode KeyRange = 80;
constexpr KeyCode KeySmooth = 81;
constexpr KeyCode KeySto = 82;
constexpr KeyCode KeyRcl = 83;
constexpr KeyCode KeyUpLong = 146;
constexpr KeyCode KeyDownLong = 147;
constexpr KeyCode KeyLeftLong = 148;
constexpr KeyCode KeyRightLong = 149;

// Off after InitDisplay; entry fields switch it on for the time of the entry.
// InitDisplay clears it directly, without redrawing the status line.
extern bool NumericMode;

// Bit 0: automatic power-off armed; bit 1: automatic light-off armed.
extern uint32_t ActivityMode;
// TickCount of the last activity (power-off) and last light activity.
extern uint32_t LastActivityTicks;
extern uint32_t LastLightActivityTicks;

// Blocks until a key arrives; every key restarts both automatic timers.
KeyCode GetKey();
// One pass of the idle processing; answers whether a key is pending.
bool IdleStep();

// Waits as the rounds of `while (!IdleStep()) { now = GetTicks(); ... }` do,
// a look for a key and then one at the clock on the tick after, up to the
// first clock look that finds TickCount ticks or more past from (answers
// false, now that TickCount) or a key pending (true). The rounds in which
// nothing can happen are slept through, and the waits end on the same ticks
// as the rounds' would, so the screen sees the same moments.
bool IdleRoundsUntil(uint32_t from, uint32_t ticks, uint32_t& now);
// mode >= 0 arms the timers by ActivityMode bits and restarts both, unless it
// equals the current mode (then nothing happens); -2 restarts the light-off
// timer only; any other negative mode restarts both.
void NoteActivity(int32_t mode);
// 0 off, 1 on, 2 toggle, anything else leaves it; then the status line.
void SetNumericMode(int32_t how);

// The power manager's answer to a timeout of the idle processing: kind -1
// power-off, -2 light-off. The simulated instrument neither switches off nor
// dims; the timer concerned simply restarts.
void PowerTimeout(int32_t kind);

// Timeout in ticks for an option of POWER OFF TIME / LIGHT OFF TIME
// (413 "OFF" .. 416 "60 min"); 0 for "OFF" and anything unknown.
uint32_t AutoOffTicks(int32_t option);

// Soft keys: slot 1..4 is the bar above F1..F4 (lcd_backend.h gives their
// place); other slots draw nothing.
void ClearSoftKey(int32_t slot);
void ClearSoftKeys();
// The label centred in its bar in the CurrentFont, inverse colours; the
// normal colours are set afterwards. A label wider than the bar overhangs
// it, but never past the left edge of the screen.
void DrawSoftKeyText(int32_t slot, const char* text);
void DrawSoftKey(int32_t slot, TextId id);
// Empty soft-key bars and a fresh status line; ClearScreen ends with it.
void ResetBottomAndStatus();

// Blinks the area (inverted first, half-period just over 600 ms) until a key
// is pending, then leaves it as it was. The key stays in the queue.
void BlinkUntilKey(int32_t x, int32_t y, int32_t width, int32_t height);

// Puts the keypad, clock and status-line state back as at program start.
void KeypadResetForNewRun();
void KeypadCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
