// The result memory: stored codes, ParamChunks, the directory operations and
// the free-space figure.
#include "memory_fixture.h"
#include "../../firmware/keypad/clock.h"

namespace {

using ResultMemory = MemoryTest;

// ---- stored codes and ParamChunks ----

TEST_F(ResultMemory, CodesTranslateBothWaysAndUnknownsGiveZero) {
    // The row behind the last one carries code 0 as the end mark, so 0 cannot serve as a real code
    // and is free to mean "not found" in both directions.
    EXPECT_EQ(ResultCodeTable[ResultCodeRows].code, 0u);
    EXPECT_EQ(ResultCodeToTextId(4), ParamIdOperatorsName);   // not 408, which is a code of its own
    EXPECT_EQ(ResultCodeToTextId(408), OptSmooth7);
    EXPECT_EQ(TextIdToResultCode(ParamIdOperatorsName), 4u);
    EXPECT_EQ(TextIdToResultCode(OptModeL1Continuous), 743u);
    EXPECT_EQ(ResultCodeToTextId(224), OptModeL2Individual);   // the last row
    // 7 has no row in the table, which is why a later test can use it as the unknown code in a
    // ParamChunk.
    EXPECT_EQ(ResultCodeToTextId(7), 0u);
    EXPECT_EQ(TextIdToResultCode(ParamIdZoom), 0u);   // ZOOM is no part of a result
    EXPECT_EQ(ResultCodeToTextId(0), 0u);
}

// The forty stored records in the order of the table, with their words.
struct StoredEntry {
    uint32_t code;
    // Counts the whole record: a code word, a count word and the values. A text takes 2 + 16 = 18
    // words, a DateTime 2 + 2 = 4 and a single value 2 + 1 = 3.
    int32_t words;
};
// Eight records of 18 words, three of 4 and twenty-nine of 3 make 144 + 12 + 87 = 243 words. With
// the length and tag words in front this gives the 245 used as the size of the settings chunk
// throughout these tests.
constexpr StoredEntry StoredEntries[] = {
    {1, 18}, {2, 4}, {3, 4}, {4, 18}, {5, 18}, {6, 4}, {10, 3}, {742, 3}, {748, 3}, {753, 3},
    {760, 3}, {765, 3}, {766, 3}, {767, 3}, {768, 3}, {1071, 18}, {1074, 18}, {1075, 18}, {1076, 18}, {930, 3},
    {933, 3}, {934, 3}, {935, 3}, {936, 3}, {937, 3}, {938, 3}, {941, 18}, {952, 3}, {953, 3}, {954, 3},
    {955, 3}, {963, 3}, {964, 3}, {791, 3}, {965, 3}, {966, 3}, {969, 3}, {207, 3}, {214, 3}, {219, 3},
};
static_assert(std::size(StoredEntries) == 40);

TEST_F(ResultMemory, OneParamChunkHoldsTheFortyStoredRecordsInTableOrder) {
    // The return value is the table row to go on with in a further chunk; 0 means that everything
    // fitted.
    EXPECT_EQ(SerializeParams(ChunkBuffer.data(), ChunkMaxWords, 0), 0);
    EXPECT_EQ(ChunkLength(ChunkBuffer.data()), 245);
    EXPECT_EQ(ChunkBuffer[1], TagParams);
    int32_t p = 2;
    for (const StoredEntry& e : StoredEntries) {
        EXPECT_EQ(ChunkBuffer[p], e.code) << "at word " << p;
        // The count word leaves out the code and count words themselves, hence the 2. It is read
        // as signed, as the reader of these chunks does.
        EXPECT_EQ(static_cast<int16_t>(ChunkBuffer[p + 1]), e.words - 2) << "code " << e.code;
        p += e.words;
    }
    EXPECT_EQ(p, 245);

    // Every option of a stored Choice has a code of its own.
    for (const StoredEntry& e : StoredEntries) {
        const ParamId id = ResultCodeToTextId(e.code);
        if (ParamTypeOf(id) != ParamType::Choice) continue;
        const uint32_t* options = ParamChoices(id);
        // An option without a code would translate to 0 and could not be recovered when the result
        // is read back. The option list ends with a 0.
        for (uint32_t i = 0; options[i] != 0; ++i) EXPECT_NE(TextIdToResultCode(options[i]), 0u) << id << " option " << options[i];
    }
}

TEST_F(ResultMemory, SettingsContinueInAFurtherChunkWhenOneIsTooSmall) {
    // By the word counts above, the header and the first 15 records take 95 words, and the next
    // record needs 18, so the chunk has to stop before 100 and name the row to continue with.
    const int32_t row = SerializeParams(ChunkBuffer.data(), 100, 0);
    ASSERT_GT(row, 0);
    EXPECT_LE(ChunkLength(ChunkBuffer.data()), 100);
    std::array<uint16_t, ChunkMaxWords> second{};
    EXPECT_EQ(SerializeParams(second.data(), ChunkMaxWords, row), 0);
    // Together the two chunks hold the same 243 words of records, but the second one brings its
    // own length and tag words, hence the extra 2.
    EXPECT_EQ(ChunkLength(ChunkBuffer.data()) + ChunkLength(second.data()), 245 + 2);
    // A chunk too small for any entry leaves the entries out instead of
    // asking for the same row again.
    EXPECT_EQ(SerializeParams(ChunkBuffer.data(), 2, 0), 0);
    // Two words are just the length and the tag, a valid chunk without entries.
    EXPECT_EQ(ChunkLength(ChunkBuffer.data()), 2);
}

TEST_F(ResultMemory, SettingsComeBackFromTheirChunk) {
    SetTextOf(ParamIdResultName, "\xC4rger");
    ParamSet(ParamIdStartTime, 0x12345678);
    ParamSet(ParamIdRange, OptRange6400m);
    ParamSet(ParamIdCableTemperature, static_cast<uint32_t>(-123));
    ParamsInit(false);
    // Read after ParamsInit, so that the value expected later is the one that goes into the chunk.
    const uint32_t pulse = ParamGet(ParamIdPulse);
    SerializeParams(ChunkBuffer.data(), ChunkMaxWords, 0);
    // The text: one sign-extended word per buffer byte, all sixteen.
    EXPECT_EQ(ChunkBuffer[3], 16);
    // The text begins at word 4, behind length, tag, code and count. The byte 0xC4 is negative as
    // a signed char and so widens to 0xFFC4. The name has five bytes, words 4 to 8, so word 9 is
    // the first zero of the padding.
    EXPECT_EQ(ChunkBuffer[4], 0xFFC4);
    EXPECT_EQ(ChunkBuffer[5], 'r');
    EXPECT_EQ(ChunkBuffer[9], 0);
    // DateTime: high word first.
    EXPECT_EQ(ChunkBuffer[22], 0x1234);
    EXPECT_EQ(ChunkBuffer[23], 0x5678);

    // The chunk is kept apart from the shared buffer, so whatever Fresh does to that buffer cannot
    // change it. Fresh puts the settings back, so the values checked below must come from the
    // chunk.
    const auto chunk = ChunkBuffer;
    Fresh();
    ApplyParamChunk(chunk.data());
    EXPECT_EQ(TextOf(ParamIdResultName), "\xC4rger");
    EXPECT_EQ(ParamGet(ParamIdStartTime), 0x12345678u);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange6400m);
    EXPECT_EQ(ParamGet(ParamIdPulse), pulse);
    EXPECT_EQ(FixedOf(ParamIdCableTemperature), -123);
}

