// Key streams and the closing power-cycle check.
#include "drive.h"
#include "host.h"
#include "keys.h"
#include "../firmware/display/screen_text.h"
#include "../firmware/display/text_table.h"
#include "../firmware/menus/menu_engine.h"
#include <array>
#include <cstdio>
#include <string_view>

namespace {

// The key index of a script name; an unknown name stops the compilation.
constexpr uint32_t Key(std::string_view name) {
    for (const FrontPanelKey& k : FrontPanelKeyTable)
        if (k.name == name) return k.index;
    throw "no such key";
}

constexpr uint32_t Power = Key("POWER");
// Indexed by op - 17 and op - 22 in StepForByte, so reordering either table changes what existing
// key streams do. ENTER stands twice in the second one and takes two of its ten places.
constexpr std::array<uint32_t, 4> HoldKeys = {Key("UP"), Key("LEFT"), Key("RIGHT"), Key("DOWN")};
constexpr std::array<uint32_t, 10> NavigationKeys = {Key("ENTER"), Key("ENTER"), Key("DOWN"), Key("UP"),
                                                     Key("RIGHT"), Key("LEFT"),  Key("ESC"),  Key("F3"),
                                                     Key("F4"),    Key("HELP")};
// With POWER at index 0 and seventeen keys in the table, ops 1 to 16 serve directly as the indexes
// of the other keys.
static_assert(FrontPanelKeyTable.size() == 17 && Power == 0);
// Op 0, the sixteen keys, the holds, the variable wait and the navigation keys fill all 32 values
// of five bits, so the last return of StepForByte cannot index past its table.
static_assert(1 + 16 + HoldKeys.size() + 1 + NavigationKeys.size() == 32);

// The low five bits choose the step and the high three its variant: 0x51 is op 17 with arg 2, UP
// held for 900 ms; 0xf5 is op 21 with arg 7, a wait of 25600 ms.
ScriptStep StepForByte(uint8_t b) {
    const uint32_t op = b & 0x1f, arg = b >> 5;
    if (op == 0) {
        if (arg == 0) return {ScriptStep::Kind::Press, Power, 0};
        return {ScriptStep::Kind::Wait, 0, arg == 7 ? 16u * 60u * 1000u : 1000u};
    }
    if (op <= 16) return {ScriptStep::Kind::Press, op, 0};
    if (op <= 20) return {ScriptStep::Kind::Hold, HoldKeys[op - 17], 300 + 300 * arg};
    if (op == 21) return {ScriptStep::Kind::Wait, 0, 200u << arg};
    return {ScriptStep::Kind::Press, NavigationKeys[op - 22], 0};
}

uint64_t StepMs(const ScriptStep& s) { return ScriptStepMs(s); }

// What one snap of the closing sequence saw.
struct Seen {
    bool off = false;
    bool mainMenu = false;
    bool clockRead = false;
    // Meaningful only when clockRead is true; the checks use only the difference between two
    // looks.
    int64_t clockSeconds = 0;
    std::string what;   // for the report
};

// Seconds of a "DD/MM/YYYY-hh:mm:ss" status-line text; false if it is not one.
bool ParseStatusClock(const std::string& text, int64_t& seconds) {
    unsigned d, mo, y, h, mi, s;
    char tail;
    // The trailing %c matches only if something follows the seconds, which makes the count 7, so a
    // longer text is refused as well as a shorter one.
    if (std::sscanf(text.c_str(), "%2u/%2u/%4u-%2u:%2u:%2u%c", &d, &mo, &y, &h, &mi, &s, &tail) != 6) return false;
    // Keeps the index into DaysBefore within 0 to 11.
    if (mo < 1 || mo > 12) return false;
    static constexpr int64_t DaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // (y + 3) / 4 counts the leap days of the years before y. 18/12/2026 gives 739490 + 507 + 334
    // + 18 = 740349 days.
    int64_t days = 365 * static_cast<int64_t>(y) + (y + 3) / 4 + DaysBefore[mo - 1] + d;
    if (mo > 2 && y % 4 == 0) ++days;
    seconds = ((days * 24 + h) * 60 + mi) * 60 + s;
    return true;
}

Seen Look() {
    Seen seen;
    seen.off = RunState == RunOff && ShownPage == -1;
    char title[64];
    GetText(title, sizeof title, Text::MainMenu);
    bool titleShown = false;
    for (size_t i = 0; i < ScreenTextCount(); ++i) {
        const ScreenTextEntry& e = ScreenTextAt(i);
        // Compared as raw bytes against the whole entry, so a text that merely contains the title
        // does not count.
        if (e.bytes == title) titleShown = true;
        // The first text on row 0 that parses as a clock wins; later ones are not tried.
        if (e.y == 0 && !seen.clockRead) seen.clockRead = ParseStatusClock(ScreenTextUtf8(e), seen.clockSeconds);
    }
    seen.mainMenu = RunState == RunRunning && ShownPage == 0 && MenuStackDepth == 0 && titleShown;
    char what[160];
    std::snprintf(what, sizeof what, "RunState %d, LCD page %d, menu depth %u, main-menu title %s, status clock %s",
                  static_cast<int>(RunState), static_cast<int>(ShownPage), static_cast<unsigned>(MenuStackDepth),
                  titleShown ? "shown" : "not shown", seen.clockRead ? "shown" : "not shown");
    seen.what = what;
    return seen;
}

}  // namespace

