// An animated GIF of the LCD in virtual time, encoded with giflib: one frame
// per repaint that changed what the window shows (black while the
// instrument is off), each frame only the rectangle that changed, delays
// from virtual time, the LCD's exact colours, looping for ever.
//
// A state shown for less than GifMinFrameMs is folded into the next frame:
// common viewers stretch such short delays to a tenth of a second, which
// would slow the animation down.
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t GifMinFrameMs = 20;
constexpr uint32_t GifMaxScale = 10;

// Starts a new animation at virtual time 0; scale 1..GifMaxScale, each LCD
// pixel as scale x scale pixels.
void GifStart(uint32_t scale);
// The LCD as the window shows it now, at virtual time ms (non-decreasing).
void GifCapture(uint64_t ms);
// Ends the animation at virtual time endMs and answers the GIF file's bytes;
// false with a message if giflib failed.
bool GifFinish(uint64_t endMs, std::string& bytes, std::string& error);
