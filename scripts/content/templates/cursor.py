"""Mouse cursors: gold shapes edged in dark ink, so that they read over sand and lapis alike.

    name:   the sequence's name (a folder "-<name>" under the record's folder)
    shape:  one of SHAPES
    folder: where the sequence lives, below the data folder (default "Resources/Cursors")
    tip:    for pointing shapes, the hot spot is the image's top left corner rather than its
            centre
    frames: for animated shapes, how many frames
    rate:   frames per second
"""

import math

import art
from templates.objects import sequence_properties

SIZE = 32
OUTLINE = ('stroke="%s" stroke-width="1.6" stroke-linejoin="round" stroke-linecap="round"'
           % art.INK)

ARROW = "M1,1 L1,23 L7,17.5 L11,27 L15,25.3 L11,16 L19,16 Z"
BEAM = "M11,5 H21 M16,5 V27 M11,27 H21"
DOUBLE_X = "M3,16 L9,10 V13.5 H23 V10 L29,16 L23,22 V18.5 H9 V22 Z"
TRIANGLE_UP = "M16,6 L27,24 H5 Z"
FALCON = ("M16,9 C14.5,9 13.6,10.2 13.4,11.6 L10.5,12.6 L13.3,13.4 C13.1,15 12.2,16.2 10.6,17 "
          "C7.6,15.8 4.6,13.4 1.5,9.5 C2.6,14.6 6,18.6 10.2,20.6 C10.8,23.4 12.4,25.8 14,27.4 "
          "L16,30 L18,27.4 C19.6,25.8 21.2,23.4 21.8,20.6 C26,18.6 29.4,14.6 30.5,9.5 "
          "C27.4,13.4 24.4,15.8 21.4,17 C19.6,16 18.6,14.2 18.6,12 C18.6,10.2 17.6,9 16,9 Z")


PLUS = "M13,4 H19 V13 H28 V19 H19 V28 H13 V19 H4 V13 H13 Z"
CROSS = "M8,4 L16,12 L24,4 L28,8 L20,16 L28,24 L24,28 L16,20 L8,28 L4,24 L12,16 L4,8 Z"
PENTAGON = "M16,3 L29,12.5 L24,28 H8 L3,12.5 Z"
BRUSH = "M24,2 L30,8 L16,20 L12,16 Z M11,17 L15,21 C14,26 9,29 3,29 C4,24 6,18 11,17 Z"
ERASER = "M18,4 L28,14 L16,26 H8 L4,22 Z M4,22 L10,16 L18,24"
HAND = ("M10,30 C7,26 4,21 4,17 C4,15 6,14 8,16 L10,19 V7 C10,5 13,5 13,7 V15 V5 "
        "C13,3 16,3 16,5 V15 V6 C16,4 19,4 19,6 V15 V8 C19,6 22,6 22,8 V20 C22,25 20,28 18,30 Z")


def with_corner(path_body, corner_body):
    """A small sign at the lower right of a shape: what a press will do."""
    return path_body + '<g transform="translate(15 15) scale(0.5)">%s</g>' % corner_body


def rotated(path_body, degrees):
    return '<g transform="rotate(%g 16 16)">%s</g>' % (degrees, path_body)


def gold_path(d, fill="url(#gold)"):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, OUTLINE)


def four_way(filled_centre):
    arms = "".join(rotated(gold_path("M16,2 L21,8 H17.6 V13 H14.4 V8 H11 Z"), a)
                   for a in (0, 90, 180, 270))
    centre = '<circle cx="16" cy="16" r="%g" fill="%s" %s/>' % (
        4.5 if filled_centre else 3, "url(#lapis)" if filled_centre else art.GOLD[1], OUTLINE)
    return arms + centre


def countdown_frame(index, count):
    """A lapis seal whose gold ring burns away, a spark running ahead of the flame."""
    left = 1 - index / count
    angle = 2 * math.pi * left
    end_x, end_y = 16 + 12 * math.sin(angle), 16 - 12 * math.cos(angle)
    large = 1 if left > 0.5 else 0
    ring = ""
    if left > 0.001:
        ring = ('<path d="M16,4 A12,12 0 %d 1 %s,%s" fill="none" stroke="url(#gold)" '
                'stroke-width="4" stroke-linecap="round"/>'
                % (large, art.number(end_x), art.number(end_y)))
    seconds = max(1, math.ceil(3 * left))
    return ('<circle cx="16" cy="16" r="14.5" fill="%s" opacity="0.55"/>'
            '<circle cx="16" cy="16" r="9" fill="url(#lapis)" stroke="%s" stroke-width="1"/>%s'
            '<circle cx="%s" cy="%s" r="3.2" fill="#fff6c0" filter="url(#glow)"/>'
            '<circle cx="%s" cy="%s" r="1.6" fill="#ffffff"/>'
            '<text x="16" y="20.5" font-family="DejaVu Sans" font-weight="bold" font-size="12" '
            'text-anchor="middle" fill="%s">%d</text>'
            % (art.INK, art.GOLD[3], ring, art.number(end_x), art.number(end_y),
               art.number(end_x), art.number(end_y), art.GOLD[0], seconds))


