#include "headless.h"
#include "attract.h"
#include "host.h"
#include "host_clock.h"
#include "keys.h"
#include "pc_environment.h"
#include "movie.h"
#include "platform.h"
#include "shutdown.h"
#include "../../firmware/firmware.h"
#include "../../firmware/host_view.h"
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

struct HeadlessStop {};   // unwinds the firmware when the run is over

constexpr uint64_t Never = ScriptNever;

// Borrowed from the caller, not copied, so the configuration has to outlive the run or call that
// uses it.
const HeadlessConfig* Config = nullptr;
PcLocalTime ConfigClock{2026, 1, 1, 12, 0, 0};
uint32_t ConfigLanguage = 0;

// What is due on the virtual clock besides its timers (the timeline is
// HostClock); a new run starts from `= {}`.
struct HeadlessState {
    uint64_t delayDueAt = Never;
    ScriptRunner scriptRun;
    uint64_t endAt = Never;
    uint64_t pumps = 0;
    uint64_t repaints = 0;
    std::string lastWarning;
    uint64_t lastKeyWaitMs = 0;
    uint64_t seenKeyLooks = 0;
    bool movieWasPlaying = false;   // before the tick being run
} Host;

uint64_t Now() { return HostClock.nowMs; }

const std::vector<ScriptStep> NoSteps;
const std::vector<ScriptStep>& Steps() { return Config ? Config->script : NoSteps; }
// A movie holds the script back while it plays, but not the attract loop's:
// the script's keys are then the visitor's.
bool MoviePlayingNow() { return MovieState == MoviePlaying && !AttractEnabled; }

void BeginScript(uint64_t at) {
    Host.scriptRun = {};
    Host.scriptRun.stepAt = at;
    Host.endAt = Never;
}

// The end is due once the script is over; a movie played once (--movie)
// holds the script back, so while it plays the end cannot be counted yet.
void FinishScriptIfDone() {
    bool heldByMovie = MovieState == MoviePlaying && !MovieLoops;
    // Testing for Never fixes the end once: a script over at 700 ms with a settle time of 1000
    // ends the run at 1700, however often this is called afterwards.
    if (Config && !heldByMovie && ScriptRunOver(Host.scriptRun, Config->script) && Host.endAt == Never)
        Host.endAt = Host.scriptRun.stepAt + Config->settleMs;
}

// Runs every script step due now; a step that takes time schedules the next.
void RunDueSteps() {
    RunDueScriptSteps(Host.scriptRun, Steps(), Now(), MoviePlayingNow, [](uint32_t number, uint64_t) {
        if (Config->onSnap) Config->onSnap(number);
    });
    FinishScriptIfDone();
}

}  // namespace

// ---- the platform part of the pump ----

// Time jumps to the next moment something is due: a tick or second the
// firmware waits for, the delay, a script step. Ticks nobody waits for pass
// without a return to the firmware, which would have done nothing at them.
void PlatformWaitAndDispatch() {
    ++Host.pumps;
    if (KeyLookCount != Host.seenKeyLooks) {   // the firmware looked for a key since the last pump
        Host.seenKeyLooks = KeyLookCount;
        Host.lastKeyWaitMs = Now();
    }
    uint64_t t = std::min({HostClockNextDue(), Host.delayDueAt, Host.endAt});
    t = std::min(t, ScriptNextDue(Host.scriptRun, Steps(), Now(), MoviePlayingNow()));
    t = std::max(t, Now());
    // A shutdown signal ends the run where it is, as its end would.
    if (t >= Host.endAt || ShutdownSignal() != 0) {
        HostClockRunBefore(t);
        throw HeadlessStop{};
    }
    HostClockRunTo(t);
    if (Host.delayDueAt <= Now()) {
        Host.delayDueAt = Never;
        OnDelayElapsed();
    }
    RunScriptHold(Host.scriptRun, Now());
    RunDueSteps();
}

void PlatformBeforeTick() { Host.movieWasPlaying = MovieState == MoviePlaying; }

void PlatformAfterTick() {
    const bool wasPlaying = Host.movieWasPlaying;
    if (wasPlaying && MovieState == MoviePlaying && Config && Config->movieMaxMs != 0 && Now() >= Config->movieMaxMs) {
        MovieState = MovieIdle;
        PlatformMovieStateChanged();
    }
    if (wasPlaying && MovieState != MoviePlaying) Host.scriptRun.stepAt = Now();   // the script follows the movie
}

// A movie cut off at movieMaxMs stops at the first tick from then.
uint64_t PlatformTickDueAt() {
    if (MovieState != MoviePlaying || !Config || Config->movieMaxMs == 0) return Never;
    return HostClockTickAtOrAfter(Config->movieMaxMs);
}

void PlatformInvalidateLcd() {
    ++Host.repaints;
    if (Config && Config->onRepaint) Config->onRepaint(Now());
}

bool PlatformStartDelayTimer(uint32_t ms) {
    Host.delayDueAt = Now() + ms;
    return true;
}

void PlatformStopDelayTimer() { Host.delayDueAt = Never; }

bool PlatformConfirm(const char*, const char*) { return Config ? Config->confirmAnswer : true; }
void PlatformWarn(const char*, const char* text) { Host.lastWarning = text; }
void PlatformMovieStateChanged() {}
void PlatformMovieKeyPlayed(uint32_t) {}

PcLocalTime GetPcLocalTime() { return ConfigClock; }
uint32_t GetPcLanguage() { return ConfigLanguage; }

