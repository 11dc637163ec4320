// The TDR measurement screen under key scripts: drawing, the measuring
// modes, the locks, in-place editing, cursor and blue-trace moves, and the
// branches to the store/recall operations (faked where a test needs to
// choose their answers).
#include "tdr_fixture.h"
#include "../../firmware/keypad/keypad.h"
#include <functional>
#include <utility>
#include <vector>

namespace {

using TdrScreenTest = TdrTest;

constexpr uint32_t Red = 13, StatusGreen = 14, StatusBlue = 15;

// ---- fakes of the store/recall page and the TDR results ----

int32_t PageAnswer = RecallNothing;
std::function<void()> PageEffect;   // what the recall does to the settings
std::vector<std::pair<bool, uint32_t>> PageCalls;   // store, choices
int32_t SaveAnswer = AutoSaveWritten;
int SaveCalls = 0;
bool LoadAnswer = false;
std::vector<bool> LoadCalls;   // asReference

int32_t FakePage(bool store, uint32_t choices) {
    PageCalls.emplace_back(store, choices);
    if (store) return RecallNothing;
    if (PageEffect) PageEffect();
    return PageAnswer;
}
int32_t FakeSave(bool automatic) {
    EXPECT_TRUE(automatic);
    ++SaveCalls;
    return SaveAnswer;
}
bool FakeLoad(bool asReference) {
    LoadCalls.push_back(asReference);
    return LoadAnswer;
}

struct WithMemory : TdrTest {
    void SetUp() override {
        TdrTest::SetUp();
        TdrMemory = {FakePage, FakeSave, FakeLoad};
        PageAnswer = RecallNothing;
        PageEffect = nullptr;
        PageCalls.clear();
        SaveAnswer = AutoSaveWritten;
        SaveCalls = 0;
        LoadAnswer = false;
        LoadCalls.clear();
    }
    void TearDown() override { TdrScreenResetForNewRun(); }
};

// ---- drawing ----

TEST_F(TdrScreenTest, FullDrawingPutsEverySettingInItsPlace) {
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "wait:500 ESC"));
    EXPECT_EQ(RowText(9, 0, LcdWidth), "MODE: L1 CONTINUOUS");
    // No library cable taken: a dash, not a label with nothing after it.
    EXPECT_EQ(RowText(20, 0, LcdWidth), "CABLE: \xE2\x88\x92   0.40mm");
    const ScreenTextEntry* range = TextAt(89, 177);   // its colon is 3 pixels wide
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(ScreenTextUtf8(*range), "RANGE:");
    EXPECT_EQ(range->x + range->w, 127);
    const ScreenTextEntry* smooth = TextAt(91, 201);
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->x + smooth->w, 135);
    EXPECT_EQ(TextAtUtf8(135, 177), "3200 m");
    EXPECT_EQ(TextAtUtf8(143, 201), "OFF");
    EXPECT_EQ(TextAtUtf8(24, 215), "OFF");
    EXPECT_EQ(TextAtUtf8(80, 215), " 100.0");
    EXPECT_EQ(TextAtUtf8(182, 215), "0 dB");
    EXPECT_EQ(TextAtUtf8(260, 215), "3 us");   // 10 ns is not offered at 3200 m
    for (const char* label : {"ZOOM", "V/2", "GAIN", "PULSE"}) EXPECT_TRUE(OnScreen(label)) << label;
    EXPECT_EQ(TextAt(204, 177)->fg, Red);
    EXPECT_EQ(TextAtUtf8(204, 201), "CUR-MAR:");
    EXPECT_EQ(CountColour(0, 32, LcdWidth, 1, 1), LcdWidth);
    EXPECT_EQ(CountColour(0, 162, LcdWidth, 1, 1), LcdWidth);
    EXPECT_EQ(StatusText(), "READY");
    EXPECT_EQ(Status()->fg, StatusGreen);
    EXPECT_EQ(PlotInk(), PlotHeight);   // nothing but the cursor line over the marker, both on sample 0
}

