// The menu engine.
#include "menu_engine.h"
#include "boxes.h"
#include "../display/draw.h"
#include "../display/rich_text.h"
#include "../display/text.h"
#include "../keypad/keypad.h"

std::array<MenuLevel, MenuStackCapacity> MenuStack = {};
uint8_t MenuStackDepth = 0;
int32_t MenuResult = 0;
const MenuTable* MainMenu = nullptr;
MenuOperation MainMenuRecall = nullptr;

namespace {

// Being nonzero, it closes a submenu after the placeholder screen; the top-level menu, whose stack
// is empty, just redraws.
constexpr int32_t ResultUnderConstruction = -2;

// One zero coordinate is enough to end the list, so no real item can stand at column 0 or row 0.
bool IsEnd(const MenuItem& item) { return item.x == 0 || item.y == 0; }

// The running row after item, given the row after the items before it.
int32_t NextRow(const MenuItem& item, int32_t y) {
    if (item.y > 0) return item.y;
    // A relative item that is hidden adds nothing, so the items below it close up. An item with y
    // -1 after row 26 lands on 27 + FontHeight.
    if (item.y < 0 && MenuItemVisible(item.text)) return y + 1 - item.y * FontHeight;
    return y;
}

// Inverts the bar, so a second call on the same item takes it off again; MenuRun calls it in pairs
// around GetKey.
void Highlight(const MenuTable& menu, int32_t index) {
    const MenuItem& item = menu.items[index];
    if (item.text == 0) return;
    InvertTextBar(item.x, MenuItemY(menu, index), static_cast<int32_t>(TextWidth(item.text)) + 1, FontHeight);
}

// Runs the operation of ENTER or F1..F4 for the item; answers its result.
int32_t RunOperation(const MenuTable& menu, int32_t index, KeyCode key) {
    // Deeper nesting than the stack holds would be a loop in the tables:
    // the operation does not run.
    if (MenuStackDepth >= MenuStackCapacity) return 0;
    // Pushed before the operation runs, so that a MenuRun inside it finds a nonzero depth. The
    // index is kept as int8_t, which limits a table to items 0..127.
    MenuStack[MenuStackDepth++] = {&menu, static_cast<int8_t>(index)};
    const MenuItem& item = menu.items[index];
    int32_t result = 0;
    if (key == KeyEnter) {
        if (item.enter) {
            result = item.enter(item.text);
        } else {
            UnderConstruction();
            result = ResultUnderConstruction;
        }
    } else {
        const SoftKeySlot& slot = menu.softKeys[key - KeyF1];
        // MenuRun lets only ENTER and F1..F4 through, so key - KeyF1 is a slot index from 0 to 3.
        // A slot without an operation answers 0 and the menu is just redrawn.
        if (slot.operation && MenuItemVisible(slot.label)) result = slot.operation(slot.label);
    }
    // The depth is back at this menu's own level before MenuRun tests it, so a nonzero depth there
    // means that this menu is itself a submenu.
    --MenuStackDepth;
    return result;
}

}  // namespace

// Layout, drawing, selection and soft keys all ask this one function, so they agree on what is
// shown. It answers true for every id.
bool MenuItemVisible(TextId) { return true; }

int32_t MenuItemCount(const MenuTable& menu) {
    int32_t n = 0;
    while (!IsEnd(menu.items[n])) ++n;
    return n;
}

int32_t MenuItemY(const MenuTable& menu, int32_t index) {
    int32_t y = 0;
    // Relative rows build on the rows before them, so the walk starts at item 0. It shares NextRow
    // with DrawMenu; with a rule of its own the bar would miss the text.
    for (int32_t i = 0; i <= index && !IsEnd(menu.items[i]); ++i) y = NextRow(menu.items[i], y);
    return y;
}

