"""The obelisk beside the board and its pulley: the tower that slides up out of its base with a
lapis panel down its face where the magic shapes are set, the stepped base, the pulley's wheel,
bracket, rope, knot and weight, and the sparkle where a thrown piece lands.

    name:   the sequence's name (a folder "-<name>" under the record's folder)
    part:   one of PARTS
    folder: where the sequence lives, below the data folder (default "Resources/Obelisk")
    frames: for the sparkle, how many frames (default 8)
    rate:   frames per second of an animated part (default 16)
"""

import math

import art
from templates.objects import sequence_properties

SIGNS = ("circle", "bar", "eye", "bar", "wave", "circle", "bar", "eye", "wave", "bar")


def sign(kind, cx, cy, size):
    ink = 'fill="none" stroke="#5b3c1c" stroke-width="1.8" stroke-linecap="round"'
    if kind == "circle":
        return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, size * 0.45, ink)
    if kind == "bar":
        return '<path d="M%g,%g H%g" %s/>' % (cx - size * 0.5, cy, cx + size * 0.5, ink)
    if kind == "eye":
        return ('<path d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g" %s/>'
                % (cx - size * 0.6, cy, cx, cy - size * 0.5, cx + size * 0.6, cy, cx,
                   cy + size * 0.5, cx - size * 0.6, cy, ink))
    return ('<path d="M%g,%g q%g,%g %g,0 t%g,0" %s/>'
            % (cx - size * 0.6, cy, size * 0.3, -size * 0.4, size * 0.6, size * 0.6, ink))


def tower():
    """A shaft narrowing upwards under a gold pyramidion, a recessed lapis panel down its face
    and carved signs on both edges."""
    width, height = 80, 260
    top, tip = 34, 4
    bottom_half, top_half = 40, 31
    cx = width / 2
    lit = "M%g,%g L%g,%g L%g,%g L%g,%g Z" % (cx - bottom_half, height, cx - top_half, top, cx,
                                             top, cx, height)
    shade = "M%g,%g L%g,%g L%g,%g L%g,%g Z" % (cx, height, cx, top, cx + top_half, top,
                                               cx + bottom_half, height)
    parts = ['<path d="%s" fill="%s" filter="url(#stone)"/>' % (lit, art.SANDSTONE[1]),
             '<path d="%s" fill="%s" filter="url(#stone)"/>' % (shade, art.SANDSTONE[2]),
             '<path d="%s %s" fill="none" stroke="%s" stroke-width="1.2"/>' % (lit, shade,
                                                                                art.INK),
             '<path d="M%g,%g L%g,%g L%g,%g Z" fill="url(#goldSide)" stroke="%s" '
             'stroke-width="1"/>' % (cx - top_half, top, cx, tip, cx + top_half, top,
                                     art.GOLD[3]),
             '<path d="M%g,%g L%g,%g L%g,%g Z" fill="%s" opacity="0.35"/>'
             % (cx, tip, cx + top_half, top, cx, top, art.GOLD[3])]
    # The panel where the icons stand, set into the stone and framed in gold.
    panel_top, panel_bottom, panel_half = top + 14, height - 10, 26
    parts.append('<g filter="url(#carve)"><rect x="%g" y="%g" width="%g" height="%g" rx="4" '
                 'fill="%s" stroke="url(#gold)" stroke-width="2.5"/></g>'
                 % (cx - panel_half, panel_top, panel_half * 2, panel_bottom - panel_top,
                    art.LAPIS[3]))
    parts.append('<rect x="%g" y="%g" width="%g" height="%g" rx="3" fill="url(#lapis)" '
                 'opacity="0.35"/>' % (cx - panel_half + 3, panel_top + 3, panel_half * 2 - 6,
                                       panel_bottom - panel_top - 6))
    step = (panel_bottom - panel_top) / len(SIGNS)
    for i, kind in enumerate(SIGNS):
        cy = panel_top + step * (i + 0.5)
        edge = top_half + (bottom_half - top_half) * (cy - top) / (height - top)
        parts.append(sign(kind, cx - (edge + panel_half) / 2, cy, 6))
        parts.append(sign(SIGNS[-1 - i], cx + (edge + panel_half) / 2, cy, 6))
    return width, height, "\n".join(parts), art.stone_defs(seed=11) + art.carve_defs()


