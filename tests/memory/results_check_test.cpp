// The power-on check of the result directory, the demo results and the
// power-on steps that use the memories.
#include "memory_fixture.h"
#include "../../firmware/keypad/clock.h"

namespace {

using ResultsCheck = MemoryTest;

// Three results whose states and first words are then changed.
struct RepairCase {
    const char* what;
    std::array<uint16_t, 3> states;
    std::function<void()> damage;
    std::vector<uint16_t> after;   // states of entries 0..2
};

TEST_F(ResultsCheck, TheDirectoryIsRepairedByTruncation) {
    const RepairCase cases[] = {
        {"all saved", {ResultSaved, ResultSaved, ResultSaved}, [] {}, {ResultSaved, ResultSaved, ResultSaved}},
        {"only the last may stay Interrupted", {ResultSaved, ResultInterrupted, ResultInterrupted}, [] {},
         {ResultSaved, ResultSaved, ResultInterrupted}},
        {"an Unsaved result drops the rest", {ResultSaved, ResultUnsaved, ResultSaved}, [] {},
         {ResultSaved, ResultEmpty, ResultEmpty}},
        {"a first start elsewhere empties everything", {ResultSaved, ResultSaved, ResultSaved},
         [] { ResultDirectory[0].start += 1; }, {ResultEmpty, ResultEmpty, ResultEmpty}},
        {"a gap between records", {ResultSaved, ResultSaved, ResultSaved}, [] { ResultDirectory[2].start += 2; },
         {ResultSaved, ResultSaved, ResultEmpty}},
        {"a chunk length of 1", {ResultSaved, ResultSaved, ResultSaved},
         [] { NvStore[ResultDirectory[1].start + 245] = 1; }, {ResultSaved, ResultEmpty, ResultEmpty}},
        {"a chunk length of 513", {ResultSaved, ResultSaved, ResultSaved},
         [] { NvStore[ResultDirectory[1].start] = 513; }, {ResultSaved, ResultEmpty, ResultEmpty}},
        {"chunks overrunning the end", {ResultSaved, ResultSaved, ResultSaved},
         [] { ResultDirectory[1].end -= 1; ResultDirectory[2].start -= 1; }, {ResultSaved, ResultEmpty, ResultEmpty}},
        {"a record without a chunk", {ResultSaved, ResultSaved, ResultSaved},
         [] { ResultDirectory[1].end = ResultDirectory[1].start; }, {ResultSaved, ResultEmpty, ResultEmpty}},
        {"an end past the store", {ResultSaved, ResultSaved, ResultSaved},
         [] { ResultDirectory[2].end = NvStoreWords + 1; }, {ResultSaved, ResultSaved, ResultEmpty}},
        {"an unknown state", {ResultSaved, 7, ResultSaved}, [] {}, {ResultSaved, ResultEmpty, ResultEmpty}},
    };
    for (const RepairCase& c : cases) {
        Fresh();
        for (int32_t i = 0; i < 3; ++i) AddResult("R" + std::to_string(i), OptModeL1Continuous, 100 + i);
        for (size_t i = 0; i < 3; ++i) ResultDirectory[i].state = c.states[i];
        c.damage();
        CheckResultsAtPowerOn();
        std::vector<uint16_t> states;
        for (size_t i = 0; i < 3; ++i) states.push_back(ResultDirectory[i].state);
        EXPECT_EQ(states, c.after) << c.what;
        EXPECT_EQ(ResultDirectoryProblem(true), "") << c.what;
        const auto repaired = ResultDirectory;
        CheckResultsAtPowerOn();
        EXPECT_EQ(std::memcmp(&repaired, &ResultDirectory, sizeof repaired), 0) << c.what << ": a second check changed it";
    }
}

TEST_F(ResultsCheck, AnEmptyEntryInTheMiddleEndsTheList) {
    for (int32_t i = 0; i < 3; ++i) AddResult("R");
    ResultDirectory[1].state = ResultEmpty;
    CheckResultsAtPowerOn();
    EXPECT_EQ(ResultDirectory[2].state, ResultEmpty);
}

TEST_F(ResultsCheck, DemoResultsAreCopiedWhileTheyFitLeavingOutTheNotCopiedChunks) {
    // Two chunks and a chunk of tag 121, then a demo too long for the memory.
    const uint16_t demo[] = {4, TagTrace, 1, 2, 3, TagNotCopied, 9, 5, TagTrace | 0x80, 7, 8, 9};
    const DemoResult table[] = {{demo, static_cast<int32_t>(std::size(demo))}, {demo, 200000}, {nullptr, 0}};
    ParamSet(ParamIdMode, OptModeXtalk);
    LoadDemoResultsFrom(table);
    ASSERT_EQ(ResultCount(), 1);
    EXPECT_EQ(ResultDirectory[0].state, ResultSaved);
    EXPECT_EQ(ResultDirectory[0].end - ResultDirectory[0].start, 9u);
    EXPECT_EQ(NvStore[ResultAreaStart + 4], 5);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);   // the live settings are back
    EXPECT_EQ(ScratchMarker, 0u);

    // A chunk reaching past its demo's words ends that demo; one whose
    // first chunk is not whole leaves no result.
    const uint16_t cut[] = {4, TagTrace, 1, 2, 9, TagTrace};
    const uint16_t broken[] = {9, TagTrace, 1};
    const DemoResult table2[] = {{cut, 6}, {broken, 3}, {nullptr, 0}};
    LoadDemoResultsFrom(table2);
    EXPECT_EQ(ResultCount(), 2);
    EXPECT_EQ(ResultDirectory[1].end - ResultDirectory[1].start, 4u);
    EXPECT_EQ(ResultDirectoryProblem(true), "");
}

TEST_F(ResultsCheck, TheBuiltInDemoTableIsEmpty) {
    EXPECT_EQ(ParamRunAction(ParamFind(ParamIdLoadDemoResults)), 0);
    EXPECT_EQ(ResultCount(), 0);
}

// The power-on: a first start empties both memories, a warm start keeps
// them and repairs the directory, a parked copy of the settings comes back.
TEST_F(ResultsCheck, ThePowerOnEmptiesOnlyAtTheFirstStartAndRestoresParkedSettings) {
    HeadlessResetForNewRun(config);   // a program start: nothing built yet
    SetupCount = 3;
    ResultDirectory[0] = {ResultSaved, ResultAreaStart, ResultAreaStart + 2};
    PowerCycle();
    EXPECT_EQ(SetupCount, 0);
    EXPECT_EQ(ResultCount(), 0);
    EXPECT_EQ(SetupSlotWords, 174u);

    AddSetup("A");
    AddResult("R");
    AddResult("S");
    CurrentResult = 1;
    SetResultState(ResultUnsaved);
    ParamSet(ParamIdMode, OptModeXtalk);
    SaveScratch();
    ParamSet(ParamIdMode, OptModeL1Continuous);
    PowerCycle();
    EXPECT_EQ(SetupCount, 1);
    EXPECT_EQ(ResultCount(), 1);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);
    EXPECT_EQ(ScratchMarker, 0u);
}

}  // namespace