TEST_F(WithMemory, ModeLineShowsTheSecondTraceInBlue) {
    struct Case {
        uint32_t mode;
        std::vector<std::pair<std::string, uint32_t>> pieces;   // text, colour
    };
    const Case cases[] = {
        {OptModeL1AndL2, {{"MODE", 1}, {": ", 1}, {"L1 & ", 1}, {"L2", 4}}},
        {OptModeL1AndMemory, {{"MODE", 1}, {": ", 1}, {"L1 & ", 1}, {"MEMORY", 4}, {"  ", 1}, {"NAME", 4}, {": ", 4}}},
        {OptModeL1MinusMemory, {{"MODE", 1}, {": ", 1}, {"L1 - MEMORY", 1}, {"  ", 1}, {"NAME", 1}, {": ", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        SetUp();
        LoadAnswer = true;   // a reference is chosen
        ASSERT_TRUE(RunScreen(c.mode, "wait:500 ESC"));
        std::vector<std::pair<std::string, uint32_t>> row;
        for (size_t i = 0; i < ScreenTextCount(); ++i)
            if (ScreenTextAt(i).y == 9) row.emplace_back(ScreenTextUtf8(ScreenTextAt(i)), ScreenTextAt(i).fg);
        EXPECT_EQ(row, c.pieces);
    }
}

// ---- measuring ----

TEST_F(TdrScreenTest, IndividualMeasurementReturnsToReadyByItself) {
    ASSERT_TRUE(RunScreen(OptModeL1Individual, "START wait:1000 ESC"));
    EXPECT_FALSE(TdrScreen.measuring);
    EXPECT_TRUE(Traces.traceValid);
    EXPECT_EQ(StatusText(), "READY");
    EXPECT_EQ(Traces.l1[1137], 25882);
    EXPECT_EQ(GetPixel(227, 97 - (Traces.l1[227 * 5] >> 9)), 1u);   // the reflection is drawn
}

TEST_F(TdrScreenTest, ContinuousMeasurementRunsUntilStopped) {
    std::string during;
    uint32_t duringColour = 0;
    config.onSnap = [&](uint32_t) {
        during = StatusText();
        duringColour = Status() ? Status()->fg : 0;
    };
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "START wait:2000 snap START wait:500 ESC"));
    EXPECT_EQ(during, "MEAS");
    EXPECT_EQ(duringColour, Red);
    EXPECT_EQ(StatusText(), "READY");
    EXPECT_TRUE(Traces.traceValid);
    EXPECT_EQ(GetPixel(227, 97 - (Traces.l1[227 * 5] >> 9)), 1u);
}

TEST_F(TdrScreenTest, L1AndL2DrawsNothingUntilTheFirstL2Pass) {
    ParamSet(ParamIdMode, OptModeL1AndL2);
    TdrScreen.mode = OptModeL1AndL2;
    TdrScreen.measuring = true;
    PreparePlot();
    auto inkOf = [](uint32_t colour) { return CountColour(0, PlotTop, PlotColumns, PlotHeight, colour); };

    ASSERT_TRUE(TdrMeasuringPass());   // L1
    EXPECT_FALSE(Traces.traceValid);
    EXPECT_EQ(inkOf(1), 0);
    EXPECT_EQ(inkOf(4), 0);

    ASSERT_TRUE(TdrMeasuringPass());   // L2
    EXPECT_TRUE(Traces.traceValid);
    EXPECT_EQ(Traces.l1[1137], 25882);
    EXPECT_EQ(Traces.second[1137], 12941);
    EXPECT_GT(inkOf(1), 300);
    EXPECT_GT(inkOf(4), 300);

    ASSERT_TRUE(TdrMeasuringPass());   // L1 again: both stay on the plot
    EXPECT_TRUE(Traces.traceValid);
    EXPECT_GT(inkOf(4), 300);
}

TEST_F(TdrScreenTest, L1MinusL2DrawsTheDifferenceOfThePairsAlone) {
    // L2 is L1 at half amplitude: the difference keeps the echo at half its
    // height, and no blue trace is drawn.
    ParamSet(ParamIdMode, OptModeL1MinusL2);
    TdrScreen.mode = OptModeL1MinusL2;
    TdrScreen.measuring = true;
    PreparePlot();
    ASSERT_TRUE(TdrMeasuringPass());
    EXPECT_TRUE(Traces.traceValid);
    EXPECT_EQ(Traces.l1[1137], 25882 - 12941);
    EXPECT_EQ(Traces.l1[11], -3681 - (-3681 / 2));
    EXPECT_EQ(CountColour(0, PlotTop, PlotColumns, PlotHeight, 4), 0);
    EXPECT_EQ(GetPixel(227, 97 - (Traces.l1[227 * 5] >> 9)), 1u);
}

// ---- locks ----

TEST_F(WithMemory, LongTimeRunRefusesWhatWouldDisturbIt) {
    std::vector<std::pair<bool, ParamId>> snaps;   // measuring, edited field
    std::vector<bool> velocityPageSeen;
    config.onSnap = [&](uint32_t) {
        snaps.emplace_back(TdrScreen.measuring, TdrScreen.editedParam);
        velocityPageSeen.push_back(OnScreen("HALF PROPAGATION VELOCITY  V/2"));
    };
    ASSERT_TRUE(RunScreen(OptModeL1LongTime,
                          "START wait:500 ESC RCL STO F2 F3 F4 RANGE SMOOTH wait:2000 snap "
                          "F1 UP wait:1000 snap RIGHT RIGHT ENTER wait:1000 snap START wait:500 ESC"));
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0], std::make_pair(true, NoField));
    EXPECT_EQ(snaps[1], std::make_pair(true, ParamId{ParamIdZoom}));   // ZOOM stays editable
    EXPECT_TRUE(snaps[2].first);
    EXPECT_EQ(velocityPageSeen, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(PageCalls.empty());
    EXPECT_EQ(ParamGet(ParamIdZoom), OptZoom2x5);   // "2.5x"
    EXPECT_EQ(View.cursor, 4);                // two steps of 2
    EXPECT_EQ(View.marker, 4);
    EXPECT_EQ(SaveCalls, 1);
}

