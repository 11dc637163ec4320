"""PNG files for the generators' proof sheets, with the standard library only.

Shared by tools/fontgen, tools/picgen and tools/wavegen.
"""
import struct
import zlib

GREY = 0
RGB = 2


def png_bytes(width, height, rows, colour_type):
    """A PNG of 8-bit rows (bytes objects, one per row, grey or RGB)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
