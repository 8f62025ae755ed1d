#!/usr/bin/env python3
"""Lays the screen pictures of a folder (PNGs the screen tests write) out on one PNG, at half
size and in name order, for a person to look at every screen at once. Given a number of rows,
it fills as many sheets of that many rows as the pictures need, "<sheet>-1.png" and on.

    screen_sheet.py <picture folder> <sheet.png> [columns [rows]]
"""

import os
import sys

from contact_sheet import write_png
from tga import read_png

GAP = 8
BACKGROUND = b"\x18\x14\x1e"


def lay_out(pictures, columns, sheet_path):
    cell_width = max(width for width, _, _ in pictures) // 2 + GAP
    cell_height = max(height for _, height, _ in pictures) // 2 + GAP
    rows_count = (len(pictures) + columns - 1) // columns
    width, height = columns * cell_width, rows_count * cell_height
    sheet = [bytearray(BACKGROUND * width) for _ in range(height)]
    for index, (picture_width, picture_height, rows) in enumerate(pictures):
        left, top = (index % columns) * cell_width, (index // columns) * cell_height
        for y in range(picture_height // 2):
            source = rows[2 * y]
            target = sheet[top + y]
            for x in range(picture_width // 2):
                target[3 * (left + x):3 * (left + x) + 3] = source[8 * x:8 * x + 3]
    write_png(sheet_path, width, height, sheet)


def main(folder, sheet_path, columns=4, rows_per_sheet=0):
    names = sorted(name for name in os.listdir(folder) if name.lower().endswith(".png"))
    pictures = []
    for name in names:
        with open(os.path.join(folder, name), "rb") as picture:
            pictures.append(read_png(picture.read()))
    if not pictures:
        sys.exit("no pictures in " + folder)
    per_sheet = columns * rows_per_sheet if rows_per_sheet > 0 else len(pictures)
    stem = os.path.splitext(sheet_path)[0]
    for first in range(0, len(pictures), per_sheet):
        path = sheet_path if per_sheet == len(pictures) else "%s-%d.png" % (
            stem, first // per_sheet + 1)
        lay_out(pictures[first:first + per_sheet], columns, path)
        print(path)
        for index, name in enumerate(names[first:first + per_sheet]):
            print("%2d,%d %s" % (index // columns, index % columns, name[:-4]))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], *(int(a) for a in sys.argv[3:]))
