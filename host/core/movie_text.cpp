// Movies as key scripts and back.
#include "movie_text.h"
#include "keys.h"
#include <limits>

namespace {

// The largest wait a script token takes (nine digits).
constexpr uint64_t ScriptMaxWaitMs = 999'999'999;

std::string KeyName(uint32_t index) { return std::string(FrontPanelKeyTable[index].name); }

bool IsRepeatLong(uint32_t index) {
    return index < FrontPanelKeyTable.size() && FrontPanelKeyTable[index].kind == KeyKind::RepeatLong;
}

// Widened before the multiplication: in 32 bits the product would wrap from tick 85,899,346 on.
uint64_t TickMs(uint32_t tick) { return uint64_t{tick} * MovieTickMs; }

// Records i+1.. that a hold of the key of record i sends: the repeats at
// HoldFirstRepeatMs, then every HoldRepeatMs. Answers how many follow.
size_t HoldRepeats(const std::vector<MovieRecord>& records, size_t i) {
    const MovieRecord& first = records[i];
    if (!IsRepeatLong(first.code)) return 0;
    size_t n = 0;
    uint64_t at = TickMs(first.tick) + HoldFirstRepeatMs;
    // The record at i is press count 1, so the first repeat must carry the code for count 2, as
    // the hold in ScriptToMovie sends it. Time and code must both match exactly; the first record
    // that differs ends the run.
    for (uint32_t count = 2; i + 1 + n < records.size(); ++count, at += HoldRepeatMs) {
        const MovieRecord& r = records[i + 1 + n];
        if (TickMs(r.tick) != at || static_cast<int>(r.code) != KeyButtonCode(first.code, count)) break;
        ++n;
    }
    return n;
}

}  // namespace

bool ParseMovie(std::string_view bytes, std::vector<MovieRecord>& records, std::string& error) {
    records.clear();
    // With five-byte records, 12 bytes give whole = 10. The loop still runs to the end of the
    // input, so its pass at offset 10 reports the tail as 2 of 5 bytes.
    size_t whole = bytes.size() - bytes.size() % MovieRecordSize;
    records.reserve(whole / MovieRecordSize);
    for (size_t at = 0; at < bytes.size(); at += MovieRecordSize) {
        std::string where = "the record at offset " + std::to_string(at);
        if (at >= whole) {
            error = where + " is cut short (" + std::to_string(bytes.size() - at) + " of " +
                    std::to_string(MovieRecordSize) + " bytes)";
            return false;
        }
        // Through unsigned char, so that a byte of 0x80 or more is not sign-extended into the
        // higher bits.
        auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])); };
        // One code byte, then the tick with its low byte first: 2C 01 00 00 is tick 300, 15
        // seconds in.
        MovieRecord r{b(0), b(1) | (b(2) << 8) | (b(3) << 16) | (b(4) << 24)};
        if (!IsHostKeyCode(r.code)) {
            error = where + " has key code " + std::to_string(r.code) + ", which no key sends";
            return false;
        }
        // Equal ticks pass. MovieToScript subtracts neighbouring times unsigned and counts on this
        // order.
        if (!records.empty() && r.tick < records.back().tick) {
            error = where + " has tick " + std::to_string(r.tick) + ", before the tick " +
                    std::to_string(records.back().tick) + " of the record before it";
            return false;
        }
        records.push_back(r);
    }
    return true;
}

std::string MovieBytes(const std::vector<MovieRecord>& records) {
    std::string out;
    out.reserve(records.size() * MovieRecordSize);
    for (const MovieRecord& r : records) {
        out += static_cast<char>(r.code & 0xff);
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((r.tick >> shift) & 0xff);
    }
    return out;
}

