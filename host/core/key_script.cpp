// The key-script and clock parsers shared by the headless tool and the web
// page.
#include "key_script.h"
#include "attract.h"
#include "keys.h"
#include <algorithm>
#include <cctype>

std::string QuotedForMessage(std::string_view value) {
    constexpr size_t Shown = 60;
    if (value.size() <= Shown) return "'" + std::string(value) + "'";
    return "'" + std::string(value.substr(0, Shown)) + "...' (" + std::to_string(value.size()) + " bytes)";
}

bool CheckScriptLimits(size_t bytes, const std::vector<ScriptStep>& steps, std::string& error) {
    if (bytes > ScriptMaxBytes) {
        error = "the key scripts have " + std::to_string(bytes) + " bytes, more than the " + std::to_string(ScriptMaxBytes) +
                " a run takes";
        return false;
    }
    if (steps.size() > ScriptMaxSteps) {
        error = "the key scripts have " + std::to_string(steps.size()) + " steps, more than the " +
                std::to_string(ScriptMaxSteps) + " a run takes";
        return false;
    }
    uint64_t ms = 0;
    size_t snaps = 0;
    for (const ScriptStep& s : steps) {
        ms += ScriptStepMs(s);
        if (s.kind == ScriptStep::Kind::Snap) ++snaps;
    }
    if (snaps > ScriptMaxSnaps) {
        error = "the key scripts have " + std::to_string(snaps) + " snaps, more than the " + std::to_string(ScriptMaxSnaps) +
                " a run takes";
        return false;
    }
    if (ms > ScriptMaxMs) {
        error = "the key scripts take " + std::to_string(ms) + " ms, more than the " + std::to_string(ScriptMaxMs) +
                " (10 virtual days) a run may take";
        return false;
    }
    return true;
}

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
    auto parseMs = [](std::string_view s, uint32_t& ms) {
        if (s.empty() || s.size() > 9) return false;
        uint32_t v = 0;
        for (char c : s) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            v = v * 10 + static_cast<uint32_t>(c - '0');
        }
        ms = v;
        return true;
    };
    // "KEY:MS" after a prefix: a key name and, if optional, an omitted ":MS"
    // meaning the press time.
    auto parseKeyMs = [&](std::string_view rest, bool msOptional, int& key, uint32_t& ms) {
        size_t colon = rest.find(':');
        key = KeyForName(rest.substr(0, colon));
        if (key < 0) return false;
        if (colon == std::string_view::npos) {
            ms = ScriptPressMs;
            return msOptional;
        }
        return parseMs(rest.substr(colon + 1), ms);
    };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i < text.size() && text[i] == '#') {   // a comment, to the end of the line
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        if (j == i) break;
        std::string_view tok = text.substr(i, j - i);
        i = j;
        int key = KeyForName(tok);
        if (key >= 0) {
            steps.push_back({ScriptStep::Kind::Press, static_cast<uint32_t>(key), ScriptPressMs});
            continue;
        }
        if (tok == "snap") {
            steps.push_back({ScriptStep::Kind::Snap, 0, 0});
            continue;
        }
        if (std::all_of(tok.begin(), tok.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            for (char c : tok)
                steps.push_back({ScriptStep::Kind::Press, static_cast<uint32_t>(KeyForChar(c)), ScriptPressMs});
            continue;
        }
        if (tok.starts_with("press:")) {
            uint32_t ms;
            if (!parseKeyMs(tok.substr(6), false, key, ms)) {
                error = "malformed press step " + QuotedForMessage(tok) + " (expected press:KEY:MS)";
                return false;
            }
            // No time at all is a tap: a press's 0 stands for the press time.
            steps.push_back({ms == 0 ? ScriptStep::Kind::Tap : ScriptStep::Kind::Press, static_cast<uint32_t>(key), ms});
            continue;
        }
        if (tok.starts_with("long:")) {
            uint32_t ms;
            if (!parseKeyMs(tok.substr(5), true, key, ms) || KeyButtonCode(static_cast<uint32_t>(key), LongPressCount) <
                                                                  static_cast<int>(LongPressCodeBase)) {
                error = "malformed long step " + QuotedForMessage(tok) + " (expected long:KEY or long:KEY:MS, KEY one of UP DOWN LEFT RIGHT)";
                return false;
            }
            steps.push_back({ScriptStep::Kind::Long, static_cast<uint32_t>(key), ms});
            continue;
        }
        if (tok.starts_with("wait:")) {
            uint32_t ms;
            if (!parseMs(tok.substr(5), ms)) {
                error = "malformed wait step " + QuotedForMessage(tok) + " (expected wait:MS)";
                return false;
            }
            steps.push_back({ScriptStep::Kind::Wait, 0, ms});
            continue;
        }
        if (tok.starts_with("hold:")) {
            uint32_t ms;
            if (!parseKeyMs(tok.substr(5), false, key, ms)) {
                error = "malformed hold step " + QuotedForMessage(tok) + " (expected hold:KEY:MS)";
                return false;
            }
            steps.push_back({ScriptStep::Kind::Hold, static_cast<uint32_t>(key), ms});
            continue;
        }
        error = "unknown key or step " + QuotedForMessage(tok);
        return false;
    }
    return true;
}

