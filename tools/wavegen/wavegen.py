#!/usr/bin/env python3
"""Generates the instrument's built-in demo trace, the one waveform every
simulated acquisition is scaled from.

    python3 tools/wavegen/wavegen.py [--out DIR] [--proof FILE.png] [--check]

writes DIR/demo_waveform.cpp (default firmware/tdr) and a proof plot of the
trace (default tools/wavegen/demo_waveform_proof.png). Run it by hand after a
change and commit both; the build does not run it.

The trace is modelled, not measured: a fixed launch pulse, a baseline near
-10000 with slow wander, coloured sampler noise and a few interference
bursts, one large positive reflection with a smooth rise and a long decaying
tail that settles near -11100. Other modules and their tests depend on exact
values of it (the launch samples, the reflection's anchors, the extremes, the
count of samples that stay negative once the acquisition lifts the trace by
11100); the model is pinned to them and check() refuses to write a table
that misses any of them. The noise comes from a fixed seed, so a run
reproduces the committed table byte for byte.
"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402
import proofpng  # noqa: E402

N = 1596
SEED = 20151119

LAUNCH = [-8082, -2022, -1316, -4836, -8310, -7383, -2057, 3694, 2093,
          -5982, -13252, -14781, -11521]

BASELINE_END = 1115              # last sample of the flat line
BASELINE_LEVEL = -10000
BASELINE_LOW, BASELINE_HIGH = -11903, -6732

PEAK_INDEX, PEAK_VALUE = 1137, 14782
SETTLE_LEVEL = -11100            # the level the tail settles to
# Exact samples of the reflection's tail.
ANCHORS = {1200: -2148, 1280: -8192, 1595: -11089}

OFFSET = 11100                   # lift applied by the simulated acquisition
NEGATIVE_COUNT = 31              # samples still below zero after the lift

NOISE_SIGMA = 70.0
TAIL_NOISE_FROM = 1420           # the tail's negatives are chosen from here on
MAX_NUDGE = 12                   # the most one sample may be moved for that

# Interference bursts on the flat line: start, amplitude, period, decay.
BURSTS = [
    (97, 3750.0, 6.0, 3.8),
    (233, -2500.0, 7.0, 4.0),
    (388, 3900.0, 5.5, 3.5),
    (521, 1800.0, 8.0, 4.0),
    (642, 6090.0, 6.0, 4.0),      # the strongest: the line's top and bottom
    (779, -2400.0, 6.5, 3.6),
    (868, 4400.0, 5.0, 3.0),
    (954, 1500.0, 7.0, 4.0),
    (1041, -2700.0, 6.0, 3.4),
]

# The tail's amplitude above SETTLE_LEVEL at distances from the peak; the
# spacings between them are interpolated smoothly in the logarithm.
TAIL_POINTS = [
    (0, PEAK_VALUE - SETTLE_LEVEL),
    (9, 23600.0),                 # rounds the top
    (1200 - PEAK_INDEX, ANCHORS[1200] - SETTLE_LEVEL),
    (1280 - PEAK_INDEX, ANCHORS[1280] - SETTLE_LEVEL),
    (230, 930.0),
    (330, 260.0),
    (400, 80.0),
    (N - 1 - PEAK_INDEX, 25.0),
]


def drift(i):
    """Slow wander of the flat line, a few tens of units."""
    return (55.0 * math.sin(2 * math.pi * i / 523.0 + 0.7)
            + 35.0 * math.sin(2 * math.pi * i / 211.0 + 2.1)
            + 20.0 * math.sin(2 * math.pi * i / 89.0 + 4.4))


def burst(i):
    total = 0.0
    for start, amplitude, period, decay in BURSTS:
        t = i - start
        if 0 < t < 12 * decay:
            total += amplitude * math.exp(-t / decay) * math.sin(2 * math.pi * t / period) * min(1.0, t / 1.5)
    return total


def launch_recovery(i):
    """The launch pulse's last sample recovers into the flat line with a
    small overshoot."""
    depth = LAUNCH[-1] - (BASELINE_LEVEL + drift(len(LAUNCH) - 1))
    t = i - (len(LAUNCH) - 1)
    return depth * math.exp(-t / 2.5) * math.cos(2 * math.pi * t / 14.0)


def smoothstep(t):
    return t * t * (3 - 2 * t)


def pchip(points, x):
    """Monotone cubic interpolation (Fritsch-Carlson), zero slope at the
    first point so that the peak is rounded on both sides."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    n = len(xs)
    d = [(ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]) for k in range(n - 1)]
    m = [0.0] * n
    for k in range(1, n - 1):
        if d[k - 1] * d[k] > 0:
            w1 = 2 * (xs[k + 1] - xs[k]) + (xs[k] - xs[k - 1])
            w2 = (xs[k + 1] - xs[k]) + 2 * (xs[k] - xs[k - 1])
            m[k] = (w1 + w2) / (w1 / d[k - 1] + w2 / d[k])
    m[-1] = d[-1]
    for k in range(n - 1):
        if xs[k] <= x <= xs[k + 1]:
            h = xs[k + 1] - xs[k]
            t = (x - xs[k]) / h
            h00 = 2 * t ** 3 - 3 * t ** 2 + 1
            h10 = t ** 3 - 2 * t ** 2 + t
            h01 = -2 * t ** 3 + 3 * t ** 2
            h11 = t ** 3 - t ** 2
            return h00 * ys[k] + h10 * h * m[k] + h01 * ys[k + 1] + h11 * h * m[k + 1]
    raise ValueError(x)