TEST_F(TdrScreenTest, StartingALongTimeRunEndsTheEditingOfLockedFields) {
    ASSERT_TRUE(RunScreen(OptModeL1LongTime, "F4 wait:300 START wait:1000 START wait:300 ESC"));
    EXPECT_EQ(TdrScreen.editedParam, NoField);
    EXPECT_EQ(CountColour(306 + 4, 216, 1, 1, 0), 1);   // the arrows are gone
    Fresh();
    ASSERT_TRUE(RunScreen(OptModeL1LongTime, "F1 wait:300 START wait:1000 START wait:300 ESC"));
    EXPECT_EQ(TdrScreen.editedParam, ParamId{ParamIdZoom});
}

TEST_F(TdrScreenTest, AutomaticPowerOffIsHeldOffOnlyDuringALongTimeRun) {
    for (uint32_t mode : {OptModeL1LongTime, OptModeL1Continuous}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Fresh();
        ParamSet(ParamIdPowerOffTime, OptOffTime5Min);   // POWER OFF TIME "5 min"
        std::vector<uint32_t> activity, armed;
        config.onSnap = [&](uint32_t) {
            activity.push_back(LastActivityTicks);
            armed.push_back(ActivityMode);
        };
        ASSERT_TRUE(RunScreen(mode, "START wait:1000 snap wait:400000 snap START wait:500 ESC"));
        ASSERT_EQ(activity.size(), 2u);
        if (mode == OptModeL1LongTime) {
            EXPECT_EQ(armed[0], 2u);
            EXPECT_EQ(activity[1], activity[0]);   // no timeout in 400 s
        } else {
            EXPECT_EQ(armed[0], 3u);
            EXPECT_GT(activity[1], activity[0]);   // the timeout was signalled
        }
    }
}

