"""Reads the X11 PCF fonts of Debian's font packages through pcf2bdf.

A glyph comes back as a list of rows of the font's full cell (ascent +
descent rows), each row a string of '#' and '.', one character per pixel
column from the left edge of the cell (the glyph's origin).
"""
import gzip
import os
import subprocess
import tempfile

FONT_DIR = "/usr/share/fonts/X11/misc"


class BdfFont:
    def __init__(self, name, ascent, descent, cell_width, glyphs, properties):
        self.name = name
        self.ascent = ascent
        self.descent = descent
        self.height = ascent + descent
        self.cell_width = cell_width
        self.glyphs = glyphs   # code point -> list of row strings
        self.properties = properties

    def glyph(self, code_point):
        return self.glyphs.get(code_point)


def _bdf_text(pcf_name):
    path = os.path.join(FONT_DIR, pcf_name)
    with gzip.open(path, "rb") as f:
        data = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "font.pcf")
        bdf = os.path.join(tmp, "font.bdf")
        with open(pcf, "wb") as f:
            f.write(data)
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        with open(bdf, encoding="latin-1") as f:
            return f.read()


def load(pcf_name):
    """Parses a font into full-cell glyph rows keyed by code point."""
    lines = _bdf_text(pcf_name).splitlines()
    properties = {}
    glyphs = {}
    ascent = descent = cell_width = 0
    i = 0
    while i < len(lines):
        words = lines[i].split()
        i += 1
        if not words:
            continue
        key = words[0]
        if key in ("FONT_ASCENT", "FONT_DESCENT", "COPYRIGHT", "NOTICE", "FONT"):
            properties[key] = lines[i - 1][len(key):].strip().strip('"')
        if key == "FONT_ASCENT":
            ascent = int(words[1])
        elif key == "FONT_DESCENT":
            descent = int(words[1])
        elif key == "FONTBOUNDINGBOX":
            cell_width = int(words[1])
        elif key == "STARTCHAR":
            code = None
            bbx = None
            bitmap = []
            while True:
                words = lines[i].split()
                i += 1
                if words[0] == "ENCODING":
                    code = int(words[1])
                elif words[0] == "BBX":
                    bbx = [int(w) for w in words[1:5]]
                elif words[0] == "BITMAP":
                    # Each row is hex, padded to whole bytes: (value, bit count).
                    while lines[i].strip() != "ENDCHAR":
                        hex_row = lines[i].strip()
                        bitmap.append((int(hex_row, 16), len(hex_row) * 4))
                        i += 1
                    i += 1
                    break
            if code is None or code < 0 or bbx is None:
                continue
            w, h, xoff, yoff = bbx
            width = max(cell_width, w + max(xoff, 0))
            rows = [["."] * width for _ in range(ascent + descent)]
            top = ascent - (yoff + h)
            for r, (bits, nbits) in enumerate(bitmap):
                y = top + r
                if not 0 <= y < ascent + descent:
                    if bits:
                        raise ValueError(f"{pcf_name}: U+{code:04X} leaves the cell")
                    continue
                for c in range(w):
                    if bits >> (nbits - 1 - c) & 1:
                        x = xoff + c
                        if not 0 <= x < width:
                            raise ValueError(f"{pcf_name}: U+{code:04X} leaves the cell")
                        rows[y][x] = "#"
            glyphs[code] = ["".join(r) for r in rows]
    return BdfFont(pcf_name, ascent, descent, cell_width, glyphs, properties)
