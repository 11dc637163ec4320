// The fuzz targets' entry functions over their committed seed inputs, so
// that every build checks what the fuzzers start from (fuzz/seeds/TARGET/).
#include "fuzz_targets.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One fuzz target: name is both its folder under fuzz/seeds and its test name, and run answers an
// empty string when the input passes, otherwise the problem as text.
struct Target {
    const char* name;
    std::string (*run)(const uint8_t*, size_t);
};

// Found by googletest through the argument's namespace; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

struct FuzzSeeds : ::testing::TestWithParam<Target> {};

TEST_P(FuzzSeeds, EverySeedPasses) {
    const std::filesystem::path dir = std::filesystem::path(ZOLMAR_SOURCE_DIR) / "fuzz" / "seeds" / GetParam().name;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream f(entry.path(), std::ios::binary);
        // An exactly sized copy, so the sanitizers see any read past the input.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The first vector grows while reading a stream of unknown length, so its capacity may
        // exceed its size. Copying from iterators with a known distance allocates just what is
        // needed.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        EXPECT_EQ(GetParam().run(exact.data(), exact.size()), "") << entry.path();
        ++count;
    }
    // A loop over an empty folder would pass without running anything, hence the minimum.
    EXPECT_GE(count, 3u) << "seeds in " << dir;
}

// The lambda replaces the default index suffix with the target's name, which therefore may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds,
                         ::testing::Values(Target{"rle_image", RleImageFuzzOne}, Target{"key_stream", KeyStreamFuzzOne},
                                           Target{"movie", MovieFuzzOne}, Target{"movie_text", MovieTextFuzzOne},
                                           Target{"param_chunk", ParamChunkFuzzOne},
                                           Target{"results_check", ResultsCheckFuzzOne},
                                           Target{"memory_image", MemoryImageFuzzOne}),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
