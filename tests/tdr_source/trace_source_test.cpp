// The simulated acquisition, the time base and the buffer operations, over a
// freshly initialised parameter store.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include "params/params.h"
#include "tdr/demo_waveform.h"
#include "tdr/trace_source.h"

namespace {

// Parameters and traces are global state that outlives a test. The store is reset before
// ParamsInit fills in the defaults, and the trace source is reset as well, so that each test
// starts at long-time phase 0.
class TraceSource : public ::testing::Test {
protected:
    void SetUp() override {
        ParamsResetForNewRun();
        ParamsInit(false);   // first start: every setting at its default
        TraceSourceResetForNewRun();
    }

    // The mode reaches the simulation through the parameter store, so it stays set after the call
    // and holds for whatever the test does next.
    static void Acquire(uint32_t mode, bool l1Pass = true) {
        ParamSet(ParamIdMode, mode);
        SimulateAcquisition(l1Pass);
    }
};

// The acquisition as the instrument defines it, in floating point.
int16_t Expected(size_t i, int32_t divisor, uint32_t phase) {
    // The division comes before the phase factor and truncates on its own. Scaling first and
    // dividing later could differ by one.
    int32_t s = (DemoWaveform[i] + 11100) / divisor;
    // Phases 0, 1 and 2 stand for 100, 80 and 60 %. trunc cuts toward zero, as the integer
    // arithmetic does: 25882 at 80 % is 20705.6 and becomes 20705.
    return static_cast<int16_t>(std::trunc(s * (1.0 - 0.2 * phase)));
}

// ASSERT stops at the first wrong sample instead of reporting the whole buffer. It leaves only
// this helper; the calling test goes on with its next case.
void ExpectAcquisition(int32_t divisor, uint32_t phase) {
    for (size_t i = 0; i < TraceSamples; ++i) {
        ASSERT_EQ(Traces.acquisition[i], Expected(i, divisor, phase))
            << "sample " << i << ", divisor " << divisor << ", phase " << phase;
    }
}

TEST_F(TraceSource, EachModeScalesTheWaveform) {
    struct Case {
        uint32_t mode;
        bool l1Pass;
        int32_t divisor;
    };
    // The pass matters only for OptModeL1AndL2, where false halves the waveform. The L2 modes
    // halve it even with l1Pass true, and the other modes leave it whole even with false.
    const Case cases[] = {
        {OptModeL1Continuous, true, 1},  {OptModeL1Continuous, false, 1}, {OptModeL2Continuous, true, 2},
        {OptModeL1Individual, false, 1}, {OptModeL2Individual, true, 2},  {OptModeL1AndL2, true, 1},
        {OptModeL1AndL2, false, 2},      {OptModeL1MinusL2, false, 1},    {OptModeXtalk, false, 1},
        {OptModeL1AndMemory, false, 1},  {OptModeL1MinusMemory, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", l1Pass " << c.l1Pass);
        Acquire(c.mode, c.l1Pass);
        EXPECT_EQ(Traces.longTimePhase, 0u);
        ExpectAcquisition(c.divisor, 0);
    }
}

TEST_F(TraceSource, L2PassHalvesTowardZero) {
    // Sample 11 is negative and odd, which tells division from a shift: -3681 / 2 is -1840, while
    // an arithmetic shift would give -1841. Sample 1137 is even and halves exactly.
    Acquire(OptModeL1AndL2, false);
    EXPECT_EQ(Traces.acquisition[11], -1840);   // -3681 / 2
    EXPECT_EQ(Traces.acquisition[1137], 12941);
    Acquire(OptModeL1AndL2, true);
    EXPECT_EQ(Traces.acquisition[11], -3681);
    EXPECT_EQ(Traces.acquisition[1137], 25882);
}

TEST_F(TraceSource, LongTimeRunCyclesFromEightyPercent) {
    for (uint32_t mode : {OptModeL1LongTime, OptModeL2LongTime}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        int32_t divisor = mode == OptModeL2LongTime ? 2 : 1;
        // Puts the phase back to 0, so the second mode of the loop also starts its run at 80 %.
        Acquire(OptModeL1Continuous);   // a run always follows some other acquisition
        // The phase moves on before the samples are scaled, so a run begins with 1 and reaches the
        // full height only at its third acquisition, then starts over.
        for (uint32_t phase : {1u, 2u, 0u, 1u}) {
            Acquire(mode);
            EXPECT_EQ(Traces.longTimePhase, phase);
            ExpectAcquisition(divisor, phase);
        }
    }
    Acquire(OptModeL1Continuous);
    Acquire(OptModeL1LongTime);
    EXPECT_EQ(Traces.acquisition[1137], 20705);   // 80 % of 25882, truncated
    EXPECT_EQ(Traces.acquisition[11], -2944);     // 80 % of -3681, toward zero
}

// Two acquisitions bring the phase to 2 and the third wraps it to 0. Had the change from L1 to L2
// restarted the cycle, the phase would be 1 there. The later 0 comes from leaving long-time mode,
// so the run after it begins at 1 again.
TEST_F(TraceSource, PhaseReturnsToZeroOnlyOutsideLongTime) {
    Acquire(OptModeL1LongTime);
    Acquire(OptModeL1LongTime);
    Acquire(OptModeL2LongTime);   // the other long-time mode continues the cycle
    EXPECT_EQ(Traces.longTimePhase, 0u);
    Acquire(OptModeL1LongTime);
    Acquire(OptModeL1AndL2, false);
    EXPECT_EQ(Traces.longTimePhase, 0u);
    Acquire(OptModeL1LongTime);
    EXPECT_EQ(Traces.longTimePhase, 1u);
}

TEST_F(TraceSource, CopyAcquisitionFillsOneBuffer) {
    Acquire(OptModeL1AndL2, true);
    CopyAcquisition(Traces.l1);
    // The second acquisition overwrites the shared acquisition buffer. The copy in l1 must keep
    // the full height, which shows that it does not follow the buffer.
    Acquire(OptModeL1AndL2, false);
    CopyAcquisition(Traces.second);
    EXPECT_EQ(Traces.l1[1137], 25882);
    EXPECT_EQ(Traces.second[1137], 12941);
    EXPECT_EQ(Traces.second, Traces.acquisition);
}

TEST_F(TraceSource, EnvelopesHoldTheExtremesOfARun) {
    ResetEnvelopes();
    // The limits start crossed, the minimum at the top and the maximum at the bottom, so that the
    // first pass replaces both.
    EXPECT_EQ(Traces.envelopeMin[0], 32767);
    EXPECT_EQ(Traces.envelopeMax[TraceSamples - 1], -32767);
    // Three passes cover one whole cycle. The extremes come from the third and the second, so an
    // envelope that kept just the first or the last pass would fail.
    for (int pass = 0; pass < 3; ++pass) {   // 80 %, 60 %, 100 %
        Acquire(OptModeL1LongTime);
        CopyAcquisition(Traces.l1);
        UpdateEnvelopes();
    }
    EXPECT_EQ(Traces.envelopeMax[1137], 25882);
    EXPECT_EQ(Traces.envelopeMin[1137], 15529);   // 60 %
    // Scaling pulls negative samples up toward zero, which swaps the roles: 60 % of -3681 is
    // -2208.6, cut to -2208, and that is the maximum.
    EXPECT_EQ(Traces.envelopeMin[11], -3681);     // negative samples: 100 % is the lowest
    EXPECT_EQ(Traces.envelopeMax[11], -2208);     // and 60 % the highest
}

TEST_F(TraceSource, SubtractReference) {
    Acquire(OptModeL1Continuous);
    CopyAcquisition(Traces.l1);
    CopyAcquisition(Traces.second);
    // The difference replaces l1, and the reference stays in second. Equal buffers must leave
    // zeros throughout.
    SubtractReference();
    EXPECT_EQ(Traces.l1, TraceBuffer{});

    struct Case {
        int16_t l1, second, difference;
    };
    // Differences are held within -32767 to 32767. 30000 - (-30000) is 60000 and would wrap in 16
    // bits; -32768 - 0 would fit but still becomes -32767, because the range is symmetric.
    const Case cases[] = {
        {100, 30, 70},          {-5, 20, -25},          {30000, -30000, 32767},
        {-30000, 30000, -32767}, {-32768, 0, -32767},    {32767, -1, 32767},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Traces.l1[i] = cases[i].l1;
        Traces.second[i] = cases[i].second;
    }
    SubtractReference();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Traces.l1[i], cases[i].difference) << cases[i].l1 << " - " << cases[i].second;
}