bool ScriptToMovie(const std::vector<ScriptStep>& steps, std::vector<MovieRecord>& records, std::string& error) {
    records.clear();
    uint64_t now = 0;   // script time, ms
    bool tooLong = false;
    auto put = [&](uint64_t at, int code) {
        // A negative code makes no record, but the script time still moves on by the step's
        // length.
        if (code < 0) return;
        // Rounds the absolute time, so errors do not add up from step to step: 74 ms gives tick 1,
        // 75 ms tick 2.
        uint64_t tick = (at + MovieTickMs / 2) / MovieTickMs;
        if (tick > std::numeric_limits<uint32_t>::max()) {
            tooLong = true;
            return;
        }
        records.push_back({static_cast<uint32_t>(code), static_cast<uint32_t>(tick)});
    };
    for (const ScriptStep& s : steps) {
        switch (s.kind) {
        case ScriptStep::Kind::Press:
        case ScriptStep::Kind::Tap:
            put(now, KeyButtonCode(s.key, 1));
            break;
        case ScriptStep::Kind::Long:
            put(now, KeyButtonCode(s.key, LongPressCount));
            break;
        case ScriptStep::Kind::Wait:
            break;
        case ScriptStep::Kind::Hold: {
            // As the headless host's hold: the count saturates at 255, the
            // button sends count + 1.
            put(now, KeyButtonCode(s.key, 1));
            uint32_t count = 1;
            // The end is included, since MovieToScript prints a hold that lasts exactly to its
            // last repeat.
            for (uint64_t at = now + HoldFirstRepeatMs; at <= now + s.ms && !tooLong; at += HoldRepeatMs) {
                put(at, KeyButtonCode(s.key, count + 1));
                if (count < 255) ++count;
            }
            break;
        }
        case ScriptStep::Kind::Snap:
            break;
        }
        // Added after the step's records, so a key lands at the start of its step.
        now += ScriptStepMs(s);
        if (tooLong) {
            error = "the script runs past the last tick a movie can hold";
            return false;
        }
    }
    return true;
}

std::string MovieToScript(const std::vector<MovieRecord>& records) {
    std::string out;
    uint64_t now = 0;   // script time, ms
    auto token = [&](const std::string& t) {
        if (!out.empty() && out.back() != '\n') out += ' ';
        out += t;
    };
    for (size_t i = 0; i < records.size();) {
        const MovieRecord& r = records[i];
        uint64_t at = TickMs(r.tick);
        if (at > now) {
            // One wait per line, so that each line is "wait, then keys".
            if (!out.empty()) out += '\n';
            // A gap of 2,500,000,000 ms becomes two waits of 999,999,999 and one of 500,000,002.
            for (uint64_t left = at - now; left > 0;) {
                uint64_t ms = left < ScriptMaxWaitMs ? left : ScriptMaxWaitMs;
                token("wait:" + std::to_string(ms));
                left -= ms;
            }
            now = at;
        }
        if (size_t repeats = HoldRepeats(records, i); repeats > 0) {
            // One repeat gives HoldFirstRepeatMs, three give that plus two HoldRepeatMs. The hold
            // ends on its last repeat, so the wait for a following record is counted from there.
            uint64_t ms = HoldFirstRepeatMs + (repeats - 1) * HoldRepeatMs;
            token("hold:" + KeyName(r.code) + ":" + std::to_string(ms));
            now += ms;
            i += 1 + repeats;
            continue;
        }
        bool isLong = r.code >= LongPressCodeBase;
        std::string name = KeyName(isLong ? r.code - LongPressCodeBase : r.code);
        // The last record has no successor and is given a full press time, so it prints without a
        // length.
        uint64_t gap = i + 1 < records.size() ? TickMs(records[i + 1].tick) - at : ScriptPressMs;
        if (gap >= ScriptPressMs) {
            token(isLong ? "long:" + name : name);
            now += ScriptPressMs;
        } else {
            // The next record comes before a normal press would end, so the length is written out
            // to keep now from passing it. Two records on the same tick give a length of 0.
            token((isLong ? "long:" : "press:") + name + ":" + std::to_string(gap));
            now += gap;
        }
        ++i;
    }
    if (!out.empty()) out += '\n';
    return out;
}
