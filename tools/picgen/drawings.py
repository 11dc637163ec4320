# The pictures themselves: the help pictures 101..115 (typical fault traces
# and measurement set-ups), the start-up picture with the maker's logo and the
# model picture drawn over its lower part at power-on.
#
# A fault picture is a small cable diagram over the trace the instrument shows
# for it, the fault in the diagram straight above its echo. The trace follows
# the instrument's pulse echo display: the launch pulse at the left, a flat
# baseline, and an echo wherever the pair changes: upwards where the impedance
# rises (open, series fault, load coil), downwards where it falls (short,
# capacitance, wet section).
import math

import font5x7
from raster import LABEL_RISE, Raster, stroke_text, stroke_text_width


def pulse(x, centre, rise, fall=None):
    """A bell-shaped echo, steeper before its peak than after it."""
    width = rise if x < centre else (fall or rise)
    return math.exp(-((x - centre) / width) ** 2)


def smoothstep(x, start, end):
    t = min(1.0, max(0.0, (x - start) / (end - start)))
    return t * t * (3 - 2 * t)


def launch(x):
    """The launch pulse with its small undershoot, peak 1 at column 7."""
    return pulse(x, 7, 2.4, 3.6) - 0.12 * pulse(x, 16, 3.0, 7.0)


class Plot:
    """The trace window from row top (exclusive) to the distance axis at
    row bottom, with the baseline at row base. Trace functions answer pixels
    above the baseline."""

    def __init__(self, raster, top, base, bottom=None, ticks=20):
        self.r = raster
        self.top, self.base = top, base
        self.bottom = raster.height - 1 if bottom is None else bottom
        raster.hline(0, self.bottom, raster.width)
        for x in range(ticks, raster.width - 1, ticks):
            raster.vline(x, self.bottom - 2, 2)

    def y(self, value):
        return min(self.bottom - 2, max(self.top + 2, self.base - value))

    def trace(self, fv, x0=0, x1=None, dotted=False):
        self.r.trace(x0, self.r.width - 1 if x1 is None else x1, lambda x: self.y(fv(x)), dotted)

    def cursor(self, x, y0=None, y1=None):
        """A dotted vertical line from the diagram down to the trace."""
        y0 = self.top + 2 if y0 is None else y0
        y1 = self.bottom - 3 if y1 is None else y1
        self.r.vdots(x, y0, y1 - y0 + 1)


def place(r, x, y, text, align="left"):
    """The place of a label whose capitals would stand from row y."""
    r.room(x, y - LABEL_RISE, text, align)


# --- the cable diagrams --------------------------------------------------------

def wires(r, x0, x1, rows):
    for row in rows:
        r.hline(x0, row, x1 - x0 + 1)


def near_end(r, x, rows):
    """The instrument's end of a pair: a small terminal block."""
    r.fill(x, rows[0] - 1, 3, rows[-1] - rows[0] + 3)


def open_ends(r, x, rows):
    """Cut wire ends, slightly spread."""
    r.set(x + 1, rows[0] - 1)
    r.set(x + 1, rows[-1] + 1)


def coil(r, x, row, humps=3):
    """A series coil in a wire from column x: humps above the wire's row,
    5 columns each."""
    for k in range(humps):
        hx = x + 4 * k
        r.vline(hx, row - 2, 3)
        r.hline(hx + 1, row - 3, 3)
        r.vline(hx + 4, row - 2, 3)


def capacitor(r, x, top_row, bottom_row):
    mid = (top_row + bottom_row) // 2
    r.vline(x, top_row, mid - top_row - 1)
    r.hline(x - 3, mid - 1, 7)
    r.hline(x - 3, mid + 1, 7)
    r.vline(x, mid + 2, bottom_row - mid - 1)


def drop(r, x, y):
    """A water drop 5 wide and 6 high, its tip at (x, y)."""
    r.set(x, y)
    r.set(x, y + 1)
    r.hline(x - 1, y + 2, 3)
    r.hline(x - 2, y + 3, 5)
    r.hline(x - 2, y + 4, 5)
    r.hline(x - 1, y + 5, 3)


def splice(r, x, rows):
    r.frame(x - 4, rows[0] - 3, 9, rows[-1] - rows[0] + 7)


# --- the set-up drawings ---------------------------------------------------------