def sun_frame(index, count):
    """A gold sun disc whose twelve rays turn, for waiting."""
    rays = []
    for ray in range(12):
        angle = ray * 30 + index * 30 / count
        length = 14 if ray % 2 else 11
        rays.append('<path d="M16,%g L14.6,9 H17.4 Z" fill="url(#gold)" stroke="%s" '
                    'stroke-width="0.6" transform="rotate(%g 16 16)"/>'
                    % (16 - length, art.GOLD[3], angle))
    return ("".join(rays) + '<circle cx="16" cy="16" r="7" fill="url(#gold)" stroke="%s" '
            'stroke-width="1"/><circle cx="16" cy="16" r="3.5" fill="url(#lapis)"/>'
            % art.GOLD[3])


LAPIS_GHOST = "#dfe8ff"


def ghost_arrow():
    """The arrow of a recorded player: pale lapis, half seen through, over whatever plays."""
    return ('<g opacity="0.8"><path d="%s" fill="%s" stroke="%s" stroke-width="1.6" '
            'stroke-linejoin="round"/></g>' % (ARROW, LAPIS_GHOST, art.LAPIS[2]))


def ghost_click(left, right):
    """The ghost arrow with a small mouse beside it whose pressed buttons glow gold."""
    body = ('<rect x="19" y="17" width="11" height="14" rx="5" fill="%s" stroke="%s" '
            'stroke-width="1.2"/>' % (LAPIS_GHOST, art.LAPIS[2]))
    halves = ""
    for pressed, d in ((left, "M24.5,17.6 V23 H19.6 V22 A4.9,4.9 0 0 1 24.5,17.6 Z"),
                       (right, "M24.5,17.6 V23 H29.4 V22 A4.9,4.9 0 0 0 24.5,17.6 Z")):
        if pressed:
            halves += '<path d="%s" fill="url(#gold)" filter="url(#glow)"/>' % d
    return ghost_arrow() + body + halves + (
        '<path d="M24.5,17.6 V23 M19.6,23 H29.4" stroke="%s" stroke-width="0.8"/>'
        % art.LAPIS[2])


def rec_mark():
    """A glowing red seal and "REC" in gold: a ghost is being recorded."""
    return ('<circle cx="8" cy="16" r="6" fill="#d8321e" stroke="%s" stroke-width="1.2" '
            'filter="url(#glow)"/><circle cx="6.5" cy="14.2" r="1.8" fill="#ff9c84"/>'
            '<text x="23" y="19.5" font-family="DejaVu Sans" font-weight="bold" font-size="9" '
            'text-anchor="middle" fill="url(#gold)" stroke="%s" stroke-width="0.5">REC</text>'
            % (art.INK, art.INK))


ANIMATIONS = {"countdown": countdown_frame, "sun": sun_frame}
GLOWING = {"ghost click left", "ghost click right", "ghost click both", "rec"}

