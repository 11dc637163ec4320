// A module's state put back by Reset and Copy, whichever way its start is
// kept: a large array alike throughout, one whose elements differ, a small
// value.
#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include "../../firmware/state_copy.h"

namespace {

// Fills four globals with known start values, scribbles over them, and checks that State brings
// back the start on Reset and the kept values on Copy with PutBack. Scribble, ExpectStart and
// State all work on the same four globals, so a global added to one of them has to be added to the
// others.
std::array<uint32_t, 4096> Alike = [] {
    std::array<uint32_t, 4096> a{};
    a.fill(0xff000000u);
    return a;
}();
std::array<uint32_t, 4096> Differing = [] {
    std::array<uint32_t, 4096> a{};
    for (uint32_t i = 0; i < a.size(); ++i) a[i] = i * 7;
    return a;
}();
std::array<std::array<uint16_t, 2048>, 3> Rows = [] {
    std::array<std::array<uint16_t, 2048>, 3> rows{};
    for (auto& row : rows) row.fill(5);
    return rows;
}();
int32_t Small = 42;

ModuleState<Alike, Differing, Rows, Small> State;

void Scribble(uint32_t v) {
    Alike[0] = v;
    Alike[4095] = v;
    Differing[1] = v;
    Differing.fill(v);
    Rows[2][0] = static_cast<uint16_t>(v);
    Small = static_cast<int32_t>(v);
}

void ExpectStart() {
    for (uint32_t i = 0; i < Alike.size(); ++i) ASSERT_EQ(Alike[i], 0xff000000u) << i;
    for (uint32_t i = 0; i < Differing.size(); ++i) ASSERT_EQ(Differing[i], i * 7) << i;
    for (const auto& row : Rows)
        for (uint16_t v : row) ASSERT_EQ(v, 5);
    EXPECT_EQ(Small, 42);
}

TEST(ModuleState, ResetPutsBackTheStartAndCopyWhatWasKept) {
    Scribble(1);
    State.Reset();
    ExpectStart();
    Scribble(2);
    State.Copy(StateCopyOp::Keep);
    // The value differs from the kept 2, so the 2s found below can only have come from PutBack.
    Scribble(3);
    State.Copy(StateCopyOp::PutBack);
    EXPECT_EQ(Alike[4095], 2u);
    EXPECT_EQ(Differing[100], 2u);
    EXPECT_EQ(Rows[2][0], 2);
    EXPECT_EQ(Small, 2);
    // Keep must not have replaced the start that Reset goes back to.
    State.Reset();
    ExpectStart();
}

}  // namespace
