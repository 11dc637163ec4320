// Shared set-up for the battery tests: a fresh program run with the simulated
// charger, a way to run a battery screen while a key script plays, and
// snapshots of what the screen showed at each "snap" of the script.
#pragma once
#include "headless.h"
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

// What the screen showed at one moment: its texts and its pixels.
struct Shot {
    struct Text {
        std::string text;
        int32_t x, y, w;
    };
    std::vector<Text> texts;
    std::vector<uint8_t> pixels;

    static Shot Take() {
        Shot s;
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            s.texts.push_back({ScreenTextUtf8(e), e.x, e.y, e.w});
        }
        for (int32_t y = 0; y < LcdHeight; ++y)
            for (int32_t x = 0; x < LcdWidth; ++x) s.pixels.push_back(static_cast<uint8_t>(GetPixel(x, y)));
        return s;
    }
    const Text* Find(const std::string& text) const {
        for (const Text& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    bool Has(const std::string& text) const { return Find(text) != nullptr; }
    uint32_t Pixel(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * LcdWidth + x)]; }
    // The status line's battery label is on screen.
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
        std::string error;
        config.script.clear();
        EXPECT_TRUE(ParseScript(script, config.script, error)) << error;
        return HeadlessCall(body, config);
    }

    // A whole program run from the instrument switched off.
    void Run(const std::string& script) {
        std::string error;
        config.script.clear();
        ASSERT_TRUE(ParseScript(script, config.script, error)) << error;
        HeadlessRun(config);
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
