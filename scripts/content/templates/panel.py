"""A frame drawn from eight pieces (four corners and four edges) around a box of any size: gold
moulding with lapis studs at the corners. Each piece is a sequence "-<name> <part>".

    name:   the frame's name
    piece:  the side of each square piece, in pixels
    folder: below the data folder (default "Resources/Interface")
"""

import art
from templates.objects import sequence_properties

PARTS = ("Left Upper", "Middle Upper", "Right Upper", "Left Middle", "Right Middle",
         "Left Bottom", "Middle Bottom", "Right Bottom")
ROTATION = {"Left Upper": 0, "Right Upper": 90, "Right Bottom": 180, "Left Bottom": 270,
            "Middle Upper": 0, "Right Middle": 90, "Middle Bottom": 180, "Left Middle": 270}


def piece(part, size):
    half = size / 2
    # The box's edge runs through the middle of each piece. The moulding stands wholly outside
    # it, so that the box's padding keeps the words clear of the frame.
    band = size * 0.4
    outer = half - band

    def arm(left):
        return ('<rect x="%g" y="%g" width="%g" height="%g" fill="url(#gold)" stroke="%s" '
                'stroke-width="1"/>' % (left, outer, size - left, band, art.GOLD[3]))
    if part.startswith("Middle") or part.endswith("Middle"):
        body = arm(0)
    else:
        # Two arms of the edges' moulding, the second mirrored across the diagonal so that its
        # outer side stays outside, under a lapis stud.
        body = ('%s<g transform="matrix(0 1 1 0 0 0)">%s</g>'
                '<circle cx="%g" cy="%g" r="%g" fill="url(#lapis)" stroke="%s" '
                'stroke-width="1.5"/>' % (arm(outer), arm(outer), outer + band / 2,
                                          outer + band / 2, size * 0.3, art.GOLD[2]))
    return art.document(size, size, '<g transform="rotate(%d %g %g)">%s</g>'
                        % (ROTATION[part], half, half, body))


def expand(record):
    size = int(record.number("piece"))
    folder = record.get("folder", "Resources/Interface")
    for part in PARTS:
        sequence = "%s/-%s %s/" % (folder, record.need("name"), part)
        yield sequence + "Properties.txt", sequence_properties("Crop Clor 0=0")
        yield sequence + "Piece.svg", piece(part, size)
