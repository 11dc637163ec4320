// Fuzz target: arbitrary bytes as a movie file, checked and played once by
// the headless host as zolmar-headless --movie does, then one POWER press
// and its check.
//
// Ticks reach the player as they are. A movie the check refuses (past the
// limits of movie.h) is not played, as --movie refuses it; one that is still
// playing after two virtual minutes is stopped there, so that an input costs
// milliseconds whatever its ticks ask for.
#include "fuzz_targets.h"
#include "drive.h"
#include "movie.h"
#include <unistd.h>
#include <cstdio>
#include <vector>

std::string MovieFuzzOne(const uint8_t* data, size_t size) {
    if (!CheckMovie(data, size).empty()) return "";
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/zolmar_movie_fuzz_" + std::to_string(getpid()) + ".dat";
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "cannot write the movie file '" + path + "'";
    bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return "cannot write the movie file '" + path + "'";

    std::vector<uint8_t> back;
    std::string error;
    if (!ReadMovieFile(path, back, error)) return error;
    if (back != std::vector<uint8_t>(data, data + size)) return "the movie file read back differs";
    std::vector<MovieRecord> records = DecodeMovie(data, size);
    if (records.size() != (size + MovieRecordSize - 1) / MovieRecordSize) return "DecodeMovie lost records";

    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.moviePath = path;
    config.movieMaxMs = 2 * 60 * 1000;
    std::string problem = RunAndCheckPowerPress(config);
    std::remove(path.c_str());
    return problem;
}

ZOLMAR_LIBFUZZER_ENTRY(MovieFuzzOne)