// A ParamChunk of one RANGE entry of count, then a GAIN entry.
struct MalformedCase {
    const char* what;
    std::vector<uint16_t> chunk;   // length word filled in unless given
    bool rangeApplied, gainApplied;
};

TEST_F(ResultMemory, MalformedParamChunksAreReadOnlyAsFarAsTheyHoldUp) {
    // RANGE 6400 m and GAIN 90 dB unless said otherwise; 0 as the first word
    // means "the length of the vector".
    const uint16_t Range = 748, Gain = 760;   // stored codes of RANGE and GAIN
    const auto Range6400 = static_cast<uint16_t>(TextIdToResultCode(OptRange6400m));
    const auto Gain90dB = static_cast<uint16_t>(TextIdToResultCode(OptGain90dB));
    // The reader moves from a record at p to p + 2 + count. With count -1 that is one word on: the
    // 0xFFFF at word 3 is taken as an unknown code with count 0, and the next step lands on GAIN
    // at word 5. A count of -2 would not move at all and the walk would never end, so anything
    // below -1 stops it. What was applied before the stop is kept.
    const MalformedCase cases[] = {
        {"well formed", {0, TagParams, Range, 1, Range6400, Gain, 1, Gain90dB}, true, true},
        {"bit 7 of the tag is ignored", {0, TagParams | 0x80, Range, 1, Range6400, Gain, 1, Gain90dB}, true, true},
        {"RANGE with count 2 is skipped, GAIN still applies", {0, TagParams, Range, 2, Range6400, 0, Gain, 1, Gain90dB}, false, true},
        {"an unknown code is skipped", {0, TagParams, 7, 1, 5, Gain, 1, Gain90dB}, false, true},
        {"count -1 steps one word on", {0, TagParams, Range, 0xFFFF, 0, Gain, 1, Gain90dB}, false, true},
        {"count below -1 ends the chunk, keeping what came before", {0, TagParams, Range, 1, Range6400, Gain, 0xFFFE, Gain90dB}, true, false},
        {"a count running past the chunk ends it", {0, TagParams, Range, 1, Range6400, Gain, 5, Gain90dB}, true, false},
        {"a lone code word at the end is ignored", {0, TagParams, Range, 1, Range6400, Gain}, true, false},
        {"another tag changes nothing", {0, TagTrace, Range, 1, Range6400, Gain, 1, Gain90dB}, false, false},
        {"length 1 changes nothing", {1, TagParams, Range, 1, Range6400}, false, false},
        {"length 513 changes nothing", {513, TagParams, Range, 1, Range6400}, false, false},
        {"a negative length changes nothing", {0x8000, TagParams, Range, 1, Range6400}, false, false},
    };
    for (const MalformedCase& c : cases) {
        Fresh();
        // Taken afresh for each case, since these are the values that must still stand where an
        // entry is not applied.
        const uint32_t range = ParamGet(ParamIdRange), gain = ParamGet(ParamIdGain);
        ChunkBuffer.fill(0xFFFE);   // whatever lies behind the chunk must not be read
        std::copy(c.chunk.begin(), c.chunk.end(), ChunkBuffer.begin());
        if (c.chunk[0] == 0) ChunkBuffer[0] = static_cast<uint16_t>(c.chunk.size());
        ApplyParamChunk(ChunkBuffer.data());
        EXPECT_EQ(ParamGet(ParamIdRange), c.rangeApplied ? OptRange6400m : range) << c.what;
        EXPECT_EQ(ParamGet(ParamIdGain), c.gainApplied ? OptGain90dB : gain) << c.what;
    }
}

