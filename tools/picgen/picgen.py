#!/usr/bin/env python3
"""Generates the firmware's pictures.

Draws every picture (drawings.py) into a 1-bit raster, encodes it as a 1-bpp
RleImage without palette and writes

  firmware/display/pictures.cpp   the ImageTable (ids 101..115), FindImage,
                                  StartupPicture, ModelPicture and the
                                  PictureLabels: the places the help
                                  pictures leave for their labels, which the
                                  help pages draw in their own language
  tests/pictures/raw_pictures.inc the unencoded rasters, for the decoding test
  tools/picgen/proof.png          every picture at 1:1 and twice the size,
                                  black on the LCD's light grey, for review

All content is drawn here (lettering from font5x7.py); nothing is taken from
a package. Run from anywhere:

  python3 tools/picgen/picgen.py          write the three files
  python3 tools/picgen/picgen.py --check  fail if a committed file is stale

RleImage: width and height (16-bit little-endian), bits per pixel (1),
palette flag (0), run mask, run flag, then the encoded rows of ceil(width/8)
bytes each, leftmost pixel in bit 7. A byte b with (b & mask) == flag starts
a run: the next byte is output (b & ~mask) + 1 times. Any other byte is a
literal, so a literal that matches the run pattern is written as a run of
count 0. Runs continue across row ends.
"""
import argparse
import os
import struct
import sys

sys.dont_write_bytecode = True   # keep the source tree free of caches

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402
import proofpng  # noqa: E402

import drawings
from raster import Raster

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PICTURES_CPP = os.path.join(ROOT, "firmware", "display", "pictures.cpp")
RAW_INC = os.path.join(ROOT, "tests", "pictures", "raw_pictures.inc")
PROOF_PNG = os.path.join(ROOT, "tools", "picgen", "proof.png")

# The (mask, flag) pairs the firmware's pictures use; every one occurs.
RUN_CODES = [(0xE0, 0xA0), (0xE0, 0xC0), (0xE0, 0x40), (0xC0, 0x80), (0xC0, 0xC0), (0xC0, 0x40)]

# (symbol, id or 0, width, height, what it shows, drawing)
PICTURES = [
    ("Picture101", 101, 270, 81, "capacitance network", drawings.capacitance_network),
    ("Picture102", 102, 282, 96, "joints (splices)", drawings.joints),
    ("Picture103", 103, 261, 87, "load coil", drawings.load_coil),
    ("Picture104", 104, 260, 72, "loose contact", drawings.loose_contact),
    ("Picture105", 105, 320, 123, "change of cable type (mismatch)", drawings.mismatch),
    ("Picture106", 106, 260, 66, "open circuit", drawings.open_circuit),
    ("Picture107", 107, 300, 100, "open sheath", drawings.open_sheath),
    ("Picture108", 108, 260, 81, "short circuit", drawings.short_circuit),
    ("Picture109", 109, 320, 76, "tapping (bridged tap)", drawings.tapping),
    ("Picture110", 110, 260, 32, "set-up: one pair", drawings.setup_single_pair),
    ("Picture111", 111, 260, 32, "set-up: pair of known length (velocity)", drawings.setup_velocity),
    ("Picture112", 112, 247, 32, "set-up: two pairs, L1 and L2", drawings.setup_two_pairs),
    ("Picture113", 113, 304, 32, "set-up: cross talk location", drawings.setup_xtalk),
    ("Picture114", 114, 320, 109, "wet section", drawings.wet_section),
    ("Picture115", 115, 320, 90, "split and resplit (cross talk)", drawings.split_resplit),
    ("StartupPicture", 0, 320, 240, "start-up picture: the maker's logo", drawings.startup),
    ("ModelPicture", 0, 320, 66, "model name and contact line, drawn at (0, 174)", drawings.model),
]


def pack_rows(raster):
    """Rows of ceil(width / 8) bytes, leftmost pixel in bit 7, padding 0."""
    per_row = (raster.width + 7) // 8
    data = bytearray()
    for y in range(raster.height):
        row = raster.pixels[y * raster.width:(y + 1) * raster.width]
        for c in range(per_row):
            byte = 0
            for k in range(8):
                x = c * 8 + k
                if x < raster.width and row[x]:
                    byte |= 0x80 >> k
            data.append(byte)
    return bytes(data)


