// The menu engine: one loop, MenuRun, runs every menu of the instrument from
// a constant MenuTable. UP and DOWN move the selection bar (wrapping round at
// both ends), ENTER runs the item's operation, F1..F4 the soft keys', HELP
// shows the item's help, POWER leaves and ESC leaves a submenu.
//
// A submenu is nothing but an operation that calls MenuRun on another table.
// While an operation runs, the MenuStack holds the menu and item of its
// level, so the menu comes back with the same item selected; a nonempty
// stack is also what tells a submenu from the top-level menu.
#pragma once
#include "../state_copy.h"
#include "../display/text_table.h"
#include <array>
#include <cstdint>

// Called with the TextId of its item or soft key. 0: done, the menu is
// redrawn; nonzero: a submenu closes (MenuRun answers 1), the top-level menu
// redraws. An operation that runs a submenu answers that MenuRun's result.
using MenuOperation = int32_t (*)(TextId id);
// Called with the item's TextId each time the item is about to be highlighted.
using MenuFocusOperation = void (*)(TextId id);

struct SoftKeySlot {
    uint16_t label;               // TextId; 0 = no label
    MenuOperation operation;      // or nullptr
};

struct MenuItem {
    int16_t x;                    // left edge of the text; 0 ends the list
    int16_t y;                    // > 0 absolute row; < 0 -y * FontHeight + 1 below the previous shown item; 0 ends the list
    uint16_t text;                // label, argument of the operations, key of the visibility
    MenuFocusOperation focus;     // or nullptr
    MenuOperation enter;          // or nullptr: "UNDER CONSTRUCTION"
    uint16_t helpTitle;
    uint16_t helpBody;            // 0 = no help
};

// Items end with an item whose x or y is 0. The first item has an absolute
// y, and at least one item is visible.
struct MenuTable {
    uint16_t title;               // TextId centred at the top; 0 = none
    uint16_t body;                // rich text under the title; 0 = none
    std::array<SoftKeySlot, 4> softKeys;   // F1..F4
    const MenuItem* items;
};

// The end of an item list.
constexpr MenuItem MenuEnd = {0, 0, 0, nullptr, nullptr, 0, 0};

struct MenuLevel {
    const MenuTable* menu;
    int8_t item;
};
constexpr size_t MenuStackCapacity = 16;
extern std::array<MenuLevel, MenuStackCapacity> MenuStack;
extern uint8_t MenuStackDepth;
// The result of the last operation the engine ran.
extern int32_t MenuResult;

// The home menu that RunMainMenu runs and the operation RCL runs in it. The
// menu tree installs them; with no home menu RunMainMenu returns at once.
extern const MenuTable* MainMenu;
extern MenuOperation MainMenuRecall;

// 1 on POWER or when an operation closed this submenu, 0 when ESC closed it.
// The top-level menu never answers 0.
uint8_t MenuRun(const MenuTable& menu, int32_t startItem);
void DrawMenu(const MenuTable& menu);
int32_t MenuItemCount(const MenuTable& menu);
// The pixel row of the item, by the layout rule of DrawMenu.
int32_t MenuItemY(const MenuTable& menu, int32_t index);
bool MenuItemVisible(TextId id);
// The placeholder screen for an item without an operation, until ESC.
void UnderConstruction();
// Runs the home menu until it answers nonzero (POWER).
void RunMainMenu();

void MenuEngineResetForNewRun();
void MenuEngineCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
