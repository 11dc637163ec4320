// The stored-item browser: paging, filters, deleting and emptying, picking,
// and the live settings around it.
#include "memory_fixture.h"

namespace {

// The helpers judge the browser by what it drew: names are read from their screen positions and
// the highlight from single pixels. A script that leaves the browser open is therefore useful, as
// its last page stays there to be checked.
struct Browser : MemoryTest {
    // Each column is a parameter id and the x where its text starts; {0, 0} ends the table.
    // Starting the first column at 1 keeps x 0 free of text, which Highlighted relies on.
    static constexpr BrowserColumn Columns[] = {{ParamIdResultName, 1}, {ParamIdMode, 140}, {ParamIdStartTime, 222}, {0, 0}};
    static constexpr BrowserColumn SetupColumns[] = {{ParamIdSetupName, 1}, {ParamIdMode, 140}, {0, 0}};

    // StoredBrowser under the script; -1 when it was still open at the end.
    int32_t Browse(const std::string& script, BrowseKind kind = BrowseKind::Results, BrowseMode mode = BrowseMode::Pick,
                   BrowseFilter filter = nullptr, const BrowserColumn* columns = Columns) {
        int32_t answer = -1;
        if (!Play(script, [&] { answer = StoredBrowser(kind, mode, filter, columns, 0); })) return -1;
        return answer;
    }

    // Rows are 11 pixels high below the headings at y 20: row 0 starts at 35 and row 16, the last,
    // at 35 + 176 = 211.
    static int32_t RowTop(int32_t row) { return 35 + 11 * row; }
    // The names listed, top to bottom.
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int32_t r = 0; r < 17; ++r) {
            std::string name = TextAt(1, RowTop(r));
            // Rows without a name are passed over, so a short page gives a short list.
            if (!name.empty()) rows.push_back(name);
        }
        return rows;
    }
    // The highlight inverts whole rows, the blank column at x 0 included.
    static std::vector<int32_t> Highlighted() {
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < 17; ++r)
            if (GetPixel(0, RowTop(r) + 5) == 1) rows.push_back(r);
        return rows;
    }
    static void AddResults(int32_t n) {
        // Odd numbers get XTALK and even ones L1 CONTINUOUS, so IsXtalk passes R1, R3, R5 and so
        // on.
        for (int32_t i = 0; i < n; ++i) AddResult("R" + std::to_string(i), i % 2 ? OptModeXtalk : OptModeL1Continuous);
    }
    static std::vector<std::string> Names(int32_t from, int32_t to) {   // "Rfrom" .. "Rto"
        std::vector<std::string> names;
        for (int32_t i = from; i <= to; ++i) names.push_back("R" + std::to_string(i));
        return names;
    }
};

std::string Repeat(const std::string& key, int n) {
    std::string s;
    // The space after each key lets another key follow the result directly, as in Repeat("DOWN",
    // 10) + "F4".
    for (int i = 0; i < n; ++i) s += key + " ";
    return s;
}

// A filter takes no argument and reads the live parameters, so the browser has to load an item's
// settings before asking it. This is why the live settings need parking while the browser is open.
bool IsXtalk() { return ParamGet(ParamIdMode) == OptModeXtalk; }
bool Nothing() { return false; }