def encode(data, mask, flag):
    longest = ((~mask) & 0xFF) + 1
    out = bytearray()
    i = 0
    while i < len(data):
        j = i + 1
        while j < len(data) and data[j] == data[i] and j - i < longest:
            j += 1
        run = j - i
        if run > 1 or (data[i] & mask) == flag:
            out += bytes((flag | (run - 1), data[i]))
        else:
            out.append(data[i])
        i = j
    return bytes(out)


def decode(image):
    """The firmware's decoding, step by step; answers the row bytes and the
    number of encoded bytes it consumed."""
    width, height, bpp, has_palette, mask, flag = struct.unpack_from("<HHBBBB", image)
    assert bpp == 1 and not has_palette
    per_row = (width + 7) // 8
    pos, count, out = 8, 0, bytearray()
    for _ in range(height * per_row):
        if count == 0:
            b = image[pos]
            if (b & mask) == flag:
                pos += 1
                count = b & ~mask & 0xFF
                value = image[pos]
                if count == 0:
                    pos += 1
            else:
                value = b
                pos += 1
        else:
            value = image[pos]
            count -= 1
            if count == 0:
                pos += 1
        out.append(value)
    return bytes(out), pos


def build():
    """Draws, encodes and checks every picture."""
    built = []
    for index, (symbol, pid, width, height, subject, draw) in enumerate(PICTURES):
        raster = draw()
        if (raster.width, raster.height) != (width, height):
            sys.exit(f"picgen: {symbol} is {raster.width} x {raster.height}, must be {width} x {height}")
        mask, flag = RUN_CODES[index % len(RUN_CODES)]
        rows = pack_rows(raster)
        image = struct.pack("<HHBBBB", width, height, 1, 0, mask, flag) + encode(rows, mask, flag)
        decoded, used = decode(image)
        if decoded != rows or used != len(image):
            sys.exit(f"picgen: {symbol} does not decode to its raster")
        if raster.labels and not pid:
            sys.exit(f"picgen: {symbol} is no help picture and cannot leave room for labels")
        built.append(dict(symbol=symbol, id=pid, subject=subject, raster=raster, rows=rows,
                          image=image, mask=mask, flag=flag))
    assert {(p["mask"], p["flag"]) for p in built} == set(RUN_CODES)
    assert [p["id"] for p in built if p["id"]] == list(range(101, 116))
    return built


def c_bytes(data, indent="    "):
    lines = []
    for i in range(0, len(data), 16):
        lines.append(indent + ", ".join(f"0x{b:02x}" for b in data[i:i + 16]) + ",")
    return "\n".join(lines)


def pictures_cpp(built):
    out = ["// Generated by tools/picgen/picgen.py; edit the drawings there, not this file.",
           "// The firmware's pictures as 1-bpp RleImages without palette.",
           '#include "pictures.h"',
           "",
           "#include <iterator>",
           ""]
    def array(p):
        r = p["raster"]
        name = f"{p['id']} " if p["id"] else ""
        return [f"// {name}{p['subject']}: {r.width} x {r.height}, run mask 0x{p['mask']:02X}, flag 0x{p['flag']:02X}",
                f"const uint8_t {p['symbol']}[] = {{", c_bytes(p["image"]), "};", ""]
    out.append("namespace {")
    out.append("")
    for p in built:
        if p["id"]:
            out += array(p)
    out += ["}  // namespace", ""]
    for p in built:
        if not p["id"]:
            out += array(p)
    out.append("const ImageTableEntry ImageTable[] = {")
    for p in built:
        if p["id"]:
            out.append(f"    {{{p['id']}, {p['symbol']}, 0}},")
    out += ["    {0, nullptr, 0},", "};",
            f"static_assert(std::size(ImageTable) == {sum(1 for p in built if p['id']) + 1});",
            "",
            "const uint8_t* FindImage(uint32_t id) {",
            "    for (const ImageTableEntry* e = ImageTable; e->id != 0; ++e)",
            "        if (e->id == id) return e->image;",
            "    return nullptr;",
            "}",
            ""]
    aligns = {"left": "PictureLabelLeft", "centre": "PictureLabelCentred", "right": "PictureLabelRight"}
    out.append("const PictureLabel PictureLabels[] = {")
    for p in built:
        for text, x, y, align in p["raster"].labels:
            out.append(f"    {{{p['id']}, Text::{text}, {x}, {y}, {aligns[align]}}},")
    out += ["    {0, 0, 0, 0, PictureLabelLeft},", "};", ""]
    return "\n".join(out)