TEST_F(TdrScreenTest, LongTimePlotIsWhiteAgainAfterASubPage) {
    ASSERT_TRUE(RunScreen(OptModeL1LongTime, "START wait:1000 START wait:300 F2 wait:300 ENTER wait:500 ESC"));
    EXPECT_TRUE(Traces.traceValid);
    EXPECT_EQ(CountColour(0, PlotTop, PlotColumns, PlotHeight, 0), 0);   // no grey left by ClearScreen
    EXPECT_GT(CountColour(0, PlotTop, PlotColumns, PlotHeight, 1), 500);
}

TEST_F(TdrScreenTest, SwitchingOffLeavesEvenALongTimeRun) {
    EXPECT_TRUE(RunScreen(OptModeL1LongTime, "START wait:1000 POWER"));
}

// ---- fields ----

TEST_F(TdrScreenTest, RangeStepClearsTraceAndEnvelopesZoomKeepsThem) {
    struct Snap {
        bool valid;
        int16_t envelopeMin, envelopeMax;
        int32_t ink;
    };
    std::vector<Snap> snaps;
    config.onSnap = [&](uint32_t) {
        snaps.push_back({Traces.traceValid, Traces.envelopeMin[1137], Traces.envelopeMax[1137], PlotInk()});
    };
    ASSERT_TRUE(RunScreen(OptModeL1LongTime,
                          "START wait:2000 START wait:500 snap F1 UP wait:800 snap RANGE DOWN wait:800 snap ESC"));
    ASSERT_EQ(snaps.size(), 3u);
    // After the run: a band between 60 % and 100 % of the reflection.
    EXPECT_TRUE(snaps[0].valid);
    EXPECT_EQ(snaps[0].envelopeMin, 15529);
    EXPECT_EQ(snaps[0].envelopeMax, 25882);
    // ZOOM: the same trace and envelopes, drawn at the new view.
    EXPECT_TRUE(snaps[1].valid);
    EXPECT_EQ(snaps[1].envelopeMin, 15529);
    EXPECT_EQ(snaps[1].envelopeMax, 25882);
    EXPECT_GT(snaps[1].ink, 2 * PlotHeight + 300);
    // RANGE: nothing left to draw but the cursor and marker lines.
    EXPECT_FALSE(snaps[2].valid);
    EXPECT_EQ(snaps[2].envelopeMin, 32767);
    EXPECT_EQ(snaps[2].envelopeMax, -32767);
    EXPECT_LE(snaps[2].ink, 2 * PlotHeight);
    // The new range brought its own pulse and switched ZOOM and SMOOTH off.
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange1600m);   // "1600 m"
    EXPECT_EQ(TextAtUtf8(260, 215), "300 ns");
    EXPECT_EQ(TextAtUtf8(24, 215), "OFF");
    EXPECT_EQ(TextAtUtf8(143, 201), "OFF");
    EXPECT_EQ(TextAtUtf8(268, 164), " 1595");
}

