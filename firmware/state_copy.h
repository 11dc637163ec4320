// A module's state, named once. A new run starts from it again, and a copy
// of it can be kept and put back as often as needed, so that a run can
// start again from a moment reached earlier instead of being driven there
// once more (the fuzz targets resume at the main menu rather than switching
// on for every input).
#pragma once
#include <tuple>
#include <type_traits>

enum class StateCopyOp { Keep, PutBack };

// The globals of a module: Reset gives each the value it starts the program
// with, Copy keeps or puts back them all. Define it in the file that defines
// the globals, after them (the values it takes as the start are those the
// globals have when it is constructed), and give every global there the
// value a run starts from, so that adding a global is one line and one name.
template <auto&... Globals>
class ModuleState {
public:
    ModuleState() : start_(Globals...) {}
    void Reset() const { std::tie(Globals...) = start_; }
    void Copy(StateCopyOp op) {
        if (op == StateCopyOp::Keep) kept_ = std::tie(Globals...);
        else std::tie(Globals...) = kept_;
    }

private:
    using Values = std::tuple<std::remove_cvref_t<decltype(Globals)>...>;
    Values start_, kept_;
};

// State a new run keeps (what earlier runs have seen) but a copy includes.
template <auto&... Globals>
void CopyState(StateCopyOp op) {
    static std::tuple<std::remove_cvref_t<decltype(Globals)>...> kept;
    if (op == StateCopyOp::Keep) kept = std::tie(Globals...);
    else std::tie(Globals...) = kept;
}
