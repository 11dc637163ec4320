// The parameter store: rebuilds, validation, the dependency pass, patches
// and printing.
#include "headless.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Store words are unsigned, so a negative value is passed as its two's complement bits: -50
// becomes 0xFFFFFFCE. The cast only changes the type and limits nothing.
uint32_t Signed(int32_t v) { return static_cast<uint32_t>(v); }

// Copies an id list into a vector so that == compares length, contents and order at once. The
// order matters to the tests because the first option of a choice is its fallback.
std::vector<uint32_t> ListOf(const uint32_t* list) {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < IdListLength(list); ++i) ids.push_back(IdListAt(list, i));
    return ids;
}

// The text as ShownAt reports it once drawn: an empty text draws nothing.
std::string Text(TextId id) {
    // The function can share its name with the scope in Text::Pulse: a name before :: is looked up
    // among namespaces and types only, so Text(Text::Pulse) calls this function with that id.
    char buffer[128];
    GetText(buffer, sizeof buffer, id);
    return buffer[0] ? buffer : "<none>";
}

// The bytes of the string drawn at (x, y), or "<none>".
std::string ShownAt(int32_t x, int32_t y) {
    // The first entry with exactly these coordinates wins, so a test that prints again at a used
    // position calls ScreenTextClear first; otherwise an earlier string could be found.
    for (size_t i = 0; i < ScreenTextCount(); ++i) {
        const ScreenTextEntry& e = ScreenTextAt(i);
        if (e.x == x && e.y == y) return e.bytes;
    }
    return "<none>";
}

// Gives each test a fresh store brought up by a cold start. The tests then write raw values and
// call ParamsInit(false) again, which by then is a warm start that keeps and corrects what they
// wrote.
struct ParamsTest : ::testing::Test {
    bool firstStart = false;
    void SetUp() override {
        HeadlessResetForNewRun(HeadlessConfig{});
        ParamsResetForNewRun();
        // Kept because only this first call can answer true for a cold start;
        // FirstPowerOnIsAColdStartWithDefaults checks it.
        firstStart = ParamsInit(false);
    }
    // A new program run: a fresh store and a cold start.
    void NewRun() {
        // The reset is what makes the following ParamsInit load defaults. Without it that call
        // would be a warm start and carry over the values of the case before.
        ParamsResetForNewRun();
        ParamsInit(false);
    }
};

// ---- the descriptor table ----

TEST_F(ParamsTest, EveryDescriptorValidatesToItsDefault) {
    for (size_t i = 0; i < ParamCount; ++i) {
        const ParamRecord& d = ParamDescriptorTable[i];
        SCOPED_TRACE(d.id);
        // Table and store share one index. The record is put back to its descriptor first, so the
        // validation starts from the default and not from what SetUp left in the store.
        ParamStore[i] = d;
        ParamValidate(static_cast<int32_t>(i));
        uint32_t expected = d.value;
        if (ParamRecordType(d) == ParamType::Choice) {
            const uint32_t* options = ParamList(d.lower);
            ASSERT_GT(IdListLength(options), 0u);
            // A choice whose descriptor holds 0 has no default of its own and takes the first
            // option. The assertion before it keeps this from reading an empty list.
            if (d.value == 0) expected = options[0];
            for (uint32_t option : ListOf(options)) EXPECT_TRUE(TextIdExists(option)) << option;
        }
        EXPECT_EQ(ParamStore[i].value, expected);
        EXPECT_TRUE(TextIdExists(d.id));
        // A help text or unit of 0 means there is none, so only other ids must exist in the text
        // table.
        EXPECT_TRUE(d.helpText == 0 || TextIdExists(d.helpText));
        EXPECT_TRUE(d.unit == 0 || TextIdExists(d.unit));
        if (ParamRecordType(d) == ParamType::Group) {
            // The value of a group refers to the list of its rows, and a row that names no record
            // would make ParamFind answer -1.
            for (uint32_t row : ListOf(ParamList(d.value))) EXPECT_GE(ParamFind(row), 0) << row;
        }
    }
    // The table has one record more than ParamCount; its id 0 marks the end.
    EXPECT_EQ(ParamDescriptorTable[ParamCount].id, 0u);
}

