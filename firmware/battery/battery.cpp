/*
 * Draws the battery screens and turns the charger's status bits into the choice of screen. The
 * power-on check and the manager pick a screen from BatteryStatusNow; the screens then send
 * charger or discharge commands and wait for ESC or a change of status. BatteryKey is shared by
 * them all: WaitForMains leaves KeyEsc in it to tell its caller that the user gave up, so a screen
 * has to clear it before a wait that ends on ESC. Status is a snapshot, so ReadBatteryStatus has
 * to run before a decision that needs fresh bits.
 */
#include "battery.h"
#include "charger.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../host_ops.h"
#include "../keypad/clock.h"
#include "../keypad/keypad.h"
#include "../menus/boxes.h"

uint8_t BatteryKey = 0;

// Reset and copy both work from this list, so a further variable of this module that a new run
// must not inherit belongs in it too.
static ModuleState<BatteryKey> BatteryState;

void BatteryResetForNewRun() {
    BatteryState.Reset();
    ChargerResetForNewRun();
}

// y = (t - 20) * 0.1 * FontHeight in extended precision with a factor just
// below one tenth, truncated: every whole result but 0 comes out one nearer
// to zero.
int32_t BatteryRowY(int32_t t) {
    // Signed arithmetic, as positions above 20 tenths give a negative y. With a FontHeight of 11,
    // t = 90 gives 770 and so 76 rather than 77, while t = 85 gives 715 and plain truncation to
    // 71.
    const int32_t v = (t - 20) * static_cast<int32_t>(FontHeight);
    if (v == 0 || v % 10 != 0) return v / 10;
    return v > 0 ? v / 10 - 1 : v / 10 + 1;
}

static void Title() {
    GotoXY(160, 9);
    PrintTextCentred(Text::BatteryManagerTitle);
}

static void Row(int32_t t, TextId id) {
    GotoXY(160, static_cast<uint32_t>(BatteryRowY(t)));
    PrintTextCentred(id);
}

static void Rows(std::initializer_list<std::pair<int32_t, TextId>> rows) {
    for (const auto& [t, id] : rows) Row(t, id);
}

static bool Faulty() { return BatteryStatusNow & (CurrentFault | OffsetFault); }

// F3 counts as ESC on every battery screen.
static uint8_t ReadBatteryKey() {
    uint32_t k = GetKey();
    if (k == KeyF3) k = KeyEsc;
    return static_cast<uint8_t>(k);
}

void BatteryLevelText() {
    // Works from the status last read, not a fresh one; only the level itself is fetched here. Any
    // of the four bits makes the level meaningless, so question marks stand in its place.
    uint8_t status = BatteryStatusReported;
    if (status & (LevelUnknown | RegenerationNeeded | CurrentFault | OffsetFault)) {
        PrintF("???");
        return;
    }
    // Without a full scale there is no level to show.
    if (LevelFullScale == 0) {
        PrintF("???");
        return;
    }
    ReadBatteryLevel(false);
    uint8_t percent = static_cast<uint8_t>(BatteryLevel * 100 / LevelFullScale);
    // Rounds to tens, going up only from a last digit of 8: 47 becomes 40, 48 becomes 50 and 94
    // becomes 90. From 95 on the value is set to 100. After this step only 0, the tens up to 90,
    // and 100 are left, so "<10%" stands for a raw value of 0 to 7.
    percent = percent < 95 ? static_cast<uint8_t>((percent + 2) / 10 * 10) : 100;
    if (percent >= 95)
        PrintF(">95%%");
    else if (percent < 10)
        PrintF("<10%%");
    else
        PrintF("%3d%%", percent);
}

