#!/usr/bin/env python3
"""Turns the game's screenshots (BMP) into PNG files, scaled up by a whole factor.

    bmp_to_png.py [--scale N] IN.bmp OUT.png

Reads uncompressed 16-bit (RGB555, or bit fields such as RGB565), 24-bit and 32-bit BMPs,
rows bottom-up or top-down. Python's standard library only.
"""
import struct
import sys
import zlib


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size = struct.unpack_from("<I", data, 14)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    compression = struct.unpack_from("<I", data, 30)[0]
    top_down = height < 0
    height = abs(height)
    if width <= 0 or height == 0 or width > 16384 or height > 16384:
        raise ValueError(f"{path}: bad size {width} x {height}")

    masks = None
    if compression == 3:  # bit fields: the masks follow the header (or sit inside a V4/V5 one)
        masks = struct.unpack_from("<III", data, 14 + 40 if header_size == 40 else 54)
    elif compression != 0:
        raise ValueError(f"{path}: compressed BMPs are not read")
    if bits == 16 and masks is None:
        masks = (0x7C00, 0x03E0, 0x001F)
    if bits not in (16, 24, 32):
        raise ValueError(f"{path}: {bits}-bit BMPs are not read")

    def channel(value, mask):
        if mask == 0:
            return 0
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return ((value & mask) >> shift) * 255 // top

    row_bytes = (width * bits // 8 + 3) & ~3
    if offset + row_bytes * height > len(data):
        raise ValueError(f"{path}: the file ends inside the picture")
    rows = []
    for y in range(height):
        src = offset + row_bytes * (y if top_down else height - 1 - y)
        out = bytearray(width * 3)
        for x in range(width):
            if bits == 24:
                b, g, r = data[src + 3 * x], data[src + 3 * x + 1], data[src + 3 * x + 2]
            elif bits == 32 and masks is None:
                b, g, r = data[src + 4 * x], data[src + 4 * x + 1], data[src + 4 * x + 2]
            else:
                size = bits // 8
                v = int.from_bytes(data[src + size * x:src + size * x + size], "little")
                r, g, b = (channel(v, m) for m in masks)
            out[3 * x:3 * x + 3] = bytes((r, g, b))
        rows.append(bytes(out))
    return width, height, rows


def write_png(path, width, height, rows, scale):
    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        wide = bytearray()
        for x in range(width):
            wide += row[3 * x:3 * x + 3] * scale
        line = b"\x00" + bytes(wide)
        raw += line * scale
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width * scale, height * scale, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main(argv):
    scale = 1
    args = list(argv)
    if len(args) >= 2 and args[0] == "--scale":
        scale = int(args[1])
        args = args[2:]
    if len(args) != 2 or not 1 <= scale <= 8:
        print("usage: bmp_to_png.py [--scale N] IN.bmp OUT.png", file=sys.stderr)
        return 2
    try:
        width, height, rows = read_bmp(args[0])
        write_png(args[1], width, height, rows, scale)
    except (OSError, ValueError) as e:
        print(f"bmp_to_png: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
