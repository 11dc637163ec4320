// A copy of a module's globals, kept once and put back as often as needed,
// so that a run can start again from a moment reached earlier instead of
// being driven there once more (the fuzz targets resume at the main menu
// rather than switching on for every input).
#pragma once
#include <tuple>
#include <type_traits>

enum class StateCopyOp { Keep, PutBack };

// One copy per list of globals: each module names its own in one call.
template <auto&... Globals>
void CopyState(StateCopyOp op) {
    static std::tuple<std::remove_cvref_t<decltype(Globals)>...> kept;
    if (op == StateCopyOp::Keep) kept = std::tie(Globals...);
    else std::tie(Globals...) = kept;
}