// Measured on the clock rather than counted in 100-ms steps: each IdleStep
// pumps the host once more and may wait up to a 50-ms tick, which made a
// count of steps last half as long again as asked.
void WaitForKey(uint32_t ms) {
    // Dividing first drops the odd part: 500 gives 50 ticks, 250 gives 20, and anything below 100
    // gives 0 and returns without waiting.
    const uint32_t ticks = ms / 100 * 10;   // whole tenths of a second, in 10-ms ticks
    if (ticks == 0) return;
    const uint32_t start = GetTicks();
    uint32_t now = start;
    IdleRoundsUntil(start, ticks, now);
}

// Uses BatteryStatusNow as it stands, so the status must have been read beforehand. The order of
// the tests is the priority: a fault hides everything else, and a missing battery hides the level
// and charging bits. With an unknown level, charging already under way goes to the charging screen
// instead of offering an initialization. A battery with none of these conditions draws nothing.
void PowerOnBatteryCheck() {
    uint8_t s = BatteryStatusNow;
    if (s & (CurrentFault | OffsetFault)) {
        Title();
        Row(90, Text::BatteryOrChargerError);
        WaitForKey(3000);
    } else if (!(s & BatteryPresent)) {
        Title();
        Row(90, Text::BatteryNotPresent);
        WaitForKey(3000);
    } else if (s & LevelUnknown) {
        if (s & FastCharging)
            FastChargingScreen();
        else
            InitializationScreen();
    } else if (s & FastCharging) {
        FastChargingScreen();
    } else if (s & RegenerationNeeded) {
        RegenerationPrompt();
    }
}

void BatteryManagerScreen() {
    // Lives outside the loop so that the chosen line stays selected when the screen is redrawn.
    bool regeneration = false;
    for (;;) {
        // Each pass reads the status again and redraws everything, so a fault, a removed battery
        // or a lost level is noticed after a key, a timeout or the return from a subscreen.
        ReadBatteryStatus();
        BatteryKey = 0;
        ClearScreen();
        Title();
        if (Faulty()) {
            Rows({{90, Text::BatteryOrChargerError}, {100, Text::BatteryErrorBlank}});
            WaitForKey(3000);
            return;
        }
        if (!(BatteryStatusNow & BatteryPresent)) {
            Rows({{70, Text::ThereIsNoBattery}, {80, Text::InThisInstrument}, {90, Text::PressAnyKey}});
            GetKey();
            return;
        }
        if (BatteryStatusNow & LevelUnknown) {
            InitializationScreen();
            return;
        }
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(100)));
        PrintText(Text::ChargingMode);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(120)));
        PrintText(Text::FastCharging);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(130)));
        PrintText(Text::Regenerating);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(70)));
        PrintText(Text::BatteryLevel);
        BatteryLevelText();
        TextId selected = regeneration ? Text::Regenerating : Text::FastCharging;
        // The bar must sit on the same positions as the two texts above, 120 for fast charging and
        // 130 for regeneration; move them together.
        InvertTextBar(100, BatteryRowY(regeneration ? 130 : 120), static_cast<int32_t>(TextWidth(selected)) + 1, FontHeight);
        WaitForKey(10000);
        // GetKey would block after a timeout, hence the test first. A timeout gives 0, which falls
        // to the default case and refreshes the displayed level about every ten seconds.
        BatteryKey = KeyEventPending() ? static_cast<uint8_t>(GetKey()) : 0;
        switch (BatteryKey) {
        case KeyEnter:
            if (regeneration)
                RegenerationScreen();
            else
                FastChargingScreen();
            break;
        case KeyHelp:
            MessageBox(0, Text::HelpPageBatteryManager);
            break;
        case KeyUp:
        case KeyUpLong:
            regeneration = false;
            break;
        case KeyDown:
        case KeyDownLong:
            regeneration = true;
            break;
        case KeyEsc:
            BatteryKey = 0;
            return;
        default:
            break;
        }
    }
}

static void MainsMissingRows(TextId f3) {
    Rows({{90, Text::ChargingVoltageMissing}, {110, Text::CheckTheMainsAdapter}});
    DrawSoftKey(3, f3);
}

