// Key scripts and start clocks as the headless tool and the web page take
// them: one parser for both hosts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "../../firmware/host_ops.h"

// Script timing: a press is one mouse click and takes 100 ms unless the
// script says otherwise; a hold repeats as the key button's timer does.
constexpr uint32_t ScriptPressMs = 100;
constexpr uint32_t HoldFirstRepeatMs = 500;
constexpr uint32_t HoldRepeatMs = 100;

struct ScriptStep {
    // Press: one click, then ms before the next step (0: ScriptPressMs).
    // Tap: one click with no time before the next step.
    // Long: the long-press code alone, as a held auto-repeat key sends it,
    // then ms before the next step.
    enum class Kind { Press, Wait, Hold, Snap, Tap, Long } kind;
    uint32_t key = 0;   // key index for Press, Tap, Long and Hold
    uint32_t ms = 0;    // see Kind; for Wait and Hold their duration
};

// The virtual time a step takes before the next one starts.
constexpr uint32_t ScriptStepMs(const ScriptStep& step) {
    switch (step.kind) {
    case ScriptStep::Kind::Press: return step.ms != 0 ? step.ms : ScriptPressMs;
    case ScriptStep::Kind::Long:
    case ScriptStep::Kind::Wait:
    case ScriptStep::Kind::Hold: return step.ms;
    case ScriptStep::Kind::Tap:
    case ScriptStep::Kind::Snap: return 0;
    }
    return 0;
}

// Parses a key script (whitespace-separated tokens) and appends its steps.
// On a bad token answers false with a message that names it.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

// "YYYY-MM-DD hh:mm:ss", a real date in 2000..2099.
bool ParseClock(std::string_view text, PcLocalTime& clock);