TEST_F(ResultMemory, AChoiceCodeWithoutARowComesBackAsTheFirstOption) {
    const uint16_t chunk[] = {5, TagParams, 748, 1, 9999};   // RANGE
    std::copy(std::begin(chunk), std::end(chunk), ChunkBuffer.begin());
    ApplyParamChunk(ChunkBuffer.data());
    // An unknown option code is treated differently from an unknown parameter code: the latter is
    // skipped and leaves the setting alone, while this one sets the parameter to its first option.
    EXPECT_EQ(ParamGet(ParamIdRange), ParamChoices(ParamIdRange)[0]);
}

// ---- free space ----

TEST_F(ResultMemory, AnEmptyMemoryIsAllFreeAndTheStatusLineSaysSo) {
    EXPECT_EQ(ResultFreeWords(), 196608);
    SetStatusLineMode(1);
    EXPECT_EQ(TextAt(275, 0), "Mem:100%");
    AddResult("A", OptModeL1Continuous, 512);
    // The result takes its 245-word settings chunk and a trace chunk of 512 words, the longest
    // allowed. That leaves 195851 of 196608 words, and the percentage is cut off, not rounded.
    EXPECT_EQ(ResultFreeWords(), 196608 - 245 - 512);
    // 99.6 % free shows as 99.
    DrawStatusLine();
    EXPECT_EQ(TextAt(275, 0), "Mem: 99%");
}

