// The paging rules shared by the list screens, on a list of n items without
// a filter (the page after first holds the items first .. first + rows - 1).
#include "menus_fixture.h"
#include "../../firmware/menus/paged_list.h"

namespace {

struct PagedListTest : MenusTest {
    PagedList list = PagedListAt(0, 35, 320, 11, 5);

    // Shows the page of a list of n plain items, as a caller would.
    void Show(int32_t n) {
        int32_t count = std::min(list.rows, std::max(n - list.first, 0));
        int32_t next = list.first + count < n ? list.first + count : -1;
        PagedListShowPage(list, count, next);
    }
    bool Highlighted(int32_t row) { return GetPixel(319, PagedListRowTop(list, row) + 5) == 1; }
};

struct KeyCase {
    const char* what;
    int32_t n, first, cursor;
    KeyCode key;
    PagedListMove move;
    int32_t firstAfter, cursorAfter;   // cursor after the page is shown again
};

constexpr KeyCase KeyCases[] = {
    {"DOWN moves the highlight", 20, 0, 2, KeyDown, PagedListMove::Moved, 0, 3},
    {"DOWN on the last row scrolls by one", 20, 0, 4, KeyDownLong, PagedListMove::Redraw, 1, 4},
    {"DOWN on the last item does nothing", 7, 5, 1, KeyDown, PagedListMove::None, 5, 1},
    {"UP on row 0 scrolls back by one", 20, 3, 0, KeyUpLong, PagedListMove::Redraw, 2, 0},
    {"UP on the first item does nothing", 20, 0, 0, KeyUp, PagedListMove::None, 0, 0},
    {"PgDn starts the next page, the row kept", 20, 0, 2, KeyF4, PagedListMove::Redraw, 5, 2},
    {"PgDn onto a short page clamps the row", 7, 0, 4, KeyF4, PagedListMove::Redraw, 5, 1},
    {"PgDn on the last page goes to its last row", 7, 5, 0, KeyF4, PagedListMove::Moved, 5, 1},
    {"PgDn on the last item does nothing", 7, 5, 1, KeyF4, PagedListMove::None, 5, 1},
    {"PgUp pages back, not below 0", 20, 3, 2, KeyF3, PagedListMove::Redraw, 0, 2},
    {"PgUp on the first page goes to row 0", 20, 0, 3, KeyF3, PagedListMove::Moved, 0, 0},
    {"PgUp on the first item does nothing", 20, 0, 0, KeyF3, PagedListMove::None, 0, 0},
    {"an empty page takes no DOWN", 0, 0, 0, KeyDown, PagedListMove::None, 0, -1},
    {"other keys do nothing", 20, 0, 1, KeyEnter, PagedListMove::None, 0, 1},
};

TEST_F(PagedListTest, KeysMoveTheHighlightAndThePage) {
    for (const KeyCase& c : KeyCases) {
        InitDisplay();
        list = PagedListAt(0, 35, 320, 11, 5);
        list.first = c.first;
        list.cursor = c.cursor;
        Show(c.n);
        EXPECT_EQ(PagedListKey(list, c.key, true), c.move) << c.what;
        if (c.move == PagedListMove::Redraw) {
            InitDisplay();
            Show(c.n);
        }
        EXPECT_EQ(list.first, c.firstAfter) << c.what;
        EXPECT_EQ(list.cursor, c.cursorAfter) << c.what;
        for (int32_t row = 0; row < list.rows; ++row)
            EXPECT_EQ(Highlighted(row), row == c.cursorAfter) << c.what << ", row " << row;
    }
}

TEST_F(PagedListTest, PageKeysOnlyWhereTheyMoveSomethingAndOnlyWhenAsked) {
    list.first = 0;
    list.cursor = 0;
    Show(3);
    EXPECT_FALSE(PagedListCanPageUp(list));
    EXPECT_TRUE(PagedListCanPageDown(list));
    list.cursor = 2;
    EXPECT_TRUE(PagedListCanPageUp(list));
    EXPECT_FALSE(PagedListCanPageDown(list));
    // Without page keys (the choice picker) F3 and F4 are plain keys.
    list = PagedListAt(0, 35, 320, 11, 5);
    Show(20);
    EXPECT_EQ(PagedListKey(list, KeyF4, false), PagedListMove::None);
    EXPECT_EQ(list.first, 0);
}

}  // namespace
