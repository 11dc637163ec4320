// Rich-text layout. Words collect in a small buffer and are printed when a
// separator or control code arrives ("flush"), which is where the wrap test
// is made. The text is read in place, so it may be of any length.
#include "rich_text.h"
#include "draw.h"
#include "pictures.h"
#include "text.h"
#include "text_table.h"
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t CodePicture = 8;
constexpr uint8_t CodeTab = 9;
constexpr uint8_t CodeNewline = 10;
constexpr uint8_t CodeVerticalTab = 11;
constexpr uint8_t CodeFormFeed = 12;
constexpr uint8_t CodeCarriageReturn = 13;
constexpr uint8_t CodeSpace = 32;

constexpr size_t WordCapacity = RichTextWordCapacity;   // 63 bytes and the terminator
constexpr size_t FieldCapacity = 8;       // picture fields: 7 bytes and the terminator
constexpr size_t NumberLength = 3;        // digits after tab, vertical tab, carriage return
constexpr int32_t CentreColumn = 160;

// The text being laid out; never reads past its terminator.
struct Reader {
    const char* text;
    size_t pos;
};

uint8_t Peek(const Reader& r) { return static_cast<uint8_t>(r.text[r.pos]); }

uint8_t Next(Reader& r) {
    uint8_t c = Peek(r);
    if (c != 0) ++r.pos;
    return c;
}

struct Word {
    char bytes[WordCapacity];
    size_t length;
    int32_t width;
};

Word CurrentWord;
int32_t LeftMargin = RichTextStartX;

void ClearWord() {
    CurrentWord.bytes[0] = 0;
    CurrentWord.length = 0;
    CurrentWord.width = 0;
}

// Positions in a text are never negative; a negative number means column 0.
uint32_t NonNegative(int32_t v) { return v < 0 ? 0u : static_cast<uint32_t>(v); }

int32_t CursorX() { return static_cast<int32_t>(TextCursorX); }

void LineBreak() { GotoXY(NonNegative(LeftMargin), TextCursorY + FontHeight); }

// Also made for an empty word, so a flush at x >= 319 always breaks the line.
void Flush() {
    if (CursorX() + CurrentWord.width >= RichTextWrapColumn) LineBreak();
    if (CurrentWord.length > 0) PutString(CurrentWord.bytes);
    ClearWord();
}

void AppendToWord(uint8_t c) {
    // A word longer than the buffer is printed in pieces rather than cut.
    if (CurrentWord.length + 1 >= WordCapacity) Flush();
    CurrentWord.bytes[CurrentWord.length++] = static_cast<char>(c);
    CurrentWord.bytes[CurrentWord.length] = 0;
    CurrentWord.width += static_cast<int32_t>(CharWidth(c));
}

// The value of the next three bytes (fewer at the end of the text), as atoi
// reads them.
int32_t ReadNumber(Reader& r) {
    char digits[NumberLength + 1] = {};
    for (size_t i = 0; i < NumberLength && Peek(r) != 0; ++i) digits[i] = static_cast<char>(Next(r));
    return std::atoi(digits);
}

// One field of a picture or line command: ends at its terminator (consumed),
// after its seventh byte, or at the end of the text.
void ReadField(Reader& r, char terminator, char (&field)[FieldCapacity]) {
    size_t n = 0;
    while (n + 1 < FieldCapacity && Peek(r) != 0) {
        char c = static_cast<char>(Next(r));
        if (c == terminator) break;
        field[n++] = c;
    }
    field[n] = 0;
}

// The labels of a picture drawn at (x, y), in the page's language; the text
// after the picture goes on where it would have.
void DrawPictureLabels(uint32_t picture, int32_t x, int32_t y) {
    const uint32_t font = CurrentFont, cursorX = TextCursorX, cursorY = TextCursorY;
    SelectFont(Font6x9);
    for (const PictureLabel* l = PictureLabels; l->picture != 0; ++l) {
        if (l->picture != picture) continue;
        GotoXY(NonNegative(x + l->x), NonNegative(y + l->y));
        if (l->align == PictureLabelCentred) PrintTextCentred(l->text);
        else if (l->align == PictureLabelRight) PrintTextRight(l->text);
        else PrintText(l->text);
    }
    SelectFont(font);
    GotoXY(cursorX, cursorY);
}

