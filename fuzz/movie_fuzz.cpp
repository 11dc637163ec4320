// Fuzz target: arbitrary bytes as a movie file, played once by the headless
// host as --movie plays it, then the power-cycle check.
//
// Only the tick fields are tamed: each record's tick keeps its low 12 bits
// (at most 4095 ticks, 3.4 virtual minutes), so that one input cannot ask for
// years of virtual time. Codes, record boundaries and a short last record
// reach the player as they are.
#include "fuzz_targets.h"
#include "drive.h"
#include <unistd.h>
#include <cstdio>
#include <vector>

std::string MovieFuzzOne(const uint8_t* data, size_t size) {
    std::vector<uint8_t> movie(data, data + size);
    for (size_t i = 0; i < movie.size(); ++i) {
        size_t field = i % 5;
        if (field == 2) movie[i] &= 0x0f;
        if (field >= 3) movie[i] = 0;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/zolmar_movie_fuzz_" + std::to_string(getpid()) + ".dat";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "cannot write the movie file '" + path + "'";
    bool written = movie.empty() || std::fwrite(movie.data(), 1, movie.size(), f) == movie.size();
    if (std::fclose(f) != 0 || !written) return "cannot write the movie file '" + path + "'";

    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.moviePath = path;
    std::string problem = RunAndCheckPowerCycle(config);
    std::remove(path.c_str());
    return problem;
}

ZOLMAR_LIBFUZZER_ENTRY(MovieFuzzOne)
