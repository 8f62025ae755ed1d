"""Textures that fill windows and bars: carved sandstone, or a lapis band between gold lines.

    name:  the frame's path below the data folder, without extension
    size:  width and height
    kind:  "stone" or "band"
    shade: how much darker than plain sandstone, from 0 (default) to 1
"""

import art


def stone(width, height, shade):
    return ('<rect width="%d" height="%d" fill="%s" filter="url(#stone)"/>'
            '<rect width="%d" height="%d" fill="#1a0e04" opacity="%g"/>'
            % (width, height, art.SANDSTONE[1], width, height, shade * 0.6))


def band(width, height, shade):
    line = max(2, height // 8)
    return ('<rect width="%d" height="%d" fill="url(#lapis)"/>'
            '<rect width="%d" height="%d" fill="url(#gold)"/>'
            '<rect y="%d" width="%d" height="%d" fill="url(#gold)"/>'
            '<rect width="%d" height="%d" fill="#05081a" opacity="%g"/>'
            % (width, height, width, line, height - line, width, line, width, height,
               shade * 0.6))


KINDS = {"stone": stone, "band": band}


def expand(record):
    width, height = (int(x) for x in record.numbers("size"))
    kind = record.need("kind")
    body = KINDS[kind](width, height, record.number("shade", 0))
    yield (record.need("name") + ".svg",
           art.document(width, height, body, art.stone_defs(frequency=0.05, seed=5, relief=2)))
