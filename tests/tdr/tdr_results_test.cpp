// TDR results in the result memory: the trace chunks each MODE writes, the
// interactive and the automatic save with a full memory, and loading a
// result as a recalled waveform or as a reference.
#include "tdr_fixture.h"
#include "../../firmware/memory/memory.h"
#include "../../firmware/tdr/tdr_results.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks how TDR traces are written to and read back from the result memory, by running the save
// and load calls under scripted key presses. The fixture fills the shared Traces buffers with
// known ramps, saves through SaveNamed or Save, and keeps the call's return value in answer or
// loaded. DataChunks then decodes the raw words of NvStore into StoredChunk records, so the layout
// is checked without going through the loader. CurrentResult, the parameters and the store are
// global state, so tests that loop over cases call Fresh before each one.
struct StoredChunk {
    int32_t length, tag;
    bool reservedZero;
    std::vector<int16_t> samples;
};

struct ResultsTest : TdrTest {
    int32_t answer = -1;
    bool loaded = false;

    // Four traces told apart by every sample.
    static void FillTraces() {
        // The ramps stay well inside int16_t: with 1596 samples l1 runs from -2000 to 2785, and
        // the envelopes stay between -5000 and 7000, so the casts lose nothing.
        for (size_t i = 0; i < TraceSamples; ++i) {
            const int32_t n = static_cast<int32_t>(i);
            Traces.l1[i] = static_cast<int16_t>(3 * n - 2000);
            Traces.second[i] = static_cast<int16_t>(-n);
            Traces.envelopeMin[i] = static_cast<int16_t>(n - 5000);
            Traces.envelopeMax[i] = static_cast<int16_t>(7000 - n);
        }
    }
    static void SetName(const char* name) {
        char* text = ParamTextBuffer(ParamIdResultName);
        // Zeroing the whole buffer and copying at most capacity minus one characters keeps the
        // text terminated; a longer name is cut.
        std::memset(text, 0, ParamTextCapacity);
        std::strncpy(text, name, ParamTextCapacity - 1);
    }
    bool Save(bool automatic, const std::string& script) {
        // Play's return value tells whether the script ran through, while the result of the save
        // itself goes to answer. Tests have to look at both.
        return Play(script, [this, automatic] { answer = SaveTdrResult(automatic); });
    }
    // A result saved without a dialog's keys in the way.
    void SaveNamed(const char* name, uint32_t mode) {
        // A failed ASSERT leaves only this helper and not the calling test, so callers that depend
        // on the saved entry check the result count themselves.
        SetName(name);
        ParamSet(ParamIdMode, mode);
        ParamsInit(false);
        ASSERT_TRUE(Save(false, "wait:300 ENTER"));
        ASSERT_EQ(answer, AutoSaveWritten);
    }
    bool Load(bool asReference, const std::string& script) {
        return Play(script, [this, asReference] { loaded = LoadTdrWaveform(asReference); });
    }

    // The data chunks of entry i as they lie in the store.
    static std::vector<StoredChunk> DataChunks(int32_t i) {
        // FirstDataChunk takes no argument and works on CurrentResult, so the entry is selected
        // first. It stays selected after the return.
        CurrentResult = i;
        const uint32_t end = ResultDirectory[static_cast<size_t>(i)].end;
        std::vector<StoredChunk> chunks;
        for (uint32_t p = FirstDataChunk(); p < end; p = NextChunk(p)) {
            const int32_t length = NvStore[p];
            // Word 0 is the chunk's length including its six header words, and the low seven bits
            // of word 1 are the tag. Words 2 to 5 are reserved and samples start at word 6, so a
            // length of 506 means 500 samples.
            StoredChunk c{length, NvStore[p + 1] & 0x7F, true, {}};
            for (uint32_t w = 2; w < 6; ++w) c.reservedZero = c.reservedZero && NvStore[p + w] == 0;
            for (int32_t w = 6; w < length; ++w) c.samples.push_back(static_cast<int16_t>(NvStore[p + static_cast<uint32_t>(w)]));
            chunks.push_back(c);
        }
        return chunks;
    }

