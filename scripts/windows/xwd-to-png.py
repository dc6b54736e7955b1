#!/usr/bin/env python3
"""Converts the X window dump of a true-colour screen (xwd -root) to PNG."""
import struct
import sys
import zlib


def main(source, target):
    data = open(source, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask, ncolors = header[14], header[15], header[16], header[19]
    # Xvfb pads rows of 3-byte pixels to the length of 4-byte ones: the pixel size is the
    # header's, unless the rows are too short for it.
    size = bits_per_pixel // 8
    if width * size > bytes_per_line:
        size = bytes_per_line // width
    if pixmap_format != 2 or depth < 24 or size not in (3, 4):
        sys.exit(f"xwd-to-png: only true-colour dumps, not format {pixmap_format} depth {depth}")
    pixels = header_size + ncolors * 12
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask, (mask & -mask).bit_length() - 1) for mask in (red_mask, green_mask, blue_mask)]
    rows = bytearray()
    for y in range(height):
        start = pixels + y * bytes_per_line
        rows.append(0)
        for x in range(start, start + width * size, size):
            value = int.from_bytes(data[x: x + size], order)
            rows.extend((value & mask) >> shift for mask, shift in shifts)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    open(target, "wb").write(png)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