def tail(i):
    log_points = [(x, math.log(a)) for x, a in TAIL_POINTS]
    return SETTLE_LEVEL + math.exp(pchip(log_points, i - PEAK_INDEX))


def noise(rng):
    """Sampler noise: white Gaussian through a short low-pass, so that
    neighbouring samples are related as on a real trace."""
    raw = [rng.gauss(0.0, NOISE_SIGMA) for _ in range(N + 2)]
    return [0.5 * raw[i + 1] + 0.3 * (raw[i] + raw[i + 2]) for i in range(N)]


def model():
    rng = random.Random(SEED)
    n = noise(rng)
    rise_base = BASELINE_LEVEL + drift(BASELINE_END)
    wave = [0.0] * N
    for i in range(N):
        if i < len(LAUNCH):
            wave[i] = LAUNCH[i]
        elif i <= BASELINE_END:
            wave[i] = BASELINE_LEVEL + drift(i) + launch_recovery(i) + burst(i) + n[i]
        elif i <= PEAK_INDEX:
            t = (i - BASELINE_END) / (PEAK_INDEX - BASELINE_END)
            wave[i] = rise_base + (PEAK_VALUE - rise_base) * smoothstep(t) + n[i]
        else:
            wave[i] = tail(i) + n[i]
    wave = [int(round(v)) for v in wave]
    wave[PEAK_INDEX] = PEAK_VALUE
    for i, v in ANCHORS.items():
        wave[i] = v
    pin_baseline_extremes(wave)
    pin_negative_count(wave)
    return wave


def pin_baseline_extremes(wave):
    """The flat line's highest and lowest samples are moved onto the limits
    (the bursts are dimensioned to come within a few units of them)."""
    line = range(len(LAUNCH), BASELINE_END + 1)
    top = max(line, key=lambda i: wave[i])
    bottom = min(line, key=lambda i: wave[i])
    for i, limit in ((top, BASELINE_HIGH), (bottom, BASELINE_LOW)):
        if abs(wave[i] - limit) > 60:
            sys.exit(f"wavegen: sample {i} is {wave[i]}, too far from its limit {limit}; retune BURSTS")
        wave[i] = limit
    for i in line:
        if not BASELINE_LOW <= wave[i] <= BASELINE_HIGH:
            sys.exit(f"wavegen: sample {i} ({wave[i]}) leaves the flat line's limits; retune BURSTS")


def pin_negative_count(wave):
    """Where the tail's noise straddles the settle level, the samples nearest
    to it are nudged across by a few units until exactly NEGATIVE_COUNT
    samples of the whole trace lie below -OFFSET."""
    pinned = set(ANCHORS)
    candidates = [i for i in range(TAIL_NOISE_FROM, N) if i not in pinned]
    while True:
        negatives = sum(1 for v in wave if v + OFFSET < 0)
        if negatives == NEGATIVE_COUNT:
            return
        if negatives > NEGATIVE_COUNT:
            i = max((k for k in candidates if wave[k] + OFFSET < 0), key=lambda k: wave[k])
            target = -OFFSET + 1
        else:
            i = min((k for k in candidates if wave[k] + OFFSET >= 0), key=lambda k: wave[k])
            target = -OFFSET - 1
        if abs(wave[i] - target) > MAX_NUDGE:
            sys.exit(f"wavegen: sample {i} would move by {wave[i] - target}; retune TAIL_POINTS")
        wave[i] = target


