// Fuzz target: an arbitrary result directory and result area for the
// power-on check. The input is decoded as
//   byte 0                     number of directory entries given (mod 101)
//   7 bytes per given entry    state (byte), start and end (24-bit little-
//                              endian, each added to the result area's start,
//                              so they may lie past the store)
//   the rest                   little-endian words from the result area's start
// After the check the directory must hold, a second check must change
// nothing, and deleting the first result must keep it holding.
#include "fuzz_targets.h"
#include "headless.h"
#include "../firmware/memory/memory_invariants.h"
#include "../firmware/memory/nv_store.h"
#include "../firmware/memory/results_check.h"
#include <cstring>

namespace {

uint32_t Word24(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16; }

}  // namespace

std::string ResultsCheckFuzzOne(const uint8_t* data, size_t size) {
    HeadlessConfig config;
    HeadlessResetForNewRun(config);
    if (size == 0) return "";
    const size_t entries = std::min<size_t>(data[0] % (ResultEntryCount + 1), (size - 1) / 7);
    size_t at = 1;
    for (size_t i = 0; i < entries; ++i, at += 7)
        ResultDirectory[i] = {data[at], ResultAreaStart + Word24(data + at + 1), ResultAreaStart + Word24(data + at + 4)};
    for (uint32_t w = ResultAreaStart; at + 1 < size && w < NvStoreWords; at += 2, ++w)
        NvStore[w] = static_cast<uint16_t>(data[at] | data[at + 1] << 8);

    CheckResultsAtPowerOn();
    std::string problem = ResultDirectoryProblem(true);
    if (!problem.empty()) return "after the check: " + problem;
    const auto repaired = ResultDirectory;
    CheckResultsAtPowerOn();
    if (std::memcmp(&repaired, &ResultDirectory, sizeof repaired) != 0) return "a second check changed the directory";
    const int32_t free = ResultFreeWords();
    if (free < 0 || free > static_cast<int32_t>(ResultAreaWords)) return "free words out of range: " + std::to_string(free);

    CurrentResult = 0;
    DeleteResult(false);
    problem = ResultDirectoryProblem(true);
    if (!problem.empty()) return "after deleting the first result: " + problem;
    return "";
}

ZOLMAR_LIBFUZZER_ENTRY(ResultsCheckFuzzOne)