TEST_F(TraceSource, RangeOptionsName16To32000Metres) {
    // The last two entries are no ranges, one being 0 and the other an option of the mode. Both
    // must give 0 metres rather than some default.
    const std::pair<uint32_t, int32_t> cases[] = {
        {OptRange16m, 16},      {OptRange32m, 32},      {OptRange64m, 64},       {OptRange160m, 160},
        {OptRange320m, 320},    {OptRange640m, 640},    {OptRange1600m, 1600},   {OptRange3200m, 3200},
        {OptRange6400m, 6400},  {OptRange16000m, 16000}, {OptRange32000m, 32000}, {0, 0},
        {OptModeL1Continuous, 0},
    };
    for (auto [option, metres] : cases) {
        ParamSet(ParamIdRange, option);
        EXPECT_EQ(RangeMetres(), metres) << "option " << option;
    }
}

TEST_F(TraceSource, DefaultTimeBase) {
    EXPECT_EQ(RangeMetres(), 3200);
    // The window spans the 1595 steps between 1596 samples, 20 ns each, which makes 31.9 us. At
    // 100.0 m/us that is 3190 m, a little less than the nominal 3200.
    EXPECT_NEAR(WindowTime(), 31.9e-6, 1e-15);
    EXPECT_EQ(VelocityParam(), 72u);
    EXPECT_NEAR(WindowDistance(), 3190.0, 1e-9);   // V/2 = 100.0 m/us

    ParamSet(ParamIdPvUnit, OptPvUnitVop);
    ParamsInit(false);   // VOP 66.7 % follows from V/2
    EXPECT_EQ(VelocityParam(), 117u);
    // VOP is a share of the speed of light, and 1.5e8 m/s is half of that for the way there and
    // back. 66.7 % gives 100.05 m/us and about 3191.6 m, slightly more than before because the VOP
    // is rounded.
    EXPECT_NEAR(WindowDistance(), 31.9e-6 * 667 * 0.001 * 1.5e8, 1e-9);
}