def base():
    """A stepped plinth on a pedestal of sandstone blocks that reaches the foot of the screen and
    hides the lower end of the sunken tower: a gold band with lapis studs under the top step."""
    width, height = 106, 140
    parts = ['<rect x="3" y="34" width="100" height="104" rx="3" fill="%s" '
             'filter="url(#stone)"/>' % art.SANDSTONE[2],
             '<rect x="9" y="12" width="88" height="26" rx="3" fill="%s" '
             'filter="url(#stone)"/>' % art.SANDSTONE[1],
             '<rect x="3" y="34" width="100" height="104" rx="3" fill="none" stroke="%s" '
             'stroke-width="1.2"/>' % art.INK,
             '<rect x="9" y="12" width="88" height="26" rx="3" fill="none" stroke="%s" '
             'stroke-width="1.2"/>' % art.INK,
             '<rect x="6" y="30" width="94" height="8" fill="url(#gold)" stroke="%s" '
             'stroke-width="0.8"/>' % art.GOLD[3]]
    for i in range(5):
        x = 17 + i * 18
        parts.append('<circle cx="%g" cy="34" r="3" fill="url(#lapis)" stroke="%s" '
                     'stroke-width="0.7"/>' % (x, art.GOLD[3]))
    # The joints of the pedestal's blocks.
    for y in (72, 106):
        parts.append('<path d="M3,%g H103" stroke="#4a3018" stroke-width="1.2"/>' % y)
    for y0, y1, xs in ((38, 72, (36, 70)), (72, 106, (18, 53, 88)), (106, 138, (36, 70))):
        for x in xs:
            parts.append('<path d="M%g,%g V%g" stroke="#4a3018" stroke-width="1.2"/>'
                         % (x, y0, y1))
    return width, height, "\n".join(parts), art.stone_defs(seed=5)


def wheel():
    """A gold wheel with six spokes and a lapis hub, grooved for the rope."""
    size = 56
    c = size / 2
    spokes = "".join('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="4" '
                     'stroke-linecap="round"/>'
                     % (c, c, c + 19 * math.sin(math.radians(a)), c - 19 * math.cos(math.radians(a)),
                        art.GOLD[2]) for a in range(0, 360, 60))
    body = ('<circle cx="%g" cy="%g" r="26" fill="url(#goldSide)" stroke="%s" stroke-width="1.4"/>'
            '<circle cx="%g" cy="%g" r="20" fill="%s"/>%s'
            '<circle cx="%g" cy="%g" r="23" fill="none" stroke="%s" stroke-width="1.2" '
            'stroke-dasharray="3 2"/>'
            '<circle cx="%g" cy="%g" r="7" fill="url(#lapis)" stroke="%s" stroke-width="1.2"/>'
            % (c, c, art.GOLD[3], c, c, "#2a1a08", spokes, c, c, art.GOLD[3], c, c, art.GOLD[3]))
    return size, size, body, ""


def bracket():
    """A sandstone arm from above that holds the wheel's axle at the picture's centre."""
    width, height = 36, 120
    c = width / 2
    body = ('<path d="M6,0 H30 V56 Q30,66 18,66 Q6,66 6,56 Z" fill="%s" filter="url(#stone)"/>'
            '<path d="M6,0 H30 V56 Q30,66 18,66 Q6,66 6,56 Z" fill="none" stroke="%s" '
            'stroke-width="1.2"/>'
            '<rect x="4" y="4" width="28" height="6" fill="url(#gold)" stroke="%s" '
            'stroke-width="0.7"/>'
            '<circle cx="%g" cy="60" r="5" fill="url(#gold)" stroke="%s" stroke-width="1"/>'
            % (art.SANDSTONE[1], art.INK, art.GOLD[3], c, art.GOLD[3]))
    return width, height, body, art.stone_defs(seed=3)


