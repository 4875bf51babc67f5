#!/usr/bin/env python3
"""Writes an icon file of the layout the executable needs: six 32-bit PNG
images of 32, 16, 24, 48, 64 and 256 pixels, in this order. It stands in for
backend/icons/icon.ico until that file exists."""
import struct
import sys
import zlib

SIZES = (32, 16, 24, 48, 64, 256)


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    # A filled square in the memo paper's colour, fully opaque.
    row = b"\x00" + b"\xf5\xe6\xc8\xff" * size
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * size))
            + chunk(b"IEND", b""))


def main(path):
    images = [png(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        side = 0 if size == 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
