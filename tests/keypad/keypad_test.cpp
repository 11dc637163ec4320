// The keypad layer: key mapping, the automatic timers, soft keys, blinking.
#include "support/support.h"
#include "keypad_fixture.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/keypad/clock.h"
#include "../../firmware/params/params.h"
#include <string>
#include <vector>

namespace {

using KeypadLayer = KeypadTest;

// A host code goes in through PutKeyEvent and GetKey must hand back its key for the current mode.
// In numeric mode code 1 changes from F1 to '1' and code 4 from F4 to KeyDel, while Power, Esc,
// Enter, Sto, Rcl and Start/Stop stay the same. The long arrow codes are the plain code plus 100,
// for example 6 is KeyUp and 106 is KeyUpLong, and they give KeyNone in numeric mode. 104 shows
// that adding 100 to a soft key yields nothing.
TEST_F(KeypadLayer, MapsEveryHostCodeByNumericMode) {
    struct Case {
        uint32_t host;
        KeyCode normal, numeric;
    };
    const std::vector<Case> cases = {
        {0, KeyPower, KeyPower}, {1, KeyF1, '1'},      {2, KeyF2, '2'},           {3, KeyF3, '3'},
        {4, KeyF4, KeyDel},      {5, KeyRange, '4'},   {6, KeyUp, '5'},           {7, KeySmooth, '6'},
        {8, KeyEsc, KeyEsc},     {9, KeyLeft, '7'},    {10, KeyHelp, '8'},        {11, KeyRight, '9'},
        {12, KeyEnter, KeyEnter}, {13, KeySto, KeySto}, {14, KeyDown, '0'},       {15, KeyRcl, KeyRcl},
        {16, KeyStartStop, KeyStartStop},
        {106, KeyUpLong, KeyNone}, {109, KeyLeftLong, KeyNone}, {111, KeyRightLong, KeyNone}, {114, KeyDownLong, KeyNone},
        // Codes outside the table mean nothing in either mode.
        {100, KeyNone, KeyNone}, {104, KeyNone, KeyNone}, {116, KeyNone, KeyNone}, {17, KeyNone, KeyNone},
        {255, KeyNone, KeyNone},
    };
    for (const Case& c : cases) {
        for (bool numeric : {false, true}) {
            // Each combination starts from a reset, so a key or mode left by the previous one
            // cannot decide the result. NumericMode is set after it for the same reason.
            Reset();
            NumericMode = numeric;
            PutKeyEvent(c.host);
            EXPECT_EQ(GetKey(), numeric ? c.numeric : c.normal) << "host code " << c.host << (numeric ? " numeric" : "");
        }
    }
}

TEST_F(KeypadLayer, SetNumericModeSwitchesTogglesAndIgnoresOtherValues) {
    // The steps build on each other: 1 switches on, 0 switches off, 2 toggles and other values
    // leave the mode alone. So 7 keeps true, 2 turns it to false, -1 keeps false and the next 2
    // turns it back to true.
    const std::vector<std::pair<int32_t, bool>> steps = {{1, true}, {7, true}, {2, false}, {-1, false}, {2, true}, {0, false}};
    for (const auto& [how, after] : steps) {
        SetNumericMode(how);
        EXPECT_EQ(NumericMode, after) << "after " << how;
    }
}

TEST_F(KeypadLayer, NoteActivityRestartsTheTimersItShould) {
    NoteActivity(3);
    EXPECT_EQ(ActivityMode, 3u);
    // The tick count advances by 100 per second, so each 1000 ms delay below must show as at least
    // 100 ticks in a timer that was restarted, and as no change in one that was not.
    const uint32_t armed = LastActivityTicks;
    EXPECT_EQ(LastLightActivityTicks, armed);

    DelayMs(1000);
    NoteActivity(3);   // the same mode again: nothing at all
    EXPECT_EQ(LastActivityTicks, armed);
    EXPECT_EQ(LastLightActivityTicks, armed);

    NoteActivity(-2);   // light only
    EXPECT_EQ(LastActivityTicks, armed);
    EXPECT_GE(LastLightActivityTicks, armed + 100);

    DelayMs(1000);
    NoteActivity(-1);   // always both
    // Two delays of 1000 ms have passed since arming, hence 200 ticks. The light timer was
    // restarted in between, so its equality with the other timer proves that both were set now.
    EXPECT_GE(LastActivityTicks, armed + 200);
    EXPECT_EQ(LastLightActivityTicks, LastActivityTicks);

    DelayMs(1000);
    const uint32_t before = LastActivityTicks;
    NoteActivity(2);   // a new mode restarts both and is kept
    EXPECT_EQ(ActivityMode, 2u);
    EXPECT_GE(LastActivityTicks, before + 100);
}

// Runs the idle processing for the given virtual time and notes the
// TickCount at each restart of the power-off and light-off timers.
struct Restarts {
    std::vector<uint32_t> power, light;
};
// A restart is seen as a changed tick value between two IdleStep calls, so the caller must arm the
// timers first: the values found on entry are the baseline. The loop ends when IdleStep returns
// true, which the ESC after the wait is there to bring about. The body is skipped on that last
// step, so a restart made by the step itself is not counted.
Restarts IdleFor(KeypadTest& t, uint32_t seconds) {
    Restarts r;
    uint32_t power = LastActivityTicks, light = LastLightActivityTicks;
    t.RunWithKeys("wait:" + std::to_string(seconds * 1000) + " ESC", [&] {
        while (!IdleStep()) {
            // The assignment inside push_back records the new tick and makes it the baseline for
            // the next comparison; without it one restart would be recorded again on each further
            // step.
            if (LastActivityTicks != power) r.power.push_back(power = LastActivityTicks);
            if (LastLightActivityTicks != light) r.light.push_back(light = LastLightActivityTicks);
        }
    });
    return r;
}

TEST_F(KeypadLayer, PowerOffTimeoutComesAtTheFirstSecondAfterTheLimitAndRestartsTheTimer) {
    ParamsInit(true);
    ParamSet(ParamIdPowerOffTime, OptOffTime5Min);   // POWER OFF TIME "5 min"
    // With the light timer off, a light restart during the wait can only be a side effect of the
    // power-off restart, which is what the comparison of the two lists checks.
    ParamSet(ParamIdLightOffTime, OptOffTimeOff);   // LIGHT OFF TIME "OFF"
    NoteActivity(3);
    const uint32_t start = LastActivityTicks;

    // Five minutes are 300 s, so restarts are due shortly after 300 s and 600 s and a third would
    // need about 900 s. A wait of 650 s therefore gives exactly two.
    Restarts r = IdleFor(*this, 650);
    ASSERT_EQ(r.power.size(), 2u);
    EXPECT_EQ(r.light, r.power) << "a power-off restart counts as light activity too";
    // Examined once a second: after the 30000-tick limit, within one second.
    EXPECT_GT(r.power[0], start + 30000);
    // 100 ticks are the one second between examinations; the other 10 ticks are tolerance.
    EXPECT_LE(r.power[0], start + 30000 + 100 + 10);
    // The restarted timer runs the full time again.
    EXPECT_GT(r.power[1], r.power[0] + 30000);
    EXPECT_LE(r.power[1], r.power[0] + 30000 + 100 + 10);
}

// The mode passed to NoteActivity selects the timers: 1 arms power-off, 2 arms light-off and 3
// arms both. In the two "not armed" cases the unarmed timer is set to 5 minutes, so it would show
// up within 400 s if the mode were ignored, while the armed one is set too long to run out.
TEST_F(KeypadLayer, TimersFireOnlyWhenArmedAndNotOff) {
    ParamsInit(true);
    struct Case {
        const char* what;
        uint32_t mode, powerOff, lightOff;
        size_t power, light;   // restarts in 400 s
    };
    const std::vector<Case> cases = {
        {"both off", 3, 413, 413, 0, 0},
        {"light 5 min only", 3, 413, 414, 0, 1},
        {"power-off not armed", 2, 414, 416, 0, 0},
        {"light-off not armed", 1, 416, 414, 0, 0},
        {"15 and 60 min do not run out", 3, 415, 416, 0, 0},
    };
    for (const Case& c : cases) {
        Reset();
        ParamsInit(true);
        ParamSet(ParamIdPowerOffTime, c.powerOff);
        ParamSet(ParamIdLightOffTime, c.lightOff);
        NoteActivity(static_cast<int32_t>(c.mode));
        // 400 s is longer than one 5-minute period and shorter than two, so a timer that fires is
        // counted exactly once.
        Restarts r = IdleFor(*this, 400);
        EXPECT_EQ(r.power.size(), c.power) << c.what;
        EXPECT_EQ(r.light.size(), c.light) << c.what;
    }
}

TEST_F(KeypadLayer, AnyKeyRestartsBothTimers) {
    NoteActivity(3);
    const uint32_t start = LastActivityTicks;
    KeyCode key = KeyNone;
    RunWithKeys("wait:5000 ENTER", [&] { key = GetKey(); });
    EXPECT_EQ(key, KeyEnter);
    // The key comes after 5000 ms, which is 500 ticks, so a timer still holding its old value
    // fails here.
    EXPECT_GE(LastActivityTicks, start + 500);
    EXPECT_EQ(LastLightActivityTicks, LastActivityTicks);
}

// ---- soft keys ----

std::vector<uint32_t> BottomRows() {
    std::vector<uint32_t> cells;
    for (int32_t y = SoftKeyTop; y < LcdHeight; ++y)
        for (int32_t x = 0; x < LcdWidth; ++x) cells.push_back(GetPixel(x, y));
    return cells;
}

// A label exactly width pixels wide in the current font.
std::string LabelOfWidth(uint32_t width) {
    // Takes the first character whose width divides the wanted width and repeats it: a 6-pixel
    // character gives 15 of them for 90 pixels. Zero-width characters are passed over because they
    // would divide by zero. The result is empty when no character fits, so callers must check the
    // width they got.
    for (uint8_t c = '!'; c <= 'z'; ++c) {
        uint32_t w = CharWidth(c);
        if (w != 0 && width % w == 0) return std::string(width / w, static_cast<char>(c));
    }
    return {};
}

TEST_F(KeypadLayer, SoftKeyBarsSitAboveF1ToF4AndOtherSlotsDrawNothing) {
    ClearSoftKeys();
    for (int32_t slot = 1; slot <= 4; ++slot) {
        // The bars start at x = 2, 81, 160 and 239 and are 77 pixels wide. Slot 1 ends at 78 and
        // slot 2 starts at 81, which leaves a gap of two pixels. The checks take opposite corners
        // of each bar and the first pixel outside on either side.
        const int32_t left = 79 * (slot - 1) + 2;
        EXPECT_EQ(GetPixel(left, 227), 1u) << slot;
        EXPECT_EQ(GetPixel(left + 76, 239), 1u) << slot;
        EXPECT_EQ(GetPixel(left - 1, 233), 0u) << "gap left of slot " << slot;
        EXPECT_EQ(GetPixel(left + 77, 233), 0u) << "gap right of slot " << slot;
    }
    EXPECT_EQ(GetPixel(100, 226), 0u);

    const std::vector<uint32_t> before = BottomRows();
    // The number of recorded texts is compared as well as the pixels, because a label drawn
    // outside the bottom rows would leave those pixels unchanged.
    const size_t texts = ScreenTextCount();
    for (int32_t slot : {0, 5, -1}) {
        DrawSoftKeyText(slot, "LABEL");
        DrawSoftKey(slot, Text::SignToggle);
        ClearSoftKey(slot);
    }
    EXPECT_EQ(BottomRows(), before);
    EXPECT_EQ(ScreenTextCount(), texts);
}

TEST_F(KeypadLayer, SoftKeyLabelIsCentredInverseAndAWideOneOverhangsLeft) {
    SetInverseColours();   // the label leaves the normal colours whatever came before
    DrawSoftKeyText(3, "OK");
    EXPECT_EQ(ForegroundColour, 1u);
    EXPECT_EQ(BackgroundColour, 0u);
    ASSERT_EQ(ScreenTextCount(), 1u);
    const ScreenTextEntry& ok = ScreenTextAt(0);
    EXPECT_EQ(ok.bytes, "OK");
    // 160 is the left edge of the bar of slot 3, and half of the width left over from 77 is added
    // to centre the label.
    EXPECT_EQ(ok.x, static_cast<int32_t>((77 - StringWidth("OK")) / 2 + 160));
    EXPECT_EQ(ok.y, 228);
    EXPECT_EQ(ok.fg, 0u);
    EXPECT_EQ(ok.bg, 1u);

    const std::string wide = LabelOfWidth(90);
    // Stops the test when LabelOfWidth found no character, since the positions expected below hold
    // for a label of 90 pixels and no other.
    ASSERT_EQ(StringWidth(wide.c_str()), 90u) << "no character divides 90 in this font";
    DrawSoftKeyText(2, wide.c_str());
    const ScreenTextEntry& w = ScreenTextAt(ScreenTextCount() - 1);
    EXPECT_EQ(w.bytes, wide);
    EXPECT_EQ(w.x, 75);   // (77 - 90) / 2 = -6, rounded toward zero, from 81

    // In slot 1 the same label would start at -4: it is kept on the screen.
    DrawSoftKeyText(1, wide.c_str());
    const ScreenTextEntry& first = ScreenTextAt(ScreenTextCount() - 1);
    EXPECT_EQ(first.bytes, wide);
    EXPECT_EQ(first.x, 0);
}

TEST_F(KeypadLayer, ResetBottomAndStatusEmptiesTheBarsAndDrawsTheStatusLine) {
    DrawSoftKeyText(1, "A");
    // Assigning the variable draws nothing by itself, so the text found in the top rows afterwards
    // has to come from ResetBottomAndStatus.
    StatusLineMode = 1;
    ResetBottomAndStatus();
    EXPECT_EQ(TextsIn(0, 227, 320, 13), "");
    EXPECT_EQ(GetPixel(2, 227), 1u);
    EXPECT_NE(TextsIn(0, 0, 320, 9), "");
}

// ---- blinking ----

TEST_F(KeypadLayer, BlinkStartsInvertedTogglesAfterJustOver600MsAndRestoresOnAKey) {
    // The cell's colour every 50 ms until the key comes at 2500 ms.
    std::vector<uint32_t> seen;
    // The index is y * 320 + x, so this is pixel (11, 11), which lies inside the 4 by 4 area at
    // (10, 10).
    config.onSnap = [&](uint32_t) { seen.push_back(LcdCells[11 * 320 + 11]); };
    std::string script;
    for (int i = 0; i < 50; ++i) script += "snap wait:50 ";
    RunWithKeys(script + "ENTER", [] { BlinkUntilKey(10, 10, 4, 4); });
    ASSERT_EQ(seen.size(), 50u);
    std::vector<size_t> toggles;   // in 50-ms steps
    for (size_t i = 1; i < seen.size(); ++i)
        if (seen[i] != seen[i - 1]) toggles.push_back(i);
    EXPECT_EQ(seen[0], 1u) << "inverted at once";
    ASSERT_GE(toggles.size(), 2u);
    for (size_t i = 0; i < toggles.size(); ++i) {
        // The first half-period is counted from the first sample, the later ones from the toggle
        // before. With samples every 50 ms, a change shortly after 600 ms is first seen in sample
        // 13, which is 650 ms.
        const size_t half = toggles[i] - (i == 0 ? 0 : toggles[i - 1]);
        EXPECT_GE(half * 50, 650u) << "half-period " << i;
        EXPECT_LE(half * 50, 800u) << "half-period " << i;
    }
    EXPECT_EQ(GetPixel(11, 11), 0u) << "restored when the key came";
    EXPECT_EQ(GetPixel(9, 9), 0u);
    // BlinkUntilKey only notices the key and leaves it for the caller, so the GetKey that follows
    // must still return ENTER.
    EXPECT_TRUE(KeyEventPending()) << "the key stays in the queue";
    EXPECT_EQ(GetKey(), KeyEnter);
}

}  // namespace