// A key pressed as a visitor presses it: attract mode may take it (host.h).
static bool PressKey(uint32_t key, uint32_t count) {
    if (AttractInput()) return false;
    KeyButtonEvent(key, count);
    return true;
}

void RunDueScriptSteps(ScriptRunner& run, const std::vector<ScriptStep>& steps, uint64_t now, bool (*moviePlaying)(),
                       void (*snap)(uint32_t number, uint64_t ms)) {
    while (!moviePlaying() && !run.holding && run.index < steps.size() && run.stepAt <= now) {
        const ScriptStep& s = steps[run.index++];
        switch (s.kind) {
        case ScriptStep::Kind::Press:
            PressKey(s.key, 1);
            run.stepAt = now + ScriptStepMs(s);
            break;
        case ScriptStep::Kind::Tap:
            PressKey(s.key, 1);
            break;
        case ScriptStep::Kind::Long:
            PressKey(s.key, LongPressCount);
            run.stepAt = now + ScriptStepMs(s);
            break;
        case ScriptStep::Kind::Wait:
            run.stepAt = now + s.ms;
            break;
        case ScriptStep::Kind::Hold:
            run.stepAt = now + s.ms;
            if (!PressKey(s.key, 1)) break;   // taken by attract mode: no repeats either
            run.holding = true;
            run.holdKey = s.key;
            run.holdCount = 1;
            run.holdNextAt = now + HoldFirstRepeatMs;
            run.holdEndAt = now + s.ms;
            break;
        case ScriptStep::Kind::Snap:
            snap(++run.snapNumber, now);
            break;
        }
    }
}

// Repeats missed between calls are caught up in one go, and one falling exactly on the end still
// counts: a hold of 700 ms from 0 sends counts 1 at 0, then 2, 3 and 4 at 500, 600 and 700. Called
// before RunDueScriptSteps, it lets the next step start at the same now.
void RunScriptHold(ScriptRunner& run, uint64_t now) {
    // 500 ms to the first repeat, then every 100 ms; the count saturates at
    // 255 but the message carries count + 1.
    while (run.holding && run.holdNextAt <= now && run.holdNextAt <= run.holdEndAt) {
        KeyButtonEvent(run.holdKey, run.holdCount + 1);
        if (run.holdCount < 255) ++run.holdCount;
        run.holdNextAt += HoldRepeatMs;
    }
    if (run.holding && now >= run.holdEndAt) run.holding = false;
}

// A running hold is reported even during a movie, because RunScriptHold does not stop for one. An
// overdue step gives now, never a past time.
uint64_t ScriptNextDue(const ScriptRunner& run, const std::vector<ScriptStep>& steps, uint64_t now, bool moviePlaying) {
    if (run.holding) return std::min(run.holdNextAt, run.holdEndAt);
    if (!moviePlaying && run.index < steps.size()) return std::max(run.stepAt, now);
    return ScriptNever;
}

// clock is left untouched unless the whole text is valid.
bool ParseClock(std::string_view text, PcLocalTime& clock) {
    // YYYY-MM-DD hh:mm:ss
    if (text.size() != 19) return false;
    const char* pattern = "dddd-dd-dd dd:dd:dd";
    for (size_t i = 0; i < 19; ++i) {
        if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
    }
    auto num = [&](size_t at, size_t n) {
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) v = v * 10 + static_cast<uint32_t>(text[at + i] - '0');
        return v;
    };
    PcLocalTime t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
    static constexpr uint32_t MonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes MonthDays.
    if (t.year < 2000 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    uint32_t days = MonthDays[t.month - 1];
    // Division by 4 is enough between 2000 and 2099, as 2000 is a leap year: 2023-02-29 is
    // refused, 2024-02-29 accepted.
    if (t.month == 2 && t.year % 4 != 0) days = 28;
    if (t.day > days || t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    clock = t;
    return true;
}
