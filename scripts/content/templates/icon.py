"""Small pictures for lists and browsers: folders, open and closed, a file, and the large
folders of the browsers, one of them marked for going up a level. Drawn in gold on its own,
edged in ink, so that they read on any window texture.

    name:     the frame's path below the data folder, without extension; with sequence, the
              folder that holds the sequence
    shape:    one of SHAPES
    size:     width and height; the drawing is scaled to it (default 16 16)
    sequence: the name of a one-frame sequence to make of it instead of a lone frame
"""

import art
from templates.objects import sequence_properties

# Drawn on a 16 x 16 grid, scaled to the size.
GRID = 16
OUTLINE = 'stroke="%s" stroke-width="0.9" stroke-linejoin="round"' % art.INK

CLOSED_FOLDER = "M1,4 H6 L7.5,5.5 H15 V14 H1 Z"
OPEN_BACK = "M1,4 H6 L7.5,5.5 H13 V7 H1 Z"
OPEN_FRONT = "M1,14 L3.5,7.5 H15.5 L13,14 Z"
PAGE = "M3,1 H10 L13,4 V15 H3 Z"
PAGE_FOLD = "M10,1 V4 H13"
UP_ARROW = "M8,7 L11.5,10.5 H9.2 V13 H6.8 V10.5 H4.5 Z"


def path(d, fill):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, OUTLINE)


def closed_folder():
    return path(CLOSED_FOLDER, "url(#gold)")


def open_folder():
    return path(OPEN_BACK, art.GOLD[2]) + path(OPEN_FRONT, "url(#gold)")


def file_page():
    lines = "".join('<path d="M5,%g H11" stroke="%s" stroke-width="0.8"/>' % (y, art.LAPIS[2])
                    for y in (7, 9, 11, 13))
    return (path(PAGE, art.SANDSTONE[0]) +
            '<path d="%s" fill="none" %s/>' % (PAGE_FOLD, OUTLINE) + lines)


def parent_folder():
    return closed_folder() + path(UP_ARROW, "url(#lapis)")


# The layer list's eye: open for a shown layer, shut for a hidden one; the layer being edited
# has a gold ring round it.
EYE = "M1.5,8 Q8,1.5 14.5,8 Q8,14.5 1.5,8 Z"
PUPIL = '<circle cx="8" cy="8" r="2.6" fill="%s" %s/>' % (art.LAPIS[1], OUTLINE)
SHUT_LID = "M1.5,8 Q8,13 14.5,8"
EDIT_RING = '<rect x="0.5" y="0.5" width="15" height="15" rx="3" fill="none" ' \
            'stroke="%s" stroke-width="1.2"/>' % art.GOLD[1]


def open_eye():
    return path(EYE, art.SANDSTONE[0]) + PUPIL


def shut_eye():
    return '<path d="%s" fill="none" %s/>' % (SHUT_LID, OUTLINE)


# The editor's marks of props that show nothing of their own.
PROP_MARK = "M8,1.5 L14.5,8 L8,14.5 L1.5,8 Z"
ARROW_RIGHT = "M3,8 H11 M8.5,5 L11.5,8 L8.5,11"


def prop_mark(fill):
    return path(PROP_MARK, fill)


def generator():
    spokes = "".join('<path d="M8,8 L%g,%g" stroke="%s" stroke-width="1.2"/>' % (x, y, art.INK)
                     for x, y in ((8, 1.5), (14.5, 8), (8, 14.5), (1.5, 8)))
    return spokes + '<circle cx="8" cy="8" r="3.5" fill="url(#gold)" %s/>' % OUTLINE


def letter(text, fill):
    return ('<circle cx="8" cy="8" r="6.5" fill="%s" %s/>' % (fill, OUTLINE) +
            '<text x="8" y="11.5" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
            'text-anchor="middle" fill="%s">%s</text>' % (art.INK, text))


def transition():
    return (path("M1.5,3 H8 V13 H1.5 Z", art.SANDSTONE[1]) +
            path("M8,3 H14.5 V13 H8 Z", art.LAPIS[0]) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="1.2"/>' % (ARROW_RIGHT, art.INK))


def tiling_texture():
    squares = "".join('<rect x="%d" y="%d" width="8" height="8" fill="%s"/>' %
                      (x, y, art.SANDSTONE[0] if (x + y) % 16 == 0 else art.SANDSTONE[2])
                      for x in (0, 8) for y in (0, 8))
    return squares


SHAPES = {
    "closed folder": closed_folder,
    "open folder": open_folder,
    "file": file_page,
    "parent folder": parent_folder,
    "open eye": open_eye,
    "shut eye": shut_eye,
    "open eye editing": lambda: open_eye() + EDIT_RING,
    "shut eye editing": lambda: shut_eye() + EDIT_RING,
    "prop": lambda: prop_mark(art.SANDSTONE[1]),
    "selected prop": lambda: prop_mark("url(#gold)"),
    "generator": generator,
    "transition": transition,
    "a marker": lambda: letter("A", art.SANDSTONE[0]),
    "b marker": lambda: letter("B", art.LAPIS[0]),
    "tiling texture": tiling_texture,
}


def expand(record):
    name = record.need("name")
    shape = record.need("shape")
    if shape not in SHAPES:
        raise ValueError("%s: no icon shape '%s'" % (record.where, shape))
    width, height = (int(x) for x in record.numbers("size", [GRID, GRID]))
    body = '<g transform="scale(%s %s)">%s</g>' % (art.number(width / GRID),
                                                   art.number(height / GRID), SHAPES[shape]())
    picture = art.document(width, height, body)
    sequence = record.get("sequence")
    if sequence is None:
        yield name + ".svg", picture
        return
    folder = "%s/-%s/" % (name, sequence)
    yield folder + "Frame.svg", picture
    yield folder + "Properties.txt", sequence_properties()