def instrument(r, x, y, height=24, sockets=None):
    """The instrument from above: case, LCD with a tiny trace, keys, and the
    test-lead sockets on its right side."""
    r.round_frame(x, y, 30, height)
    r.frame(x + 3, y + 3, 17, 11)
    r.trace(x + 5, x + 17, lambda c: y + 10 - (4 if c in (x + 6, x + 7) else 0) - (2 if c == x + 14 else 0))
    for row in range(y + 17, y + height - 3, 3):
        for k in range(4):
            r.hline(x + 3 + 4 * k, row, 2)
    r.fill(x + 23, y + 4, 3, 3)   # power key
    for row in sockets or ():
        r.fill(x + 29, row - 1, 3, 3)


def twisted_pair(r, x0, x1, centre, half=2, period=16):
    """Two wires crossing every half period; answers their rows at x0 and x1."""
    def wire(sign):
        return lambda x: centre + sign * half * math.cos(2 * math.pi * (x - x0) / period)
    for sign in (-1, 1):
        r.trace(x0, x1, wire(sign))
    return [round(wire(s)(x0)) for s in (-1, 1)], [round(wire(s)(x1)) for s in (-1, 1)]


def leads(r, x0, sockets, x1, ends):
    """Test leads from the sockets at column x0 to clips ending at x1."""
    for row, end in zip(sockets, ends):
        r.hline(x0, row, 5)
        r.line(x0 + 5, row, x1 - 5, end)
        r.fill(x1 - 4, end - 1, 4, 3)   # crocodile clip


def spread_ends(r, x, rows):
    r.line(x, rows[0], x + 5, rows[0] - 2)
    r.line(x, rows[1], x + 5, rows[1] + 2)


def setup_single_pair():
    """110: the instrument on one pair, the far end open."""
    r = Raster(260, 32)
    instrument(r, 0, 3, sockets=(10, 18))
    start, end = twisted_pair(r, 60, 212, 14, 3, 24)
    leads(r, 32, (10, 18), 60, start)
    spread_ends(r, 212, end)
    place(r, 36, 23, "LabelL1")
    place(r, 136, 24, "LabelPair", "centre")
    place(r, 222, 9, "LabelOpen")
    return r


def setup_velocity():
    """111: a pair of known length, open at the far end, for calibrating
    the propagation velocity."""
    r = Raster(260, 32)
    instrument(r, 0, 1, sockets=(8, 16))
    start, end = twisted_pair(r, 60, 212, 12, 3, 24)
    leads(r, 32, (8, 16), 60, start)
    spread_ends(r, 212, end)
    r.vline(60, 19, 11)
    r.vline(212, 19, 11)
    r.hdimension(62, 210, 26, "LabelKnownLength", 96)
    place(r, 222, 9, "LabelOpen")
    return r


def setup_two_pairs():
    """112: L1 and L2 on two pairs of the same cable, compared with each
    other."""
    r = Raster(247, 32)
    sockets = (5, 10, 21, 26)
    instrument(r, 0, 0, height=32, sockets=sockets)
    s1, e1 = twisted_pair(r, 62, 212, 7, 3, 24)
    s2, e2 = twisted_pair(r, 62, 212, 23, 3, 24)
    leads(r, 32, sockets[:2], 62, s1)
    leads(r, 32, sockets[2:], 62, s2)
    spread_ends(r, 212, e1)
    spread_ends(r, 212, e2)
    place(r, 222, 4, "LabelL1")
    place(r, 222, 21, "L2")
    place(r, 137, 12, "LabelTwoPairs", "centre")
    return r


def setup_xtalk():
    """113: cross talk location: L1 sends into one pair, L2 listens on the
    other; between split and resplit the wires of the two pairs are mixed."""
    r = Raster(304, 32)
    sockets = (5, 10, 21, 26)
    instrument(r, 0, 0, height=32, sockets=sockets)
    x0, x1 = 64, 280
    split, resplit = 110, 190
    rows = (5, 10, 21, 26)
    wires(r, x0, x1, (rows[0], rows[3]))
    # The second and third wires change places between split and resplit.
    for a, b in ((x0, split - 5), (split + 5, resplit - 5), (resplit + 5, x1)):
        wires(r, a, b, (rows[1], rows[2]))
    for x in (split, resplit):
        r.line(x - 5, rows[1], x + 5, rows[2])
        r.line(x - 5, rows[2], x + 5, rows[1])
    leads(r, 32, sockets, x0, rows)
    for pair_rows in (rows[:2], rows[2:]):
        spread_ends(r, x1, pair_rows)
    place(r, split + 9, 12, "LabelSplit")
    place(r, resplit + 9, 12, "LabelResplit")
    place(r, 289, 4, "LabelL1")
    place(r, 289, 21, "L2")
    return r


