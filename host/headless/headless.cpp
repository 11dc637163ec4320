#include "headless.h"
#include "host.h"
#include "keys.h"
#include "pc_environment.h"
#include "movie.h"
#include "platform.h"
#include "../../firmware/firmware.h"
#include "../../firmware/display/screen_text.h"
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

struct HeadlessStop {};   // unwinds the firmware when the run is over

constexpr uint64_t Never = ScriptNever;

const HeadlessConfig* Config = nullptr;
PcLocalTime ConfigClock{2026, 1, 1, 12, 0, 0};
uint32_t ConfigLanguage = 0;

uint64_t NowMs = 0;
uint64_t NextTickAt = 50;
uint64_t NextSecondAt = 1000;
uint64_t DelayDueAt = Never;
ScriptRunner ScriptRun;
uint64_t EndAt = Never;
uint64_t Pumps = 0;
uint64_t Repaints = 0;
std::string LastWarning;
uint64_t LastKeyWaitMs = 0;
uint64_t SeenKeyLooks = 0;

const std::vector<ScriptStep> NoSteps;
const std::vector<ScriptStep>& Steps() { return Config ? Config->script : NoSteps; }
bool MoviePlayingNow() { return MovieState == MoviePlaying; }

void BeginScript(uint64_t at) {
    ScriptRun = {};
    ScriptRun.stepAt = at;
    EndAt = Never;
}

// The end is due once the script is over; a movie played once (--movie)
// holds the script back, so while it plays the end cannot be counted yet.
void FinishScriptIfDone() {
    bool heldByMovie = MovieState == MoviePlaying && !MovieLoops;
    if (Config && !heldByMovie && ScriptRunOver(ScriptRun, Config->script) && EndAt == Never)
        EndAt = ScriptRun.stepAt + Config->settleMs;
}

// Runs every script step due now; a step that takes time schedules the next.
void RunDueSteps() {
    RunDueScriptSteps(ScriptRun, Steps(), NowMs, MoviePlayingNow, [](uint32_t number, uint64_t) {
        if (Config->onSnap) Config->onSnap(number);
    });
    FinishScriptIfDone();
}

}  // namespace

// ---- the platform part of the pump ----

void PlatformWaitAndDispatch() {
    ++Pumps;
    if (KeyLookCount != SeenKeyLooks) {   // the firmware looked for a key since the last pump
        SeenKeyLooks = KeyLookCount;
        LastKeyWaitMs = NowMs;
    }
    uint64_t t = std::min({NextTickAt, NextSecondAt, DelayDueAt, EndAt});
    t = std::min(t, ScriptNextDue(ScriptRun, Steps(), NowMs, MoviePlayingNow()));
    NowMs = std::max(NowMs, t);
    if (NowMs >= EndAt) throw HeadlessStop{};
    if (NextSecondAt <= NowMs) {
        NextSecondAt += 1000;
        OnSecondTimer();
    }
    if (NextTickAt <= NowMs) {
        bool wasPlaying = MovieState == MoviePlaying;
        NextTickAt += 50;
        OnTickTimer();
        if (wasPlaying && MovieState == MoviePlaying && Config && Config->movieMaxMs != 0 && NowMs >= Config->movieMaxMs) {
            MovieState = MovieIdle;
            PlatformMovieStateChanged();
        }
        if (wasPlaying && MovieState != MoviePlaying) ScriptRun.stepAt = NowMs;   // the script follows the movie
    }
    if (DelayDueAt <= NowMs) {
        DelayDueAt = Never;
        OnDelayElapsed();
    }
    RunScriptHold(ScriptRun, NowMs);
    RunDueSteps();
}

void PlatformInvalidateLcd() {
    ++Repaints;
    if (Config && Config->onRepaint) Config->onRepaint(NowMs);
}

bool PlatformStartDelayTimer(uint32_t ms) {
    DelayDueAt = NowMs + ms;
    return true;
}

void PlatformStopDelayTimer() { DelayDueAt = Never; }

bool PlatformConfirm(const char*, const char*) { return Config ? Config->confirmAnswer : true; }
void PlatformWarn(const char*, const char* text) { LastWarning = text; }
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
    NowMs = 0;
    NextTickAt = 50;
    NextSecondAt = 1000;
    DelayDueAt = Never;
    Pumps = 0;
    Repaints = 0;
    LastWarning.clear();
    LastKeyWaitMs = 0;
    SeenKeyLooks = 0;
    TickCount = config.startTickCount;
    Config = nullptr;
    BeginScript(0);
}

static void StartConfig(const HeadlessConfig& config) {
    Config = &config;
    BeginScript(NowMs);
    if (!config.moviePath.empty()) {
        MovieFilePath = config.moviePath;
        MovieLoops = false;
        MovieStartPlayback();
    }
    FinishScriptIfDone();
}

void HeadlessRun(const HeadlessConfig& config) {
    HeadlessResetForNewRun(config);
    if (config.onStart) config.onStart();
    StartConfig(config);
    try {
        RunLoop();
    } catch (const HeadlessStop&) {
    }
    Config = nullptr;
}

bool HeadlessCall(const std::function<void()>& body, const HeadlessConfig& config) {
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

uint64_t HeadlessNowMs() { return NowMs; }
uint64_t HeadlessLastKeyWaitMs() { return KeyLookCount != SeenKeyLooks ? NowMs : LastKeyWaitMs; }
uint64_t HeadlessPumpCount() { return Pumps; }
uint64_t HeadlessRepaintCount() { return Repaints; }
const std::string& HeadlessLastWarning() { return LastWarning; }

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
        std::snprintf(head, sizeof head, "{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"font\":%u,\"fg\":%u,\"bg\":%u,\"text\":", e.x,
                      e.y, e.w, e.h, e.font, e.fg, e.bg);
        out += head;
        AppendJsonString(out, ScreenTextUtf8(e));
        out += "}\n";
    }
    return out;
}
