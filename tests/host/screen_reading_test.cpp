// The LCD's texts in reading order, as the web page's text alternative reads
// them.
#include "screen_reading.h"
#include "support/support.h"
#include <gtest/gtest.h>

namespace {

ScreenReading ReadAt(const std::string& keys, uint32_t pcLanguage = 0x09) {
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.pcLanguage = pcLanguage;
    config.settleMs = 0;
    ScreenReading reading;
    config.onSnap = [&](uint32_t) { reading = ReadScreen(); };
    support::Run(config, keys + " snap");
    return reading;
}

std::vector<std::string> Texts(const ScreenReading& r) {
    std::vector<std::string> out;
    for (const ScreenReadingLine& l : r.lines) out.push_back(l.text);
    return out;
}

// The main menu's group names stand beside its items: each column is read
// through, the chosen item marked, the soft key last with its key.
TEST(ScreenReading, MenuColumnsAreReadOneAfterTheOther) {
    ScreenReading r = ReadAt("POWER wait:2000 DOWN");
    EXPECT_EQ(r.statusLine, "18/12/2026-10:00:02 Batt:>95% Mem:100%");
    std::vector<std::string> expected = {
        "MAIN MENU", "SINGLE PAIR", "MEASUREMENT", "L1 INDIVIDUAL", "L2 INDIVIDUAL", "L1 CONTINUOUS",
        "L2 CONTINUOUS", "L1 LONG TIME", "L2 LONG TIME", "DOUBLE PAIR", "MEASUREMENT", "L1 & L2", "L1 - L2", "XTALK",
        "COMPARISON L1 & MEMORY", "TO MEMORY L1 - MEMORY", "OTHERS", "NON-LOADED", "HELP MENU", "PC CONTROL",
        "BATTERY MANAGER", "SETTINGS", "STATUS & OPTIONS", "F1: CABLE"};
    EXPECT_EQ(Texts(r), expected);
    std::vector<std::string> chosen;
    for (const ScreenReadingLine& l : r.lines)
        if (l.highlighted) chosen.push_back(l.text);
    EXPECT_EQ(chosen, std::vector<std::string>{"L2 INDIVIDUAL"});
}

// A label beside its value shares its rows: read row by row, label first.
TEST(ScreenReading, LabelsAndValuesAreReadByRows) {
    std::vector<std::string> t = Texts(ReadAt("POWER wait:2000 DOWN DOWN ENTER wait:1000"));
    for (const char* line : {"MODE: L1 CONTINUOUS", "CABLE: \xE2\x88\x92 0.40 mm", "RANGE: 3200 m", "CURSOR: 0 m", "CUR-MAR: 0 m",
                             "F4: PULSE"})
        EXPECT_NE(std::find(t.begin(), t.end(), line), t.end()) << line << " in\n" << ::testing::PrintToString(t);
}

TEST(ScreenReading, InTheScreensLanguageAndEmptyWhileDark) {
    std::vector<std::string> t = Texts(ReadAt("POWER wait:2000", 0x19));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], "ГЛАВНОЕ МЕНЮ");
    EXPECT_EQ(ReadAt("wait:100"), ScreenReading{});
}

}  // namespace