    // Words of the settings that start every result.
    static int32_t SettingsWords() {
        // Starts a result just to measure the distance from its start to the first data chunk,
        // then empties the memory again. EXPECT is used because ASSERT cannot return from a
        // function that yields a value.
        EXPECT_EQ(StartResult(false), StartStarted);
        const int32_t words = static_cast<int32_t>(FirstDataChunk() - ResultDirectory[static_cast<size_t>(CurrentResult)].start);
        EmptyResults(false);
        return words;
    }
};

TEST_F(ResultsTest, EachModeWritesItsTracesInFourChunks) {
    struct Case {
        uint32_t mode;
        std::vector<const TraceBuffer*> traces;
    };
    const Case cases[] = {
        {OptModeL1Continuous, {&Traces.l1}},
        {OptModeL2Individual, {&Traces.l1}},
        {OptModeL1AndMemory, {&Traces.l1}},
        {OptModeL1AndL2, {&Traces.l1, &Traces.second}},
        {OptModeL1LongTime, {&Traces.l1, &Traces.envelopeMin, &Traces.envelopeMax}},
        {OptModeL2LongTime, {&Traces.l1, &Traces.envelopeMin, &Traces.envelopeMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Fresh();
        FillTraces();
        SaveNamed("R", c.mode);
        ASSERT_EQ(ResultCount(), 1);
        EXPECT_EQ(ResultDirectory[0].state, ResultSaved);
        const std::vector<StoredChunk> chunks = DataChunks(0);
        // Each trace takes four chunks, so L1 & L2 gives 8 and a long time mode 12.
        ASSERT_EQ(chunks.size(), 4 * c.traces.size());
        EXPECT_EQ(TracesStoredFor(c.mode), static_cast<int32_t>(c.traces.size()));
        for (size_t t = 0; t < c.traces.size(); ++t) {
            std::vector<int16_t> samples;
            for (size_t k = 0; k < 4; ++k) {
                const StoredChunk& chunk = chunks[4 * t + k];
                // 3 * 500 + 96 samples make up the 1596 of a trace; the last chunk is 96 samples
                // plus 6 header words, 102 in all.
                EXPECT_EQ(chunk.length, k < 3 ? 506 : 102);
                EXPECT_EQ(chunk.tag, TagTrace);
                EXPECT_TRUE(chunk.reservedZero);
                samples.insert(samples.end(), chunk.samples.begin(), chunk.samples.end());
            }
            EXPECT_EQ(samples, std::vector<int16_t>(c.traces[t]->begin(), c.traces[t]->end())) << "trace " << t;
        }
    }
}

TEST_F(ResultsTest, NameNotConfirmedSavesNothing) {
    ASSERT_TRUE(Save(false, "wait:300 ESC"));
    EXPECT_EQ(answer, AutoSaveDeclined);
    EXPECT_EQ(ResultCount(), 0);
    EXPECT_EQ(ResultFreeWords(), static_cast<int32_t>(ResultAreaWords));
}

TEST_F(ResultsTest, AutomaticSaveWritesButLeavesTheEntryEmpty) {
    FillTraces();
    ASSERT_TRUE(Save(true, "wait:100"));
    EXPECT_EQ(answer, AutoSaveWritten);
    EXPECT_EQ(ResultCount(), 0);
    EXPECT_EQ(DataChunks(0).size(), 4u);   // the record is there, nothing refers to it
    SaveNamed("NEXT", OptModeL1Continuous);   // and the next result takes its place
    EXPECT_EQ(ResultCount(), 1);
    EXPECT_EQ(ResultDirectory[0].start, ResultAreaStart);
}

TEST_F(ResultsTest, FullMemoryIsReportedAndLeavesNothingOccupied) {
    // Measured before the loop, because SettingsWords empties the memory and would undo the
    // filling done for a case. With settings + 1100 words free, two chunks of 506 take 1012 and
    // leave 88, too few for the third.
    const int32_t settings = SettingsWords();
    struct Case {
        const char* what;
        int32_t free;      // words left before the save
        bool automatic;
        const char* key;   // the answer to the box
        int32_t answer;
    };
    // Below 1024 words no result starts; with room for the settings and two
    // trace chunks the third one does not fit.
    const Case cases[] = {
        {"no start", 1000, false, "ESC", AutoSaveDeclined},
        {"no trace", settings + 1100, false, "ESC", AutoSaveDeclined},
        {"no start, start anyway", 1000, true, "F3", AutoSaveFullStart},
        {"no start, do not start", 1000, true, "F4", AutoSaveDeclined},
        {"no trace, start anyway", settings + 1100, true, "F3", AutoSaveFullStart},
        {"no trace, do not start", settings + 1100, true, "F4", AutoSaveDeclined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        FillResultsLeaving(c.free);
        bool boxShown = false, startAnyway = false;
        config.onSnap = [&](uint32_t) {
            boxShown = OnScreen("RESULT MEMORY FULL") && OnScreen("The test result cannot be saved.");
            startAnyway = OnScreen("Start test anyway?");
        };
        // Only the interactive save asks for a name first, so only its script needs an extra ENTER
        // before the box appears.
        const std::string name = c.automatic ? "" : "wait:300 ENTER ";
        ASSERT_TRUE(Save(c.automatic, "wait:300 " + name + "wait:500 snap " + c.key));
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(boxShown);
        EXPECT_EQ(startAnyway, c.automatic);
        // The one entry is the filler. Free words equal to the starting amount show that settings
        // and chunks already written were given back.
        EXPECT_EQ(ResultCount(), 1);
        EXPECT_EQ(ResultFreeWords(), c.free);
    }
}

TEST_F(ResultsTest, RecalledResultBringsItsTracesAndSettingsButNotThePvUnit) {
    struct Case {
        uint32_t mode;
        bool second, envelopes;   // restored from the result, else second is l1
    };
    const Case cases[] = {
        {OptModeL1Continuous, false, false},
        {OptModeL1AndL2, true, false},
        {OptModeL1LongTime, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Fresh();
        FillTraces();
        ParamSet(ParamIdRange, OptRange640m);
        ParamSet(ParamIdZoom, OptZoom5x);
        SaveNamed("KEPT", c.mode);
        const TraceSet saved = Traces;

        // Cleared so that matching samples can only come from the load; mode, range and PV unit
        // are then changed for the same reason.
        Traces = TraceSet{};
        ParamSet(ParamIdMode, OptModeL2Continuous);
        ParamSet(ParamIdRange, OptRange3200m);
        ParamSet(ParamIdPvUnit, OptPvUnitVop);
        ParamsInit(false);
        ASSERT_TRUE(Load(false, "wait:300 ENTER"));
        EXPECT_TRUE(loaded);
        EXPECT_EQ(Traces.l1, saved.l1);
        EXPECT_EQ(Traces.second, c.second ? saved.second : saved.l1);
        if (c.envelopes) {
            EXPECT_EQ(Traces.envelopeMin, saved.envelopeMin);
            EXPECT_EQ(Traces.envelopeMax, saved.envelopeMax);
        }
        EXPECT_EQ(ParamGet(ParamIdMode), c.mode);
        EXPECT_EQ(ParamGet(ParamIdRange), static_cast<uint32_t>(OptRange640m));
        EXPECT_EQ(ParamGet(ParamIdPvUnit), static_cast<uint32_t>(OptPvUnitVop));
        // ZOOM was 5x when the result was saved, yet it must read OFF after the recall.
        EXPECT_EQ(ParamGet(ParamIdZoom), static_cast<uint32_t>(OptZoomOff));
        EXPECT_EQ(std::string(ParamTextBuffer(ParamIdResultName)), "KEPT");
    }
}

// A reference is a continuous measurement of one pair, L1 or L2 (a good pair
// of the same cable); a result of any other mode, or of another measuring
// mode, holds other traces and is not offered.
TEST_F(ResultsTest, AReferenceIsAContinuousResultOfEitherPairAndKeepsTheMode) {
    struct Case {
        const char* name;
        uint32_t measuring, mode;
        bool offered;
    };
    const Case cases[] = {
        {"L1 CONT", OptMeasuringModeTdr, OptModeL1Continuous, true},
        {"L2 CONT", OptMeasuringModeTdr, OptModeL2Continuous, true},
        {"L1 INDIV", OptMeasuringModeTdr, OptModeL1Individual, false},
        {"L2 INDIV", OptMeasuringModeTdr, OptModeL2Individual, false},
        {"L1 LONG", OptMeasuringModeTdr, OptModeL1LongTime, false},
        {"L2 LONG", OptMeasuringModeTdr, OptModeL2LongTime, false},
        {"PAIRS", OptMeasuringModeTdr, OptModeL1AndL2, false},
        {"L1-L2", OptMeasuringModeTdr, OptModeL1MinusL2, false},
        {"XTALK", OptMeasuringModeTdr, OptModeXtalk, false},
        {"AND MEM", OptMeasuringModeTdr, OptModeL1AndMemory, false},
        {"MINUS MEM", OptMeasuringModeTdr, OptModeL1MinusMemory, false},
        {"NOISE", OptMeasuringModeNoise, OptModeL1Continuous, false},
        {"L2 AGAIN", OptMeasuringModeTdr, OptModeL2Continuous, true},
    };
    std::vector<std::string> offered;
    for (const Case& c : cases) {
        FillTraces();
        if (std::string(c.name) == "L2 CONT") Traces.l1.fill(1234);   // the one picked below
        if (c.offered) offered.push_back(c.name);
        ParamSet(ParamIdMeasuringMode, c.measuring);
        SaveNamed(c.name, c.mode);
        EXPECT_EQ(IsL1ContinuousTdr(), c.offered) << c.name;
    }
    ASSERT_EQ(ResultCount(), static_cast<int32_t>(std::size(cases)));
    offered.push_back("-");

    ParamSet(ParamIdMeasuringMode, OptMeasuringModeTdr);
    ParamSet(ParamIdMode, OptModeL1MinusMemory);
    ParamsInit(false);
    std::vector<std::string> names;
    bool deleteOffered = true;
    config.onSnap = [&](uint32_t) {
        for (size_t row = 0; row < offered.size(); ++row) names.push_back(support::TextAt(1, 35 + 11 * static_cast<int32_t>(row), "-"));
        deleteOffered = OnScreen("DELETE") || OnScreen("EMPTY");
    };
    ASSERT_TRUE(Load(true, "wait:500 snap DOWN ENTER"));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(names, offered);
    EXPECT_FALSE(deleteOffered);
    // The L2 result picked: its trace in both buffers, the comparison mode kept.
    EXPECT_EQ(ParamGet(ParamIdMode), static_cast<uint32_t>(OptModeL1MinusMemory));
    EXPECT_EQ(std::string(ParamTextBuffer(ParamIdResultName)), "L2 CONT");
    EXPECT_EQ(Traces.second[1000], 1234);
    EXPECT_EQ(Traces.l1[0], 1234);
}

TEST_F(ResultsTest, NothingPickedLoadsNothing) {
    FillTraces();
    SaveNamed("R", OptModeL1Continuous);
    // A load despite ESC would bring back -2000 in sample 0 instead of 7.
    Traces.l1.fill(7);
    ASSERT_TRUE(Load(false, "wait:300 ESC"));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Traces.l1[0], 7);
}

TEST_F(ResultsTest, ATraceChunkCutShortReadsTheMissingSamplesAsZero) {
    FillTraces();
    SaveNamed("R", OptModeL1Continuous);
    // Its second chunk claims only ten samples: the 490 after them must not
    // come from whatever the chunk buffer held before.
    CurrentResult = 0;
    // Both positions are taken before the lengths are overwritten, since NextChunk depends on
    // them.
    const uint32_t second = NextChunk(FirstDataChunk());
    const uint32_t third = NextChunk(second);
    // Six header words and ten samples; 16 + 490 = 506 keeps the following chunk where it was.
    NvStore[second] = 16;
    NvStore[second + 16] = 490;   // the rest of it becomes a chunk of another kind
    NvStore[second + 17] = TagNotCopied;
    ASSERT_EQ(NextChunk(NextChunk(second)), third);
    const TraceSet saved = Traces;
    ASSERT_TRUE(Load(false, "wait:300 ENTER"));
    ASSERT_TRUE(loaded);
    for (size_t i = 0; i < 510; ++i) ASSERT_EQ(Traces.l1[i], saved.l1[i]) << i;
    // The ten samples' chunk is short, the next one holds no samples.
    for (size_t i = 510; i < 1500; ++i) ASSERT_EQ(Traces.l1[i], 0) << i;
}

}  // namespace
