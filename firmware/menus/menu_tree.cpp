/*
 * Defines the home, help and typical-waveforms menus as constant tables and supplies the
 * operations that their items run. The menu engine passes each operation the TextId of the chosen
 * item, and that one number does the work: it becomes the measuring mode, selects a help page or
 * picks a screen. Submenus are operations that run the engine on another table. The engine reaches
 * the home menu through two pointers, so MenuTreeInstall has to run before the main menu is
 * started.
 */
#include "menu_tree.h"
#include "boxes.h"
#include "../battery/battery.h"
#include "../display/text.h"
#include "../identity/identity.h"
#include "../params/forms.h"
#include "../params/params.h"
#include "../tdr/trace_source.h"
#include "../tdr/tdr_screen.h"

// Every main-menu item shows the cable kind at the bottom left.
#define TDR_ITEM(y, text) {125, y, text, ShowCableKind, StartTdrItem, 0, 0}
#define OTHER_ITEM(y, text, helpTitle, helpBody) {125, y, text, ShowCableKind, OtherFunction, helpTitle, helpBody}

static constexpr MenuItem MainMenuItems[] = {
    TDR_ITEM(26, OptModeL1Individual),
    TDR_ITEM(-1, OptModeL2Individual),
    TDR_ITEM(-1, OptModeL1Continuous),
    TDR_ITEM(-1, OptModeL2Continuous),
    TDR_ITEM(-1, OptModeL1LongTime),
    TDR_ITEM(-1, OptModeL2LongTime),
    TDR_ITEM(100, OptModeL1AndL2),
    TDR_ITEM(-1, OptModeL1MinusL2),
    TDR_ITEM(-1, OptModeXtalk),
    TDR_ITEM(138, OptModeL1AndMemory),
    TDR_ITEM(-1, OptModeL1MinusMemory),
    {125, 164, 265, ShowCableKind, RunHelpMenu, 0, 0},   // HELP MENU
    OTHER_ITEM(-1, 437, 0, 0),       // PC CONTROL
    OTHER_ITEM(-1, 285, 260, 261),   // BATTERY MANAGER
    OTHER_ITEM(-1, 266, 0, 0),       // SETTINGS
    OTHER_ITEM(-1, 287, 0, 0),       // STATUS & OPTIONS
    MenuEnd,
};
// 16 items and MenuEnd make 17. The count must be changed along with the table, or the build stops
// here.
static_assert(std::size(MainMenuItems) == 17);

