// The seventeen front-panel keys, listed once. Every table that needs a key
// (PC key mapping, script names, button layout, bitmaps) is derived from here.
#pragma once
#include "../../firmware/host_ops.h"
#include <array>
#include <cstdint>
#include <string_view>

enum class KeyKind : uint8_t { Single, RepeatLong };

// PC keys that are matched by key code rather than by character.
enum class PcKey : uint8_t { None, F1, F2, F3, F4, F12, Backspace, Up, Down, Left, Right, Enter, Escape, LetterR, LetterM, LetterT, LetterC, LetterS };

struct FrontPanelKey {
    uint8_t index;               // its HostKeyCode
    std::string_view face;       // legend on the key
    std::string_view name;       // token in key scripts
    int16_t x, y, width, height; // client pixels of the main window
    uint16_t releasedBitmap, pressedBitmap;
    KeyKind kind;
    std::array<PcKey, 2> pcKeys;
    std::array<char, 2> chars;
};

constexpr std::array<FrontPanelKey, HostKeyCount> FrontPanelKeyTable = {{
    // index           face             name      x    y    w   h  bitmaps   kind                 PC keys                              characters
    {HostKeyPower,     "POWER",          "POWER",  272, 10,  36, 22, 100, 200, KeyKind::Single,     {PcKey::F12, PcKey::None},           {0, 0}},
    {HostKeyF1,        "F1 / 1",         "F1",     32,  290, 36, 36, 101, 201, KeyKind::Single,     {PcKey::F1, PcKey::None},            {'1', 0}},
    {HostKeyF2,        "F2 / 2 abc",     "F2",     112, 290, 36, 36, 102, 202, KeyKind::Single,     {PcKey::F2, PcKey::None},            {'2', 0}},
    {HostKeyF3,        "F3 / 3 def",     "F3",     192, 290, 36, 36, 103, 203, KeyKind::Single,     {PcKey::F3, PcKey::None},            {'3', 0}},
    {HostKeyF4,        "F4 / DEL",       "F4",     272, 290, 36, 36, 104, 204, KeyKind::Single,     {PcKey::F4, PcKey::Backspace},       {0, 0}},
    {HostKeyRange,     "RANGE / 4 ghi",  "RANGE",  32,  335, 36, 36, 105, 205, KeyKind::Single,     {PcKey::LetterR, PcKey::None},       {'4', 0}},
    {HostKeyUp,        "UP / 5 jkl",     "UP",     112, 335, 36, 36, 106, 206, KeyKind::RepeatLong, {PcKey::Up, PcKey::None},            {'5', 0}},
    {HostKeySmooth,    "SMOOTH / 6 mno", "SMOOTH", 192, 335, 36, 36, 107, 207, KeyKind::Single,     {PcKey::LetterM, PcKey::None},       {'6', 0}},
    {HostKeyEsc,       "ESC",            "ESC",    272, 335, 36, 36, 108, 208, KeyKind::Single,     {PcKey::Escape, PcKey::None},        {0, 0}},
    {HostKeyLeft,      "LEFT / 7 pqrs",  "LEFT",   32,  380, 36, 36, 109, 209, KeyKind::RepeatLong, {PcKey::Left, PcKey::None},          {'7', 0}},
    {HostKeyHelp,      "? / 8 tuv",      "HELP",   112, 380, 36, 36, 110, 210, KeyKind::Single,     {PcKey::None, PcKey::None},          {'8', '?'}},
    {HostKeyRight,     "RIGHT / 9 wxyz", "RIGHT",  192, 380, 36, 36, 111, 211, KeyKind::RepeatLong, {PcKey::Right, PcKey::None},         {'9', 0}},
    {HostKeyEnter,     "ENTER",          "ENTER",  272, 380, 36, 36, 112, 212, KeyKind::Single,     {PcKey::Enter, PcKey::None},         {0, 0}},
    {HostKeySto,       "STO",            "STO",    32,  425, 36, 36, 113, 213, KeyKind::Single,     {PcKey::LetterT, PcKey::None},       {0, 0}},
    {HostKeyDown,      "DOWN / 0 space", "DOWN",   112, 425, 36, 36, 114, 214, KeyKind::RepeatLong, {PcKey::Down, PcKey::None},          {'0', 0}},
    {HostKeyRcl,       "RCL",            "RCL",    192, 425, 36, 36, 115, 215, KeyKind::Single,     {PcKey::LetterC, PcKey::None},       {0, 0}},
    {HostKeyStartStop, "START/STOP",     "START",  272, 425, 36, 36, 116, 216, KeyKind::Single,     {PcKey::LetterS, PcKey::None},       {0, 0}},
}};

// The ON lamp's picture on the panel (lamp_on.png, drawn while the
// instrument is on), in panel pixels.
constexpr int16_t OnLampX = 152, OnLampY = 15, OnLampSize = 13;

// What the keyboard map and the tooltips call a PC key, by PcKey.
constexpr std::array<std::string_view, 18> PcKeyNames = {
    "", "F1", "F2", "F3", "F4", "F12", "Backspace", "Up", "Down", "Left", "Right", "Enter", "Esc", "R", "M", "T", "C", "S",
};
static_assert(PcKeyNames.size() == size_t(PcKey::LetterS) + 1);

// A held RepeatLong key sends its long-press code (100 + index) from this
// press count on.
constexpr uint32_t LongPressCount = 8;
constexpr uint32_t LongPressCodeBase = HostKeyLongPress;

constexpr bool KeyTableInCodeOrder() {
    for (size_t i = 0; i < FrontPanelKeyTable.size(); ++i)
        if (FrontPanelKeyTable[i].index != i) return false;
    return true;
}
static_assert(KeyTableInCodeOrder(), "one row per HostKeyCode, in code order");

// The queue code of a key button's press count, or -1 for none (Single:
// only the first count; RepeatLong: the long-press code from LongPressCount).
int KeyButtonCode(uint32_t index, uint32_t count);
// Puts KeyButtonCode into the queue, if any.
void KeyButtonEvent(uint32_t index, uint32_t count);
// A HostKeyCode a key button can send: a key index or a long-press code.
bool IsHostKeyCode(uint32_t code);

// The key a PC key or character presses, or -1.
int KeyForPcKey(PcKey key);
int KeyForChar(char c);
// The key a script name names, or -1.
int KeyForName(std::string_view name);