TEST_F(ResultMemory, AFullDirectoryWithAResultStillBeingWrittenKeepsItsRoom) {
    // A trace of 2 words is a bare header, so each result takes 247 words and a hundred take
    // 24700. The area is far from full; the free figure is 0 because no directory entry is left
    // for another result.
    for (int32_t i = 0; i < ResultEntryCount; ++i) AddResult("R", OptModeL1Continuous, 2);
    EXPECT_EQ(ResultFreeWords(), 0);
    CurrentResult = ResultEntryCount - 1;
    SetResultState(ResultUnsaved);
    // The result in the last entry can still grow while it is unsaved, so the words behind it
    // count as free again.
    EXPECT_EQ(ResultFreeWords(), static_cast<int32_t>(NvStoreWords - ResultDirectory[99].end));
}

// ---- writing ----

TEST_F(ResultMemory, StartingAResultWritesItsSettingsAndMarksItUnsaved) {
    SetClockFromPc();
    ASSERT_EQ(StartResult(false), StartStarted);
    EXPECT_EQ(CurrentResult, 0);
    EXPECT_EQ(ResultDirectory[0].state, ResultUnsaved);
    EXPECT_EQ(ResultDirectory[0].start, ResultAreaStart);
    EXPECT_EQ(ResultDirectory[0].end, ResultAreaStart + 245);
    ReadClock();
    // The start time is stamped by StartResult from the clock, so it must agree with a reading
    // taken right afterwards.
    EXPECT_EQ(ParamGet(ParamIdStartTime), ClockSeconds);
    EXPECT_EQ(TextOf(ParamIdSoftwareVersion), "4.10");
    EXPECT_EQ(FirstDataChunk(), ResultAreaStart + 245);
    // With offerContinue the entry stays Empty until its writer decides.
    SetResultState(ResultSaved);
    ASSERT_EQ(StartResult(true), StartStarted);
    // The first result was closed as Saved, so the second start moves on to entry 1. Its start is
    // already filled in although its state is still Empty.
    EXPECT_EQ(CurrentResult, 1);
    EXPECT_EQ(ResultDirectory[1].state, ResultEmpty);
    EXPECT_EQ(ResultDirectory[1].start, ResultAreaStart + 245);
}

// Fills the result area so that ResultFreeWords() is free.
void LeaveFree(int32_t free) {
    // Sets only the directory entry and writes no chunks, so it serves checks of free space but
    // not walks through the result. LeaveFree(1000) puts the end 1000 words before the end of the
    // store.
    ResultDirectory[0] = {ResultSaved, ResultAreaStart, NvStoreWords - static_cast<uint32_t>(free)};
}

