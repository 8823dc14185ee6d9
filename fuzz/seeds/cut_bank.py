#!/usr/bin/env python3
"""Cuts a smaller sprite bank out of a real one, for fuzz seeds.

cut_bank.py BANK OUT COUNT [MAX_PIXELS]: COUNT sprites spread evenly over the bank (those of at
most MAX_PIXELS pixels when given), kept with their kinds, run-length data and anchors.
Layout: 16-byte header (0, count, pixel-block bytes, 0), the pixel block, 16 unused bytes, then
a 13-byte record per sprite (u8 flags, u32 offset in u16 units, u16 w, u16 h, i16 ax, i16 ay).
"""
import struct
import sys


def main():
    bank, out, want = sys.argv[1], sys.argv[2], int(sys.argv[3])
    limit = int(sys.argv[4]) if len(sys.argv) > 4 else None
    data = open(bank, 'rb').read()
    _, count, block_bytes, _ = struct.unpack_from('<IIII', data, 0)
    block = data[16:16 + block_bytes]
    table = 16 + block_bytes + 16
    records = [struct.unpack_from('<BIHHhh', data, table + 13 * i) for i in range(count)]
    starts = sorted({r[1] for r in records} | {block_bytes // 2})

    def span(offset):
        i = starts.index(offset)
        return starts[i + 1] - offset

    pool = [i for i, r in enumerate(records) if limit is None or r[2] * r[3] <= limit]
    step = max(1, len(pool) // want)
    chosen = pool[::step][:want]
    pixels = bytearray()
    out_records = []
    for i in chosen:
        flags, offset, w, h, ax, ay = records[i]
        words = span(offset)
        out_records.append(struct.pack('<BIHHhh', flags, len(pixels) // 2, w, h, ax, ay))
        pixels += block[2 * offset:2 * (offset + words)]
    with open(out, 'wb') as f:
        f.write(struct.pack('<IIII', 0, len(chosen), len(pixels), 0))
        f.write(pixels)
        f.write(bytes(16))
        for r in out_records:
            f.write(r)


if __name__ == '__main__':
    main()
