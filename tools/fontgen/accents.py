"""Capitals with a mark above, rebuilt from their plain capital and the mark.

The sources make room for a mark by shortening the capital under it, by as
many rows as their cell lacks. The LCD's cells have even less room: font 2's
capitals fill rows 0..8 of its 11 rows, and the squeezed 7x13 capitals kept
only 7 of their 9 rows under a 2-row mark, so that the E of "RÉGLAGES" read as
a small capital; font 3's kept 8 of 10, and font 1's U with circumflex 5 of 7.

Here such a capital is its plain capital and the mark above it, the letter
shortened by one row where the mark needs the room: font 2's marks are drawn
below, letter by letter, for the one row left above the letter (E and U lend
the mark part of their top row); fonts 1 and 3 take the source's mark. Which row goes is a designer's choice put as a rule:
a row of the uppermost run of equal rows (a stem, the straight part of the
sides, an upper bay), so that all below it, crossbars of A and E and the
diagonal of N and short I included, stays at the plain letter's height, and
bowls keep their round corners. The baseline and the descent do not move.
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


# Font 2's marks, per letter, from the letter's left edge: the mark's row
# above the letter, or that row and the letter's top row with the mark's
# lower half in it. A mark stands clear of the letter wherever the letter
# leaves room, since a mark that merges with the letter's top reads as part
# of it: E gives up the right part of its top arm so that acute, grave and
# circumflex keep their two-row shapes; U keeps grave and acute between its
# stems; A's grave and acute sit clear beside the apex; elsewhere one row has
# to do, placed by position: grave left, acute right, circumflex and breve in
# the middle, diaeresis wide apart, tilde (on no capital of the instrument's
# languages) as two short bars or, on N, in the middle.
MARKS_FONT2 = {
    0x00C0: "#.....",                       # A grave
    0x00C1: ".....#",                       # A acute
    0x00C2: ".####.",                       # A circumflex
    0x00C3: "##..##",                       # A tilde
    0x00C4: "#....#",                       # A diaeresis
    0x00C8: ("....#.", "###..#"),           # E grave
    0x00C9: (".....#", "###.#."),           # E acute
    0x00CA: ("....#.", "##.#.#"),           # E circumflex
    0x00CB: ("...#.#", "##...."),           # E diaeresis
    0x00CC: ".#...",                        # I grave
    0x00CD: "...#.",                        # I acute
    0x00CE: "..#..",                        # I circumflex
    0x00CF: ".#.#.",                        # I diaeresis
    0x00D1: "..##..",                       # N tilde
    0x00D2: ".#....",                       # O grave
    0x00D3: "....#.",                       # O acute
    0x00D4: "..##..",                       # O circumflex
    0x00D5: "##..##",                       # O tilde
    0x00D6: "#....#",                       # O diaeresis
    0x00D9: ("..#...", "#..#.#"),           # U grave
    0x00DA: ("...#..", "#.#..#"),           # U acute
    0x00DB: "..##..",                       # U circumflex
    0x00DC: ".#..#.",                       # U diaeresis
    0x00DD: "..#..",                        # Y acute
    0x0419: "..##..",                       # short I (breve)
}


class Plan:
    """How a font rebuilds its capitals with a mark above.

    codes  the code points rebuilt (None: all of them)
    gap    blank rows between the mark and the letter
    marks  the marks drawn for the font by code point (see MARKS_FONT2), or
           None to take the source's mark: the rows above the last blank row
           over the letter
    """
    def __init__(self, codes, gap, marks):
        self.codes = codes
        self.gap = gap
        self.marks = marks


# Font 0 is left as the source has it: its letters lose one row at most.
PLANS = {
    1: Plan({0x00DB}, 0, None),
    2: Plan(None, 0, MARKS_FONT2),
    3: Plan(None, 1, None),
}


class AccentError(Exception):
    pass


def _ink_rows(rows):
    found = [i for i, r in enumerate(rows) if "#" in r]
    return (found[0], found[-1]) if found else None


def _ink_columns(rows):
    cols = [c for c in range(len(rows[0])) if any(r[c] == "#" for r in rows)]
    return (cols[0], cols[-1]) if cols else None


def shorten(rows, what):
    """The letter less one row of its uppermost run of equal ink rows."""
    repeated = [i for i in range(len(rows) - 1) if rows[i] == rows[i + 1] and "#" in rows[i]]
    if not repeated:
        raise AccentError(f"{what}: no repeated row to drop")
    return rows[:repeated[0]] + rows[repeated[0] + 1:]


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
    letter keeps as many rows as the mark leaves room for, all but one at
    least."""
    baseline = ascent - 1
    top, bottom = _ink_rows(plain)
    if bottom != baseline:
        raise AccentError(f"{what}: the plain capital does not sit on the baseline")
    letter = plain[top:baseline + 1]
    width = len(plain[0])
    top_row = None
    if plan.marks is not None:
        entry = plan.marks.get(code_point)
        if entry is None:
            raise AccentError(f"{what}: no mark drawn for it")
        mark_row, top_row = (entry, None) if isinstance(entry, str) else entry
        mark = [mark_row]
    else:
        split = split_mark(source(), baseline)
        if split is None:
            raise AccentError(f"{what}: the source's mark touches its letter; draw the glyph")
        mark = split[0]
    room = ascent - plan.gap - len(mark)
    if room < len(letter) - 1:
        raise AccentError(f"{what}: the mark leaves {room} rows for a letter of {len(letter)}")
    if room < len(letter):
        letter = shorten(letter, what)
    left, right = _ink_columns(letter)
    if plan.marks is not None:
        # Drawn marks count from the letter's left edge.
        mark = ["." * left + mark_row]
        if top_row is not None:
            if len(top_row) != right - left + 1:
                raise AccentError(f"{what}: the top row drawn is not as wide as the letter")
            letter[0] = letter[0][:left] + top_row + letter[0][right + 1:]
    width = max([width] + [len(r) for r in mark])
    mark_top = baseline + 1 - len(letter) - plan.gap - len(mark)
    rows = ["." * width] * mark_top + mark + ["." * width] * plan.gap + letter + plain[baseline + 1:]
    return [r.ljust(width, ".") for r in rows]