TEST_F(TdrScreenTest, FieldArrowsTurnGreyAtTheEndsOfTheList) {
    // PULSE at 3200 m offers "3 us", "1 us", "600 ns". Arrow tips beside the
    // field: up at (310, 216), down at (310, 224).
    std::vector<std::pair<uint32_t, uint32_t>> tips;
    std::vector<std::string> values;
    config.onSnap = [&](uint32_t) {
        tips.emplace_back(GetPixel(310, 216), GetPixel(310, 224));
        values.push_back(TextAtUtf8(260, 215));
    };
    ASSERT_TRUE(RunScreen(OptModeL1Continuous,
                          "F4 wait:300 snap UP wait:300 snap DOWN wait:300 snap DOWN DOWN wait:500 snap "
                          "F4 wait:300 snap ESC"));
    const std::vector<std::pair<uint32_t, uint32_t>> expectedTips = {
        {12, 1}, {12, 1}, {1, 1}, {1, 12}, {0, 0},
    };
    EXPECT_EQ(tips, expectedTips);
    EXPECT_EQ(values, (std::vector<std::string>{"3 us", "3 us", "1 us", "600 ns", "600 ns"}));
    EXPECT_EQ(TdrScreen.editedParam, NoField);
    EXPECT_LT(CountColour(260, 215, 46, 11, 1), 46 * 11 / 2);   // no longer inverted
}

TEST_F(TdrScreenTest, HighlightKeepsTheFirstColumnOfTheValueApart) {
    // The glyphs of fonts 1..3 start with a blank column, so the highlight,
    // which starts at the value's x, keeps a dark edge before the first
    // glyph; without it "600 ns" would read "500 ns". Its right edge stays put.
    struct Case {
        const char* key;
        int32_t x, y, width;
    };
    const Case cases[] = {
        {"F1", 24, 215, 46}, {"F3", 182, 215, 35}, {"F4", 260, 215, 46}, {"RANGE", 135, 177, 50}, {"SMOOTH", 143, 201, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Fresh();
        std::vector<std::pair<int32_t, int32_t>> edges;   // dark pixels left of the value, right of the field
        config.onSnap = [&](uint32_t) {
            edges.emplace_back(CountColour(c.x, c.y, 1, FontHeight, 1), CountColour(c.x + c.width, c.y, 1, FontHeight, 1));
        };
        const std::string key = c.key;
        ASSERT_TRUE(RunScreen(OptModeL1Continuous, key + " wait:300 snap " + key + " wait:300 snap ESC"));
        EXPECT_EQ(edges, (std::vector<std::pair<int32_t, int32_t>>{{int32_t(FontHeight), 0}, {0, 0}}));
    }
}

// ---- cursor and blue trace ----

TEST_F(TdrScreenTest, HeldArrowsStopAtTheEndsOfTheTrace) {
    struct Case {
        uint32_t zoom;
        int32_t start;
        const char* hold;
        int32_t cursor, viewStart;
    };
    const Case cases[] = {
        {135, 1400, "hold:RIGHT:3000", 1595, 0},
        {107, 1400, "hold:RIGHT:3000", 1595, 1276},   // the view scrolls with the cursor
        {135, 200, "hold:LEFT:3000", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        Fresh();
        ParamSet(ParamIdZoom, c.zoom);
        View.cursor = c.start;
        ASSERT_TRUE(RunScreen(OptModeL1Continuous, std::string(c.hold) + " wait:6000 ESC"));
        EXPECT_EQ(View.cursor, c.cursor);
        EXPECT_EQ(View.viewStart, c.viewStart);
        EXPECT_EQ(TextAtUtf8(268, 177), c.cursor ? " 3190" : "    0");
    }
}

TEST_F(WithMemory, UpMovesTheBlueTraceOnePixelAPressUpToItsLimit) {
    LoadAnswer = true;
    Traces.second.fill(-32768);   // 64 pixels below the baseline before any shift
    std::vector<int32_t> offsets;
    config.onSnap = [&](uint32_t) { offsets.push_back(View.secondOffset); };
    ASSERT_TRUE(RunScreen(OptModeL1AndMemory, "UP UP UP wait:500 snap hold:UP:16000 wait:30000 snap DOWN wait:500 ESC"));
    EXPECT_EQ(offsets, (std::vector<int32_t>{3, 126}));
    EXPECT_EQ(View.secondOffset, 125);
    EXPECT_EQ(GetPixel(100, 97 - (-64 + 125)), 4u);
    EXPECT_EQ(CountColour(100, PlotTop, 1, PlotHeight, 4), 1);
}

// ---- store, recall and the automatic save ----

TEST_F(WithMemory, StartAsksTheAutomaticSaveFirst) {
    struct Case {
        int32_t answer;
        bool measuring;
    };
    for (const Case& c : {Case{AutoSaveDeclined, false}, Case{AutoSaveFullStart, true}, Case{AutoSaveWritten, true}}) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer);
        SetUp();
        SaveAnswer = c.answer;
        bool measuring = false;
        std::string status;
        config.onSnap = [&](uint32_t) {
            measuring = TdrScreen.measuring;
            status = StatusText();
        };
        ASSERT_TRUE(RunScreen(OptModeL1Continuous, "START wait:1000 snap ESC"));
        EXPECT_EQ(SaveCalls, 1);
        EXPECT_EQ(measuring, c.measuring);
        EXPECT_EQ(status, c.measuring ? "MEAS" : "READY");
    }
}