TEST_F(ParamsTest, LayoutGivesSetupSlotsOf174Words) {
    // The setup memory stores 1 word per number, 2 per date-time, 16 per text.
    uint32_t words = 0;
    // Adds up what one setup takes, by record type. A changed total means that records were added,
    // removed, retyped or resized, and that the slot layout has moved with them.
    for (size_t i = 0; i < ParamCount; ++i) {
        switch (ParamRecordType(ParamStore[i])) {
        // For a text, the upper field is its capacity in characters, terminator included.
        case ParamType::Text: words += ParamStore[i].upper; break;
        case ParamType::DateTime: words += 2; break;
        case ParamType::Action:
        case ParamType::Group: break;
        // A new type lands here and counts as one word; one that needs more room must get a case
        // of its own.
        default: words += 1; break;
        }
    }
    EXPECT_EQ(words, 174u);
}

// ---- ParamsInit ----

TEST_F(ParamsTest, FirstPowerOnIsAColdStartWithDefaults) {
    EXPECT_TRUE(firstStart);
    struct Expect {
        ParamId id;
        uint32_t value;
    };
    const Expect expected[] = {
        {ParamIdMode, OptModeL1Continuous},     // MODE: L1 CONTINUOUS (first option)
        {ParamIdCable, OptCableNonLoaded},   // CABLE: NON-LOADED
        {ParamIdPvUnit, OptPvUnitVHalf},     // PV UNIT: V/2
        {ParamIdMeasuringMode, OptMeasuringModeTdr},       // MEASURING MODE: TDR
        {ParamIdRange, OptRange3200m},     // RANGE: 3200 m
        {ParamIdPulse, OptPulse3us},    // PULSE: 10 ns is not offered at 3200 m, so 3 us
        {ParamIdPowerOffTime, OptOffTime15Min},
        {ParamIdLightOffTime, OptOffTime5Min},
        {ParamIdLanguage, OptLanguageEnglish},
        {ParamIdKeyBeep, 1},
        {ParamIdUseTavil, 0},
        {ParamIdZ, OptZ50Ohm},
        {ParamIdSlaveType, OptSlaveTypeNone},
        {ParamIdPvf, 667}, {ParamIdVop, 667}, {ParamIdV, 2000}, {ParamIdVHalf, 1000},
        {ParamIdCableResistance, 1315},  // 131.5 Ohm/km: 138.0 at 20 C taken to 8.0 C
        {ParamIdCableTemperature, 80},
    };
    // Compares the state after both validation and the dependency pass, so derived values such as
    // the velocities and the cable resistance are covered along with plain defaults.
    for (const Expect& e : expected) EXPECT_EQ(ParamGet(e.id), e.value) << e.id;
    for (ParamId text : {ParamIdResultName, ParamIdSetupName, ParamIdOperatorsName, ParamIdCableType, ParamIdSerialNumber, ParamIdSoftwareVersion, ParamIdSlaveSerialNum, ParamIdSlaveSwVersion}) EXPECT_STREQ(ParamTextBuffer(text), "") << text;
    // The cold start must leave the current stamp behind, because the next ParamsInit compares it
    // to decide between a warm and a cold start.
    EXPECT_EQ(std::memcmp(StoredBuildStamp.data(), BuildStamp, sizeof BuildStamp), 0);
}

TEST_F(ParamsTest, ValueReferencesFollowTheStore) {
    // The references are addresses inside the store, not copies, so a ParamSet shows through them
    // at once. The cast is needed because the language is read as signed while the record value is
    // unsigned.
    EXPECT_EQ(CurrentLanguage, reinterpret_cast<const int32_t*>(&ParamStore[ParamFind(ParamIdLanguage)].value));
    EXPECT_EQ(PowerOffTimeValue, &ParamStore[ParamFind(ParamIdPowerOffTime)].value);
    EXPECT_EQ(LightOffTimeValue, &ParamStore[ParamFind(ParamIdLightOffTime)].value);
    EXPECT_EQ(StartTimeValue, &ParamStore[ParamFind(ParamIdStartTime)].value);
    EXPECT_EQ(DurationValue, &ParamStore[ParamFind(ParamIdDuration)].value);
    ParamSet(ParamIdLanguage, OptLanguageGerman);
    EXPECT_EQ(*CurrentLanguage, int32_t(OptLanguageGerman));
    EXPECT_EQ(LanguageSlot(), 2u);
}

