// The TDR screen with the real store/recall page and result memory: START
// with a full memory, the reference of the comparison modes, STO and RCL
// of a waveform, and a velocity recalled in a comparison mode.
#include "tdr_fixture.h"
#include "../../firmware/memory/memory.h"
#include <string>
#include <vector>

namespace {

using TdrMemoryTest = TdrTest;

TEST_F(TdrMemoryTest, StartWithAFullMemoryAsksWhetherToStartAnyway) {
    // Stopping again needs no room; starting again would ask again.
    for (auto [key, starts] : {std::pair{"F3 wait:1000 snap START", true}, {"F4 wait:1000 snap", false}}) {
        SCOPED_TRACE(key);
        Fresh();
        FillResultsLeaving(1000);
        bool asked = false, measuring = false;
        std::string status;
        config.onSnap = [&](uint32_t n) {
            if (n == 1) asked = OnScreen("Start test anyway?");
            measuring = TdrScreen.measuring;
            status = StatusText();
        };
        ASSERT_TRUE(RunScreen(OptModeL1Continuous,
                              std::string("wait:300 START wait:500 snap ") + key + " wait:300 ESC"));
        EXPECT_TRUE(asked);
        EXPECT_EQ(measuring, starts);
        EXPECT_EQ(status, starts ? "MEAS" : "READY");   // the screen is back in either case
        EXPECT_EQ(ResultCount(), 1);
    }
}

TEST_F(TdrMemoryTest, StartWithRoomSavesNothingThatStays) {
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "wait:300 START wait:1000 START wait:300 ESC"));
    EXPECT_EQ(ResultCount(), 0);
    EXPECT_TRUE(Traces.traceValid);
}

TEST_F(TdrMemoryTest, StoredWaveformComesBackAsMemoryAndItsReferenceInTheComparisonModes) {
    // Measure, store with STO F1 and the name dialog, then spoil the trace.
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "wait:300 START wait:1000 START wait:300 STO F1 wait:300 ENTER wait:500 ESC"));
    ASSERT_EQ(ResultCount(), 1);
    const TraceBuffer measured = Traces.l1;
    Traces.l1.fill(0);
    Traces.second.fill(0);

    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "wait:300 RCL F1 wait:300 ENTER wait:500 ESC"));
    EXPECT_TRUE(TdrScreen.showingMemory);
    EXPECT_EQ(StatusText(), "MEMORY");
    EXPECT_EQ(Traces.l1, measured);

    // A comparison mode takes the result as its blue reference at entry.
    Traces.second.fill(0);
    std::string title;
    config.onSnap = [&](uint32_t) { title = RowText(9, 0, LcdWidth); };
    ASSERT_TRUE(RunScreen(OptModeL1AndMemory, "wait:300 ENTER wait:500 snap ESC"));
    EXPECT_EQ(title, "MODE: L1 & MEMORY  NAME: ");
    EXPECT_EQ(Traces.second, measured);
    EXPECT_EQ(ParamGet(ParamIdMode), static_cast<uint32_t>(OptModeL1AndMemory));
}

TEST_F(TdrMemoryTest, ComparisonModeWithoutAStoredResultLeavesAtOnce) {
    bool listed = false;
    config.onSnap = [&](uint32_t) { listed = OnScreen("STORED WAVEFORMS"); };
    ASSERT_TRUE(RunScreen(OptModeL1MinusMemory, "wait:300 snap ENTER wait:300 ESC wait:500"));
    EXPECT_TRUE(listed);
    EXPECT_FALSE(OnScreen("READY"));   // the screen was never drawn
}

TEST_F(TdrMemoryTest, CableTakenInAComparisonModeReturnsToL1Continuous) {
    ParamSet(ParamIdMode, OptModeL1Continuous);
    ParamsInit(false);
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "wait:300 START wait:1000 START wait:300 STO F1 wait:300 ENTER wait:500 ESC"));
    ASSERT_TRUE(RunScreen(OptModeL1AndMemory, "wait:300 ENTER wait:500 RCL F4 wait:300 ENTER wait:500 ESC"));
    EXPECT_EQ(ParamGet(ParamIdMode), static_cast<uint32_t>(OptModeL1Continuous));
    EXPECT_EQ(RowText(20, 0, LcdWidth), "CABLE: A2YFg   0.35mm");
    EXPECT_EQ(RowText(9, 0, LcdWidth), "MODE: L1 CONTINUOUS");
}

}  // namespace