SHAPES = {
    "arrow": lambda: gold_path(ARROW),
    "editor arrow": lambda: gold_path(ARROW, "url(#lapis)"),
    "beam": lambda: ('<path d="%s" fill="none" stroke="%s" stroke-width="4.5" '
                     'stroke-linecap="round"/><path d="%s" fill="none" stroke="%s" '
                     'stroke-width="2" stroke-linecap="round"/>' % (BEAM, art.INK, BEAM,
                                                                    art.GOLD[1])),
    "set x": lambda: gold_path(DOUBLE_X),
    "set y": lambda: rotated(gold_path(DOUBLE_X), 90),
    "set xy": lambda: gold_path(DOUBLE_X) + rotated(gold_path(DOUBLE_X), 90),
    "can move": lambda: four_way(False),
    "moving": lambda: four_way(True),
    "can move x": lambda: gold_path(DOUBLE_X, "url(#goldSide)"),
    "moving x": lambda: gold_path(DOUBLE_X, "url(#lapis)"),
    "can move y": lambda: rotated(gold_path(DOUBLE_X, "url(#goldSide)"), 90),
    "moving y": lambda: rotated(gold_path(DOUBLE_X, "url(#lapis)"), 90),
    "can resize": lambda: rotated(gold_path(DOUBLE_X), 45),
    "resizing": lambda: rotated(gold_path(DOUBLE_X, "url(#lapis)"), 45),
    "can resize other": lambda: rotated(gold_path(DOUBLE_X), -45),
    "resizing other": lambda: rotated(gold_path(DOUBLE_X, "url(#lapis)"), -45),
    "page up": lambda: gold_path(TRIANGLE_UP),
    "page right": lambda: rotated(gold_path(TRIANGLE_UP), 90),
    "page down": lambda: rotated(gold_path(TRIANGLE_UP), 180),
    "page left": lambda: rotated(gold_path(TRIANGLE_UP), 270),
    "falcon": lambda: gold_path(FALCON) + '<circle cx="15" cy="11.4" r="1" fill="%s"/>' % art.INK,
    "marker": lambda: ('<circle cx="16" cy="16" r="7" fill="none" stroke="%s" stroke-width="4"/>'
                       '<circle cx="16" cy="16" r="7" fill="none" stroke="url(#gold)" '
                       'stroke-width="2"/><path d="M16,2 V9 M16,23 V30 M2,16 H9 M23,16 H30" '
                       'stroke="%s" stroke-width="2"/>' % (art.INK, art.GOLD[1])),
    "ghost arrow": ghost_arrow,
    "ghost click left": lambda: ghost_click(True, False),
    "ghost click right": lambda: ghost_click(False, True),
    "ghost click both": lambda: ghost_click(True, True),
    "rec": rec_mark,
    "thumb": lambda: ('<path d="M9,4 H23 L26,10 V24 L16,30 L6,24 V10 Z" fill="url(#gold)" %s/>'
                      '<circle cx="16" cy="16" r="5" fill="url(#lapis)" stroke="%s" '
                      'stroke-width="1"/>' % (OUTLINE, art.GOLD[3])),
        "add point": lambda: with_corner(gold_path(ARROW), gold_path(PLUS)),
    "delete point": lambda: with_corner(gold_path(ARROW), gold_path(CROSS, "url(#lapis)")),
    "new polygon": lambda: with_corner(gold_path(ARROW), gold_path(PENTAGON)),
    "paint": lambda: gold_path(BRUSH),
    "erase": lambda: gold_path(ERASER, "url(#lapis)"),
    "selection": lambda: with_corner(gold_path(ARROW, "url(#lapis)"), gold_path(ARROW)),
    "selection action": lambda: with_corner(gold_path(ARROW, "url(#lapis)"), four_way(False)),
    "something selected": lambda: with_corner(gold_path(ARROW), gold_path(PENTAGON,
                                                                          "url(#lapis)")),
    "hand move": lambda: gold_path(HAND),
    "prop": lambda: ('<rect x="6" y="6" width="20" height="20" rx="3" fill="url(#sand)" %s/>'
                     '<path d="M11,21 L16,9 L21,21 Z" fill="url(#gold)" %s/>' % (OUTLINE,
                                                                                  OUTLINE)),
    "selected prop": lambda: ('<rect x="6" y="6" width="20" height="20" rx="3" '
                              'fill="url(#lapis)" %s/><path d="M11,21 L16,9 L21,21 Z" '
                              'fill="url(#gold)" %s/>' % (OUTLINE, OUTLINE)),
}


def expand(record):
    name = record.need("name")
    folder = "%s/-%s/" % (record.get("folder", "Resources/Cursors"), name)
    shape = record.need("shape")
    settings = []
    if record.get("tip") == "yes":
        settings.append("Center Hot Spot=0")
    if shape in ANIMATIONS:
        count = int(record.number("frames"))
        settings.append("Frames Per Second=%g" % record.number("rate", 10))
        for index in range(count):
            yield (folder + "Frame %02d.svg" % index,
                   art.document(SIZE, SIZE, ANIMATIONS[shape](index, count),
                                art.glow_defs(1.2)))
    else:
        if shape not in SHAPES:
            raise ValueError("%s: no cursor shape '%s'" % (record.where, shape))
        defs = art.glow_defs(1.2) if shape in GLOWING else ""
        yield folder + "Cursor.svg", art.document(SIZE, SIZE, SHAPES[shape](), defs)
    yield folder + "Properties.txt", sequence_properties(*settings)
