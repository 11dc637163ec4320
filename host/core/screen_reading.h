// The texts on the LCD as a screen reader should hear them: the status line
// apart, the rest in reading order, the soft-key labels last with their key.
// Made from the screen-text log the firmware keeps while it draws, so it is
// in the language the screen is in.
#pragma once
#include <string>
#include <vector>

struct ScreenReadingLine {
    std::string text;           // UTF-8, spaces collapsed
    bool highlighted = false;   // shown inverted: the chosen item of a list
    bool operator==(const ScreenReadingLine&) const = default;
};

struct ScreenReading {
    std::string statusLine;   // date, battery and memory figures
    std::vector<ScreenReadingLine> lines;
    bool operator==(const ScreenReading&) const = default;
};

// What the screen shows now.
ScreenReading ReadScreen();
