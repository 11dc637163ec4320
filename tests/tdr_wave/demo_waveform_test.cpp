// The demo trace's landmarks that the acquisition, the plot and the screens
// rely on.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <vector>
#include "tdr/demo_waveform.h"

namespace {

// Pins the landmarks of the demo waveform from the launch pulse to the tail, so that a changed
// table fails here and not only in tests that use its numbers. The acquisition tests depend on two
// of them: with the lift added, sample 11 becomes -3681 and sample 1137 becomes 25882.
constexpr int32_t Lift = 11100;   // what an acquisition adds

TEST(DemoWaveform, LaunchPulseIsExact) {
    constexpr int16_t launch[] = {-8082, -2022, -1316, -4836, -8310, -7383, -2057,
                                  3694,  2093,  -5982, -13252, -14781, -11521};
    for (size_t i = 0; i < std::size(launch); ++i) EXPECT_EQ(DemoWaveform[i], launch[i]) << "sample " << i;
}

TEST(DemoWaveform, FlatLineStaysWithinItsLimits) {
    // Starts right after the 13 launch samples and ends before sample 1116, so 1115 is the last
    // one included.
    auto first = DemoWaveform.begin() + 13, last = DemoWaveform.begin() + 1116;
    EXPECT_EQ(*std::min_element(first, last), -11903);
    EXPECT_EQ(*std::max_element(first, last), -6732);
    int64_t sum = 0;
    for (auto it = first; it != last; ++it) sum += *it;
    EXPECT_NEAR(static_cast<double>(sum) / (last - first), -10000.0, 200.0);
}

TEST(DemoWaveform, ReflectionRisesThroughZeroToThePeak) {
    // Strictly rising, so two equal neighbours fail as well; the last comparison is 1136 with
    // 1137.
    for (size_t i = 1115; i < 1137; ++i) EXPECT_LT(DemoWaveform[i], DemoWaveform[i + 1]) << "sample " << i;
    EXPECT_LT(DemoWaveform[1124], 0);
    EXPECT_GT(DemoWaveform[1125], 0);
    EXPECT_EQ(DemoWaveform[1137], 14782);
    EXPECT_EQ(std::max_element(DemoWaveform.begin(), DemoWaveform.end()) - DemoWaveform.begin(), 1137);
    // max_element returns the first of equal maxima, so the count is needed to show that the peak
    // is unique.
    EXPECT_EQ(std::count(DemoWaveform.begin(), DemoWaveform.end(), 14782), 1);
}

TEST(DemoWaveform, TailFallsAndSettles) {
    EXPECT_EQ(DemoWaveform[1200], -2148);
    EXPECT_EQ(DemoWaveform[1280], -8192);
    EXPECT_EQ(DemoWaveform[1595], -11089);
    // Around -11100 the lifted tail lies close to zero and can take either sign; the last sample
    // lifts to 11.
    for (size_t i = 1500; i < 1596; ++i) EXPECT_NEAR(DemoWaveform[i], -11100, 250) << "sample " << i;
}

TEST(DemoWaveform, MinimumIsTheLaunchDip) {
    EXPECT_EQ(std::min_element(DemoWaveform.begin(), DemoWaveform.end()) - DemoWaveform.begin(), 11);
    EXPECT_EQ(DemoWaveform[11], -14781);
    EXPECT_EQ(std::count(DemoWaveform.begin(), DemoWaveform.end(), -14781), 1);
}

// Lifted, the launch dip, some baseline dips and the end of the tail stay
// just below zero.
TEST(DemoWaveform, ThirtyOneSamplesStayNegativeWhenLifted) {
    std::vector<size_t> negative;
    // Starting at 0, it moves only for samples that are negative after lifting.
    int32_t lowest = 0;
    for (size_t i = 0; i < DemoWaveform.size(); ++i) {
        int32_t lifted = DemoWaveform[i] + Lift;
        if (lifted < 0) negative.push_back(i);
        lowest = std::min(lowest, lifted);
    }
    EXPECT_EQ(negative.size(), 31u);
    EXPECT_EQ(lowest, -3681);
    // Both bounds are included. The three ranges checked leave out 1116 to 1137, the rise of the
    // reflection.
    auto in = [&](size_t from, size_t to) {
        return std::count_if(negative.begin(), negative.end(), [&](size_t i) { return i >= from && i <= to; });
    };
    EXPECT_GT(in(0, 12), 0);
    EXPECT_GT(in(13, 1115), 0);
    EXPECT_GT(in(1138, 1595), 0);
}

}  // namespace