# --- the fault pictures ------------------------------------------------------------

def fault_picture(width, height, rows=(3, 9)):
    """A blank fault picture with the near end of its pair diagram."""
    r = Raster(width, height)
    near_end(r, 1, rows)
    return r


def open_circuit():
    """106: the pair ends (or is cut) at the fault: a large upward echo."""
    r = fault_picture(260, 66)
    fault = 176
    wires(r, 4, fault - 1, (3, 9))
    open_ends(r, fault - 1, (3, 9))
    plot = Plot(r, 13, 54)
    plot.trace(lambda x: 40 * launch(x) + 30 * pulse(x, fault + 4, 3.5, 8) - 4 * pulse(x, fault + 20, 5, 10))
    plot.cursor(fault, 12, 50)
    place(r, fault + 14, 20, "LabelOpen")
    return r


def short_circuit():
    """108: the wires touch at the fault: a large downward echo."""
    r = fault_picture(260, 81)
    fault = 176
    wires(r, 4, 254, (3, 9))
    r.vline(fault, 3, 7)
    r.vline(fault + 1, 3, 7)
    plot = Plot(r, 13, 36)
    plot.trace(lambda x: 26 * launch(x) - 36 * pulse(x, fault + 4, 3.5, 8) + 4 * pulse(x, fault + 20, 5, 12))
    plot.cursor(fault, 12, 70)
    place(r, fault - 8, 64, "LabelShort", "right")
    return r


def capacitance_network():
    """101: a capacitor across the pair: a dip followed by a smaller bump."""
    r = fault_picture(270, 81, rows=(2, 12))
    fault, end = 150, 240
    wires(r, 4, end, (2, 12))
    open_ends(r, end, (2, 12))
    capacitor(r, fault, 2, 12)
    plot = Plot(r, 16, 50)
    plot.trace(lambda x: 32 * launch(x) - 24 * pulse(x, fault + 3, 3, 5) + 10 * pulse(x, fault + 14, 5, 10)
               + 16 * pulse(x, end + 4, 3.5, 8))
    plot.cursor(fault, 17, 72)
    place(r, fault + 12, 66, "LabelCapacitance")
    return r


def load_coil():
    """103: a load coil in the pair: a large, broad upward bump."""
    r = fault_picture(261, 87, rows=(4, 10))
    fault = 126
    wires(r, 4, fault - 7, (4, 10))
    wires(r, fault + 7, 255, (4, 10))
    coil(r, fault - 6, 4)
    coil(r, fault - 6, 10)
    plot = Plot(r, 14, 64)
    plot.trace(lambda x: 46 * launch(x) + 36 * pulse(x, fault + 8, 6, 16) - 7 * pulse(x, fault + 44, 10, 24))
    plot.cursor(fault, 12, 60)
    place(r, fault + 26, 22, "LabelLoadCoil")
    return r


def loose_contact():
    """104: a bad contact in one wire: an upward echo whose height changes
    while the cable is moved."""
    r = fault_picture(260, 72)
    fault = 150
    wires(r, 4, 254, (9,))
    wires(r, 4, fault - 4, (3,))
    wires(r, fault + 4, 254, (3,))
    r.line(fault - 4, 3, fault + 3, 0)
    plot = Plot(r, 13, 60)
    def echo(height):
        return lambda x: 44 * launch(x) + height * pulse(x, fault + 4, 3.5, 8)
    plot.trace(echo(22))
    for height in (10, 34):   # the same echo a moment earlier and later
        plot.trace(echo(height), fault - 10, fault + 32, True)
    plot.cursor(fault, 12, 56)
    r.vline(fault + 20, 24, 25)
    r.arrow(fault + 20, 23, "up", 2)
    r.arrow(fault + 20, 49, "down", 2)
    place(r, fault + 26, 33, "LabelChanges")
    return r


