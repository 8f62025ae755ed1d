"""The game's one look, for the templates that draw: carved sandstone, gold and lapis, and gems
cut with bevelled facets lit from the upper left."""

import math

SANDSTONE = ("#ecd3a4", "#d2ad76", "#a97d4a", "#6b4826")
GOLD = ("#fff4c2", "#f1c84b", "#c38e22", "#6e4a0e")
LAPIS = ("#8fb4ff", "#3563d0", "#1b3a92", "#0b1a4a")
INK = "#2a1606"
LIGHT = (-0.6, -0.8)  # towards the light, in picture axes (y down)

# Gem colours by stone: (light, dark).
STONES = {
    "lapis": ("#7ea6ff", "#102a7a"),
    "turquoise": ("#8ff0e0", "#0f6f78"),
    "carnelian": ("#ffab7a", "#8a1e0c"),
    "malachite": ("#8ef0a4", "#0d5a2c"),
    "amethyst": ("#d9a8ff", "#4a1678"),
    "amber": ("#ffe08a", "#9a5406"),
    "jasper": ("#ff8f8f", "#6e0f1c"),
    "obsidian": ("#9aa3b8", "#151826"),
    "sand": ("#fff6de", "#b99a6a"),
}

GRADIENTS = """
<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{g0}"/><stop offset="0.45" stop-color="{g1}"/>
  <stop offset="0.55" stop-color="{g2}"/><stop offset="1" stop-color="{g3}"/>
</linearGradient>
<linearGradient id="goldSide" x1="0" y1="0" x2="1" y2="1">
  <stop offset="0" stop-color="{g0}"/><stop offset="0.5" stop-color="{g1}"/>
  <stop offset="1" stop-color="{g3}"/>
</linearGradient>
<radialGradient id="lapis" cx="0.35" cy="0.3" r="0.9">
  <stop offset="0" stop-color="{l0}"/><stop offset="0.4" stop-color="{l1}"/>
  <stop offset="0.8" stop-color="{l2}"/><stop offset="1" stop-color="{l3}"/>
</radialGradient>
<linearGradient id="sand" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{s0}"/><stop offset="1" stop-color="{s2}"/>
</linearGradient>
""".format(g0=GOLD[0], g1=GOLD[1], g2=GOLD[2], g3=GOLD[3], l0=LAPIS[0], l1=LAPIS[1],
           l2=LAPIS[2], l3=LAPIS[3], s0=SANDSTONE[0], s2=SANDSTONE[2])

# Sandstone: fractal noise lit as a surface, multiplied over a warm base.
STONE_FILTER = """
<filter id="stone" x="0" y="0" width="100%" height="100%" color-interpolation-filters="sRGB">
  <feTurbulence type="fractalNoise" baseFrequency="{frequency}" numOctaves="5" seed="{seed}"
                result="noise"/>
  <feDiffuseLighting in="noise" surfaceScale="{relief}" lighting-color="#fff3dc" result="lit">
    <feDistantLight azimuth="225" elevation="48"/>
  </feDiffuseLighting>
  <feComposite in="lit" in2="SourceGraphic" operator="arithmetic" k1="1.05" k2="0" k3="0"
               k4="0" result="textured"/>
  <feComposite in="textured" in2="SourceGraphic" operator="in"/>
</filter>
"""

# Carving: a dark edge below right, a light edge above left, from the shape's own alpha.
CARVE_FILTER = """
<filter id="carve" x="-10%" y="-10%" width="120%" height="120%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="{blur}" result="soft"/>
  <feOffset in="soft" dx="{depth}" dy="{depth}" result="down"/>
  <feOffset in="soft" dx="-{depth}" dy="-{depth}" result="up"/>
  <feFlood flood-color="#3a2410" flood-opacity="0.75"/>
  <feComposite in2="down" operator="in" result="shade"/>
  <feFlood flood-color="#fff2d0" flood-opacity="0.6"/>
  <feComposite in2="up" operator="in" result="shine"/>
  <feMerge><feMergeNode in="shade"/><feMergeNode in="shine"/>
    <feMergeNode in="SourceGraphic"/></feMerge>
</filter>
"""

GLOW_FILTER = """
<filter id="glow" x="-50%" y="-50%" width="200%" height="200%">
  <feGaussianBlur in="SourceGraphic" stdDeviation="{blur}"/>
</filter>
"""


def document(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n<defs>%s%s</defs>\n%s\n</svg>\n'
            % (width, height, width, height, GRADIENTS, defs, body))


def stone_defs(frequency=0.045, seed=7, relief=2.2):
    return STONE_FILTER.format(frequency=frequency, seed=seed, relief=relief)


def carve_defs(depth=1.5, blur=1.0):
    return CARVE_FILTER.format(depth=depth, blur=blur)


def glow_defs(blur=2.0):
    return GLOW_FILTER.format(blur=blur)


def number(value):
    text = "%.2f" % value
    return text.rstrip("0").rstrip(".") if "." in text else text


def points_text(points):
    return " ".join("%s,%s" % (number(x), number(y)) for x, y in points)


def polar_outline(corners, scale):
    """Corners given as (degrees clockwise from straight up, length) become picture points."""
    return [(math.sin(math.radians(angle)) * length * scale,
             -math.cos(math.radians(angle)) * length * scale) for angle, length in corners]


def mix(colour_a, colour_b, t):
    a = [int(colour_a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(colour_b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(a, b))


def gem(points, stone, rim=GOLD[1], table_scale=0.52):
    """A cut gem of the outline (points around its centre): a facet per edge, shaded by how it
    faces the light, a table in the middle, a gold rim and a glint."""
    light, dark = STONES[stone]
    count = len(points)
    table = [(x * table_scale, y * table_scale) for x, y in points]
    parts = []
    for i in range(count):
        a, b = points[i], points[(i + 1) % count]
        edge_x, edge_y = b[0] - a[0], b[1] - a[1]
        length = math.hypot(edge_x, edge_y) or 1.0
        # Outlines run clockwise on screen, so the outward normal is the edge turned left.
        normal = (edge_y / length, -edge_x / length)
        facing = normal[0] * LIGHT[0] + normal[1] * LIGHT[1]
        shade = mix(dark, light, 0.5 + 0.45 * facing)
        parts.append('<polygon points="%s" fill="%s"/>'
                     % (points_text([a, b, table[(i + 1) % count], table[i]]), shade))
    parts.append('<polygon points="%s" fill="%s"/>' % (points_text(table), mix(dark, light, 0.7)))
    parts.append('<polygon points="%s" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                 'stroke-width="0.8"/>' % points_text(table))
    parts.append('<polygon points="%s" fill="none" stroke="%s" stroke-width="1.6" '
                 'stroke-linejoin="round"/>' % (points_text(points), rim))
    parts.append('<polygon points="%s" fill="none" stroke="%s" stroke-width="0.6" '
                 'stroke-linejoin="round"/>' % (points_text(points), GOLD[3]))
    glint_x, glint_y = table[0][0] * 0.3 - 2, table[0][1] * 0.3 - 2
    parts.append('<ellipse cx="%s" cy="%s" rx="2.4" ry="1.3" fill="#ffffff" opacity="0.8" '
                 'transform="rotate(-35 %s %s)"/>'
                 % (number(glint_x), number(glint_y), number(glint_x), number(glint_y)))
    return "\n".join(parts)
