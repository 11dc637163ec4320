// The menu engine on a small three-level tree: selection, nesting, ESC and
// POWER, operations and their results, help, soft keys, RCL, layout.
#include "menus_fixture.h"
#include "../../firmware/display/text.h"
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Log;
uint8_t DeepestLevel = 0;

void Note(const std::string& s) { Log.push_back(s); }

// The log names the texts of the items below.
std::string NameOf(TextId id) {
    static const std::pair<TextId, const char*> Names[] = {
        {Text::Short, "Short"},         {Text::Open, "Open"},
        {Text::Mismatch, "Mismatch"},   {Text::SinglePairTest, "SinglePairTest"},
        {Text::XtalkLocation, "XtalkLocation"}, {Text::PairComparison, "PairComparison"},
        {Text::SplitAndResplit, "SplitAndResplit"}, {Text::Joints, "Joints"},
        {Text::CableLabel, "CableLabel"},
    };
    for (const auto& [text, name] : Names)
        if (text == id) return name;
    return std::to_string(id);
}

void Focus(TextId id) {
    Note("focus " + NameOf(id));
    if (MenuStackDepth > DeepestLevel) DeepestLevel = MenuStackDepth;
}

extern const MenuTable Top, Middle, Bottom, Deep;

int32_t OpenMiddle(TextId) {
    uint8_t r = MenuRun(Middle, 0);
    Note("middle " + std::to_string(r));
    return r;
}
int32_t OpenBottom(TextId) {
    uint8_t r = MenuRun(Bottom, 0);
    Note("bottom " + std::to_string(r));
    return r;
}
int32_t Done(TextId id) {
    Note("enter " + NameOf(id));
    return 0;
}
int32_t Closing(TextId id) {
    Note("closing " + NameOf(id));
    return 5;
}
int32_t SoftKey(TextId id) {
    Note("soft " + NameOf(id));
    return 7;   // nonzero: closes a submenu, only redraws the top-level menu
}
int32_t Recall(TextId) {
    Note("recall");
    return 0;
}

constexpr MenuItem TopItems[] = {
    {90, 46, Text::Short, Focus, Done, Text::BatteryManagerHelpTitle, Text::BatteryManagerMenuHelp},   // with help
    {90, -1, Text::Open, Focus, OpenMiddle, 0, 0},
    {90, -1, Text::Mismatch, Focus, nullptr, 0, 0},   // no operation yet
    MenuEnd,
};
constexpr MenuItem MiddleItems[] = {
    {90, 46, Text::SinglePairTest, Focus, nullptr, 0, 0},
    {90, -1, Text::XtalkLocation, Focus, OpenBottom, 0, 0},
    {90, -1, Text::PairComparison, Focus, Closing, 0, 0},
    MenuEnd,
};
constexpr MenuItem BottomItems[] = {
    {90, 46, Text::SplitAndResplit, Focus, Done, 0, 0},
    {90, -1, Text::Joints, Focus, Done, 0, 0},
    MenuEnd,
};
// F1 "CABLE" runs SoftKey; F2 is empty; F3 "YES" has a label but no operation.
const MenuTable Top = {
    Text::MainMenu, 0, {{{Text::CableLabel, SoftKey}, {0, nullptr}, {Text::Yes, nullptr}, {0, nullptr}}}, TopItems};
const MenuTable Middle = {
    Text::HelpMenu, 0, {{{Text::CableLabel, SoftKey}, {0, nullptr}, {0, nullptr}, {0, nullptr}}}, MiddleItems};
const MenuTable Bottom = {Text::TypicalWaveforms, 0, {}, BottomItems};

struct MenuEngine : MenusTest {
    void SetUp() override {
        MenusTest::SetUp();
        Log.clear();
        DeepestLevel = 0;
        MainMenu = nullptr;
        MainMenuRecall = nullptr;
    }
    void TearDown() override {
        MainMenu = nullptr;
        MainMenuRecall = nullptr;
    }

    // The top-level menu under the script; the log ends with its result.
    bool RunTop(const std::string& script) {
        return PlayKeys(script, [] { Note("top " + std::to_string(MenuRun(Top, 0))); });
    }
};

using Lines = std::vector<std::string>;

TEST_F(MenuEngine, PowerInTheThirdLevelClosesTheLevelsInTurn) {
    bool shownAgain = false;
    size_t depthAtSnap = 99;
    config.onSnap = [&](uint32_t) {
        shownAgain = OnScreen("MAIN MENU") && !OnScreen("TYPICAL WAVEFORMS") && !OnScreen("HELP MENU");
        depthAtSnap = MenuStackDepth;
    };
    ASSERT_TRUE(RunTop("DOWN ENTER DOWN ENTER POWER snap POWER"));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "focus SinglePairTest", "focus XtalkLocation",
                          "focus SplitAndResplit", "bottom 1", "middle 1", "focus Open", "top 1"}));
    EXPECT_EQ(DeepestLevel, 2);
    // After the first POWER the main menu is shown again, until the second.
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(depthAtSnap, 0u);
    EXPECT_EQ(MenuStackDepth, 0);
}

