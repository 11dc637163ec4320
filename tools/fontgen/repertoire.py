"""What each byte code of the LCD fonts shows.

The Latin set of fonts 1..3 and of font 0, and the Cyrillic extension for
codes 192..255, as Unicode code points. Special entries:
  SPACER(n)  blank, exactly n pixels wide
  BLOCK      solid block over the whole cell (cursor, or no glyph)
  BAR        1-pixel vertical bar over the whole cell height
  BLANK      blank of the font's space width
  HEAVY(cp)  the glyph of cp with its 1-pixel strokes doubled
A code point the source fonts lack is drawn by drawn.py under the same
code point.
"""

BLANK = "blank"
BLOCK = "block"
BAR = "bar"


def SPACER(n):
    return ("spacer", n)


def HEAVY(code_point):
    """The glyph of code_point with 1-pixel strokes doubled."""
    return ("heavy", code_point)


# Technical symbols 128..159 of fonts 1..3, in code order. 137..140 are the
# four phases of a busy indicator and share one width.
SYMBOLS_128 = [
    0x00B5,   # 128 micro
    0x03B4,   # 129 delta
    0x03A9,   # 130 omega (ohm)
    0x0394,   # 131 capital delta
    0x03C6,   # 132 phi
    0x2248,   # 133 approximately
    0x00B0,   # 134 degree
    0x2260,   # 135 not equal
    0x25AB,   # 136 small square
    HEAVY(0x2571),   # 137 thick slash
    0x2501,   # 138 thick dash
    HEAVY(0x2572),   # 139 thick backslash
    0x2503,   # 140 thick vertical bar
    0x258C,   # 141 thick bar, left half of the cell
    0x2590,   # 142 thick bar, right half of the cell
    0x2581,   # 143 underline over the whole cell
    0x2610,   # 144 box
    0x2571,   # 145 slash over the whole cell
    0x2572,   # 146 backslash over the whole cell
    0x2225,   # 147 parallel
    0x00B2,   # 148 superscript two
    0x00B3,   # 149 superscript three
    0x00B1,   # 150 plus-minus
    0x03B1,   # 151 alpha
    0x03B5,   # 152 epsilon
    0x03BB,   # 153 lambda
    0x03C0,   # 154 pi
    0x03C1,   # 155 rho
    0x03C3,   # 156 sigma
    0x03C4,   # 157 tau
    0x03B8,   # 158 theta
    0x03C9,   # 159 small omega
]
assert len(SYMBOLS_128) == 32

# Symbols 12..31 of fonts 1..3.
SYMBOLS_12 = [
    0x2713,   # 12 check mark
    0x2611,   # 13 inverted check box (drawn)
    0x25A0,   # 14 filled square
    BLOCK,    # 15 (no glyph)
    0x25B6,   # 16 solid triangle right
    0x25C0,   # 17 solid triangle left
    0x25E6,   # 18 small circle
    BAR,      # 19 1-pixel vertical bar
    0x2212,   # 20 minus bar
    0x002B,   # 21 plus
    0x2308,   # 22 left range mark
    0x2309,   # 23 right range mark
    0x2191,   # 24 arrow up
    0x2193,   # 25 arrow down
    0x2192,   # 26 arrow right
    0x2190,   # 27 arrow left
    0x25B7,   # 28 outlined triangle right
    0x25C1,   # 29 outlined triangle left
    0x25CB,   # 30 empty circle
    0x25CF,   # 31 filled circle
]
assert len(SYMBOLS_12) == 20

# The classic PC set (code page 437): symbols 1..31, letters and signs 128..191.
CP437_1 = [
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192,
    0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
assert len(CP437_1) == 31
CP437_128 = [ord(c) for c in bytes(range(128, 192)).decode("cp437")]


def _windows(codepage, first, last):
    out = []
    for b in range(first, last + 1):
        try:
            out.append(ord(bytes([b]).decode(codepage)))
        except UnicodeDecodeError:
            out.append(BLOCK)
    return out


# West-European letters at 192..255; the two signs among them (multiply and
# divide) have no letter and show a solid block.
LATIN_192 = [BLOCK if b in (215, 247) else u for b, u in zip(range(192, 256), _windows("cp1252", 192, 255))]
CYRILLIC_192 = _windows("cp1251", 192, 255)


def latin_set(font_id):
    """The 256 entries of the Latin set of a font."""
    codes = [BLANK]
    if font_id == 0:
        codes += CP437_1
    else:
        codes += [SPACER(n) for n in range(1, 9)] + [BLOCK, BLOCK, BLOCK] + SYMBOLS_12
    codes += list(range(32, 127)) + [BLOCK]
    codes += CP437_128 if font_id == 0 else SYMBOLS_128 + [BLOCK] * 32
    codes += LATIN_192
    assert len(codes) == 256
    return codes


def cyrillic_set():
    assert len(CYRILLIC_192) == 64
    return list(CYRILLIC_192)
