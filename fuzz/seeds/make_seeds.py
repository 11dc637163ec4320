#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into fuzz/seeds/TARGET/.

Run from anywhere: python3 fuzz/seeds/make_seeds.py. The seeds are committed;
the seed test (tests/monkey) runs every one of them in every build, and a
fuzzer starts from them. Two RleImage seeds are the firmware's own pictures,
read from firmware/display/pictures.cpp.
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(bytes(data))


def firmware_picture(name):
    with open(os.path.join(ROOT, 'firmware', 'display', 'pictures.cpp')) as f:
        text = f.read()
    body = re.search(r'const uint8_t %s\[\] = \{(.*?)\};' % name, text, re.S).group(1)
    return [int(v, 16) for v in re.findall(r'0x[0-9a-fA-F]+', body)]


def at(x, y):
    return list(struct.pack('<hh', x, y))


def rle(width, height, bpp, palette, mask, flag, data):
    head = list(struct.pack('<HHBBBB', width, height, bpp, 1 if palette else 0, mask, flag))
    return head + list(palette or []) + list(data)


# ---- rle_image: x, y (int16 little-endian), then the RleImage ----
write('rle_image', 'short_picture', at(10, 20) + firmware_picture('Picture108'))
write('rle_image', 'model_picture', at(0, 174) + firmware_picture('ModelPicture'))
# 2 bpp with a palette, clipped at the top left; a run crosses the row end.
write('rle_image', 'palette_2bpp_clipped', at(-5, -3) + rle(12, 8, 2, [0, 2, 4, 1], 0xC0, 0x80,
                                                        [0x1B, 0x85, 0xE4, 0x27, 0x80, 0x80, 0x55] * 4))
# 4 bpp with a palette, at the bottom right edge.
write('rle_image', 'palette_4bpp_edge', at(310, 235) + rle(16, 10, 4, list(range(15, -1, -1)), 0xE0, 0xA0,
                                                       [0xBF, 0x12, 0x34, 0x56, 0xA0, 0xA5] * 6))
# 8 bpp: bytes above 15 draw nothing.
write('rle_image', 'bytes_8bpp', at(100, 100) + rle(7, 5, 8, None, 0xF0, 0xF0,
                                                [1, 2, 3, 200, 15, 16, 0xF3, 9, 255, 0] * 3))
# Claims 300 x 200 but the data ends inside a run, before its value byte.
write('rle_image', 'truncated_run', at(0, 0) + rle(300, 200, 1, None, 0xE0, 0xC0, [0xFF, 0x00, 0xDF]))

# ---- key_stream: one step per byte, see fuzz/drive.h (1..16 press key 1..16) ----
F1, F2, F3, F4, RANGE, UP, SMOOTH, ESC, LEFT, HELP, RIGHT, ENTER, STO, DOWN, RCL, START = range(1, 17)
POWER = 0x00


def wait(shift):      # 200 << shift ms
    return 21 | (shift << 5)


def hold(key, arg):   # 300 + 300 * arg ms
    return 17 + [UP, LEFT, RIGHT, DOWN].index(key) | (arg << 5)


write('key_stream', 'settings', [UP, UP, ENTER, DOWN, DOWN, ENTER, RIGHT, ENTER, DOWN, DOWN, DOWN, ENTER,
                                 DOWN, ENTER, ESC, HELP, wait(3), ESC, ESC, ESC])
write('key_stream', 'help_pages', [DOWN] * 11 + [ENTER] + [DOWN] * 5 + [ENTER, ENTER, wait(2), RIGHT, ESC] +
      [DOWN, ENTER, ESC, ESC, UP, UP, ENTER, ESC, ESC])
write('key_stream', 'battery_manager', [UP, UP, UP, ENTER, DOWN, ENTER, wait(5), F3, HELP, ESC, UP, ENTER,
                                        wait(6), ESC, ESC])
write('key_stream', 'about_and_holds', [UP, ENTER, F1, ESC, hold(DOWN, 7), hold(UP, 3), hold(RIGHT, 2),
                                        0xE0, RCL, ESC, STO, START, RANGE, SMOOTH, F2, F4, POWER, wait(4), POWER])

# Found by the fuzzer: POWER twice while the TDR screen is busy measuring left
# the instrument on in the main menu, no longer repainted.
write('key_stream', 'power_twice_while_busy', [DOWN] * 7 + [HELP, DOWN, 0xCD, 0xCE, 0xC5, 0x20, 0x3B, 0xCC, POWER,
                                               POWER, 0x54, 0x4F, 0x20, 0x4D, 0x45, 0x4D, 0x4F, 0x52, 0x59])

# Found by the fuzzer: POWER pressed while the factory defaults were being
# loaded restarted the instrument instead of switching it off.
write('key_stream', 'power_while_loading_defaults',
      [0x06, 0x06, 0x0C, 0x0E, 0x0C, 0x0C, 0x0B, 0x32, 0x0E, 0x0E, 0x0E, 0x11, 0x0E, 0x0C, 0x0C, 0x0E, 0x0E, 0x0E,
       0x0C, 0x0C, 0x0E, 0x0E, 0x0C, 0x0B, 0x0C, 0x0C, 0x0B, 0x25, 0x0C])