def rope():
    """A twisted hemp rope, lying along the picture, stretched along the line it follows."""
    width, height = 32, 6
    strands = "".join('<path d="M%g,6 L%g,0" stroke="#8a6a3a" stroke-width="2.2"/>'
                      % (x, x + 4) for x in range(-4, 36, 4))
    body = ('<rect x="0" y="0.5" width="32" height="5" rx="2.5" fill="#d8bb84"/>%s'
            '<rect x="0" y="0.5" width="32" height="5" rx="2.5" fill="none" stroke="#5a4020" '
            'stroke-width="0.6"/>' % strands)
    return width, height, body, ""


def knot():
    size = 16
    body = ('<circle cx="8" cy="8" r="6" fill="#c8a870" stroke="#5a4020" stroke-width="1"/>'
            '<path d="M4,6 Q8,11 12,6 M4,10 Q8,5 12,10" fill="none" stroke="#6e5028" '
            'stroke-width="1.2"/>')
    return size, size, body, ""


def weight():
    """A lapis weight in a gold cage, hanging from a ring at its top."""
    width, height = 36, 44
    body = ('<circle cx="18" cy="5" r="3.6" fill="none" stroke="url(#gold)" stroke-width="2.2"/>'
            '<path d="M10,12 H26 L32,40 Q18,44 4,40 Z" fill="url(#lapis)" stroke="%s" '
            'stroke-width="1.2"/>'
            '<path d="M9,12 H27 V16 H9 Z" fill="url(#gold)" stroke="%s" stroke-width="0.8"/>'
            '<path d="M12,22 L24,22 M10,31 L26,31" stroke="url(#gold)" stroke-width="2"/>'
            '<path d="M15,8 L18,12 L21,8" fill="none" stroke="%s" stroke-width="1.4"/>'
            % (art.INK, art.GOLD[3], art.GOLD[2]))
    return width, height, body, ""


def sparkle(index, count):
    """A gold star that bursts open and fades where a thrown piece lands."""
    size = 64
    c = size / 2
    t = (index + 1) / count
    reach = 8 + 22 * t
    opacity = 1 - t * 0.85
    rays = []
    for ray in range(8):
        angle = math.radians(ray * 45 + 10 * t)
        length = reach if ray % 2 == 0 else reach * 0.6
        x, y = c + length * math.sin(angle), c - length * math.cos(angle)
        side = math.radians(ray * 45 + 10 * t + 90)
        w = 3.2 * (1 - t) + 0.8
        rays.append('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s"/>'
                    % (art.number(c + w * math.sin(side)), art.number(c - w * math.cos(side)),
                       art.number(x), art.number(y), art.number(c - w * math.sin(side)),
                       art.number(c + w * math.cos(side)), art.GOLD[1]))
    body = ('<g opacity="%s">%s<circle cx="%g" cy="%g" r="%s" fill="%s" filter="url(#glow)"/>'
            '<circle cx="%g" cy="%g" r="%s" fill="#ffffff"/></g>'
            % (art.number(opacity), "".join(rays), c, c, art.number(6 * (1 - t) + 2),
               art.GOLD[0], c, c, art.number(3 * (1 - t) + 0.5)))
    return size, size, body, art.glow_defs(2.5)


PARTS = {"tower": tower, "base": base, "wheel": wheel, "bracket": bracket, "rope": rope,
         "knot": knot, "weight": weight}
ANIMATIONS = {"sparkle": sparkle}


def expand(record):
    name = record.need("name")
    folder = "%s/-%s/" % (record.get("folder", "Resources/Obelisk"), name)
    part = record.need("part")
    # Kept as plain pixels: the tower is copied into a frame of its own, and the parts are turned
    # and faded as they are drawn.
    settings = ["Run Length Encode=0"]
    if part in ANIMATIONS:
        count = int(record.number("frames", 8))
        settings.append("Frames Per Second=%g" % record.number("rate", 16))
        for index in range(count):
            width, height, body, defs = ANIMATIONS[part](index, count)
            yield folder + "Frame %02d.svg" % index, art.document(width, height, body, defs)
    else:
        if part not in PARTS:
            raise ValueError("%s: no obelisk part '%s'" % (record.where, part))
        width, height, body, defs = PARTS[part]()
        yield folder + "%s.svg" % name, art.document(width, height, body, defs)
    yield folder + "Properties.txt", sequence_properties(*settings)
