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

void BatteryResetForNewRun() {
    BatteryKey = 0;
    ChargerResetForNewRun();
}

// y = (t - 20) * 0.1 * FontHeight in extended precision with a factor just
// below one tenth, truncated: every whole result but 0 comes out one nearer
// to zero.
int32_t BatteryRowY(int32_t t) {
    const int32_t v = (t - 20) * static_cast<int32_t>(FontHeight);
    if (v == 0 || v % 10 != 0) return v / 10;
    return v > 0 ? v / 10 - 1 : v / 10 + 1;
}

static void Title() {
    GotoXY(160, 9);
    PrintTextCentred(246);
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
    const uint32_t ticks = ms / 100 * 10;   // whole tenths of a second, in 10-ms ticks
    if (ticks == 0) return;
    const uint32_t start = GetTicks();
    while (!IdleStep())
        if (GetTicks() - start >= ticks) return;
}

void PowerOnBatteryCheck() {
    uint8_t s = BatteryStatusNow;
    if (s & (CurrentFault | OffsetFault)) {
        Title();
        Row(90, 192);
        WaitForKey(3000);
    } else if (!(s & BatteryPresent)) {
        Title();
        Row(90, 194);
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
    bool regeneration = false;
    for (;;) {
        ReadBatteryStatus();
        BatteryKey = 0;
        ClearScreen();
        Title();
        if (Faulty()) {
            Rows({{90, 192}, {100, 193}});
            WaitForKey(3000);
            return;
        }
        if (!(BatteryStatusNow & BatteryPresent)) {
            Rows({{70, 196}, {80, 197}, {90, 198}});
            GetKey();
            return;
        }
        if (BatteryStatusNow & LevelUnknown) {
            InitializationScreen();
            return;
        }
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(100)));
        PrintText(248);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(120)));
        PrintText(249);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(130)));
        PrintText(250);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(70)));
        PrintText(247);
        BatteryLevelText();
        TextId selected = regeneration ? 250 : 249;
        InvertRect(100, BatteryRowY(regeneration ? 130 : 120), static_cast<int32_t>(TextWidth(selected)) + 1, FontHeight);
        WaitForKey(10000);
        BatteryKey = KeyEventPending() ? static_cast<uint8_t>(GetKey()) : 0;
        switch (BatteryKey) {
        case KeyEnter:
            if (regeneration)
                RegenerationScreen();
            else
                FastChargingScreen();
            break;
        case KeyHelp:
            MessageBox(0, 3411);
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
    Rows({{90, 251}, {110, 253}});
    DrawSoftKey(3, f3);
}

void WaitForMains() {
    ReadBatteryStatus();
    if (BatteryStatusNow & MainsPresent) return;
    ClearScreen();
    Title();
    MainsMissingRows(188);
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
    if (BatteryStatusNow & LevelUnknown) {
        Row(60, 238);
    } else {
        Row(60, 240);
        GotoXY(100, static_cast<uint32_t>(BatteryRowY(85)));
        PrintText(247);
        BatteryLevelText();
        ChargerCommand(70);
    }
    Rows({{100, 242}, {120, 244}, {130, 245}});
    DrawSoftKey(3, 188);
    BatteryKey = 0;
    ChargingWait(8000);
    ChargerCommand(76);
}

void RegenerationScreen() {
    if (BatteryStatusNow & LevelUnknown) return;
    WaitForMains();
    if (BatteryKey == KeyEsc) return;
    SetStatusLineMode(0);
    ClearScreen();
    Title();
    Rows({{70, 223}, {90, 225}, {110, 227}, {120, 228}});
    DrawSoftKey(3, 188);
    // Cleared before the command, so that the end of an earlier discharge
    // does not end this one and an end reported at once is not lost.
    DischargeDone = false;
    DischargeCommand(74);
    DischargeLoad(true);
    HardwareHook(HwPoint::Discharge, 2);
    NoteActivity(0);
    BatteryKey = 0;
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
        ReadBatteryStatus();
        if (!(BatteryStatusNow & MainsPresent)) {
            ClearScreen();
            Title();
            MainsMissingRows(188);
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
            Rows({{60, 230}, {80, 232}, {100, 234}, {120, 236}, {130, 237}});
            DrawSoftKey(3, 188);
            ChargingWait(10000);
            ChargerCommand(76);
        }
    }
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
    Rows({{70, 200}, {90, 202}, {110, 204}});
    DrawSoftKey(1, 189);
    DrawSoftKey(3, 190);
    WaitForF1OrEsc();
    ReadBatteryStatus();
    if (BatteryKey == KeyF1 && !(BatteryStatusNow & MainsPresent)) {
        BatteryKey = 0;
        ClearScreen();
        Title();
        MainsMissingRows(190);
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
                BatteryKey = KeyF1;
                break;
            }
        }
    }
    if (BatteryKey == KeyF1) {
        ClearScreen();
        Title();
        Rows({{60, 213}, {80, 215}, {100, 217}, {120, 219}});
        DrawSoftKey(3, 188);
        ChargerCommand(70);
        BatteryKey = 0;
        ChargingWait(8000);
        ChargerCommand(76);
        ClearScreen();
        Title();
        Row(90, 221);
        DelayMs(2000);
    }
    BatteryKey = 0;
}

void RegenerationPrompt() {
    ClearScreen();
    Title();
    Rows({{70, 206}, {90, 208}, {110, 210}, {130, 212}});
    DrawSoftKey(1, 191);
    DrawSoftKey(3, 190);
    WaitForF1OrEsc();
    if (BatteryKey == KeyF1) RegenerationScreen();
    BatteryKey = 0;
}

int32_t BatteryManagerOperation(uint32_t) {
    BatteryManagerScreen();
    return 0;
}

void BatteryCopyState(StateCopyOp op) {
    CopyState<BatteryKey>(op);
    ChargerCopyState(op);
}