TEST_F(ResultMemory, AFullMemoryIsReportedAndOccupiesNoEntry) {
    LeaveFree(1000);
    // Going on without saving is a choice made with F3 when StartResult is called with true. F4
    // and ESC give StartNothing, and in none of these cases may a second entry remain.
    ASSERT_TRUE(Play("F3", [] { EXPECT_EQ(StartResult(true), StartWithoutSaving); }));
    EXPECT_TRUE(OnScreen(Text(Text::ResultMemoryFull)));
    EXPECT_EQ(ResultCount(), 1);
    ASSERT_TRUE(Play("F4", [] { EXPECT_EQ(StartResult(true), StartNothing); }));
    ASSERT_TRUE(Play("ESC", [] { EXPECT_EQ(StartResult(false), StartNothing); }));
    EXPECT_EQ(ResultCount(), 1);
    // Room before the start but not after the settings: refused as well.
    LeaveFree(1024 + 100);
    // 1124 free words pass the check before the start, but the settings take 245 and leave 879,
    // fewer than 1024. The start is then taken back, so the count stays at 1.
    ASSERT_TRUE(Play("ESC", [] { EXPECT_EQ(StartResult(false), StartNothing); }));
    EXPECT_EQ(ResultCount(), 1);
    // Here exactly 1024 words remain after the settings, which is just enough.
    LeaveFree(1024 + 245);
    EXPECT_EQ(StartResult(false), StartStarted);
    // A hundred results leave no entry.
    Fresh();
    for (int32_t i = 0; i < ResultEntryCount; ++i) AddResult("R", OptModeL1Continuous, 2);
    ASSERT_TRUE(Play("ESC", [] { EXPECT_EQ(StartResult(false), StartNothing); }));
}

TEST_F(ResultMemory, AChunkNeverReachesTheLastWordOfTheStore) {
    const uint16_t ten[10] = {10, TagTrace};
    for (uint32_t before : {10u, 11u}) {
        Fresh();
        // Ten words appended 10 words before the end would fill the last word, so the chunk is
        // refused and the end stays put. From 11 words before, the new end is NvStoreWords - 1 and
        // the last word stays unused.
        ResultDirectory[0] = {ResultUnsaved, ResultAreaStart, NvStoreWords - before};
        CurrentResult = 0;
        EXPECT_EQ(AppendChunk(ten), before == 11) << before << " words before the end";
        EXPECT_EQ(ResultDirectory[0].end, before == 11 ? NvStoreWords - 1 : NvStoreWords - 10);
        EXPECT_EQ(NvStore[NvStoreWords - 1], 0);
    }
    // Length 1 cannot hold the length and tag words, and 513 is one above the limit. The arrays
    // have just two words, so the length must be refused before the body is copied.
    const uint16_t bad[2][2] = {{1, TagTrace}, {513, TagTrace}};
    for (const auto& chunk : bad) EXPECT_FALSE(AppendChunk(chunk)) << chunk[0];
}

TEST_F(ResultMemory, ChunksAreReadRewrittenAndWalked) {
    AddResult("A", OptModeL1Continuous, 102);
    const uint32_t data = FirstDataChunk();
    // The settings chunk comes first in a result, so one step from its start leads to the first
    // data chunk, and the next step to the end of the entry.
    EXPECT_EQ(NextChunk(ResultAreaStart), data);
    EXPECT_EQ(NextChunk(data), ResultDirectory[0].end);
    EXPECT_EQ(ReadChunk(ChunkBuffer.data(), data), 102);
    EXPECT_EQ(ChunkTag(ChunkBuffer.data()), TagTrace);
    ChunkBuffer[50] = 4242;
    EXPECT_TRUE(RewriteChunk(data, ChunkBuffer.data()));
    EXPECT_EQ(NvStore[data + 50], 4242);
    ChunkBuffer[0] = 100;   // another length: nothing written
    // Chunks lie directly behind one another, so a rewrite with another length would leave the
    // following ones out of step. The stored length word must still be 102.
    EXPECT_FALSE(RewriteChunk(data, ChunkBuffer.data()));
    EXPECT_EQ(NvStore[data], 102);

    // A damaged length word is no chunk: nothing copied, the walk ends.
    NvStore[data] = 1;
    ChunkBuffer.fill(7);
    EXPECT_EQ(ReadChunk(ChunkBuffer.data(), data), 0);
    // A failed read sets the length word of the buffer to 0, so old contents cannot be taken for a
    // chunk; the words behind it keep their 7.
    EXPECT_EQ(ChunkBuffer[0], 0);
    EXPECT_EQ(ChunkBuffer[2], 7);
    // NvStoreWords is the position that ends a walk; returning it for a bad length keeps a loop
    // over chunks from running on through damaged data.
    EXPECT_EQ(NextChunk(data), NvStoreWords);
    // A chunk that would reach past the store is not read either.
    NvStore[NvStoreWords - 4] = 10;
    EXPECT_EQ(ReadChunk(ChunkBuffer.data(), NvStoreWords - 4), 0);
}

