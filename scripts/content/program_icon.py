#!/usr/bin/env python3
"""Draws the program's icon, the obelisk on a lapis tile framed in gold, and renders it as PNG
at the sizes desktops ask for:  program_icon.py OUTPUT

OUTPUT gets hicolor/<size>x<size>/apps/parvel.png, the folders of an icon theme."""

import os
import pathlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art  # noqa: E402
from templates import obelisk  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256)
CANVAS = 256
MARGIN = 8  # the tile's edge inside the canvas
CORNER = 36
TOWER_HEIGHT = 214


def picture():
    width, height, tower, defs = obelisk.tower()
    scale = TOWER_HEIGHT / height
    left = (CANVAS - width * scale) / 2
    top = (CANVAS - TOWER_HEIGHT) / 2
    tile = CANVAS - 2 * MARGIN
    body = "\n".join([
        '<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#lapis)" stroke="%s" '
        'stroke-width="3"/>' % (MARGIN, MARGIN, tile, tile, CORNER, art.LAPIS[3]),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="none" stroke="url(#gold)" '
        'stroke-width="6"/>' % (MARGIN + 6, MARGIN + 6, tile - 12, tile - 12, CORNER - 6),
        '<g transform="translate(%s,%s) scale(%s)">%s</g>'
        % (art.number(left), art.number(top), art.number(scale), tower),
    ])
    return art.document(CANVAS, CANVAS, body, defs)


def main(output):
    output = pathlib.Path(output)
    output.mkdir(parents=True, exist_ok=True)
    source = output / "parvel.svg"
    source.write_text(picture())
    for size in SIZES:
        target = output / "hicolor" / ("%dx%d" % (size, size)) / "apps" / "parvel.png"
        target.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(target),
                        str(source)], check=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
