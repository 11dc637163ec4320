// What every operation of the result memory keeps, as a check for the
// monkey (through InstrumentStateProblem), the fuzz targets and the tests:
// the results are the entries before the first Empty one, back to back from
// the start of the result area, each filled exactly by chunks of valid
// lengths, with nothing after the first Empty entry.
#pragma once
#include "memory_state.h"
#include "result_memory.h"
#include <string>

// An empty string when the directory holds, otherwise what is wrong.
inline std::string ResultDirectoryProblem(bool afterPowerOnCheck) {
    uint32_t expected = ResultAreaStart;
    int32_t n = 0;
    while (n < ResultEntryCount && ResultDirectory[static_cast<size_t>(n)].state != ResultEmpty) ++n;
    for (int32_t i = n; i < ResultEntryCount; ++i)
        if (ResultDirectory[static_cast<size_t>(i)].state != ResultEmpty)
            return "entry " + std::to_string(i) + " is in use behind the first Empty entry";
    for (int32_t i = 0; i < n; ++i) {
        const ResultEntry& e = ResultDirectory[static_cast<size_t>(i)];
        const std::string at = "entry " + std::to_string(i);
        if (e.state > ResultInterrupted) return at + " has state " + std::to_string(e.state);
        if (afterPowerOnCheck && e.state == ResultUnsaved) return at + " is still Unsaved";
        if (afterPowerOnCheck && e.state == ResultInterrupted && i != n - 1) return at + " is Interrupted but not last";
        if (e.start != expected) return at + " does not start where the one before ends";
        if (e.end <= e.start || e.end > NvStoreWords) return at + " has no room or ends past the store";
        uint32_t p = e.start;
        while (p < e.end) {
            const int32_t length = static_cast<int16_t>(NvStore[p]);
            if (!ChunkLengthValid(length)) return at + " holds a chunk of length " + std::to_string(length);
            p += static_cast<uint32_t>(length);
        }
        if (p != e.end) return at + ": its chunks do not fill it exactly";
        expected = e.end;
    }
    return "";
}
