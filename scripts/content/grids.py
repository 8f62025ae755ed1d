"""The seven tilings of the board, as the game lays them out: where each cell primitive lies
(relative to the board's origin, in pixels), which primitive kind it is and at what angle. The
data generator uses them to place the pieces' cells and the glyphs' primitives, which the game
reads back from the files rather than computing."""

import math

# The game's own value of a degree, so that border kites fall the way the game's do.
DEGREES_TO_RADIANS = 0.017453292

NAMES = ["Kites", "Miniamonds", "Diponominoes", "Cairoes", "Polypons", "Equillaterals",
         "Rhombuses"]

# columns, rows, primitives per cell, column pitch, row pitch, odd-row shift
DIMENSIONS = [
    (10, 11, 6, 56.0, 48.44, 28.0),
    (8, 14, 6, 76.16, 38.36, 38.08),
    (7, 12, 7, 84.0, 42.0, 42.0),
    (9, 16, 4, 63.28, 31.64, 31.64),
    (11, 12, 6, 48.44, 42.0, 42.0),
    (7, 21, 6, 84.0, 24.36, 42.0),
    (11, 12, 3, 48.44, 42.0, 24.36),
]

# The primitives of a cell of the grids that list them: kind, angle, offset from the cell point.
CELLS = {
    1: [("Triangle Equillateral", 180, (0, 32.48)), ("Triangle Equillateral", 0, (0, 16.24)),
        ("Square", 75, (-19.32, 5.04)), ("Triangle Equillateral", 30, (-8.12, -14.0)),
        ("Triangle Equillateral", 90, (8.12, -14.0)), ("Square", 15, (19.32, 5.04))],
    2: [("Triangle Isosceles A", 180, (0, 32.76)), ("Square B", 0, (0, 11.2)),
        ("Triangle Isosceles A", 270, (-21.56, 11.2)), ("Rhombus B", 0, (-21.0, -9.8)),
        ("Triangle Isosceles A", 0, (0, -10.36)), ("Rhombus B", 90, (21.0, -9.8)),
        ("Triangle Isosceles A", 90, (21.56, 11.2))],
    3: [("Pentagon", 0, (0, -10.64)), ("Pentagon", 270, (20.72, 0)),
        ("Pentagon", 180, (0, 10.64)), ("Pentagon", 90, (-20.72, 0))],
    4: [("Triangle Isosceles B", 300, (-18.2, -10.5)), ("Triangle Isosceles B", 120, (-6.062, -3.5)),
        ("Triangle Isosceles B", 240, (6.062, -3.5)), ("Triangle Isosceles B", 60, (18.2, -10.5)),
        ("Triangle Isosceles B", 0, (0, 7.0)), ("Triangle Isosceles B", 180, (0, 21.0))],
    6: [("Rhombus", 0, (0, 14.0)), ("Rhombus", 120, (-12.04, -7.0)),
        ("Rhombus", 240, (12.04, -7.0))],
}

# The grids whose cells are diamonds of two halves: the W of each half's other half.
DIAMOND_HALVES = {4: {0: 1, 1: 0, 2: 3, 3: 2, 4: 5, 5: 4}}

# The grids whose one primitive turns about the cell point, a sixth of a turn per W.
TURNED = {0: ("Kite", 20.72), 5: ("Triangle Equillateral B", 16.24)}


def grid_type(name):
    return NAMES.index(name)


def cell_point(grid, u, v):
    dims = DIMENSIONS[grid]
    return (u * dims[3] + (dims[5] if v % 2 else 0.0), v * dims[4])


def place(grid, u, v, w):
    """(kind, angle, (x, y)) of the cell primitive, or None where the tiling has none."""
    columns, rows, per_cell, column_pitch, row_pitch, _ = DIMENSIONS[grid]
    if not (0 <= u < columns and 0 <= v < rows and 0 <= w < per_cell):
        return None
    x, y = cell_point(grid, u, v)
    if grid in TURNED:
        kind, radius = TURNED[grid]
        turn = w * 60.0
        a = turn * DEGREES_TO_RADIANS
        at = (x + radius * math.sin(a), y - radius * math.cos(a))
        # Kites that would stick out of the board are not part of the tiling.
        if grid == 0 and not (0 <= at[0] <= (columns - 1) * column_pitch and
                              0 <= at[1] <= (rows - 1) * row_pitch):
            return None
        return kind, 180.0 + turn, at
    kind, angle, (dx, dy) = CELLS[grid][w]
    return kind, float(angle), (x + dx, y + dy)


def cell_primitives(grid, u, v):
    """The W of every primitive the tiling has in cell (U, V)."""
    return [w for w in range(DIMENSIONS[grid][2]) if place(grid, u, v, w) is not None]


# The turn step of each grid, in degrees: the angles at which its pieces can match.
TURN_STEPS = [60, 30, 90, 90, 60, 60, 60]

# The outline of each primitive kind (corners as degrees clockwise from straight up and lengths
# in shape widths) and its rotational symmetry order.
KINDS = {
    "Kite": ("0:.74 104.2:.516 180:.415 255.8:.516", 1),
    "Triangle Equillateral": ("0:.58 120:.58 240:.58", 3),
    "Square": ("0:.71 90:.71 180:.71 270:.71", 4),
    "Triangle Isosceles A": ("0:.73 118.4:.568 241.6:.568", 1),
    "Square B": ("45:.707 135:.707 225:.707 315:.707", 4),
    "Rhombus B": ("45:1.061 135:.354 225:1.061 315:.354", 2),
    "Pentagon": ("0:.506 72.3:.593 148.2:.453 211.8:.453 287.7:.593", 1),
    "Triangle Isosceles B": ("0:.25 106.1:.901 253.9:.901", 1),
    "Triangle Equillateral B": ("0:.58 120:.58 240:.58", 3),
    "Rhombus": ("0:.5 90:.866 180:.5 270:.866", 2),
}


def corners(kind):
    """[(angle, length)] of the kind's outline."""
    pairs = []
    for pair in KINDS[kind][0].split():
        angle, _, length = pair.partition(":")
        pairs.append((float(angle), float(length)))
    return pairs
