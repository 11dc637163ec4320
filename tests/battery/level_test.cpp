// The battery level as a text: the rounding to tens, the "???" of a level
// that cannot be shown, the status line that prints it after "Batt:", the
// row positions of the battery screens and the key wait they share.
#include "battery_fixture.h"
#include "../../firmware/params/param_ids.h"
#include "../../firmware/keypad/clock.h"
#include "../../firmware/keypad/keypad.h"
#include <cstdint>
#include <string>

namespace {

using Level = BatteryTest;

// The level text printed at a free place, as the screen shows it.
std::string LevelTextNow() {
    ScreenTextClear();
    GotoXY(100, 150);
    BatteryLevelText();
    if (ScreenTextCount() != 1) return "(" + std::to_string(ScreenTextCount()) + " texts)";
    return ScreenTextUtf8(ScreenTextAt(0));
}

TEST_F(Level, RoundsToTensAndShowsUnknownLevels) {
    constexpr uint8_t Good = BatteryPresent | MainsPresent;
    struct Case {
        uint32_t level, fullScale;
        uint8_t status;
        const char* text;
    } cases[] = {
        {96, 100, Good, ">95%"},   // the simulated charger
        {95, 100, Good, ">95%"},
        {94, 100, Good, " 90%"},
        {88, 100, Good, " 90%"},   // units of 8 and 9 go up
        {87, 100, Good, " 80%"},
        {8, 100, Good, " 10%"},
        {7, 100, Good, "<10%"},
        {0, 100, Good, "<10%"},
        {100, 100, Good, ">95%"},
        {250, 100, Good, ">95%"},           // limited to the full scale
        {176, 200, Good, " 90%"},           // 88 % of another full scale
        {96, 0, Good, "???"},               // no full scale: no level
        {96, 100, Good | LevelUnknown, "???"},
        {96, 100, Good | RegenerationNeeded, "???"},
        {96, 100, Good | CurrentFault, "???"},
        {96, 100, Good | OffsetFault, "???"},
        {96, 100, Good | FastCharging | StandardCharging, ">95%"},
        {96, 100, MainsPresent, ">95%"},    // no battery is not a level fault
    };
    for (const Case& c : cases) {
        Fresh();
        ChargerSimulation.level = c.level;
        LevelFullScale = c.fullScale;
        Charger(c.status);
        EXPECT_EQ(LevelTextNow(), c.text)
            << "level " << c.level << " of " << c.fullScale << ", status " << int(c.status);
    }
}

TEST_F(Level, WorksFromTheStatusLastReported) {
    Charger(BatteryPresent | MainsPresent);
    ChargerSimulation.status = BatteryPresent | MainsPresent | CurrentFault;   // not read yet
    EXPECT_EQ(LevelTextNow(), ">95%");
    ReadBatteryStatus();
    EXPECT_EQ(LevelTextNow(), "???");
}

TEST_F(Level, TheStatusLineShowsTheSimulatedChargerAfterPowerOn) {
    Run("POWER wait:3000 snap");
    ASSERT_EQ(shots.size(), 1u);
    const Shot::Text* label = shots[0].Find("Batt:");
    const Shot::Text* level = shots[0].Find(">95%");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(label->x, 218);
    EXPECT_EQ(label->y, 0);
    EXPECT_EQ(level->x, label->x + label->w);
    EXPECT_EQ(level->y, 0);
}

TEST_F(Level, TheStatusLineLevelEndsBeforeTheMemoryFigure) {
    // Whatever the language and the level, the label at x 218 and the level
    // after it end at least 3 px before x 275, where the free result memory
    // is printed.
    struct Level {
        uint32_t level;
        uint8_t status;
    } levels[] = {{96, 0}, {88, 0}, {50, 0}, {7, 0}, {96, CurrentFault}};
    for (int32_t language : support::AllLanguages())
        for (const Level& l : levels) {
            Fresh();
            ParamSet(ParamIdLanguage, static_cast<uint32_t>(language));
            ChargerSimulation.level = l.level;
            Charger(BatteryPresent | MainsPresent | l.status);
            ScreenTextClear();
            SetStatusLineMode(1);
            char label[16];
            GetText(label, sizeof label, Text::BatteryLabel);
            const ScreenTextEntry* labelEntry = nullptr;
            const ScreenTextEntry* levelEntry = nullptr;
            for (size_t i = 0; i < ScreenTextCount(); ++i) {
                const ScreenTextEntry& e = ScreenTextAt(i);
                if (e.y == 0 && e.x == 218) labelEntry = &e;
                if (e.y == 0 && labelEntry && e.x == labelEntry->x + labelEntry->w) levelEntry = &e;
            }
            const std::string what = "language " + std::to_string(language) + ", level " + std::to_string(l.level);
            ASSERT_NE(labelEntry, nullptr) << what;
            ASSERT_NE(levelEntry, nullptr) << what;
            EXPECT_EQ(labelEntry->bytes, label) << what;
            EXPECT_LE(levelEntry->x + levelEntry->w + 3, 275) << what << ": " << ScreenTextUtf8(*levelEntry);
        }
}

TEST_F(Level, ScreenRowsFollowTheLineTable) {
    // Font 2 (11 pixels) is current on the battery screens.
    struct Row {
        int32_t t, y;
    } rows[] = {{60, 43}, {70, 54}, {80, 65}, {85, 71}, {90, 76}, {100, 87}, {110, 98}, {120, 109}, {130, 120},
                {20, 0}};
    SelectFont(Font9x11);
    for (const Row& r : rows) EXPECT_EQ(BatteryRowY(r.t), r.y) << "t " << r.t;
    // The rows follow the current font; with 10 pixels every result is whole.
    SelectFont(Font9x10);
    EXPECT_EQ(BatteryRowY(120), 99);
    EXPECT_EQ(BatteryRowY(85), 64);
}

TEST_F(Level, WaitForKeyWaitsWholeTenthsAndLeavesTheKey) {
    // The host pump runs at the 50-ms tick, so a wait may end up to a tick
    // late; it never ends early and never runs on by a further step.
    struct Case {
        const char* script;
        uint32_t ms;
        uint64_t waits;   // at least, and at most 50 ms more
        bool keyLeft;
    } cases[] = {
        {"wait:12000", 10000, 10000, false},
        {"wait:3000", 3000, 3000, false},
        {"wait:3000", 250, 200, false},   // cut to whole tenths
        {"wait:3000", 99, 0, false},
        {"wait:1000 F2 wait:3000", 3000, 1000, true},   // the key ends it and stays queued
    };
    for (const Case& c : cases) {
        Fresh();
        uint64_t waited = 0;
        KeyCode key = KeyNone;
        ASSERT_TRUE(Play(c.script, [&] {
            const uint64_t start = HeadlessNowMs();
            WaitForKey(c.ms);
            waited = HeadlessNowMs() - start;
            if (KeyEventPending()) key = GetKey();
        })) << c.script;
        EXPECT_GE(waited, c.waits) << c.script << ", " << c.ms << " ms";
        EXPECT_LE(waited, c.waits + 50) << c.script << ", " << c.ms << " ms";
        EXPECT_EQ(key == KeyF2, c.keyLeft) << c.script << ", " << c.ms << " ms";
    }
}

}  // namespace