TEST_F(ParamsTest, WarmStartKeepsValuesAndTextsAndRestoresDescriptorFields) {
    ParamSet(ParamIdPowerOffTime, OptOffTime60Min);
    ParamSet(ParamIdCableTemperature, 200);
    ParamSet(ParamIdDateTime, 12345);
    std::strcpy(ParamTextBuffer(ParamIdOperatorsName), "ANNA");
    // The access and, below, the upper limit are spoiled on purpose. A warm start keeps only
    // values and texts, and must bring these fields back to Editable and 0.
    ParamSetAccess(ParamIdMode, 0);
    // 640 m is on offer for the default non-loaded cable, so the dependency pass has no reason to
    // replace it.
    ParamSet(ParamIdRange, OptRange640m);
    int32_t rangeIndex = ParamFind(ParamIdRange);
    ParamStore[rangeIndex].upper = 7;
    EXPECT_FALSE(ParamsInit(false));
    EXPECT_EQ(ParamGet(ParamIdPowerOffTime), OptOffTime60Min);
    EXPECT_EQ(ParamGet(ParamIdCableTemperature), 200u);
    EXPECT_EQ(ParamGet(ParamIdDateTime), 12345u);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange640m);
    EXPECT_STREQ(ParamTextBuffer(ParamIdOperatorsName), "ANNA");
    EXPECT_EQ(ParamGetAccess(ParamIdMode), ParamAccess::Editable);
    EXPECT_EQ(ParamStore[rangeIndex].upper, 0u);
}

TEST_F(ParamsTest, ChangedBuildStampMeansColdStart) {
    ParamSet(ParamIdPowerOffTime, OptOffTime60Min);
    std::strcpy(ParamTextBuffer(ParamIdResultName), "RESULT");
    // A single flipped bit is enough to make the stamp differ, and the changed values above must
    // then give way to the defaults.
    StoredBuildStamp[3] ^= 1;
    EXPECT_TRUE(ParamsInit(false));
    EXPECT_EQ(ParamGet(ParamIdPowerOffTime), OptOffTime15Min);
    EXPECT_STREQ(ParamTextBuffer(ParamIdResultName), "");
    EXPECT_FALSE(ParamsInit(false));   // the stamp is stored again
}

TEST_F(ParamsTest, ForcedDefaultsResetEverythingButAnswerNoFirstStart) {
    ParamSet(ParamIdLanguage, OptLanguageFrench);
    ParamSet(ParamIdCable, OptCableLoaded);
    ParamSet(ParamIdPvUnit, OptPvUnitVop);
    std::strcpy(ParamTextBuffer(ParamIdCableType), "TP 0.4");
    // The stamp still matches, so only the argument forces the defaults. The answer reports a
    // first start, not a reset, so a caller can't tell from false that the values were kept.
    EXPECT_FALSE(ParamsInit(true));
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageEnglish);
    EXPECT_EQ(ParamGet(ParamIdCable), OptCableNonLoaded);
    EXPECT_EQ(ParamGet(ParamIdPvUnit), OptPvUnitVHalf);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange3200m);
    EXPECT_EQ(ParamGet(ParamIdPulse), OptPulse3us);
    EXPECT_STREQ(ParamTextBuffer(ParamIdCableType), "");
}

// ---- validation ----

struct ValidationCase {
    const char* what;
    ParamId id;
    // Goes into the store as it is, since ParamSet does not correct it; the expected value is what
    // the next ParamsInit makes of it.
    uint32_t written;
    uint32_t expected;
};

