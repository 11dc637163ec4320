"""Capitals with a mark above, rebuilt from their plain capital and the mark.

The sources make room for a mark by shortening the capital under it, by as
many rows as their cell lacks. The LCD's cells have even less room: font 2's
capitals fill rows 0..8 of its 11 rows, and the squeezed 7x13 capitals kept
only 7 of their 9 rows under a 2-row mark, so that the E of "RÉGLAGES" read as
a small capital; font 3's kept 8 of 10, and font 1's U with circumflex 5 of 7.

Here such a capital is its plain capital and the mark above it, clear of
the letter by a blank row where the font has one to spare, the letter
shortened where the mark needs the room: font 2's marks are drawn below,
letter by letter, one row over a blank row, and its letters give up two rows;
fonts 1 and 3 take the source's mark and give up one row at most. Which rows
go is a designer's choice put as a rule: the first from the uppermost run of
equal rows (a stem, the straight part of the sides, an upper bay), a second
from the longest run left, so that crossbars of A and E and the diagonal of N
and short I stay near the plain letter's middle, and bowls keep their round
corners. The baseline and the descent do not move.
"""
import unicodedata

# Combining marks that sit above a capital (the cedilla of C sits below).
MARKS_ABOVE = {0x0300, 0x0301, 0x0302, 0x0303, 0x0306, 0x0308, 0x030A}


def plain_capital(cp):
    """The plain capital under a capital with one mark above, else None."""
    if not isinstance(cp, int):
        return None
    ch = chr(cp)
    parts = unicodedata.decomposition(ch).split()
    if len(parts) != 2 or not ch.isupper() or parts[0].startswith("<"):
        return None
    return int(parts[0], 16) if int(parts[1], 16) in MARKS_ABOVE else None


# Font 2's marks, per letter, from the letter's left edge: one row over a
# blank row, since a mark that merges with the letter's top reads as part of
# it (the E's top arm would lose its end, the U's dots would lengthen its
# stems). One row tells the marks apart by length and place: grave left,
# acute right, circumflex and breve wide in the middle, diaeresis two dots,
# tilde (on no capital of the instrument's languages) as two short bars or,
# on N, a bar.
MARKS_FONT2 = {
    0x00C0: "##....",                       # A grave
    0x00C1: "....##",                       # A acute
    0x00C2: ".####.",                       # A circumflex
    0x00C3: "##..##",                       # A tilde
    0x00C4: ".#..#.",                       # A diaeresis
    0x00C8: "##....",                       # E grave
    0x00C9: "....##",                       # E acute
    0x00CA: ".####.",                       # E circumflex
    0x00CB: ".#..#.",                       # E diaeresis
    0x00CC: "##...",                        # I grave
    0x00CD: "...##",                        # I acute
    0x00CE: ".###.",                        # I circumflex
    0x00CF: ".#.#.",                        # I diaeresis
    0x00D1: ".####.",                       # N tilde
    0x00D2: "##....",                       # O grave
    0x00D3: "....##",                       # O acute
    0x00D4: ".####.",                       # O circumflex
    0x00D5: "##..##",                       # O tilde
    0x00D6: ".#..#.",                       # O diaeresis
    0x00D9: "##....",                       # U grave
    0x00DA: "....##",                       # U acute
    0x00DB: ".####.",                       # U circumflex
    0x00DC: ".#..#.",                       # U diaeresis
    0x00DD: "...##",                        # Y acute
    0x0419: ".####.",                       # short I (breve)
}


class Plan:
    """How a font rebuilds its capitals with a mark above.

    codes  the code points rebuilt (None: all of them)
    gap    blank rows between the mark and the letter
    marks  the marks drawn for the font by code point (see MARKS_FONT2), or
           None to take the source's mark: the rows above the last blank row
           over the letter
    loses  how many of its rows the letter may give up to the mark
    recut  rows every plain capital and digit gives up, so that a marked
           capital is its plain capital row for row (0: none)
    lower  rows the x-height of the small letters gives up with them
    """
    def __init__(self, codes, gap, marks, loses=1, recut=0, lower=0):
        self.codes = codes
        self.gap = gap
        self.marks = marks
        self.loses = loses
        self.recut = recut
        self.lower = lower


# Font 2's designs, chosen from a proof sheet at 3x (docs/font2-designs.png):
# "mark-on" has capitals of 8 rows (1..8) under a mark on row 0 directly over
# the letter, small letters as the source has them; "mark-clear" has capitals
# of 7 rows (2..8) under a mark on row 0 and a blank row, the x-height one row
# lower. Either way every capital has one top row and one bottom row.
FONT2_DESIGNS = {
    "mark-on": Plan(None, 0, MARKS_FONT2, loses=0, recut=1),
    "mark-clear": Plan(None, 1, MARKS_FONT2, loses=0, recut=2, lower=1),
}
FONT2_DESIGN = "mark-on"

