// The two full-screen dialogs of the whole firmware: a message box and a
// yes/no confirmation box. Both take TextIds, so every message exists in all
// languages, and neither restores the screen: the caller redraws its own
// screen afterwards.
#pragma once
#include "../display/text_table.h"

// Title and rich-text body until ESC; every other key, POWER included, is
// ignored (switching off ends the box through the ESC the host sends after
// POWER). A body of 0 shows nothing and reads no key.
void MessageBox(TextId title, TextId body);

// Title, rich-text body and "YES" on F3, "NO" on F4. Answers 1 for F3, 0 for
// F4 or POWER; every other key, ESC included, is ignored.
int32_t ConfirmBox(TextId title, TextId body);

// Soft-key labels of the confirmation box.