# ---- movie: 5-byte records, code and 32-bit little-endian tick ----


def movie(records):
    out = []
    for code, tick in records:
        out += [code] + list(struct.pack('<I', tick))
    return out


write('movie', 'empty', [])
write('movie', 'settings', movie([(0, 2), (6, 40), (6, 44), (12, 48), (14, 60), (14, 64), (12, 68),
                                  (8, 90), (8, 100), (8, 110)]))
write('movie', 'long_press_and_odd_codes', movie([(0, 2), (14, 40), (114, 48), (114, 50), (11, 60), (111, 68),
                                                  (17, 70), (99, 71), (200, 72), (255, 73), (8, 80)]))
write('movie', 'power_while_on', movie([(0, 2), (15, 40), (0, 45), (0, 60), (0, 61), (12, 80)]))
write('movie', 'ticks_going_back', movie([(0, 30), (14, 10), (12, 5), (8, 40)]))
write('movie', 'short_last_record', movie([(0, 2), (14, 30)]) + [12, 40, 0])
# Ticks as they are: a gap of years is refused before playing, one of a
# virtual hour is cut at the target's two minutes, past the automatic
# power-off of the instrument switched on before it.
write('movie', 'tick_past_the_limit', movie([(0, 2), (12, 0x7FFFFFFF)]))
write('movie', 'hour_long_gap', movie([(0, 2), (12, 40), (14, 72000), (12, 72010)]))

# ---- movie_text: movie files for --print-movie ----

write('movie_text', 'recorded_by_hand', movie([(0, 40), (1, 45), (11, 48), (9, 51), (12, 51), (8, 52)]))
write('movie_text', 'held_keys', movie([(11, 0), (11, 10), (11, 12), (11, 14), (11, 16), (11, 18), (11, 20),
                                        (111, 22), (111, 24), (6, 24), (14, 30), (14, 41), (114, 60)]))
write('movie_text', 'far_ticks', movie([(0, 0), (16, 4000000000), (106, 0xffffffff)]))
write('movie_text', 'not_a_movie', movie([(0, 2), (42, 3)]) + [12, 40])


# ---- param_chunk: little-endian words of one ParamChunk (tag 110) ----
def words(*ws):
    return list(struct.pack('<%dH' % len(ws), *[w & 0xFFFF for w in ws]))


TAG_PARAMS = 110
RANGE, GAIN, NAME, START = 748, 760, 1, 2                  # stored codes
write('param_chunk', 'range_and_gain', words(8, TAG_PARAMS, RANGE, 1, 904, GAIN, 1, 917))
write('param_chunk', 'count_two_skipped', words(9, TAG_PARAMS, RANGE, 2, 904, 0, GAIN, 1, 917))
write('param_chunk', 'count_below_minus_one', words(8, TAG_PARAMS, RANGE, 1, 904, GAIN, -2, 917))
write('param_chunk', 'text_and_date', words(24, TAG_PARAMS, NAME, 16, 0xFFC4, 65, 66, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, START, 2, 0x1234, 0x5678))
write('param_chunk', 'count_past_the_end', words(6, TAG_PARAMS, NAME, 300, 65, 66))
write('param_chunk', 'length_513', words(513, TAG_PARAMS, RANGE, 1, 904))


# ---- results_check: entry count, 7-byte entries, then the result area's words ----
def entry(state, start, end):
    return [state] + list(struct.pack('<I', start)[:3]) + list(struct.pack('<I', end)[:3])


def record(*lengths):   # chunks of the given lengths, a ParamChunk first
    out = []
    for i, n in enumerate(lengths):
        out += [n, TAG_PARAMS if i == 0 else 18] + [0] * (n - 2)
    return out


three = record(10, 6) + record(4) + record(8, 2)
write('results_check', 'three_saved', [3] + entry(1, 0, 16) + entry(1, 16, 20) + entry(1, 20, 30) + words(*three))
write('results_check', 'interrupted_middle', [3] + entry(1, 0, 16) + entry(3, 16, 20) + entry(3, 20, 30) +
      words(*three))
write('results_check', 'unsaved_middle', [3] + entry(1, 0, 16) + entry(2, 16, 20) + entry(1, 20, 30) + words(*three))
write('results_check', 'first_not_at_start', [2] + entry(1, 1, 17) + entry(1, 17, 21) + words(0, *three))
write('results_check', 'chunk_length_one', [2] + entry(1, 0, 16) + entry(1, 16, 20) + words(*(record(10, 6) + [1, 18, 0, 0])))
write('results_check', 'end_past_the_store', [2] + entry(1, 0, 16) + entry(1, 16, 0x30001) + words(*three))