const MenuTable MainMenuTable = {402, 393, {{{343, ToggleCableKind}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
                                 MainMenuItems};

#define HELP_ITEM(y, text) {90, y, text, nullptr, ShowHelpTopic, 0, 0}

static constexpr MenuItem HelpMenuItems[] = {
    HELP_ITEM(46, 345),   // SINGLE PAIR TEST
    HELP_ITEM(-1, 346),   // XTALK LOCATION
    HELP_ITEM(-1, 396),   // PAIR COMPARISON
    HELP_ITEM(-1, 397),   // COMPARISON TO MEMORY
    HELP_ITEM(-1, 350),   // PROPAGATION VELOCITY
    {90, -1, 349, nullptr, RunTypicalWaveformsMenu, 0, 0},   // TYPICAL WAVEFORMS
    HELP_ITEM(-1, 285),   // BATTERY MANAGER
    HELP_ITEM(-1, 437),   // PC CONTROL
    MenuEnd,
};
static_assert(std::size(HelpMenuItems) == 9);

const MenuTable HelpMenuTable = {265, 0, {}, HelpMenuItems};

static constexpr MenuItem TypicalWaveformItems[] = {
    HELP_ITEM(46, 351),   // SHORT
    HELP_ITEM(-1, 352),   // OPEN
    HELP_ITEM(-1, 354),   // MISMATCH
    HELP_ITEM(-1, 355),   // SPLIT & RESPLIT
    HELP_ITEM(-1, 356),   // JOINTS
    HELP_ITEM(-1, 357),   // TAPPING
    HELP_ITEM(-1, 358),   // LOADCOIL
    HELP_ITEM(-1, 359),   // OPEN SHEATH
    HELP_ITEM(-1, 360),   // WET SECTION
    HELP_ITEM(-1, 398),   // LOOSE CONTACT
    HELP_ITEM(-1, 361),   // CAPACITANCE NETWORK
    MenuEnd,
};
static_assert(std::size(TypicalWaveformItems) == 12);

const MenuTable TypicalWaveformsMenuTable = {349, 0, {}, TypicalWaveformItems};

struct HelpTopic {
    TextId item, page;
};
// Holds one entry for every HELP_ITEM of both help menus; 349 is absent because it opens a submenu
// instead. Items 346 and 355 share page 3397, so a page does not identify its item.
static constexpr HelpTopic HelpTopics[] = {
    {345, 3398}, {346, 3397}, {396, 3400}, {397, 3399}, {350, 3396}, {285, 3411}, {437, 3412},
    {351, 3406}, {352, 3407}, {354, 3405}, {355, 3397}, {356, 3401}, {357, 3408}, {358, 3410},
    {359, 3404}, {360, 3403}, {398, 3409}, {361, 3402},
};

TextId HelpPageFor(TextId item) {
    for (const HelpTopic& t : HelpTopics)
        if (t.item == item) return t.page;
    return 0;
}

int32_t ShowHelpTopic(TextId id) {
    TextId page = HelpPageFor(id);
    // An item without a page shows nothing, and the 0 answered either way keeps the help menu
    // open.
    if (page) MessageBox(0, page);
    return 0;
}

// The answer of MenuRun is handed on unchanged: 0 after ESC brings the calling menu back, while 1
// after POWER also closes a calling submenu.
int32_t RunHelpMenu(TextId) { return MenuRun(HelpMenuTable, 0); }
int32_t RunTypicalWaveformsMenu(TextId) { return MenuRun(TypicalWaveformsMenuTable, 0); }

int32_t StartTdrItem(TextId id) {
    ParamSet(ParamIdMeasuringMode, OptMeasuringModeTdr);
    // The item's label is also the option value, so a TDR item's text must be a valid ParamIdMode
    // option. Both parameters are set before the screen starts.
    ParamSet(ParamIdMode, id);
    RunTdrScreen(false);
    return 0;
}

int32_t RecallShortcut(TextId) {
    ParamSet(ParamIdMeasuringMode, OptMeasuringModeTdr);
    ParamSet(ParamIdMode, OptModeL1Continuous);
    RunTdrScreen(true);
    return 0;
}

int32_t ToggleCableKind(TextId) {
    // Any value other than OptCableLoaded turns into OptCableLoaded. The 0 answered makes the menu
    // redraw, and the focus operation then prints the new kind.
    ParamSet(ParamIdCable, ParamGet(ParamIdCable) == OptCableLoaded ? OptCableNonLoaded : OptCableLoaded);
    return 0;
}

void ShowCableKind(TextId) {
    GotoXY(2, 211);
    // The parameter's value is itself a TextId, so it prints directly as the label.
    PrintText(ParamGet(ParamIdCable));
}

int32_t OtherFunction(TextId id) {
    // The cases are the text numbers used in MainMenuItems, so a renumbered label must be changed
    // in both places. What a screen answers is dropped, and the 0 returned redraws the main menu.
    switch (id) {
    case 285: BatteryManagerScreen(); break;
    case 287: AboutScreen(); break;
    case 266: SettingsOperation(id); break;
    default: break;   // 437 PC CONTROL: no PC link in the simulator
    }
    return 0;
}

void MenuTreeInstall() {
    MainMenu = &MainMenuTable;
    MainMenuRecall = RecallShortcut;
}
