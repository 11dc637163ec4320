// The headless back-end: the firmware behind a virtual clock.
//
// The pump never sleeps. Each call advances virtual time to the next due
// event (the 50-ms tick, the 1-s tick, a DelayMs timer, the next script step)
// and dispatches everything due then, so a run is reproducible to the byte
// and an hour of instrument time passes in a fraction of a second.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "../../firmware/host_ops.h"
#include "key_script.h"

// The most virtual time a run's key scripts may take: 10 days.
constexpr uint64_t HeadlessMaxScriptMs = ScriptMaxMs;

struct HeadlessConfig {
    std::vector<ScriptStep> script;
    std::string moviePath;          // played once before the script; empty for none
    uint32_t pcLanguage = 0;        // as GetPcLanguage answers it
    PcLocalTime clock{2026, 1, 1, 12, 0, 0};
    uint32_t settleMs = 1000;       // virtual time after the script
    bool confirmAnswer = true;      // how the movie's Yes/No box is answered
    // A movie still playing this long after the start is stopped there, as
    // at the end of its file, and the script follows (0: no limit).
    uint64_t movieMaxMs = 0;
    uint32_t startTickCount = 0;    // TickCount at program start
    std::function<void(uint32_t number)> onSnap;   // each "snap", numbered from 1
    std::function<void(uint64_t ms)> onRepaint;    // each repaint of the LCD window, at virtual ms
    // For HeadlessCall: a piece of firmware run on its own sees POWER as one
    // key, not as the switch-off sequence of a running instrument.
    bool powerIsAKey = false;
    // After the reset, before the run loop starts: for state the run begins
    // with, such as a memory image.
    std::function<void()> onStart;
    // Start at the moment HeadlessKeepPowerOn kept, as if this run had got
    // there itself, when this config is the kept run's with steps added to
    // its script (and no onStart); otherwise the run starts from scratch.
    bool fromKeptPowerOn = false;
};

// A whole program run from scratch: host and firmware state reset, the run
// loop with the instrument off, the movie, the script, the settle time.
void HeadlessRun(const HeadlessConfig& config);

// Runs config until the instrument, switched on by its script, has done the
// power-on steps and is about to show the main menu, and keeps the whole
// host and firmware state of that moment for runs with fromKeptPowerOn.
// False (nothing kept) if the run ended first.
bool HeadlessKeepPowerOn(const HeadlessConfig& config);

// Resets host and firmware state for a new program run under config (clock
// and language), without running anything.
void HeadlessResetForNewRun(const HeadlessConfig& config);

// Runs body, a piece of firmware code, as if the instrument were on, while
// the script plays; no reset. Answers true if body returned before the
// script and the settle time were over. config.powerIsAKey isolates body
// from the switch-off sequence.
bool HeadlessCall(const std::function<void()>& body, const HeadlessConfig& config);

// Virtual milliseconds since the last reset.
uint64_t HeadlessNowMs();
// The virtual time at which the firmware last looked for a key (see
// KeyLookCount in host.h; 0 before it ever did).
uint64_t HeadlessLastKeyWaitMs();

// Counts of platform work, for tests and benchmarks.
uint64_t HeadlessPumpCount();
uint64_t HeadlessRepaintCount();
// The text of the last warning box since the reset ("" for none); the
// headless host shows none and answers as if OK was pressed.
const std::string& HeadlessLastWarning();

// The LCD as the window shows it (black while the instrument is off), as a
// 320 x 240 RGB PNG: encoded into out, or written to path whole (the old
// file stays as it was when the write fails).
bool EncodeLcdPng(std::vector<uint8_t>& out, std::string& error);
bool WriteLcdPng(const std::string& path, std::string& error);

// The texts on the screen, one JSON object per line; nothing while off.
std::string ScreenTextJsonLines();
