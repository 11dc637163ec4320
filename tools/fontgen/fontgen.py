#!/usr/bin/env python3
"""Generates the four LCD fonts of the firmware.

Writes
  firmware/display/font_data.cpp  glyph rows and widths of fonts 0..3
  tools/fontgen/proof.png         every glyph of every font, Latin set and
                                  Cyrillic extension, at 1:1 and magnified,
                                  with sample lines in the four languages

Sources (Debian packages xfonts-base and pcf2bdf, read from
/usr/share/fonts/X11/misc through pcf2bdf):
  font 0 "6x9"   misc-fixed 6x9, as it is
  font 1 "9x10"  misc-fixed 6x10, trimmed to proportional widths
  font 2 "9x11"  misc-fixed 7x13, squeezed to 11 rows, proportional
  font 3 "14x16" misc-fixed 9x15 bold with one row added above,
                 proportional; symbols it lacks from misc-fixed 9x15
The misc-fixed fonts are in the public domain ("Public domain font. Share
and enjoy."; the generator checks each source's COPYRIGHT property says so).
Credit to the contributors to the X11 misc-fixed fonts (font-misc-misc).
The symbols no source has, three letters of font 2, one of font 3 and the
colon of font 0 are drawn in drawn.py. Capitals with a mark above are
rebuilt in accents.py from the plain capital and a mark, the mark clear of
the letter, so that both read (font 2's letters give up two rows to a
one-row mark and a blank row, fonts 1 and 3 at most one). Nothing is taken from any other font.

Run from anywhere:
  python3 tools/fontgen/fontgen.py          write the two files
  python3 tools/fontgen/fontgen.py --check  fail if a committed file is stale

Glyph format of font_data.cpp: per code FontHeight rows, each an unsigned
16-bit word with bit 15 the leftmost pixel; a width table gives the advance
(1..16). The Latin set covers codes 0..255, the Cyrillic extension codes
192..255 in Windows-1251 order. What each code shows is in repertoire.py:
fonts 1..3 carry spacers and symbols below 32 and at 128..159; font 0 has
the classic PC set (code page 437) at 1..31 and 128..191. All four have the
West-European letters of Windows-1252 at 192..255.

Widths: each glyph is shifted so its ink starts at column 1 (column 0 in
font 0) and advances by its ink width + 1 (i and l of fonts 2 and 3 first
lose the outer part of their slab foot, which the monospace sources widen to fill the cell).
Exceptions: the space (3 pixels in fonts 1 and 2, 4 in font 3); the spacers
1..8 (exactly 1..8); the digits, which share one width so that changing
read-outs do not move; groups of symbols that replace one another in place
(markers, arrows, radio marks, busy indicator), which share their group's
width; box-drawing glyphs and the underline, which fill the source cell so
runs join; font 0, which keeps the source's 6 columns except for narrow
punctuation and the digit 1 (the colon with two blank columns a side), so
that the status line's battery level ("Batt:>95%", "Batt: 90%" and their
translations) printed at x 218 ends 4 px before its "Mem:100%" printed at
x 275, which ends by x 320.

Needs the Debian packages xfonts-base and pcf2bdf (apt-get install
xfonts-base pcf2bdf); the build itself needs neither.
"""
import argparse
import os
import re
import shutil
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402
import proofpng  # noqa: E402

import accents
import bdf
import drawn
import repertoire as R

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FONT_CPP = os.path.join(ROOT, "firmware", "display", "font_data.cpp")
PROOF_PNG = os.path.join(ROOT, "tools", "fontgen", "proof.png")


class Recipe:
    def __init__(self, font_id, name, height, source, fallback, space):
        self.font_id = font_id
        self.name = name
        self.height = height
        self.source = source       # pcf file name
        self.fallback = fallback   # pcf file name for missing glyphs, drawn bold, or None
        self.space = space         # width of the space, None for the cell width


RECIPES = [
    Recipe(0, "6x9", 9, "6x9.pcf.gz", None, None),
    Recipe(1, "9x10", 10, "6x10.pcf.gz", None, 3),
    Recipe(2, "9x11", 11, "7x13.pcf.gz", None, 3),
    Recipe(3, "14x16", 16, "9x15B.pcf.gz", "9x15.pcf.gz", 4),
]

