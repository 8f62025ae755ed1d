"""Small pictures of the play screen, each a sequence "-<name>" of one or more frames: the hint
eye opening, the ticks around it, the covers of unrevealed words, the marks between phrases, and
the trap's base and sinking platform under the belt, the board's lapis well, and the sand glass
that runs while the sands are slowed.

    name:   the sequence's name
    kind:   one of KINDS
    size:   width and height in pixels
    frames: how many frames (the eye: from closed to open; the sand glass: from full to run
            down; default 1)
    fps:    frames per second when the sequence is played (the sequence's default without it)
    hot spot: "centre" (default) or "corner"
    folder: below the data folder (default "Resources/Interface/Play")
"""

import art
from generate import TableError
from templates.objects import sequence_properties


def eye(width, height, opening):
    """The falcon's eye, its lids parted by the opening (0 closed, 1 open)."""
    cx, cy = width / 2, height / 2
    half_w, lid = width * 0.42, height * 0.34 * max(opening, 0.06)
    almond = ("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z"
              % (cx - half_w, cy, cx, cy - 2 * lid, cx + half_w, cy, cx, cy + 2 * lid,
                 cx - half_w, cy))
    parts = ['<path d="%s" fill="#fff6de" stroke="%s" stroke-width="2.4" '
             'stroke-linejoin="round"/>' % (almond, art.GOLD[2])]
    if opening > 0.05:
        radius = min(height * 0.2, lid * 0.95)
        parts.append('<clipPath id="lids"><path d="%s"/></clipPath>' % almond)
        parts.append('<g clip-path="url(#lids)"><circle cx="%g" cy="%g" r="%g" '
                     'fill="url(#lapis)"/><circle cx="%g" cy="%g" r="%g" fill="%s"/>'
                     '<circle cx="%g" cy="%g" r="%g" fill="#ffffff" opacity="0.8"/></g>'
                     % (cx, cy, height * 0.2, cx, cy, height * 0.08, art.LAPIS[3],
                        cx - height * 0.06, cy - height * 0.07, max(radius * 0.2, 0.8)))
    # The brow above and the falcon's marking below, as on the carvings.
    parts.append('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="3" '
                 'stroke-linecap="round"/>' % (cx - half_w, cy - height * 0.3, cx,
                                               cy - height * 0.48, cx + half_w * 1.05,
                                               cy - height * 0.3, art.LAPIS[2]))
    parts.append('<path d="M%g,%g L%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" '
                 'stroke-width="2.6" stroke-linecap="round"/>'
                 % (cx - height * 0.05, cy + lid + 1, cx - height * 0.12, cy + height * 0.42,
                    cx - height * 0.3, cy + height * 0.46, cx - height * 0.36, cy + height * 0.34,
                    art.LAPIS[2]))
    return "\n".join(parts)


def tick(width, height, lit):
    radius = min(width, height) / 2 - 1
    if lit:
        return ('<circle cx="%g" cy="%g" r="%g" fill="%s" filter="url(#glow)"/>'
                '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="0.8"/>'
                % (width / 2, height / 2, radius, art.GOLD[1], width / 2, height / 2,
                   radius * 0.6, art.GOLD[0], art.GOLD[2]))
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="0.8" '
            'opacity="0.85"/>' % (width / 2, height / 2, radius * 0.55, art.SANDSTONE[3],
                                  art.GOLD[3]))


def cover(width, height):
    """A blank cartouche over a word still to be revealed."""
    return ('<rect x="1" y="1" width="%d" height="%d" rx="%g" fill="url(#lapis)" stroke="%s" '
            'stroke-width="1.5"/><rect x="4" y="%g" width="%d" height="1.5" fill="%s" '
            'opacity="0.6"/>' % (width - 2, height - 2, height / 2 - 1, art.GOLD[2],
                                 height / 2 - 0.75, width - 8, art.GOLD[1]))


def mark(width, height):
    cx, cy = width / 2, height / 2
    return ('<path d="M%g,1 L%g,%g L%g,%g L1,%g Z" fill="url(#gold)" stroke="%s" '
            'stroke-width="0.8"/>' % (cx, width - 1, cy, cx, height - 1, cy, art.GOLD[3]))


def trap_base(width, height):
    """The carved plinth the belt runs into, with the falcon's eye watching over it."""
    return ('<rect x="1" y="4" width="%d" height="%d" rx="4" fill="%s" filter="url(#stone)"/>'
            '<rect x="1" y="4" width="%d" height="%d" rx="4" fill="none" stroke="%s" '
            'stroke-width="2"/><rect x="1" y="1" width="%d" height="6" fill="url(#gold)" '
            'stroke="%s" stroke-width="1"/>'
            '<path d="M%g,%g h%g" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
            % (width - 2, height - 6, art.SANDSTONE[2], width - 2, height - 6, art.GOLD[3],
               width - 2, art.GOLD[3], width * 0.3, height * 0.6, width * 0.4, art.LAPIS[2]))


