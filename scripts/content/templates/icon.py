"""Small pictures for lists and browsers: folders, open and closed, a file, and the large
folders of the browsers, one of them marked for going up a level. Drawn in gold on its own,
edged in ink, so that they read on any window texture.

    name:  the frame's path below the data folder, without extension
    shape: one of SHAPES
    size:  width and height; the drawing is scaled to it (default 16 16)
"""

import art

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


SHAPES = {
    "closed folder": closed_folder,
    "open folder": open_folder,
    "file": file_page,
    "parent folder": parent_folder,
}


def expand(record):
    name = record.need("name")
    shape = record.need("shape")
    if shape not in SHAPES:
        raise ValueError("%s: no icon shape '%s'" % (record.where, shape))
    width, height = (int(x) for x in record.numbers("size", [GRID, GRID]))
    body = '<g transform="scale(%s %s)">%s</g>' % (art.number(width / GRID),
                                                   art.number(height / GRID), SHAPES[shape]())
    yield name + ".svg", art.document(width, height, body)
