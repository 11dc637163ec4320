// The store and recall page: what it offers, what each key runs, and the
// recall of stored setups and velocities with the cable-kind filter.
#include "tdr_fixture.h"
#include "../../firmware/memory/memory.h"
#include "../../firmware/tdr/store_recall.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t AllChoices = ChoiceWaveform | ChoiceSetup | ChoiceVelocity | ChoiceCable;

struct StoreRecallTest : TdrTest {
    // Written only when the page returns, and Fresh does not reset it. In a loop it still holds
    // the previous case's answer until then, so the result of Page is asserted before answer is
    // compared.
    int32_t answer = -1;
    bool Page(bool store, uint32_t choices, const std::string& script) {
        return Play(script, [this, store, choices] { answer = RunStoreRecallPage(store, choices); });
    }
    static void SetText(ParamId id, const char* text) {
        char* buffer = ParamTextBuffer(id);
        // Clearing the whole buffer first removes the tail of a longer older text, and keeps the
        // last byte zero, which strncpy with one byte less never writes.
        std::memset(buffer, 0, ParamTextCapacity);
        std::strncpy(buffer, text, ParamTextCapacity - 1);
    }
    // A stored setup of kind, as StoreSetupOfKind leaves it, without the
    // name dialog.
    static void AddSetup(const char* name, uint32_t kind) {
        // WriteSetup stores the live settings, so name and kind are set there first and stay set
        // afterwards. Callers choose the other live values before the call and reset them after
        // it.
        SetText(ParamIdSetupName, name);
        ParamSet(ParamIdSetupType, kind);
        // SetupCount is the index of the first free slot, so it is raised only after the write.
        WriteSetup(SetupCount);
        ++SetupCount;
    }
    static std::vector<uint32_t> Values() {
        std::vector<uint32_t> v;
        // Kept in ParamStore order, so index i of two such lists belongs to ParamStore[i].
        for (const ParamRecord& r : ParamStore) v.push_back(r.value);
        return v;
    }
    static std::string SoftKeyLabel(int32_t slot) {
        // Slots count from 1, as the keys F1 to F4 do, so slot 1 starts at x 0. A slot without
        // text gives an empty string.
        const int32_t left = (slot - 1) * SoftKeyPitch;
        return support::BytesIn(left, SoftKeyTop, SoftKeyPitch, SoftKeyHeight);
    }
};

TEST_F(StoreRecallTest, PagesOfferTheChoicesTheyAreGiven) {
    struct Case {
        bool store;
        uint32_t choices, pvUnit;
        const char* title;
        std::vector<std::string> labels;   // F1..F4
        bool userStored, standard;
    };
    const Case cases[] = {
        {false, AllChoices, OptPvUnitVHalf, "RECALL FROM MEMORY", {"WAVEFORM", "SETUP", "V/2", "CABLE"}, true, true},
        {false, AllChoices, OptPvUnitVop, "RECALL FROM MEMORY", {"WAVEFORM", "SETUP", "VOP", "CABLE"}, true, true},
        {true, ChoiceWaveform | ChoiceSetup | ChoiceVelocity, OptPvUnitVHalf, "STORE TO MEMORY", {"WAVEFORM", "SETUP", "V/2", ""}, false, false},
        {true, ChoiceSetup | ChoiceVelocity, OptPvUnitVHalf, "STORE TO MEMORY", {"", "SETUP", "V/2", ""}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " " << c.choices << " " << c.pvUnit);
        Fresh();
        ParamSet(ParamIdPvUnit, c.pvUnit);
        ParamsInit(false);
        // The log is read after ESC has ended the page, so it must still hold what the page drew
        // last.
        ASSERT_TRUE(Page(c.store, c.choices, "wait:300 ESC"));
        EXPECT_EQ(answer, RecallNothing);
        // Stops the test when the title is missing, since the next line dereferences the entry.
        ASSERT_NE(support::Find(c.title), nullptr);
        EXPECT_EQ(support::Find(c.title)->y, 9);
        for (int32_t slot = 1; slot <= 4; ++slot) EXPECT_EQ(SoftKeyLabel(slot), c.labels[static_cast<size_t>(slot - 1)]) << slot;
        EXPECT_EQ(OnScreen("USER STORED"), c.userStored);
        EXPECT_EQ(OnScreen("STANDARD"), c.standard);
        // The bracket over F1..F3 of the recall page.
        const uint32_t bracket = c.userStored ? 1 : 0;
        // The same points must be set on the recall page and clear on the store page. Together
        // with the two checks below they fix the edges: the left piece ends at x 69, and the left
        // leg ends at y 223.
        for (auto [x, y] : {std::pair{40, 219}, {69, 219}, {165, 219}, {194, 219}, {195, 219}, {40, 223}, {195, 223}})
            EXPECT_EQ(GetPixel(x, y), bracket) << x << "," << y;
        EXPECT_EQ(GetPixel(70, 219), 0u);
        EXPECT_EQ(GetPixel(40, 224), 0u);
    }
}

