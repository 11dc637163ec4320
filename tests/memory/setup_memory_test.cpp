// The setup memory: slots, loading with include and exclude lists, the
// ScratchSlot and the interactive save with its replace question.
#include "memory_fixture.h"

namespace {

using SetupMemory = MemoryTest;

// Multi-tap: a letter of the digit keys, then the pause that ends it.
const std::string TypeA = "2 wait:800 ";
const std::string TypeB = "2 2 wait:800 ";
const std::string TypeC = "2 2 2 wait:800 ";

// SaveSetup under the script, starting from an empty SETUP NAME.
bool PlaySave(MemoryTest& t, const std::string& script) {
    // The name is cleared on each call because the typed letters should make up the whole name.
    // The answer is that of Play: true when SaveSetup returned within the script, false when it
    // was still waiting for a key at the end.
    MemoryTest::SetTextOf(ParamIdSetupName, "");
    return t.Play(script, [] { SaveSetup(); });
}

TEST_F(SetupMemory, ASlotHoldsEveryStoredRecordOfTheStore) {
    EXPECT_EQ(SetupSlotWords, 174u);
    // Slot n starts at 0x8000 + n * 174, so the ScratchSlot, number 20, lies right behind the
    // twenty setup slots 0 to 19, at 0x8D98.
    EXPECT_EQ(SetupSlotAddress(ScratchSlot), 0x8000u + 20 * 174);
    // A count outside 0..20 is not clamped to the nearest limit: the check takes the whole memory
    // as empty.
    SetupCount = 21;
    CheckSetupMemory();
    EXPECT_EQ(SetupCount, 0);
    SetupCount = -1;
    CheckSetupMemory();
    EXPECT_EQ(SetupCount, 0);
}

TEST_F(SetupMemory, ValuesComeBackAsTheyWereStored) {
    ParamSet(ParamIdCableTemperature, static_cast<uint32_t>(-250));   // -25.0 C
    // The two 16-bit halves differ and the top bit is set, so a half that is lost, swapped or
    // sign-extended on the way through the slot shows up.
    ParamSet(ParamIdTime, 0x89ABCDEF);
    ParamSet(ParamIdMode, OptModeL1AndL2);
    // The literal is split because the A after \xC4 would otherwise be read as a further hex digit
    // of the escape.
    SetTextOf(ParamIdCableType, "\xC4" "A2YFg");
    ParamsInit(false);
    WriteSetup(3);
    // Without this reset the checks below would pass even if LoadSetup did nothing.
    ParamsInit(true);   // every value back to its default
    LoadSetup(3, nullptr, nullptr);
    EXPECT_EQ(FixedOf(ParamIdCableTemperature), -250);
    EXPECT_EQ(ParamGet(ParamIdTime), 0x89ABCDEFu);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeL1AndL2);
    EXPECT_EQ(TextOf(ParamIdCableType), "\xC4" "A2YFg");
    // A slot number outside 0..20 reads and writes nothing.
    LoadSetup(21, nullptr, nullptr);
    WriteSetup(-1);
}

TEST_F(SetupMemory, IncludeAndExcludeListsChooseWhatALoadTakesOver) {
    ParamSet(ParamIdLanguage, OptLanguageGerman);
    SetTextOf(ParamIdOperatorsName, "OLD");
    ParamSet(ParamIdMode, OptModeXtalk);
    ParamSet(ParamIdVHalf, 900);
    ParamsInit(false);
    WriteSetup(0);
    // All four live values now differ from those in slot 0, so each check tells a value taken over
    // from one left alone.
    ParamSet(ParamIdLanguage, OptLanguageFrench);
    SetTextOf(ParamIdOperatorsName, "NEW");
    ParamSet(ParamIdMode, OptModeL1Continuous);
    ParamSet(ParamIdVHalf, 1000);
    ParamsInit(false);

    // The exclusion list of the browser: general settings stay.
    LoadSetup(0, nullptr, BrowseExcludeList());
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageFrench);
    EXPECT_EQ(TextOf(ParamIdOperatorsName), "NEW");
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);

    ParamSet(ParamIdMode, OptModeL1Continuous);
    // An id list ends with 0. With an include list only the records named in it are taken from the
    // slot: V/2 goes back from 1000 to 900, while the mode and the language keep their live
    // values.
    const uint32_t velocityOnly[] = {ParamIdVHalf, 0};
    LoadSetup(0, velocityOnly, nullptr);
    EXPECT_EQ(ParamGet(ParamIdVHalf), 900u);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeL1Continuous);
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageFrench);
}

