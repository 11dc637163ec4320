// One page of a list longer than the screen: which items the page shows,
// which row is highlighted, and how UP, DOWN and the page keys move both.
//
// The caller draws the rows itself (it knows what an item is, and which
// items a filter lets through) and tells the list what the page holds; the
// list answers what a key asks for. Items are numbered by the caller's
// underlying index; a filtered list may skip indices, so the page reports the
// index of the first item after it. Shared by the stored-item browser, the
// cable library and the choice picker.
#pragma once
#include <cstdint>
#include "../keypad/keypad.h"

struct PagedList {
    // Geometry: row r spans (x, top + pitch * r, width, pitch).
    int32_t x, top, width, pitch;
    int32_t rows;     // rows per page
    // State.
    int32_t first;    // underlying index of the page's first row
    int32_t cursor;   // highlighted row; -1 while the page is empty
    int32_t count;    // rows on the page
    int32_t next;     // underlying index of the first item after the page; -1 for none
};

// A list at its start: first item, highlight on row 0, nothing drawn yet.
constexpr PagedList PagedListAt(int32_t x, int32_t top, int32_t width, int32_t pitch, int32_t rows) {
    return {x, top, width, pitch, rows, 0, 0, 0, -1};
}

constexpr int32_t PagedListRowTop(const PagedList& list, int32_t row) { return list.top + list.pitch * row; }
void PagedListInvertRow(const PagedList& list, int32_t row);

// After the rows are drawn: the page holds count rows and next is the item
// after it (-1 for none). The highlight is kept on its row, moved up to the
// last row if the page is shorter, and drawn.
void PagedListShowPage(PagedList& list, int32_t count, int32_t next);

// Whether page up or page down would change anything.
bool PagedListCanPageUp(const PagedList& list);
bool PagedListCanPageDown(const PagedList& list);
// F3 "PgUp" and F4 "PgDn", each drawn where it would do something, else cleared.
void PagedListDrawPageKeys(const PagedList& list);

enum class PagedListMove {
    None,     // the key does nothing here (or is not a moving key)
    Moved,    // the highlight moved on the page, already redrawn
    Redraw,   // the page starts elsewhere: draw it again
};
// UP and DOWN (also held) move the highlight, scrolling by one item at the
// ends; with pageKeys, F3 and F4 page by a page, or go to the first or last
// row where there is no page further.
PagedListMove PagedListKey(PagedList& list, KeyCode key, bool pageKeys);
