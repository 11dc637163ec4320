// Whole program runs under a key script, as the zolmar-headless tool runs
// them, with what the user saw at each "snap": the LCD cells, the texts and
// the depth of the menu chain. The last snap is added after the run, so it
// is the screen the script left behind.
#pragma once
#include "support/support.h"
#include "../../firmware/params/param_ids.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/menus/menu_engine.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

struct ShownText {
    int32_t x, y, w, h;
    std::string text;   // UTF-8
};

struct Snap {
    bool on = false;   // the LCD windows show the surface
    std::array<uint8_t, LcdWidth * LcdHeight> cells{};
    std::vector<ShownText> texts;
    uint8_t menuDepth = 0;

    uint32_t Pixel(int32_t x, int32_t y) const { return cells[static_cast<size_t>(y * LcdWidth + x)]; }

    // The text drawn last with its top-left corner at (x, y); empty if none.
    std::string TextAt(int32_t x, int32_t y) const {
        for (size_t i = texts.size(); i-- > 0;)
            if (texts[i].x == x && texts[i].y == y) return texts[i].text;
        return {};
    }
    bool Shows(const std::string& text) const {
        for (const ShownText& t : texts)
            if (t.text == text) return true;
        return false;
    }
    // The centred title of menus (row 11) and boxes (row 9).
    std::string Title() const {
        for (const ShownText& t : texts)
            if ((t.y == 9 || t.y == 11) && std::abs(t.x + t.w / 2 - 160) <= 1) return t.text;
        return {};
    }
    // Rows of the texts starting at column x whose box (and the column after
    // it) is mostly ink: the menu's selection bar. Plain text is mostly
    // background.
    std::vector<int32_t> HighlightedRows(int32_t x) const {
        std::vector<int32_t> rows;
        for (const ShownText& t : texts) {
            if (t.x != x) continue;
            int32_t ink = 0;
            for (int32_t y = t.y; y < t.y + t.h; ++y)
                for (int32_t c = t.x; c <= t.x + t.w; ++c) ink += Pixel(c, y) == 1;
            if (2 * ink > (t.w + 1) * t.h) rows.push_back(t.y);
        }
        return rows;
    }
};

inline Snap TakeSnap() {
    Snap s;
    s.on = ShownPage == 0;
    for (int32_t y = 0; y < LcdHeight; ++y)
        for (int32_t x = 0; x < LcdWidth; ++x) s.cells[static_cast<size_t>(y * LcdWidth + x)] = static_cast<uint8_t>(GetPixel(x, y));
    if (s.on)
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            s.texts.push_back({e.x, e.y, e.w, e.h, ScreenTextUtf8(e)});
        }
    s.menuDepth = MenuStackDepth;
    return s;
}

// PC language codes as the host answers them.
constexpr uint32_t PcEnglish = 0x09;
constexpr uint32_t PcGerman = 0x07;

struct Scenario {
    HeadlessConfig config;
    std::vector<Snap> snaps;
    // Called after each snap is taken, with its number (from 1), for what a
    // test wants to read or change at that moment.
    std::function<void(uint32_t)> atSnap;

    Scenario() {
        config.clock = {2026, 12, 18, 10, 0, 0};
        config.settleMs = 500;
    }

    void Run(const std::string& script) {
        if (!support::SetScript(config, script)) return;
        snaps.clear();
        config.onSnap = [this](uint32_t n) {
            snaps.push_back(TakeSnap());
            if (atSnap) atSnap(n);
        };
        HeadlessRun(config);
        snaps.push_back(TakeSnap());
    }
    const Snap& End() const { return snaps.back(); }
};

// Key script pieces.
inline std::string Repeat(const std::string& key, int32_t n) {
    std::string s;
    for (int32_t i = 0; i < n; ++i) s += " " + key;
    return s + " ";
}
// Switching on: the start-up picture, the self-test and the main menu.
inline const std::string PowerOn = "POWER wait:3000 ";
// Switching off: the firmware unwinds and the run loop drains the queue.
inline const std::string PowerOff = " POWER wait:3000 ";

// A text of the text table in a language, in UTF-8, whatever the current
// one. The rich-text layout codes (bytes below 32) stay as they are.
inline std::string TextIn(uint32_t language, TextId id) {
    const int32_t* saved = CurrentLanguage;
    const int32_t lang = static_cast<int32_t>(language);
    CurrentLanguage = &lang;
    const char* text = TextPointer(id);
    std::string bytes = text ? text : "";
    CurrentLanguage = saved;
    std::string utf8, run;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 32) {
            run += c;
            continue;
        }
        utf8 += CodePageToUtf8(run, LanguageSlotOf(language)) + c;
        run.clear();
    }
    return utf8 + CodePageToUtf8(run, LanguageSlotOf(language));
}
