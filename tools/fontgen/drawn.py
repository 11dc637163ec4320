"""Glyphs drawn by hand: symbols no source font has (or only with strokes too
thin beside a bold font), the period, colon and ampersand of fonts 1 and 2,
the letters of fonts 2 and 3 that neither survive
the squeeze from the source nor compose in accents.py, and the narrow colon
of font 0.

ART[font id][code point] is the glyph over the whole cell height of that
font, '#' for ink, '.' for background; its width is free (the generator
trims it like any other glyph). Rows of the cell:
  font 0 (9 rows): capitals 1..6, baseline 6, descenders 7..8
  font 1 (10 rows): capitals 1..7, baseline 7, descenders 8..9
  font 2 (11 rows): capitals 0..8, baseline 8, descenders 9..10
  font 3 (16 rows): capitals 3..12, baseline 12, descenders 13..15
"""


def art(text):
    rows = text.strip("\n").split("\n")
    rows = [r.strip() for r in rows]
    width = max(len(r) for r in rows)
    assert all(set(r) <= {"#", "."} for r in rows), rows
    return [r.ljust(width, ".") for r in rows]


FONT1 = {
    # Period and colon as square dots, as in font 2.
    0x2E: art("""
..
..
..
..
..
..
##
##
..
..
"""),
    0x3A: art("""
..
..
..
##
##
..
##
##
..
..
"""),
    0x2713: art("""
.......
.......
......#
.....##
#...##.
##.##..
.###...
..#....
.......
.......
"""),
    0x2611: art("""
.......
#######
#######
#####.#
####.##
#.#.###
##.####
#######
.......
.......
"""),
    0x2610: art("""
.......
#######
#.....#
#.....#
#.....#
#.....#
#.....#
#######
.......
.......
"""),
    0x25B6: art("""
....
#...
##..
###.
####
###.
##..
#...
....
....
"""),
    0x25C0: art("""
....
...#
..##
.###
####
.###
..##
...#
....
....
"""),
    0x25B7: art("""
....
#...
##..
#.#.
#..#
#.#.
##..
#...
....
....
"""),
    0x25C1: art("""
....
...#
..##
.#.#
#..#
.#.#
..##
...#
....
....
"""),
}

FONT2 = {
    # Period and colon as square dots (the source's 3 x 3 crosses read as
    # plus signs when magnified); the ampersand at capital height.
    0x2E: art("""
..
..
..
..
..
..
..
##
##
..
..
"""),
    0x3A: art("""
..
..
..
##
##
..
..
##
##
..
..
"""),
    0x26: art("""
.##...
#..#..
#..#..
#.#...
.#....
#.#..#
#..#.#
#...#.
.###.#
.......
.......
"""),
    0x2713: art("""
........
........
.......#
......##
.....##.
#...##..
##.##...
.###....
..#.....
........
........
"""),
    0x2611: art("""
........
########
########
######.#
#.###.##
##.#.###
###.####
########
########
........
........
"""),
    0x2610: art("""
........
########
#......#
#......#
#......#
#......#
#......#
#......#
########
........
........
"""),
    # A ring needs three rows, so the ring's foot is the A's apex; crossbar
    # and legs stay where the plain A has them. (The other capitals with a
    # mark above are composed in accents.py.)
    0x00C5: art("""
..##...
.#..#..
..##...
.#..#..
#....#.
######.
#....#.
#....#.
#....#.
.......
.......
"""),
    # The source's bar reaches as far as the next letter's stem would; one
    # pixel shorter it keeps the same gap to the right as its neighbours.
    0x0413: art("""
#####
#....
#....
#....
#....
#....
#....
#....
#....
.....
.....
"""),
    # Brackets from the cell's top row to the row under the baseline, so
    # that "[*]" in a form keeps a blank row to the row beneath.
    0x5B: art("""
####
#...
#...
#...
#...
#...
#...
#...
#...
####
....
"""),
    0x5D: art("""
####
...#
...#
...#
...#
...#
...#
...#
...#
####
....
"""),
    0x0424: art("""
..#..
.###.
#.#.#
#.#.#
#.#.#
#.#.#
#.#.#
.###.
..#..
.....
.....
"""),
    0x00F0: art("""
.#..#..
..##...
.#.#...
....#..
.####..
#....#.
#....#.
#....#.
.####..
.......
.......
"""),
}

FONT3 = {
    # The ring sits on the letter, as in the source, over nine of the plain
    # capital's ten rows.
    0x00C5: art("""
...##....
..#..#...
..#..#...
...##....
..####...
.##..##..
##....##.
##....##.
##....##.
########.
##....##.
##....##.
##....##.
.........
.........
.........
"""),
    0x2225: art("""
.....
.....
.....
##.##
##.##
##.##
##.##
##.##
##.##
##.##
##.##
##.##
##.##
.....
.....
.....
"""),
    0x2713: art("""
..........
..........
..........
..........
..........
........##
.......##.
......##..
##...##...
.##.##....
..###.....
...#......
..........
..........
..........
..........
"""),
    0x2611: art("""
..........
..........
..........
##########
##########
##########
#######..#
######..##
#..##..###
##....####
###..#####
##########
##########
..........
..........
..........
"""),
    0x2610: art("""
..........
..........
..........
##########
##########
##......##
##......##
##......##
##......##
##......##
##......##
##########
##########
..........
..........
..........
"""),
    0x25AB: art("""
.......
.......
.......
.......
.......
.......
#######
##...##
##...##
##...##
#######
.......
.......
.......
.......
.......
"""),
}

# Font 0 is the source as it is but for a one-pixel colon, which the
# generator sets with two blank columns each side so that it stands clear of
# the digits of a time and of "Mem:100%".
FONT0 = {
    0x3A: art("""
.
.
#
#
.
#
#
.
.
"""),
}

ART = {0: FONT0, 1: FONT1, 2: FONT2, 3: FONT3}

for font_id, height in ((0, 9), (1, 10), (2, 11), (3, 16)):
    for cp, rows in ART[font_id].items():
        assert len(rows) == height, (font_id, hex(cp), len(rows))
