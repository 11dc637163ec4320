/*
 * Turns POSIX locale names into the firmware's language numbers and the PC clock into calendar
 * fields. LanguageFromEnvironment picks the variable and hands its value to
 * LanguageFromLocaleName, which compares just the language part with the ScreenLanguages rows.
 * IsLocaleName is a separate check of the syntax that neither of them calls. Nothing is kept
 * between calls, so a later call sees a changed environment or clock.
 */
#include "pc_environment.h"
#include "../../firmware/host_view.h"
#include <cctype>
#include <cstdlib>
#include <ctime>

uint32_t LanguageFromLocaleName(std::string_view name) {
    std::string_view lang = name.substr(0, name.find_first_of("_.@"));
    for (const ScreenLanguage& row : ScreenLanguages())
        if (lang == row.locale) return row.pcLanguage;
    return 0;
}

bool IsLocaleName(std::string_view name) {
    if (name == "C" || name == "POSIX" || name.starts_with("C.")) return true;
    auto all = [](std::string_view s, auto pred) {
        for (char c : s)
            if (!pred(static_cast<unsigned char>(c))) return false;
        return true;
    };
    size_t at = name.find('@');
    if (at != std::string_view::npos) {
        std::string_view modifier = name.substr(at + 1);
        if (modifier.empty() || !all(modifier, [](unsigned char c) { return std::isalnum(c) != 0; })) return false;
        name = name.substr(0, at);
    }
    // Cut off before the search for '_', since a codeset may contain one.
    size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        std::string_view codeset = name.substr(dot + 1);
        if (codeset.empty() || !all(codeset, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }))
            return false;
        name = name.substr(0, dot);
    }
    size_t underscore = name.find('_');
    std::string_view lang = name.substr(0, underscore);
    if (lang.size() < 2 || lang.size() > 3 || !all(lang, [](unsigned char c) { return c >= 'a' && c <= 'z'; })) return false;
    if (underscore == std::string_view::npos) return true;
    std::string_view territory = name.substr(underscore + 1);
    return territory.size() >= 2 && territory.size() <= 3 && all(territory, [](unsigned char c) { return std::isalnum(c) != 0; });
}

uint32_t LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides, even when its language is unknown: LC_ALL=C with
        // LANG=de_DE answers 0.
        if (v && *v) return LanguageFromLocaleName(v);
    }
    return 0;
}

PcLocalTime PcLocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return PcLocalTime{static_cast<uint32_t>(tm.tm_year + 1900), static_cast<uint32_t>(tm.tm_mon + 1),
                       static_cast<uint32_t>(tm.tm_mday), static_cast<uint32_t>(tm.tm_hour),
                       static_cast<uint32_t>(tm.tm_min), static_cast<uint32_t>(tm.tm_sec)};
}