// ---- deleting ----

TEST_F(ResultMemory, DeletingTheMiddleResultMovesTheLaterOneDown) {
    AddResult("A", OptModeL1Continuous, 100);
    AddResult("B", OptModeL1Continuous, 200);
    AddResult("C", OptModeL1Continuous, 300);
    CurrentResult = 2;
    // SetResultState acts on the result selected by CurrentResult. C gets a state different from
    // the others so that the test can see whether the state moves along with the words.
    SetResultState(ResultInterrupted);
    const ResultEntry b = ResultDirectory[1];
    // C's words are saved before the deletion because the move changes its place. AddResult fills
    // a trace with values that depend on where the result starts, so words taken from another
    // result would not compare equal.
    std::vector<uint16_t> c(NvStore.begin() + ResultDirectory[2].start, NvStore.begin() + ResultDirectory[2].end);

    CurrentResult = 1;
    EXPECT_TRUE(DeleteResult(false));
    EXPECT_EQ(StoredResultNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(ResultDirectory[1].start, b.start);
    // The end has to follow C's own length, not B's: B has 445 words and C has 545, so C now
    // reaches 100 words past B's old end.
    EXPECT_EQ(ResultDirectory[1].end, b.start + c.size());
    EXPECT_EQ(ResultDirectory[1].state, ResultInterrupted);
    EXPECT_EQ(ResultDirectory[2].state, ResultEmpty);
    EXPECT_TRUE(std::equal(c.begin(), c.end(), NvStore.begin() + b.start));
    EXPECT_EQ(ResultDirectoryProblem(false), "");

    // The last result only loses its entry; its words stay until overwritten.
    const uint32_t start = ResultDirectory[1].start;
    EXPECT_TRUE(DeleteResult(false));
    EXPECT_EQ(ResultCount(), 1);
    // 245 is the length word of C's settings chunk, still in the store although no entry refers to
    // it. The next result starts at the same place and overwrites it.
    EXPECT_EQ(NvStore[start], 245);
    AddResult("D");
    EXPECT_EQ(ResultDirectory[1].start, start);
}

TEST_F(ResultMemory, DeletingAndEmptyingAskFirstWhenTold) {
    AddResult("A");
    AddResult("B");
    CurrentResult = 0;
    // F4 declines the question and F3 accepts it. The return value tells the caller whether
    // anything was deleted, so a declined call must give false and leave both results.
    ASSERT_TRUE(Play("F4", [] { EXPECT_FALSE(DeleteResult(true)); }));
    EXPECT_TRUE(OnScreen(Text(Text::Delete)));
    ASSERT_TRUE(Play("F4", [] { EXPECT_FALSE(EmptyResults(true)); }));
    EXPECT_EQ(ResultCount(), 2);
    ASSERT_TRUE(Play("F3", [] { EXPECT_TRUE(DeleteResult(true)); }));
    EXPECT_EQ(StoredResultNames(), std::vector<std::string>{"B"});
    ASSERT_TRUE(Play("F3", [] { EXPECT_TRUE(EmptyResults(true)); }));
    EXPECT_EQ(ResultCount(), 0);
    // The entries run from 0 to 99, so 100 selects no result and the deletion is refused.
    CurrentResult = 100;
    EXPECT_FALSE(DeleteResult(false));
}

}  // namespace
