"""Full-screen pictures: the desert at dusk with the obelisk and its falcons, framed in carved
sandstone, for the splash, the menus and the play screen.

    name:     the frame's path below the data folder, without extension
    size:     width and height (default 800 600)
    kind:     "desert" (sky, dunes, obelisk) or "wall" (a carved wall for the play screen)
    title:    large text carved in gold (desert only)
    subtitle: smaller text below it
    board:    for a wall, the board's recess as x y width height
    belt:     for a wall, the belt's channel as x y width height
    sequence: the name of a sequence to hold the picture as its one frame, so that a screen can
              show it; "name" is then the folder that holds the sequence
"""

import art
from templates.cursor import FALCON
from templates.objects import sequence_properties

TITLE_FONT = "Averia Serif GWF"
TEXT_FONT = "Gentium Basic"
BORDER = 14


def falcon(x, y, scale, opacity):
    return ('<path d="%s" fill="#1c1208" opacity="%g" transform="translate(%g %g) scale(%g) '
            'translate(-16 -16)"/>' % (FALCON, opacity, x, y, scale))


def obelisk(x, base, top, width):
    """An obelisk standing on the ground at x: lit face, shaded face, gold pyramidion and
    carved signs down its face."""
    half, half_top = width / 2, width * 0.34
    tip = top - width * 0.75
    lit = "M%g,%g L%g,%g L%g,%g L%g,%g Z" % (x - half, base, x - half_top, top, x, top, x, base)
    shade = "M%g,%g L%g,%g L%g,%g L%g,%g Z" % (x, base, x, top, x + half_top, top, x + half, base)
    parts = ['<path d="%s" fill="%s" filter="url(#stone)"/>' % (lit, art.SANDSTONE[1]),
             '<path d="%s" fill="%s" filter="url(#stone)"/>' % (shade, art.SANDSTONE[2]),
             '<path d="%s %s" fill="none" stroke="#4a3018" stroke-width="1.2"/>' % (lit, shade),
             '<path d="M%g,%g L%g,%g L%g,%g Z" fill="url(#goldSide)" stroke="%s" '
             'stroke-width="1"/>' % (x - half_top, top, x, tip, x + half_top, top, art.GOLD[3]),
             '<path d="M%g,%g L%g,%g L%g,%g Z" fill="%s" opacity="0.35"/>'
             % (x, tip, x + half_top, top, x, top, art.GOLD[3])]
    signs = ["circle", "bar", "eye", "ankh", "bar", "circle", "wave", "eye", "bar"]
    step = (base - top - 40) / len(signs)
    for i, sign in enumerate(signs):
        cy = top + 30 + i * step
        scale = half_top + (half - half_top) * (cy - top) / (base - top)
        size = scale * 0.5
        cx = x - scale * 0.45
        ink = 'fill="none" stroke="#5b3c1c" stroke-width="2.2" stroke-linecap="round"'
        if sign == "circle":
            parts.append('<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, size * 0.5, ink))
        elif sign == "bar":
            parts.append('<path d="M%g,%g H%g" %s/>' % (cx - size * 0.6, cy, cx + size * 0.6,
                                                         ink))
        elif sign == "eye":
            parts.append('<path d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g M%g,%g V%g" %s/>'
                         % (cx - size * 0.7, cy, cx, cy - size * 0.6, cx + size * 0.7, cy, cx,
                            cy + size * 0.6, cx - size * 0.7, cy, cx, cy + size * 0.2,
                            cy + size * 0.9, ink))
        elif sign == "ankh":
            parts.append('<path d="M%g,%g V%g M%g,%g H%g M%g,%g a%g,%g 0 1 1 0.1,0" %s/>'
                         % (cx, cy - size * 0.1, cy + size, cx - size * 0.5, cy + size * 0.15,
                            cx + size * 0.5, cx, cy - size * 0.1, size * 0.3, size * 0.45, ink))
        else:
            parts.append('<path d="M%g,%g q%g,%g %g,0 t%g,0" %s/>'
                         % (cx - size * 0.7, cy, size * 0.35, -size * 0.5, size * 0.7,
                            size * 0.7, ink))
    return "\n".join(parts)


def stars(width, band, count, steps=(197, 83), growth=0.4, faintest=0.3):
    """Stars strewn over the top band of the sky, the same each build: a few sizes and
    brightnesses in turn."""
    parts = []
    for i in range(count):
        sx, sy = (i * steps[0]) % width, (i * steps[1]) % int(band)
        parts.append('<circle cx="%d" cy="%d" r="%g" fill="#fff8e0" opacity="%g"/>'
                     % (sx, sy, 0.6 + (i % 3) * growth, faintest + (i % 4) * 0.15))
    return parts


def carved_text(text, x, y, size, font, fill="url(#gold)", weight="bold"):
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" '
            'text-anchor="middle" fill="%s" stroke="%s" stroke-width="%g" filter="url(#carve)" '
            'letter-spacing="%g">%s</text>'
            % (x, y, font, weight, size, fill, art.GOLD[3], max(1, size / 40), size / 14, text))


