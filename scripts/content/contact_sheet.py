#!/usr/bin/env python3
"""Lays every TGA of a built data folder out on one PNG, for a person to look at the art.

    contact_sheet.py <data folder> <sheet.png> [cell size]

Each picture is shrunk to fit its cell and drawn over a dark and a light half, so that both its
edges and its translucent parts show; frames of one sequence sit side by side.
"""

import os
import struct
import sys
import zlib

DARK, LIGHT = (24, 20, 30), (200, 190, 170)
COLUMNS = 8


def read_tga(path):
    with open(path, "rb") as image:
        data = image.read()
    id_length, _, kind = data[0], data[1], data[2]
    width, height, bits, descriptor = struct.unpack("<HHBB", data[12:18])
    size = bits // 8
    pixels = []
    position = 18 + id_length
    total = width * height
    while len(pixels) < total:
        if kind == 10:
            packet = data[position]
            position += 1
            count = (packet & 0x7F) + 1
            if packet & 0x80:
                pixels.extend([data[position:position + size]] * count)
                position += size
                continue
        else:
            count = 1
        for _ in range(count):
            pixels.append(data[position:position + size])
            position += size
    rows = [pixels[y * width:(y + 1) * width] for y in range(height)]
    if not descriptor & 0x20:
        rows.reverse()
    return width, height, rows


def composite(pixel, background):
    blue, green, red = pixel[0], pixel[1], pixel[2]
    alpha = pixel[3] if len(pixel) == 4 else 255
    return tuple(min(255, c + b * (255 - alpha) // 255)
                 for c, b in zip((red, green, blue), background))


def write_png(path, width, height, rows):
    """Writes rows of RGB bytes as an 8-bit PNG."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n"
                  + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(data_folder, sheet_path, cell=160):
    images = []
    for folder, folders, files in os.walk(data_folder):
        folders.sort()
        if os.sep + "Cache" in folder:
            continue
        images.extend(os.path.join(folder, name) for name in sorted(files)
                      if name.lower().endswith(".tga"))
    rows_count = (len(images) + COLUMNS - 1) // COLUMNS
    sheet_width, sheet_height = COLUMNS * cell, rows_count * cell
    sheet = [bytearray(bytes(DARK) * sheet_width) for _ in range(sheet_height)]
    for index, path in enumerate(images):
        width, height, rows = read_tga(path)
        scale = max(1.0, max(width, height) / (cell - 8))
        left, top = (index % COLUMNS) * cell, (index // COLUMNS) * cell
        for y in range(cell):
            background = LIGHT if y >= cell // 2 else DARK
            for x in range(cell):
                sheet[top + y][3 * (left + x):3 * (left + x) + 3] = bytes(background)
        for y in range(int(height / scale)):
            for x in range(int(width / scale)):
                background = LIGHT if y + 4 >= cell // 2 else DARK
                colour = composite(rows[int(y * scale)][int(x * scale)], background)
                at = 3 * (left + 4 + x)
                sheet[top + 4 + y][at:at + 3] = bytes(colour)
    write_png(sheet_path, sheet_width, sheet_height, sheet)
    print("%d pictures" % len(images))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], *(int(a) for a in sys.argv[3:]))