// Returns at once when mains is present and then leaves BatteryKey untouched, so callers that test
// for KeyEsc afterwards must not come in with it set. On ESC the key stays in BatteryKey as the
// answer; when mains arrives it is cleared.
void WaitForMains() {
    ReadBatteryStatus();
    if (BatteryStatusNow & MainsPresent) return;
    ClearScreen();
    Title();
    MainsMissingRows(Text::Abort);
    do {
        WaitForKey(500);
        if (KeyEventPending()) {
            BatteryKey = ReadBatteryKey();
            if (BatteryKey == KeyEsc) return;
        }
        ReadBatteryStatus();
    } while (!(BatteryStatusNow & MainsPresent));
    BatteryKey = 0;
}

// Waits in steps of ms until ESC (or F3); each step without a key announces
// the switch-off for charging.
static void ChargingWait(uint32_t ms) {
    // The key is tested after the wait, so an ESC left over in BatteryKey would end this after one
    // step; callers come in with another value. A key other than ESC skips the switch-off for that
    // step and starts the wait again.
    do {
        WaitForKey(ms);
        if (KeyEventPending())
            BatteryKey = ReadBatteryKey();
        else
            PowerDownForCharging();
    } while (BatteryKey != KeyEsc);
    BatteryKey = 0;
}

void FastChargingScreen() {
    WaitForMains();
    if (BatteryKey == KeyEsc) {
        ChargerCommand(76);
        BatteryKey = 0;
        return;
    }
    ClearScreen();
    Title();
    // With an unknown level there is no percentage to show, and code 70 is not sent from here.
    // Code 76 goes out on leaving in both cases.
    if (BatteryStatusNow & LevelUnknown) {
        Row(60, Text::BatteryInitInProgressCharging);
    } else {
        Row(60, Text::FastChargingInProgress);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(85)));
        PrintText(Text::BatteryLevel);
        BatteryLevelText();
        ChargerCommand(70);
    }
    Rows({{100, Text::WillBeSwitchedOff}, {120, Text::ToCheckBatteryLevelFast}, {130, Text::TurnOnTheInstrumentFast}});
    DrawSoftKey(3, Text::Abort);
    BatteryKey = 0;
    ChargingWait(8000);
    ChargerCommand(76);
}

void RegenerationScreen() {
    if (BatteryStatusNow & LevelUnknown) return;
    WaitForMains();
    // Leaves KeyEsc in BatteryKey; both callers clear it. This exit and the one above come before
    // the status line mode is changed, so they have nothing to restore.
    if (BatteryKey == KeyEsc) return;
    SetStatusLineMode(0);
    ClearScreen();
    Title();
    Rows({{70, Text::RegenerationInProgress},
          {90, Text::WillBeDischarged},
          {110, Text::PleaseWait},
          {120, Text::DoNotDisconnectAdapter}});
    DrawSoftKey(3, Text::Abort);
    // Cleared before the command, so that the end of an earlier discharge
    // does not end this one and an end reported at once is not lost.
    DischargeDone = false;
    DischargeCommand(74);
    DischargeLoad(true);
    HardwareHook(HwPoint::Discharge, 2);
    NoteActivity(0);
    BatteryKey = 0;
    // Ends on ESC or on the end of the discharge. If both come in the same step, the ESC branch
    // below wins.
    while (BatteryKey != KeyEsc && !DischargeDone) {
        if (IdleStep()) BatteryKey = ReadBatteryKey();
    }
    if (BatteryKey == KeyEsc) {
        DischargeCommand(76);
        DelayMs(500);
        DischargeLoad(true);
        BatteryKey = 0;
    } else {
        bool aborted = false;
        // The adapter may have been unplugged during the long discharge, and the charging that
        // follows needs it, so mains is checked again with a fresh status.
        ReadBatteryStatus();
        if (!(BatteryStatusNow & MainsPresent)) {
            ClearScreen();
            Title();
            MainsMissingRows(Text::Abort);
            while (!(BatteryStatusNow & MainsPresent)) {
                if (KeyEventPending() && ReadBatteryKey() == KeyEsc) {
                    aborted = true;
                    break;
                }
                ReadBatteryStatus();
            }
            if (aborted) {
                ChargerCommand(76);
                BatteryKey = 0;
            }
        }
        if (!aborted) {
            ClearScreen();
            Title();
            Rows({{60, Text::RegenerationInProgressCharging},
                  {80, Text::WillBeFastChargedRegen},
                  {100, Text::AndSwitchedOffRegen},
                  {120, Text::ToCheckBatteryLevel},
                  {130, Text::TurnOnTheInstrument}});
            DrawSoftKey(3, Text::Abort);
            ChargingWait(10000);
            ChargerCommand(76);
        }
    }
    // Reached by the aborted and the completed run alike, so the status line mode set to 0 above
    // is put back to 1 on every path.
    NoteActivity(3);
    ReadBatteryLevel(true);
    SetStatusLineMode(1);
}