TEST_F(WithMemory, CancelledRecallLeavesOnlyWhenItCameFirst) {
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "wait:1000", true));
    EXPECT_EQ(PageCalls, (std::vector<std::pair<bool, uint32_t>>{{false, 0xF}}));
    EXPECT_FALSE(OnScreen("MODE"));   // left without drawing the screen

    SetUp();
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "wait:300 RCL wait:1000 ESC"));
    EXPECT_EQ(PageCalls.size(), 1u);
    EXPECT_EQ(StatusText(), "READY");
}

TEST_F(WithMemory, RecalledWaveformIsShownAsMemory) {
    PageAnswer = RecallWaveform;
    Traces.l1.fill(0);
    std::string status;
    uint32_t colour = 0;
    config.onSnap = [&](uint32_t) {
        status = StatusText();
        colour = Status() ? Status()->fg : 0;
    };
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "RCL wait:1000 snap STO wait:500 ESC"));
    EXPECT_EQ(status, "MEMORY");
    EXPECT_EQ(colour, StatusBlue);
    EXPECT_TRUE(OnScreen("NAME"));
    EXPECT_EQ(GetPixel(100, 97), 1u);
    EXPECT_EQ(PageCalls.size(), 1u);   // STO is refused while a recalled trace is shown
}

TEST_F(WithMemory, RecallThatSwitchesZoomOffKeepsTheViewOnTheTrace) {
    // A recalled velocity brings ZOOM "OFF" with it, and the screen redraws
    // without re-centring: the view must still end on the trace.
    ParamSet(ParamIdZoom, OptZoom5x);   // "5x"
    View.cursor = 1595;
    View.viewStart = 1276;
    PageAnswer = RecallVelocity;
    PageEffect = [] { ParamSet(ParamIdZoom, OptZoomOff); };
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "RCL wait:500 ESC"));
    EXPECT_EQ(View.step, 5);
    EXPECT_EQ(View.viewStart, 0);
}

TEST_F(WithMemory, StoreOffersTheWaveformOnlyWithAValidTrace) {
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "STO wait:500 START wait:500 START wait:500 STO wait:500 ESC"));
    EXPECT_EQ(PageCalls, (std::vector<std::pair<bool, uint32_t>>{{true, 0x6}, {true, 0x7}}));
}

TEST_F(WithMemory, ComparisonModeNeedsAReference) {
    ASSERT_TRUE(RunScreen(OptModeL1AndMemory, "wait:1000"));
    EXPECT_EQ(LoadCalls, std::vector<bool>{true});
    EXPECT_FALSE(OnScreen("MODE"));

    SetUp();
    LoadAnswer = true;
    ASSERT_TRUE(RunScreen(OptModeL1MinusMemory, "wait:500 ESC"));
    EXPECT_EQ(LoadCalls, std::vector<bool>{true});
    EXPECT_EQ(StatusText(), "READY");
}

}  // namespace
