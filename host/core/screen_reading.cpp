// Reading order by recursive cuts: a band of rows with a clear gap above and
// below is read before the next; inside a band, a clear vertical gutter
// splits columns that are read one after the other (a menu's group names
// beside its items), unless both sides have the same rows, which makes a
// table read row by row (a label beside its value).
#include "screen_reading.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/keypad/clock.h"
#include "../../firmware/keypad/keypad.h"
#include "../../firmware/lcd_backend.h"
#include <algorithm>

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

// Row tops of pieces, each once within RowSlack.
std::vector<int32_t> Rows(std::vector<Piece>& pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    std::vector<int32_t> rows;
    for (const Piece& p : pieces)
        if (rows.empty() || p.y > rows.back() + RowSlack) rows.push_back(p.y);
    return rows;
}

void ReadLeaf(std::vector<Piece> pieces, std::vector<ScreenReadingLine>& out) {
    std::vector<int32_t> rows = Rows(pieces);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<const Piece*> row;
        for (const Piece& p : pieces)
            if (p.y >= rows[r] && (r + 1 == rows.size() || p.y < rows[r + 1])) row.push_back(&p);
        std::sort(row.begin(), row.end(), [](const Piece* a, const Piece* b) { return a->x < b->x; });
        std::string text;
        bool inverted = false;
        int32_t end = -1;
        for (const Piece* p : row) {
            if (end >= 0 && p->x > end + WordGap) text += ' ';
            text += p->text;
            end = std::max(end, p->x + p->w);
            inverted = inverted || p->inverted;
        }
        text = Collapsed(text);
        if (!text.empty()) out.push_back({text, inverted});
    }
}

void Read(std::vector<Piece> pieces, std::vector<ScreenReadingLine>& out) {
    if (pieces.empty()) return;
    // Bands: gaps between rows.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.y < b.y; });
    int32_t bottom = pieces[0].y + pieces[0].h;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].y >= bottom + BandGap) {
            Read(std::vector<Piece>(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i)), out);
            Read(std::vector<Piece>(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.end()), out);
            return;
        }
        bottom = std::max(bottom, pieces[i].y + pieces[i].h);
    }
    // Columns: gutters, left to right; the first whose sides do not share
    // their rows splits.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
    int32_t right = pieces[0].x + pieces[0].w;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].x >= right + ColumnGap) {
            std::vector<Piece> left(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i));
            std::vector<Piece> rest(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.end());
            std::vector<int32_t> a = Rows(left), b = Rows(rest);
            bool sameRows = a.size() == b.size() &&
                            std::equal(a.begin(), a.end(), b.begin(), [](int32_t p, int32_t q) { return std::abs(p - q) <= RowSlack; });
            if (!sameRows) {
                Read(std::move(left), out);
                Read(std::move(rest), out);
                return;
            }
        }
        right = std::max(right, pieces[i].x + pieces[i].w);
    }
    ReadLeaf(std::move(pieces), out);
}

}  // namespace

ScreenReading ReadScreen() {
    ScreenReading reading;
    std::vector<Piece> status, screen;
    std::vector<std::pair<int32_t, std::string>> softKeys;   // slot, label
    for (size_t i = 0; i < ScreenTextCount(); ++i) {
        const ScreenTextEntry& e = ScreenTextAt(i);
        Piece p{e.x, e.y, e.w, e.h, ScreenTextUtf8(e), IsInverted(e)};
        if (e.y + e.h <= StatusLineHeight)
            status.push_back(std::move(p));
        else if (e.y >= SoftKeyTop && e.y + e.h <= SoftKeyTop + SoftKeyHeight)
            softKeys.emplace_back(e.x / SoftKeyPitch, std::move(p.text));
        else
            screen.push_back(std::move(p));
    }
    std::vector<ScreenReadingLine> statusLines;
    ReadLeaf(std::move(status), statusLines);
    for (const ScreenReadingLine& l : statusLines) reading.statusLine += (reading.statusLine.empty() ? "" : " ") + l.text;
    Read(std::move(screen), reading.lines);
    std::stable_sort(softKeys.begin(), softKeys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [slot, label] : softKeys) {
        std::string text = Collapsed(label);
        if (!text.empty()) reading.lines.push_back({"F" + std::to_string(slot + 1) + ": " + text, false});
    }
    return reading;
}