# Glyphs of font 0 trimmed to their ink; all others keep the 6 columns.
FONT0_NARROW = set(map(ord, ".,:;!'`|1"))

# Symbols that replace one another in place share one width and one left
# edge (codes of fonts 1..3).
SHARED_WIDTH_GROUPS = [
    list(range(48, 58)),      # digits
    [16, 17, 28, 29],         # markers
    [20, 21],                 # minus bar, plus
    [22, 23],                 # range marks
    [24, 25, 26, 27],         # arrows
    [30, 31],                 # radio marks
    [13, 144],                # check box, box
]

# Letters whose slab foot fonts 2 and 3 cut back to one pixel beside the
# stem, as font 1 has it: the monospace sources widen them to fill the cell.
NARROW_FEET = set(map(ord, "il")) | {236, 237, 238, 239}

# Codes of fonts 1..3 that fill the source cell (besides box drawing).
FULL_CELL_CODES = {ord("_"), 137, 138, 139, 140}

# Glyphs that stand at capital height beside the capitals: the digits and the
# ampersand ("L1 & L2").
CAPITAL_HEIGHT = set(range(ord("0"), ord("9") + 1)) | {ord("&")}

# A font's glyph falls back to these when the font lacks the first choice.
ALTERNATIVES = {0x25B6: [0x25BA], 0x25C0: [0x25C4]}


def is_box_drawing(cp):
    return isinstance(cp, int) and 0x2500 <= cp <= 0x259F


class FontError(Exception):
    pass


# ---------------------------------------------------------------------------
# Bitmap helpers: a glyph is a list of equal-length strings of '#' and '.'.

def ink_columns(rows):
    cols = [c for c in range(len(rows[0])) if any(r[c] == "#" for r in rows)] if rows and rows[0] else []
    return (cols[0], cols[-1]) if cols else None


def ink_width(rows):
    span = ink_columns(rows)
    return span[1] - span[0] + 1 if span else 0


def ink_rows(rows):
    found = [i for i, r in enumerate(rows) if "#" in r]
    return (found[0], found[-1]) if found else None


def blank_row(width):
    return "." * width


def widen(rows, width):
    return [r.ljust(width, ".") for r in rows]


def has_thick_stroke(rows):
    for y in range(len(rows) - 1):
        for x in range(len(rows[0]) - 1):
            if rows[y][x] == rows[y][x + 1] == rows[y + 1][x] == rows[y + 1][x + 1] == "#":
                return True
    return False


def embolden(rows, keep_width=False):
    """Doubles vertical strokes by adding each pixel's right neighbour."""
    width = len(rows[0]) + (0 if keep_width else 1)
    out = []
    for r in rows:
        r = r.ljust(width, ".")
        out.append("".join("#" if r[x] == "#" or (x > 0 and r[x - 1] == "#") else "." for x in range(width)))
    return out


def narrow_foot(rows, baseline):
    """Cuts the baseline row back to the stem above it plus one pixel a side."""
    stem = [x for x, ch in enumerate(rows[baseline - 1]) if ch == "#"]
    if not stem:
        return rows
    left, right = max(stem[0] - 1, 0), stem[-1] + 1
    foot = "".join(ch if left <= x <= right else "." for x, ch in enumerate(rows[baseline]))
    return rows[:baseline] + [foot] + rows[baseline + 1:]


def fit_height(rows, src_ascent, src_descent, ascent, descent, full_cell, what):
    """Brings a glyph of the source cell to the target cell, baseline kept.

    A taller source loses blank rows above the glyph; a glyph that still does
    not fit loses the blank row between an accent and its letter, or moves
    down one row when it does not sit on the baseline (superscripts,
    brackets). Box-drawing glyphs that fill the cell lose or repeat rows that
    equal their neighbour instead, so they keep filling the cell.
    """
    assert src_descent == descent, "the fonts keep their source descent"
    rows = list(rows)
    width = len(rows[0])
    excess = src_ascent - ascent
    if excess < 0:
        top = rows[0] if full_cell else blank_row(width)
        return [top] * (-excess) + rows
    if full_cell:
        for _ in range(excess):
            pairs = [i for i in range(len(rows) - 1) if rows[i] == rows[i + 1]]
            if not pairs:
                raise FontError(f"{what}: no repeated row to drop")
            # Drop the repeated row farthest from the middle, so the shape stays centred.
            middle = (len(rows) - 1) / 2
            i = max(pairs, key=lambda k: abs(k - middle))
            del rows[i]
        return rows
    baseline = src_ascent - 1
    while True:
        extent = ink_rows(rows)
        if extent is None or extent[0] >= excess:
            return rows[excess:]
        top, bottom = extent
        gaps = [y for y in range(top + 1, baseline) if "#" not in rows[y]]
        if gaps:
            del rows[gaps[-1]]
            rows.insert(0, blank_row(width))
        elif bottom != baseline and "#" not in rows[-1]:
            rows.pop()
            rows.insert(0, blank_row(width))
        else:
            raise FontError(f"{what}: does not fit {ascent} rows above the baseline")


