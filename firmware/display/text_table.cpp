// Text lookup by (TextId, language slot) in the generated table. Ids outside
// the three ranges and languages the language table lacks are not allowed;
// they read as the empty text and as ENGLISH rather than past the tables.
#include "text_table.h"
#include "../host_view.h"
#include "text.h"
#include "languages.h"
#include "texts/text_data.h"
#include <array>
#include <cstring>

static const int32_t StartLanguage = int32_t(LanguageTable[0].name);
const int32_t* CurrentLanguage = &StartLanguage;


bool ScreenLanguageAsAtStart() { return CurrentLanguage == &StartLanguage; }

uint32_t LanguageSlot() {
    return LanguageSlotOf(uint32_t(*CurrentLanguage));
}

bool TextIdExists(TextId id) {
    return id < TextRange0First + TextRange0Count ||
           (id >= TextRange1First && id < TextRange1First + TextRange1Count) ||
           (id >= TextRange2First && id < TextRange2First + TextRange2Count);
}

static std::array<uint8_t, TextRange0Count + TextRange1Count + TextRange2Count> TextUse{};

// Position of id in TextUse, or -1 outside the ranges.
static int32_t TextIndex(TextId id) {
    if (id >= TextRange2First) {
        if (id - TextRange2First < TextRange2Count) return int32_t(TextRange0Count + TextRange1Count + id - TextRange2First);
    } else if (id < TextRange1First) {
        if (id < TextRange0Count) return int32_t(id);
    } else if (id - TextRange1First < TextRange1Count) {
        return int32_t(TextRange0Count + id - TextRange1First);
    }
    return -1;
}

uint8_t TextUseOf(TextId id) {
    int32_t i = TextIndex(id);
    return i < 0 ? 0 : TextUse[size_t(i)];
}

void TextUseClear() { TextUse.fill(0); }

const char* TextPointer(TextId id) {
    const TextEntry* entry = nullptr;
    int32_t i = TextIndex(id);
    if (i >= 0) {
        TextUse[size_t(i)] |= TextUsedAtAll;
        if (id >= TextRange2First)
            entry = &TextRange2[id - TextRange2First];
        else if (id < TextRange1First)
            entry = &TextRange0[id];
        else
            entry = &TextRange1[id - TextRange1First];
    }
    return TextPool + (entry ? (*entry)[LanguageSlot()] : 0);
}

// Strings are padded to whole 2-byte units: copy units up to the one that
// ends the string, as far as the buffer allows, and always terminate.
void GetText(char* buffer, size_t size, TextId id) {
    if (size == 0) return;
    const char* text = TextPointer(id);
    int32_t i = TextIndex(id);
    if (i >= 0) TextUse[size_t(i)] |= TextUsedSingleLine;
    size_t n = 0;
    while (n + 2 <= size) {
        buffer[n] = text[n];
        buffer[n + 1] = text[n + 1];
        n += 2;
        if (text[n - 1] == 0) return;
    }
    buffer[n < size ? n : size - 1] = 0;
}

static constexpr size_t LineBufferSize = PrintBufferSize;

void PrintText(TextId id) {
    char buffer[LineBufferSize];
    GetText(buffer, sizeof buffer, id);
    PutString(buffer);
}

void PrintTextRight(TextId id) {
    char buffer[LineBufferSize];
    GetText(buffer, sizeof buffer, id);
    PutStringRight(buffer);
}

void PrintTextCentred(TextId id) {
    char buffer[LineBufferSize];
    GetText(buffer, sizeof buffer, id);
    PutStringCentred(buffer);
}

uint32_t TextWidth(TextId id) {
    char buffer[LineBufferSize];
    GetText(buffer, sizeof buffer, id);
    return StringWidth(buffer);
}

uint8_t TextCharAt(TextId id, uint32_t index) {
    const char* text = TextPointer(id);
    return strnlen(text, size_t(index) + 1) > index ? uint8_t(text[index]) : 0;
}

static ModuleState<CurrentLanguage> TextTableState;

void TextTableResetForNewRun() { TextTableState.Reset(); }

// Which texts were used is kept over new runs, for the test of them all.
void TextTableCopyState(StateCopyOp op) {
    TextTableState.Copy(op);
    CopyState<TextUse>(op);
}
