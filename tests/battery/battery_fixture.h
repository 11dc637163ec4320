// Shared set-up for the battery tests: a fresh program run with the simulated
// charger, a way to run a battery screen while a key script plays, and
// snapshots of what the screen showed at each "snap" of the script.
#pragma once
#include "support/support.h"
#include "../../firmware/battery/battery.h"
#include "../../firmware/battery/charger.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A snapshot of the screen; the status line's battery label shows it has one.
struct Shot : support::Shot {
    Shot(support::Shot s) : support::Shot(std::move(s)) {}
    static Shot Take() { return support::Shot::Take(); }
    bool StatusLine() const { return Has("Batt:"); }
};

struct BatteryTest : ::testing::Test {
    HeadlessConfig config;
    std::vector<Shot> shots;
    // Run at each "snap" before the screen is taken (1-based snap number).
    std::function<void(uint32_t)> atSnap;

    void SetUp() override { Fresh(); }

    void Fresh() {
        shots.clear();
        atSnap = nullptr;
        config.settleMs = 500;
        config.onSnap = [this](uint32_t n) {
            shots.push_back(Shot::Take());
            if (atSnap) atSnap(n);
        };
        HeadlessResetForNewRun(config);
        InitDisplay();
        ParamsInit(false);
    }

    // The charger reports status from now on, and the firmware has read it.
    static void Charger(uint8_t status) {
        ChargerSimulation.status = status;
        ReadBatteryStatus();
    }

    // Runs body while the script plays; true when body returned before the
    // script and the settle time were over.
    bool Play(const std::string& script, const std::function<void()>& body) {
        return support::Play(config, script, body);
    }

    // A whole program run from the instrument switched off.
    void Run(const std::string& script) {
        support::Run(config, script);
    }

    // Each line at its y, centred at x 160 (odd widths round down).
    static void ExpectCentred(const Shot& shot, std::vector<std::pair<int32_t, std::string>> lines,
                              const std::string& what) {
        for (const auto& [y, text] : lines) {
            const Shot::Text* t = shot.Find(text);
            ASSERT_NE(t, nullptr) << what << ": \"" << text << "\" not on screen";
            EXPECT_EQ(t->y, y) << what << ": " << text;
            EXPECT_EQ(t->x + t->w / 2, 160) << what << ": " << text;
        }
    }

    // The manager screen's mode line drawn at (100, y) is highlighted: the
    // column just past its text, in the bottom row of the line, is inverted.
    static bool Highlighted(const Shot& shot, const std::string& text, int32_t y) {
        const Shot::Text* t = shot.Find(text);
        return t && t->x == 100 && t->y == y && shot.Pixel(t->x + t->w, y + 10) == 1;
    }
};
