// Message and confirmation boxes: which keys end them and what they show.
#include "menus_fixture.h"
#include "../../firmware/keypad/keypad.h"
#include "../../firmware/menus/boxes.h"
#include <string>

namespace {

using Boxes = MenusTest;

TEST_F(Boxes, AMessageBoxEndsOnEscOnly) {
    // The key after ESC is still there for the caller.
    KeyCode after = KeyNone;
    bool drawn = false;
    config.onSnap = [&](uint32_t) {
        const ScreenTextEntry* title = FindOnScreen("SETUP MEMORY FULL");
        drawn = title && title->y == 9 && title->x + title->w / 2 == 160;
    };
    ASSERT_TRUE(PlayKeys("snap POWER F3 F4 ENTER HELP ESC F1", [&] {
        MessageBox(Text::SetupMemoryFull, Text::DeleteSomeSetups);
        after = GetKey();
    }));
    EXPECT_TRUE(drawn);
    EXPECT_EQ(after, KeyF1);

    // POWER alone does not end it; switching off does, with the ESC that
    // follows the POWER.
    Fresh();
    EXPECT_FALSE(PlayKeys("POWER POWER", [] { MessageBox(Text::SetupMemoryFull, Text::DeleteSomeSetups); }));
    Fresh();
    EXPECT_TRUE(PlayKeys("POWER", [] { MessageBox(Text::SetupMemoryFull, Text::DeleteSomeSetups); }, true));
}

TEST_F(Boxes, AMessageBoxWithoutBodyShowsNothingAndReadsNoKey) {
    FillRect(100, 100, 10, 10, 1);
    const size_t texts = ScreenTextCount();
    KeyCode first = KeyNone;
    ASSERT_TRUE(PlayKeys("ESC", [&] {
        MessageBox(Text::SetupMemoryFull, 0);
        first = GetKey();
    }));
    EXPECT_EQ(first, KeyEsc);
    EXPECT_EQ(GetPixel(105, 105), 1u);
    EXPECT_EQ(ScreenTextCount(), texts);
    EXPECT_FALSE(OnScreen("SETUP MEMORY FULL"));
}

TEST_F(Boxes, AConfirmBoxAnswersF3YesF4AndPowerNo) {
    struct Case {
        const char* keys;
        int32_t answer;
    } cases[] = {
        {"F3", 1},
        {"F4", 0},
        {"POWER", 0},
        {"ESC ENTER F1 F2 HELP F3", 1},   // ESC and the rest are ignored
        {"ESC ESC POWER", 0},
    };
    for (const Case& c : cases) {
        Fresh();
        int32_t answer = -1;
        ASSERT_TRUE(PlayKeys(c.keys, [&] { answer = ConfirmBox(Text::Delete, Text::DeleteResultQuestion); })) << c.keys;
        EXPECT_EQ(answer, c.answer) << c.keys;
    }
    Fresh();
    EXPECT_FALSE(PlayKeys("ESC ENTER", [] { ConfirmBox(Text::Delete, Text::DeleteResultQuestion); }));
}

TEST_F(Boxes, AConfirmBoxLabelsYesAndNo) {
    bool labelled = false;
    config.onSnap = [&](uint32_t) {
        const ScreenTextEntry* yes = FindOnScreen("YES");
        const ScreenTextEntry* no = FindOnScreen("NO");
        // Soft key 3 spans x 160..236, soft key 4 x 239..315.
        labelled = OnScreen("DELETE") && yes && no && yes->x >= 160 && yes->x + yes->w <= 237 && no->x >= 239 &&
                   no->x + no->w <= 316;
    };
    ASSERT_TRUE(PlayKeys("snap F4", [] { ConfirmBox(Text::Delete, Text::DeleteResultQuestion); }));
    EXPECT_TRUE(labelled);
}

}  // namespace