# ---------------------------------------------------------------------------
# Building a font.

class Glyph:
    def __init__(self, rows, width):
        assert 1 <= width <= 16, width
        self.rows = [r[:width].ljust(width, ".") for r in rows]
        assert all("#" not in r[width:] for r in rows), "ink beyond the advance"
        self.width = width

    def words(self):
        out = []
        for r in self.rows:
            v = 0
            for x, ch in enumerate(r):
                if ch == "#":
                    v |= 0x8000 >> x
            out.append(v)
        return out


def public_domain(font):
    if "Public domain" not in font.properties.get("COPYRIGHT", ""):
        raise FontError(f"{font.name}: not marked as public domain; check its licence before use")
    return font


class FontBuilder:
    def __init__(self, recipe):
        self.recipe = recipe
        self.source = public_domain(bdf.load(recipe.source))
        self.fallback = public_domain(bdf.load(recipe.fallback)) if recipe.fallback else None
        self.art = drawn.ART[recipe.font_id]
        self.height = recipe.height
        self.descent = self.source.descent
        self.ascent = self.height - self.descent
        self.cell = self.source.cell_width

    def image(self, entry, code):
        """The glyph of a repertoire entry at full cell height, untrimmed."""
        what = f"font {self.recipe.font_id} code {code}"
        if isinstance(entry, tuple) and entry[0] == "heavy":
            rows = self.image(entry[1], code)
            return rows if has_thick_stroke(rows) else embolden(rows, keep_width=True)
        cp = entry
        if cp in self.art:
            return self.recut(cp, self.art[cp], what)
        plan = accents.PLANS.get(self.recipe.font_id)
        plain = accents.plain_capital(cp)
        if plan is not None and plain is not None and (plan.codes is None or cp in plan.codes):
            try:
                rows = accents.compose(cp, self.image(plain, code), lambda: self.source_image(cp, what),
                                       plan, self.ascent, what)
            except accents.AccentError as e:
                raise FontError(str(e)) from None
            # Screen layouts were measured with the source's widths.
            source = self.source.glyph(cp)
            if source is not None and ink_width(rows) > ink_width(source):
                raise FontError(f"{what}: wider than the source's own accented capital")
            return rows
        return self.recut(cp, self.source_image(cp, what), what)

    def recut(self, cp, rows, what):
        """A plain capital or digit shortened to the font's capital height, a
        small letter to its x-height, as the font's plan says."""
        plan = accents.PLANS.get(self.recipe.font_id)
        if plan is None or not plan.recut or not isinstance(cp, int) or cp == 0xC5:
            return rows
        baseline = self.ascent - 1
        category = unicodedata.category(chr(cp))
        try:
            if (category == "Lu" and accents.plain_capital(cp) is None) or cp in CAPITAL_HEIGHT:
                return accents.recut(rows, baseline, plan.recut, what)
            if category == "Ll" and plan.lower:
                x_top = ink_rows(self.source_image(ord("x"), what))[0]
                return accents.recut_lower(rows, baseline, x_top, plan.lower, what)
        except accents.AccentError as e:
            raise FontError(str(e)) from None
        return rows

    def source_image(self, cp, what):
        """The source's glyph of a code point, fitted to the cell."""
        full = is_box_drawing(cp)
        for candidate in [cp] + ALTERNATIVES.get(cp, []):
            g = self.source.glyph(candidate)
            if g is not None:
                return fit_height(g, self.source.ascent, self.source.descent, self.ascent, self.descent, full, what)
        if self.fallback is not None:
            g = self.fallback.glyph(cp)
            if g is not None:
                g = fit_height(g, self.fallback.ascent, self.fallback.descent, self.ascent, self.descent, full, what)
                if not has_thick_stroke(g):
                    g = embolden(g, keep_width=full)
                return g
        raise FontError(f"{what}: U+{cp:04X} is in no source and not drawn")

    def solid(self, width):
        return Glyph(["#" * width] * self.height, width)

    def blank(self, width):
        return Glyph([blank_row(width)] * self.height, width)

    def build(self, entries, codes, digit_width=None):
        """Glyphs for entries (the repertoire entries of codes). Solid blocks
        take the digit width, of this set or the one given."""
        images = {}
        for code, entry in zip(codes, entries):
            if isinstance(entry, int) or (isinstance(entry, tuple) and entry[0] == "heavy"):
                images[code] = self.image(entry, code)
                if self.recipe.font_id >= 2 and entry in NARROW_FEET:
                    images[code] = narrow_foot(images[code], self.ascent - 1)
        glyphs = {}
        if self.recipe.font_id == 0:
            digit_width = self.cell
            for code, rows in images.items():
                cp = entries[codes.index(code)]
                if cp == ord(":"):
                    g = self.trimmed(rows, lead=True)
                    glyphs[code] = Glyph([r + "." for r in g.rows], g.width + 1)
                elif cp in FONT0_NARROW:
                    glyphs[code] = self.trimmed(rows)
                else:
                    glyphs[code] = Glyph(widen(rows, self.cell), self.cell)
        else:
            for group in SHARED_WIDTH_GROUPS:
                members = [c for c in group if c in images]
                if not members:
                    continue
                spans = [ink_columns(images[c]) for c in members]
                left = min(s[0] for s in spans)
                right = max(s[1] for s in spans)
                for c in members:
                    rows = widen(images[c], right + 1)
                    glyphs[c] = Glyph(["." + r[left:right + 1] for r in rows], right - left + 2)
            if ord("0") in glyphs:
                digit_width = glyphs[ord("0")].width
            for code, rows in images.items():
                if code in glyphs:
                    continue
                cp = entries[codes.index(code)]
                if is_box_drawing(cp) or code in FULL_CELL_CODES:
                    width = max(self.cell, len(rows[0]))
                    glyphs[code] = Glyph(widen(rows, width), width)
                else:
                    glyphs[code] = self.trimmed(rows, lead=True)
        space = self.recipe.space or self.cell
        for code, entry in zip(codes, entries):
            if code in glyphs:
                continue
            if entry == R.BLOCK:
                glyphs[code] = self.solid(digit_width)
            elif entry == R.BAR:
                glyphs[code] = self.solid(1)
            elif entry == R.BLANK:
                glyphs[code] = self.blank(space)
            elif isinstance(entry, tuple) and entry[0] == "spacer":
                glyphs[code] = self.blank(entry[1])
            else:
                raise FontError(f"font {self.recipe.font_id} code {code}: unknown entry {entry!r}")
        if self.recipe.font_id != 0:
            glyphs[32] = self.blank(space)
        return [glyphs[c] for c in codes]

    def trimmed(self, rows, lead=False):
        """The ink with one blank column: before it with lead (so that a
        selection bar inverted from the text's x keeps a dark edge left of
        the first glyph), else after it."""
        span = ink_columns(rows)
        if span is None:
            return self.blank(self.recipe.space or self.cell)
        left, right = span
        ink = [r[left:right + 1] for r in rows]
        if lead:
            ink = ["." + r for r in ink]
        return Glyph(ink, right - left + 2)


