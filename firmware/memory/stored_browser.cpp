// The stored-item browser.
#include "stored_browser.h"
#include "result_memory.h"
#include "setup_memory.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../keypad/keypad.h"
#include "../menus/boxes.h"
#include "../menus/paged_list.h"
#include "../params/param_ids.h"
#include "../params/params.h"
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Lists stored results or setups page by page and lets the user pick, delete or empty them. To
// show or filter an item it is loaded into the live parameter store and printed from there, so
// StoredBrowser parks the live settings before the first page and restores them on each way out.
// DrawPage records which item stands in which row, and the key loop turns the cursor back into an
// item through that table. A picked result is applied here, while a picked setup is only reported
// to the caller.
struct ShortLabelPair {
    TextId id, shorter;
};
// The row of id 0 ends the table for ShortLabel.
constexpr ShortLabelPair ShortLabelTable[] = {
    {ParamIdMeasuringMode, Text::MeasMode},
    {0, 0},
};

// Seventeen rows of 11 pixels take 187, from y 35 to 222.
constexpr int32_t RowsPerPage = 17;
constexpr int32_t FirstRowTop = 35;
constexpr int32_t RowPitch = 11;
constexpr int32_t TitleX = 1, TitleY = 9, HeadingY = 20;
// Three columns of names, options and date-times across 320 pixels need the
// narrowest font; the title keeps the screen's.
constexpr uint32_t ListFont = Font6x9;

struct Browser {
    BrowseKind kind;
    BrowseMode mode;
    BrowseFilter filter;
    const BrowserColumn* columns;
    TextId title;
    uint32_t font;   // the caller's, for the title and the soft keys
    PagedList list;
    // The item shown in each row. With a filter the items of a page need not be consecutive, so a
    // row cannot be worked out from list.first.
    std::array<int32_t, RowsPerPage> rowItem;
};

// The underlying list: the results before the first Empty entry, or the
// stored setups.
int32_t ItemCount(const Browser& b) {
    if (b.kind == BrowseKind::Setups) return SetupCount;
    int32_t n = 0;
    while (n < ResultEntryCount && ResultDirectory[static_cast<size_t>(n)].state != ResultEmpty) ++n;
    return n;
}

void LoadItem(const Browser& b, int32_t i) {
    ParamId name = ParamIdSetupName;
    if (b.kind == BrowseKind::Results) {
        // Only the record's first chunk is applied, which keeps listing quick; ApplyResultSettings
        // reads all its settings chunks.
        ReadChunk(ChunkBuffer.data(), ResultDirectory[static_cast<size_t>(i)].start);
        ApplyParamChunk(ChunkBuffer.data());
        name = ParamIdResultName;
    } else {
        // The excluded parameters keep their live values, just as when a picked setup is loaded.
        LoadSetup(i, nullptr, BrowseExcludeList());
    }
    char* text = ParamTextBuffer(name);
    // The substitute name goes into the live store only; the stored item stays unnamed.
    if (text && text[0] == 0) GetText(text, ParamTextCapacity, Text::NoName);
}

bool Passes(const Browser& b, int32_t i) {
    // The item stays loaded afterwards, and DrawPage prints its columns straight from that.
    LoadItem(b, i);
    return !b.filter || b.filter();
}

// The pixels a column may use: up to a gap before the next column, or the
// screen's edge.
constexpr uint32_t ColumnGap = 3;
uint32_t ColumnWidth(const BrowserColumn* c) {
    // A column at x 10 followed by one at x 100 gets 100 - 3 - 10 = 87 pixels. The last column
    // looks ahead to the ending row of id 0 and runs to the screen's edge.
    const uint32_t end = c[1].id != 0 ? c[1].x - ColumnGap : static_cast<uint32_t>(LcdWidth);
    // The values are unsigned, so columns closer together than the gap would otherwise give a huge
    // width.
    return end > c->x ? end - c->x : 0;
}

// A text at (x, y), cut to the characters that fit the column: a long
// translation or name must not run into the next column.
void PrintInColumn(const BrowserColumn* c, const char* source, uint32_t y) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", source);
    // Characters are dropped from the end of a local copy until the text fits, so a parameter's
    // own buffer is never shortened.
    for (size_t n = std::strlen(text); n > 0 && StringWidth(text) > ColumnWidth(c);) text[--n] = 0;
    GotoXY(c->x, y);
    PutString(text);
}

