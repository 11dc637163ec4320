// The power-on sequence: display start, start-up picture, parameter store,
// the PC language once per program run, self-test lines, battery check, and
// the main menu until the instrument is switched off.
#include "power_on.h"
#include "../battery/battery.h"
#include "../battery/charger.h"
#include "../display/draw.h"
#include "../display/languages.h"
#include "../display/pictures.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../firmware.h"
#include "../host_ops.h"
#include "../identity/identity.h"
#include "../keypad/clock.h"
#include "../keypad/keypad.h"
#include "../memory/memory.h"
#include "../menus/menu_tree.h"
#include "../params/params.h"

static bool LanguageFromLocaleDone = false;
// What the texts read before the parameter store is ready.
static const int32_t EnglishUntilParamsReady = static_cast<int32_t>(LanguageTable[0].name);

static ModuleState<LanguageFromLocaleDone> PowerOnState;

void PowerOnResetForNewRun() { PowerOnState.Reset(); }

void InstallLayerHooks() {
    ScreenClearedHook = ResetBottomAndStatus;
    StatusFigures = {BatteryLevelText, ResultFreePercent};
}

void KeepLanguageOfThisRun() { LanguageFromLocaleDone = true; }

void ApplyPcLanguage() {
    if (LanguageFromLocaleDone) return;
    LanguageFromLocaleDone = true;
    const uint32_t pc = GetPcLanguage() & 0x3FF;
    // English is the default: an English PC, like an unknown one, leaves
    // LANGUAGE as it is.
    for (size_t i = 1; i < LanguageTable.size(); ++i) {
        if (LanguageTable[i].pcLanguage != pc) continue;
        ParamSet(ParamIdLanguage, LanguageTable[i].name);
        ParamsInit(false);
        return;
    }
}

void FirmwarePowerOnSteps() {
    HardwareHook(HwPoint::PowerOnStart);
    InstallLayerHooks();
    SetOutputBits(0x50, true);
    InitDisplay();
    NumericMode = false;   // directly: no status-line redraw here
    CurrentLanguage = &EnglishUntilParamsReady;
    HardwareHook(HwPoint::PowerOnPicture);
    DrawImage(StartupPicture, 0, 0);
    DrawImage(ModelPicture, 0, 174);
    HardwareHook(HwPoint::PowerOnIdentity1);
    HardwareHook(HwPoint::PowerOnIdentity2);
    LoadInstrumentIdentity();
    NoteActivity(3);
    SetCalibrationDateNow();
    const bool firstStart = ParamsInit(false);
    CheckSetupMemory();
    if (firstStart) {
        EmptySetups(false);
        EmptyResults(false);
        HardwareHook(HwPoint::PowerOnMemoriesEmptied);
    }
    RestoreScratch();
    ApplyPcLanguage();
    DelayMs(500);
    ClearScreen();
    HardwareHook(HwPoint::PowerOnSelfTest);
    GotoXY(10, 50);
    PrintText(Text::SelfTest);
    GotoXY(10, 70);
    PrintText(Text::CpuOk);
    ReadChargerVersion();
    GotoXY(10, 90);
    PrintText(Text::MemoryOk);
    SetLevelFullScale();
    ReadBatteryStatus();
    SetOutputBits(0x50, false);
    HardwareHook(HwPoint::PowerOnOutputsOff);
    CheckResultsAtPowerOn();
    SetOutputBits(0x50, true);
    DelayMs(500);
    SetOutputBits(0x50, false);
    LoadDemoResults();
    ClearScreen();
    ResetBottomAndStatus();
    SetStatusLineMode(1);
    PowerOnBatteryCheck();
    ParamSet(ParamIdZoom, OptZoomOff);
    MenuTreeInstall();
}

void FirmwarePowerOn() {
    FirmwarePowerOnSteps();
    FirmwareMainMenu();
}

void FirmwareMainMenu() { RunMainMenu(); }

void PowerOnCopyState(StateCopyOp op) { PowerOnState.Copy(op); }
