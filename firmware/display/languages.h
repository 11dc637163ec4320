// The screen languages: the one table that the text converter, the build's
// text rules, the LANGUAGE choice list, the PC language and the fonts' code
// page read. Adding a language is a row here and its text file.
#pragma once
#include "text_ids.h"
#include <array>
#include <cstdint>

// The two code pages the LCD fonts show.
enum class CodePage : uint8_t { Western, Cyrillic };   // Windows-1252, Windows-1251

struct LanguageRow {
    uint32_t name;          // TextId of the language's own name: its LANGUAGE option, kept in setups and images
    CodePage codePage;
    const char* file;       // in firmware/display/texts
    const char* locale;     // language part of a POSIX locale name
    uint32_t pcLanguage;    // the PC's primary language id
};

// English first: the master text file and the default. A row's place is its
// column of the text table (its slot); the option ids are texts of their own
// and never change, whatever the order. The build reads the text files from
// these rows: keep one row a line, written as they are.
inline constexpr auto LanguageTable = std::to_array<LanguageRow>({
    {Text::LanguageEnglish, CodePage::Western, "en.txt", "en", 0x09},
    {Text::LanguageRussian, CodePage::Cyrillic, "ru.txt", "ru", 0x19},
    {Text::LanguageGerman, CodePage::Western, "de.txt", "de", 0x07},
    {Text::LanguageFrench, CodePage::Western, "fr.txt", "fr", 0x0C},
});

constexpr uint32_t LanguageCount = uint32_t(LanguageTable.size());

constexpr bool LanguageTableSound() {
    for (uint32_t i = 0; i < LanguageCount; ++i)
        for (uint32_t k = i + 1; k < LanguageCount; ++k)
            if (LanguageTable[i].name == LanguageTable[k].name || LanguageTable[i].pcLanguage == LanguageTable[k].pcLanguage)
                return false;
    return LanguageTable[0].name == Text::LanguageEnglish;
}
static_assert(LanguageTableSound(), "two rows share an option or a PC language, or English is not first");

// The slot of a LANGUAGE option; English for a value no row has.
constexpr uint32_t LanguageSlotOf(uint32_t option) {
    for (uint32_t i = 0; i < LanguageCount; ++i)
        if (LanguageTable[i].name == option) return i;
    return 0;
}

// The row of a slot; the English row past the table.
constexpr const LanguageRow& LanguageOfSlot(uint32_t slot) {
    return LanguageTable[slot < LanguageCount ? slot : 0];
}
