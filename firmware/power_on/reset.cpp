// Fresh firmware state for a new program run, and a copy of the state to go
// on from. Every subsystem with global state has one reset and one copy;
// this is the one place that calls them all.
#include "../firmware.h"
#include "../display/draw.h"
#include "../display/rich_text.h"
#include "../display/screen_text.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../battery/battery.h"
#include "../identity/identity.h"
#include "../keypad/keypad.h"
#include "power_on.h"
#include "../memory/memory.h"
#include "../menus/menu_engine.h"
#include "../params/params.h"
#include "../tdr/tdr_screen.h"
#include "../tdr/trace_plot.h"
#include "../tdr/trace_source.h"

void FirmwareResetForNewRun() {
    ScreenTextClear();
    TextResetForNewRun();
    TextTableResetForNewRun();
    RichTextResetForNewRun();
    DrawResetForNewRun();
    KeypadResetForNewRun();
    ParamsResetForNewRun();
    MemoryResetForNewRun();
    MenuEngineResetForNewRun();
    TraceSourceResetForNewRun();
    TraceViewResetForNewRun();
    TdrScreenResetForNewRun();
    BatteryResetForNewRun();
    IdentityResetForNewRun();
    PowerOnResetForNewRun();
    InstallLayerHooks();
}

void FirmwareCopyState(StateCopyOp op) {
    static constexpr void (*Copies[])(StateCopyOp) = {
        ScreenTextCopyState, TextCopyState,   TextTableCopyState,  RichTextCopyState,   DrawCopyState,
        KeypadCopyState,     ParamsCopyState, MemoryCopyState,     MenuEngineCopyState, TraceSourceCopyState,
        TraceViewCopyState,  TdrScreenCopyState, BatteryCopyState, IdentityCopyState,   PowerOnCopyState,
    };
    for (auto copy : Copies) copy(op);
}