def raw_inc(built):
    out = ["// Generated by tools/picgen/picgen.py: the pictures before encoding, one",
           "// string of hexadecimal row bytes per row (ceil(width / 8) bytes, leftmost",
           "// pixel in bit 7, padding bits 0).",
           "// RawPicture { const char* symbol; uint32_t id; uint32_t width, height;",
           "//              size_t encodedSize; const char* const* rows; }",
           ""]
    for p in built:
        r = p["raster"]
        per_row = (r.width + 7) // 8
        out.append(f"static const char* const Raw{p['symbol']}[] = {{")
        for y in range(r.height):
            out.append('    "' + p["rows"][y * per_row:(y + 1) * per_row].hex() + '",')
        out += ["};", ""]
    out.append("static const RawPicture RawPictures[] = {")
    for p in built:
        r = p["raster"]
        out.append(f'    {{"{p["symbol"]}", {p["id"]}, {r.width}, {r.height}, {len(p["image"])}, Raw{p["symbol"]}}},')
    out += ["};", ""]
    return "\n".join(out)


def png(width, height, rgb_rows):
    return proofpng.png_bytes(width, height, rgb_rows, proofpng.RGB)


def proof_sheet(built):
    """Each picture at 1:1 on the left and twice the size on the right, with
    its name; the composed power-on screen comes first."""
    composed = Raster(320, 240)
    composed.blit(next(p["raster"] for p in built if p["symbol"] == "StartupPicture"), 0, 0)
    model = next(p["raster"] for p in built if p["symbol"] == "ModelPicture")
    composed.fill(0, 174, 320, 66, 0)
    composed.blit(model, 0, 174)
    entries = [("power-on screen: start-up picture with the model picture at (0, 174)", composed)]
    entries += [(f"{p['id'] or p['symbol']}  {p['raster'].width} x {p['raster'].height}  {p['subject']}"
                 f"  (0x{p['mask']:02X}, 0x{p['flag']:02X})", p["raster"]) for p in built]
    margin, gap, caption = 8, 10, 12
    width = margin + 320 + gap + 640 + margin
    height = margin + sum(caption + 2 * r.height + gap for _, r in entries)
    # 0 white sheet, 1 black ink, 2 LCD grey; 3 caption ink.
    sheet = bytearray(width * height)
    y = margin
    for title, r in entries:
        text = Raster(width, caption)
        text.text(margin, 2, title)
        for j in range(caption):
            for i in range(width):
                if text.pixels[j * width + i]:
                    sheet[(y + j) * width + i] = 3
        y += caption
        for j in range(r.height):
            for i in range(r.width):
                v = 1 if r.pixels[j * r.width + i] else 2
                sheet[(y + j) * width + margin + i] = v
                for dj in range(2):
                    for di in range(2):
                        sheet[(y + 2 * j + dj) * width + margin + 320 + gap + 2 * i + di] = v
        y += 2 * r.height + gap
    colours = {0: b"\xff\xff\xff", 1: b"\x00\x00\x00", 2: b"\xe0\xe0\xe0", 3: b"\x40\x40\xa0"}
    rows = [b"".join(colours[v] for v in sheet[j * width:(j + 1) * width]) for j in range(height)]
    return png(width, height, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     epilog=__doc__.split("\n\n", 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="write nothing; fail if a committed file is stale")
    check = parser.parse_args().check
    built = build()
    outputs = [(PICTURES_CPP, pictures_cpp(built).encode()), (RAW_INC, raw_inc(built).encode()),
               (PROOF_PNG, proof_sheet(built))]
    if generated.emit("picgen", outputs, sys.argv):
        sys.exit(1)
    if not check:
        total = sum(len(p["image"]) for p in built)
        print(f"picgen: {len(built)} pictures, {total} encoded bytes")


if __name__ == "__main__":
    main()
