/*
 * Holds the constant tables of the home menu and the two help menus, and the operations their
 * entries run. MenuRun hands an operation the text id of the chosen entry, and that id drives the
 * rest: it becomes the mode of the TDR screen, the key that finds a help page, or the case chosen
 * in OtherFunction. A submenu is an operation that calls MenuRun on another table and hands back
 * its answer. MenuTreeInstall has to run before RunMainMenu, which does nothing without a home
 * menu.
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

// The TDR items are labelled with option ids: the text shown is also the value that StartTdrItem
// stores as the mode. The absolute rows 100, 138 and 164 start new groups, and the -1 rows follow
// on from them.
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
    {125, 164, Text::HelpMenu, ShowCableKind, RunHelpMenu, 0, 0},
    OTHER_ITEM(-1, Text::PcControl, 0, 0),
    OTHER_ITEM(-1, Text::BatteryManagerItem, Text::BatteryManagerHelpTitle, Text::BatteryManagerMenuHelp),
    OTHER_ITEM(-1, Text::Settings, 0, 0),
    OTHER_ITEM(-1, Text::StatusAndOptions, 0, 0),
    MenuEnd,
};
// Sixteen items and MenuEnd; adding or removing an item means changing this number too.
static_assert(std::size(MainMenuItems) == 17);

// Only F1 has a label and an operation. The three empty slots draw nothing, and pressing them just
// redraws the menu.
const MenuTable MainMenuTable = {Text::MainMenu,
                                 Text::MainMenuLayout,
                                 {{{Text::CableLabel, ToggleCableKind}, {0, nullptr}, {0, nullptr}, {0, nullptr}}},
                                 MainMenuItems};

// The label is also the key by which ShowHelpTopic finds the page, so an item made with this macro
// needs an entry in HelpTopics; without one ENTER shows no page.
#define HELP_ITEM(y, text) {90, y, text, nullptr, ShowHelpTopic, 0, 0}

static constexpr MenuItem HelpMenuItems[] = {
    HELP_ITEM(46, Text::SinglePairTest),
    HELP_ITEM(-1, Text::XtalkLocation),
    HELP_ITEM(-1, Text::PairComparison),
    HELP_ITEM(-1, Text::ComparisonToMemory),
    HELP_ITEM(-1, Text::PropagationVelocity),
    {90, -1, Text::TypicalWaveforms, nullptr, RunTypicalWaveformsMenu, 0, 0},   // TYPICAL WAVEFORMS
    HELP_ITEM(-1, Text::BatteryManagerItem),
    HELP_ITEM(-1, Text::PcControl),
    MenuEnd,
};
static_assert(std::size(HelpMenuItems) == 9);

const MenuTable HelpMenuTable = {Text::HelpMenu, 0, {}, HelpMenuItems};

static constexpr MenuItem TypicalWaveformItems[] = {
    HELP_ITEM(46, Text::Short),
    HELP_ITEM(-1, Text::Open),
    HELP_ITEM(-1, Text::Mismatch),
    HELP_ITEM(-1, Text::SplitAndResplit),
    HELP_ITEM(-1, Text::Joints),
    HELP_ITEM(-1, Text::Tapping),
    HELP_ITEM(-1, Text::Loadcoil),
    HELP_ITEM(-1, Text::OpenSheath),
    HELP_ITEM(-1, Text::WetSection),
    HELP_ITEM(-1, Text::LooseContact),
    HELP_ITEM(-1, Text::CapacitanceNetwork),
    MenuEnd,
};
static_assert(std::size(TypicalWaveformItems) == 12);

const MenuTable TypicalWaveformsMenuTable = {Text::TypicalWaveforms, 0, {}, TypicalWaveformItems};

struct HelpTopic {
    TextId item, page;
};
// Serves both help menus, and the first match wins, so an item id should stand here once. Pages
// may be shared, as XtalkLocation and SplitAndResplit do.
static constexpr HelpTopic HelpTopics[] = {
    {Text::SinglePairTest, Text::HelpPageSinglePair},
    {Text::XtalkLocation, Text::HelpPageXtalk},
    {Text::PairComparison, Text::HelpPagePairComparison},
    {Text::ComparisonToMemory, Text::HelpPageComparisonToMemory},
    {Text::PropagationVelocity, Text::HelpPagePropagationVelocity},
    {Text::BatteryManagerItem, Text::HelpPageBatteryManager},
    {Text::PcControl, Text::HelpPagePcControl},
    {Text::Short, Text::HelpPageShort},
    {Text::Open, Text::HelpPageOpen},
    {Text::Mismatch, Text::HelpPageMismatch},
    {Text::SplitAndResplit, Text::HelpPageXtalk},
    {Text::Joints, Text::HelpPageJoints},
    {Text::Tapping, Text::HelpPageTapping},
    {Text::Loadcoil, Text::HelpPageLoadcoil},
    {Text::OpenSheath, Text::HelpPageOpenSheath},
    {Text::WetSection, Text::HelpPageWetSection},
    {Text::LooseContact, Text::HelpPageLooseContact},
    {Text::CapacitanceNetwork, Text::HelpPageCapacitanceNetwork},
};

TextId HelpPageFor(TextId item) {
    for (const HelpTopic& t : HelpTopics)
        if (t.item == item) return t.page;
    return 0;
}

// The answer 0 keeps the help menu open, so it is redrawn once ESC has closed the page.
int32_t ShowHelpTopic(TextId id) {
    TextId page = HelpPageFor(id);
    if (page) MessageBox(0, page);
    return 0;
}

int32_t RunHelpMenu(TextId) { return MenuRun(HelpMenuTable, 0); }
// POWER here answers 1, which closes the help menu as well and stops at the main menu, where the
// stack is empty.
int32_t RunTypicalWaveformsMenu(TextId) { return MenuRun(TypicalWaveformsMenuTable, 0); }

// One operation serves all eleven TDR items. Both settings are written before the screen runs,
// since RunTdrScreen is not told the mode.
int32_t StartTdrItem(TextId id) {
    ParamSet(ParamIdMeasuringMode, OptMeasuringModeTdr);
    ParamSet(ParamIdMode, id);
    RunTdrScreen(false);
    return 0;
}

// MenuRun calls this with id 0 for RCL, so the mode is fixed here rather than taken from the
// argument.
int32_t RecallShortcut(TextId) {
    ParamSet(ParamIdMeasuringMode, OptMeasuringModeTdr);
    ParamSet(ParamIdMode, OptModeL1Continuous);
    RunTdrScreen(true);
    return 0;
}

// A value other than OptCableLoaded becomes OptCableLoaded. Nothing is printed here: the answer 0
// makes MenuRun redraw, and ShowCableKind then prints the new kind.
int32_t ToggleCableKind(TextId) {
    ParamSet(ParamIdCable, ParamGet(ParamIdCable) == OptCableLoaded ? OptCableNonLoaded : OptCableLoaded);
    return 0;
}

// The setting's value is itself a text id, so it prints without a lookup.
void ShowCableKind(TextId) {
    GotoXY(2, 211);
    PrintText(ParamGet(ParamIdCable));
}

int32_t OtherFunction(TextId id) {
    switch (id) {
    case Text::BatteryManagerItem: BatteryManagerScreen(); break;
    case Text::StatusAndOptions: AboutScreen(); break;
    case Text::Settings: SettingsOperation(id); break;
    default: break;   // PC CONTROL: no PC link in the simulator
    }
    return 0;
}

void MenuTreeInstall() {
    MainMenu = &MainMenuTable;
    MainMenuRecall = RecallShortcut;
}