TEST_F(MenuEngine, SwitchingOffInTheThirdLevelEndsTheMainMenu) {
    // POWER, then the host's POWER/ESC pairs: the top-level menu drops the
    // ESC and returns on the POWER after it.
    MainMenu = &Top;
    ASSERT_TRUE(PlayKeys("DOWN ENTER DOWN ENTER POWER", [] {
        RunMainMenu();
        Note("main menu left");
    }, true));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "focus SinglePairTest", "focus XtalkLocation",
                          "focus SplitAndResplit", "bottom 1", "middle 1", "focus Open", "focus Open",
                          "main menu left"}));
    EXPECT_EQ(MenuStackDepth, 0);
}

TEST_F(MenuEngine, SelectionWrapsRoundAtBothEnds) {
    struct Case {
        const char* keys;
        Lines focus;
    } cases[] = {
        {"UP", {"focus Short", "focus Mismatch"}},
        {"UP DOWN", {"focus Short", "focus Mismatch", "focus Short"}},
        {"DOWN DOWN DOWN", {"focus Short", "focus Open", "focus Mismatch", "focus Short"}},
        {"UP UP UP UP", {"focus Short", "focus Mismatch", "focus Open", "focus Short", "focus Mismatch"}},
        {"RANGE START", {"focus Short", "focus Short", "focus Short"}},   // other keys only re-highlight
    };
    for (const Case& c : cases) {
        Fresh();
        Log.clear();
        ASSERT_TRUE(RunTop(std::string(c.keys) + " POWER")) << c.keys;
        Lines expected = c.focus;
        expected.push_back("top 1");
        EXPECT_EQ(Log, expected) << c.keys;
    }
}

TEST_F(MenuEngine, LongPressesMoveLikeShortOnes) {
    // The arrow keys' long-press codes (148 on, from the eighth count).
    // Seven UP codes, then two long ones.
    ASSERT_TRUE(RunTop("hold:UP:1200 wait:100 POWER"));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Mismatch", "focus Open", "focus Short", "focus Mismatch",
                          "focus Open", "focus Short", "focus Mismatch", "focus Open", "focus Short", "top 1"}));
}

TEST_F(MenuEngine, EscLeavesASubmenuOnTheOpeningItemAndIsIgnoredAtTheTop) {
    ASSERT_TRUE(RunTop("DOWN ENTER DOWN ESC ESC POWER"));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "focus SinglePairTest", "focus XtalkLocation", "middle 0",
                          "focus Open", "focus Open", "top 1"}));
}

TEST_F(MenuEngine, ItemsWithoutAnOperationShowUnderConstruction) {
    // At the top the menu comes back; in a submenu the submenu closes.
    bool shown = false;
    config.onSnap = [&](uint32_t) { shown = OnScreen("UNDER CONSTRUCTION"); };
    ASSERT_TRUE(RunTop("UP ENTER snap F1 ENTER ESC POWER"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Mismatch", "focus Mismatch", "top 1"}));
    EXPECT_EQ(MenuResult, -2);

    Fresh();
    Log.clear();
    ASSERT_TRUE(RunTop("DOWN ENTER ENTER ESC POWER"));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "focus SinglePairTest", "middle 1", "focus Open", "top 1"}));
}

TEST_F(MenuEngine, ResultsOfOperations) {
    // Nonzero closes a submenu at once; 0 redraws it with the item kept.
    ASSERT_TRUE(RunTop("DOWN ENTER DOWN DOWN ENTER POWER"));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "focus SinglePairTest", "focus XtalkLocation",
                          "focus PairComparison", "closing PairComparison", "middle 1", "focus Open", "top 1"}));
    EXPECT_EQ(MenuResult, 1);   // OPEN passed the submenu's answer on

    Fresh();
    Log.clear();
    ASSERT_TRUE(RunTop("DOWN ENTER DOWN ENTER DOWN ENTER UP ESC ESC POWER"));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "focus SinglePairTest", "focus XtalkLocation",
                          "focus SplitAndResplit", "focus Joints", "enter Joints", "focus Joints",
                          "focus SplitAndResplit", "bottom 0", "focus XtalkLocation", "middle 0", "focus Open",
                          "top 1"}));
}

