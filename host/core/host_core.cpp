// The KeyEventQueue, the run loop and the shared part of the pump.
#include "host.h"
#include "host_clock.h"
#include "attract.h"
#include "keys.h"
#include "memory_image.h"
#include "movie.h"
#include "platform.h"
#include "../../firmware/firmware.h"
#include "../../firmware/host_ops.h"

KeyEventQueueRing KeyEventQueue{};
int32_t RunState = RunOff;
bool RepaintPending = false;
int32_t ShownPage = -1;
uint32_t TickCount = 0;
uint32_t RtcSeconds = 0;
bool DelayElapsed = false;
uint64_t HostEventCount = 0;
uint64_t KeyEventsPut = 0;
void (*RunLoopPowerOn)() = FirmwarePowerOn;
void (*PutKeyEventTap)(uint32_t code) = nullptr;
uint64_t KeyLookCount = 0;
// Between the run loop's call of the power-on entry and its return.
static bool FirmwareInside = false;
// How long the next look for a key may wait, in ticks (0: the next tick).
static uint32_t KeyLookTicks = 0;

static ModuleState<KeyEventQueue, RunState, RepaintPending, ShownPage, TickCount, RtcSeconds, DelayElapsed, FirmwareInside,
                   KeyLookCount, KeyLookTicks>
    HostState;

void HostResetForNewRun() {
    HostState.Reset();
    HostClockResetForNewRun();
    LcdResetForNewRun();
    MovieResetForNewRun();
    MemoryImageResetForNewRun();
    AttractResetForNewRun();
}

void HostCopyState(StateCopyOp op) {
    HostState.Copy(op);
    CopyState<HostEventCount, KeyEventsPut>(op);   // count on over new runs: a waiting host sees every event
    HostClockCopyState(op);
    LcdCopyState(op);
    MovieCopyState(op);
    MemoryImageCopyState(op);
    AttractCopyState(op);
}

bool FirmwareRunning() { return FirmwareInside; }

void PutKeyEvent(uint32_t code) {
    ++HostEventCount;
    ++KeyEventsPut;
    if (PutKeyEventTap) PutKeyEventTap(code);
    MovieRecordHook(code);
    int32_t next = KeyEventQueue.head + 1;
    if (next == 256) next = 0;
    if (next == KeyEventQueue.tail) return;   // full: dropped, POWER too
    KeyEventQueue.head = next;
    KeyEventQueue.slots[next] = code;
    if (code != 0) return;
    if (RunState == RunRunning || FirmwareInside) {
        // Fifteen POWER/ESC pairs and two POWERs: every nested loop leaves on
        // ESC or POWER, the main menu returns on POWER. A POWER while the
        // firmware is still unwinding sends them again: a single code would
        // replace the rest of the sequence and leave the firmware running in
        // a menu, with RunState Stopping and the LCD no longer repainted.
        for (int i = 0; i < 32; ++i) KeyEventQueue.slots[i] = (i % 2 == 0) ? 8 : 0;
        KeyEventQueue.slots[32] = 0;
        KeyEventQueue.head = 32;
        KeyEventQueue.tail = 0;
    } else {
        KeyEventQueue.tail = 0;
        KeyEventQueue.head = 1;
        KeyEventQueue.slots[1] = 0;
    }
    RunState = RunStopping;
}

// One wait for host events, which a tick ends once TickCount has advanced by
// ticks (at least the next one; NoTickWake: none).
static void Pump(uint32_t ticks) {
    if (RepaintPending && RunState < RunStopping) PlatformInvalidateLcd();
    RepaintPending = false;
    HostClockWaitTicks(ticks);
    PlatformWaitAndDispatch();
}

void PumpHostEvents() { Pump(0); }

void OnSecondTimer() {
    ++HostEventCount;
    RtcSeconds += 1;
}

void OnDelayElapsed() {
    ++HostEventCount;
    DelayElapsed = true;
}

[[noreturn]] static void RunLoopFrom(void (*resumed)()) {
    for (;;) {
        if (resumed != nullptr) {
            resumed();
            resumed = nullptr;
        } else {
            ShowLcdPage(-1);
            if (RunState != RunRestarting) {
                RunState = RunOff;
                while (GetKeyEvent() != 0) {
                }
            }
            ShowLcdPage(0);
            RunState = RunRunning;
            FirmwareInside = true;
            RunLoopPowerOn();
        }
        FirmwareInside = false;
        // Drop what the switch-off left queued without pumping once per code:
        // a pump can wait a whole tick, and 31 of them would swallow a POWER
        // pressed in the next second and a half.
        while (KeyEventQueue.head != KeyEventQueue.tail) GetKeyEvent();
        // A memory image opened or cleared while the instrument was on: it
        // was switched off for that and comes on again into the new memory.
        if (ApplyPendingMemoryChange()) RunState = RunRestarting;
    }
}