def border(width, height):
    return ('<path d="M0,0 H%d V%d H0 Z M%d,%d V%d H%d V%d Z" fill="%s" fill-rule="evenodd" '
            'filter="url(#stone)"/>'
            '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="url(#gold)" '
            'stroke-width="3"/>'
            '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="%s" '
            'stroke-width="1" opacity="0.8"/>'
            % (width, height, BORDER, BORDER, height - BORDER, width - BORDER, BORDER,
               art.SANDSTONE[1], BORDER - 2, BORDER - 2, width - 2 * BORDER + 4,
               height - 2 * BORDER + 4, BORDER + 2, BORDER + 2, width - 2 * BORDER - 4,
               height - 2 * BORDER - 4, art.LAPIS[2]))


def desert(record, width, height):
    horizon = height * 0.66
    body = ['<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#0d1a4a"/><stop offset="0.45" stop-color="#2d4aa0"/>'
            '<stop offset="0.8" stop-color="#d98a4a"/><stop offset="1" stop-color="#f6c776"/>'
            '</linearGradient>'
            '<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#fff8d8"/><stop offset="0.25" stop-color="#ffd76a"/>'
            '<stop offset="1" stop-color="#ffb347" stop-opacity="0"/></radialGradient>',
            '<rect width="%d" height="%g" fill="url(#sky)"/>' % (width, horizon + 40)]
    body += stars(width, horizon * 0.45, 40)
    body.append('<circle cx="%g" cy="%g" r="120" fill="url(#sun)"/>' % (width * 0.72, horizon))
    body.append('<path d="M0,%g C%g,%g %g,%g %g,%g V%d H0 Z" fill="%s" filter="url(#stone)"/>'
                % (horizon + 10, width * 0.3, horizon - 30, width * 0.6, horizon + 40, width,
                   horizon - 5, height, art.SANDSTONE[2]))
    body.append('<path d="M0,%g C%g,%g %g,%g %g,%g V%d H0 Z" fill="%s" filter="url(#stone)"/>'
                % (horizon + 60, width * 0.35, horizon + 20, width * 0.7, horizon + 90, width,
                   horizon + 50, height, art.SANDSTONE[1]))
    body.append('<ellipse cx="%g" cy="%g" rx="70" ry="10" fill="#3a2410" opacity="0.35"/>'
                % (width * 0.16 + 30, horizon + 95))
    body.append(obelisk(width * 0.16, horizon + 95, horizon - 300, 70))
    for x, y, scale, opacity in ((width * 0.52, 110, 2.6, 0.8), (width * 0.8, 80, 1.6, 0.6),
                                 (width * 0.36, 70, 1.2, 0.5)):
        body.append(falcon(x, y, scale, opacity))
    if "title" in record:
        body.append(carved_text(record["title"], width * 0.58, height * 0.4, 110, TITLE_FONT))
    if "subtitle" in record:
        body.append(carved_text(record["subtitle"], width * 0.58, height * 0.4 + 48, 28,
                                TEXT_FONT, fill=art.SANDSTONE[0], weight="normal"))
    body.append(border(width, height))
    return body


def recess(x, y, w, h, fill):
    return ('<rect x="%g" y="%g" width="%g" height="%g" fill="#1f1206" opacity="0.6" '
            'transform="translate(-3 -3)"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="#fff0cc" opacity="0.35" '
            'transform="translate(3 3)"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="url(#gold)" '
            'stroke-width="2"/>' % (x, y, w, h, x, y, w, h, x, y, w, h, fill, x - 2, y - 2,
                                    w + 4, h + 4))


def wall(record, width, height):
    body = ['<rect width="%d" height="%d" fill="%s" filter="url(#stone)"/>'
            % (width, height, art.SANDSTONE[1])]
    for row in range(0, height, 60):
        offset = 0 if (row // 60) % 2 else 90
        body.append('<path d="M0,%d H%d" stroke="#7a5630" stroke-width="1.5" opacity="0.5"/>'
                    % (row, width))
        for column in range(offset, width, 180):
            body.append('<path d="M%d,%d V%d" stroke="#7a5630" stroke-width="1.5" '
                        'opacity="0.5"/>' % (column, row, row + 60))
    if "board" in record:
        x, y, w, h = record.numbers("board")
        body.append('<radialGradient id="well" cx="0.5" cy="0.45" r="0.75">'
                    '<stop offset="0" stop-color="#243a78"/><stop offset="1" '
                    'stop-color="#0b1436"/></radialGradient>')
        body.append(recess(x, y, w, h, "url(#well)"))
    if "belt" in record:
        x, y, w, h = record.numbers("belt")
        body.append(recess(x, y, w, h, "#4a3118"))
        for rung in range(int(y) + 12, int(y + h), 24):
            body.append('<path d="M%g,%d H%g" stroke="#2e1d0c" stroke-width="3" opacity="0.7"/>'
                        % (x + 4, rung, x + w - 4))
    # The column right of the board is left bare: the play screen's gadgets stand there, each
    # only on the levels that use it.
    return body


def expand(record):
    width, height = (int(x) for x in record.numbers("size", [800, 600]))
    kind = record.need("kind")
    body = desert(record, width, height) if kind == "desert" else wall(record, width, height)
    defs = art.stone_defs(frequency=0.02, seed=3, relief=3) + art.carve_defs(2.5, 1.5)
    name = record.need("name")
    if "sequence" in record:
        folder = "%s/-%s/" % (name, record["sequence"])
        yield folder + "Properties.txt", sequence_properties()
        name = folder + "Frame"
    yield name + ".svg", art.document(width, height, "\n".join(body), defs)