def tapping():
    """109: a branch (bridged tap) on the pair: a dip where the branch
    leaves, then a bump from the branch's open end."""
    r = fault_picture(320, 76, (3, 8))
    tap, tap_end, end = 118, 204, 290
    wires(r, 4, end, (3, 8))
    open_ends(r, end, (3, 8))
    # The branch pair leaves downwards; its first wire hops over the second
    # wire of the main pair.
    r.vline(tap, 3, 4)
    r.vline(tap, 10, 7)
    wires(r, tap, tap_end, (16,))
    r.vline(tap + 4, 8, 5)
    wires(r, tap + 4, tap_end, (12,))
    for x, y in ((tap, 3), (tap + 4, 8)):
        r.fill(x - 1, y - 1, 3, 3)
    open_ends(r, tap_end, (12, 16))
    plot = Plot(r, 20, 52)
    plot.trace(lambda x: 30 * launch(x) - 18 * pulse(x, tap + 4, 3.5, 7) + 20 * pulse(x, tap_end + 4, 3.5, 8)
               + 14 * pulse(x, end + 4, 3.5, 8))
    plot.cursor(tap, 19, 68)
    plot.cursor(tap_end, 19, 68)
    place(r, tap + 16, 64, "LabelTap")
    place(r, tap_end + 14, 30, "LabelEndOfTap")
    return r


def joints():
    """102: splices along the pair: small echoes, one per joint."""
    r = fault_picture(282, 96, rows=(4, 9))
    places, end = (70, 134, 198), 256
    wires(r, 4, end, (4, 9))
    open_ends(r, end, (4, 9))
    for x in places:
        splice(r, x, (4, 9))
    plot = Plot(r, 16, 64)
    plot.trace(lambda x: 44 * launch(x) + sum(7 * pulse(x, p + 3, 3, 5) - 5 * pulse(x, p + 12, 4, 8) for p in places)
               + 24 * pulse(x, end + 4, 3.5, 8))
    for x in places:
        plot.cursor(x, 17, 81)   # two rows clear of the label's cell
        place(r, x, 85, "LabelJoint", "centre")
    return r