TEST_F(ParamsTest, RevalidationCorrectsEveryType) {
    // A fixed value is judged by its low 16 bits taken as signed: 0x12340100 gives 0x0100 = 256,
    // 0xFFFF gives -1, and 40000 gives -25536, which is raised to the minimum of 1. A low half of
    // 0x8000 is NoValue, which is kept where the record allows it and otherwise limited like a
    // number. A choice outside its list becomes the first option. The longest duration is one
    // second short of 1000 days: 86400000 - 1.
    const ValidationCase cases[] = {
        {"number above its maximum", ParamIdServiceFunction, 70000, 65535},
        {"choice outside its list", ParamIdPowerOffTime, 999, OptOffTimeOff},
        {"choice 0", ParamIdMode, 0, OptModeL1Continuous},
        {"language not offered", ParamIdLanguage, Text::LanguageUnnamed, OptLanguageEnglish},
        {"switch", ParamIdKeyBeep, 7, 1},
        {"duration of 1000 days", ParamIdDuration, 1000u * 86400, 86399999},
        {"duration just below", ParamIdDuration, 86399999, 86399999},
        {"date-time is not limited", ParamIdTime, 0xFFFFFFFF, 0xFFFFFFFF},
        {"fixed below, sign-extended", ParamIdCableTemperature, Signed(-1000), Signed(-999)},
        {"fixed negative in the low half", ParamIdCableTemperature, 0x0000FFFF, Signed(-1)},
        {"fixed upper half ignored", ParamIdCableCapacitance, 0x12340100, 256},
        {"fixed low half negative", ParamIdCableCapacitance, 40000, 1},
        {"fixed above", ParamIdVHalf, 1500, 1499},
        {"NoValue allowed", ParamIdCableDiameter, Signed(NoValue), Signed(NoValue)},
        {"NoValue allowed, upper half kept", ParamIdCableLength, 0x8000, 0x8000},
        {"NoValue not allowed", ParamIdCableResistance20C, Signed(NoValue), 1},
        {"pulse not offered", ParamIdPulse, OptPulse330us, OptPulse3us},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case keeps a value corrected in one from influencing the next, for
        // example a range that narrows the pulses.
        NewRun();
        ASSERT_GE(ParamSet(c.id, c.written), 0);
        // NewRun has stored the stamp, so this is a warm start: it corrects the written value
        // instead of loading the default over it.
        ParamsInit(false);
        EXPECT_EQ(ParamGet(c.id), c.expected);
    }
}

TEST_F(ParamsTest, TextBuffersKeepTheirTerminator) {
    // Fills the buffers to the last byte, so that no text has a terminator until validation sets
    // one.
    for (auto& buffer : ParamTextBuffers) std::memset(buffer.data(), 'A', buffer.size());
    // The value of a text record refers to its buffer. With a bad reference the lookup must give
    // null rather than a wild pointer, and ParamsInit below restores the reference without losing
    // the text.
    ParamSet(ParamIdResultName, 0xDEADBEEF);   // a damaged buffer reference
    EXPECT_EQ(ParamTextBuffer(ParamIdResultName), nullptr);
    ParamsInit(false);
    for (auto& buffer : ParamTextBuffers) EXPECT_EQ(buffer.back(), 0);
    ASSERT_NE(ParamTextBuffer(ParamIdResultName), nullptr);
    EXPECT_EQ(std::strlen(ParamTextBuffer(ParamIdResultName)), 15u);
    // A patched capacity never reaches past the buffer.
    const ParamPatch patch[] = {
        {ParamIdOperatorsName, ParamField::Upper, 1000}, {ParamIdSetupName, ParamField::Upper, 0}, {ParamIdResultName, ParamField::Upper, 5}, {}};
    // These two are filled again because ParamsInit has just ended them. The result name still
    // holds its 15 letters, so a capacity of 5 must cut it to four letters and the terminator.
    std::memset(ParamTextBuffer(ParamIdOperatorsName), 'B', ParamTextCapacity);
    std::memset(ParamTextBuffer(ParamIdSetupName), 'B', ParamTextCapacity);
    ParamApplyPatch(patch);
    // Capacities of 1000 and 0 both end as the full 16 bytes, hence 15 characters.
    EXPECT_EQ(std::strlen(ParamTextBuffer(ParamIdOperatorsName)), 15u);
    EXPECT_EQ(std::strlen(ParamTextBuffer(ParamIdSetupName)), 15u);
    EXPECT_STREQ(ParamTextBuffer(ParamIdResultName), "AAAA");
}

