// Every text the firmware really looks up exists in every selectable
// language, and the ones printed on a single line fit the 128-byte line
// buffer. The ids are collected by driving the screens in every language
// of the language table, with scripted walks and with long fixed-seed random key runs.
#include "support/support.h"
#include "headless.h"
#include "../../firmware/battery/charger.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/firmware.h"
#include "host.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <set>
#include <string>

namespace {

// Empty on purpose: the texts the master file names without a text.
const std::set<TextId> EmptyByDefinition(std::begin(Text::EmptyByDefinition), std::end(Text::EmptyByDefinition));

// Every language of the table, reached through its PC language.
const std::vector<uint32_t> Languages = support::AllPcLanguages();

void RunScript(uint32_t pcLanguage, const std::string& script) {
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.pcLanguage = pcLanguage;
    config.settleMs = 500;
    support::Run(config, script);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s + " ";
    return out;
}

// Walks every screen a user reaches from the main menu.
std::string Tour() {
    std::string s = "POWER wait:3000 ";
    for (int i = 0; i < 16; ++i) s += "HELP wait:300 ESC wait:300 DOWN ";   // item help
    s += Repeat("UP", 5) + "ENTER wait:500 ";                            // help menu
    for (int i = 0; i < 8; ++i) s += "ENTER wait:500 ESC wait:300 DOWN ";
    s += "UP UP UP ENTER wait:500 ";                                       // typical waveforms
    for (int i = 0; i < 11; ++i) s += "ENTER wait:500 ESC wait:300 DOWN ";
    s += "ESC wait:300 ESC wait:300 ";
    s += "UP UP ENTER wait:500 ";                                          // GENERAL SETTINGS
    for (int i = 0; i < 8; ++i) s += "HELP wait:300 ESC wait:300 DOWN ";
    s += "ENTER wait:300 ESC wait:300 DOWN ENTER wait:300 ESC wait:2500 DOWN ENTER wait:300 ESC wait:300 ";
    s += "ESC wait:300 UP ENTER wait:500 ESC wait:300 ";                   // ABOUT
    s += "UP UP ENTER wait:500 HELP wait:300 ESC wait:300 DOWN ENTER wait:500 F3 wait:500 ESC wait:300 ";
    s += "ENTER wait:500 ESC wait:300 ";                                   // fast charging
    s += "ESC wait:300 " + Repeat("DOWN", 6);
    for (int item = 0; item < 11; ++item) {                                // every TDR mode
        s += "ENTER wait:1000 START wait:1500 F1 wait:300 ESC F2 wait:500 ESC wait:300 F3 wait:300 ESC ";
        s += "F4 wait:300 ESC RANGE wait:300 ESC SMOOTH wait:300 ESC HELP wait:300 ESC START wait:500 ESC wait:500 DOWN ";
    }
    return s;
}

std::string RandomKeys(uint32_t seed, int count) {
    static const char* const Keys[] = {"F1", "F2", "F3", "F4", "RANGE", "UP", "SMOOTH", "ESC", "LEFT", "HELP",
                                       "RIGHT", "ENTER", "STO", "DOWN", "RCL", "START", "1", "2", "7"};
    std::mt19937 rng(seed);
    std::string s = "POWER wait:3000 ";
    for (int i = 0; i < count; ++i) {
        s += Keys[rng() % std::size(Keys)];
        s += rng() % 4 == 0 ? " wait:700 " : " ";
    }
    return s;
}

TEST(TextUsage, EveryTextTheScreensUseExistsInEveryLanguage) {
    TextUseClear();
    for (uint32_t language : Languages) {
        RunScript(language, Tour());
        for (uint32_t seed = 1; seed <= 3; ++seed) RunScript(language, RandomKeys(seed + language, 1500));
    }
    // The battery screens' other branches, with a charger that reports them.
    for (uint8_t status : {uint8_t(BatteryPresent | MainsPresent | LevelUnknown), uint8_t(BatteryPresent | MainsPresent | RegenerationNeeded),
                           uint8_t(CurrentFault), uint8_t(MainsPresent), uint8_t(BatteryPresent)}) {
        for (const char* atPowerOn : {"F1 wait:2000 F3", "F3"}) {
            for (uint32_t language : Languages) {
                HeadlessConfig config;
                config.pcLanguage = language;
                config.settleMs = 500;
                support::SetScript(config, std::string("POWER wait:4000 ") + atPowerOn +
                                               " wait:3000 UP UP UP ENTER wait:1000 ENTER wait:1000 F3 wait:1000 "
                                               "DOWN ENTER wait:1000 F3 wait:1000 ESC wait:500 ESC ESC");
                HeadlessResetForNewRun(config);
                ChargerSimulation.status = status;
                HeadlessCall([] { RunLoop(); }, config);
            }
        }
    }

    size_t used = 0;
    for (TextId id = 0; id < 7000; ++id) {
        uint8_t use = TextUseOf(id);
        if (!use) continue;
        ++used;
        if (EmptyByDefinition.count(id)) continue;
        for (int32_t language : support::AllLanguages()) {
            CurrentLanguage = &language;
            const char* text = TextPointer(id);
            EXPECT_NE(text[0], 0) << "text " << id << " is empty in language " << language;
            if (use & TextUsedSingleLine) {
                EXPECT_LE(std::strlen(text), 127u) << "text " << id << " in language " << language;
            }
        }
    }
    TextTableResetForNewRun();
    // The walk really reached the screens: main menu, help pages, settings,
    // battery manager and its faults, ABOUT, the TDR screen.
    for (TextId reached : {402u, 261u, 3406u, 3402u, 403u, 407u, 246u, 192u, 200u, 206u, 251u, 551u, 43u, 48u})
        EXPECT_TRUE(TextUseOf(reached)) << "text " << reached << " was never shown";
    EXPECT_GT(used, 150u);
}

}  // namespace
