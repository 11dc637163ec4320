// Host operations the firmware may call: the first of the two seams.
//
// The firmware is blocking code. Every wait it makes ends up in the host pump
// (through GetKeyEvent, KeyEventPending, DelayMs or GetTicks), which is the
// only place where time passes; the desktop and the headless host implement
// the pump differently, the firmware cannot tell which one it runs behind.
#pragma once
#include <cstdint>

// The codes a host puts in the KeyEventQueue: one per front-panel key, in
// this order, and, while an arrow key is held, the long-press code
// HostKeyLongPress + its code. Both sides read them from here.
enum HostKeyCode : uint32_t {
    HostKeyPower, HostKeyF1, HostKeyF2, HostKeyF3, HostKeyF4, HostKeyRange, HostKeyUp, HostKeySmooth, HostKeyEsc,
    HostKeyLeft, HostKeyHelp, HostKeyRight, HostKeyEnter, HostKeySto, HostKeyDown, HostKeyRcl, HostKeyStartStop,
    HostKeyCount
};
constexpr uint32_t HostKeyLongPress = 100;

// Next HostKeyCode from the KeyEventQueue. Pumps host events while the queue
// is empty; does not pump when a code is already waiting.
uint32_t GetKeyEvent();

// Pumps host events once, then answers whether a code is waiting.
bool KeyEventPending();

// Whether a code is waiting, without pumping: a key that is already there
// is read at once instead of after one more wait for a host event.
bool KeyEventWaiting();

// How long the next look for a key (KeyEventPending, and so IdleStep) may
// wait when no key comes: until TickCount has advanced by ticks (NoTickWake:
// no tick ends it; a second of the clock still does). Without the call a
// look, like every other wait, ends at the next 50-ms tick at the latest.
// The host sleeps through the ticks nobody waits for. Holds for one look.
constexpr uint32_t NoTickWake = 0xffffffffu;
void KeyLookMayWait(uint32_t ticks);

// Waits ms milliseconds of host time, pumping events meanwhile. Answers
// nonzero, or 0 at once when the host could not create the timer.
uint32_t DelayMs(uint32_t ms);

// TickCount in 10-ms units after one pump, so busy-wait loops on it advance.
// It advances by TicksPerTick at every 50-ms tick of the host.
uint32_t GetTicks();

constexpr uint32_t TicksPerTick = 5;

// TickCount without pumping, for time stamps (not for loops that wait).
uint32_t TicksNow();

// The seconds counter of the instrument clock (seconds since 2000-01-01).
// No pumping.
uint32_t GetRtcSeconds();
void SetRtcSeconds(uint32_t seconds);

// Asks for an immediate power cycle: the firmware unwinds as after POWER and
// the host powers it on again without waiting for the POWER key.
void RequestRestart();

// The instrument's output port. No effect in the simulator.
void SetOutputBits(uint32_t mask, bool on);

// -1: the LCD windows show black (instrument off); 0: they show the surface.
void ShowLcdPage(int32_t page);

// Fixed points where a build for real hardware would touch the board. They do
// nothing in the simulator; the point says where the call comes from.
enum class HwPoint : uint32_t {
    PowerOnStart, PowerOnPicture, PowerOnIdentity1, PowerOnIdentity2,
    PowerOnMemoriesEmptied, PowerOnSelfTest, PowerOnOutputsOff,
    DisplayStart, IdleWatchdog, IdleCharger, Discharge,
};
uint32_t HardwareHook(HwPoint point, uint32_t arg = 0);

// The PC's local date and time at program start, for the instrument clock.
struct PcLocalTime {
    uint32_t year, month, day, hour, minute, second;
    bool operator==(const PcLocalTime&) const = default;
};
PcLocalTime GetPcLocalTime();

// Primary language of the PC user's locale, in the instrument's numbering:
// 0x19 Russian, 0x07 German, 0x0C French, 0x09 English, 0 unknown.
uint32_t GetPcLanguage();
