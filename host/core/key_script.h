// Key scripts and start clocks as the headless tool and the web page take
// them: one parser for both hosts.
#pragma once
#include <cstdint>
#include <limits>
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

// A key script as it runs; a new run starts from `= {}`.
constexpr uint64_t ScriptNever = std::numeric_limits<uint64_t>::max();
struct ScriptRunner {
    size_t index = 0;      // the next step
    uint64_t stepAt = 0;   // when it is due
    uint32_t snapNumber = 0;
    // The key a "hold" step keeps down; no step runs until it is let go.
    bool holding = false;
    uint32_t holdKey = 0;
    uint32_t holdCount = 0;
    uint64_t holdNextAt = ScriptNever;
    uint64_t holdEndAt = ScriptNever;
};

// Runs every step due at `now`; a step that takes time schedules the next.
// While a movie plays the script waits: the movie alone drives the
// instrument. A snap step passes its number and time to `snap`.
void RunDueScriptSteps(ScriptRunner& run, const std::vector<ScriptStep>& steps, uint64_t now, bool (*moviePlaying)(),
                       void (*snap)(uint32_t number, uint64_t ms));
// The held key's repeats due at `now`, as the key button's timer sends
// them; the hold ends at its end time.
void RunScriptHold(ScriptRunner& run, uint64_t now);
// When the script next needs to run (ScriptNever: it waits for nothing).
uint64_t ScriptNextDue(const ScriptRunner& run, const std::vector<ScriptStep>& steps, uint64_t now, bool moviePlaying);
// Every step has run and no key is held.
inline bool ScriptRunOver(const ScriptRunner& run, const std::vector<ScriptStep>& steps) {
    return run.index >= steps.size() && !run.holding;
}

// What one run takes of key scripts, all of them together: text, steps,
// snaps (each keeps a picture on the page) and virtual time. Beyond these a
// run would not end in useful time or would run out of memory.
constexpr size_t ScriptMaxBytes = 256 * 1024;
constexpr size_t ScriptMaxSteps = 50000;
constexpr size_t ScriptMaxSnaps = 1000;
constexpr uint64_t ScriptMaxMs = 10ull * 86400 * 1000;

// False with one line in error when scripts of that many bytes giving these
// steps are past a limit above.
bool CheckScriptLimits(size_t bytes, const std::vector<ScriptStep>& steps, std::string& error);

// A value as a message quotes it: in quotes, cut to a readable length with
// the number of bytes it has.
std::string QuotedForMessage(std::string_view value);

// Parses a key script (whitespace-separated tokens) and appends its steps.
// On a bad token answers false with a message that names it.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

// "YYYY-MM-DD hh:mm:ss", a real date in 2000..2099.
bool ParseClock(std::string_view text, PcLocalTime& clock);
