"""Buttons of the menus: a sandstone plate in a bevelled gold frame with a lapis inlay, in
three states, each a sequence "-<name> Normal", "-<name> Over" and "-<name> Down".

    name:   the button's name
    size:   width and height in pixels
    icon:   a picture on the inlay (one of ICONS), none when left out
    window: "clear" leaves the stone panel inside the frame out, so that what the button fills
            its polygon with (a colour it offers, for one) shows through the frame
    folder: below the data folder (default "Resources/Interface")
"""

import art
from templates.objects import sequence_properties

STATES = ("Normal", "Over", "Down")
# The height at or below which a button is low: its label is written in the small fonts.
LOW_BUTTON_HEIGHT = 28

ICONS = {
    "left": "M{r},{t} L{l},{m} L{r},{b} Z",
    "right": "M{l},{t} L{r},{m} L{l},{b} Z",
    "up": "M{l},{b} L{c},{t} L{r},{b} Z",
    "down": "M{l},{t} L{c},{b} L{r},{t} Z",
    "close": "M{l},{t} L{r},{b} M{r},{t} L{l},{b}",
    "tick": "M{l},{m} L{c},{b} L{r},{t}",
    "pause": "M{pl},{t} L{pl},{b} M{pr},{t} L{pr},{b}",
}


def icon(kind, width, height):
    size = min(width, height) * 0.36
    cx, cy = width / 2, height / 2
    d = ICONS[kind].format(l=art.number(cx - size / 2), r=art.number(cx + size / 2),
                           t=art.number(cy - size / 2), b=art.number(cy + size / 2),
                           m=art.number(cy), c=art.number(cx),
                           pl=art.number(cx - size * 0.22), pr=art.number(cx + size * 0.22))
    filled = kind in ("left", "right", "up", "down")
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" '
            'stroke-linecap="round"/>' % (d, "url(#gold)" if filled else "none",
                                          art.GOLD[1] if not filled else art.INK,
                                          3.2 if not filled else 1.2))


def plate(width, height, state, icon_kind, clear_window=False):
    pressed = state == "Down"
    over = state == "Over"
    shift = 1 if pressed else 0
    radius = min(8, height / 4)
    # A low button keeps a thinner rim and stone, so that its inlay is as tall as its label.
    low = height <= LOW_BUTTON_HEIGHT
    inset = 3 if low else 5
    inlay_top = inset + (1 if low else 2)
    inlay_height = height - 2 * inset - (3 if low else 8)
    if clear_window:
        return window_frame(width, height, over, pressed, radius, inset)
    body = []
    if over:
        body.append('<rect x="1" y="1" width="%d" height="%d" rx="%g" fill="%s" opacity="0.8" '
                    'filter="url(#glow)"/>' % (width - 2, height - 2, radius, art.GOLD[0]))
    body.append('<rect x="2" y="3" width="%d" height="%d" rx="%g" fill="#1a0d03" opacity="%g"/>'
                % (width - 4, height - 4, radius, 0.25 if pressed else 0.55))
    body.append('<g transform="translate(0 %d)">' % shift)
    body.append('<rect x="2" y="1" width="%d" height="%d" rx="%g" fill="url(#%s)" '
                'stroke="%s" stroke-width="1"/>' % (width - 4, height - 4, radius,
                                                   "goldSide" if over else "gold", art.GOLD[3]))
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%g" fill="url(#sand)" '
                'filter="url(#stone)"/>' % (inset, inset - 1, width - 2 * inset,
                                            height - 2 * inset - 2, radius * 0.6))
    inlay = "url(#lapis)"
    body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%g" fill="%s" stroke="%s" '
                'stroke-width="1" opacity="%g"/>' % (inset + 3, inlay_top, width - 2 * inset - 6,
                                                    inlay_height, radius * 0.4, inlay,
                                                    art.GOLD[3], 0.75 if pressed else 0.92))
    if pressed:
        body.append('<rect x="%d" y="%d" width="%d" height="6" fill="#000000" opacity="0.25"/>'
                    % (inset + 3, inlay_top, width - 2 * inset - 6))
    else:
        body.append('<rect x="%d" y="%d" width="%d" height="%g" rx="%g" fill="#ffffff" '
                    'opacity="%g"/>' % (inset + 4, inlay_top + 1, width - 2 * inset - 8,
                                       inlay_height * 0.35, radius * 0.3,
                                       0.28 if over else 0.16))
    if icon_kind:
        body.append(icon(icon_kind, width, height - 2))
    body.append("</g>")
    return art.document(width, height, "\n".join(body),
                        art.stone_defs(frequency=0.09, seed=11, relief=1.4) + art.glow_defs(2))


def window_frame(width, height, over, pressed, radius, inset):
    """The frame alone, the panel inside it cut out: the mask keeps all but the panel."""
    shift = 1 if pressed else 0
    panel = ('x="%d" y="%d" width="%d" height="%d" rx="%g"'
             % (inset, inset - 1 + shift, width - 2 * inset, height - 2 * inset - 2, radius * 0.6))
    mask = ('<mask id="window" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<rect width="%d" height="%d" fill="#ffffff"/><rect %s fill="#000000"/></mask>'
            % (width, height, width, height, panel))
    body = ['<g mask="url(#window)">']
    if over:
        body.append('<rect x="1" y="1" width="%d" height="%d" rx="%g" fill="%s" opacity="0.8" '
                    'filter="url(#glow)"/>' % (width - 2, height - 2, radius, art.GOLD[0]))
    body.append('<rect x="2" y="3" width="%d" height="%d" rx="%g" fill="#1a0d03" opacity="%g"/>'
                % (width - 4, height - 4, radius, 0.25 if pressed else 0.55))
    body.append('<rect x="2" y="%d" width="%d" height="%d" rx="%g" fill="url(#%s)" stroke="%s" '
                'stroke-width="1"/>' % (1 + shift, width - 4, height - 4, radius,
                                        "goldSide" if over else "gold", art.GOLD[3]))
    body.append("</g>")
    body.append('<rect %s fill="none" stroke="%s" stroke-width="1"/>' % (panel, art.GOLD[3]))
    return art.document(width, height, "\n".join(body), mask + art.glow_defs(2))


def expand(record):
    name = record.need("name")
    width, height = (int(x) for x in record.numbers("size"))
    folder = record.get("folder", "Resources/Interface")
    icon_kind = record.get("icon")
    if icon_kind and icon_kind not in ICONS:
        raise ValueError("%s: no icon '%s'" % (record.where, icon_kind))
    window = record.get("window")
    if window not in (None, "clear"):
        raise ValueError("%s: no window '%s'" % (record.where, window))
    for state in STATES:
        sequence = "%s/-%s %s/" % (folder, name, state)
        yield sequence + "Properties.txt", sequence_properties()
        yield sequence + "Button.svg", plate(width, height, state, icon_kind, window == "clear")