TEST_F(StoreRecallTest, KeysOutsideTheChoicesAreIgnored) {
    // Without a valid trace F1 does nothing; the cable is never stored.
    ASSERT_TRUE(Page(true, ChoiceSetup | ChoiceVelocity | ChoiceCable, "wait:300 F1 F4 UP ENTER wait:300 snap ESC"));
    EXPECT_EQ(answer, RecallNothing);
    EXPECT_TRUE(OnScreen("STORE TO MEMORY"));
    // ChoiceCable was passed in, yet a store page must leave the fourth key without a label.
    EXPECT_EQ(SoftKeyLabel(4), "");
}

TEST_F(StoreRecallTest, StoringASetupOrAVelocityMarksItsKind) {
    for (auto [key, kind] : {std::pair{"F2", OptSetupTypeSetup}, {"F3", OptSetupTypePropVelocity}}) {
        SCOPED_TRACE(key);
        Fresh();
        bool nameAsked = false;
        config.onSnap = [&](uint32_t) { nameAsked = OnScreen("SAVE SETUP") && OnScreen("SETUP NAME"); };
        // The snap comes before the 2 is typed, while the name dialog is open. One press of 2
        // gives the name A checked below.
        ASSERT_TRUE(Page(true, ChoiceSetup | ChoiceVelocity, std::string("wait:300 ") + key + " wait:300 snap 2 wait:1500 ENTER"));
        EXPECT_EQ(answer, RecallNothing);
        EXPECT_TRUE(nameAsked);
        ASSERT_EQ(SetupCount, 1);
        LoadSetup(0, nullptr, nullptr);
        EXPECT_EQ(ParamGet(ParamIdSetupType), kind);
        EXPECT_EQ(std::string(ParamTextBuffer(ParamIdSetupName)), "A");
    }
}

TEST_F(StoreRecallTest, VelocityRecallListsTheCableKindAndLoadsOnlyTheVelocity) {
    // Stored: a velocity of each cable kind and a complete setup, all with
    // settings other than the live ones.
    ParamSet(ParamIdRange, OptRange640m);
    ParamSet(ParamIdGain, OptGain60dB);
    ParamSet(ParamIdVHalf, 880);
    ParamsInit(false);
    AddSetup("V NL", OptSetupTypePropVelocity);
    AddSetup("SETUP", OptSetupTypeSetup);
    ParamSet(ParamIdCable, OptCableLoaded);
    ParamSet(ParamIdVHalfLoaded, 150);
    ParamsInit(false);
    AddSetup("V L", OptSetupTypePropVelocity);
    // With the defaults live again, a recall that loaded more than the velocity would show up as a
    // changed range or gain.
    ParamsInit(true);   // the live settings back at their defaults
    ParamSet(ParamIdZoom, OptZoom5x);
    ParamsInit(false);

    struct Case {
        uint32_t cable, pvUnit;
        const char* title;
        const char* listed;
    };
    const Case cases[] = {
        {OptCableNonLoaded, OptPvUnitVHalf, "STORED V/2 VALUES", "V NL"},
        {OptCableLoaded, OptPvUnitVop, "STORED VOP VALUES", "V L"},
    };
    // Fresh is not called between these cases, because it would empty the setup memory that both
    // of them list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ParamSet(ParamIdCable, c.cable);
        ParamSet(ParamIdPvUnit, c.pvUnit);
        ParamsInit(false);
        // Taken after the cable kind and unit are set, so any later difference comes from the
        // recall.
        const std::vector<uint32_t> before = Values();
        std::vector<std::string> rows;
        std::string title;
        config.onSnap = [&](uint32_t) {
            title = support::TextAt(1, 9);
            // Reads y 35, 46 and 57, one row for each of the three stored setups. A dash means
            // nothing was drawn there, so an unfiltered list would fill the second and third rows.
            for (int32_t row = 0; row < 3; ++row) rows.push_back(support::TextAt(1, 35 + 11 * row, "-"));
        };
        ASSERT_TRUE(Page(false, AllChoices, "wait:300 F3 wait:500 snap ENTER"));
        EXPECT_EQ(answer, RecallVelocity);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(rows, (std::vector<std::string>{c.listed, "-", "-"}));
        const std::vector<uint32_t> after = Values();
        for (size_t i = 0; i < ParamCount; ++i) {
            const ParamId id = ParamStore[i].id;
            // The velocity parameters may change and are left out of the comparison; the one that
            // matters is checked by value after the loop.
            const bool velocity = std::find(VelocityParamIds.begin(), VelocityParamIds.end(), id) != VelocityParamIds.end();
            if (id == ParamIdZoom) {
                EXPECT_EQ(after[i], static_cast<uint32_t>(OptZoomOff));
            } else if (!velocity) {
                EXPECT_EQ(after[i], before[i]) << "changed: " << id;
            }
        }
        const bool loaded = c.cable == OptCableLoaded;
        EXPECT_EQ(ParamGet(loaded ? ParamIdVHalfLoaded : ParamIdVHalf), loaded ? 150u : 880u);
        // The setups were stored with the default V/2 unit, so the second case shows that a recall
        // keeps the live VOP.
        EXPECT_EQ(ParamGet(ParamIdPvUnit), c.pvUnit);
    }
}

