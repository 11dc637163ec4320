// Switching the instrument on and off: the start-up picture, the self-test
// lines, the main menu, the PC language once per program run, and what a
// warm start keeps.
#include "../menu_tree/scenario.h"
#include "../../firmware/display/pictures.h"
#include "../../firmware/power_on/power_on.h"
#include "../../firmware/params/params.h"
#include <string>
#include <vector>

namespace {

// Language ids without a sublanguage, which sits above the low ten bits: 0x40C in the cases
// further down is 0x400 + 0x0C, French again.
constexpr uint32_t PcFrench = 0x0C;
constexpr uint32_t PcRussian = 0x19;

// The settings form from the main menu, LANGUAGE's list, FRENCH, and back.
const std::string ChooseFrench = "UP UP ENTER wait:300" + Repeat("DOWN", 5) + "ENTER wait:300" + Repeat("DOWN", 3) +
                                 "ENTER wait:300 ESC wait:300 ";

struct Line {
    int32_t x, y;
    TextId text;
};
constexpr Line SelfTestLines[] = {{10, 50, 578}, {10, 70, 580}, {10, 90, 581}};

void ExpectSelfTest(const Snap& snap, uint32_t language) {
    ASSERT_TRUE(snap.on);
    for (const Line& l : SelfTestLines) EXPECT_EQ(snap.TextAt(l.x, l.y), TextIn(language, l.text)) << l.text;
    size_t below = 0;   // the status line, if on, stays
    // Counts the texts from y 9 down; with the three lines found above, a count of three rules out
    // further text.
    for (const ShownText& t : snap.texts) below += t.y >= 9;
    EXPECT_EQ(below, std::size(SelfTestLines));
}

// selectedRow is the y of the highlighted item: 26 is the top item, where a fresh menu starts.
// HighlightedRows has to return that row alone, so a second highlight fails too.
void ExpectMainMenu(const Snap& snap, uint32_t language, int32_t selectedRow = 26) {
    ASSERT_TRUE(snap.on);
    EXPECT_EQ(snap.Title(), TextIn(language, Text::MainMenu));
    EXPECT_EQ(snap.TextAt(125, 26), TextIn(language, Text::ModeL1Individual));
    EXPECT_EQ(snap.TextAt(125, 212), TextIn(language, Text::StatusAndOptions));
    EXPECT_EQ(snap.HighlightedRows(125), std::vector<int32_t>{selectedRow});
}

TEST(PowerOn, PictureThenSelfTestThenTheMainMenu) {
    Scenario s;
    s.Run("POWER snap wait:600 snap wait:2500");
    // Two snap steps give three entries, as the state at the end of the run comes last.
    ASSERT_EQ(s.snaps.size(), 3u);

    // At 0.1 s: the start-up picture with the model picture over its foot.
    const Snap& picture = s.snaps[0];
    EXPECT_TRUE(picture.on);
    EXPECT_TRUE(picture.texts.empty());
    // Builds the expected screen after the run, on a fresh display. The order matters, since the
    // model picture covers part of the start-up picture: its 66 rows from y 174 reach the bottom
    // at 240.
    InitDisplay();
    DrawImage(StartupPicture, 0, 0);
    DrawImage(ModelPicture, 0, 174);
    EXPECT_EQ(picture.cells, TakeSnap().cells);

    // At 0.7 s: the three self-test lines, and nothing else written.
    ExpectSelfTest(s.snaps[1], OptLanguageEnglish);

    // Then the main menu with the status line and ZOOM off.
    ExpectMainMenu(s.End(), OptLanguageEnglish);
    bool clockShown = false;
    // The prefix stops before the last digit, so seconds 00 to 09 match and the time that passes
    // during the run does not matter.
    for (const ShownText& t : s.End().texts) clockShown |= t.y == 0 && t.text.starts_with("18/12/2026-10:00:0");
    EXPECT_TRUE(clockShown);
    EXPECT_EQ(ParamGet(ParamIdZoom), OptZoomOff);
}

TEST(PowerOn, AGermanPcStartsInGermanThroughout) {
    Scenario s;
    s.config.pcLanguage = PcGerman;
    s.Run("POWER wait:700 snap wait:2500");
    // Guards the test itself: were the two translations equal, a self-test screen in the wrong
    // language could pass.
    ASSERT_NE(TextIn(OptLanguageGerman, Text::SelfTest), TextIn(OptLanguageEnglish, Text::SelfTest));
    ExpectSelfTest(s.snaps[0], OptLanguageGerman);
    ExpectMainMenu(s.End(), OptLanguageGerman);
    EXPECT_EQ(s.End().TextAt(2, 211), TextIn(OptLanguageGerman, Text::CableNonLoaded));
    EXPECT_TRUE(s.End().Shows(TextIn(OptLanguageGerman, Text::CableLabel)));
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageGerman);
}

