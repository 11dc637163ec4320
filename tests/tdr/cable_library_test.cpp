// The cable library: taking a cable over, the list screen in both units,
// its paging, and the empty table of loaded cables.
#include "tdr_fixture.h"
#include "../../firmware/tdr/cable_library.h"
#include <string>
#include <vector>

namespace {

struct CableLibraryTest : TdrTest {
    bool taken = false;
    // Runs the library under the script; false when it did not return.
    bool Library(const std::string& script) {
        return Play(script, [this] { taken = RunCableLibrary(); });
    }
    static std::string CableType() { return ParamTextBuffer(ParamIdCableType); }
    static int32_t Fixed(ParamId id) { return ParamFixedValue(ParamGet(id)); }
    // Rows of the page drawn inverted (the bar), by their right-hand pixel.
    static std::vector<int32_t> BarRows() {
        std::vector<int32_t> rows;
        for (int32_t row = 0; row < 15; ++row)
            if (GetPixel(LcdWidth - 1, 55 + 11 * row) == 1) rows.push_back(row);
        return rows;
    }
};

TEST_F(CableLibraryTest, TakingACableWritesItsDataAndDerivesTheRest) {
    struct Case {
        int32_t record;
        uint32_t pvUnit;
        const char* type;
        int32_t diameter, r20, resistance, capacitance, insulation;
        ParamId velocityParam;
        int32_t velocity;
    };
    // Resistance at the default 8.0 C: R20 x (1 - 12 x 0.00393), in tenths.
    const Case cases[] = {
        {0, OptPvUnitVHalf, "A2YFg", 35, 1850, 1763, 480, OptCableInsulationVollPeGefuellt, ParamIdVHalf, 955},
        {3, OptPvUnitVop, "A2Y", 40, 1380, 1315, 490, OptCableInsulationVollPe, ParamIdVop, 640},
        {9, OptPvUnitVHalf, "A2YT", 60, 615, 586, 410, OptCableInsulationVollPeTragseilkabel, ParamIdVHalf, 1040},
        {17, OptPvUnitVHalf, "APWE", 120, 200, 191, 400, OptCableInsulationPapierLagen, ParamIdVHalf, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Fresh();
        ParamSet(ParamIdPvUnit, c.pvUnit);
        ParamsInit(false);
        TakeCable(CurrentCableTable().records[c.record]);
        EXPECT_EQ(CableType(), c.type);
        EXPECT_EQ(Fixed(ParamIdCableDiameter), c.diameter);
        EXPECT_EQ(Fixed(ParamIdCableResistance20C), c.r20);
        EXPECT_EQ(Fixed(ParamIdCableResistance), c.resistance);
        EXPECT_EQ(Fixed(ParamIdCableCapacitance), c.capacitance);
        EXPECT_EQ(Fixed(ParamIdCableGndCapac), 480);
        EXPECT_EQ(ParamGet(ParamIdCableInsulation), static_cast<uint32_t>(c.insulation));
        EXPECT_EQ(ParamGet(ParamIdPvUnit), c.pvUnit);   // the user's unit is kept
        EXPECT_EQ(VelocityParam(), c.velocityParam);
        EXPECT_EQ(Fixed(c.velocityParam), c.velocity);
        ParamsInit(false);   // and survives the next revalidation
        EXPECT_EQ(ParamGet(ParamIdPvUnit), c.pvUnit);
        EXPECT_EQ(Fixed(c.velocityParam), c.velocity);
    }
}

TEST_F(CableLibraryTest, ListShowsTheTableInTheUsersUnit) {
    EXPECT_EQ(CableCount(CurrentCableTable()), 18);
    ASSERT_TRUE(Library("wait:500 ESC"));
    EXPECT_FALSE(taken);
    EXPECT_EQ(TextAtUtf8(160 - static_cast<int32_t>(TextWidth(Text::CableLibrary)) / 2, 10), "CABLE LIBRARY");
    EXPECT_EQ(TextAtUtf8(5, 24), "STANDARD NON-LOADED Cu CABLES");
    EXPECT_EQ(RowText(41, 0, LcdWidth), "TYPEDIAMETER [mm]V/2 [m/us]");
    EXPECT_EQ(RowText(55, 0, LcdWidth), "A2YFg  0.35  95.5");
    EXPECT_EQ(RowText(55 + 11 * 14, 0, LcdWidth), "A02Y  0.80 103.0");
    EXPECT_FALSE(OnScreen("APWE"));   // record 15 is on the next page
    EXPECT_EQ(BarRows(), std::vector<int32_t>{0});
    EXPECT_FALSE(OnScreen("PgUp"));
    EXPECT_TRUE(OnScreen("PgDn"));

    Fresh();
    ParamSet(ParamIdPvUnit, OptPvUnitVop);
    ParamsInit(false);
    ASSERT_TRUE(Library("wait:500 ESC"));
    EXPECT_EQ(RowText(41, 200, LcdWidth), "VOP");
    EXPECT_EQ(RowText(55 + 11 * 3, 0, LcdWidth), "A2Y  0.40  64.0");   // V/2 96 m/us
}

TEST_F(CableLibraryTest, KeysPageAndMoveTheBarOverTheEighteenRecords) {
    struct Case {
        const char* keys;
        int32_t record;   // taken with ENTER
        int32_t barRow;   // before ENTER
        bool pageUp, pageDown;
    };
    const Case cases[] = {
        {"", 0, 0, false, true},
        {"UP", 0, 0, false, true},                                    // nothing above the first
        {"F3", 0, 0, false, true},
        {"F4", 15, 0, true, true},                                    // records 15..17, bar kept on row 0
        {"DOWN DOWN DOWN DOWN DOWN F4", 17, 2, true, false},          // row 5 is gone: the last record
        {"F4 F4", 17, 2, true, false},                                // no page further: the last row
        {"F4 F4 DOWN", 17, 2, true, false},                           // nothing below the last
        {"F4 F3", 0, 0, false, true},
        {"DOWN DOWN DOWN F3", 0, 0, false, true},                     // the first page: its first row
        {"DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN", 15, 14, true, true},
        {"F4 UP", 14, 0, true, true},                                 // one record back, the page with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Fresh();
        std::vector<int32_t> bar;
        bool up = false, down = false;
        config.onSnap = [&](uint32_t) {
            bar = BarRows();
            up = OnScreen("PgUp");
            down = OnScreen("PgDn");
        };
        ASSERT_TRUE(Library(std::string("wait:300 ") + c.keys + " wait:1000 snap ENTER"));
        EXPECT_TRUE(taken);
        EXPECT_EQ(bar, std::vector<int32_t>{c.barRow});
        EXPECT_EQ(up, c.pageUp);
        EXPECT_EQ(down, c.pageDown);
        const CableRecord& want = CurrentCableTable().records[c.record];
        EXPECT_EQ(CableType(), want.name);
        EXPECT_EQ(Fixed(ParamIdCableDiameter), static_cast<int32_t>(want.diameter * 100 + 0.5f));
    }
}

TEST_F(CableLibraryTest, LoadedTableHasOnlyItsHeadingsAndLeavesOnEsc) {
    ParamSet(ParamIdCable, OptCableLoaded);
    ParamsInit(false);
    const uint32_t velocity = ParamGet(ParamIdVHalfLoaded);
    ASSERT_TRUE(Library("wait:300 ENTER DOWN F4 wait:500 snap ESC"));
    EXPECT_FALSE(taken);
    EXPECT_EQ(TextAtUtf8(5, 24), "STANDARD LOADED Cu CABLES");
    EXPECT_EQ(RowText(41, 0, LcdWidth), "TYPEDIAMETER [mm]V/2 [m/us]");
    EXPECT_EQ(RowText(55, 0, LcdWidth), "");
    EXPECT_EQ(CableType(), "");
    EXPECT_EQ(ParamGet(ParamIdVHalfLoaded), velocity);
}

}  // namespace
