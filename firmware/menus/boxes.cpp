// Message and confirmation boxes.
#include "boxes.h"
#include "../display/draw.h"
#include "../display/rich_text.h"
#include "../display/text.h"
#include "../keypad/keypad.h"

namespace {

// Draws over the whole screen and reads no key; the two boxes differ only in how they wait
// afterwards.
void DrawBox(TextId title, TextId body) {
    ClearScreen();
    GotoXY(160, 9);
    PrintTextCentred(title);
    RenderRichText(body);
}

}  // namespace

void MessageBox(TextId title, TextId body) {
    // MenuRun passes an item's helpBody unchecked, so this test keeps HELP from opening an empty
    // box.
    if (body == 0) return;
    DrawBox(title, body);
    while (GetKey() != KeyEsc) {
    }
}

int32_t ConfirmBox(TextId title, TextId body) {
    DrawBox(title, body);
    DrawSoftKey(3, Text::Yes);
    DrawSoftKey(4, Text::No);
    for (;;) {
        KeyCode key = GetKey();
        if (key == KeyF3) return 1;
        // POWER counts as NO, so switching off cannot confirm the question.
        if (key == KeyF4 || key == KeyPower) return 0;
    }
}
