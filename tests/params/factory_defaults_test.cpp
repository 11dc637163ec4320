// LOAD FACTORY DEFAULTS, run as the GENERAL SETTINGS form runs it: through
// the action record 418.
#include "headless.h"
#include "host.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

TEST(FactoryDefaults, RestoreEveryValueAndEnglishThenRestart) {
    HeadlessConfig config;
    config.settleMs = 5000;
    HeadlessResetForNewRun(config);
    ParamsResetForNewRun();
    ASSERT_TRUE(ParamsInit(false));
    // A German PC: the power-on sets the language once per run.
    ParamSet(ParamIdLanguage, OptLanguageGerman);
    ParamsInit(false);
    ASSERT_EQ(*CurrentLanguage, int32_t(OptLanguageGerman));
    // The user's changes.
    std::strcpy(ParamTextBuffer(ParamIdOperatorsName), "ANNA");
    ParamSet(ParamIdPowerOffTime, OptOffTimeOff);
    ParamSet(ParamIdPvUnit, OptPvUnitVop);
    ParamSet(ParamIdCable, OptCableLoaded);
    ParamsInit(false);
    ASSERT_EQ(ParamGet(ParamIdRange), OptRange32000m);

    char heading[128];
    GetText(heading, sizeof heading, Text::LoadFactoryDefaults);   // drawn before the reset, in German
    int32_t result = -1;
    uint64_t start = HeadlessNowMs();
    EXPECT_TRUE(HeadlessCall([&] { result = ParamRunAction(ParamFind(ParamIdLoadFactoryDefaults)); }, config));
    EXPECT_EQ(result, 0);
    EXPECT_GE(HeadlessNowMs() - start, 1000u);
    bool headingShown = heading[0] == 0;   // an empty text draws nothing
    for (size_t i = 0; i < ScreenTextCount(); ++i)
        if (ScreenTextAt(i).y == 9 && ScreenTextAt(i).bytes == heading) headingShown = true;
    EXPECT_TRUE(headingShown);

    // The restart is requested: POWER is queued and the run loop powers on
    // again at once.
    EXPECT_EQ(RunState, RunRestarting);
    EXPECT_NE(KeyEventQueue.head, KeyEventQueue.tail);

    EXPECT_EQ(*CurrentLanguage, int32_t(OptLanguageEnglish));
    EXPECT_STREQ(ParamTextBuffer(ParamIdOperatorsName), "");
    EXPECT_EQ(ParamGet(ParamIdPowerOffTime), OptOffTime15Min);
    EXPECT_EQ(ParamGet(ParamIdPvUnit), OptPvUnitVHalf);
    EXPECT_EQ(ParamGet(ParamIdCable), OptCableNonLoaded);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange3200m);
    EXPECT_EQ(ParamGet(ParamIdPulse), OptPulse3us);

    // The power-on after the restart is a warm start that keeps the defaults.
    EXPECT_FALSE(ParamsInit(false));
    EXPECT_EQ(ParamGet(ParamIdLanguage), OptLanguageEnglish);
    EXPECT_EQ(ParamGet(ParamIdPulse), OptPulse3us);
}

}  // namespace