TEST_F(SetupMemory, TheExcludeListIsTheRecordsMarkedInTheStore) {
    std::vector<uint32_t> ids;
    for (const uint32_t* p = BrowseExcludeList(); *p != 0; ++p) ids.push_back(*p);
    std::sort(ids.begin(), ids.end());
    // Only the list that was read is sorted, so the ids expected here have to stand in ascending
    // order of their numbers.
    EXPECT_EQ(ids, (std::vector<uint32_t>{ParamIdPvUnit, ParamIdOperatorsName, ParamIdKeyBeep, ParamIdSaveWarning,
                                          ParamIdPowerOffTime, ParamIdLightOffTime, ParamIdLowBattBeep, ParamIdLanguage,
                                          ParamIdResultName, ParamIdSlaveType, ParamIdActiveBridge}));
    // Both directions are checked: a record marked but not listed fails, and so does one listed
    // but not marked. Id 0 is left out, since it is the end mark of the list and cannot be looked
    // up.
    for (const ParamRecord& r : ParamStore)
        if (r.id != 0) {
            EXPECT_EQ(ParamRecordKeptOnSetupLoad(r), IdListIndexOf(BrowseExcludeList(), r.id) >= 0) << r.id;
        }
}

TEST_F(SetupMemory, TheScratchSlotParksTheLiveSettings) {
    ParamSet(ParamIdMode, OptModeXtalk);
    SaveScratch();
    EXPECT_EQ(ScratchMarker, ScratchMarkerSet);
    ParamSet(ParamIdMode, OptModeL1Continuous);
    RestoreScratch();
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);
    EXPECT_EQ(ScratchMarker, 0u);
    // The slot is not consulted without its marker: the first restore cleared it, so this mode
    // must survive the second one.
    ParamSet(ParamIdMode, OptModeL1Continuous);
    RestoreScratch();   // nothing parked: nothing happens
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeL1Continuous);
}

TEST_F(SetupMemory, TwentySetupsFitTheTwentyFirstIsRefusedAndAllSurviveAPowerCycle) {
    // Nineteen setups are added directly; the twentieth goes through the interactive save, which
    // must still accept it at a count of 19.
    for (int32_t i = 0; i < 19; ++i) AddSetup("S" + std::to_string(i));
    ParamSet(ParamIdMode, OptModeXtalk);
    ASSERT_TRUE(PlaySave(*this, TypeA + "ENTER"));
    EXPECT_EQ(SetupCount, 20);
    // No name is typed here: at a count of 20 the message comes up without one, and ESC ends the
    // call.
    ASSERT_TRUE(PlaySave(*this, "wait:500 ESC"));
    EXPECT_TRUE(OnScreen(Text(Text::SetupMemoryFull)));
    EXPECT_EQ(SetupCount, 20);

    PowerCycle();
    ASSERT_EQ(SetupCount, 20);
    const std::vector<std::string> names = SetupNames();
    EXPECT_EQ(names.front(), "S0");
    EXPECT_EQ(names.back(), "A");
    LoadSetup(19, nullptr, nullptr);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);
}

