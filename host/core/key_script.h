// Key scripts and start clocks as the headless tool and the web page take
// them: one parser for both hosts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "../../firmware/host_ops.h"

struct ScriptStep {
    enum class Kind { Press, Wait, Hold, Snap } kind;
    uint32_t key = 0;   // key index for Press and Hold
    uint32_t ms = 0;    // for Wait and Hold; for Press the time to the next step (0: 100 ms)
};

// Parses a key script (whitespace-separated tokens) and appends its steps.
// On a bad token answers false with a message that names it.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

// "YYYY-MM-DD hh:mm:ss", a real date in 2000..2099.
bool ParseClock(std::string_view text, PcLocalTime& clock);
