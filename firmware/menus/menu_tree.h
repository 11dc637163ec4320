// The instrument's menus: the main menu (the home screen), the help menu and
// the typical-waveforms menu, and the small operations their items run.
#pragma once
#include "menu_engine.h"

extern const MenuTable MainMenuTable;
extern const MenuTable HelpMenuTable;
extern const MenuTable TypicalWaveformsMenuTable;

int32_t StartTdrItem(TextId id);
int32_t RecallShortcut(TextId id);
int32_t ToggleCableKind(TextId id);
void ShowCableKind(TextId id);
int32_t OtherFunction(TextId id);
int32_t RunHelpMenu(TextId id);
int32_t RunTypicalWaveformsMenu(TextId id);

// The help pages: item TextId -> page TextId, and the operation that shows
// a page (0 when the item has none).
TextId HelpPageFor(TextId item);
int32_t ShowHelpTopic(TextId id);

// Installs the main menu and its recall operation in the engine.
void MenuTreeInstall();
