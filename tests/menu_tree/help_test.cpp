// The help menu, the typical-waveforms menu and their pages: every page in
// every language with its heading and its picture in place, and the way back
// through the menus.
#include "support/support.h"
#include "scenario.h"
#include "../../firmware/display/pictures.h"
#include "../../firmware/menus/menu_tree.h"
#include "../../firmware/params/params.h"
#include <string>
#include <vector>

namespace {

// Checks the help pages from two sides. The page tests call ShowHelpTopic directly through
// HeadlessCall and compare the screen with expectations read from the raw page text, the label
// table and the stored image. The menu tests run key scripts from switching on and inspect the
// snaps. Topics pairs the menu item that asks for a page with the text that holds it, so that one
// loop covers them all. A snap must be taken before a test draws for itself, because both use the
// same LCD cells.
struct Topic {
    TextId item, page;
    const char* heading;   // English
    uint32_t picture;      // 0: none
};
// Seven items of the help menu come first, then the eleven of the waveforms menu. TYPICAL
// WAVEFORMS has no row because it opens a menu, not a page. XTALK LOCATION and SPLIT & RESPLIT
// share one page, so a change to its heading or picture touches two rows.
constexpr Topic Topics[] = {
    {Text::SinglePairTest, Text::HelpPageSinglePair, "THE STEPS OF MEASUREMENT", 0},
    {Text::XtalkLocation, Text::HelpPageXtalk, "CROSS TALK POINT LOCATION (XTALK)", 115},
    {Text::PairComparison, Text::HelpPagePairComparison, "COMPARISON OF TWO PAIRS", 0},
    {Text::ComparisonToMemory, Text::HelpPageComparisonToMemory, "COMPARISON TO MEMORY", 0},
    {Text::PropagationVelocity, Text::HelpPagePropagationVelocity, "PROPAGATION VELOCITY", 111},
    {Text::BatteryManagerItem, Text::HelpPageBatteryManager, "BATTERY MANAGER", 0},
    {Text::PcControl, Text::HelpPagePcControl, "DATA TRANSFER PC PROGRAM", 0},
    {Text::Short, Text::HelpPageShort, "SHORT CIRCUIT (shunt fault)", 108},
    {Text::Open, Text::HelpPageOpen, "OPEN CIRCUIT (series faults)", 106},
    {Text::Mismatch, Text::HelpPageMismatch, "CHANGE OF CABLE TYPE (mismatch)", 105},
    {Text::SplitAndResplit, Text::HelpPageXtalk, "CROSS TALK POINT LOCATION (XTALK)", 115},
    {Text::Joints, Text::HelpPageJoints, "JOINTS (splices)", 102},
    {Text::Tapping, Text::HelpPageTapping, "TAPPING", 109},
    {Text::Loadcoil, Text::HelpPageLoadcoil, "UNWANTED LOADCOILS", 103},
    {Text::OpenSheath, Text::HelpPageOpenSheath, "OPEN SHEATH", 107},
    {Text::WetSection, Text::HelpPageWetSection, "WET SECTION", 114},
    {Text::LooseContact, Text::HelpPageLooseContact, "LOOSE CONTACT", 104},
    {Text::CapacitanceNetwork, Text::HelpPageCapacitanceNetwork, "CAPACITANCE NETWORK", 101},
};
const std::vector<int32_t> AllLanguages = support::AllLanguages();

struct Picture {
    uint32_t id;
    int32_t x, y;
    bool operator==(const Picture&) const = default;
};

// The picture commands of a page ("\b<id>,<column>,<row>;"), lines left out.
std::vector<Picture> PicturesOf(const std::string& page) {
    std::vector<Picture> found;
    for (size_t at = page.find('\b'); at != std::string::npos; at = page.find('\b', at + 1)) {
        unsigned id = 0, column = 0, row = 0;
        // A command with fewer than three numbers is not a picture and is skipped. The column
        // counts cells of 8 pixels while the row is already in pixels: "115,3,40;" gives x = 24, y
        // = 40.
        if (std::sscanf(page.c_str() + at + 1, "%u,%u,%u;", &id, &column, &row) == 3)
            found.push_back({id, static_cast<int32_t>(column * 8), static_cast<int32_t>(row)});
    }
    return found;
}

// The first line of a page: its heading, after the row and the tab (centred
// with 'C', or at a column given by three digits).
std::string HeadingOf(const std::string& page) {
    size_t tab = page.find('\t');
    if (tab == std::string::npos) return {};
    // Skips the tab and 'C', or the tab and three digits: with the tab at index 2 the heading
    // starts at 4 or 6. The first newline must come after that point, since the length is measured
    // from it. Without any newline the length is huge and substr stops at the end of the page.
    size_t start = tab + (page[tab + 1] == 'C' ? 2 : 4);
    return page.substr(start, page.find('\n') - start);
}

// The texts of one row, joined in the order they were drawn.
std::string RowText(const Snap& snap, int32_t y) {
    std::string s;
    // Nothing is put between the pieces, so a heading drawn in several parts still compares equal
    // to the whole. The row must match exactly.
    for (const ShownText& t : snap.texts)
        if (t.y == y) s += t.text;
    return s;
}

bool Overlap(const ShownText& t, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Right and bottom edges are exclusive: a text with x = 0, w = 8 does not overlap a box
    // starting at x = 8. With a box of 1 by 1 this becomes the test for a single pixel used below.
    return t.x < x + w && x < t.x + t.w && t.y < y + h && y < t.y + t.h;
}

TEST(HelpPages, EveryPageRendersInEveryLanguageWithItsPictureInPlace) {
    // Filled during the English pass, so English has to come first in AllLanguages; an earlier
    // language would be compared with empty lists.
    std::vector<Picture> english[std::size(Topics)];
    for (int32_t lang : AllLanguages) {
        const uint32_t language = static_cast<uint32_t>(lang);
        HeadlessConfig config;
        config.settleMs = 0;
        HeadlessResetForNewRun(config);
        ParamsInit(false);
        ParamSet(ParamIdLanguage, language);
        ParamsInit(false);
        std::string error;
        // A page waits for ESC before ShowHelpTopic returns, so the script supplies it. The same
        // config then serves all topics of this language.
        ASSERT_TRUE(ParseScript("wait:100 ESC", config.script, error));
        for (size_t i = 0; i < std::size(Topics); ++i) {
            const Topic& topic = Topics[i];
            SCOPED_TRACE(std::to_string(language) + " page " + std::to_string(topic.page));
            const std::string page = TextIn(language, topic.page);

            // The same picture command in every language.
            std::vector<Picture> pictures = PicturesOf(page);
            if (language == OptLanguageEnglish) english[i] = pictures;
            EXPECT_EQ(pictures, english[i]);
            // Must stop the test on a mismatch, because pictures[0] is read further down.
            ASSERT_EQ(pictures.size(), topic.picture ? 1u : 0u);

            // Starts at a value other than the expected 0, so a call that never ran cannot pass.
            int32_t result = -1;
            ASSERT_TRUE(HeadlessCall([&] { result = ShowHelpTopic(topic.item); }, config));
            EXPECT_EQ(result, 0);
            // Copies cells and texts now; the surface is overwritten below to build the reference
            // picture.
            const Snap shown = TakeSnap();

            // English is held against the literal in Topics, which catches a changed text. Other
            // languages are held against their own page text.
            EXPECT_EQ(RowText(shown, 10), language == OptLanguageEnglish ? topic.heading : HeadingOf(page));
            for (const ShownText& t : shown.texts) {
                if (t.y < 9) continue;   // the status line
                EXPECT_GE(t.x, 0) << t.text;
                EXPECT_LE(t.x + t.w, LcdWidth) << t.text;
                EXPECT_LE(t.y + t.h, 227) << t.text;   // above the soft-key bars
            }
            if (!topic.picture) continue;

            // The picture is whole, and what is written over it are its
            // labels in the page's language, in their places.
            const uint8_t* image = FindImage(topic.picture);
            ASSERT_NE(image, nullptr);
            const RleHeader h = ReadRleHeader(image);
            const Picture& p = pictures[0];
            const int32_t w = static_cast<int32_t>(h.width), ht = static_cast<int32_t>(h.height);
            std::vector<std::string> labels, over;
            // The table ends at the entry whose picture is 0.
            for (const PictureLabel* l = PictureLabels; l->picture != 0; ++l)
                if (l->picture == topic.picture) labels.push_back(TextIn(language, l->text));
            std::vector<const ShownText*> labelTexts;
            for (const ShownText& t : shown.texts)
                if (Overlap(t, p.x, p.y, w, ht)) {
                    over.push_back(t.text);
                    labelTexts.push_back(&t);
                }
            // Compares wording and order together, so labels must be drawn in table order. Body
            // text running into the picture also fails here, as it would be an extra entry.
            EXPECT_EQ(over, labels);
            // Draws the bare picture on a cleared area as the reference: GetPixel now reads this,
            // while shown still holds the page.
            FillRect(p.x, p.y, w, ht, 0);
            DrawImage(image, p.x, p.y);
            int32_t differing = 0;
            for (int32_t y = p.y; y < p.y + ht && y < LcdHeight; ++y)
                for (int32_t x = p.x; x < p.x + w && x < LcdWidth; ++x) {
                    bool inLabel = false;
                    for (const ShownText* t : labelTexts) inLabel |= Overlap(*t, x, y, 1, 1);
                    // Pixels under a label are left out because the reference has no labels. The
                    // rest must match one by one.
                    if (!inLabel) differing += GetPixel(x, y) != shown.Pixel(x, y);
                }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(HelpPages, AnItemWithoutAPageShowsNothing) {
    HeadlessConfig config;
    config.settleMs = 0;
    HeadlessResetForNewRun(config);
    ParamsInit(false);
    InitDisplay();
    const size_t texts = ScreenTextCount();
    int32_t result = -1;
    EXPECT_TRUE(HeadlessCall([&] { result = ShowHelpTopic(Text::HelpMenu); }, config));   // HELP MENU
    EXPECT_EQ(result, 0);
    // The result is 0 with or without a page, so the unchanged number of texts is what proves that
    // nothing was drawn.
    EXPECT_EQ(ScreenTextCount(), texts);
}

// UP on the first item wraps to the last, so five presses pass rows 212, 200, 188 and 176 and stop
// at HELP MENU on 164.
const std::string OpenHelpMenu = PowerOn + Repeat("UP", 5) + "ENTER wait:200 ";

TEST(HelpMenus, RowsAndTheWayBackToTheOpeningItems) {
    Scenario s;
    // Three snaps are asked for and Run adds the fourth, the main menu after the second ESC.
    s.Run(OpenHelpMenu + "snap" + Repeat("DOWN", 5) + "ENTER wait:200 snap ESC wait:200 snap ESC wait:200");
    ASSERT_EQ(s.snaps.size(), 4u);
    const Snap& help = s.snaps[0];
    const Snap& waveforms = s.snaps[1];
    const Snap& helpAgain = s.snaps[2];

    EXPECT_EQ(help.Title(), "HELP MENU");
    const char* helpItems[] = {"SINGLE PAIR TEST",     "XTALK LOCATION",    "PAIR COMPARISON", "COMPARISON TO MEMORY",
                               "PROPAGATION VELOCITY", "TYPICAL WAVEFORMS", "BATTERY MANAGER", "PC CONTROL"};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(help.TextAt(90, 46 + 12 * i), helpItems[i]);
    EXPECT_EQ(help.HighlightedRows(90), std::vector<int32_t>{46});
    EXPECT_EQ(help.menuDepth, 1);

    EXPECT_EQ(waveforms.Title(), "TYPICAL WAVEFORMS");
    const char* waveformItems[] = {"SHORT",  "OPEN",        "MISMATCH",    "SPLIT & RESPLIT", "JOINTS",
                                   "TAPPING", "LOADCOIL",   "OPEN SHEATH", "WET SECTION",     "LOOSE CONTACT",
                                   "CAPACITANCE NETWORK"};
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(waveforms.TextAt(90, 46 + 12 * i), waveformItems[i]);
    EXPECT_EQ(waveforms.HighlightedRows(90), std::vector<int32_t>{46});
    EXPECT_EQ(waveforms.menuDepth, 2);

    // ESC: the help menu with TYPICAL WAVEFORMS selected, then the main menu
    // with HELP MENU selected.
    EXPECT_EQ(helpAgain.Title(), "HELP MENU");
    // TYPICAL WAVEFORMS is item 5 counted from 0: 46 + 12 * 5 = 106.
    EXPECT_EQ(helpAgain.HighlightedRows(90), std::vector<int32_t>{106});
    EXPECT_EQ(s.End().Title(), "MAIN MENU");
    EXPECT_EQ(s.End().HighlightedRows(125), std::vector<int32_t>{164});
    EXPECT_EQ(s.End().menuDepth, 0);
}

TEST(HelpMenus, APageStaysUntilEscAndItsItemStaysSelected) {
    Scenario s;
    // Presses a range of keys other than ESC between the first two snaps; if one of them closed or
    // redrew the page differently, the cells would differ.
    s.Run(OpenHelpMenu + "DOWN ENTER wait:200 snap DOWN UP ENTER HELP F1 F4 RCL START wait:200 snap ESC wait:200 snap" +
          Repeat("DOWN", 6) + "ENTER wait:200 snap ESC wait:200");
    ASSERT_EQ(s.snaps.size(), 5u);
    EXPECT_EQ(RowText(s.snaps[0], 10), "CROSS TALK POINT LOCATION (XTALK)");
    // An open page counts as a level of its own, one deeper than the help menu.
    EXPECT_EQ(s.snaps[0].menuDepth, 2);
    int32_t changed = 0;   // below the status line
    for (int32_t y = 9; y < LcdHeight; ++y)
        for (int32_t x = 0; x < LcdWidth; ++x) changed += s.snaps[0].Pixel(x, y) != s.snaps[1].Pixel(x, y);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(s.snaps[2].Title(), "HELP MENU");
    EXPECT_EQ(s.snaps[2].HighlightedRows(90), std::vector<int32_t>{58});

    // PC CONTROL, which does nothing in the main menu, has a page here.
    EXPECT_EQ(RowText(s.snaps[3], 10), "DATA TRANSFER PC PROGRAM");
    // The bar was on row 58, and six DOWN presses of 12 rows lead to 58 + 72 = 130.
    EXPECT_EQ(s.End().HighlightedRows(90), std::vector<int32_t>{130});
}

}  // namespace