TEST_F(SetupMemory, ReplacingASetupMovesItToTheEnd) {
    AddSetup("A");
    AddSetup("B");
    ParamSet(ParamIdMode, OptModeXtalk);
    // The save stamps the setup with the clock's time, which is compared after the load below.
    SetClockFromPc();
    // F3 accepts the replace question; F4 declines it in the next test. The old A goes, B moves
    // down to index 0 and the new A is appended at index 1, so the count stays 2.
    ASSERT_TRUE(PlaySave(*this, TypeA + "ENTER wait:300 F3"));
    EXPECT_EQ(SetupNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);   // the live settings are back
    LoadSetup(1, nullptr, nullptr);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);
    EXPECT_EQ(ParamGet(ParamIdTime), GetRtcSeconds());
    // A marker left set would make the next power-on put the parked settings over the live ones.
    EXPECT_EQ(ScratchMarker, 0u);
}

TEST_F(SetupMemory, DecliningTheReplacementSavesNothing) {
    AddSetup("A");
    AddSetup("B");
    ParamSet(ParamIdMode, OptModeXtalk);
    ASSERT_TRUE(PlaySave(*this, TypeB + "ENTER wait:300 F4"));
    EXPECT_TRUE(OnScreen(Text(Text::SaveSetupTitle)));
    EXPECT_EQ(SetupNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);
    // The typed name stays in the live SETUP NAME although no setup was written under it.
    EXPECT_EQ(TextOf(ParamIdSetupName), "B");
    EXPECT_EQ(ScratchMarker, 0u);
    // Leaving the name entry with ESC saves nothing either.
    ASSERT_TRUE(PlaySave(*this, TypeC + "ESC"));
    EXPECT_EQ(SetupCount, 2);
}

TEST_F(SetupMemory, NamesDifferingOnlyInCaseAreDifferentSetups) {
    AddSetup("abc");
    // The keys give capitals. The script holds no answer to a replace question, so the save
    // returns in time only if "ABC" is not taken for "abc".
    ASSERT_TRUE(PlaySave(*this, TypeA + TypeB + TypeC + "ENTER"));
    EXPECT_EQ(SetupNames(), (std::vector<std::string>{"abc", "ABC"}));
}

TEST_F(SetupMemory, DeletingMovesTheLaterSetupsDown) {
    AddSetup("A");
    AddSetup("B");
    AddSetup("C");
    // With three setups the valid indexes are 0 to 2; any other is refused without a change. The
    // second argument says whether to ask first.
    EXPECT_FALSE(DeleteSetup(3, false));
    EXPECT_FALSE(DeleteSetup(-1, false));
    ASSERT_TRUE(Play("F4", [] { EXPECT_FALSE(DeleteSetup(0, true)); }));
    EXPECT_TRUE(OnScreen(Text(Text::Delete)));
    EXPECT_EQ(SetupCount, 3);
    ASSERT_TRUE(Play("F3", [] { EXPECT_TRUE(DeleteSetup(0, true)); }));
    EXPECT_EQ(SetupNames(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(SetupMemory, EmptyingAsksUnlessItIsThePowerOnsAndOnlyThenForgetsTheScratchSlot) {
    AddSetup("A");
    SaveScratch();
    ASSERT_TRUE(Play("F4", [] { EXPECT_FALSE(EmptySetups(true)); }));
    EXPECT_EQ(SetupCount, 1);
    ASSERT_TRUE(Play("F3", [] { EXPECT_TRUE(EmptySetups(true)); }));
    EXPECT_EQ(SetupCount, 0);
    // Emptying on request keeps the marker, so live settings parked at that moment can still be
    // restored. The form without a question drops them, and it answers true even when no setup is
    // left.
    EXPECT_EQ(ScratchMarker, ScratchMarkerSet);
    EXPECT_TRUE(EmptySetups(false));
    EXPECT_EQ(ScratchMarker, 0u);
}

TEST_F(SetupMemory, TheSaveSetupRecordRunsTheSave) {
    SetTextOf(ParamIdSetupName, "");
    ASSERT_TRUE(Play(TypeA + "ENTER", [] { EXPECT_EQ(ParamRunAction(ParamFind(ParamIdSaveSetup)), 0); }));
    EXPECT_EQ(SetupNames(), std::vector<std::string>{"A"});
}

}  // namespace