TEST_F(TraceSource, LoadedCableStretchesTheWindowTenfold) {
    ParamSet(ParamIdRange, OptRange32000m);
    ParamSet(ParamIdCable, OptCableNonLoaded);
    // Both values are taken before the cable changes, since the functions work from the current
    // parameters at each call.
    double nonLoadedTime = WindowTime(), nonLoadedDistance = WindowDistance();
    ParamSet(ParamIdCable, OptCableLoaded);
    EXPECT_NEAR(WindowTime(), 10 * nonLoadedTime, 1e-15);
    EXPECT_EQ(VelocityParam(), 121u);
    // The loaded velocities are a tenth of the others: the same distances.
    EXPECT_NEAR(WindowDistance(), nonLoadedDistance, 1e-6);
    // 319 us become 3190 us with the loaded cable, and at 10.0 m/us that is 31900 m again.
    EXPECT_NEAR(WindowDistance(), 31900.0, 1e-6);
}

TEST_F(TraceSource, SwitchingToLoadedCableRevalidatesTheRange) {
    ParamSet(ParamIdCable, OptCableLoaded);
    // Setting the cable alone leaves the range as it was. This call replaces the default 3200 m,
    // and the window grows a hundredfold from 31.9 us: ten times for the range and ten for the
    // cable.
    ParamsInit(false);
    EXPECT_EQ(ParamGet(ParamIdRange), OptRange32000m);
    EXPECT_EQ(RangeMetres(), 32000);
    EXPECT_NEAR(WindowTime(), 3.19e-3, 1e-12);
}

TEST_F(TraceSource, VelocityRecordFollowsUnitAndCable) {
    struct Case {
        uint32_t unit, cable;
        ParamId expected;
    };
    // Each unit has one record for either cable. The unit 0 is no valid option and falls back to
    // the V/2 record, here the loaded one.
    const Case cases[] = {
        {OptPvUnitVHalf, OptCableNonLoaded, 72}, {OptPvUnitVHalf, OptCableLoaded, 121},
        {OptPvUnitVop, OptCableNonLoaded, 117},         {OptPvUnitVop, OptCableLoaded, 118},
        {OptPvUnitPvf, OptCableNonLoaded, 70},          {OptPvUnitPvf, OptCableLoaded, 119},
        {OptPvUnitV, OptCableNonLoaded, 71},     {OptPvUnitV, OptCableLoaded, 120},
        {0, OptCableLoaded, 121},
    };
    for (const Case& c : cases) {
        ParamSet(ParamIdPvUnit, c.unit);
        ParamSet(ParamIdCable, c.cable);
        EXPECT_EQ(VelocityParam(), c.expected) << "unit " << c.unit << ", cable " << c.cable;
    }
}

}  // namespace