TEST_F(MenuEngine, SoftKeys) {
    bool labelled = false;
    config.onSnap = [&](uint32_t) { labelled = OnScreen("CABLE") && OnScreen("YES"); };
    // F1 answers nonzero, which the top-level menu treats as 0; F2 is empty
    // and F3 has no operation: both only redraw.
    ASSERT_TRUE(RunTop("snap DOWN F1 F2 F3 F4 POWER"));
    EXPECT_TRUE(labelled);
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "soft CableLabel", "focus Open", "focus Open", "focus Open",
                          "focus Open", "top 1"}));
    EXPECT_EQ(MenuResult, 0);

    // In a submenu the same nonzero answer closes it.
    Fresh();
    Log.clear();
    ASSERT_TRUE(RunTop("DOWN ENTER F1 POWER"));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Open", "focus SinglePairTest", "soft CableLabel", "middle 1",
                          "focus Open", "top 1"}));
}

TEST_F(MenuEngine, HelpShowsTheItemsHelpUntilEsc) {
    std::vector<bool> box;
    config.onSnap = [&](uint32_t) { box.push_back(OnScreen("BATTERY MANAGER") && !OnScreen("MAIN MENU")); };
    // POWER and F1 are ignored by the help box; the item without help only
    // redraws the menu.
    ASSERT_TRUE(RunTop("HELP snap POWER F1 ESC snap DOWN HELP snap POWER"));
    EXPECT_EQ(box, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Log, (Lines{"focus Short", "focus Short", "focus Open", "focus Open", "top 1"}));
}

TEST_F(MenuEngine, RclRunsTheRecallOnlyInTheMainMenu) {
    MainMenu = &Top;
    MainMenuRecall = Recall;
    ASSERT_TRUE(PlayKeys("RCL DOWN ENTER RCL ESC POWER", [] {
        RunMainMenu();
        Note("main menu left");
    }));
    EXPECT_EQ(Log, (Lines{"focus Short", "recall", "focus Short", "focus Open", "focus SinglePairTest",
                          "focus SinglePairTest", "middle 0", "focus Open", "main menu left"}));

    // Without a main menu there is nothing to run.
    MainMenu = nullptr;
    Fresh();
    Log.clear();
    EXPECT_TRUE(PlayKeys("", [] { RunMainMenu(); }));
    EXPECT_TRUE(Log.empty());
}

TEST_F(MenuEngine, RowsOfRelativeItems) {
    constexpr MenuItem Items[] = {
        {125, 26, Text::ModeL1Individual, nullptr, nullptr, 0, 0},
        {125, -1, Text::ModeL2Individual, nullptr, nullptr, 0, 0},
        {125, -1, Text::ModeL1Continuous, nullptr, nullptr, 0, 0},
        {125, 100, Text::ModeL1AndL2, nullptr, nullptr, 0, 0},
        {125, -2, Text::ModeL1MinusL2, nullptr, nullptr, 0, 0},
        MenuEnd,
    };
    const MenuTable menu = {Text::MainMenu, 0, {}, Items};
    ASSERT_EQ(FontHeight, 11);
    ASSERT_EQ(MenuItemCount(menu), 5);
    const int32_t rows[] = {26, 38, 50, 100, 123};
    const char* texts[] = {"L1 INDIVIDUAL", "L2 INDIVIDUAL", "L1 CONTINUOUS", "L1 & L2", "L1 - L2"};
    DrawMenu(menu);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(MenuItemY(menu, i), rows[i]) << i;
        const ScreenTextEntry* e = FindOnScreen(texts[i]);
        ASSERT_NE(e, nullptr) << texts[i];
        EXPECT_EQ(e->x, 125) << texts[i];
        EXPECT_EQ(e->y, rows[i]) << texts[i];
    }
    const ScreenTextEntry* title = FindOnScreen("MAIN MENU");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 11);
    EXPECT_EQ(title->x + title->w / 2, 160);
}

// Every item opens the same menu again: nesting ends where the MenuStack does.
int32_t Deeper(TextId) {
    Note("open " + std::to_string(MenuStackDepth));
    return MenuRun(Deep, 0);
}
constexpr MenuItem DeepItems[] = {{90, 46, Text::Short, nullptr, Deeper, 0, 0}, MenuEnd};
const MenuTable Deep = {0, 0, {}, DeepItems};

TEST_F(MenuEngine, NestingStopsAtTheStackCapacity) {
    std::string keys;
    for (size_t i = 0; i < MenuStackCapacity + 3; ++i) keys += "ENTER ";
    ASSERT_TRUE(PlayKeys(keys + "POWER POWER", [] { Note("top " + std::to_string(MenuRun(Deep, 0))); }));
    ASSERT_EQ(Log.size(), MenuStackCapacity + 1);
    EXPECT_EQ(Log[MenuStackCapacity - 1], "open " + std::to_string(MenuStackCapacity));
    EXPECT_EQ(Log.back(), "top 1");
    EXPECT_EQ(MenuStackDepth, 0);
}

}  // namespace