def build_font(recipe):
    b = FontBuilder(recipe)
    latin = b.build(R.latin_set(recipe.font_id), list(range(256)))
    cyrillic = b.build(R.cyrillic_set(), list(range(192, 256)), latin[ord("0")].width)
    return latin, cyrillic


# The status line's battery label, text BatteryLabel, in the text file of
# each row of the language table, printed in the row's code page.
TEXTS_DIR = os.path.join(ROOT, "firmware", "display", "texts")
LANGUAGE_TABLE = os.path.join(ROOT, "firmware", "display", "languages.h")
BATTERY_LABEL = "BatteryLabel"


def languages():
    """(locale, code page) of each row of the language table, in its order."""
    rows = []
    with open(LANGUAGE_TABLE, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*\{Text::\w+, CodePage::(\w+), "(\w+)\.txt", "(\w+)", 0x[0-9A-Fa-f]+\},', line)
            if m:
                rows.append((m.group(3), CODE_PAGES[m.group(1)]))
    if not rows:
        raise FontError(f"{LANGUAGE_TABLE}: no language rows")
    return rows


# The Python codec of each CodePage of the language table.
CODE_PAGES = {"Western": "cp1252", "Cyrillic": "cp1251"}


def text_lines(language):
    """(id, name, text) of each text line of a language file; name is None outside en.txt."""
    with open(os.path.join(TEXTS_DIR, language + ".txt"), encoding="utf-8") as f:
        for line in f:
            head, tab, text = line.rstrip("\n").partition("\t")
            if not head[:1].isdigit():
                continue
            id_, _, name = head.partition(" ")
            yield id_.rstrip("@"), name or None, text
# Where the status line prints the battery and memory figures
# (firmware/keypad/clock.cpp), and the gap kept between them.
STATUS_BATTERY_X = 218
STATUS_MEMORY_X = 275
STATUS_GAP = 4


def battery_label(language):
    wanted = next((id_ for id_, name, _ in text_lines("en") if name == BATTERY_LABEL), None)
    for id_, _, text in text_lines(language):
        if id_ == wanted:
            return text
    raise FontError(f"{language}.txt: no text {BATTERY_LABEL} (the status line's battery label)")


def string_width(latin, text):
    return sum(latin[ord(ch)].width for ch in text)


def check_font(recipe, latin, cyrillic):
    """What a reviewer cannot see at a glance."""
    for g in latin + cyrillic:
        assert len(g.rows) == recipe.height
    if recipe.font_id == 0:
        for text in ("Mem:100%", "Mem: 99%", "Mem:  0%"):
            if STATUS_MEMORY_X + string_width(latin, text) > 320:
                raise FontError(f'font 0: "{text}" at x {STATUS_MEMORY_X} ends past x 320')
        for language, codepage in languages():
            label = battery_label(language)
            glyph_of = encoder(latin, cyrillic, codepage)
            for level in (">95%", " 90%", "<10%", "???"):
                text = label + level
                if STATUS_BATTERY_X + sum(glyph_of(ch).width for ch in text) + STATUS_GAP > STATUS_MEMORY_X:
                    raise FontError(f'font 0: "{text}" at x {STATUS_BATTERY_X} comes within {STATUS_GAP} px '
                                    f"of the memory figure at x {STATUS_MEMORY_X}")
    else:
        for n in range(1, 9):
            if latin[n].width != n or any("#" in r for r in latin[n].rows):
                raise FontError(f"font {recipe.font_id}: spacer {n} is not a blank {n} pixels wide")
        if len({latin[c].width for c in range(48, 58)}) != 1:
            raise FontError(f"font {recipe.font_id}: digits differ in width")
    for code, g in list(enumerate(latin)) + list(zip(range(192, 256), cyrillic)):
        if code > 32 and code != 160 and not any("#" in r for r in g.rows):
            raise FontError(f"font {recipe.font_id} code {code}: no ink")
    check_marked_capitals(recipe, latin, cyrillic)
    check_capital_height(recipe, latin, cyrillic)


def check_marked_capitals(recipe, latin, cyrillic):
    """A capital under a mark set clear of it keeps all but the rows its
    font's plan lets it give up (one where no plan says): a shorter one reads
    as a small capital in a word. A font that sets its marks clear of the
    letter does so for every capital with a mark above."""
    plan = accents.PLANS.get(recipe.font_id)
    loses = plan.loses if plan is not None else 1
    sets = [(latin, R.latin_set(recipe.font_id)), (cyrillic, [None] * 192 + R.cyrillic_set())]
    for glyphs, entries in sets:
        offset = 256 - len(glyphs)
        for code in range(192, 256):
            plain_cp = accents.plain_capital(entries[code])
            if plain_cp is None or plain_cp not in entries:
                continue
            plain = glyphs[entries.index(plain_cp) - offset].rows
            top, baseline = ink_rows(plain)
            split = accents.split_mark(glyphs[code - offset].rows, baseline)
            if split is None and plan is not None and plan.gap > 0 and code != 0xC5:
                raise FontError(f"font {recipe.font_id} code {code}: the mark touches the letter")
            if split is not None and len(split[1]) < baseline - top + 1 - loses:
                raise FontError(f"font {recipe.font_id} code {code}: {len(split[1])} rows under the mark, "
                                f"the plain capital has {baseline - top + 1}")


def check_capital_height(recipe, latin, cyrillic):
    """Where the font's plan recuts its capitals, every capital and digit has
    one top row and one bottom row, and a capital with a mark above is its
    plain capital row for row with the mark in the rows above."""
    plan = accents.PLANS.get(recipe.font_id)
    if plan is None or not plan.recut:
        return
    baseline = recipe.height - bdf.load(recipe.source).descent - 1
    cap_top = plan.recut
    sets = [(latin, R.latin_set(recipe.font_id), 0), (cyrillic, [None] * 192 + R.cyrillic_set(), 192)]
    for glyphs, entries, offset in sets:
        for code in range(offset, 256):
            cp = entries[code]
            if not isinstance(cp, int) or cp == 0xC5:
                continue
            if not (unicodedata.category(chr(cp)) == "Lu" or cp in CAPITAL_HEIGHT):
                continue
            rows = glyphs[code - offset].rows
            what = f"font {recipe.font_id} code {code} ({chr(cp)})"
            plain_cp = accents.plain_capital(cp)
            if plain_cp is None:
                top, _ = ink_rows(rows[:baseline + 1])
                if top != cap_top or "#" not in rows[baseline]:
                    raise FontError(f"{what}: rows {top}..{baseline}, not the capitals' {cap_top}..{baseline}")
                continue
            plain = glyphs[entries.index(plain_cp) - offset].rows
            body = slice(cap_top, baseline + 1)
            if [r.rstrip(".") for r in rows[body]] != [r.rstrip(".") for r in plain[body]]:
                raise FontError(f"{what}: not its plain capital row for row")
            if "#" not in "".join(rows[:cap_top - plan.gap]):
                raise FontError(f"{what}: no mark above the letter")


# ---------------------------------------------------------------------------
# font_data.cpp

def glyph_comment(entry, code):
    if isinstance(entry, tuple) and entry[0] == "heavy":
        entry = entry[1]
    if isinstance(entry, tuple):
        return f"{code} spacer {entry[1]}"
    if isinstance(entry, str):
        return f"{code} {entry}"
    if entry == ord("\\"):
        return f"{code} backslash"   # a backslash would continue the comment
    if 0x20 < entry < 0x7F or entry > 0xA0:
        return f"{code} {chr(entry)}"
    return f"{code} U+{entry:04X}"


def emit_table(out, symbol, glyphs, entries, codes, height):
    out.append(f"constexpr uint16_t {symbol}[] = {{")
    for g, entry, code in zip(glyphs, entries, codes):
        words = ", ".join(f"0x{w:04X}" for w in g.words())
        out.append(f"    {words},   // {glyph_comment(entry, code)}")
    out.append("};")
    out.append(f"static_assert(std::size({symbol}) == {len(glyphs)} * {height});")
    out.append("")


def emit_widths(out, symbol, glyphs, first):
    out.append(f"constexpr uint8_t {symbol}[] = {{")
    for i in range(0, len(glyphs), 16):
        row = ", ".join(f"{g.width:2d}" for g in glyphs[i:i + 16])
        out.append(f"    {row},   // {first + i}..{first + i + 15}")
    out.append("};")
    out.append(f"static_assert(std::size({symbol}) == {len(glyphs)});")
    out.append("")


def font_cpp(fonts):
    out = [
        "// The four LCD fonts: glyph rows (bit 15 = leftmost pixel) and advances.",
        "// Generated by tools/fontgen/fontgen.py from the public-domain X11",
        "// misc-fixed fonts (6x9, 6x10, 7x13, 9x15 bold and 9x15), the glyphs drawn",
        "// in tools/fontgen/drawn.py and the marks of tools/fontgen/accents.py.",
        "// Do not edit; run the generator.",
        '#include "font_data.h"',
        "",
        "#include <iterator>",
        "",
        "namespace {",
        "",
    ]
    for recipe, (latin, cyrillic) in zip(RECIPES, fonts):
        n = recipe.font_id
        out.append(f'// Font {n} "{recipe.name}", {recipe.height} rows.')
        emit_table(out, f"Font{n}Latin", latin, R.latin_set(n), range(256), recipe.height)
        emit_widths(out, f"Font{n}LatinWidths", latin, 0)
        emit_table(out, f"Font{n}Cyrillic", cyrillic, R.cyrillic_set(), range(192, 256), recipe.height)
        emit_widths(out, f"Font{n}CyrillicWidths", cyrillic, 192)
    out.append("}  // namespace")
    out.append("")
    for recipe in RECIPES:
        out.append(f"static_assert(FontHeights[{recipe.font_id}] == {recipe.height});")
    out.append("")
    out.append("const std::array<FontData, FontCount> Fonts = {{")
    for recipe in RECIPES:
        n = recipe.font_id
        out.append(f'    {{"{recipe.name}", {recipe.height}, Font{n}Latin, Font{n}LatinWidths, '
                   f"Font{n}Cyrillic, Font{n}CyrillicWidths}},")
    out.append("}};")
    out.append("")
    return "\n".join(out)


# ---------------------------------------------------------------------------
# Proof sheet

BACKGROUND = (224, 224, 224)   # the LCD's colour 0
INK = (0, 0, 0)
ADVANCE = (190, 200, 230)      # the cell a glyph paints, to show its width
LABEL = (90, 90, 90)

SAMPLES = [
    ("cp1252", "English: The quick brown fox jumps over the lazy dog. 0123456789 Mem:100%"),
    ("cp1251", "Русский: Съешь же еще этих мягких французских булок, да выпей чаю. ЙЩЪЫЭЮЯ"),
    ("cp1252", "Deutsch: Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. ÄÖÜ"),
    ("cp1252", "Français: Voix ambiguë d'un coeur qui, au zéphyr, préfère les jattes de kiwis. ÀÂÇÈÉÊËÎÏÔÙÛ"),
    # Capitals under marks beside plain ones, as the screens' titles have them.
    ("cp1251", "НАСТРОЙКИ ЙОД ВОЙНА И МИР"),
    ("cp1252", "HAUPTMENÜ KAPAZITÄT ÄNDERN RÜCKFLUSSDÄMPFUNG LÖSCHEN FRANZÖSISCH"),
    ("cp1252", "RÉGLAGES GÉNÉRAUX MÉMOIRE DURÉE ÉTAT CÂBLE ARRÊT MISE À JOUR PARAMÈTRE CONTRÔLE"),
    ("cp1252", "AÀÁÂÃÄÅ EÈÉÊË IÌÍÎÏ NÑ OÒÓÔÕÖ UÙÚÛÜ YÝ CÇ"),
]


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[BACKGROUND] * width for _ in range(height)]

    def fill(self, x, y, w, h, colour):
        for yy in range(max(y, 0), min(y + h, self.height)):
            row = self.pixels[yy]
            for xx in range(max(x, 0), min(x + w, self.width)):
                row[xx] = colour

    def glyph(self, g, x, y, scale=1, cell=ADVANCE):
        for r, bits in enumerate(g.rows):
            for c, ch in enumerate(bits):
                self.fill(x + c * scale, y + r * scale, scale, scale, INK if ch == "#" else cell)

    def text(self, glyphs_of, text, x, y, scale=1, cell=BACKGROUND):
        for ch in text:
            g = glyphs_of(ch)
            self.glyph(g, x, y, scale, cell)
            x += g.width * scale
        return x

    def png(self):
        return proofpng.png_bytes(self.width, self.height,
                                  (bytes(v for px in row for v in px) for row in self.pixels), proofpng.RGB)


