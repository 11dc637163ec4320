// The trace plot leaves alone the columns that would come out as they are.
// Whatever the screens do, the LCD must show at every repaint what a plot
// that draws every column every time shows: each run goes once with the
// memory on and once with it off (PlotRemembersColumns), and the pictures
// at every repaint that changes them, the cells at the end and the screen's
// texts must match.
#include "drive.h"
#include "host.h"
#include "key_script.h"
#include "../../firmware/tdr/trace_plot.h"
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::vector<std::pair<uint64_t, uint64_t>> repaints;   // virtual ms, the cells' hash, at each change
    std::vector<uint32_t> cells;
    std::string texts;
    bool operator==(const Outcome&) const = default;
};

uint64_t CellsHash() {
    uint64_t h = 1469598103934665603ull ^ static_cast<uint32_t>(ShownPage);
    for (uint32_t v : LcdCells) h = (h ^ v) * 1099511628211ull;
    return h;
}

Outcome Run(HeadlessConfig config, bool remember) {
    Outcome o;
    // A repaint that shows the picture before it again is not seen; with the
    // memory, a pass that changes nothing asks for none.
    config.onRepaint = [&](uint64_t ms) {
        const uint64_t h = CellsHash();
        if (o.repaints.empty() || o.repaints.back().second != h) o.repaints.push_back({ms, h});
    };
    PlotRemembersColumns = remember;
    HeadlessRun(config);
    PlotRemembersColumns = true;
    o.cells.assign(LcdCells.begin(), LcdCells.end());
    o.texts = ScreenTextJsonLines();
    return o;
}

void ExpectSame(const HeadlessConfig& config, const std::string& what) {
    const Outcome drawn = Run(config, false), remembered = Run(config, true);
    const auto& a = drawn.repaints;
    const auto& b = remembered.repaints;
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i < a.size() || i < b.size()) {
        ADD_FAILURE() << what << ": repaint " << i << " of " << a.size() << " differs, at "
                      << (i < a.size() ? a[i].first : 0) << " ms (remembered: " << (i < b.size() ? b[i].first : 0)
                      << " ms)";
        return;
    }
    EXPECT_TRUE(drawn == remembered) << what;
    EXPECT_GT(a.size(), 20u) << what << ": a run too short to show anything";
}

HeadlessConfig ScriptConfig(const std::string& keys) {
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 9, 59, 57};
    config.pcLanguage = 0x09;
    std::string error;
    EXPECT_TRUE(ParseScript(keys, config.script, error)) << error;
    return config;
}

}  // namespace

// Every measuring mode with what changes the plot between passes: cursor and
// marker moves, scrolling, zoom, the second trace's offset, the growing
// envelopes of a long-time run, the difference to a stored result; the
// velocity page and the store page over the plot and back; the menus; a
// power cycle while measuring.
TEST(PlotMemory, ShowsWhatDrawingEveryColumnShows) {
    const char* scripts[] = {
        // L1 CONTINUOUS: moves, the marker, zoom in, scrolling both ways,
        // zoom out, the velocity page, a stored result
        "POWER wait:2500 DOWN DOWN ENTER wait:500 START wait:1500 RIGHT RIGHT wait:300 ENTER wait:300 "
        "hold:RIGHT:1500 wait:500 F1 wait:200 UP wait:500 UP wait:500 F1 wait:300 hold:RIGHT:4000 wait:300 "
        "hold:LEFT:6000 wait:300 F1 wait:200 DOWN wait:300 DOWN wait:300 F1 wait:300 F2 wait:1000 ESC wait:1000 "
        "START wait:800 STO wait:500 ESC wait:500 STO F1 wait:300 2 ENTER wait:500 START wait:800 ESC wait:500 "
        // L1 LONG TIME: envelopes under cursor moves and the marker, a zoom
        "DOWN DOWN ENTER wait:500 START wait:2000 RIGHT wait:300 ENTER wait:500 hold:LEFT:1500 wait:300 "
        "F1 wait:200 UP wait:600 F1 wait:600 LEFT wait:400 START wait:300 ESC wait:500 "
        // L1 & L2: the L2 trace moved up and down, cursor and marker
        "DOWN DOWN ENTER wait:500 START wait:1500 UP UP UP wait:300 DOWN wait:300 hold:UP:1500 wait:200 "
        "hold:DOWN:3000 wait:200 RIGHT ENTER wait:300 F1 wait:200 UP wait:500 F1 wait:300 RIGHT wait:500 "
        "START wait:500 ESC wait:500 "
        // L1 & MEMORY and L1 - MEMORY against the stored result
        "DOWN DOWN DOWN ENTER wait:1000 ENTER wait:1000 START wait:1500 UP UP wait:300 RIGHT wait:300 START wait:500 "
        "ESC wait:500 DOWN ENTER wait:1000 ENTER wait:1000 START wait:1500 RIGHT wait:300 ENTER wait:300 "
        // switched off while measuring and on again, measuring at once
        "POWER wait:1500 POWER wait:2500 ENTER wait:800 START wait:1500 LEFT wait:300 START wait:300",
    };
    for (const char* keys : scripts) ExpectSame(ScriptConfig(keys), keys);
}

// Random walks from a measurement in L1 & L2 and in L1 LONG TIME, as a user
// pressing keys on the TDR screen and beyond it makes them.
TEST(PlotMemory, ShowsWhatDrawingEveryColumnShowsOnRandomWalks) {
    std::mt19937 rng(9);
    const char* starts[] = {"DOWN DOWN DOWN DOWN DOWN DOWN ENTER wait:500 START wait:1000",
                            "DOWN DOWN DOWN DOWN ENTER wait:500 START wait:1000"};
    for (int walk = 0; walk < 8; ++walk) {
        HeadlessConfig config = SwitchedOnConfig();
        std::string error;
        std::vector<ScriptStep> start;
        ASSERT_TRUE(ParseScript(starts[walk % 2], start, error)) << error;
        config.script.insert(config.script.end(), start.begin(), start.end());
        std::vector<uint8_t> bytes(80);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(rng());
            if ((b & 0x1f) == 0) b = 0x21;   // no POWER and no long waits: a walk that stays near the plot
        }
        std::vector<ScriptStep> more = KeyBytesToScript(bytes.data(), bytes.size(), 60000);
        config.script.insert(config.script.end(), more.begin(), more.end());
        ExpectSame(config, "walk " + std::to_string(walk));
    }
}
