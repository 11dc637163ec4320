// A module's state, named once. A new run starts from it again, and a copy
// of it can be kept and put back as often as needed, so that a run can
// start again from a moment reached earlier instead of being driven there
// once more (the fuzz targets resume at the main menu rather than switching
// on for every input).
#pragma once
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>

enum class StateCopyOp { Keep, PutBack };

namespace state_copy {

// A global's start value, as a copy.
template <typename T>
struct Start {
    explicit Start(const T& v) : value(v) {}
    void PutInto(T& global) const { global = value; }
    T value;
};

// A large array whose elements all start alike (a screen cleared to one
// colour) keeps that one element; its copy is written only when they
// differ, so a program that never starts a new run (the desktop) never has
// its pages.
template <typename E, std::size_t N>
    requires(sizeof(E) * N >= 4096 && std::equality_comparable<E> && std::is_trivially_copyable_v<E> &&
             std::is_trivially_default_constructible_v<E>)
struct Start<std::array<E, N>> {
    explicit Start(const std::array<E, N>& v)
        : first(v[0]), alike(std::all_of(v.begin(), v.end(), [&](const E& e) { return e == v[0]; })) {
        if (!alike) copy = v;
    }
    void PutInto(std::array<E, N>& global) const {
        if (alike) global.fill(first);
        else global = copy;
    }
    E first;
    bool alike;
    std::array<E, N> copy;
};

}  // namespace state_copy

// The globals of a module: Reset gives each the value it starts the program
// with, Copy keeps or puts back them all. Define it in the file that defines
// the globals, after them (the values it takes as the start are those the
// globals have when it is constructed), and give every global there the
// value a run starts from, so that adding a global is one line and one name.
template <auto&... Globals>
class ModuleState {
public:
    ModuleState() : start_(Globals...) {}
    void Reset() const {
        std::apply([](const auto&... start) { (start.PutInto(Globals), ...); }, start_);
    }
    void Copy(StateCopyOp op) {
        if (op == StateCopyOp::Keep) kept_ = std::tie(Globals...);
        else std::tie(Globals...) = kept_;
    }

private:
    using Values = std::tuple<std::remove_cvref_t<decltype(Globals)>...>;
    std::tuple<state_copy::Start<std::remove_cvref_t<decltype(Globals)>>...> start_;
    // Empty until the first Keep, and where its values can be made at
    // compile time (the LCD's arrays) not written at start either.
    static inline Values kept_{};
};

// State a new run keeps (what earlier runs have seen) but a copy includes.
template <auto&... Globals>
void CopyState(StateCopyOp op) {
    static std::tuple<std::remove_cvref_t<decltype(Globals)>...> kept;
    if (op == StateCopyOp::Keep) kept = std::tie(Globals...);
    else std::tie(Globals...) = kept;
}