def encoder(latin, cyrillic, codepage):
    """Maps a character of a sample text to its glyph in a code page."""

    def glyph_of(ch):
        code = ch.encode(codepage)[0] if ord(ch) >= 0x80 else ord(ch)
        if code >= 192 and codepage == "cp1251":
            return cyrillic[code - 192]
        if 128 <= code < 192 and ord(ch) >= 0x80:
            raise FontError(f"sample character {ch!r} is outside the letter ranges")
        return latin[code]
    return glyph_of


def proof(fonts):
    label_latin = fonts[0][0]

    def label(canvas, text, x, y):
        return canvas.text(lambda ch: label_latin[ord(ch)], text, x, y, 1, BACKGROUND)

    scale = 3
    sections = []
    for recipe, (latin, cyrillic) in zip(RECIPES, fonts):
        h = recipe.height
        cell1 = 20
        cellm = 16 * scale + 4
        layout = []
        y = 0
        layout.append(("title", y))
        y += 14
        layout.append(("grid1", y))
        y += 20 * (h + 4) + 10
        layout.append(("gridm", y))
        y += 20 * (h * scale + 6) + 10
        layout.append(("samples", y))
        y += len(SAMPLES) * (h + 3) + 6 + len(SAMPLES) * (2 * h + 4) + 16
        sections.append((recipe, latin, cyrillic, layout, y, cell1, cellm))
    width = 40 + 16 * (16 * scale + 4) + 10
    width = max(width, 40 + 16 * 20 + 700)
    height = sum(s[4] for s in sections) + 10
    canvas = Canvas(width, height)
    top = 6
    for recipe, latin, cyrillic, layout, sec_height, cell1, cellm in sections:
        h = recipe.height
        rows_of_codes = [(f"{r * 16:3d}", [(latin[r * 16 + c], r * 16 + c) for c in range(16)]) for r in range(16)]
        rows_of_codes += [(f"{192 + r * 16:3d}", [(cyrillic[r * 16 + c], 192 + r * 16 + c) for c in range(16)])
                          for r in range(4)]
        for kind, y in layout:
            y += top
            if kind == "title":
                source = recipe.source.replace(".pcf.gz", "")
                if recipe.fallback:
                    source += " (+ " + recipe.fallback.replace(".pcf.gz", "") + ")"
                label(canvas, f'Font {recipe.font_id} "{recipe.name}", {h} rows, from misc-fixed {source}. '
                              f"Rows 0-15: Latin set; rows 16-19: Cyrillic extension 192-255.", 6, y)
            elif kind == "grid1":
                for i, (name, glyphs) in enumerate(rows_of_codes):
                    yy = y + i * (h + 4)
                    label(canvas, name, 6, yy + max(0, (h - 9) // 2))
                    for c, (g, code) in enumerate(glyphs):
                        canvas.glyph(g, 40 + c * cell1, yy)
            elif kind == "gridm":
                for i, (name, glyphs) in enumerate(rows_of_codes):
                    yy = y + i * (h * scale + 6)
                    label(canvas, name, 6, yy + (h * scale - 9) // 2)
                    for c, (g, code) in enumerate(glyphs):
                        canvas.glyph(g, 40 + c * cellm, yy, scale)
            elif kind == "samples":
                yy = y
                for codepage, text in SAMPLES:
                    canvas.text(encoder(latin, cyrillic, codepage), text, 40, yy)
                    yy += h + 3
                yy += 6
                for codepage, text in SAMPLES:
                    canvas.text(encoder(latin, cyrillic, codepage), text[:60], 40, yy, 2)
                    yy += 2 * h + 4
        top += sec_height
    return canvas.png()


# What the check test answers where the sources are not installed (ctest's
# SKIP_RETURN_CODE).
SKIPPED = 77


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     epilog=__doc__.split("\n\n", 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="write nothing; fail if a committed file is stale")
    parser.parse_args(argv[1:])
    if "--check" in argv[1:] and (shutil.which("pcf2bdf") is None or not os.path.isdir(bdf.FONT_DIR)):
        print(f"fontgen: check skipped: pcf2bdf or the X fonts in {bdf.FONT_DIR} are not installed "
              "(xfonts-base, pcf2bdf)")
        return SKIPPED
    args = [a for a in argv[1:] if not a.startswith("--design=")]
    for a in argv[1:]:
        if a.startswith("--design="):
            accents.choose_font2_design(a.partition("=")[2])
    argv = argv[:1] + args
    fonts = []
    try:
        for recipe in RECIPES:
            latin, cyrillic = build_font(recipe)
            check_font(recipe, latin, cyrillic)
            fonts.append((latin, cyrillic))
    except FontError as e:
        print(f"fontgen: {e}", file=sys.stderr)
        return 1
    outputs = [(FONT_CPP, font_cpp(fonts).encode()), (PROOF_PNG, proof(fonts))]
    return generated.emit("fontgen", outputs, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