TEST_F(Browser, PagesOfSeventeenScrollByOneAtTheEnds) {
    AddResults(20);
    EXPECT_EQ(Browse(""), -1);
    EXPECT_EQ(Rows(), Names(0, 16));
    EXPECT_EQ(Highlighted(), std::vector<int32_t>{0});
    EXPECT_FALSE(OnScreen("PgUp"));
    EXPECT_TRUE(OnScreen("PgDn"));
    EXPECT_TRUE(OnScreen("EMPTY"));
    EXPECT_TRUE(OnScreen("DELETE"));
    EXPECT_EQ(TextAt(1, 9), "STORED RESULTS");
    EXPECT_EQ(TextAt(140, 20), "MODE");

    // DOWN on row 16 scrolls by one result; the highlight stays on the last row.
    EXPECT_EQ(Browse(Repeat("DOWN", 17)), -1);
    EXPECT_EQ(Rows(), Names(1, 17));
    EXPECT_EQ(Highlighted(), std::vector<int32_t>{16});

    // F4 with the highlight on row 10: the page starts at result 17 with
    // three rows, the last of them highlighted.
    EXPECT_EQ(Browse(Repeat("DOWN", 10) + "F4"), -1);
    EXPECT_EQ(Rows(), Names(17, 19));
    EXPECT_EQ(Highlighted(), std::vector<int32_t>{2});
    EXPECT_FALSE(OnScreen("PgDn"));   // nothing further down
    EXPECT_TRUE(OnScreen("PgUp"));

    // F3 from first = 5 gives first = 0, the highlight kept on its row.
    EXPECT_EQ(Browse(Repeat("DOWN", 21) + "F3"), -1);
    EXPECT_EQ(Rows(), Names(0, 16));
    EXPECT_EQ(Highlighted(), std::vector<int32_t>{16});
}