# Font 0 is left as the source has it: its letters lose one row at most.
PLANS = {
    1: Plan({0x00DB}, 0, None),
    2: FONT2_DESIGNS[FONT2_DESIGN],
    3: Plan(None, 1, None),
}


def choose_font2_design(name):
    PLANS[2] = FONT2_DESIGNS[name]


def recut(rows, baseline, count, what):
    """A plain capital or digit over rows 0..baseline, count rows shorter:
    the rows dropped by the rule of shorten(), the baseline kept."""
    top, _ = _ink_rows(rows[:baseline + 1])
    if count == 0 or top != 0:
        return rows
    body = shorten(rows[:baseline + 1], count, what)
    width = len(rows[0])
    return ["." * width] * count + body + rows[baseline + 1:]


def recut_lower(rows, baseline, x_top, count, what):
    """A small letter with its x-height band (x_top..baseline) count rows
    lower; what stands above the band (ascender, dot, mark) moves down with
    it, the descent stays."""
    if count == 0:
        return rows
    band = shorten(rows[x_top:baseline + 1], count, what)
    width = len(rows[0])
    return ["." * width] * count + rows[:x_top] + band + rows[baseline + 1:]


class AccentError(Exception):
    pass


def _ink_rows(rows):
    found = [i for i, r in enumerate(rows) if "#" in r]
    return (found[0], found[-1]) if found else None


def _ink_columns(rows):
    cols = [c for c in range(len(rows[0])) if any(r[c] == "#" for r in rows)]
    return (cols[0], cols[-1]) if cols else None


def _runs(rows):
    """(length, first row) of each run of two or more equal ink rows."""
    runs, y = [], 0
    while y < len(rows):
        end = y
        while end + 1 < len(rows) and rows[end + 1] == rows[y]:
            end += 1
        if "#" in rows[y] and end > y:
            runs.append((end - y + 1, y))
        y = end + 1
    return runs


def shorten(rows, count, what):
    """The letter less count rows: one of its uppermost run of equal ink
    rows, then one each of the longest run left (the upper of equal runs)."""
    rows = list(rows)
    for i in range(count):
        runs = _runs(rows)
        if runs:
            _, first = runs[0] if i == 0 else max(runs, key=lambda r: (r[0], -r[1]))
        elif len(rows) > 2:
            # No two equal rows (K, X, 2, s): drop the row its neighbours
            # come closest to bridging, so diagonals keep joining.
            first = min(range(1, len(rows) - 1), key=lambda k: _distance(rows[k - 1], rows[k + 1]))
        else:
            raise AccentError(f"{what}: no row to drop")
        del rows[first]
    return rows


def _distance(a, b):
    return sum(x != y for x, y in zip(a, b))


def split_mark(rows, baseline):
    """(mark, letter) of a glyph whose mark is separated from the letter by a
    blank row: the ink rows above the last blank row and the rows from below
    it to the baseline. None when there is no such blank row."""
    extent = _ink_rows(rows[:baseline + 1])
    if extent is None:
        return None
    top, _ = extent
    gaps = [y for y in range(top + 1, baseline) if "#" not in rows[y]]
    if not gaps:
        return None
    mark = rows[top:gaps[-1]]
    while "#" not in mark[-1]:
        mark = mark[:-1]
    return mark, rows[gaps[-1] + 1:baseline + 1]


def compose(code_point, plain, source, plan, ascent, what):
    """The capital code_point over the full cell, from its plain capital
    (fitted to the cell) and the source's glyph of it (a function fitting it
    to the cell, called only when the plan takes the source's mark). The
    letter keeps as many rows as the mark leaves room for, all but
    plan.loses at least."""
    baseline = ascent - 1
    top, bottom = _ink_rows(plain)
    if bottom != baseline:
        raise AccentError(f"{what}: the plain capital does not sit on the baseline")
    letter = plain[top:baseline + 1]
    width = len(plain[0])
    if plan.marks is not None:
        mark_row = plan.marks.get(code_point)
        if mark_row is None:
            raise AccentError(f"{what}: no mark drawn for it")
        mark = [mark_row]
    else:
        split = split_mark(source(), baseline)
        if split is None:
            raise AccentError(f"{what}: the source's mark touches its letter; draw the glyph")
        mark = split[0]
    room = ascent - plan.gap - len(mark)
    if room < len(letter) - plan.loses:
        raise AccentError(f"{what}: the mark leaves {room} rows for a letter of {len(letter)}")
    if room < len(letter):
        letter = shorten(letter, len(letter) - room, what)
    left, right = _ink_columns(letter)
    if plan.marks is not None:
        # Drawn marks count from the letter's left edge.
        mark = ["." * left + mark_row]
    width = max([width] + [len(r) for r in mark])
    mark_top = baseline + 1 - len(letter) - plan.gap - len(mark)
    rows = ["." * width] * mark_top + mark + ["." * width] * plan.gap + letter + plain[baseline + 1:]
    return [r.ljust(width, ".") for r in rows]
