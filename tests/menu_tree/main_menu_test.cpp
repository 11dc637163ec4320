// The main menu as the user meets it after switching on: its layout in every
// language, the selection bar, the cable kind on F1, item help, and what each
// item opens.
#include "scenario.h"
#include "../../firmware/params/params.h"
#include <string>
#include <vector>

namespace {

// Runs the program from switching on with key scripts and reads the main menu back from the snaps:
// texts by position, the selection bar by its ink, and parameters at the moment of a snap.
// MainItems is the shared reference for order, wording and rows, and its indexes also serve as
// item numbers for Select and the loops. The scripts assume that the bar starts on the first item
// after PowerOn. Snaps are matched to items by their index, so a script and the loop that reads
// its snaps must be changed together.
struct MainItem {
    TextId text;
    int32_t row;
};
// Keep the order of the menu, as indexes count key presses. Rows are 12 apart within a group and
// 14 between groups, for example 86 to 100.
constexpr MainItem MainItems[] = {
    // single pair
    {Text::ModeL1Individual, 26}, {Text::ModeL2Individual, 38}, {Text::ModeL1Continuous, 50},
    {Text::ModeL2Continuous, 62}, {Text::ModeL1LongTime, 74}, {Text::ModeL2LongTime, 86},
    // double pair
    {Text::ModeL1AndL2, 100}, {Text::ModeL1MinusL2, 112}, {Text::ModeXtalk, 124},
    // comparison to memory
    {Text::ModeL1AndMemory, 138}, {Text::ModeL1MinusMemory, 150},
    // others
    {Text::HelpMenu, 164}, {Text::PcControl, 176}, {Text::BatteryManagerItem, 188}, {Text::Settings, 200},
    {Text::StatusAndOptions, 212},
};
constexpr int32_t ItemX = 125;
constexpr int32_t CableKindX = 2, CableKindY = 211;

// From the first item, the keys that select item i the short way round.
std::string Select(int32_t i) {
    // Valid for items 0 to 15 with the bar on item 0. Going up relies on the wrap to the last
    // item: item 13 takes 16 - 13 = 3 presses, over 15 and 14.
    return i <= 8 ? Repeat("DOWN", i) : Repeat("UP", 16 - i);
}

struct LanguageCase {
    uint32_t pcLanguage;
    uint32_t language;
};
// The first value is what the host reports as the PC's language, the second the language the menu
// is then expected to use.
constexpr LanguageCase Languages[] = {
    {PcEnglish, OptLanguageEnglish}, {0x19, OptLanguageRussian}, {PcGerman, OptLanguageGerman}, {0x0C, OptLanguageFrench}};

TEST(MainMenu, LayoutInEveryLanguage) {
    for (const LanguageCase& lc : Languages) {
        SCOPED_TRACE(lc.language);
        Scenario s;
        // Has to be set before Run, which hands the config to the program.
        s.config.pcLanguage = lc.pcLanguage;
        s.Run(PowerOn);
        const Snap& menu = s.End();
        // Texts are collected only while the display is on, so without this stop the checks below
        // would fail one after another.
        ASSERT_TRUE(menu.on);
        EXPECT_EQ(menu.Title(), TextIn(lc.language, Text::MainMenu));

        for (const MainItem& item : MainItems) {
            EXPECT_EQ(menu.TextAt(ItemX, item.row), TextIn(lc.language, item.text)) << item.text;
            for (const ShownText& t : menu.texts)
                if (t.x == ItemX && t.y == item.row) {
                    // The selection bar reaches one column past the text. With this limit its last
                    // column, x + w, is at most 319.
                    EXPECT_LE(t.x + t.w, 319) << t.text;
                }
        }
        EXPECT_EQ(menu.HighlightedRows(ItemX), std::vector<int32_t>{26});
        EXPECT_EQ(menu.TextAt(CableKindX, CableKindY), TextIn(lc.language, Text::CableNonLoaded));
        EXPECT_TRUE(menu.Shows(TextIn(lc.language, Text::CableLabel)));   // F1

        // The group captions stand right-aligned before the bars.
        for (int32_t row : {50, 62, 106, 118, 138, 150, 188}) {
            int32_t captions = 0;
            for (const ShownText& t : menu.texts) {
                // Items can stand on the same row as a caption, so what begins at column 120 or
                // beyond is passed over.
                if (t.y != row || t.x >= 120) continue;
                ++captions;
                // The end is exclusive: the last caption column is 114, and 115 to 119 stay free
                // before the bar.
                EXPECT_EQ(t.x + t.w, 115) << t.text;
                EXPECT_GE(t.x, 0) << t.text;
            }
            EXPECT_EQ(captions, 1) << row;
        }
    }
}

TEST(MainMenu, GroupBarsAreTwoPixelsWideAtColumns120And121) {
    Scenario s;
    s.Run(PowerOn);
    const Snap& menu = s.End();
    struct Bar {
        int32_t top, bottom;
    };
    // A bar starts one row below the top of its group's first item and ends nine below the top of
    // the last: 26 + 1 = 27 and 86 + 9 = 95.
    constexpr Bar Bars[] = {{27, 95}, {101, 133}, {139, 159}, {165, 221}};
    for (int32_t y = 20; y < 227; ++y) {
        bool inBar = false;
        // Rows between two bars must be empty too, so groups that ran together would fail.
        for (const Bar& b : Bars) inBar |= y >= b.top && y <= b.bottom;
        EXPECT_EQ(menu.Pixel(120, y), inBar ? 1u : 0u) << y;
        EXPECT_EQ(menu.Pixel(121, y), inBar ? 1u : 0u) << y;
        EXPECT_EQ(menu.Pixel(119, y), 0u) << y;
        EXPECT_EQ(menu.Pixel(122, y), 0u) << y;
    }
}

TEST(MainMenu, UpOnTheFirstItemSelectsTheLastAndDownComesBack) {
    Scenario s;
    s.Run(PowerOn + "UP wait:200 snap DOWN");
    const Snap& last = s.snaps[0];
    ASSERT_EQ(last.HighlightedRows(ItemX), std::vector<int32_t>{212});
    // The bar covers the text, one column more and the row above the text,
    // where the marks of capitals stand (the É of ÉTAT), and nothing else.
    int32_t w = 0;
    for (const ShownText& t : last.texts)
        if (t.x == ItemX && t.y == 212) w = t.w;
    // A width of 0 would mean the item was not found, and the columns checked below would be
    // wrong.
    ASSERT_GT(w, 0);
    for (int32_t y = 211; y < 223; ++y) {
        // The extra column holds no part of the text, so it must be ink over the full height, rows
        // 211 to 222. Inside the text the letters leave gaps in the bar.
        EXPECT_EQ(last.Pixel(ItemX + w, y), 1u) << y;
        EXPECT_EQ(last.Pixel(ItemX + w + 1, y), 0u) << y;
        EXPECT_EQ(last.Pixel(ItemX - 1, y), 0u) << y;
    }
    for (int32_t x = ItemX; x <= ItemX + w; ++x) {
        EXPECT_EQ(last.Pixel(x, 210), 0u) << x;
        EXPECT_EQ(last.Pixel(x, 223), 0u) << x;
    }
    EXPECT_EQ(s.End().HighlightedRows(ItemX), std::vector<int32_t>{26});
}

TEST(MainMenu, F1TogglesTheCableKindAtTheBottomLeftAndKeepsTheSelection) {
    Scenario s;
    std::vector<uint32_t> cable;
    // Called for the snap in the script but not for the one Run adds at the end, so cable gets one
    // entry and the final value is read after the run.
    s.atSnap = [&](uint32_t) { cable.push_back(ParamGet(ParamIdCable)); };
    s.Run(PowerOn + "DOWN DOWN DOWN F1 wait:200 snap F1");
    ASSERT_EQ(s.snaps.size(), 2u);
    EXPECT_EQ(cable[0], 115u);
    EXPECT_EQ(ParamGet(ParamIdCable), OptCableNonLoaded);
    const char* expected[] = {"LOADED", "NON-LOADED"};
    for (size_t i = 0; i < 2; ++i) {
        const Snap& snap = s.snaps[i];
        EXPECT_EQ(snap.TextAt(CableKindX, CableKindY), expected[i]);
        int32_t atBottomLeft = 0;
        for (const ShownText& t : snap.texts) atBottomLeft += t.x < 120 && t.y == CableKindY;
        // TextAt returns the text drawn last and would hide an old one beneath it. Counting shows
        // that the previous kind was really removed.
        EXPECT_EQ(atBottomLeft, 1);
        EXPECT_EQ(snap.HighlightedRows(ItemX), std::vector<int32_t>{62});
    }
}

TEST(MainMenu, HelpShowsTheBatteryCareTextOnlyOnBatteryManager) {
    // HELP on every item in turn.
    std::string keys = PowerOn;
    // Two snaps an item, after HELP and after ESC, give 32, and the final one makes 33. Item i has
    // them at 2 * i and 2 * i + 1.
    for (int32_t i = 0; i < 16; ++i) keys += (i ? "DOWN " : "") + std::string("HELP wait:200 snap ESC wait:200 snap ");
    Scenario s;
    s.Run(keys);
    ASSERT_EQ(s.snaps.size(), 33u);

    std::string careText;
    for (char c : TextIn(OptLanguageEnglish, Text::BatteryManagerMenuHelp))
        if (c > ' ') careText += c;
    for (int32_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const Snap& help = s.snaps[static_cast<size_t>(2 * i)];
        const Snap& after = s.snaps[static_cast<size_t>(2 * i + 1)];
        EXPECT_EQ(after.Title(), "MAIN MENU");
        EXPECT_EQ(after.HighlightedRows(ItemX), std::vector<int32_t>{MainItems[i].row});
        // For the other items HELP must leave the main menu up with the bar in place.
        if (MainItems[i].text != 285) {
            EXPECT_EQ(help.Title(), "MAIN MENU");
            EXPECT_EQ(help.HighlightedRows(ItemX), std::vector<int32_t>{MainItems[i].row});
            continue;
        }
        EXPECT_EQ(help.Title(), TextIn(OptLanguageEnglish, Text::BatteryManagerHelpTitle));
        std::string body;
        for (const ShownText& t : help.texts)
            if (t.y >= 35 && t.y < 227)
                for (char c : t.text)
                    if (c != ' ') body += c;
        EXPECT_EQ(body, careText);
    }
}

TEST(MainMenu, ItemsOpenTheirScreensAndComeBackSelected) {
    struct Case {
        int32_t item;
        const char* title;
    } cases[] = {
        {13, "BATTERY MANAGER"},
        {14, "GENERAL SETTINGS"},
        {15, "ABOUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Scenario s;
        // A new run for each case, because Select counts from the first item.
        s.Run(PowerOn + Select(c.item) + "ENTER wait:500 snap ESC wait:500");
        EXPECT_EQ(s.snaps[0].Title(), c.title);
        EXPECT_EQ(s.End().Title(), "MAIN MENU");
        EXPECT_EQ(s.End().HighlightedRows(ItemX), std::vector<int32_t>{MainItems[c.item].row});
        EXPECT_EQ(s.End().menuDepth, 0);
    }
}

TEST(MainMenu, PcControlHasNoVisibleEffect) {
    Scenario s;
    s.Run(PowerOn + Select(12) + "wait:100 snap ENTER wait:100 snap");
    ASSERT_EQ(s.snaps.size(), 3u);
    const Snap& before = s.snaps[0];
    const Snap& after = s.snaps[1];
    // Item 12 is reached by four UP presses, 212, 200, 188, 176, and ENTER must not move the bar.
    EXPECT_EQ(after.HighlightedRows(ItemX), std::vector<int32_t>{176});
    // Below the status line, whose clock goes on.
    int32_t changed = 0;
    for (int32_t y = 9; y < LcdHeight; ++y)
        for (int32_t x = 0; x < LcdWidth; ++x) changed += before.Pixel(x, y) != after.Pixel(x, y);
    EXPECT_EQ(changed, 0);
}

TEST(MainMenu, TdrItemsOpenTheTdrScreenInTheirMode) {
    // Each TDR item in turn, and RCL last, on the item then selected.
    std::string keys = PowerOn;
    // Eleven items with two snaps each give 22, RCL adds two and the end of the run one, 25 in
    // all.
    for (int32_t i = 0; i < 11; ++i) keys += (i ? "DOWN " : "") + std::string("ENTER wait:500 snap ESC wait:500 snap ");
    keys += "RCL wait:500 snap ESC wait:500 snap";
    Scenario s;
    struct Params {
        uint32_t measuringMode, mode;
    };
    std::vector<Params> params;
    // Records the parameters while the screen is open, in step with the snaps, so both are read
    // with the same index.
    s.atSnap = [&](uint32_t) { params.push_back({ParamGet(ParamIdMeasuringMode), ParamGet(ParamIdMode)}); };
    s.Run(keys);
    ASSERT_EQ(s.snaps.size(), 25u);
    for (int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The twelfth round has no item of its own: RCL is pressed with the bar still on item 10,
        // and ESC must return there.
        const bool recall = i == 11;
        const Snap& tdr = s.snaps[static_cast<size_t>(2 * i)];
        const Snap& back = s.snaps[static_cast<size_t>(2 * i + 1)];
        EXPECT_NE(tdr.Title(), "MAIN MENU");
        EXPECT_FALSE(tdr.Shows("HELP MENU"));
        // RCL opens the recall page at once; the comparison modes first ask
        // for their reference.
        if (recall) EXPECT_TRUE(tdr.Shows("RECALL FROM MEMORY"));
        else if (i >= 9) EXPECT_TRUE(tdr.Shows("STORED WAVEFORMS"));
        else EXPECT_TRUE(tdr.Shows("READY"));
        EXPECT_EQ(params[static_cast<size_t>(2 * i)].measuringMode, 4u);
        // For an item the mode parameter holds the id of the item's own text, so MainItems gives
        // the expected value.
        EXPECT_EQ(params[static_cast<size_t>(2 * i)].mode, recall ? 43u : MainItems[i].text);
        EXPECT_EQ(back.Title(), "MAIN MENU");
        EXPECT_EQ(back.HighlightedRows(ItemX), std::vector<int32_t>{MainItems[recall ? 10 : i].row});
    }
}

}  // namespace