TEST_F(StoreRecallTest, SetupRecallBringsTheMeasurementButNotTheInstrumentsSettings) {
    ParamSet(ParamIdRange, OptRange640m);
    ParamSet(ParamIdZoom, OptZoom5x);
    ParamSet(ParamIdPvUnit, OptPvUnitVop);
    ParamSet(ParamIdLanguage, OptLanguageGerman);
    SetText(ParamIdOperatorsName, "STORED");
    ParamsInit(false);
    AddSetup("S", OptSetupTypeSetup);
    AddSetup("V", OptSetupTypePropVelocity);
    ParamsInit(true);
    // Differs from the stored name, so the last check can tell which of the two survived.
    SetText(ParamIdOperatorsName, "LIVE");
    std::vector<std::string> rows;
    config.onSnap = [&](uint32_t) {
        for (int32_t row = 0; row < 2; ++row) rows.push_back(support::TextAt(1, 35 + 11 * row, "-"));
    };
    ASSERT_TRUE(Page(false, AllChoices, "wait:300 F2 wait:500 snap ENTER"));
    EXPECT_EQ(answer, RecallSetup);
    EXPECT_EQ(rows, (std::vector<std::string>{"S", "-"}));
    EXPECT_EQ(ParamGet(ParamIdRange), static_cast<uint32_t>(OptRange640m));
    // Zoom, unit and language were stored with other values than these defaults, so a recall that
    // copied them would fail here.
    EXPECT_EQ(ParamGet(ParamIdZoom), static_cast<uint32_t>(OptZoomOff));
    EXPECT_EQ(ParamGet(ParamIdPvUnit), static_cast<uint32_t>(OptPvUnitVHalf));
    EXPECT_EQ(ParamGet(ParamIdLanguage), static_cast<uint32_t>(OptLanguageEnglish));
    EXPECT_EQ(std::string(ParamTextBuffer(ParamIdOperatorsName)), "LIVE");
}

TEST_F(StoreRecallTest, RecallAnswersWhatWasRecalled) {
    struct Case {
        const char* keys;
        int32_t answer;
    };
    const Case cases[] = {
        {"F4 wait:300 DOWN ENTER", RecallCable},
        {"F4 wait:300 ESC", RecallNothing},
        {"F2 wait:300 ESC", RecallNothing},   // no stored setup picked
        {"F3 wait:300 ESC", RecallNothing},
        {"F1 wait:300 ESC", RecallNothing},   // no stored waveform picked
        {"ESC", RecallNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Fresh();
        // Play is true only if the page returned, so a single ESC inside a list must end the whole
        // page too.
        ASSERT_TRUE(Page(false, AllChoices, std::string("wait:300 ") + c.keys));
        EXPECT_EQ(answer, c.answer);
        // DOWN moves the bar from the first cable to the second, whose type is A2Y. In the other
        // cases the type stays empty, as Fresh left it.
        EXPECT_EQ(std::string(ParamTextBuffer(ParamIdCableType)), c.answer == RecallCable ? "A2Y" : "");
    }
}

}  // namespace
