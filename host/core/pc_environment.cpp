#include "pc_environment.h"
#include "display/languages.h"
#include <cstdlib>
#include <ctime>

uint32_t LanguageFromLocaleName(std::string_view name) {
    std::string_view lang = name.substr(0, name.find_first_of("_.@"));
    for (const LanguageRow& row : LanguageTable)
        if (lang == row.locale) return row.pcLanguage;
    return 0;
}

uint32_t LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocaleName(v);
    }
    return 0;
}

PcLocalTime PcLocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return PcLocalTime{static_cast<uint32_t>(tm.tm_year + 1900), static_cast<uint32_t>(tm.tm_mon + 1),
                       static_cast<uint32_t>(tm.tm_mday), static_cast<uint32_t>(tm.tm_hour),
                       static_cast<uint32_t>(tm.tm_min), static_cast<uint32_t>(tm.tm_sec)};
}
