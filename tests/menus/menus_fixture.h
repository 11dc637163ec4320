// Fresh host and firmware state for each menu or box test, a way to run a
// piece of firmware under a key script, and what the screen shows.
#pragma once
#include "support/support.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/menus/menu_engine.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

struct MenusTest : ::testing::Test {
    HeadlessConfig config;

    void SetUp() override { Fresh(); }

    void Fresh() {
        config.settleMs = 500;
        config.onSnap = nullptr;
        HeadlessResetForNewRun(config);
        MenuEngineResetForNewRun();
        InitDisplay();
    }

    // Runs body while the script plays; true when body returned before the
    // script and the settle time were over. POWER reaches the firmware as a
    // single key; with switchOff, as switching off sends it (POWER, then
    // POWER/ESC pairs).
    bool PlayKeys(const std::string& script, const std::function<void()>& body, bool switchOff = false) {
        config.powerIsAKey = !switchOff;
        return support::Play(config, script, body);
    }

    static const ScreenTextEntry* FindOnScreen(const std::string& utf8) { return support::Find(utf8); }
    static bool OnScreen(const std::string& utf8) { return support::OnScreen(utf8); }
};