TEST_F(ParamsTest, UnknownIdsChangeNothing) {
    const auto before = ParamStore;
    // Compares field by field and runs up to and including ParamCount, so damage to the end record
    // is noticed too.
    auto unchanged = [&] {
        for (size_t i = 0; i <= ParamCount; ++i) {
            const ParamRecord& a = before[i];
            const ParamRecord& b = ParamStore[i];
            if (a.id != b.id || a.helpText != b.helpText || a.value != b.value || a.lower != b.lower ||
                a.upper != b.upper || a.unit != b.unit || a.flags != b.flags)
                return false;
        }
        return true;
    };
    EXPECT_EQ(ParamSet(9999, 5), -1);
    // 0 is the id of the end record; the search must not match it, or a write would land in the
    // terminator.
    EXPECT_EQ(ParamSet(0, 5), -1);
    EXPECT_EQ(ParamSetAccess(9999, 3), -1);
    // The second entry names a real record but a field number that doesn't exist, so it must be
    // skipped as well. The empty entry ends the list.
    const ParamPatch patch[] = {{9999, ParamField::Value, 1}, {ParamIdRange, static_cast<ParamField>(9), OptRange32m}, {}};
    ParamApplyPatch(patch);
    EXPECT_TRUE(unchanged());
    // The answer for an unknown id is 0, the same as for a stored 0; a caller that must tell them
    // apart needs ParamFind.
    EXPECT_EQ(ParamGet(9999), 0u);
    EXPECT_EQ(ParamFind(9999), -1);
    EXPECT_EQ(ParamTypeOf(9999), ParamType::None);
    EXPECT_EQ(ParamGetAccess(9999), ParamAccess::Hidden);
    EXPECT_EQ(ParamChoices(9999), nullptr);
    EXPECT_EQ(ParamChoices(ParamIdV), nullptr);   // not a Choice
    EXPECT_EQ(ParamTextBuffer(ParamIdV), nullptr);
}

TEST_F(ParamsTest, PatchesMaskTheirFieldsAndValidate) {
    const ParamPatch patch[] = {
        {ParamIdMode, ParamField::Access, 6},      // 6 AND 3: ReadOnly
        {ParamIdCableDiameter, ParamField::Format, 33},    // 33 AND 31: 1 decimal
        {ParamIdRange, ParamField::Value, 12345},   // not an option: validated to the first
        {ParamIdServiceFunction, ParamField::Upper, 10},     // clamps the value already there
        {},
    };
    // Set before the patch so that the lowered maximum of 10 has a value to clamp. ParamApplyPatch
    // validates by itself; no ParamsInit follows.
    ParamSet(ParamIdServiceFunction, 50);
    ParamApplyPatch(patch);
    EXPECT_EQ(ParamGetAccess(ParamIdMode), ParamAccess::ReadOnly);
    EXPECT_EQ(ParamRecordFormat(ParamStore[ParamFind(ParamIdCableDiameter)]), 1u);
    // 33 has a bit above the five of the format. The type is checked as well to show that the
    // masked write changed nothing beside them.
    EXPECT_EQ(ParamRecordType(ParamStore[ParamFind(ParamIdCableDiameter)]), ParamType::Fixed);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange32000m);
    EXPECT_EQ(ParamGet(ParamIdServiceFunction), 10u);
    // A choice list reference that names no list leaves an empty list.
    const ParamPatch badList[] = {{ParamIdRange, ParamField::Lower, 0xFFFF}, {}};
    // The lower field of a choice refers to its option list. With no options there is nothing to
    // fall back on, so the value becomes 0.
    ParamApplyPatch(badList);
    EXPECT_EQ(IdListLength(ParamChoices(ParamIdRange)), 0u);
    EXPECT_EQ(ParamGet(ParamIdRange), 0u);
}

// ---- the dependency pass ----

TEST_F(ParamsTest, LoadedCableNarrowsRangeAndPulseAndBack) {
    // The default range of 3200 m is not offered for a loaded cable, so it falls to the first of
    // the three that are, and the pulse to the only one left.
    ParamSet(ParamIdCable, OptCableLoaded);
    ParamsInit(false);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange32000m);
    EXPECT_EQ(ParamGet(ParamIdPulse), OptPulse330us);
    EXPECT_EQ(ListOf(ParamChoices(ParamIdRange)), (std::vector<uint32_t>{OptRange32000m, OptRange16000m, OptRange6400m}));
    EXPECT_EQ(ListOf(ParamChoices(ParamIdPulse)), (std::vector<uint32_t>{OptPulse330us}));
    // Going back does not restore the old choice: 32000 m is valid for both cables and stays,
    // while 330 us is no longer offered and becomes 6 us, the one pulse for that range.
    ParamSet(ParamIdCable, OptCableNonLoaded);
    ParamsInit(false);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange32000m);
    EXPECT_EQ(ParamGet(ParamIdPulse), OptPulse6us);
    EXPECT_EQ(IdListLength(ParamChoices(ParamIdRange)), 11u);
}

