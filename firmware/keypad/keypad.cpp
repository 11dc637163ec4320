// Key reading, idle processing, NumericMode, soft keys and the blink cursor.
#include "keypad.h"
#include "clock.h"
#include "../host_ops.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../params/params.h"
#include <array>

bool NumericMode = false;
uint32_t ActivityMode = 0;
uint32_t LastActivityTicks = 0;
uint32_t LastLightActivityTicks = 0;

namespace {

uint32_t LastSeenRtcSeconds = 0;

// HostKeyCode to KeyCode, by NumericMode, one row per code in code order.
// The long-press codes are handled apart: only the four arrows have one,
// and only with NumericMode off.
struct KeyMapping {
    KeyCode normal;
    KeyCode numeric;
};
constexpr std::array<KeyMapping, HostKeyCount> HostKeyTable = {{
    {KeyPower, KeyPower},       // 0  POWER
    {KeyF1, '1'},               // 1  F1 / 1
    {KeyF2, '2'},               // 2  F2 / 2 abc
    {KeyF3, '3'},               // 3  F3 / 3 def
    {KeyF4, KeyDel},            // 4  F4 / DEL
    {KeyRange, '4'},            // 5  RANGE / 4 ghi
    {KeyUp, '5'},               // 6  UP / 5 jkl
    {KeySmooth, '6'},           // 7  SMOOTH / 6 mno
    {KeyEsc, KeyEsc},           // 8  ESC
    {KeyLeft, '7'},             // 9  LEFT / 7 pqrs
    {KeyHelp, '8'},             // 10 ? / 8 tuv
    {KeyRight, '9'},            // 11 RIGHT / 9 wxyz
    {KeyEnter, KeyEnter},       // 12 ENTER
    {KeySto, KeySto},           // 13 STO
    {KeyDown, '0'},             // 14 DOWN / 0 space
    {KeyRcl, KeyRcl},           // 15 RCL
    {KeyStartStop, KeyStartStop},   // 16 START/STOP
}};
static_assert(HostKeyTable[HostKeyStartStop].normal == KeyStartStop && HostKeyTable[HostKeyF4].numeric == KeyDel,
              "one row per HostKeyCode, in code order");

KeyCode MapHostKey(uint32_t code) {
    if (code < HostKeyTable.size()) return NumericMode ? HostKeyTable[code].numeric : HostKeyTable[code].normal;
    if (NumericMode) return KeyNone;
    switch (code) {
    case HostKeyLongPress + HostKeyUp: return KeyUpLong;
    case HostKeyLongPress + HostKeyLeft: return KeyLeftLong;
    case HostKeyLongPress + HostKeyRight: return KeyRightLong;
    case HostKeyLongPress + HostKeyDown: return KeyDownLong;
    default: return KeyNone;
    }
}

// Timeouts of POWER OFF TIME / LIGHT OFF TIME, by option: the options are
// consecutive texts.
constexpr int32_t FirstAutoOffOption = OptOffTimeOff;
constexpr std::array<uint32_t, 4> AutoOffTimes = {
    0,        // "OFF": the timer is disabled
    30000,    // "5 min"
    90000,    // "15 min"
    360000,   // "60 min"
};
static_assert(OptOffTime5Min == OptOffTimeOff + 1 && OptOffTime15Min == OptOffTimeOff + 2 &&
              OptOffTime60Min == OptOffTimeOff + 3);

// The option a ValueReference holds; "OFF" before the store is built.
int32_t OptionOf(const uint32_t* value) { return value ? static_cast<int32_t>(*value) : FirstAutoOffOption; }

// True when the armed timer's time has run out since the stamp. The
// difference keeps the comparison right when TickCount wraps. A read of the
// clock, not a wait: it runs once a second and must not keep the host awake.
bool TimerExpired(uint32_t armBit, int32_t option, uint32_t stamp) {
    if (!(ActivityMode & armBit)) return false;
    uint32_t timeout = AutoOffTicks(option);
    return timeout != 0 && TicksNow() - stamp > timeout;
}

}  // namespace

uint32_t AutoOffTicks(int32_t option) {
    int32_t i = option - FirstAutoOffOption;
    if (i < 0 || i >= static_cast<int32_t>(AutoOffTimes.size())) return 0;
    return AutoOffTimes[static_cast<size_t>(i)];
}

// A second that came while the idle work waited (for the timers' ticks) is
// drawn at the next round, at the next tick: the look may not sleep past it.
static void NoSleepPastANewSecond() {
    if (GetRtcSeconds() != LastSeenRtcSeconds) KeyLookMayWait(0);
}

KeyCode GetKey() {
    // A key already queued is read without another wait for a host event:
    // each wait can take a whole tick, and a held key's repeats would pile
    // up behind a screen that waits twice per key. Nothing here waits for a
    // tick: a key or the clock's next second ends each look.
    if (!KeyEventWaiting()) {
        // A second that came with the last key is drawn after this look: at
        // the next tick, as ever.
        KeyLookMayWait(NoTickWake);
        NoSleepPastANewSecond();
        if (!KeyEventPending())
            do KeyLookMayWait(NoTickWake);
            while (!IdleStep());
    }
    NoteActivity(-1);
    return MapHostKey(GetKeyEvent());
}

