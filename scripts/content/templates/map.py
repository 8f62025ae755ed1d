"""The map of the campaign and the pictures of its two endings: the sheet with the Nile and its
banks, one route per level set that grows a level at a time, the falcon that stands on the level
about to be played, and the full-screen pictures shown when the campaign and the bonus sets are
done. Each is a sequence "-<name>" in the folder.

A picture record:
    picture: the sequence's name
    kind:    "sheet" (the map), "walker" (the falcon, animated), "mask" (the young king's golden
             mask in the valley at dusk) or "winged sun" (the winged sun over the raised obelisk)
    size:    width and height in pixels
    frames:  for the walker, how many frames (default 8); rate: frames per second (default 10)
    folder:  below the data folder (default "Resources/Interface/Map")

A route record draws a set's route as far as each of its levels past the first, piece i (the
sequence "-<set> Route <i + 1>") from the first level's place to level i's; the first level
alone has no route, so a map shows "!None" for it:
    route:   the level set's name
    box:     x y width height of the pieces on the screen; a map-paths prop standing at the
             box's middle shows them where the points lie
    points:  the levels' places on the screen, "x,y" separated by blanks
"""

import math

import art
from generate import TableError
from templates.objects import sequence_properties
from templates.scene import border, carved_text, falcon, obelisk, stars

DEFAULT_FOLDER = "Resources/Interface/Map"
TITLE_FONT = "Averia Serif GWF"
ROUTE_WIDTH = 5.0
NILE = ("#7fb0e8", "#2f62b8", "#173a7a")
GREEN = ("#8db35a", "#5c8a34", "#3c5e1e")
CAPTION_HEIGHT = 150  # pixels at the foot of an ending, for its words and its button


def smooth_path(points):
    """A curve through the points, each span bent like a Catmull-Rom spline."""
    parts = ["M%s,%s" % (art.number(points[0][0]), art.number(points[0][1]))]
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        parts.append("C%s,%s %s,%s %s,%s" % tuple(art.number(v) for v in (*c1, *c2, *p2)))
    return " ".join(parts)


def route_piece(points, reached, box):
    """The route from the first level to level "reached", in the box's own coordinates: a dark
    bed, then gold stepping stones, with a ring at every level passed on the way."""
    left, top = box[0], box[1]
    local = [(x - left, y - top) for x, y in points[:reached + 1]]
    path = smooth_path(local)
    parts = ['<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
             'stroke-linejoin="round" opacity="0.55"/>' % (path, art.INK, ROUTE_WIDTH + 3),
             '<path d="%s" fill="none" stroke="url(#gold)" stroke-width="%g" '
             'stroke-linecap="round" stroke-dasharray="7 5"/>' % (path, ROUTE_WIDTH)]
    for x, y in local[:-1]:
        parts.append('<circle cx="%s" cy="%s" r="19" fill="none" stroke="%s" stroke-width="3" '
                     'opacity="0.9"/>' % (art.number(x), art.number(y), art.GOLD[1]))
    return "\n".join(parts)


def river(width, height):
    """The Nile from the foot of the sheet to the delta at its head, with green banks."""
    course = [(300, height + 10), (285, 520), (318, 430), (292, 340), (312, 260), (300, 160),
              (300, 100)]
    path = smooth_path(course)
    parts = ['<path d="%s" fill="none" stroke="%s" stroke-width="64" stroke-linecap="round" '
             'opacity="0.8"/>' % (path, GREEN[1]),
             '<path d="%s" fill="none" stroke="%s" stroke-width="34" stroke-linecap="round"/>'
             % (path, NILE[2]),
             '<path d="%s" fill="none" stroke="%s" stroke-width="24" stroke-linecap="round"/>'
             % (path, NILE[1]),
             '<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="12 20" '
             'opacity="0.6"/>' % (path, NILE[0])]
    for dx in (-70, 0, 70):
        branch = smooth_path([(300, 110), (300 + dx * 0.6, 70), (300 + dx, 20)])
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="12" '
                     'stroke-linecap="round"/>' % (branch, NILE[1]))
    return parts


def pyramid(x, base, size):
    half = size * 0.62
    return ('<path d="M%g,%g L%g,%g L%g,%g Z" fill="%s"/><path d="M%g,%g L%g,%g L%g,%g Z" '
            'fill="%s"/>' % (x - half, base, x, base - size, x, base, art.SANDSTONE[1], x, base,
                             x, base - size, x + half, base, art.SANDSTONE[3]))


