// The monkey and its invariants.
#include "monkey.h"
#include "atomic_file.h"
#include "headless.h"
#include "host.h"
#include "keys.h"
#include "memory_image.h"
#include "movie.h"
#include "shutdown.h"
#include "../../firmware/host_view.h"
#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

namespace {

// ---- invariants ----

constexpr uint64_t KeyWaitWithinMs = 5000;   // after an event, back at a key wait within this

// Like the other checks, answers "" when the rule holds and otherwise a sentence that goes into
// the report. Both ring indices must stay within 0..255.
std::string CheckQueue() {
    const KeyEventQueueRing& q = KeyEventQueue;
    if (q.head < 0 || q.head > 255 || q.tail < 0 || q.tail > 255)
        return "key ring index out of range: head " + std::to_string(q.head) + ", tail " + std::to_string(q.tail);
    return "";
}

std::string CheckLcd(bool scanCells) {
    // The count covers all drawing since the run began, so a single bad call is still noticed at a
    // later snap, even if the screen has been redrawn.
    if (LcdRefusedCount != 0) return std::to_string(LcdRefusedCount) + " drawing calls off the LCD or with a colour above 15";
    if (scanCells) {
        // Reading every cell is the costly part, so the caller decides how often it is done. The
        // first bad cell is enough.
        for (size_t i = 0; i < LcdCells.size(); ++i)
            if (LcdCells[i] > 15) return "cell " + std::to_string(i) + " has colour " + std::to_string(LcdCells[i]);
    }
    return "";
}

std::string CheckKeyWait() {
    // Virtual time, so a slow computer cannot trip it. A gap of exactly 5000 ms still passes.
    // Before the firmware's first look for a key the last wait is 0, and the gap is the whole time
    // since the reset.
    uint64_t since = HeadlessNowMs() - HeadlessLastKeyWaitMs();
    if (since > KeyWaitWithinMs)
        return "the firmware has not waited for a key for " + std::to_string(since) + " ms of virtual time";
    return "";
}

// ---- events ----

constexpr uint32_t Key(std::string_view name) {
    for (const FrontPanelKey& k : FrontPanelKeyTable)
        if (k.name == name) return k.index;
    // The callers are constexpr tables, where reaching a throw stops the build, so a misspelt key
    // name never gets into the program.
    throw "no such key";
}

constexpr uint32_t Power = Key("POWER");
constexpr std::array<uint32_t, 11> NavigationKeys = {Key("ENTER"), Key("ESC"),  Key("UP"), Key("DOWN"),
                                                     Key("LEFT"),  Key("RIGHT"), Key("F1"), Key("F2"),
                                                     Key("F3"),    Key("F4"),    Key("HELP")};
constexpr std::array<uint32_t, 4> HoldKeys = {Key("UP"), Key("LEFT"), Key("RIGHT"), Key("DOWN")};
// Past the light-off and power-off timers at their usual settings.
constexpr std::array<uint32_t, 5> LongWaitsMs = {61000, 301000, 16 * 60000, 31 * 60000, 61 * 60000};

// Weights of the event classes, per thousand.
enum EventClass { Navigate, AnyKey, Hold, Storm, ShortWait, LongWait, PowerPress, NewRun, ClassCount };
// In the order of EventClass, with a sum of 1000 to match the range drawn in AppendEvent. Whoever
// changes one weight has to take the difference from another.
constexpr std::array<uint32_t, ClassCount> ClassWeights = {470, 170, 80, 50, 180, 5, 30, 15};

// One program run from power-on to its end. firstEvent is the number of events in the runs before
// it, which turns a position within this run into an event number of the whole session.
struct Segment {
    HeadlessConfig config;
    uint64_t firstEvent = 0;
    size_t events = 0;
};

// A third of the runs start in the first minute of 2000, a third in the last ten minutes of 2099,
// and the rest anywhere between. Days stop at 28 so that every month has them. Braces evaluate
// their values from left to right, so the random draws keep a fixed order.
PcLocalTime StartClock(std::mt19937_64& rng) {
    switch (rng() % 3) {
    case 0: return {2000, 1, 1, 0, 0, static_cast<uint32_t>(rng() % 60)};
    case 1: return {2099, 12, 31, 23, static_cast<uint32_t>(50 + rng() % 10), static_cast<uint32_t>(rng() % 60)};
    default: return {static_cast<uint32_t>(2000 + rng() % 100), static_cast<uint32_t>(1 + rng() % 12),
                     static_cast<uint32_t>(1 + rng() % 28), static_cast<uint32_t>(rng() % 24),
                     static_cast<uint32_t>(rng() % 60), static_cast<uint32_t>(rng() % 60)};
    }
}

// One event's steps, ended by the snap that checks the invariants.
void AppendEvent(std::mt19937_64& rng, std::vector<ScriptStep>& script, bool& newRun) {
    // Walks down the weights, subtracting each one passed. With 700: minus 470 leaves 230, minus
    // 170 leaves 60, and 60 is below 80, so the class is Hold.
    uint32_t pick = static_cast<uint32_t>(rng() % 1000);
    size_t c = 0;
    while (c + 1 < ClassCount && pick >= ClassWeights[c]) pick -= ClassWeights[c++];
    switch (static_cast<EventClass>(c)) {
    case Navigate: script.push_back({ScriptStep::Kind::Press, NavigationKeys[rng() % NavigationKeys.size()], 0}); break;
    case AnyKey: script.push_back({ScriptStep::Kind::Press, static_cast<uint32_t>(1 + rng() % 16), 0}); break;
    case Hold:
        // 300 to 2499 ms, so some holds end before the auto-repeat sets in at 500 ms and others
        // run well into it.
        script.push_back({ScriptStep::Kind::Hold, HoldKeys[rng() % HoldKeys.size()], static_cast<uint32_t>(300 + rng() % 2200)});
        break;
    case Storm:
        // 2 to 41 taps in a row, with no wait step between them, to press on the key queue.
        for (uint64_t n = 2 + rng() % 40; n > 0; --n)
            script.push_back({ScriptStep::Kind::Tap, static_cast<uint32_t>(1 + rng() % 16), 0});
        break;
    case ShortWait: script.push_back({ScriptStep::Kind::Wait, 0, static_cast<uint32_t>(50 + rng() % 3000)}); break;
    case LongWait: script.push_back({ScriptStep::Kind::Wait, 0, LongWaitsMs[rng() % LongWaitsMs.size()]}); break;
    case PowerPress: script.push_back({ScriptStep::Kind::Press, Power, 0}); break;
    // Adds no key; the flag ends the script being built and the caller starts another run.
    // ClassCount is listed only to complete the switch, as the loop above stops one class short of
    // it.
    case NewRun:
    case ClassCount: newRun = true; break;
    }
    script.push_back({ScriptStep::Kind::Snap, 0, 0});
}

// Global because the key tap is a plain function with no place for a context. It holds the keys of
// the current run only and becomes the movie when that run fails.
std::vector<MovieRecord> SegmentKeys;

void TapKey(uint32_t code) {
    // Movies count in ticks of 50 ms: a key at 1230 ms gets tick 24. The code is cut to 8 bits
    // because a movie record has one byte for it.
    uint64_t tick = HeadlessNowMs() / 50;
    SegmentKeys.push_back({code & 0xff, static_cast<uint32_t>(tick)});
}

// Thrown from the onSnap and onStart callbacks to leave HeadlessRun at once, and caught in
// RunMonkey.
struct Broken {
    std::string what;
};

std::string ClockText(const PcLocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

bool WriteMovie(const std::string& path, const std::vector<MovieRecord>& records, std::string& error) {
    std::vector<uint8_t> bytes;
    bytes.reserve(records.size() * MovieRecordSize);
    for (const MovieRecord& r : records) {
        bytes.push_back(static_cast<uint8_t>(r.code));
        // The tick follows the code as four bytes, lowest first: 0x1234 becomes 34 12 00 00.
        // Shifting makes this independent of the byte order of the computer.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(r.tick >> (8 * i)));
    }
    return WriteFileAtomically(path.c_str(), bytes.data(), bytes.size(), &error);
}

}  // namespace

std::string MonkeyCheckInvariants() {
    // The first broken rule is the one reported. The LCD comes last and without the scan of its
    // cells, which RunMonkey adds at intervals.
    for (auto check : {CheckQueue, CheckKeyWait, InstrumentStateProblem}) {
        std::string problem = check();
        if (!problem.empty()) return problem;
    }
    return CheckLcd(false);
}

namespace {

// The memory image a program run starts from, applied; a refused one is a
// broken invariant (the last run wrote it).
void LoadMonkeyMemory(const std::string& path) {
    std::vector<uint8_t> body;
    std::string error;
    switch (ReadMemoryImageFile(path, &body, &error)) {
    case MemoryImageRead::Loaded: ApplyMemoryImageBody(body); break;
    // Expected on the first run with a new file: the memory stays as the reset left it, and the
    // end of the run creates the image.
    case MemoryImageRead::Missing: break;
    case MemoryImageRead::Refused: throw Broken{"at the start of a program run: " + error};
    }
}

// The memory at the end of a program run goes to the image, which must give
// back what was written.
std::string SaveMonkeyMemory(const std::string& path) {
    std::string error;
    if (!WriteMemoryImageFile(path, &error)) return "at the end of a program run: " + error;
    // Encoded again from the live memory, so nothing may change the firmware's state between the
    // write above and this line.
    std::vector<uint8_t> written = EncodeMemoryImage(), body;
    std::vector<unsigned char> file;
    // Compares the raw bytes on disk first. The test below then checks that the reader accepts
    // them, which equal bytes alone do not prove.
    if (!ReadRegularFile(path.c_str(), file, size_t{1} << 30) || file != written)
        return "at the end of a program run: the memory image does not read back as written";
    if (ReadMemoryImageFile(path, &body, &error) != MemoryImageRead::Loaded)
        return "at the end of a program run: the image written is refused: " + error;
    return "";
}

}  // namespace

MonkeyReport RunMonkey(uint32_t seed, uint64_t count, const std::string& moviePath, const std::string& memoryPath) {
    MonkeyReport report;
    // The whole session follows from the seed. The standard fixes the output of this generator,
    // and the draws use % because the results of the standard distributions may differ between
    // libraries.
    std::mt19937_64 rng(seed);
    while (report.events < count && report.failure.empty() && ShutdownSignal() == 0) {
        Segment segment;
        segment.firstEvent = report.events;
        HeadlessConfig& config = segment.config;
        config.clock = StartClock(rng);
        // Every language of the table, and a PC language the firmware does not have.
        const size_t language = rng() % (ScreenLanguages().size() + 1);
        config.pcLanguage = language < ScreenLanguages().size() ? ScreenLanguages()[language].pcLanguage : 0;
        // Half of the runs start with the 10-ms counter just below its wrap.
        config.startTickCount = rng() % 2 ? 0 : static_cast<uint32_t>(0xFFFFFFFFu - rng() % 200000);
        // No extra time is needed, since every event ends with its own snap and checks.
        config.settleMs = 0;
        config.script = {{ScriptStep::Kind::Press, Power, 0}, {ScriptStep::Kind::Wait, 0, 1500}, {ScriptStep::Kind::Snap, 0, 0}};
        bool newRun = false;
        // The whole script is built before the run starts, so what the firmware does has no
        // influence on the random draws. The event that asks for a new run is counted too.
        while (!newRun && report.events + segment.events < count) {
            AppendEvent(rng, config.script, newRun);
            ++segment.events;
        }
        uint64_t checked = 0;   // snaps seen; the first follows the power-on
        config.onSnap = [&](uint32_t) {
            // Snap 0 follows the power-on and is booked on the run's first event; snap 1 also
            // belongs to that event, snap 2 to the next. With firstEvent 100, snap 2 is event 101.
            uint64_t event = segment.firstEvent + (checked == 0 ? 0 : checked - 1);
            // The full scan of the cells is done at the first snap and then at every thousandth,
            // to keep long runs fast.
            bool scan = checked % 1000 == 0;
            ++checked;
            std::string problem = MonkeyCheckInvariants();
            if (problem.empty()) problem = CheckLcd(scan);
            if (!problem.empty()) throw Broken{"event " + std::to_string(event) + ": " + problem};
        };
        if (!memoryPath.empty()) config.onStart = [&memoryPath] { LoadMonkeyMemory(memoryPath); };
        // Cleared before the tap is set, so that the movie holds this run's keys alone and its
        // ticks count from this run's start.
        SegmentKeys.clear();
        PutKeyEventTap = TapKey;
        try {
            HeadlessRun(config);
        } catch (const Broken& broken) {
            report.failure = broken.what;
        }
        // Reached after a broken invariant as well, since the catch above has already handled it.
        PutKeyEventTap = nullptr;
        // The image is saved only after a run that held. After a failure it keeps the state that
        // run started from, which the replay needs.
        if (report.failure.empty() && !memoryPath.empty()) {
            report.failure = SaveMonkeyMemory(memoryPath);
            if (!report.failure.empty()) report.failure = "event " + std::to_string(report.events + segment.events) + ": " + report.failure;
        }
        // The virtual clock starts at 0 with every reset, so this adds the length of this one run.
        report.virtualMs += HeadlessNowMs();
        ++report.programRuns;
        report.events += segment.events;
        if (!report.failure.empty()) {
            report.events = segment.firstEvent + (checked == 0 ? 0 : checked - 1) + 1;
            // "C" stays in place for the run whose PC language is none of the firmware's own.
            std::string locale = "C";
            for (const ScreenLanguage& row : ScreenLanguages())
                if (row.pcLanguage == config.pcLanguage) locale = std::string(row.locale) + ".UTF-8";
            // The recorded keys replace the random script, so the replay has to bring back
            // everything else the run began with: language, clock and 10-ms counter.
            report.replay = "zolmar-headless --locale " + locale + " --clock \"" + ClockText(config.clock) +
                            "\" --tick-count " +
                            std::to_string(config.startTickCount) + " --movie " + (moviePath.empty() ? "FILE" : moviePath);
            // The image still holds what the failing run started from.
            if (!memoryPath.empty()) report.replay += " --memory " + memoryPath;
            if (!moviePath.empty()) {
                std::string error;
                // A movie that cannot be written is mentioned beside the replay command and does
                // not hide the broken invariant, which is the more important news.
                if (!WriteMovie(moviePath, SegmentKeys, error)) report.replay += " (" + error + ")";
            }
        }
    }
    return report;
}