void PictureOrLine(Reader& r) {
    char name[FieldCapacity], a[FieldCapacity], b[FieldCapacity], c[FieldCapacity];
    ReadField(r, ',', name);
    bool horizontal = std::strcmp(name, "xln") == 0;
    bool vertical = std::strcmp(name, "yln") == 0;
    ReadField(r, ',', a);
    if (horizontal || vertical) {
        ReadField(r, ',', b);
        ReadField(r, ';', c);
        if (horizontal) DrawHLine(std::atoi(a), std::atoi(b), std::atoi(c), 1);
        else DrawVLine(std::atoi(a), std::atoi(b), std::atoi(c), 1);
        return;
    }
    ReadField(r, ';', b);
    const uint32_t id = static_cast<uint32_t>(std::atoi(name));
    const uint8_t* image = FindImage(id);
    if (!image) return;
    DrawImage(image, std::atoi(a) * 8, std::atoi(b));
    DrawPictureLabels(id, std::atoi(a) * 8, std::atoi(b));
}

// A tab followed by an alignment letter prints the rest of the line as one
// piece, without a wrap test.
void AlignedLine(Reader& r, uint8_t how) {
    Next(r);
    while (Peek(r) != 0 && Peek(r) != CodeNewline) {
        uint8_t c = Next(r);
        // Longer lines do not fit the screen; their tail is dropped.
        if (CurrentWord.length + 1 < WordCapacity) {
            CurrentWord.bytes[CurrentWord.length++] = static_cast<char>(c);
            CurrentWord.bytes[CurrentWord.length] = 0;
        }
    }
    const char* text = CurrentWord.bytes;
    uint32_t y = TextCursorY;
    if (how == 'C' || how == 'L') {
        GotoXY(how == 'C' ? CentreColumn : RichTextWrapColumn, y);
    } else {
        char column[NumberLength + 1] = {};
        std::memcpy(column, text, CurrentWord.length < NumberLength ? CurrentWord.length : NumberLength);
        GotoXY(NonNegative(std::atoi(column)), y);
        text = CurrentWord.length > NumberLength ? text + NumberLength : nullptr;
    }
    if (text) {
        if (how == 'C' || how == 'c') PutStringCentred(text);
        else PutStringRight(text);
    }
    ClearWord();
}

void Tab(Reader& r) {
    uint8_t m = Peek(r);
    if (m == 'C' || m == 'L' || m == 'c' || m == 'l') {
        AlignedLine(r, m);
        return;
    }
    GotoXY(NonNegative(ReadNumber(r)), TextCursorY);
}

}  // namespace

void RenderRichTextBytes(const char* text) {
    uint32_t savedFont = CurrentFont;
    Reader r{text ? text : "", 0};
    ClearWord();
    LeftMargin = RichTextStartX;
    GotoXY(RichTextStartX, RichTextStartY);
    for (uint8_t c = Next(r); c != 0; c = Next(r)) {
        switch (c) {
        case CodePicture:
            Flush();
            PictureOrLine(r);
            break;
        case CodeTab:
            Flush();
            Tab(r);
            break;
        case CodeVerticalTab:
            Flush();
            GotoXY(TextCursorX, NonNegative(ReadNumber(r)));
            break;
        case CodeFormFeed: {
            Flush();
            uint8_t f = Next(r);
            if (f >= '0' && f <= '3') SelectFont(static_cast<uint32_t>(f - '0'));
            break;
        }
        case CodeCarriageReturn:
            Flush();
            LeftMargin = static_cast<int32_t>(NonNegative(ReadNumber(r)));
            GotoXY(NonNegative(LeftMargin), TextCursorY);
            break;
        case CodeNewline:
            Flush();
            LineBreak();
            break;
        case CodeSpace:
            Flush();
            if (CursorX() + static_cast<int32_t>(CharWidth(' ')) < RichTextWrapColumn) PutChar(' ');
            else LineBreak();
            break;
        default:
            AppendToWord(c);
            break;
        }
    }
    Flush();
    SelectFont(savedFont);
}

void RenderRichText(TextId id) { RenderRichTextBytes(TextPointer(id)); }

static ModuleState<CurrentWord, LeftMargin> RichTextState;

void RichTextResetForNewRun() { RichTextState.Reset(); }
void RichTextCopyState(StateCopyOp op) { RichTextState.Copy(op); }