def check(wave):
    """Every value other modules rely on; a failure names the first one."""
    problems = []

    def need(condition, what):
        if not condition:
            problems.append(what)

    need(len(wave) == N, f"{N} samples")
    need(all(-32768 <= v <= 32767 for v in wave), "16-bit values")
    need(wave[:len(LAUNCH)] == LAUNCH, "launch pulse")
    line = wave[len(LAUNCH):BASELINE_END + 1]
    need(min(line) == BASELINE_LOW and max(line) == BASELINE_HIGH, "flat line limits")
    need(abs(sum(line) / len(line) - BASELINE_LEVEL) < 150, "flat line level")
    need(all(wave[i] < wave[i + 1] for i in range(BASELINE_END, PEAK_INDEX)), "steady rise")
    need(wave[BASELINE_END + 1] - wave[BASELINE_END] < 400, "rise starts gently")
    need(wave[1124] < 0 < wave[1125], "zero crossing between 1124 and 1125")
    need(wave[PEAK_INDEX] == PEAK_VALUE and wave.count(PEAK_VALUE) == 1 and max(wave) == PEAK_VALUE,
         "peak is the unique maximum")
    need(all(wave[i] > wave[i + 1] for i in range(PEAK_INDEX, 1200)), "steady fall after the peak")
    for i, v in ANCHORS.items():
        need(wave[i] == v, f"sample {i} is {v}")
    need(wave[11] == min(wave) and wave.count(min(wave)) == 1 and min(wave) == -14781, "minimum at 11")
    lifted = [v + OFFSET for v in wave]
    negative = [i for i, v in enumerate(lifted) if v < 0]
    need(len(negative) == NEGATIVE_COUNT, f"{NEGATIVE_COUNT} negatives after the lift, not {len(negative)}")
    need(min(lifted) == -3681, "lowest lifted sample -3681")
    need(any(len(LAUNCH) <= i <= BASELINE_END and i > 20 for i in negative), "baseline dips below the lift")
    need(sum(1 for i in negative if i > PEAK_INDEX) >= 10, "the tail's last stretch below the lift")
    end = wave[1500:]
    need(abs(sum(end) / len(end) - SETTLE_LEVEL) < 100, "tail settles near the settle level")
    if problems:
        sys.exit("wavegen: the trace misses: " + "; ".join(problems))
    return negative


def cpp_bytes(wave):
    lines = [
        "// The built-in demo trace, scaled by every simulated acquisition.",
        "// Written by tools/wavegen/wavegen.py (modelled trace, fixed seed); edit",
        "// the generator, not this file.",
        '#include "demo_waveform.h"',
        "",
        "const std::array<int16_t, 1596> DemoWaveform = std::to_array<int16_t>({",
    ]
    per_line = 12
    for k in range(0, N, per_line):
        chunk = wave[k:k + per_line]
        lines.append("    " + ", ".join(f"{v:6d}" for v in chunk) + ",   // " + str(k))
    lines.append("});")
    return ("\n".join(lines) + "\n").encode()


def proof_bytes(wave, negative):
    """A plot of the whole trace (top) and of the reflection (bottom), with
    the zero line and the lift level dotted and the negatives marked."""
    width, height = N, 700
    img = [[255] * width for _ in range(height)]

    def plot(panel_top, panel_height, lo, hi, first, last, scale_x):
        def y_of(v):
            return panel_top + int((hi - v) * (panel_height - 1) / (hi - lo))
        for x in range(0, width, 4):
            for level in (0, -OFFSET):
                y = y_of(level)
                if panel_top <= y < panel_top + panel_height:
                    img[y][x] = 160
        prev = None
        for i in range(first, last + 1):
            x = int((i - first) * scale_x)
            y = y_of(wave[i])
            x = min(x, width - 1)
            if prev is not None:
                px, py = prev
                for xx in range(px, x + 1):
                    img[py][xx] = 0
                for yy in range(min(py, y), max(py, y) + 1):
                    img[yy][x] = 0
            img[y][x] = 0
            if i in negative:
                for dy in (-3, 3):
                    if panel_top <= y + dy < panel_top + panel_height:
                        img[y + dy][x] = 90
            prev = (x, y)

    plot(10, 330, -16000, 16000, 0, N - 1, 1.0)
    plot(360, 330, -12500, 16000, 1080, 1595, (width - 1) / (1595 - 1080))
    return proofpng.png_bytes(width, height, img, proofpng.GREY)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=" ".join(__doc__.split("\n\n")[0].split()))
    parser.add_argument("--out", default=os.path.join(root, "firmware", "tdr"))
    parser.add_argument("--proof", default=os.path.join(root, "tools", "wavegen", "demo_waveform_proof.png"))
    parser.add_argument("--check", action="store_true", help="fail if a committed file is stale")
    args = parser.parse_args()
    wave = model()
    negative = check(wave)
    outputs = [(os.path.join(args.out, "demo_waveform.cpp"), cpp_bytes(wave)),
               (args.proof, proof_bytes(wave, set(negative)))]
    if generated.emit("wavegen", outputs, sys.argv):
        sys.exit(1)
    if not args.check:
        print(f"wavegen: {N} samples, negatives after the lift at {negative}")


if __name__ == "__main__":
    main()
