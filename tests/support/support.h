// What the tests share: a fresh program run, a piece of firmware run under a
// key script, the texts of the screen-text log, snapshots of the screen, the
// key queue drained, and the languages of the language table.
//
// Include it as "support/support.h"; everything is inline, so a test folder
// needs nothing else in its build.
#pragma once
#include "headless.h"
#include "host.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/languages.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text_table.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace support {

// ---- runs ----

// Host and firmware as at program start, with config's clock and language.
inline void FreshRun(const HeadlessConfig& config) { HeadlessResetForNewRun(config); }

// Replaces config's script by the one parsed from text; a bad script fails
// the test.
inline bool SetScript(HeadlessConfig& config, const std::string& text) {
    std::string error;
    config.script.clear();
    const bool ok = ParseScript(text, config.script, error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

// Runs body while the script plays; true when body returned before the
// script and the settle time were over.
inline bool Play(HeadlessConfig& config, const std::string& script, const std::function<void()>& body) {
    if (!SetScript(config, script)) return false;
    return HeadlessCall(body, config);
}

// A whole program run from the instrument switched off.
inline void Run(HeadlessConfig& config, const std::string& script) {
    if (SetScript(config, script)) HeadlessRun(config);
}

// ---- the screen-text log ----

// The first entry showing utf8, or null.
inline const ScreenTextEntry* Find(const std::string& utf8) {
    for (size_t i = 0; i < ScreenTextCount(); ++i)
        if (ScreenTextUtf8(ScreenTextAt(i)) == utf8) return &ScreenTextAt(i);
    return nullptr;
}
inline bool OnScreen(const std::string& utf8) { return Find(utf8) != nullptr; }

// The entry drawn last at exactly (x, y), or null.
inline const ScreenTextEntry* EntryAt(int32_t x, int32_t y) {
    const ScreenTextEntry* found = nullptr;
    for (size_t i = 0; i < ScreenTextCount(); ++i)
        if (ScreenTextAt(i).x == x && ScreenTextAt(i).y == y) found = &ScreenTextAt(i);
    return found;
}
// Its text in UTF-8, or orElse.
inline std::string TextAt(int32_t x, int32_t y, const std::string& orElse = {}) {
    const ScreenTextEntry* e = EntryAt(x, y);
    return e ? ScreenTextUtf8(*e) : orElse;
}

// The raw bytes of the entries starting in a box, in drawing order, joined
// by '|'.
inline std::string BytesIn(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::string out;
    for (size_t i = 0; i < ScreenTextCount(); ++i) {
        const ScreenTextEntry& e = ScreenTextAt(i);
        if (e.x >= x && e.y >= y && e.x < x + w && e.y < y + h) out += (out.empty() ? "" : "|") + e.bytes;
    }
    return out;
}

// ---- snapshots ----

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
};

// Takes a Shot at every "snap" of config's script, into shots; then runs
// after (may be null) with the snap's number.
inline void SnapInto(HeadlessConfig& config, std::vector<Shot>& shots,
                     std::function<void(uint32_t)> after = nullptr) {
    config.onSnap = [&shots, after](uint32_t n) {
        shots.push_back(Shot::Take());
        if (after) after(n);
    };
}

// ---- the key queue ----

// Empties the queue the host fills; answers the codes in arrival order.
inline std::vector<uint32_t> DrainKeyQueue() {
    std::vector<uint32_t> codes;
    while (KeyEventQueue.head != KeyEventQueue.tail) {
        KeyEventQueue.tail = (KeyEventQueue.tail + 1) % static_cast<int32_t>(KeyEventQueue.slots.size());
        codes.push_back(KeyEventQueue.slots[static_cast<size_t>(KeyEventQueue.tail)]);
    }
    return codes;
}

// ---- languages ----

// The LANGUAGE option of every row of the language table, English first.
inline std::vector<int32_t> AllLanguages() {
    std::vector<int32_t> out;
    for (const LanguageRow& row : LanguageTable) out.push_back(static_cast<int32_t>(row.name));
    return out;
}
// The PC language ids of the rows, English first.
inline std::vector<uint32_t> AllPcLanguages() {
    std::vector<uint32_t> out;
    for (const LanguageRow& row : LanguageTable) out.push_back(row.pcLanguage);
    return out;
}

}  // namespace support
