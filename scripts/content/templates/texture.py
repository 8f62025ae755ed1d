"""Textures and plates: carved sandstone, a lapis band between gold lines, a channel cut into the
stone, or a tablet framed in gold.

    name:  the frame's path below the data folder, without extension; with a sequence, the
           folder that holds the sequence
    size:  width and height
    kind:  "stone", "band", "groove", "tablet" or "shade" (a veil over the screen)
    shade: how much darker than plain sandstone, from 0 (default) to 1
    sequence: the name of a sequence to hold the picture as its one frame, when it is one
    hot spot: "corner" puts a sequence's hot spot at the top left, where a slider's groove is
              placed; by default it is the middle
"""

import art
from templates.objects import sequence_properties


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


def groove(width, height, shade):
    """A channel cut into the stone with a lapis floor, for sliders and meters."""
    return ('<rect width="%d" height="%d" rx="%g" fill="%s" filter="url(#stone)"/>'
            '<rect x="3" y="%g" width="%d" height="%g" rx="%g" fill="url(#lapis)" '
            'stroke="#1a0e04" stroke-width="1.5"/>'
            '<rect x="4" y="%g" width="%d" height="2" fill="#000000" opacity="0.35"/>'
            % (width, height, height / 2, art.SANDSTONE[1], height * 0.3, width - 6,
               height * 0.4, height * 0.2, height * 0.3 + 1, width - 8))


def tablet(width, height, shade):
    """A carved sandstone tablet framed in gold, behind dialogs and notices."""
    return ('<rect x="1" y="1" width="%d" height="%d" rx="10" fill="url(#gold)" '
            'stroke="%s" stroke-width="1.5"/>'
            '<rect x="8" y="8" width="%d" height="%d" rx="6" fill="%s" filter="url(#stone)"/>'
            '<rect x="8" y="8" width="%d" height="%d" rx="6" fill="none" stroke="%s" '
            'stroke-width="2"/>'
            '<rect x="14" y="14" width="%d" height="%d" rx="4" fill="none" stroke="%s" '
            'stroke-width="1" opacity="0.6"/>'
            % (width - 2, height - 2, art.GOLD[3], width - 16, height - 16, art.SANDSTONE[1],
               width - 16, height - 16, art.GOLD[3], width - 28, height - 28, art.LAPIS[2]))


def shade(width, height, darkness):
    """A veil of the night over what lies below an overlay; darkness 0 gives the usual veil."""
    return ('<rect width="%d" height="%d" fill="#0b0704" opacity="%g"/>'
            % (width, height, 0.55 + 0.4 * darkness))


KINDS = {"stone": stone, "band": band, "groove": groove, "tablet": tablet, "shade": shade}


def expand(record):
    width, height = (int(x) for x in record.numbers("size"))
    kind = record.need("kind")
    body = KINDS[kind](width, height, record.number("shade", 0))
    name = record.need("name")
    if "sequence" in record:
        folder = "%s/-%s/" % (name, record["sequence"])
        corner = record.get("hot spot") == "corner"
        yield folder + "Properties.txt", sequence_properties(*(["Center Hot Spot=0"] if corner
                                                                else []))
        name = folder + "Frame"
    yield (name + ".svg",
           art.document(width, height, body, art.stone_defs(frequency=0.05, seed=5, relief=2)))