TEST_F(ParamsTest, EachRangeOffersItsPulses) {
    struct Offer {
        uint32_t range;
        std::vector<uint32_t> pulses;
    };
    const Offer offers[] = {
        {OptRange16m, {OptPulse3ns}},
        {OptRange32m, {OptPulse3ns}},
        {OptRange64m, {OptPulse3ns}},
        {OptRange160m, {OptPulse6ns, OptPulse3ns}},
        {OptRange320m, {OptPulse60ns, OptPulse30ns, OptPulse10ns}},
        {OptRange640m, {OptPulse100ns, OptPulse60ns, OptPulse30ns}},
        {OptRange1600m, {OptPulse1us, OptPulse600ns, OptPulse300ns}},
        {OptRange3200m, {OptPulse3us, OptPulse1us, OptPulse600ns}},
        {OptRange6400m, {OptPulse6us, OptPulse3us}},
        {OptRange16000m, {OptPulse6us}},
        {OptRange32000m, {OptPulse6us}},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.range);
        ParamSet(ParamIdRange, o.range);
        // 10 ns is offered at 320 m only, so it survives there and is replaced by the first pulse
        // of the list at the other ranges. One ParamsInit must settle both steps, the list from
        // the range and then the pulse from the list.
        ParamSet(ParamIdPulse, OptPulse10ns);
        ParamsInit(false);
        EXPECT_EQ(ParamGet(ParamIdRange), o.range);
        EXPECT_EQ(ListOf(ParamChoices(ParamIdPulse)), o.pulses);
        uint32_t kept = o.range == OptRange320m ? OptPulse10ns : o.pulses.front();
        EXPECT_EQ(ParamGet(ParamIdPulse), kept);
    }
}

TEST_F(ParamsTest, VelocityRepresentationsAreDerived) {
    // With the default unit V/2, the half velocity is the source and the others follow from it:
    // 1000 doubled is V = 2000, and 2000 / 3 = 666.7 rounds to a VOP of 667. For the loaded cable,
    // 100 gives 200 and 66.7, so 67.
    ParamSet(ParamIdVHalf, 1000);
    ParamSet(ParamIdVHalfLoaded, 100);
    ParamsInit(false);
    EXPECT_EQ(ParamGet(ParamIdPvf), 667u);
    EXPECT_EQ(ParamGet(ParamIdV), 2000u);
    EXPECT_EQ(ParamGet(ParamIdVop), 667u);
    EXPECT_EQ(ParamGet(ParamIdPvfLoaded), 67u);
    EXPECT_EQ(ParamGet(ParamIdVLoaded), 200u);
    EXPECT_EQ(ParamGet(ParamIdVopLoaded), 67u);

    // Now VOP is the source and the same relations run the other way: 667 × 3 = 2001, and half of
    // it, 1000.5, rounds up to 1001. The half velocity of 1000 set before is overwritten, so
    // switching units can shift a value by a rounding step.
    ParamSet(ParamIdPvUnit, OptPvUnitVop);
    ParamSet(ParamIdVop, 667);
    ParamSet(ParamIdVopLoaded, 100);
    ParamsInit(false);
    EXPECT_EQ(ParamGet(ParamIdPvf), 667u);
    EXPECT_EQ(ParamGet(ParamIdV), 2001u);
    EXPECT_EQ(ParamGet(ParamIdVHalf), 1001u);
    EXPECT_EQ(ParamGet(ParamIdPvfLoaded), 100u);
    EXPECT_EQ(ParamGet(ParamIdVLoaded), 300u);
    EXPECT_EQ(ParamGet(ParamIdVHalfLoaded), 150u);
}

TEST_F(ParamsTest, OnlyTheVelocityOfUnitAndCableIsShown) {
    struct Shown {
        uint32_t unit, cable;
        ParamId editable;
    };
    const Shown cases[] = {{OptPvUnitVHalf, OptCableNonLoaded, ParamIdVHalf},
                           {OptPvUnitVHalf, OptCableLoaded, ParamIdVHalfLoaded},
                           {OptPvUnitVop, OptCableNonLoaded, ParamIdVop},
                           {OptPvUnitVop, OptCableLoaded, ParamIdVopLoaded}};
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.editable);
        ParamSet(ParamIdPvUnit, c.unit);
        ParamSet(ParamIdCable, c.cable);
        ParamsInit(false);
        // Goes through all eight representations, so that exactly one is editable for a pair of
        // unit and cable and the other seven are hidden, even those that are only derived.
        for (ParamId v : {ParamIdPvf, ParamIdVop, ParamIdV, ParamIdVHalf, ParamIdPvfLoaded, ParamIdVopLoaded, ParamIdVLoaded, ParamIdVHalfLoaded})
            EXPECT_EQ(ParamGetAccess(v), v == c.editable ? ParamAccess::Editable : ParamAccess::Hidden) << v;
    }
}