// IdleStep up to its look for a key: the status line and the timers at a
// new second.
static void IdleClockWork() {
    HardwareHook(HwPoint::IdleWatchdog);
    HardwareHook(HwPoint::IdleCharger);
    uint32_t now = GetRtcSeconds();
    if (now != LastSeenRtcSeconds) {
        LastSeenRtcSeconds = now;
        DrawStatusLine();
        if (TimerExpired(1, OptionOf(PowerOffTimeValue), LastActivityTicks)) PowerTimeout(-1);
        if (TimerExpired(2, OptionOf(LightOffTimeValue), LastLightActivityTicks)) PowerTimeout(-2);
    }
}

bool IdleStep() {
    IdleClockWork();
    NoSleepPastANewSecond();
    return KeyEventPending();
}

bool IdleRoundsUntil(uint32_t from, uint32_t ticks, uint32_t& now) {
    constexpr uint32_t Round = 2 * TicksPerTick;
    for (;;) {
        IdleClockWork();
        if (KeyEventWaiting()) return KeyEventPending();
        // The rounds' waits would end on the ticks from the next one on: a
        // look for a key, then a look at the clock, and so on. The look for a
        // key sleeps until the first clock look that can find the time up,
        // unless a key or a second comes first.
        const uint32_t keyLook = TicksNow() + TicksPerTick;
        const uint32_t first = keyLook + TicksPerTick - from;   // the first clock look, after from
        uint32_t wait = Round;
        if (ticks > first) wait += (ticks - first + Round - 1) / Round * Round;
        KeyLookMayWait(wait);
        NoSleepPastANewSecond();
        const bool key = KeyEventPending();
        now = TicksNow();
        const bool clockLook = (now - keyLook) / TicksPerTick % 2 == 1;
        if (key && !clockLook) return true;
        if (!clockLook) now = GetTicks();   // the round's clock look, on the tick after
        if (now - from >= ticks) return false;
    }
}

void NoteActivity(int32_t mode) {
    if (mode >= 0 && static_cast<uint32_t>(mode) == ActivityMode) return;
    uint32_t now = TicksNow();   // a time stamp: no need to wait for the host
    LastLightActivityTicks = now;
    if (mode != -2) LastActivityTicks = now;
    if (mode >= 0) ActivityMode = static_cast<uint32_t>(mode);
}

void PowerTimeout(int32_t kind) { NoteActivity(kind); }

void SetNumericMode(int32_t how) {
    if (how == 0) NumericMode = false;
    else if (how == 1) NumericMode = true;
    else if (how == 2) NumericMode = !NumericMode;
    DrawStatusLine();
}

// ---- soft keys ----

static int32_t SoftKeyLeft(int32_t slot) { return SoftKeyPitch * (slot - 1) + 2; }

void ClearSoftKey(int32_t slot) {
    if (slot < 1 || slot > 4) return;
    FillRect(SoftKeyLeft(slot), SoftKeyTop, SoftKeyWidth, SoftKeyHeight, 1);
}

void ClearSoftKeys() {
    for (int32_t slot = 1; slot <= 4; ++slot) ClearSoftKey(slot);
}

void DrawSoftKeyText(int32_t slot, const char* text) {
    if (slot < 1 || slot > 4) return;
    ClearSoftKey(slot);
    // Signed: a label wider than the bar starts left of it. In slot 1 it
    // would start left of the screen, where the text output drops it whole,
    // so it starts at the edge instead.
    int32_t x = (SoftKeyWidth - static_cast<int32_t>(StringWidth(text))) / 2 + SoftKeyLeft(slot);
    if (x < 0) x = 0;
    GotoXY(static_cast<uint32_t>(x), SoftKeyTop + 1);
    SetInverseColours();
    PutString(text);
    SetNormalColours();
}

void DrawSoftKey(int32_t slot, TextId id) {
    char label[32];
    GetText(label, sizeof label, id);
    DrawSoftKeyText(slot, label);
}

void ResetBottomAndStatus() {
    ClearSoftKeys();
    DrawStatusLine();
}

void BlinkUntilKey(int32_t x, int32_t y, int32_t width, int32_t height) {
    InvertRect(x, y, width, height);
    bool inverted = true;
    uint32_t t = GetTicks();
    uint32_t now = t;
    while (!IdleRoundsUntil(t, 61, now)) {   // more than 60 ticks on
        InvertRect(x, y, width, height);
        inverted = !inverted;
        t = now;
    }
    if (inverted) InvertRect(x, y, width, height);
}

static ModuleState<NumericMode, ActivityMode, LastActivityTicks, LastLightActivityTicks, LastSeenRtcSeconds> KeypadState;

void KeypadResetForNewRun() {
    KeypadState.Reset();
    ClockResetForNewRun();
}

void KeypadCopyState(StateCopyOp op) {
    KeypadState.Copy(op);
    ClockCopyState(op);
}