def palm(x, y, size):
    fronds = []
    for angle in (-70, -35, 0, 35, 70, 110, -110):
        tip_x = x + math.sin(math.radians(angle)) * size
        tip_y = y - size * 1.4 + (1 - math.cos(math.radians(angle))) * size * 0.45
        fronds.append('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="3" '
                      'stroke-linecap="round"/>' % (x, y - size * 1.4, (x + tip_x) / 2,
                                                    y - size * 1.7, tip_x, tip_y, GREEN[2]))
    return ('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="3"/>%s'
            % (x, y, x + size * 0.2, y - size * 0.7, x, y - size * 1.4, art.SANDSTONE[3],
               "".join(fronds)))


def oasis(x, y):
    return ('<ellipse cx="%g" cy="%g" rx="58" ry="30" fill="%s" opacity="0.85"/>'
            '<ellipse cx="%g" cy="%g" rx="26" ry="12" fill="%s"/>%s%s'
            % (x, y, GREEN[0], x, y + 4, NILE[1], palm(x - 34, y, 12), palm(x + 38, y - 4, 14)))


def sheet(record, width, height):
    """Papyrus-coloured sand, the river, the pyramids of the valley, two oases and a compass."""
    body = ['<rect width="%d" height="%d" fill="%s" filter="url(#stone)"/>'
            % (width, height, art.SANDSTONE[0])]
    for i in range(26):
        x, y = (i * 151) % width, (i * 229) % height
        body.append('<path d="M%d,%d q12,-8 24,0 t24,0" fill="none" stroke="%s" '
                    'stroke-width="1.4" opacity="0.45"/>' % (x, y, art.SANDSTONE[2]))
    body += river(width, height)
    for x, base, size in ((196, 126, 40), (236, 120, 30), (392, 124, 36)):
        body.append(pyramid(x, base, size))
    body.append(oasis(96, 96))
    body.append(oasis(504, 96))
    # The compass: north is up the river, towards the delta.
    body.append('<g transform="translate(548 548)"><circle r="26" fill="none" stroke="%s" '
                'stroke-width="2"/><path d="M0,-24 L7,0 L0,24 L-7,0 Z" fill="url(#gold)" '
                'stroke="%s" stroke-width="1"/>%s</g>'
                % (art.GOLD[3], art.GOLD[3],
                   carved_text("N", 0, -32, 16, TITLE_FONT)))
    body.append(border(width, height))
    return body


def walker(index, count, width, height):
    """The falcon on its perch above the marker, its wings rising and falling once a cycle."""
    phase = math.sin(2 * math.pi * index / count)
    lift = 3 * phase
    spread = 1.0 + 0.18 * phase
    cx, feet = width / 2, height / 2 - 14
    return ('<ellipse cx="%g" cy="%g" rx="12" ry="4" fill="#1a0d03" opacity="0.35"/>'
            '<g transform="translate(%g %g) scale(%g 1)">'
            '<path d="%s" fill="url(#gold)" stroke="%s" stroke-width="1.4" '
            'transform="scale(1.5) translate(-16 -30)"/></g>'
            % (cx, feet + 2, cx, feet - lift, spread, FALCON_PATH, art.INK))


def nemes(cx, top, width, height):
    """The striped headdress of the golden mask."""
    half = width / 2
    outline = ("M%g,%g Q%g,%g %g,%g L%g,%g L%g,%g Q%g,%g %g,%g Z"
               % (cx - half * 0.55, top + height * 0.1, cx, top - height * 0.08,
                  cx + half * 0.55, top + height * 0.1, cx + half, top + height,
                  cx - half, top + height, cx - half * 0.8, top + height * 0.5,
                  cx - half * 0.55, top + height * 0.1))
    parts = ['<clipPath id="nemes"><path d="%s"/></clipPath>' % outline,
             '<path d="%s" fill="url(#gold)"/>' % outline, '<g clip-path="url(#nemes)">']
    stripe = height / 14
    for i in range(15):
        if i % 2:
            parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                         % (cx - half, top + i * stripe, width, stripe * 0.9, art.LAPIS[2]))
    parts.append("</g>")
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="2"/>' % (outline,
                                                                               art.GOLD[3]))
    return parts


