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
    uint32_t slot;          // column of the text table
    uint32_t name;          // TextId of the language's own name: its LANGUAGE option
    CodePage codePage;
    const char* file;       // in firmware/display/texts
    const char* locale;     // language part of a POSIX locale name
    uint32_t pcLanguage;    // the PC's primary language id
};

// English first: the master text file, the default and the text of every
// slot that no row fills. The build reads the text files from these rows:
// keep one row a line, written as they are.
inline constexpr auto LanguageTable = std::to_array<LanguageRow>({
    {0, Text::LanguageEnglish, CodePage::Western, "en.txt", "en", 0x09},
    {1, Text::LanguageRussian, CodePage::Cyrillic, "ru.txt", "ru", 0x19},
    {2, Text::LanguageGerman, CodePage::Western, "de.txt", "de", 0x07},
    {5, Text::LanguageFrench, CodePage::Western, "fr.txt", "fr", 0x0C},
});

// The LANGUAGE option of a slot is the name of slot 0 plus the slot.
constexpr uint32_t LanguageSlotBase = LanguageTable[0].name;

constexpr bool LanguageTableSound() {
    for (const LanguageRow& row : LanguageTable)
        if (row.name != LanguageSlotBase + row.slot) return false;
    return LanguageTable[0].slot == 0;
}
static_assert(LanguageTableSound());

// The row of a slot; the English row for a slot no row fills.
constexpr const LanguageRow& LanguageOfSlot(uint32_t slot) {
    for (const LanguageRow& row : LanguageTable)
        if (row.slot == slot) return row;
    return LanguageTable[0];
}