TEST(PowerOn, ASecondPowerOnKeepsTheLanguageTheUserChose) {
    Scenario s;
    s.config.pcLanguage = PcGerman;
    // The PC stays German throughout, so French at the second self-test shows that the PC language
    // was not applied again.
    s.Run(PowerOn + ChooseFrench + "snap" + PowerOff + "POWER wait:700 snap wait:2500");
    ASSERT_EQ(s.snaps.size(), 3u);
    // From row 26, UP UP wraps to 212 and then 200, and ESC returns to that item.
    ExpectMainMenu(s.snaps[0], OptLanguageFrench, 200);   // back from SETTINGS
    ExpectSelfTest(s.snaps[1], OptLanguageFrench);
    ExpectMainMenu(s.End(), OptLanguageFrench);
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageFrench);
}

TEST(PowerOn, SwitchingOffFromAHelpPageTwoMenusDeepAndOnAgainKeepsTheSettings) {
    Scenario s;
    const std::string shortPage = Repeat("UP", 5) + "ENTER wait:200" + Repeat("DOWN", 5) + "ENTER wait:200 ENTER wait:200 ";
    std::vector<int32_t> runState;
    // RunState changes as the run goes on, so it is recorded at each snap; runState[i] then
    // belongs to s.snaps[i].
    s.atSnap = [&](uint32_t) { runState.push_back(RunState); };
    s.Run(PowerOn + "F1 " + shortPage + "snap" + PowerOff + "snap " + PowerOn);
    ASSERT_EQ(s.snaps.size(), 3u);
    EXPECT_EQ(s.snaps[0].menuDepth, 3);
    EXPECT_TRUE(s.snaps[0].Shows("SHORT CIRCUIT (shunt fault)"));

    EXPECT_FALSE(s.snaps[1].on);
    EXPECT_EQ(runState[1], RunOff);
    EXPECT_EQ(s.snaps[1].menuDepth, 0);

    // A warm start: the cable kind chosen before is kept.
    ExpectMainMenu(s.End(), OptLanguageEnglish);
    // A first start shows CableNonLoaded at this place, so LOADED has to come from before the
    // switch-off.
    EXPECT_EQ(s.End().TextAt(2, 211), "LOADED");
    EXPECT_EQ(s.End().menuDepth, 0);
}

TEST(PowerOn, ZoomIsOffAfterEveryPowerOn) {
    Scenario s;
    std::vector<uint32_t> zoom;
    // Reads the value before changing it: the entry holds the first power-on's zoom, and the 5x
    // set here is what the second power-on has to clear.
    s.atSnap = [&](uint32_t) {
        zoom.push_back(ParamGet(ParamIdZoom));
        ParamSet(ParamIdZoom, OptZoom5x);   // the user left the TDR screen at 5x
    };
    s.Run(PowerOn + "snap" + PowerOff + PowerOn);
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_EQ(zoom[0], 135u);
    EXPECT_EQ(ParamGet(ParamIdZoom), OptZoomOff);
    ExpectMainMenu(s.End(), OptLanguageEnglish);
}

TEST(PowerOn, FactoryDefaultsOnAGermanPcComeBackInEnglish) {
    Scenario s;
    s.config.pcLanguage = PcGerman;
    // Six DOWNs land one entry below LANGUAGE, which ChooseFrench reaches with five. The script
    // has no ESC, so the main menu at the end comes from the reset itself.
    s.Run(PowerOn + "snap UP UP ENTER wait:300" + Repeat("DOWN", 6) + "ENTER wait:6000");
    ExpectMainMenu(s.snaps[0], OptLanguageGerman);
    ExpectMainMenu(s.End(), OptLanguageEnglish);
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageEnglish);
}

TEST(PowerOn, ThePcLanguageAppliesOncePerRunWhateverItsSublanguage) {
    struct Case {
        uint32_t pc;
        uint32_t language;
    } cases[] = {
        {PcRussian, OptLanguageRussian}, {0x419, OptLanguageRussian}, {PcGerman, OptLanguageGerman},
        {0x807, OptLanguageGerman},      {PcFrench, OptLanguageFrench}, {0x40C, OptLanguageFrench},
        {PcEnglish, OptLanguageEnglish}, {0x809, OptLanguageEnglish},  {0, OptLanguageEnglish},
        {0x16, OptLanguageEnglish},   // Portuguese: not offered
    };
    for (const Case& c : cases) {
        HeadlessConfig config;
        config.pcLanguage = c.pc;
        // Makes each case a new program run; without it ApplyPcLanguage would leave the language
        // alone from the second case on, as the repeated call below shows.
        HeadlessResetForNewRun(config);
        ParamsInit(false);
        ApplyPcLanguage();
        EXPECT_EQ(ParamGet(ParamIdLanguage), c.language) << c.pc;
        EXPECT_EQ(*CurrentLanguage, static_cast<int32_t>(c.language)) << c.pc;
        // Later power-ons of the run leave the user's choice alone.
        ParamSet(ParamIdLanguage, OptLanguageEnglish == c.language ? OptLanguageFrench : OptLanguageEnglish);
        const uint32_t chosen = ParamGet(ParamIdLanguage);
        ApplyPcLanguage();
        EXPECT_EQ(ParamGet(ParamIdLanguage), chosen) << c.pc;
    }
}

}  // namespace
