// The instrument's identity and the ABOUT screen: what it lists and where,
// the calibration date of the last power-on, and the keys it answers.
#include "support/support.h"
#include "headless.h"
#include "../../firmware/battery/charger.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/identity/identity.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A copy of one screen text entry, taken at snap time so that a test can still look at it after
// the screen has been drawn over.
struct Line {
    std::string text;
    int32_t x, y, w;
};

// Runs the firmware by a key script and keeps the screen texts at each snap. A test sets atSnap
// after Fresh, since Fresh clears it.
struct About : ::testing::Test {
    HeadlessConfig config;
    // One element per snap in script order, so shots[0] belongs to the first snap.
    std::vector<std::vector<Line>> shots;
    std::function<void(uint32_t)> atSnap;

    void SetUp() override { Fresh(); }

    void Fresh() {
        shots.clear();
        atSnap = nullptr;
        config.clock = {2026, 12, 18, 10, 0, 0};
        config.settleMs = 500;
        // The hook stores the shot before it calls atSnap, so whatever atSnap changes can show
        // only in later shots.
        config.onSnap = [this](uint32_t n) {
            std::vector<Line> lines;
            for (size_t i = 0; i < ScreenTextCount(); ++i) {
                const ScreenTextEntry& e = ScreenTextAt(i);
                lines.push_back({ScreenTextUtf8(e), e.x, e.y, e.w});
            }
            shots.push_back(lines);
            if (atSnap) atSnap(n);
        };
        HeadlessResetForNewRun(config);
    }

    bool Script(const std::string& keys) {
        return support::SetScript(config, keys);
    }

    // The ABOUT screen as the power-on sequence leaves the identity.
    bool PlayAbout(const std::string& keys) {
        // Runs AboutScreen directly, without the menu. False means that the script was not
        // accepted or that AboutScreen had not returned when the run ended.
        InitDisplay();
        ParamsInit(false);
        LoadInstrumentIdentity();
        SetCalibrationDateNow();
        ReadChargerVersion();
        if (!Script(keys)) return false;
        return HeadlessCall([] { AboutScreen(); }, config);
    }

    // Exact match on the whole text; the first hit wins and nullptr means none. The pointer leads
    // into the given shot and holds only while that shot is unchanged.
    static const Line* Find(const std::vector<Line>& shot, const std::string& text) {
        for (const Line& l : shot)
            if (l.text == text) return &l;
        return nullptr;
    }
};

TEST_F(About, ListsTheIdentityLineByLine) {
    ASSERT_TRUE(Script("POWER wait:3000 UP ENTER wait:1000 snap"));
    HeadlessRun(config);
    ASSERT_EQ(shots.size(), 1u);
    const std::vector<Line>& shot = shots[0];

    const Line* title = Find(shot, "ABOUT");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 9);
    // The title is centred on a screen 320 wide: its left edge plus half its width is 160.
    EXPECT_EQ(title->x + title->w / 2, 160);

    struct Row {
        int32_t k;
        const char* label;
        const char* value;
    } rows[] = {
        {0, "DEVICE TYPE", "ZOLMAR"},
        {1, "SERIAL NUMBER", "1234567890"},
        {2, "INTERNAL ID", "00"},
        {3, "CPU CARD NUMBER", "12345"},
        {4, "IF CARD NUMBER", "67890"},
        {5, "CALIBRATION DATE", "18/12/2026-10:00:00"},   // the power-on
        {7, "CHARGER VERSION", "0102030405"},
        {8, "BOOT VERSION", "1"},
        {9, "SOFTWARE VERSION", "4.10"},   // the last line, at y 134
    };
    for (const Row& r : rows) {
        // Rows are 11 apart from y 35. No row has k 6, which leaves a gap at y 101: BOARD rows end
        // at y 90 and CHARGER VERSION follows at 35 + 77 = 112.
        const int32_t y = 35 + 11 * r.k;
        const Line* label = Find(shot, r.label);
        const Line* value = Find(shot, r.value);
        ASSERT_TRUE(label && value) << r.label;
        EXPECT_EQ(label->x, 10) << r.label;
        EXPECT_EQ(label->y, y) << r.label;
        EXPECT_EQ(value->x, 180) << r.label;
        EXPECT_EQ(value->y, y) << r.label;
    }
}

TEST_F(About, TheCalibrationDateIsTheLastPowerOn) {
    // On at 10:00:00, off at 10:00:03, on again at 10:02:03.
    ASSERT_TRUE(Script("POWER wait:2900 POWER wait:120000 POWER wait:3000 UP ENTER wait:1000 snap"));
    HeadlessRun(config);
    ASSERT_EQ(shots.size(), 1u);
    const Line* label = Find(shots[0], "CALIBRATION DATE");
    ASSERT_NE(label, nullptr);
    // The value is looked up by its place, in the value column at the label's height, so that a
    // wrong date fails with its text shown.
    const Line* value = nullptr;
    for (const Line& l : shots[0])
        if (l.x == 180 && l.y == label->y) value = &l;
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text, "18/12/2026-10:02:03");
}

TEST_F(About, EscReturnsF1RedrawsAndOtherKeysAreIgnored) {
    // Values changed behind the screen show only once F1 draws it again.
    atSnap = [](uint32_t n) {
        // Changes the data right after the first shot. The second shot must still hold the old
        // texts, and the third, taken after F1, the new ones.
        if (n == 1) {
            std::snprintf(Identity.serial, sizeof Identity.serial, "%s", "5550001");
            // Each part prints as two digits, so 12, 0, 7, 99, 5 becomes 1200079905 with its
            // leading zeros kept.
            ChargerVersion = {12, 0, 7, 99, 5};
        }
    };
    ASSERT_TRUE(PlayAbout("wait:200 snap UP DOWN LEFT RIGHT ENTER HELP F2 F3 F4 STO RCL START wait:500 snap F1 "
                          "wait:500 snap ESC"));
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NE(Find(shots[1], "1234567890"), nullptr) << "not drawn again";
    EXPECT_EQ(Find(shots[1], "5550001"), nullptr);
    EXPECT_NE(Find(shots[2], "5550001"), nullptr) << "F1 draws again";
    EXPECT_NE(Find(shots[2], "1200079905"), nullptr);
    EXPECT_NE(Find(shots[2], "ABOUT"), nullptr);

    // A second run from a clean state, without the hook. Its script has no ESC, so the screen must
    // still be waiting for keys at the end.
    Fresh();
    EXPECT_FALSE(PlayAbout("UP DOWN ENTER HELP F2 F3 F4 wait:1000")) << "only ESC leaves";
}

}  // namespace
