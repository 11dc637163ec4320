// A host that sleeps through the ticks nobody waits for must show what a
// host woken by a 50-ms timer at every tick shows: the same pictures at the
// same virtual milliseconds, the same clock, memory and settings. Each run
// goes once with every wait ended at the next tick (HostClockEveryTick) and
// once as the hosts run.
#include "drive.h"
#include "host.h"
#include "host_clock.h"
#include "key_script.h"
#include "../../firmware/memory/memory_state.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::vector<std::pair<uint64_t, uint64_t>> repaints;   // virtual ms, picture
    std::vector<uint32_t> cells;
    std::string texts;
    std::vector<uint16_t> store;
    std::vector<int32_t> params;
    uint64_t nowMs = 0;
    uint32_t ticks = 0, rtc = 0;
    bool operator==(const Outcome&) const = default;
};

uint64_t Picture() {
    uint64_t h = 1469598103934665603ull ^ static_cast<uint32_t>(ShownPage);
    for (uint32_t v : LcdRgb) h = (h ^ v) * 1099511628211ull;
    return h;
}

Outcome Run(HeadlessConfig config, bool everyTick) {
    Outcome o;
    config.onRepaint = [&](uint64_t ms) {
        const uint64_t p = Picture();
        if (o.repaints.empty() || o.repaints.back().second != p) o.repaints.push_back({ms, p});
    };
    HostClockEveryTick = everyTick;
    HeadlessRun(config);
    HostClockEveryTick = false;
    o.cells.assign(LcdCells.begin(), LcdCells.end());
    o.texts = ScreenTextJsonLines();
    o.store.assign(NvStore.begin(), NvStore.end());
    for (const ParamRecord& r : ParamStore) o.params.push_back(r.value);
    o.nowMs = HeadlessNowMs();
    o.ticks = TickCount;
    o.rtc = RtcSeconds;
    return o;
}

void ExpectSame(const HeadlessConfig& config, const std::string& what) {
    const Outcome woken = Run(config, true), sleeping = Run(config, false);
    const auto& a = woken.repaints;
    const auto& b = sleeping.repaints;
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i < a.size() || i < b.size()) {
        ADD_FAILURE() << what << ": picture " << i << " at " << (i < a.size() ? a[i].first : 0) << " ms, sleeping at "
                      << (i < b.size() ? b[i].first : 0) << " ms" << (i > 0 ? ", after the one at " : "")
                      << (i > 0 ? std::to_string(a[i - 1].first) : "");
        return;
    }
    EXPECT_TRUE(woken == sleeping) << what;
}

HeadlessConfig ScriptConfig(const std::string& keys, uint32_t startTicks = 0) {
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 9, 59, 57};
    config.pcLanguage = 0x09;
    config.startTickCount = startTicks;
    std::string error;
    EXPECT_TRUE(ParseScript(keys, config.script, error)) << error;
    return config;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// Screens that wait in every way: a key at the menus, a blinking digit
// field over changing seconds, the battery manager's timed waits, a
// measurement started and stopped, a delay, held keys, power cycles; the
// counter near its wrap.
TEST(SleepingHost, ShowsWhatATickEveryFiftyMsShows) {
    const char* scripts[] = {
        "POWER wait:3000 wait:2000 POWER wait:700 POWER wait:2500",
        // GENERAL SETTINGS, the clock's date field: digits typed slowly
        "POWER wait:2500 UP UP ENTER wait:650 DOWN DOWN ENTER wait:1900 ENTER wait:2350 1 wait:3000 2 wait:800 ESC "
        "wait:1200",
        // the battery manager: its screens wait 10 s for a key
        "POWER wait:2500 UP ENTER wait:11500 DOWN wait:4000 ESC wait:600",
        // a measurement with the cursor held, stopped, the screen left
        "POWER wait:2500 ENTER wait:400 START wait:1500 hold:RIGHT:1600 wait:300 START wait:2200 ESC wait:500",
        // the operator's name typed with the multi-tap keys
        "POWER wait:2500 UP UP ENTER ENTER 2 2 wait:900 3 wait:1500 ENTER wait:700",
    };
    for (const char* keys : scripts) {
        ExpectSame(ScriptConfig(keys), keys);
        ExpectSame(ScriptConfig(keys, 0xFFFFFFFFu - 1234), std::string(keys) + " near the wrap");
    }
    for (const char* file : {"docs/media/demo.keys", "docs/media/settings.keys", "scripts/demo-memory.keys"}) {
        const std::string keys = ReadFile(std::string(ZOLMAR_SOURCE_DIR) + "/" + file);
        ASSERT_FALSE(keys.empty()) << file;
        ExpectSame(ScriptConfig(keys), file);
    }
}

// Random walks through the screens in steps of the 50-ms tick, as a user
// driving the instrument would make them.
TEST(SleepingHost, ShowsWhatATickEveryFiftyMsShowsOnRandomWalks) {
    std::mt19937 rng(27);
    for (int walk = 0; walk < 12; ++walk) {
        std::vector<uint8_t> bytes(120);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(rng());
            if ((b & 0x1f) == 0 && (b >> 5) == 7) b = 0x20;   // no 16-minute waits: a short test
        }
        HeadlessConfig config = SwitchedOnConfig();
        std::vector<ScriptStep> more = KeyBytesToScript(bytes.data(), bytes.size(), 120000);
        config.script.insert(config.script.end(), more.begin(), more.end());
        ExpectSame(config, "walk " + std::to_string(walk));
    }
}
