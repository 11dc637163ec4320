// Reading order by recursive cuts: a band of rows with a clear gap above and
// below is read before the next; inside a band, a clear vertical gutter
// splits columns that are read one after the other (a menu's group names
// beside its items), unless both sides have the same rows, which makes a
// table read row by row (a label beside its value).
#include "screen_reading.h"
#include "../../firmware/host_view.h"
#include "../../firmware/lcd_backend.h"
#include <algorithm>
#include <cstdlib>

namespace {

// Rows this far apart are separate bands; a gutter this wide splits columns.
constexpr int32_t BandGap = 2;
constexpr int32_t ColumnGap = 6;
// Rows whose tops differ by no more than this are the same row.
constexpr int32_t RowSlack = 3;
// Texts closer than this are one word run; farther apart, a space between.
constexpr int32_t WordGap = 1;

struct Piece {
    int32_t x, y, w, h;
    std::string text;
    bool inverted;
};

// Drawn inverted afterwards (a list's chosen item): most of the box is in
// the text's own colour rather than its background.
bool IsInverted(const ScreenTextEntry& e) {
    int32_t ink = 0, all = 0;
    for (int32_t y = e.y; y < e.y + e.h && y < LcdHeight; ++y)
        for (int32_t x = e.x; x < e.x + e.w && x < LcdWidth; ++x, ++all)
            if (LcdReadPixel(x, y, 0) == e.fg && e.fg != e.bg) ++ink;
    return all > 0 && ink * 2 > all;
}

std::string Collapsed(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// One small sort for every order here (a screen holds a few dozen texts):
// by key, ties in the order given.
template <typename Key>
void SortBy(std::vector<const Piece*>& v, Key key) {
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && key(*v[j]) < key(*v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

int32_t Top(const Piece& p) { return p.y; }
int32_t Left(const Piece& p) { return p.x; }

// Row tops of pieces sorted by Top, each once within RowSlack.
std::vector<int32_t> Rows(const std::vector<const Piece*>& byTop) {
    std::vector<int32_t> rows;
    for (const Piece* p : byTop)
        if (rows.empty() || p->y > rows.back() + RowSlack) rows.push_back(p->y);
    return rows;
}

void ReadLeaf(std::vector<const Piece*> pieces, std::vector<ScreenReadingLine>& out) {
    SortBy(pieces, Left);
    SortBy(pieces, Top);
    std::vector<int32_t> rows = Rows(pieces);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string text;
        bool inverted = false;
        int32_t end = -1;
        for (const Piece* p : pieces) {
            if (p->y < rows[r] || (r + 1 < rows.size() && p->y >= rows[r + 1])) continue;
            if (end >= 0 && p->x > end + WordGap) text += ' ';
            text += p->text;
            end = std::max(end, p->x + p->w);
            inverted = inverted || p->inverted;
        }
        text = Collapsed(text);
        if (!text.empty()) out.push_back({text, inverted});
    }
}

using Span = std::vector<const Piece*>;

void Read(Span pieces, std::vector<ScreenReadingLine>& out) {
    if (pieces.empty()) return;
    // Bands: gaps between rows.
    SortBy(pieces, Top);
    int32_t bottom = pieces[0]->y + pieces[0]->h;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i]->y >= bottom + BandGap) {
            Read(Span(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i)), out);
            Read(Span(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.end()), out);
            return;
        }
        bottom = std::max(bottom, pieces[i]->y + pieces[i]->h);
    }
    // Columns: gutters, left to right; the first whose sides do not share
    // their rows splits.
    SortBy(pieces, Left);
    int32_t right = pieces[0]->x + pieces[0]->w;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i]->x >= right + ColumnGap) {
            Span left(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i));
            Span rest(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.end());
            Span a = left, b = rest;
            SortBy(a, Top);
            SortBy(b, Top);
            std::vector<int32_t> ra = Rows(a), rb = Rows(b);
            bool sameRows = ra.size() == rb.size();
            for (size_t k = 0; sameRows && k < ra.size(); ++k) sameRows = std::abs(ra[k] - rb[k]) <= RowSlack;
            if (!sameRows) {
                Read(std::move(left), out);
                Read(std::move(rest), out);
                return;
            }
        }
        right = std::max(right, pieces[i]->x + pieces[i]->w);
    }
    ReadLeaf(std::move(pieces), out);
}

}  // namespace

ScreenReading ReadScreen() {
    ScreenReading reading;
    std::vector<Piece> all;
    all.reserve(ScreenTextCount());
    for (size_t i = 0; i < ScreenTextCount(); ++i) {
        const ScreenTextEntry& e = ScreenTextAt(i);
        all.push_back({e.x, e.y, e.w, e.h, ScreenTextUtf8(e), IsInverted(e)});
    }
    Span status, screen, softKeys;
    for (const Piece& p : all) {
        if (p.y + p.h <= StatusLineHeight)
            status.push_back(&p);
        else if (p.y >= SoftKeyTop && p.y + p.h <= SoftKeyTop + SoftKeyHeight)
            softKeys.push_back(&p);
        else
            screen.push_back(&p);
    }
    std::vector<ScreenReadingLine> statusLines;
    ReadLeaf(std::move(status), statusLines);
    for (const ScreenReadingLine& l : statusLines) reading.statusLine += (reading.statusLine.empty() ? "" : " ") + l.text;
    Read(std::move(screen), reading.lines);
    SortBy(softKeys, Left);
    for (const Piece* p : softKeys) {
        std::string text = Collapsed(p->text);
        if (!text.empty()) reading.lines.push_back({"F" + std::to_string(p->x / SoftKeyPitch + 1) + ": " + text, false});
    }
    return reading;
}