def mask_face(cx, top):
    parts = nemes(cx, top, 300, 330)
    face = ("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z"
            % (cx - 78, top + 70, cx, top + 40, cx + 78, top + 70, cx + 86, top + 230, cx,
               top + 280, cx - 86, top + 230, cx - 78, top + 70))
    parts.append('<path d="%s" fill="url(#goldSide)" stroke="%s" stroke-width="2"/>'
                 % (face, art.GOLD[3]))
    for side in (-1, 1):
        eye_x = cx + side * 36
        parts.append('<path d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" fill="#fff6de" stroke="%s" '
                     'stroke-width="4"/>' % (eye_x - 22, top + 138, eye_x, top + 122, eye_x + 22,
                                             top + 138, eye_x, top + 150, eye_x - 22, top + 138,
                                             art.INK))
        parts.append('<circle cx="%g" cy="%g" r="7" fill="%s"/>' % (eye_x, top + 137, art.INK))
        parts.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="4" '
                     'stroke-linecap="round"/>' % (eye_x + side * 22, top + 138,
                                                   eye_x + side * 44, top + 132, art.LAPIS[3]))
        parts.append('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="5" '
                     'stroke-linecap="round"/>' % (eye_x - 24, top + 112, eye_x, top + 100,
                                                   eye_x + 24, top + 112, art.LAPIS[3]))
    parts.append('<path d="M%g,%g L%g,%g L%g,%g" fill="none" stroke="%s" stroke-width="3"/>'
                 % (cx - 4, top + 150, cx - 12, top + 196, cx + 6, top + 198, art.GOLD[3]))
    parts.append('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="4" '
                 'stroke-linecap="round"/>' % (cx - 26, top + 224, cx, top + 234, cx + 26,
                                               top + 224, "#8a3a1a"))
    # The vulture and the cobra on the brow, and the plaited beard.
    parts.append('<path d="M%g,%g q6,-22 12,0 z" fill="%s" stroke="%s"/>'
                 % (cx - 6, top + 74, art.LAPIS[1], art.GOLD[3]))
    parts.append('<rect x="%g" y="%g" width="24" height="62" rx="8" fill="url(#lapis)" '
                 'stroke="%s" stroke-width="2"/>' % (cx - 12, top + 276, art.GOLD[2]))
    return parts


def dusk_sky(width, height, horizon):
    body = ['<linearGradient id="dusk" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#0b1440"/><stop offset="0.5" stop-color="#3b3a8a"/>'
            '<stop offset="0.85" stop-color="#d9784a"/><stop offset="1" stop-color="#f5b866"/>'
            '</linearGradient>',
            '<rect width="%d" height="%g" fill="url(#dusk)"/>' % (width, horizon + 20)]
    return body + stars(width, horizon * 0.6, 60, (173, 71), 0.5, 0.35)


def caption_band(width, height):
    """A darker strip along the foot, under the ending's words."""
    return ('<rect x="0" y="%g" width="%d" height="%g" fill="#140b03" opacity="0.6"/>'
            % (height - CAPTION_HEIGHT, width, CAPTION_HEIGHT))


def mask(record, width, height):
    horizon = height * 0.7
    body = dusk_sky(width, height, horizon)
    for x, size in ((110, 120), (220, 80), (600, 100), (700, 140)):
        body.append(pyramid(x, horizon + 10, size))
    body.append('<path d="M0,%g C%g,%g %g,%g %g,%g V%d H0 Z" fill="%s" filter="url(#stone)"/>'
                % (horizon, width * 0.3, horizon - 20, width * 0.7, horizon + 30, width,
                   horizon - 4, height, art.SANDSTONE[2]))
    body.append('<ellipse cx="%g" cy="%g" rx="190" ry="24" fill="#1a0d03" opacity="0.4"/>'
                % (width / 2, horizon + 100))
    body += mask_face(width / 2, 96)
    body.append(caption_band(width, height))
    body.append(border(width, height))
    return body