def mismatch():
    """105: a change to a cable of other impedance: a small echo, upwards
    for a higher impedance, downwards for a lower one."""
    r = fault_picture(320, 123, (5, 11))
    change, end = 140, 292
    wires(r, 4, change, (5, 11))
    for row in (3, 4, 12, 13):
        r.hline(change, row, end - change)
    r.vline(change, 3, 3)
    r.vline(change, 11, 3)
    open_ends(r, end - 1, (3, 13))
    place(r, 72, 16, "LabelCable1", "centre")
    place(r, (change + end) // 2, 16, "LabelCable2", "centre")
    plot = Plot(r, 26, 78)
    first = lambda x: 48 * launch(x) + 26 * pulse(x, end + 4, 3.5, 8)
    plot.trace(lambda x: first(x) + 14 * pulse(x, change + 4, 4, 9))
    plot.trace(lambda x: first(x) - 14 * pulse(x, change + 4, 4, 9), x0=change - 14, x1=change + 40, dotted=True)
    plot.cursor(change, 25, 112)
    place(r, change + 14, 50, "LabelZ2AboveZ1")
    place(r, change + 14, 96, "LabelZ2BelowZ1")
    return r


def open_sheath():
    """107: a break in the cable's sheath, measured between a wire and the
    sheath: an upward echo at the break."""
    r = fault_picture(300, 100, (6, 12))
    brk = 170
    # The sheath, two rows thick around the pair, broken open at the fault.
    for row in (1, 2, 16, 17):
        r.hline(4, row, brk - 4 - 4)
        r.hline(brk + 5, row, 294 - brk - 4)
    for row, ragged in ((1, -1), (17, 1)):
        r.set(brk - 4, row + ragged)
        r.set(brk + 4, row - ragged)
    r.vline(4, 1, 17)
    wires(r, 4, 294, (7, 11))
    place(r, 20, 20, "LabelSheath")
    place(r, 294, 20, "LabelWireToSheath", "right")
    plot = Plot(r, 30, 86)
    plot.trace(lambda x: 52 * launch(x) + 26 * pulse(x, brk + 4, 3.5, 8))
    plot.cursor(brk, 20, 82)
    place(r, brk + 14, 46, "LabelSheathBreak")
    return r


def wet_section():
    """114: water in a section of the cable: the trace sags over the wet
    length and comes back after it."""
    r = fault_picture(320, 109, (8, 14))
    start, stop = 96, 226
    end = 292
    wires(r, 4, end, (8, 14))
    open_ends(r, end, (8, 14))
    for k, x in enumerate(range(start + 6, stop - 4, 10)):
        drop(r, x, 0 if k % 2 else 2)
        drop(r, x + 5, 15 if k % 2 else 16)
    plot = Plot(r, 24, 56)
    plot.trace(lambda x: 30 * launch(x) - 20 * (smoothstep(x, start, start + 22) - smoothstep(x, stop - 6, stop + 10))
               + 8 * pulse(x, stop + 8, 4, 10) + 20 * pulse(x, end + 4, 3.5, 8))
    plot.cursor(start, 24, 96)
    plot.cursor(stop, 24, 96)
    r.hdimension(start + 2, stop - 2, 98, "LabelWetSection", 104)
    return r


def split_resplit():
    """115: in cross talk mode (L1 sends, L2 listens) a split gives an
    upward pulse and the resplit a downward one."""
    r = Raster(320, 90)
    split, resplit = 110, 220
    rows = (2, 6, 12, 16)
    for pair_rows in (rows[:2], rows[2:]):
        near_end(r, 1, pair_rows)
    wires(r, 4, 314, (rows[0], rows[3]))
    for a, b in ((4, split - 3), (split + 3, resplit - 3), (resplit + 3, 314)):
        wires(r, a, b, (rows[1], rows[2]))
    for x in (split, resplit):
        r.line(x - 3, rows[1], x + 3, rows[2])
        r.line(x - 3, rows[2], x + 3, rows[1])
    plot = Plot(r, 22, 56)
    plot.trace(lambda x: 8 * launch(x) + 24 * pulse(x, split + 4, 3.5, 8) - 24 * pulse(x, resplit + 4, 3.5, 8))
    plot.cursor(split, 19, 84)
    plot.cursor(resplit, 19, 84)
    place(r, split + 14, 30, "LabelSplit")
    place(r, resplit + 14, 72, "LabelResplit")
    return r


# --- the power-on pictures -------------------------------------------------------

def spaced_text(r, cx, y, text, spacing):
    """5 x 7 lettering centred on cx with extra columns between glyphs."""
    width = font5x7.text_width(text) + spacing * (len(text) - 1)
    x = cx - width // 2
    for ch in text:
        r.text(x, y, ch)
        x += font5x7.char_width(ch) + 1 + spacing


def logo_mark(r, cx, cy, radius):
    """The maker's mark: a ring crossed by a trace with its launch pulse and
    one echo."""
    ring = [(cx + radius * math.cos(2 * math.pi * i / 96), cy + radius * math.sin(2 * math.pi * i / 96))
            for i in range(97)]
    r.strokes([ring], 2)
    base = cy + radius * 0.35
    left, right = cx - radius - 22, cx + radius + 22
    points = []
    for i in range(0, 4 * (right - left) + 1):
        x = left + i / 4
        u = x - cx
        y = base - radius * 0.95 * pulse(u, -radius * 0.42, 3.2, 4.5) - radius * 0.55 * pulse(u, radius * 0.42, 4, 7)
        points.append((x, y))
    r.strokes([points], 1)


def startup():
    """The start-up picture: the maker's mark and name. Its lower part
    (rows 174..239) is covered by the model picture at power-on."""
    r = Raster(320, 240)
    logo_mark(r, 160, 52, 34)
    name, cap, pen, gap = "SOLVANTRICA", 26, 5, 5
    stroke_text(r, 160 - stroke_text_width(name, cap, pen, gap) // 2, 104, name, cap, pen, gap)
    spaced_text(r, 160, 142, "CABLE TEST INSTRUMENTS", 2)
    r.hline(40, 160, 240)
    spaced_text(r, 160, 196, "TIME DOMAIN REFLECTOMETRY", 2)
    return r


def model():
    """The model picture, drawn at (0, 174) over the start-up picture: the
    model name, what it is, and where to reach the maker."""
    r = Raster(320, 66)
    name, cap, pen, gap = "ZOLMAR", 22, 5, 6
    stroke_text(r, 160 - stroke_text_width(name, cap, pen, gap) // 2, 6, name, cap, pen, gap)
    spaced_text(r, 160, 36, "TDR CABLE FAULT LOCATOR", 1)
    r.ctext(160, 52, "service@solvantrica.example   tel +00 555 0100")
    return r