// GetKey until F1 or ESC (F3 counting as ESC).
static void WaitForF1OrEsc() {
    do BatteryKey = ReadBatteryKey();
    while (BatteryKey != KeyF1 && BatteryKey != KeyEsc);
}

void InitializationScreen() {
    ClearScreen();
    Title();
    Rows({{70, Text::BatteryLevelUnknown}, {90, Text::ABatteryInitialization}, {110, Text::InitProcessRecommended}});
    DrawSoftKey(1, Text::Initial);
    DrawSoftKey(3, Text::Skip);
    WaitForF1OrEsc();
    // The prompt may have stood for any length of time, so the mains bit is read again before F1
    // is acted on.
    ReadBatteryStatus();
    if (BatteryKey == KeyF1 && !(BatteryStatusNow & MainsPresent)) {
        BatteryKey = 0;
        ClearScreen();
        Title();
        MainsMissingRows(Text::Skip);
        for (;;) {
            if (KeyEventPending()) {
                uint8_t k = ReadBatteryKey();
                if (k == KeyEsc) {
                    BatteryKey = KeyEsc;
                    break;
                }
            }
            ReadBatteryStatus();
            if (BatteryStatusNow & MainsPresent) {
                // Puts the F1 answer back, which was cleared for the wait, so that the charging
                // part below runs; ESC skips it.
                BatteryKey = KeyF1;
                break;
            }
        }
    }
    if (BatteryKey == KeyF1) {
        ClearScreen();
        Title();
        Rows({{60, Text::BatteryInitInProgress},
              {80, Text::WillBeFastCharged},
              {100, Text::AndSwitchedOff},
              {120, Text::ChargingTimeMax}});
        DrawSoftKey(3, Text::Abort);
        ChargerCommand(70);
        BatteryKey = 0;
        // Comes back only on ESC, which is why the text about the interruption follows without a
        // further test.
        ChargingWait(8000);
        ChargerCommand(76);
        ClearScreen();
        Title();
        Row(90, Text::BatteryInitInterrupted);
        DelayMs(2000);
    }
    BatteryKey = 0;
}

void RegenerationPrompt() {
    ClearScreen();
    Title();
    Rows({{70, Text::BatteryLevelUnknownRegen},
          {90, Text::ABatteryRegenerationProcess},
          {110, Text::IncludingDischargingAndCharging},
          {130, Text::RegenIsRecommended}});
    DrawSoftKey(1, Text::Regen);
    DrawSoftKey(3, Text::Skip);
    WaitForF1OrEsc();
    if (BatteryKey == KeyF1) RegenerationScreen();
    BatteryKey = 0;
}

int32_t BatteryManagerOperation(uint32_t) {
    BatteryManagerScreen();
    return 0;
}

// Must cover the same state as BatteryResetForNewRun, the charger's included.
void BatteryCopyState(StateCopyOp op) {
    BatteryState.Copy(op);
    ChargerCopyState(op);
}
