// The palette indexes the TDR screens draw with. The palette repeats red,
// green and blue at 13..15, so the screen's status colours stay distinct
// indexes from the traces' own.
#pragma once
#include <cstdint>

namespace TdrColour {
constexpr uint32_t Black = 1;
constexpr uint32_t Green = 3;
constexpr uint32_t Blue = 4;
constexpr uint32_t BarGrey = 11;
constexpr uint32_t ArrowGrey = 12;
constexpr uint32_t Red = 13;
constexpr uint32_t StatusGreen = 14;
constexpr uint32_t StatusBlue = 15;
}  // namespace TdrColour
