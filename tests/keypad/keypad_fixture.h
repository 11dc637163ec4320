// Shared set-up for the keypad tests: a fresh program run with a clear
// screen, and a way to run a firmware call while a key script plays.
#pragma once
#include "support/support.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/keypad/keypad.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

struct KeypadTest : ::testing::Test {
    HeadlessConfig config;

    void SetUp() override { Reset(); }

    void Reset() {
        HeadlessResetForNewRun(config);
        KeypadResetForNewRun();
        InitPalette();
        SelectFont(Font9x11);
        SetNormalColours();
        ClearScreen();
    }

    // Runs body while the script plays; fails the test if body is still
    // waiting once the script and the settle time are over.
    void RunWithKeys(const std::string& script, const std::function<void()>& body, uint32_t settleMs = 5000) {
        HeadlessConfig run = config;
        run.settleMs = settleMs;
        EXPECT_TRUE(support::Play(run, script, body)) << "still waiting after: " << script;
    }

    // The texts drawn in a box, in drawing order, joined by '|'.
    static std::string TextsIn(int32_t x, int32_t y, int32_t w, int32_t h) { return support::BytesIn(x, y, w, h); }
};