void PrintInColumn(const BrowserColumn* c, TextId id, uint32_t y) {
    if (!TextIdExists(id)) return;
    char text[64];
    GetText(text, sizeof text, id);
    PrintInColumn(c, text, y);
}

void PrintColumns(const Browser& b, int32_t y) {
    for (const BrowserColumn* c = b.columns; c->id != 0; ++c) {
        const ParamType type = ParamTypeOf(c->id);
        // Choices and texts go through PrintInColumn to be cut to the column; other types print
        // their own value at the column's place.
        if (type == ParamType::Choice) PrintInColumn(c, ShortLabel(ParamGet(c->id)), static_cast<uint32_t>(y));
        else if (type == ParamType::Text && ParamTextBuffer(c->id)) PrintInColumn(c, ParamTextBuffer(c->id), static_cast<uint32_t>(y));
        else ParamPrintValueById(c->id, c->x, static_cast<uint32_t>(y));
    }
}

void DrawPage(Browser& b) {
    ClearScreen();
    SelectFont(b.font);
    GotoXY(TitleX, TitleY);
    PrintText(b.title);
    SelectFont(ListFont);
    // A column's parameter id also serves as the text id of its heading.
    for (const BrowserColumn* c = b.columns; c->id != 0; ++c) PrintInColumn(c, ShortLabel(c->id), HeadingY);
    const int32_t n = ItemCount(b);
    int32_t count = 0;
    int32_t i = b.list.first;
    for (; count < RowsPerPage && i < n; ++i) {
        if (!Passes(b, i)) continue;
        PrintColumns(b, PagedListRowTop(b.list, count));
        // Items the filter rejects take no row, so count falls behind i.
        b.rowItem[static_cast<size_t>(count++)] = i;
    }
    while (i < n && !Passes(b, i)) ++i;
    // The next page starts at the next item that passes, or -1 says there is none. If only even
    // items of 40 pass, the first page shows 0 to 32 and the next starts at 34.
    PagedListShowPage(b.list, count, i < n ? i : -1);
    SelectFont(b.font);
}

void DrawSoftKeys(const Browser& b) {
    PagedListDrawPageKeys(b.list);
    // The same condition guards F1 and F2 in StoredBrowser; the labels and the keys must agree.
    if (b.list.cursor >= 0 && b.mode == BrowseMode::Pick) {
        DrawSoftKey(1, Text::Empty);
        DrawSoftKey(2, Text::Delete);
    } else {
        ClearSoftKey(1);
        ClearSoftKey(2);
    }
}

bool DeleteItem(const Browser& b, int32_t i, bool confirm) {
    if (b.kind == BrowseKind::Setups) return DeleteSetup(i, confirm);
    // DeleteResult works on CurrentResult, so the item has to be named there first.
    CurrentResult = i;
    return DeleteResult(confirm);
}

// Deletes every item the filter passes, without asking each time.
void EmptyFiltered(const Browser& b) {
    // After a deletion the following item takes index i, so i only moves past items that stay. If
    // A and B of A, B, C pass, i stays 0 for both and then steps past C; the count is read anew
    // each round.
    for (int32_t i = 0; i < ItemCount(b);) {
        if (Passes(b, i)) DeleteItem(b, i, false);
        else ++i;
    }
}

// F1: true when the list restarts from its first item.
bool Empty(const Browser& b) {
    // Without a filter the whole list goes at once, and the called function asks the question
    // itself.
    if (!b.filter) return b.kind == BrowseKind::Setups ? EmptySetups(true) : EmptyResults(true);
    const TextId question = b.kind == BrowseKind::Setups ? Text::EmptySetupsQuestion : Text::EmptyResultsQuestion;
    if (!ConfirmBox(Text::Empty, question)) return false;
    EmptyFiltered(b);
    return true;
}

