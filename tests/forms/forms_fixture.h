// Shared set-up for the settings-form tests: a fresh program run with the
// parameter store built, a way to run a form under a key script, and what
// the screen shows at the form's places.
#pragma once
#include "support/support.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/firmware.h"
#include "../../firmware/params/forms.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

struct FormsTest : ::testing::Test {
    HeadlessConfig config;

    void SetUp() override { Fresh(); }

    void Fresh() {
        config.settleMs = 5000;   // room for the messages that stay up for seconds
        config.onSnap = nullptr;
        HeadlessResetForNewRun(config);
        SetClockFromPc();
        InitDisplay();
        ParamsInit(false);
    }

    // Runs body while the script plays; true when body returned before the
    // script and the settle time were over. POWER reaches the firmware as a
    // single key, not as the switch-off sequence.
    bool Play(const std::string& script, const std::function<void()>& body) {
        config.powerIsAKey = true;
        return support::Play(config, script, body);
    }

    // FormRun under the script; -1 when the form was still open at the end.
    int32_t PlayForm(const std::string& script, TextId title, const uint32_t* rows, uint32_t mode = 0) {
        int32_t result = -1;
        if (!Play(script, [&] { result = FormRun(title, rows, mode); })) return -1;
        return result;
    }
    int32_t PlayGeneralSettings(const std::string& script) {
        return PlayForm(script, ParamIdGeneralSettings, ParamGroupRows(ParamFind(ParamIdGeneralSettings)));
    }

    // The text drawn last at exactly (x, y), in UTF-8; empty when none.
    static std::string TextAt(int32_t x, int32_t y) { return support::TextAt(x, y); }
    static const ScreenTextEntry* EntryAt(int32_t x, int32_t y) { return support::EntryAt(x, y); }
    static std::string Title() {
        for (size_t i = 0; i < ScreenTextCount(); ++i)
            if (ScreenTextAt(i).y == 9) return ScreenTextUtf8(ScreenTextAt(i));
        return {};
    }
    // A text of the table in the current language, in UTF-8.
    static std::string Text(TextId id) {
        char bytes[256];
        GetText(bytes, sizeof bytes, id);
        return CodePageToUtf8(bytes, LanguageSlot());
    }

    static int32_t RowTop(int32_t row) { return FormFirstRowTop + FormRowPitch * row; }
    static std::string Label(int32_t row) { return TextAt(FormLabelX, RowTop(row)); }
    static std::string Value(int32_t row) { return TextAt(FormValueX, RowTop(row)); }
    // The selection mark inverts the label's box, one column wider than the
    // label: that column is ink exactly when the row is selected.
    static bool Marked(int32_t row, TextId label) {
        return GetPixel(FormLabelX + static_cast<int32_t>(TextWidth(label)), RowTop(row) + 5) == 1;
    }
};