[[noreturn]] void RunLoop() {
    HardwareHook(HwPoint::PowerOnStart, 0);
    SetClockFromPc();
    RunState = RunOff;
    RunLoopFrom(nullptr);
}

[[noreturn]] void RunLoopResumed(void (*entry)()) { RunLoopFrom(entry); }

// ---- host operations of the first seam ----

uint32_t GetKeyEvent() {
    ++KeyLookCount;
    // Nothing but a key ends this wait: no tick needs to wake it.
    while (KeyEventQueue.head == KeyEventQueue.tail) {
        Pump(NoTickWake);
        ++KeyLookCount;
    }
    KeyEventQueue.tail = (KeyEventQueue.tail + 1) & 255;
    return KeyEventQueue.slots[KeyEventQueue.tail];
}

bool KeyEventPending() {
    ++KeyLookCount;
    // A key already queued needs no wait for the next host event: the
    // firmware reads it at once. Waiting here cost every key of a fast typist
    // a tick and let them pile up. The repaint is still asked for; it is
    // painted at the next wait, once the queue is empty.
    const uint32_t ticks = KeyLookTicks;
    KeyLookTicks = 0;
    if (KeyEventQueue.head != KeyEventQueue.tail) {
        if (RepaintPending && RunState < RunStopping) PlatformInvalidateLcd();
        RepaintPending = false;
        return true;
    }
    Pump(ticks);
    return KeyEventQueue.head != KeyEventQueue.tail;
}

void KeyLookMayWait(uint32_t ticks) { KeyLookTicks = ticks; }

// POWER pressed while the firmware was busy before asking (loading the
// factory defaults) wins: the instrument switches off instead of restarting.
void RequestRestart() {
    const bool powerPressed = RunState == RunStopping && FirmwareInside;
    PutKeyEvent(0);
    RunState = powerPressed ? RunStopping : RunRestarting;
}

uint32_t DelayMs(uint32_t ms) {
    DelayElapsed = false;
    if (!PlatformStartDelayTimer(ms)) return 0;
    while (!DelayElapsed) Pump(NoTickWake);   // the delay timer ends it
    PlatformStopDelayTimer();
    return 1;
}

// As KeyEventPending, without counting as a look for a key: a loop on the
// ticks alone does not answer the keypad.
uint32_t GetTicks() {
    PumpHostEvents();
    return TickCount;
}

bool KeyEventWaiting() { return KeyEventQueue.head != KeyEventQueue.tail; }

uint32_t TicksNow() { return TickCount; }

uint32_t GetRtcSeconds() { return RtcSeconds; }
void SetRtcSeconds(uint32_t seconds) { RtcSeconds = seconds; }

void SetOutputBits(uint32_t, bool) {}

uint32_t HardwareHook(HwPoint, uint32_t) { return 0; }

void ShowLcdPage(int32_t page) {
    ShownPage = page;
    RepaintPending = true;
}

// ---- key buttons ----

int KeyButtonCode(uint32_t index, uint32_t count) {
    if (index >= FrontPanelKeyTable.size() || count == 0) return -1;
    if (FrontPanelKeyTable[index].kind == KeyKind::Single) return count == 1 ? static_cast<int>(index) : -1;
    return static_cast<int>(count < LongPressCount ? index : LongPressCodeBase + index);
}

void KeyButtonEvent(uint32_t index, uint32_t count) {
    int code = KeyButtonCode(index, count);
    if (code >= 0) PutKeyEvent(static_cast<uint32_t>(code));
}

bool IsHostKeyCode(uint32_t code) {
    if (code < FrontPanelKeyTable.size()) return true;
    uint32_t index = code - LongPressCodeBase;
    return code >= LongPressCodeBase && index < FrontPanelKeyTable.size() &&
           FrontPanelKeyTable[index].kind == KeyKind::RepeatLong;
}

int KeyForPcKey(PcKey key) {
    if (key == PcKey::None) return -1;
    for (const FrontPanelKey& k : FrontPanelKeyTable)
        for (PcKey p : k.pcKeys)
            if (p == key) return k.index;
    return -1;
}

int KeyForChar(char c) {
    if (c == 0) return -1;
    for (const FrontPanelKey& k : FrontPanelKeyTable)
        for (char ch : k.chars)
            if (ch == c) return k.index;
    return -1;
}

int KeyForName(std::string_view name) {
    for (const FrontPanelKey& k : FrontPanelKeyTable)
        if (k.name == name) return k.index;
    return -1;
}
