// Driving the whole firmware from untrusted bytes, shared by the fuzz targets
// and the monkey test.
//
// A key stream is a byte string in which every byte is one step a user could
// take: a press of one of the seventeen keys, a hold of an arrow key, or a
// wait. No byte is invalid, so a fuzzer or a random generator reaches the
// firmware with every input instead of being stopped by a parser.
//
// After the input, a closing sequence checks what a user would notice: POWER
// switches a running instrument off and a switched-off one on into the main
// menu, and the clock in the status line runs.
#pragma once
#include "headless.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte b: op = b & 0x1f, arg = b >> 5 (0..7).
//   op 0, arg 0       POWER (rare, so that a stream gets deep into the menus)
//   op 0, arg 1..6    wait 1 s
//   op 0, arg 7       wait 16 min (past the default automatic power-off)
//   op 1..16          press the key of that index (F1 .. START/STOP)
//   op 17..20         hold UP, LEFT, RIGHT or DOWN for 300 + 300 * arg ms
//                     (long-press codes from 1100 ms on)
//   op 21             wait 200 << arg ms
//   op 22..31         press ENTER, ENTER, DOWN, UP, RIGHT, LEFT, ESC, F3, F4
//                     or HELP (the keys that move through screens)
// Steps are appended while the script's duration (a press counts 100 ms)
// stays within maxMs.
std::vector<ScriptStep> KeyBytesToScript(const uint8_t* data, size_t size, uint64_t maxMs);

// A fresh program run at a fixed clock whose script begins by switching the
// instrument on and waiting for the main menu; append to its script.
HeadlessConfig SwitchedOnConfig();

// Runs config (its movie, then its script) from a fresh program run, then
// the closing sequence. Answers an empty string when the instrument behaved,
// otherwise what went wrong, for a test message or a fuzzer's crash report.
// The check takes over config.settleMs; config.onSnap still sees the snaps
// of config.script, numbered as usual.
std::string RunAndCheckPowerCycle(HeadlessConfig config);

// The quicker check of the fuzz targets: one look, one POWER press, then two
// looks 2 s apart that must find the other state: off, or the main menu with
// its clock running. One power-on less per input.
std::string RunAndCheckPowerPress(HeadlessConfig config);
