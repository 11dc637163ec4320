// Paging and highlighting of the list screens.
#include "paged_list.h"
#include "../display/draw.h"
#include "../display/text.h"
#include <algorithm>

namespace {

// Inverting the old row takes its bar off and inverting the new one puts a bar on, so the cursor
// changes between the two calls.
PagedListMove MoveHighlight(PagedList& list, int32_t row) {
    if (row == list.cursor) return PagedListMove::None;
    PagedListInvertRow(list, list.cursor);
    list.cursor = row;
    PagedListInvertRow(list, list.cursor);
    return PagedListMove::Moved;
}

}  // namespace

void PagedListInvertRow(const PagedList& list, int32_t row) {
    // The cursor of an empty page is -1, which this test turns into no drawing.
    if (row < 0 || row >= list.count) return;
    InvertTextBar(list.x, PagedListRowTop(list, row), list.width, list.pitch);
}

void PagedListShowPage(PagedList& list, int32_t count, int32_t next) {
    list.count = std::clamp(count, 0, list.rows);
    list.next = next;
    // A cursor on row 7 becomes 4 on a page of 5 rows and -1 on an empty page; the next line
    // brings it back to 0 once there are rows again.
    if (list.cursor >= list.count) list.cursor = list.count - 1;
    if (list.cursor < 0 && list.count > 0) list.cursor = 0;
    PagedListInvertRow(list, list.cursor);
}

// The cursor counts as well because F3 and F4 still jump to the first or last row when there is no
// further page.
bool PagedListCanPageUp(const PagedList& list) { return list.first > 0 || list.cursor > 0; }
bool PagedListCanPageDown(const PagedList& list) { return list.next >= 0 || list.cursor < list.count - 1; }

void PagedListDrawPageKeys(const PagedList& list) {
    if (PagedListCanPageUp(list)) DrawSoftKey(3, Text::PgUp);
    else ClearSoftKey(3);
    if (PagedListCanPageDown(list)) DrawSoftKey(4, Text::PgDn);
    else ClearSoftKey(4);
}

PagedListMove PagedListKey(PagedList& list, KeyCode key, bool pageKeys) {
    switch (key) {
    case KeyDown:
    case KeyDownLong:
        if (list.cursor < 0) return PagedListMove::None;
        if (list.cursor < list.count - 1) return MoveHighlight(list, list.cursor + 1);
        if (list.next < 0) return PagedListMove::None;
        ++list.first;   // the highlight stays on the last row
        // Only first has changed; count and next stay those of the old page until the caller has
        // drawn the rows and called PagedListShowPage.
        return PagedListMove::Redraw;
    case KeyUp:
    case KeyUpLong:
        if (list.cursor > 0) return MoveHighlight(list, list.cursor - 1);
        if (list.first <= 0) return PagedListMove::None;
        --list.first;
        return PagedListMove::Redraw;
    case KeyF4:
        // ChoicePicker passes false, so F3 and F4 do nothing in its list.
        if (!pageKeys) return PagedListMove::None;
        if (list.next >= 0) {
            list.first = list.next;   // the highlight keeps its row where the page has it
            return PagedListMove::Redraw;
        }
        return list.cursor < list.count - 1 ? MoveHighlight(list, list.count - 1) : PagedListMove::None;
    case KeyF3:
        if (!pageKeys) return PagedListMove::None;
        if (list.first > 0) {
            // With 10 rows a page, first 4 becomes 0 and not -6.
            list.first = std::max(list.first - list.rows, 0);
            return PagedListMove::Redraw;
        }
        return list.cursor > 0 ? MoveHighlight(list, 0) : PagedListMove::None;
    default:
        return PagedListMove::None;
    }
}