TEST_F(ParamsTest, CableResistanceFollowsTemperature) {
    struct Case {
        int32_t r20, temperature;
        uint32_t expected;
    };
    // Resistances and temperatures are in tenths. The expected values fit a change of about 0.393
    // % per degree away from 20 C: at 8.0 C, 1380 × (1 - 12 × 0.00393) = 1314.9, which rounds to
    // 1315. The result is then held between 1 and 30000.
    const Case cases[] = {
        {1380, 80, 1315},       // the defaults
        {1380, 200, 1380},      // 20.0 C: the 20 C value itself
        {1, 200, 1},
        {555, 200, 555},
        {30000, 200, 30000},
        {30000, 999, 30000},    // 39420 before the upper limit
        {1, -999, 1},           // 0.1 Ohm/km at -99.9 C
        {1000, 450, 1098},      // 100.0 at 45.0 C: 109.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r20 << " at " << c.temperature);
        ParamSet(ParamIdCableResistance20C, Signed(c.r20));
        ParamSet(ParamIdCableTemperature, Signed(c.temperature));
        ParamsInit(false);
        EXPECT_EQ(ParamGet(ParamIdCableResistance), c.expected);
    }
    // Values set without validation: far below the lower limit, and NoValue.
    ParamSet(ParamIdCableResistance20C, 1380);
    // ParamsInit would first raise this to -999, so the dependency pass is called directly. At
    // -3000.0 C the formula goes negative, and the result must stop at the lower limit of 1.
    ParamSet(ParamIdCableTemperature, Signed(-30000));
    ParamsDependencyPass();
    EXPECT_EQ(ParamGet(ParamIdCableResistance), 1u);
    // Validation would turn NoValue into 1 here, so again only the pass runs. An unknown 20 C
    // value makes the result unknown as well, stored as 0x8000 without sign extension.
    ParamSet(ParamIdCableResistance20C, Signed(NoValue));
    ParamsDependencyPass();
    EXPECT_EQ(ParamGet(ParamIdCableResistance), 0x8000u);
}

// ---- actions and groups ----

TEST_F(ParamsTest, ActionsRunTheirOperation) {
    struct Run {
        ParamId id;
        int32_t result;
    };
    // SAVE and OK close a form with the saved bit, CANCEL just closes;
    // records without an operation run nothing.
    const Run runs[] = {{ParamIdSave, 0x1001}, {ParamIdCancel, 1}, {ParamIdOk, 0x1001}, {ParamIdPcControl, 0}, {ParamIdUpgrade, 0}, {ParamIdStart, 0}, {ParamIdStartServiceFunction, 0}, {ParamIdMode, 0}};
    // 0x1001 is the closing answer 1 with the saved bit 0x1000 added. MODE is in the list because
    // a record that is no action must also answer 0.
    for (const Run& r : runs) EXPECT_EQ(ParamRunAction(ParamFind(r.id)), r.result) << r.id;
    // The value of an action refers to its operation, and ParamSet stores the bad reference
    // unchecked, so ParamRunAction itself has to refuse it.
    ParamSet(ParamIdSave, 0xFFFFFF);   // a damaged operation reference runs nothing
    EXPECT_EQ(ParamRunAction(ParamFind(ParamIdSave)), 0);
    EXPECT_EQ(ListOf(ParamGroupRows(ParamFind(ParamIdGeneralSettings))), (std::vector<uint32_t>{ParamIdOperatorsName, ParamIdDateTime, ParamIdPowerOffTime, ParamIdKeyBeep, ParamIdPvUnit, ParamIdLanguage, ParamIdLoadFactoryDefaults, ParamIdUpgrade}));
    // A record without rows gives a length of 0, and so does MODE, which is a choice and not a
    // group.
    EXPECT_EQ(IdListLength(ParamGroupRows(ParamFind(ParamIdBlankSoftKey))), 0u);
    EXPECT_EQ(IdListLength(ParamGroupRows(ParamFind(ParamIdMode))), 0u);
}