namespace {

// The cursor read-out of the TDR screen, at each snap.
std::vector<std::string> CursorReadouts(const std::string& script) {
    std::vector<std::string> seen;
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    support::SetScript(config, script);
    config.onSnap = [&](uint32_t) {
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            if (e.x == 268 && e.y == 177) seen.push_back(ScreenTextUtf8(e));
        }
    };
    HeadlessRun(config);
    return seen;
}

TEST(KeyFlow, AQueuedKeyIsReadWithoutWaitingForTheHost) {
    HeadlessConfig config;
    HeadlessResetForNewRun(config);
    // Starts at a value that fails the final check, so the test cannot pass if the call below
    // never gets as far as measuring.
    uint64_t waited = 1;
    KeyCode key = KeyNone;
    EXPECT_TRUE(HeadlessCall(
        [&] {
            PutKeyEvent(11);
            uint64_t before = HeadlessNowMs();
            key = GetKey();
            waited = HeadlessNowMs() - before;
        },
        config));
    EXPECT_EQ(key, KeyRight);
    EXPECT_EQ(waited, 0u);
}

TEST(KeyFlow, AHeldKeyStopsActingWhenItIsReleased) {
    // L1 CONTINUOUS, cursor held to the right for 2 s: the repeats must not
    // pile up and move the cursor on after the release.
    std::vector<std::string> r = CursorReadouts("POWER wait:3000 DOWN DOWN ENTER wait:1000 hold:RIGHT:2000 wait:200 snap wait:3000 snap");
    // The first read-out is taken 200 ms after the release and the second 3 s later; repeats still
    // waiting in the queue would make them differ.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], r[1]);
    // Without this the comparison would also pass if the cursor had never moved from its zero
    // position.
    EXPECT_NE(r[0], "    0");
}

}  // namespace
