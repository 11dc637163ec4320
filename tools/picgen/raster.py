# A 1-bit raster with the few drawing operations the pictures need: lines,
# dotted lines, frames, small arrow heads, connected traces, thick strokes for
# the large lettering, and the 5 x 7 lettering. Pixel value 1 is ink, 0 is the
# LCD background. Everything outside the raster is clipped.
import math

import font5x7


# The 6x9 font's capitals stand this many rows below the top of its cell.
LABEL_RISE = 1


class Raster:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = bytearray(width * height)
        # The places left for labels: (text name, x, y, alignment).
        self.labels = []

    def set(self, x, y, value=1):
        x, y = int(x), int(y)
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = value

    def hline(self, x, y, length, value=1):
        for i in range(length):
            self.set(x + i, y, value)

    def vline(self, x, y, length, value=1):
        for i in range(length):
            self.set(x, y + i, value)

    def vdots(self, x, y, length, period=2):
        for i in range(0, length, period):
            self.set(x, y + i)

    def fill(self, x, y, width, height, value=1):
        for j in range(height):
            self.hline(x, y + j, width, value)

    def frame(self, x, y, width, height):
        self.hline(x, y, width)
        self.hline(x, y + height - 1, width)
        self.vline(x, y, height)
        self.vline(x + width - 1, y, height)

    def round_frame(self, x, y, width, height):
        """A frame with its corner pixels left out."""
        self.hline(x + 1, y, width - 2)
        self.hline(x + 1, y + height - 1, width - 2)
        self.vline(x, y + 1, height - 2)
        self.vline(x + width - 1, y + 1, height - 2)

    def line(self, x0, y0, x1, y1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def arrow(self, x, y, direction, size=3):
        """A filled arrow head with its tip at (x, y)."""
        for i in range(size + 1):
            if direction == "right":
                self.vline(x - i, y - i, 2 * i + 1)
            elif direction == "left":
                self.vline(x + i, y - i, 2 * i + 1)
            elif direction == "down":
                self.hline(x - i, y - i, 2 * i + 1)
            elif direction == "up":
                self.hline(x - i, y + i, 2 * i + 1)

    def hdimension(self, x0, x1, y, label=None, gap=0):
        """A double-headed arrow from x0 to x1; with a label, a gap gap
        columns wide in the middle of the shaft holds it."""
        self.hline(x0, y, x1 - x0 + 1)
        self.arrow(x0, y, "left", 2)
        self.arrow(x1, y, "right", 2)
        if label:
            cx = (x0 + x1 + 1) // 2
            self.hline(cx - gap // 2, y, gap, 0)
            self.room(cx, y - LABEL_RISE - 3, label, "centre")

    def room(self, x, y, text, align="left"):
        """A place for a label that the help page draws in its own language
        (the 6x9 font, its cell from row y): starting at x, centred on x or
        ending at x. text names the label's text."""
        assert align in ("left", "centre", "right")
        self.labels.append((text, x, y, align))

    def trace(self, x0, x1, fy, dotted=False):
        """The graph of fy over columns x0..x1 as a connected polyline one
        pixel wide, joined column to column by vertical runs (as the
        instrument plots its traces). Dotted: every second pixel along the
        line."""
        path = []
        previous = None
        for x in range(x0, x1 + 1):
            y = round(fy(x))
            if previous is None:
                path.append((x, y))
            else:
                # The run starts level with the previous column's point.
                step = 1 if y >= previous else -1
                path.extend((x, v) for v in range(previous, y + step, step))
            previous = y
        for i, (x, y) in enumerate(path):
            if not dotted or i % 2 == 0:
                self.set(x, y)

    def strokes(self, polylines, half_width):
        """Thick strokes: every pixel whose centre lies within half_width of a
        polyline's centre line is inked (round ends and joints)."""
        reach = half_width + 0.4
        for points in polylines:
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                x_lo = int(math.floor(min(ax, bx) - reach))
                x_hi = int(math.ceil(max(ax, bx) + reach))
                y_lo = int(math.floor(min(ay, by) - reach))
                y_hi = int(math.ceil(max(ay, by) + reach))
                dx, dy = bx - ax, by - ay
                length2 = dx * dx + dy * dy
                for py in range(y_lo, y_hi + 1):
                    for px in range(x_lo, x_hi + 1):
                        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
                        ex, ey = px - (ax + t * dx), py - (ay + t * dy)
                        if ex * ex + ey * ey <= reach * reach:
                            self.set(px, py)

    def text(self, x, y, text, value=1):
        """5 x 7 lettering with the top of the capitals at y; returns the x
        after the last glyph."""
        for ch in text:
            if ch == " ":
                x += font5x7.SPACE + 1
                continue
            rows = font5x7.GLYPHS[ch]
            for j, row in enumerate(rows):
                for i, cell in enumerate(row):
                    if cell == "#":
                        self.set(x + i, y + j, value)
            x += len(rows[0]) + 1
        return x

    def ctext(self, cx, y, text):
        """Lettering centred on column cx."""
        return self.text(cx - font5x7.text_width(text) // 2, y, text)

    def rtext(self, right, y, text):
        """Lettering ending at column right."""
        return self.text(right - font5x7.text_width(text) + 1, y, text)

    def clear_box(self, x, y, width, height):
        self.fill(x, y, width, height, 0)

    def label(self, x, y, text, margin=1):
        """Lettering on a cleared patch, so that it stays legible over lines."""
        w = font5x7.text_width(text)
        self.clear_box(x - margin, y - margin, w + 2 * margin, font5x7.HEIGHT + 2 * margin)
        return self.text(x, y, text)

    def blit(self, other, x, y):
        for j in range(other.height):
            for i in range(other.width):
                if other.pixels[j * other.width + i]:
                    self.set(x + i, y + j)


# The large lettering of the logo and the model name: capitals drawn as round
# strokes in a unit box (x 0..1 to the right, y 0..1 downwards); the second
# value of each entry is the glyph's width relative to its height.
def _arc(cx, cy, rx, ry, start, end, steps=40):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy - ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


STROKE_GLYPHS = {
    "A": (0.80, [[(0, 1), (0.5, 0), (1, 1)], [(0.2, 0.66), (0.8, 0.66)]]),
    "C": (0.74, [_arc(0.5, 0.5, 0.5, 0.5, 42, 318)]),
    "I": (0.0, [[(0, 0), (0, 1)]]),
    "L": (0.58, [[(0, 0), (0, 1), (1, 1)]]),
    "M": (0.84, [[(0, 1), (0, 0), (0.5, 0.72), (1, 0), (1, 1)]]),
    "N": (0.72, [[(0, 1), (0, 0), (1, 1), (1, 0)]]),
    "O": (0.86, [_arc(0.5, 0.5, 0.5, 0.5, 0, 360, 64)]),
    "R": (0.66, [[(0, 1), (0, 0), (0.58, 0)] + _arc(0.58, 0.25, 0.42, 0.25, 90, -90) + [(0, 0.5)],
                 [(0.45, 0.5), (1, 1)]]),
    "S": (0.66, [_arc(0.5, 0.25, 0.5, 0.25, 22, 270) + _arc(0.5, 0.75, 0.5, 0.25, 90, -158)]),
    "T": (0.74, [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]]),
    "V": (0.80, [[(0, 0), (0.5, 1), (1, 0)]]),
    "Z": (0.70, [[(0, 0), (1, 0), (0, 1), (1, 1)]]),
}


def stroke_glyph_width(ch, cap, pen):
    ratio, _ = STROKE_GLYPHS[ch]
    return round(ratio * (cap - pen)) + pen


def stroke_text_width(text, cap, pen, gap):
    return sum(stroke_glyph_width(c, cap, pen) for c in text) + gap * (len(text) - 1)


def stroke_text(raster, x, y, text, cap, pen, gap):
    """Large lettering: capitals cap pixels high in strokes pen pixels wide
    (odd), top-left at (x, y)."""
    half = (pen - 1) / 2
    for ch in text:
        width = stroke_glyph_width(ch, cap, pen)
        span_x, span_y = width - pen, cap - pen
        polylines = [[(x + half + u * span_x, y + half + v * span_y) for u, v in points]
                     for points in STROKE_GLYPHS[ch][1]]
        raster.strokes(polylines, half)
        x += width + gap
    return x