def winged_sun(record, width, height):
    horizon = height * 0.72
    body = dusk_sky(width, height, horizon)
    cx, cy = width / 2, 150
    for side in (-1, 1):
        for row in range(4):
            reach = 250 - row * 38
            drop = 14 + row * 16
            body.append('<path d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" fill="%s" stroke="%s" '
                        'stroke-width="1.5"/>'
                        % (cx + side * 40, cy - 10 + row * 10, cx + side * reach * 0.6,
                           cy - 40 + row * 8, cx + side * reach, cy - 20 + drop,
                           cx + side * reach * 0.55, cy + 10 + row * 12, cx + side * 40,
                           cy + 14 + row * 6, art.LAPIS[row % 2 + 1] if row % 2 else "url(#gold)",
                           art.GOLD[3]))
    body.append('<circle cx="%g" cy="%g" r="46" fill="#e8552a" stroke="url(#gold)" '
                'stroke-width="6"/>' % (cx, cy))
    for side in (-1, 1):
        body.append('<path d="M%g,%g q%g,-30 %g,-4 q%g,16 %g,40" fill="none" stroke="url(#gold)"'
                    ' stroke-width="7" stroke-linecap="round"/>'
                    % (cx + side * 30, cy + 40, side * 8, side * 18, side * 6, side * -6))
    body.append('<path d="M0,%g C%g,%g %g,%g %g,%g V%d H0 Z" fill="%s" filter="url(#stone)"/>'
                % (horizon, width * 0.3, horizon - 30, width * 0.6, horizon + 30, width,
                   horizon - 6, height, art.SANDSTONE[1]))
    body.append(obelisk(width / 2, horizon + 60, horizon - 190, 64))
    for x, y, scale, opacity in ((width * 0.2, 260, 1.8, 0.7), (width * 0.8, 250, 2.0, 0.7)):
        body.append(falcon(x, y, scale, opacity))
    body.append(caption_band(width, height))
    body.append(border(width, height))
    return body


FALCON_PATH = ("M16,9 C14.5,9 13.6,10.2 13.4,11.6 L10.5,12.6 L13.3,13.4 C13.1,15 12.2,16.2 "
               "10.6,17 C7.6,15.8 4.6,13.4 1.5,9.5 C2.6,14.6 6,18.6 10.2,20.6 C10.8,23.4 "
               "12.4,25.8 14,27.4 L16,30 L18,27.4 C19.6,25.8 21.2,23.4 21.8,20.6 C26,18.6 "
               "29.4,14.6 30.5,9.5 C27.4,13.4 24.4,15.8 21.4,17 C19.6,16 18.6,14.2 18.6,12 "
               "C18.6,10.2 17.6,9 16,9 Z")
SCENES = {"sheet": sheet, "mask": mask, "winged sun": winged_sun}


def points_of(record):
    points = []
    for pair in record.need("points").split():
        try:
            x, y = (float(v) for v in pair.split(","))
        except ValueError:
            raise TableError("%s: '%s' is not a point x,y" % (record.where, pair))
        points.append((x, y))
    if not points:
        raise TableError("%s: a route without points" % record.where)
    return points


def route(record):
    name = record.need("route")
    folder = record.get("folder", DEFAULT_FOLDER)
    box = [int(v) for v in record.numbers("box")]
    points = points_of(record)
    for x, y in points:
        if not (box[0] <= x <= box[0] + box[2] and box[1] <= y <= box[1] + box[3]):
            raise TableError("%s: the point %g,%g lies outside the box" % (record.where, x, y))
    for reached in range(1, len(points)):
        piece = "%s/-%s Route %d/" % (folder, name, reached + 1)
        yield piece + "Properties.txt", sequence_properties()
        yield piece + "Frame.svg", art.document(box[2], box[3],
                                                route_piece(points, reached, box))


def expand(record):
    if "route" in record:
        yield from route(record)
        return
    name = record.need("picture")
    folder = "%s/-%s/" % (record.get("folder", DEFAULT_FOLDER), name)
    width, height = (int(x) for x in record.numbers("size"))
    kind = record.need("kind")
    if kind == "walker":
        count = int(record.number("frames", 8))
        yield folder + "Properties.txt", sequence_properties(
            "Frames Per Second=%g" % record.number("rate", 10))
        for index in range(count):
            yield (folder + "Frame %02d.svg" % index,
                   art.document(width, height, walker(index, count, width, height)))
        return
    if kind not in SCENES:
        raise TableError("%s: no map picture '%s'" % (record.where, kind))
    yield folder + "Properties.txt", sequence_properties()
    yield (folder + "Frame.svg",
           art.document(width, height, "\n".join(SCENES[kind](record, width, height)),
                        art.stone_defs(frequency=0.05, seed=5, relief=2) + art.carve_defs()))
