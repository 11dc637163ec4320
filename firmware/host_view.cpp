// The screen languages and the state check as a host reads them.
#include "host_view.h"
#include "display/languages.h"
#include "display/text_table.h"
#include "memory/memory_invariants.h"
#include "memory/memory_state.h"
#include "params/params.h"
#include <array>
#include <cstring>

namespace {

constexpr auto Languages = [] {
    std::array<ScreenLanguage, LanguageCount> languages{};
    for (uint32_t i = 0; i < LanguageCount; ++i) languages[i] = {LanguageTable[i].locale, LanguageTable[i].pcLanguage};
    return languages;
}();

// One record within the limits its type sets.
std::string RecordOutOfLimits(const ParamRecord& r) {
    auto fail = [&](const char* what) { return "parameter " + std::to_string(r.id) + " " + what + ": value " + std::to_string(r.value); };
    switch (ParamRecordType(r)) {
    case ParamType::Number:
        if (r.value < r.lower || r.value > r.upper) return fail("outside lower..upper");
        break;
    case ParamType::Switch:
        if (r.value > 1) return fail("is a switch but neither 0 nor 1");
        break;
    case ParamType::Choice:
        if (IdListIndexOf(ParamList(r.lower), r.value) < 0) return fail("is not one of its choices");
        break;
    case ParamType::DateTime:
        if (ParamRecordFormat(r) == DateTimeKindDuration && r.upper != 0 && uint64_t{r.value} >= uint64_t{r.upper} * 86400)
            return fail("is a duration past its limit");
        break;
    case ParamType::Fixed: {
        if (ParamRecordAllowsNoValue(r) && (r.value & 0xFFFF) == 0x8000) break;
        int32_t v = ParamFixedValue(r.value);
        if (v < ParamFixedValue(r.lower) || v > ParamFixedValue(r.upper)) return fail("outside lower..upper");
        break;
    }
    default:
        break;
    }
    return "";
}

// Validation on a copy of the store: afterwards every record is within its
// limits, and a second validation changes nothing. The store is put back.
std::string CheckParameters() {
    const auto savedStore = ParamStore;
    const auto savedTexts = ParamTextBuffers;
    std::string problem;
    for (size_t i = 0; i < ParamCount && problem.empty(); ++i) ParamValidate(static_cast<int32_t>(i));
    for (size_t i = 0; i < ParamCount && problem.empty(); ++i) problem = RecordOutOfLimits(ParamStore[i]);
    if (problem.empty()) {
        const auto once = ParamStore;
        const auto onceTexts = ParamTextBuffers;
        for (size_t i = 0; i < ParamCount; ++i) ParamValidate(static_cast<int32_t>(i));
        for (size_t i = 0; i < ParamCount && problem.empty(); ++i) {
            if (std::memcmp(&once[i], &ParamStore[i], sizeof once[i]) != 0)
                problem = "validating parameter " + std::to_string(once[i].id) + " twice changed it";
        }
        if (problem.empty() && onceTexts != ParamTextBuffers) problem = "validating the text parameters twice changed them";
    }
    ParamStore = savedStore;
    ParamTextBuffers = savedTexts;
    return problem;
}

// The stored results back to back from the result area's start within the
// store, each filled by whole chunks (an Unsaved one may be mid-write, see
// ResultDirectoryProblem), and the setup count within 0..20.
std::string CheckMemory() {
    if (SetupCount < 0 || SetupCount > SetupSlotCount) return "setup count " + std::to_string(SetupCount) + " outside 0..20";
    std::string problem = ResultDirectoryProblem(false);
    return problem.empty() ? "" : "result directory: " + problem;
}

}  // namespace

std::span<const ScreenLanguage> ScreenLanguages() { return Languages; }

uint32_t ScreenLanguageNow() { return LanguageSlot(); }

std::string InstrumentStateProblem() {
    std::string problem = CheckParameters();
    return problem.empty() ? CheckMemory() : problem;
}