def trap_platform(width, height):
    """The slab that sinks as the belt fills."""
    return ('<rect x="1" y="1" width="%d" height="%d" rx="3" fill="url(#lapis)" stroke="%s" '
            'stroke-width="1.5"/><rect x="4" y="3" width="%d" height="2" fill="#ffffff" '
            'opacity="0.3"/>' % (width - 2, height - 2, art.GOLD[2], width - 8))


def board(width, height):
    """The lapis well that the board's glyphs are laid into, as the play screen's wall shows it."""
    return ('<radialGradient id="well" cx="0.5" cy="0.45" r="0.75">'
            '<stop offset="0" stop-color="#243a78"/><stop offset="1" stop-color="#0b1436"/>'
            '</radialGradient><rect width="%d" height="%d" fill="url(#well)"/>' % (width, height))


def sand_glass(width, height, fallen):
    """A glass of two bulbs between gold caps, its sand a share fallen from the upper bulb."""
    cx, cap = width / 2, height * 0.08
    top, bottom, neck = cap, height - cap, height / 2
    bulb, waist = width * 0.36, width * 0.06
    glass = ("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g L%g,%g C%g,%g %g,%g %g,%g "
             "C%g,%g %g,%g %g,%g Z"
             % (cx - bulb, top, cx - bulb, neck - height * 0.12, cx - waist, neck - height * 0.06,
                cx - waist, neck, cx - waist, neck + height * 0.06, cx - bulb,
                neck + height * 0.12, cx - bulb, bottom, cx + bulb, bottom, cx + bulb,
                neck + height * 0.12, cx + waist, neck + height * 0.06, cx + waist, neck,
                cx + waist, neck - height * 0.06, cx + bulb, neck - height * 0.12, cx + bulb,
                top))
    reach = neck - top - height * 0.04
    upper = top + height * 0.04 + reach * fallen
    # The pile is a mound whose peak, half its curve's control height, rises with what fell.
    peak_control = bottom - 2 * reach * fallen
    parts = ['<clipPath id="glass"><path d="%s"/></clipPath>' % glass,
             '<path d="%s" fill="#2c3a66" opacity="0.55"/>' % glass,
             '<g clip-path="url(#glass)" fill="%s">' % art.SANDSTONE[1]]
    if fallen < 1:
        parts.append('<rect x="0" y="%g" width="%d" height="%g"/>' % (upper, width, neck - upper))
        parts.append('<rect x="%g" y="%g" width="%g" height="%g"/>'
                     % (cx - 0.8, neck, 1.6, bottom - neck))
    parts.append('<path d="M0,%g Q%g,%g %d,%g L%d,%g L0,%g Z"/></g>'
                 % (bottom, cx, peak_control, width, bottom, width, height, height))
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="1.6"/>'
                 % (glass, art.GOLD[2]))
    for y in (0, bottom):
        parts.append('<rect x="1" y="%g" width="%d" height="%g" rx="2" fill="url(#gold)" '
                     'stroke="%s" stroke-width="1"/>' % (y, width - 2, cap, art.GOLD[3]))
    for x in (2, width - 5):
        parts.append('<rect x="%g" y="%g" width="3" height="%g" fill="url(#gold)"/>'
                     % (x, cap, bottom - cap))
    return "\n".join(parts)


KINDS = {
    "board": lambda w, h, t: board(w, h),
    "eye": lambda w, h, t: eye(w, h, t),
    "tick": lambda w, h, t: tick(w, h, False),
    "tick glow": lambda w, h, t: tick(w, h, True),
    "word cover": lambda w, h, t: cover(w, h),
    "phrase mark": lambda w, h, t: mark(w, h),
    "trap base": lambda w, h, t: trap_base(w, h),
    "trap platform": lambda w, h, t: trap_platform(w, h),
    "sand glass": sand_glass,
}


def expand(record):
    kind = record.need("kind")
    if kind not in KINDS:
        raise TableError("%s: no ornament '%s'" % (record.where, kind))
    width, height = (int(x) for x in record.numbers("size"))
    frames = int(record.number("frames", 1))
    folder = "%s/-%s/" % (record.get("folder", "Resources/Interface/Play"), record.need("name"))
    corner = record.get("hot spot", "centre") == "corner"
    lines = ["Center Hot Spot=0"] if corner else []
    if "fps" in record:
        lines.append("Frames Per Second=%g" % record.number("fps"))
    yield folder + "Properties.txt", sequence_properties(*lines)
    for frame in range(frames):
        share = frame / (frames - 1) if frames > 1 else 1.0
        yield (folder + "Frame %02d.svg" % frame,
               art.document(width, height, KINDS[kind](width, height, share),
                            art.stone_defs(frequency=0.08, seed=9, relief=1.5) +
                            art.glow_defs(1.5)))