// ---- printing ----

struct PrintCase {
    const char* what;
    ParamId id;
    uint32_t value;
    std::string shown;   // at (170, 35)
    int32_t unitCells;   // the unit is printed a space after this many digit cells, or 0: none
};

TEST_F(ParamsTest, ValuesPrintByType) {
    // Dates count seconds from the start of 2000: 5184000 is 60 days, which passes January's 31
    // and the leap February's 29 to reach 1 March, and 3723 is 01:02:03. The duration 90061 is
    // 86400 + 3661, so one day and 01:01:01. A fixed value is padded on the left to its cells, as
    // in " -5.0" with five.
    const PrintCase cases[] = {
        {"number", ParamIdServiceFunction, 65535, "65535", 0},
        {"switch on", ParamIdKeyBeep, 1, "[*]", 0},
        {"switch off", ParamIdKeyBeep, 0, "[ ]", 0},
        {"fixed, 3 decimals", ParamIdPvf, 667, "0.667", 0},
        {"fixed, 1 decimal, padded", ParamIdV, 2000, " 200.0", 6},
        {"fixed, negative", ParamIdCableTemperature, Signed(-50), " -5.0", 5},
        {"fixed NoValue", ParamIdCableDiameter, Signed(NoValue), "<none>", 5},
        {"date-time", ParamIdTime, 5184000 + 3723, "01/03/2000-01:02:03", 0},
        {"duration", ParamIdDuration, 90061, " 1-01:01:01", 0},
        {"action", ParamIdLoadFactoryDefaults, 0, "<none>", 0},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenTextClear();
        // The cases print at the same position, so the text of the one before must be gone before
        // ShownAt looks there.
        ParamSet(c.id, c.value);
        ParamPrintValue(ParamFind(c.id), 170, 35, false);
        EXPECT_EQ(ShownAt(170, 35), c.shown);
        uint32_t unit = ParamStore[ParamFind(c.id)].unit;
        if (c.unitCells > 0) {
            // The unit's place depends on the cell count and not on the digits drawn, so it stays
            // put even for NoValue, where the value itself draws nothing. With six cells it starts
            // six digit widths and one space to the right of 170.
            EXPECT_EQ(ShownAt(170 + c.unitCells * CharWidth('0') + CharWidth(' '), 35), Text(unit));
        }
    }
}

TEST_F(ParamsTest, ChoicesLabelsTextsAndTheClockPrint) {
    // The pulse is 3 us here because SetUp's dependency pass has already replaced the default that
    // 3200 m does not offer.
    ParamPrintValue(ParamFind(ParamIdPulse), 170, 35, true);
    EXPECT_EQ(ShownAt(170, 35), Text(Text::Pulse3us));
    ParamPrintLabel(ParamFind(ParamIdPulse), 10, 35);
    EXPECT_EQ(ShownAt(10, 35), Text(Text::Pulse));

    ScreenTextClear();
    ParamPrintValue(ParamFind(ParamIdServiceFunction), 170, 46, true);   // a number with no unit
    EXPECT_EQ(ShownAt(170, 46), "0");
    // A count of one shows that the missing unit leaves no entry behind, not even an empty one.
    EXPECT_EQ(ScreenTextCount(), 1u);

    // A text not yet validated still shows at most 15 characters.
    std::memset(ParamTextBuffer(ParamIdOperatorsName), 'Q', ParamTextCapacity);
    ParamPrintValueById(ParamIdOperatorsName, 170, 57);
    EXPECT_EQ(ShownAt(170, 57), std::string(15, 'Q'));

    // Only the clock is set, not the parameter, so the date-time row must print the running clock.
    // 86460 seconds are one day and one minute after the start of 2000.
    SetRtcSeconds(86400 + 60);
    ParamPrintValueById(ParamIdDateTime, 170, 68);
    EXPECT_EQ(ShownAt(170, 68), "02/01/2000-00:01:00");

    ScreenTextClear();
    // An id that is not in the store must draw nothing at all, neither a value nor a unit.
    ParamPrintValueById(9999, 170, 79);
    EXPECT_EQ(ScreenTextCount(), 0u);
}

}  // namespace