TEST_F(Browser, DeletingRowZeroOfALaterPageMovesThePageBackByOne) {
    AddResults(20);
    // F4 shows R17 to R19 with the highlight still on row 0, and F2 with F3 deletes R17. The page
    // then starts at index 16 instead of 17 and lists R16, R18 and R19.
    EXPECT_EQ(Browse("F4 F2 wait:300 F3"), -1);
    EXPECT_EQ(StoredResultNames().size(), 19u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R16", "R18", "R19"}));
    EXPECT_EQ(Highlighted(), std::vector<int32_t>{0});
    // Declining changes nothing.
    EXPECT_EQ(Browse("F2 wait:300 F4"), -1);
    EXPECT_EQ(StoredResultNames().size(), 19u);
}

TEST_F(Browser, AFilterListsOnlyTheItemsItPasses) {
    AddResults(6);
    EXPECT_EQ(Browse("DOWN DOWN", BrowseKind::Results, BrowseMode::Pick, IsXtalk), -1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R1", "R3", "R5"}));
    EXPECT_EQ(Highlighted(), std::vector<int32_t>{2});
    EXPECT_EQ(Browse("DOWN DOWN ENTER", BrowseKind::Results, BrowseMode::Pick, IsXtalk), BrowsePicked);
    // CurrentResult is the index in the directory, not the row: R5 stood on row 2 of the filtered
    // list.
    EXPECT_EQ(CurrentResult, 5);

    // Nothing passes: no rows, no highlight, ENTER does nothing, ESC leaves.
    EXPECT_EQ(Browse("ENTER DOWN F2", BrowseKind::Results, BrowseMode::Pick, Nothing), -1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_EQ(Browse("ENTER ESC", BrowseKind::Results, BrowseMode::Pick, Nothing), BrowseLeft);
    EXPECT_EQ(StoredResultNames().size(), 6u);
}

TEST_F(Browser, EmptyingWithAFilterDeletesOnlyTheMatchingItems) {
    AddResults(6);
    EXPECT_EQ(Browse("F1 wait:300 F4 ESC", BrowseKind::Results, BrowseMode::Pick, IsXtalk), BrowseLeft);
    EXPECT_EQ(StoredResultNames().size(), 6u);
    EXPECT_EQ(Browse("F1 wait:300 F3 ESC", BrowseKind::Results, BrowseMode::Pick, IsXtalk), BrowseLeft);
    EXPECT_EQ(StoredResultNames(), (std::vector<std::string>{"R0", "R2", "R4"}));
    // Deleting from the middle must leave no gap between the records, or the power-on check would
    // cut the list there.
    EXPECT_EQ(ResultDirectoryProblem(false), "");
    // Without a filter EMPTY empties the memory.
    EXPECT_EQ(Browse("F1 wait:300 F3"), -1);
    EXPECT_EQ(ResultCount(), 0);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(Browser, EmptyingSetupsWithAFilterKeepsTheOthersInOrder) {
    for (const char* name : {"A", "B", "C", "D"}) {
        ParamSet(ParamIdMode, name[0] % 2 ? OptModeXtalk : OptModeL1Continuous);   // A and C: XTALK
        AddSetup(name);
    }
    EXPECT_EQ(Browse("", BrowseKind::Setups, BrowseMode::Pick, IsXtalk, SetupColumns), -1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(TextAt(1, 9), "STORED SETUPS");
    EXPECT_EQ(Browse("F1 wait:300 F3 ESC", BrowseKind::Setups, BrowseMode::Pick, IsXtalk, SetupColumns), BrowseLeft);
    // Each deletion moves the later setups down: with A gone, C is at index 1 and D at 2, where C
    // was before. Deleting from the front by the old indexes would hit D instead.
    EXPECT_EQ(SetupNames(), (std::vector<std::string>{"B", "D"}));
}

TEST_F(Browser, PickingASetupAnswersItsIndexWithTheLiveSettingsBack) {
    ParamSet(ParamIdMode, OptModeXtalk);
    AddSetup("A");
    AddSetup("B");
    ParamSet(ParamIdMode, OptModeL1AndL2);
    SetTextOf(ParamIdSetupName, "LIVE");
    // A picked setup is named by the answer alone, as BrowsePicked plus its index, here 1 for B.
    // Its settings are not applied; loading them is left to the caller.
    EXPECT_EQ(Browse("DOWN ENTER", BrowseKind::Setups, BrowseMode::Pick, nullptr, SetupColumns), BrowsePicked + 1);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeL1AndL2);
    EXPECT_EQ(TextOf(ParamIdSetupName), "LIVE");
    EXPECT_EQ(ScratchMarker, 0u);
    // F2 deletes one after asking.
    EXPECT_EQ(Browse("F2 wait:300 F3 ESC", BrowseKind::Setups, BrowseMode::Pick, nullptr, SetupColumns), BrowseLeft);
    EXPECT_EQ(SetupNames(), std::vector<std::string>{"B"});
}

TEST_F(Browser, LeavingKeepsTheLiveSettingsAndPickingAResultAppliesItsOwn) {
    AddResults(3);
    ParamSet(ParamIdMode, OptModeL1AndL2);
    ParamSet(ParamIdZoom, OptZoom5x);
    SetTextOf(ParamIdResultName, "LIVE");
    EXPECT_EQ(Browse("DOWN ESC"), BrowseLeft);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeL1AndL2);
    EXPECT_EQ(TextOf(ParamIdResultName), "LIVE");
    EXPECT_EQ(ScratchMarker, 0u);

    EXPECT_EQ(Browse("DOWN ENTER"), BrowsePicked);
    EXPECT_EQ(CurrentResult, 1);
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);
    EXPECT_EQ(TextOf(ParamIdResultName), "R1");
    EXPECT_EQ(ParamGet(ParamIdZoom), OptZoom5x);   // not part of a result
    // The marker is clear although the result's settings stay live. If it were still set, the next
    // power-on would bring back the settings from before the pick.
    EXPECT_EQ(ScratchMarker, 0u);
}

TEST_F(Browser, PickOnlyOffersNeitherDeleteNorEmpty) {
    AddResults(2);
    // The script presses delete and empty, each with the F3 that would confirm it; both results
    // must still be there afterwards.
    EXPECT_EQ(Browse("F2 wait:300 F3 F1 wait:300 F3", BrowseKind::Results, BrowseMode::PickOnly), -1);
    EXPECT_EQ(ResultCount(), 2);
    EXPECT_EQ(TextAt(1, 9), "STORED RESULTS");
    EXPECT_FALSE(OnScreen(Text(Text::Delete)));
    EXPECT_FALSE(OnScreen(Text(Text::Empty)));
}

TEST_F(Browser, AnUnnamedItemIsListedAsNoNameInTheCurrentLanguageAndLabelsAreShortened) {
    AddResult("");
    const BrowserColumn columns[] = {{ParamIdResultName, 1}, {ParamIdMeasuringMode, 140}, {0, 0}};
    int32_t answer = 0;
    Play("", [&] { answer = StoredBrowser(BrowseKind::Results, BrowseMode::Pick, nullptr, columns, 0); });
    EXPECT_EQ(TextAt(1, 35), "no_name");
    EXPECT_EQ(TextAt(140, 20), "MEAS MODE");
    EXPECT_EQ(TextAt(140, 35), "TDR");
    ParamSet(ParamIdLanguage, OptLanguageGerman);
    ParamsInit(false);
    Play("", [&] { answer = StoredBrowser(BrowseKind::Results, BrowseMode::Pick, nullptr, columns, 0); });
    EXPECT_EQ(TextAt(1, 35), "kein_Name");
    // A label without a short form is answered unchanged.
    EXPECT_EQ(ShortLabel(ParamIdMode), ParamIdMode);
}

TEST_F(Browser, HeadingsAndColumnsStopThreePixelsBeforeTheNextColumn) {
    // The longest name a result can have and the longest mode, in every
    // language: each text is cut to its column, a prefix of what it stands for.
    for (int32_t language : support::AllLanguages()) {
        Fresh();
        ParamSet(ParamIdLanguage, static_cast<uint32_t>(language));
        // One byte of the capacity is left for the terminating zero.
        AddResult(std::string(ParamTextCapacity - 1, 'W'), OptModeL1LongTime);
        EXPECT_EQ(Browse(""), -1);
        for (int32_t y : {20, 35}) {
            // Each pair is a column's x and that of the next one, checked for the heading at y 20
            // and the first row at y 35. The widths allowed are 140 - 3 - 1 = 136 and 222 - 3 -
            // 140 = 79 pixels.
            const std::vector<std::pair<int32_t, int32_t>> columns = {{1, 140}, {140, 222}};
            for (auto [x, next] : columns) {
                const ScreenTextEntry* e = nullptr;
                for (size_t i = 0; i < ScreenTextCount(); ++i)
                    if (ScreenTextAt(i).x == x && ScreenTextAt(i).y == y) e = &ScreenTextAt(i);
                ASSERT_NE(e, nullptr) << language << " " << x << "," << y;
                EXPECT_LE(e->x + e->w + 3, next) << language << ": " << ScreenTextUtf8(*e);
            }
        }
        const std::string full = Text(OptModeL1LongTime), shown = TextAt(140, 35);
        // An empty text is a prefix of anything, so it has to be ruled out before the comparison.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(full.compare(0, shown.size(), shown), 0) << shown;
    }
}

TEST_F(Browser, TheStoredSetupsRecordLoadsAPickedSetupButNotTheGeneralSettings) {
    ParamSet(ParamIdMode, OptModeXtalk);
    ParamSet(ParamIdLanguage, OptLanguageGerman);
    AddSetup("A");
    ParamSet(ParamIdMode, OptModeL1Continuous);
    ParamSet(ParamIdLanguage, OptLanguageEnglish);
    ParamsInit(false);
    // The record's action loads the picked setup itself, leaving out the general settings: the
    // mode comes from the setup, while the language stays English although German was stored.
    ASSERT_TRUE(Play("ENTER", [] { EXPECT_EQ(ParamRunAction(ParamFind(ParamIdStoredSetups)), 0); }));
    EXPECT_EQ(ParamGet(ParamIdMode), OptModeXtalk);
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageEnglish);
    AddResult("R");
    // Leaving without a pick gives the action's answer 0 as well.
    ASSERT_TRUE(Play("ESC", [] { EXPECT_EQ(ParamRunAction(ParamFind(ParamIdStoredResults)), 0); }));
}

}  // namespace
