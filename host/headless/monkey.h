// The monkey: seeded random key events over the whole firmware, with the
// system's invariants checked after every event. zolmar-headless --monkey
// runs it; a failure names the seed, the event and the invariant and leaves
// a movie that replays the keys of that program run.
#pragma once
#include <cstdint>
#include <string>

struct MonkeyReport {
    uint64_t events = 0;       // events run
    uint64_t virtualMs = 0;    // virtual time over all program runs
    uint64_t programRuns = 0;
    std::string failure;       // empty when every invariant held
    std::string replay;        // for a failure: how to replay its program run
};

// Runs count events from seed. On a failure the keys of the failing program
// run are written to moviePath as a movie (when not empty). With a
// memoryPath every program run starts from the memory image there (an empty
// memory while there is none) and ends by writing it, which must read back
// as the memory written; a shutdown signal ends the monkey after the write.
MonkeyReport RunMonkey(uint32_t seed, uint64_t count, const std::string& moviePath, const std::string& memoryPath = {});

// Checks the invariants now; "" when they hold, else which one broke and
// how. Reads the firmware's state only (parameters are checked on a copy).
std::string MonkeyCheckInvariants();