void DrawMenu(const MenuTable& menu) {
    ClearScreen();
    if (menu.title != 0) {
        GotoXY(160, 11);
        PrintTextCentred(menu.title);
    }
    RenderRichText(menu.body);
    int32_t y = 0;
    for (const MenuItem* item = menu.items; !IsEnd(*item); ++item) {
        // The row advances before the visibility test, so a hidden item with an absolute row still
        // places the items below it.
        y = NextRow(*item, y);
        if (!MenuItemVisible(item->text)) continue;
        GotoXY(static_cast<uint32_t>(item->x), static_cast<uint32_t>(y));
        PrintText(item->text);
    }
    for (int32_t k = 1; k <= 4; ++k) {
        const SoftKeySlot& slot = menu.softKeys[static_cast<size_t>(k - 1)];
        if (slot.label != 0 && MenuItemVisible(slot.label)) DrawSoftKey(k, slot.label);
    }
}

uint8_t MenuRun(const MenuTable& menu, int32_t startItem) {
    // The loop acts on a key first and reads the next one at its end, so KeyNone makes the first
    // pass only place the highlight.
    KeyCode key = KeyNone;
    DrawMenu(menu);
    int32_t count = MenuItemCount(menu);
    int32_t item = startItem < 0 || startItem >= count ? 0 : startItem;
    while (item + 1 < count && !MenuItemVisible(menu.items[item].text)) ++item;
    for (;;) {
        if (&menu == MainMenu && key == KeyRcl && MainMenuRecall) {
            MainMenuRecall(0);
            DrawMenu(menu);
        }
        if (key == KeyEnter || (key >= KeyF1 && key <= KeyF4)) {
            MenuResult = RunOperation(menu, item, key);
            // Closes submenus level by level: this 1 becomes the result of the operation that ran
            // the submenu, and the menu above tests it in turn.
            if (MenuResult != 0 && MenuStackDepth != 0) return 1;
            DrawMenu(menu);
        }
        if (key == KeyPower) return 1;
        if (key == KeyHelp) {
            MessageBox(menu.items[item].helpTitle, menu.items[item].helpBody);
            DrawMenu(menu);
        }

        int32_t step = 1;
        if (key == KeyUp || key == KeyUpLong) {
            --item;
            step = -1;
        } else if (key == KeyDown || key == KeyDownLong) {
            ++item;
        }
        // Wraps round at both ends and skips hidden items in the direction
        // of travel; bounded, since a table must show one item at least.
        for (int32_t tries = 0; tries <= count; ++tries) {
            // With 16 items, DOWN on item 15 gives 16, which becomes 0, and UP on item 0 gives -1,
            // which becomes 15.
            if (item < 0) item = count - 1;
            else if (item >= count) item = 0;
            if (count == 0 || MenuItemVisible(menu.items[item].text)) break;
            item += step;
        }
        // In an empty table the wrap gives count - 1 = -1, which must not be used as an index.
        if (item < 0) item = 0;

        // Runs on every pass, so whatever the operation prints comes back after DrawMenu has
        // cleared the screen.
        if (menu.items[item].focus) menu.items[item].focus(menu.items[item].text);
        Highlight(menu, item);
        key = GetKey();
        Highlight(menu, item);
        if (key == KeyEsc) {
            if (MenuStackDepth == 0) key = KeyNone;
            else return 0;
        }
    }
}

void UnderConstruction() {
    ClearScreen();
    GotoXY(160, 120);
    PrintTextCentred(Text::UnderConstruction);
    while (GetKey() != KeyEsc) {
    }
}

void RunMainMenu() {
    if (!MainMenu) return;
    while (MenuRun(*MainMenu, 0) == 0) {
    }
}

static ModuleState<MenuStack, MenuStackDepth, MenuResult> MenuEngineState;

void MenuEngineResetForNewRun() { MenuEngineState.Reset(); }

// The main menu stays installed from one run to the next (the power-on
// installs it again).
void MenuEngineCopyState(StateCopyOp op) {
    MenuEngineState.Copy(op);
    CopyState<MainMenu, MainMenuRecall>(op);
}
