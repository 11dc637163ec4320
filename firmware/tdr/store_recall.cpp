// The store and recall page, and stored setups and velocities.
#include "store_recall.h"
#include "cable_library.h"
#include "tdr_results.h"
#include "tdr_screen.h"
#include "trace_source.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../keypad/keypad.h"
#include "../memory/setup_memory.h"
#include "../memory/stored_browser.h"
#include "../params/option_tables.h"
#include "../params/params.h"
#include <array>

namespace {

constexpr BrowserColumn SetupColumns[] = {
    {ParamIdSetupName, BrowserNameX}, {ParamIdMode, BrowserChoiceX}, {ParamIdTime, BrowserTimeX}, {0, 0},
};
constexpr BrowserColumn VelocityColumns[] = {
    {ParamIdSetupName, BrowserNameX}, {ParamIdCable, BrowserChoiceX}, {ParamIdTime, BrowserTimeX}, {0, 0},
};

// The records a stored velocity brings, as an IdList.
constexpr auto VelocityIdList = [] {
    // The extra element stays 0 and ends the list; LoadSetup is handed a pointer without a length,
    // so the end has to be in the data.
    std::array<uint32_t, VelocityParamIds.size() + 1> list{};
    for (size_t i = 0; i < VelocityParamIds.size(); ++i) list[i] = VelocityParamIds[i];
    return list;
}();

// What the browser filter compares a stored setup with; set for the time of
// one recall.
struct SetupFilter {
    uint32_t kind;
    bool loaded;
};
// The filter callback takes no arguments, so its values reach PassesSetupFilter through this
// variable. RecallStoredSetup has to set it before it calls StoredBrowser.
SetupFilter Filter;

bool PassesSetupFilter() {
    // Both sides are reduced to loaded or not, so CABLE options other than LOADED all count as the
    // same kind.
    return ParamGet(ParamIdSetupType) == Filter.kind && (ParamGet(ParamIdCable) == OptCableLoaded) == Filter.loaded;
}

void MoveTo(int32_t x, int32_t y) { GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); }

void DrawPage(bool store, uint32_t choices) {
    ClearScreen();
    MoveTo(160, 9);
    PrintTextCentred(store ? Text::StoreToMemory : Text::RecallFromMemory);
    if (!store) {
        // "USER STORED" over F1..F3, bracketed.
        MoveTo(118, 214);
        PrintTextCentred(Text::UserStored);
        // The two lines run from 40 to 70 and from 165 to 195, leaving the middle free for the
        // caption, which is centred close to their midpoint of 117.5.
        DrawHLine(40, 219, 30, 1);
        DrawHLine(165, 219, 30, 1);
        DrawVLine(40, 219, 5, 1);
        DrawVLine(195, 219, 5, 1);
    }
    if (choices & ChoiceWaveform) DrawSoftKey(1, Text::Waveform);
    if (choices & ChoiceSetup) DrawSoftKey(2, Text::Setup);
    if (choices & ChoiceVelocity) DrawSoftKey(3, VelocityParam());
    if (choices & ChoiceCable) {
        MoveTo(276, 214);
        PrintTextCentred(Text::Standard);
        DrawSoftKey(4, Text::CableLabel);
    }
}

// The bit a key asks for; 0 for keys the page does not answer.
uint32_t ChoiceOf(KeyCode key) {
    switch (key) {
    case KeyF1: return ChoiceWaveform;
    case KeyF2: return ChoiceSetup;
    case KeyF3: return ChoiceVelocity;
    case KeyF4: return ChoiceCable;
    default: return 0;
    }
}

int32_t Store(uint32_t choice) {
    switch (choice) {
    case ChoiceWaveform: SaveTdrResult(false); break;
    case ChoiceSetup: StoreSetupOfKind(OptSetupTypeSetup); break;
    case ChoiceVelocity: StoreSetupOfKind(OptSetupTypePropVelocity); break;
    default: break;
    }
    // The answer is the same whether the save went through or was declined.
    return RecallNothing;
}

int32_t Recall(uint32_t choice) {
    switch (choice) {
    case ChoiceWaveform: return LoadTdrWaveform(false) ? RecallWaveform : RecallNothing;
    case ChoiceSetup: return RecallStoredSetup(OptSetupTypeSetup) ? RecallSetup : RecallNothing;
    case ChoiceVelocity: return RecallStoredSetup(OptSetupTypePropVelocity) ? RecallVelocity : RecallNothing;
    case ChoiceCable: return RunCableLibrary() ? RecallCable : RecallNothing;
    default: return RecallNothing;
    }
}

}  // namespace

int32_t RunStoreRecallPage(bool store, uint32_t choices) {
    // A cable is only ever recalled.
    if (store) choices &= ~ChoiceCable;
    DrawPage(store, choices);
    for (;;) {
        const KeyCode key = GetKey();
        if (key == KeyEsc) return RecallNothing;
        // Masking with the choices turns a key that was not offered into 0, so the loop goes on
        // waiting; F4 therefore does nothing while storing.
        const uint32_t choice = ChoiceOf(key) & choices;
        if (choice != 0) return store ? Store(choice) : Recall(choice);
    }
}

void StoreSetupOfKind(uint32_t kind) {
    // The type has to be set before the save, since SaveSetup stores the parameters as they stand
    // and PassesSetupFilter later tells setups and velocities apart by it.
    ParamSet(ParamIdSetupType, kind);
    SaveSetup();
}

bool RecallStoredSetup(uint32_t kind) {
    Filter = {kind, ParamGet(ParamIdCable) == OptCableLoaded};
    const bool velocity = kind == OptSetupTypePropVelocity;
    TextId title = 0;   // the browser's own
    if (velocity) title = ParamGet(ParamIdPvUnit) == OptPvUnitVHalf ? Text::StoredVHalfValues : Text::StoredVopValues;
    const int32_t picked = StoredBrowser(BrowseKind::Setups, BrowseMode::Pick, PassesSetupFilter,
                                         velocity ? VelocityColumns : SetupColumns, title);
    // An answer below BrowsePicked means that nothing was picked. From there on the difference is
    // the setup's number, so BrowsePicked + 2 loads setup 2.
    if (picked < BrowsePicked) return false;
    // A velocity passes the list of records to bring in, a complete setup the list of those to
    // leave as they are.
    if (velocity) LoadSetup(picked - BrowsePicked, VelocityIdList.data(), nullptr);
    else LoadSetup(picked - BrowsePicked, nullptr, BrowseExcludeList());
    // This comes after the load, so that a ZOOM value from the stored setup cannot remain in
    // force.
    ParamSet(ParamIdZoom, OptZoomOff);
    return true;
}