std::vector<ScriptStep> KeyBytesToScript(const uint8_t* data, size_t size, uint64_t maxMs) {
    std::vector<ScriptStep> steps;
    uint64_t total = 0;
    for (size_t i = 0; i < size; ++i) {
        ScriptStep s = StepForByte(data[i]);
        // The first step that would overrun ends the script, even if shorter ones follow, so the
        // result is a prefix of the stream. With maxMs 20000, byte 0xe0 (960000 ms) stops it at
        // once; a step that ends exactly at maxMs is kept.
        if (total + StepMs(s) > maxMs) break;
        total += StepMs(s);
        steps.push_back(s);
    }
    return steps;
}

HeadlessConfig SwitchedOnConfig() {
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.script = {{ScriptStep::Kind::Press, Power, 0}, {ScriptStep::Kind::Wait, 0, 1500}};
    return config;
}

namespace {

// Runs the input's script followed by a closing sequence; the closing
// sequence's snaps fill seen, the input's own snaps still reach the caller.
template <size_t N>
std::string RunWithClosingLooks(HeadlessConfig& config, const char* closing, std::array<Seen, N>& seen) {
    // Counted before ParseScript adds the closing steps, because this number separates the input's
    // snaps from the closing ones.
    uint32_t ownSnaps = 0;
    for (const ScriptStep& s : config.script)
        if (s.kind == ScriptStep::Kind::Snap) ++ownSnaps;
    std::string error;
    if (!ParseScript(closing, config.script, error)) return "closing sequence: " + error;
    config.settleMs = 0;
    // The init-capture copies the caller's callback before the assignment replaces it. Snaps count
    // from 1: with two of the input's own, snap 3 fills seen[0].
    config.onSnap = [&, ownSnaps, callerSnap = config.onSnap](uint32_t n) {
        if (n <= ownSnaps) {
            if (callerSnap) callerSnap(n);
        } else if (n - ownSnaps <= seen.size()) {
            seen[n - ownSnaps - 1] = Look();
        }
    };
    HeadlessRun(config);
    return "";
}

}  // namespace

std::string RunAndCheckPowerCycle(HeadlessConfig config) {
    // Two POWER presses, each followed by two looks 3 s apart: one pair must
    // find the instrument off, the other in the main menu with its clock on.
    std::array<Seen, 4> seen;
    // The four snaps must match the size of seen; an entry left unfilled is neither off nor in the
    // main menu and fails the check.
    std::string error = RunWithClosingLooks(
        config, "wait:3000 POWER wait:6000 snap wait:3000 snap POWER wait:6000 snap wait:3000 snap", seen);
    if (!error.empty()) return error;

    auto report = [&](const char* problem) {
        std::string r = problem;
        for (size_t i = 0; i < seen.size(); ++i) r += "\n  look " + std::to_string(i + 1) + ": " + seen[i].what;
        return r;
    };
    for (size_t pair = 0; pair < 2; ++pair) {
        const Seen& a = seen[2 * pair];
        const Seen& b = seen[2 * pair + 1];
        // Once the two looks agree, testing the first is enough for the state checks below.
        if (a.off != b.off || a.mainMenu != b.mainMenu) return report("the instrument changed state without a key");
        if (!a.off && !a.mainMenu) return report("after POWER the instrument was neither off nor in the main menu");
        if (a.mainMenu) {
            // The clock shows whole seconds, so one second either way is accepted around the 3 s
            // between looks. An instrument that is off skips this test.
            int64_t ran = b.clockSeconds - a.clockSeconds;
            if (!a.clockRead || !b.clockRead || ran < 2 || ran > 4)
                return report("the status-line clock did not run 3 s in 3 s");
        }
    }
    // The input may leave the instrument on or off, so only a difference between the pairs is
    // required, not which comes first.
    if (seen[0].off == seen[2].off) return report("POWER did not switch the instrument on or off");
    return "";
}

std::string RunAndCheckPowerPress(HeadlessConfig config) {
    std::array<Seen, 3> seen;
    std::string error = RunWithClosingLooks(config, "wait:1000 snap POWER wait:2500 snap wait:2000 snap", seen);
    if (!error.empty()) return error;
    // The texts of the last screen would live on into the next input; freed
    // here, every input frees what it allocates, and libFuzzer's leak check
    // (run whenever the counts differ) is left for inputs that really leak.
    ScreenTextClear();

    auto report = [&](const char* problem) {
        std::string r = problem;
        for (size_t i = 0; i < seen.size(); ++i) r += "\n  look " + std::to_string(i + 1) + ": " + seen[i].what;
        return r;
    };
    const Seen& a = seen[1];
    const Seen& b = seen[2];
    if (a.off != b.off || a.mainMenu != b.mainMenu) return report("the instrument changed state without a key");
    // The look before POWER decides what is expected: off must become the main menu, and anything
    // else, whatever screen the input ended on, must become off.
    if (seen[0].off ? !a.mainMenu : !a.off) return report("POWER did not switch the instrument on into the main menu or off");
    if (a.mainMenu) {
        // Here the looks are 2 s apart, so 1 to 3 s pass.
        int64_t ran = b.clockSeconds - a.clockSeconds;
        if (!a.clockRead || !b.clockRead || ran < 1 || ran > 3) return report("the status-line clock did not run 2 s in 2 s");
    }
    return "";
}