// ENTER on a result: its settings on top of the restored live settings.
void ApplyResultSettings(int32_t i) {
    CurrentResult = i;
    const ResultEntry& entry = ResultDirectory[static_cast<size_t>(i)];
    uint32_t p = entry.start;
    do {
        // The settings chunks lie at the front of a record, so the first other chunk ends the
        // walk. Parameters the record does not hold keep their live values.
        if (ReadChunk(ChunkBuffer.data(), p) == 0 || ChunkTag(ChunkBuffer.data()) != TagParams) break;
        ApplyParamChunk(ChunkBuffer.data());
        p = NextChunk(p);
    } while (p < entry.end);
}

}  // namespace

TextId ShortLabel(TextId id) {
    for (const ShortLabelPair* pair = ShortLabelTable; pair->id != 0; ++pair)
        if (pair->id == id) return pair->shorter;
    return id;
}

const uint32_t* BrowseExcludeList() { return ParamsKeptOnSetupLoad; }

int32_t StoredBrowser(BrowseKind kind, BrowseMode mode, BrowseFilter filter, const BrowserColumn* columns,
                      TextId titleId) {
    // The caller's font is noted here, before DrawPage switches to the list font.
    Browser b{kind, mode, filter, columns, titleId, CurrentFont,
              PagedListAt(0, FirstRowTop, LcdWidth, RowPitch, RowsPerPage), {}};
    if (b.title == 0) b.title = kind == BrowseKind::Results ? Text::StoredResults : Text::StoredSetups;
    // Must come before the first DrawPage, which already loads items over the live settings.
    SaveScratch();
    DrawPage(b);
    for (;;) {
        DrawSoftKeys(b);
        const KeyCode key = GetKey();
        const bool picking = b.list.cursor >= 0;
        const int32_t item = picking ? b.rowItem[static_cast<size_t>(b.list.cursor)] : -1;
        switch (key) {
        case KeyEsc:
            RestoreScratch();
            return BrowseLeft;
        case KeyEnter:
            if (!picking) break;
            // Drawing left the last loaded item in the live store, so the user's settings come
            // back before anything is applied on top.
            RestoreScratch();
            // The item number is added to BrowsePicked, and the caller subtracts it again.
            if (kind == BrowseKind::Setups) return BrowsePicked + item;
            ApplyResultSettings(item);
            return BrowsePicked;
        case KeyF2:
            if (!picking || mode != BrowseMode::Pick) break;
            // Deleting the top row of a later page moves the start back by one item, so that the
            // page is not left blank when that row was its only one.
            if (DeleteItem(b, item, true) && b.list.cursor == 0 && b.list.first > 0) --b.list.first;
            DrawPage(b);
            break;
        case KeyF1:
            if (!picking || mode != BrowseMode::Pick) break;
            // The old first item and cursor may no longer exist, so the list starts over; a
            // refused question keeps the place.
            if (Empty(b)) b.list = PagedListAt(0, FirstRowTop, LcdWidth, RowPitch, RowsPerPage);
            DrawPage(b);
            break;
        default:
            // Redrawing loads every shown item again, so it is done only when the list asks for
            // it.
            if (PagedListKey(b.list, key, true) == PagedListMove::Redraw) DrawPage(b);
            break;
        }
    }
}

namespace {

constexpr BrowserColumn ResultColumns[] = {
    {ParamIdResultName, BrowserNameX}, {ParamIdMode, BrowserChoiceX}, {ParamIdStartTime, BrowserTimeX}, {0, 0},
};
constexpr BrowserColumn SetupColumns[] = {
    {ParamIdSetupName, BrowserNameX}, {ParamIdMode, BrowserChoiceX}, {ParamIdTime, BrowserTimeX}, {0, 0},
};

}  // namespace

int32_t StoredResultsOperation(uint32_t) {
    // The answer needs no handling, because a picked result has already been applied when the
    // browser returns.
    StoredBrowser(BrowseKind::Results, BrowseMode::Pick, nullptr, ResultColumns, 0);
    return 0;
}

int32_t StoredSetupsOperation(uint32_t) {
    const int32_t answer = StoredBrowser(BrowseKind::Setups, BrowseMode::Pick, nullptr, SetupColumns, 0);
    // A lower answer means the user left without picking, and the restored settings stand.
    if (answer >= BrowsePicked) LoadSetup(answer - BrowsePicked, nullptr, BrowseExcludeList());
    return 0;
}