// ---- runs ----

void HeadlessResetForNewRun(const HeadlessConfig& config) {
    HostResetForNewRun();
    FirmwareResetForNewRun();
    ConfigClock = config.clock;
    ConfigLanguage = config.pcLanguage;
    Host = {};
    TickCount = config.startTickCount;
    // Left null until StartConfig, so a pump during onStart finds no script and no end.
    Config = nullptr;
    BeginScript(0);
}

static void StartConfig(const HeadlessConfig& config) {
    Config = &config;
    BeginScript(Now());
    if (!config.moviePath.empty()) {
        MovieFilePath = config.moviePath;
        MovieLoops = false;
        MovieStartPlayback();
    }
    FinishScriptIfDone();
}

namespace {

struct PowerOnKept {};   // unwinds the run whose power-on was kept

// The moment HeadlessKeepPowerOn kept, and what a run must share with the
// run that got there to go on from it.
struct {
    bool valid = false;
    HeadlessConfig config;   // its callbacks dropped
    HeadlessState host;
} Kept;

void KeepAtMainMenu() {
    FirmwarePowerOnSteps();
    FirmwareCopyState(StateCopyOp::Keep);
    HostCopyState(StateCopyOp::Keep);
    Kept.host = Host;
    throw PowerOnKept{};
}

bool SameStep(const ScriptStep& a, const ScriptStep& b) { return a.kind == b.kind && a.key == b.key && a.ms == b.ms; }

bool GoesOnFromKept(const HeadlessConfig& c) {
    const HeadlessConfig& k = Kept.config;
    return Kept.valid && c.fromKeptPowerOn && !c.onStart && c.moviePath == k.moviePath && c.pcLanguage == k.pcLanguage &&
           c.clock == k.clock && c.confirmAnswer == k.confirmAnswer && c.movieMaxMs == k.movieMaxMs &&
           c.startTickCount == k.startTickCount && c.powerIsAKey == k.powerIsAKey && c.script.size() >= k.script.size() &&
           std::equal(k.script.begin(), k.script.end(), c.script.begin(), SameStep);
}

}  // namespace

bool HeadlessKeepPowerOn(const HeadlessConfig& config) {
    Kept.valid = false;
    void (*const powerOn)() = RunLoopPowerOn;
    RunLoopPowerOn = KeepAtMainMenu;
    bool kept = false;
    try {
        HeadlessRun(config);
    } catch (const PowerOnKept&) {
        kept = true;
    }
    RunLoopPowerOn = powerOn;
    Config = nullptr;
    if (!kept) return false;
    Kept.config = config;
    Kept.config.onSnap = nullptr;
    Kept.config.onRepaint = nullptr;
    Kept.valid = true;
    return true;
}

// Puts back the kept moment for config; false if config would have ended
// before it, so that it has to run from scratch.
static bool PutBackKeptPowerOn(const HeadlessConfig& config) {
    HeadlessResetForNewRun(config);
    FirmwareCopyState(StateCopyOp::PutBack);
    HostCopyState(StateCopyOp::PutBack);
    Host = Kept.host;
    Config = &config;
    // The end is this run's own: counted again from its script and settle time.
    Host.endAt = Never;
    FinishScriptIfDone();
    return Host.endAt > Now();
}

void HeadlessRun(const HeadlessConfig& config) {
    const bool resumed = GoesOnFromKept(config) && PutBackKeptPowerOn(config);
    if (!resumed) {
        HeadlessResetForNewRun(config);
        if (config.onStart) config.onStart();
        StartConfig(config);
    }
    try {
        if (resumed) RunLoopResumed(FirmwareMainMenu);
        RunLoop();
    } catch (const HeadlessStop&) {
    }
    Config = nullptr;
}

bool HeadlessCall(const std::function<void()>& body, const HeadlessConfig& config) {
    // Put back afterwards, so a call made inside another run returns to that run's configuration.
    const HeadlessConfig* saved = Config;
    StartConfig(config);
    RunState = RunRunning;
    ShowLcdPage(0);
    if (config.powerIsAKey) RunState = RunStopping;
    bool finished = true;
    try {
        body();
    } catch (const HeadlessStop&) {
        finished = false;
    }
    Config = saved;
    return finished;
}

uint64_t HeadlessNowMs() { return Now(); }
uint64_t HeadlessLastKeyWaitMs() { return KeyLookCount != Host.seenKeyLooks ? Now() : Host.lastKeyWaitMs; }
uint64_t HeadlessPumpCount() { return Host.pumps; }
uint64_t HeadlessRepaintCount() { return Host.repaints; }
const std::string& HeadlessLastWarning() { return Host.lastWarning; }

// ---- screen text ----

static void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string ScreenTextJsonLines() {
    std::string out;
    if (ShownPage != 0) return out;
    for (size_t i = 0; i < ScreenTextCount(); ++i) {
        const ScreenTextEntry& e = ScreenTextAt(i);
        char head[160];
        // The buffer is large enough: the fixed text takes 48 characters and the numbers at most
        // 74, four signed ones of 11 and three unsigned ones of 10.
        std::snprintf(head, sizeof head, "{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"font\":%u,\"fg\":%u,\"bg\":%u,\"text\":", e.x,
                      e.y, e.w, e.h, e.font, e.fg, e.bg);
        out += head;
        AppendJsonString(out, ScreenTextUtf8(e));
        out += "}\n";
    }
    return out;
}
