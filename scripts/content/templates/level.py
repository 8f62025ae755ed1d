"""Levels, the sets that hold them, the play sets they play with and the meta shapes they offer.

A play set record:
    play set: its name
    grid:     the grid's name
    pieces:   its piece kinds of several cells, separated by ","; the grid's pieces of one cell
              are always added, so that every glyph can be filled

A meta shape record, a figure of pieces of one cell that the player may lay on the board:
    meta shape: its name
    grid:       the grid's name
    cells:      the cells of the figure as "U V W", separated by ";"; each is a piece of one
                cell, at the angle and place the cell has on the board
    scale:      the size the figure is shown at (0.6 by default)

A level record. Its lines are read in order: a "glyph" line starts the level's next glyph, and
the keys marked (glyph) belong to the glyph named last (the first glyph needs no "glyph" line):
    level:    its name
    set:      the level set it belongs to, in the order the table gives the levels
    play set: the play set it plays with
    glyph:    starts another glyph, filled after the ones before it
    text:     (glyph) the words revealed when the glyph is filled (at most 32)
    help:     (glyph) a short line shown at the top of the board while the glyph is played,
              where a level tells what is new in it
    row:      (glyph) one row of the glyph's picture, a character a cell: "." for none, "#" for
              a cell to fill once, a digit for a cell to fill that many times. The first row is
              row 0 of the grid (or "top:" rows lower); odd rows lie half a cell to the right.
    paint:    (glyph) the colours of the revealed picture, a row for each "row" and a letter for
              each cell: l lapis, t turquoise, c carnelian, m malachite, a amethyst, y amber,
              j jasper, o obsidian, s sand; "." or a missing letter takes "stone:"
    picture:  (glyph) in place of "row" and "paint": one row of a picture laid over the whole
              board, whose rows and characters share the board's height and width equally; a
              primitive of the grid is part of the glyph when its centre falls on a character
              other than ".". A paint letter gives its colour, in capitals two layers deep; "#"
              is a cell of "stone:" and a digit one of that many layers. On a grid whose rows
              overlap, a primitive that would overlap one of the rows above is left out.
    stone:    (glyph) the colour of the cells that "paint" leaves open (amber by default)
    top:      (glyph) the grid row of the first "row" (0 by default)
    left:     (glyph) the grid column of the first character (0 by default)
    reveal:   (glyph) the transition from the filled board to the revealed picture: "alpha",
              "burn" (default), "flip", "glow", "laser worm", "scroll" or "waterfall", then
              optionally "| Key=value; ..." for its properties
    next:     (glyph) the transition from the revealed picture to the next glyph, as "reveal"
              ("flip" by default)
    rate:     how fast the belt brings pieces: "Slowest", "Slower", "Normal" (default),
              "Faster" or "Fastest"
    belt:     the belt's speed in percent (100 by default)
    worms:    the worm kinds (of Resources/worms.table) that crawl onto its board, separated
              by ","; none by default. Each kind comes at most twice at once, now and then.
    gadgets:  the gadgets beside the board that work on this level, separated by ",":
              "falcons", "trash can", "obelisk", or "none"; the others are hidden until a
              level uses them. A level without the key leaves its screen's gadgets as they are.
    trap:     the seconds of grace a full belt has before the trap starts its countdown, so
              that a newcomer who takes a piece now and then is not warned (0 by default)
    lightning: the chance in percent that a new piece carries chain lightning (0 by default)
    fold out: the chance in percent that a new piece folds out (0 by default)
    power ups: the power-up kinds (of Resources/PowerUpStyleSheets) the belt may bring and
              their weights, as "Kind weight" separated by ","; none by default
    spawn:    the seconds between two power-ups laid on the board, as "least, most"; none by
              default. Covering one with a piece sends a power-up of "power ups" to the belt.
    meta shapes: the meta shapes (records above) the level offers, in order, separated by ","
    hint:     the share of the hint eye's reach the level always gives, from 0 (default) to 1

A set "!None" without levels is always made: entry 0 of the sets stands for none. A table of
levels that lists no play set (a set of its own beside the campaign, such as the tutorial) plays
with the play sets of Resources/LevelSets/levels.table, which alone makes "!None".

A set record gives a set its place in lists and its closing entry, the unplayed level that its
last playable level unlocks:
    level set: its name
    rank:      its sort rank
    closing:   the closing entry's name

Each primitive of a glyph is written with its place on the board, which the game reads
rather than computes. Each glyph's revealed picture is drawn as the sequence
"Glyphs/<set> <level> <n>": its cells as gems set in gold, in their colours, where the pieces lay.
"""

import os

import art
import grids
from generate import TableError, find_table, read_table
from templates.objects import counted, object_text, object_text_with_ids, sequence_properties
from templates.screen import property_lines, split_top

MOST_WORDS = 32
# Worms come slowly, so that a level stays a puzzle of pieces with a pest or two on the board.
MOST_WORMS_OF_A_KIND = 2
WORM_FIRST_WAIT = 8.0
WORM_SPAWN_GAPS = (20.0, 40.0)
RATES = ("Slowest", "Slower", "Normal", "Faster", "Fastest")
BOARD_WIDTH = 540.0
BOARD_HEIGHT = 477.0
SHAPE_WIDTH = 28.0  # pixels per shape width
# Cells of a glyph may touch but not overlap by more than this, in pixels.
OVERLAP_TOLERANCE = 2.0
# Outlines closer than this touch, in pixels.
TOUCHING = 1.0
# Primitives whose centres lie farther apart than this cannot overlap, in pixels.
NEAR = 2 * SHAPE_WIDTH
NONE = "!None"
PLAY_SET_FOLDER = "Resources/ShapePlaySets/%s.ParvelShapePlaySet"
LEVEL_SET_FOLDER = "Resources/LevelSets/%s.VantrelKSR"
PLAY_SET_TABLE = os.path.join("Resources", "LevelSets", "levels.table")
PIECE_TABLE = os.path.join("Resources", "pieces.table")
META_SHAPE_FOLDER = "Resources/MetaShapes/%s.MetaShapeStyleSheet"
GLYPH_PICTURE_FOLDER = "Resources/Glyphs/-%s %s %d/"
GLYPH_PICTURE = "Glyphs/%s %s %d"
DEFAULT_META_SCALE = 0.6
GLYPH_KEYS = ("text", "help", "row", "paint", "picture", "stone", "top", "left", "reveal",
              "next")
PAINTS = {"l": "lapis", "t": "turquoise", "c": "carnelian", "m": "malachite", "a": "amethyst",
          "y": "amber", "j": "jasper", "o": "obsidian", "s": "sand"}
DEFAULT_STONE = "amber"
TRANSITIONS = {
    "alpha": ("CABAlphaTransition", []),
    "burn": ("CABBurnTransition", ["Style Sheet=Gold Fire"]),
    "flip": ("CABFlipTransition", []),
    "glow": ("CABGlowTransition", ["Style Sheet=Gold Glow"]),
    "laser worm": ("CABLaserWormTransition", []),
    "scroll": ("CABScrollTransition", []),
    "waterfall": ("CABWaterfallTransition", []),
}
DEFAULT_REVEAL = "burn"
DEFAULT_NEXT = "flip"
# Each gadget is switched on or off by the statements that its level's glyphs run as they start,
# since the play screen holds them all and keeps them from one level to the next; a gadget that
# is off is also hidden, with the props of the play screen that show it, until a level uses it.
GADGETS = {
    "falcons": ([("CStatementSetFalconGeneratorPause", "Paused=%d", True)], ["falcons"]),
    "trash can": ([("CStatementSetTrashCanEnabled", "Enable=%d", False)],
                  ["trash can", "trash can basin"]),
    "obelisk": ([("CStatementSetObeliskGrowPause", "Pause=%d", True),
                 ("CStatementSetObeliskFallPause", "Pause=%d", True)], ["obelisk"]),
}
# The most grace a level may give the trap, as the statement that gives it allows.
MOST_TRAP_GRACE = 600
# The help line, at the top of the board above the glyphs.
HELP_FONT = "Small Text"
HELP_AT = (270, 10)
HELP_WIDTH = 520


def single_pieces(grid):
    """The pieces of one cell of every kind the grid has."""
    kinds = []
    for w in range(grids.DIMENSIONS[grid][2]):
        found = grids.place(grid, 1, 1, w)
        if found is not None and found[0] not in kinds:
            kinds.append(found[0])
    return ["Single " + kind for kind in kinds]


def piece_sizes(record):
    """{piece kind: its cells} of the pieces table beside the record's table, if there is one."""
    path = find_table(record.where, PIECE_TABLE)
    if not os.path.exists(path):
        return {}
    return {r.need("name"): len(r.need("cells").split(";"))
            for template, group in read_table(path) if template == "piece" for r in group}


def priority_groups(kinds, size_of):
    """The kinds in groups of one size each, the largest first, each in the order given."""
    groups = []
    for kind in kinds:
        size = size_of(kind)
        sizes = [size_of(group[0]) for group in groups]
        if size in sizes:
            group = groups[sizes.index(size)]
            if kind not in group:
                group.append(kind)
            continue
        smaller = [i for i, other in enumerate(sizes) if other < size]
        groups.insert(smaller[0] if smaller else len(groups), [kind])
    return groups


def play_set_files(record):
    """The play set in the form that the game writes it, so that the game finds nothing to write
    back when it reads it: its piece kinds in priority groups, one for each size of piece, the
    largest first, and its grid left out when it is the first."""
    name = record.need("play set")
    grid = grid_of(record)
    pieces = [piece.strip() for piece in record.get("pieces", "").split(",") if piece.strip()]
    sizes = piece_sizes(record)
    # A single is one cell of the grid; a kind the tables do not make has no cells.
    groups = priority_groups(pieces + single_pieces(grid), lambda kind: sizes.get(
        kind, 1 if kind.startswith("Single ") else 0))
    lines = ["Grid for Set=" + grids.NAMES[grid]] if grid != 0 else []
    lines.append(("Priority Groups", "Array", counted([
        ("Priority Group", "CPropParvelShapePriorityGroup", [
            ("Shape Style Sheets", "Array",
             counted(["Shape Style Sheet=" + kind for kind in group]))])
        for group in groups])))
    return PLAY_SET_FOLDER % name, object_text("CPropParvelShapePlaySet", lines)


def grid_of(record):
    try:
        return grids.grid_type(record.need("grid"))
    except ValueError:
        raise TableError("%s: no grid '%s'" % (record.where, record["grid"]))


def cell_triples(record):
    triples = []
    for part in record.need("cells").split(";"):
        try:
            u, v, w = (int(x) for x in part.split())
        except ValueError:
            raise TableError("%s: '%s' is not a cell U V W" % (record.where, part.strip()))
        triples.append((u, v, w))
    return triples


def meta_shape_file(record):
    """A figure of pieces of one cell, each at its cell's angle, offset from the first."""
    name = record.need("meta shape")
    grid = grid_of(record)
    placed = []
    for u, v, w in cell_triples(record):
        found = grids.place(grid, u, v, w)
        if found is None:
            raise TableError("%s: the grid has no cell %d %d %d" % (record.where, u, v, w))
        placed.append(found)
    origin = placed[0][2]
    shapes = [("Shape", "CParvelMetaShapeElement", [
        "Shape Type=Single " + kind, "Shape Angle=%g" % angle,
        "Shape Offset=%g,%g" % (round(x - origin[0], 4), round(y - origin[1], 4))])
        for kind, angle, (x, y) in placed]
    return META_SHAPE_FOLDER % name, object_text("CParvelMetaShapeStyleSheet", [
        "Shape Scale=%g" % record.number("scale", DEFAULT_META_SCALE),
        ("Shapes", "Array", shapes)])


class Glyph:
    """The lines of one glyph of a level record, in their order."""

    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.values = {}
        self.rows = []
        self.paints = []
        self.pictures = []

    def add(self, key, value):
        if key == "row":
            self.rows.append(value)
        elif key == "paint":
            self.paints.append(value)
        elif key == "picture":
            self.pictures.append(value)
        else:
            self.values[key] = value

    def number(self, key):
        try:
            return int(float(self.values.get(key, 0)))
        except ValueError:
            raise TableError("%s: '%s' is not a number" % (self.where, key))


def glyphs_of(record):
    glyphs = [Glyph(record.need("level"), record.where)]
    for key, value, where in record.lines:
        if key == "glyph":
            glyphs.append(Glyph(value, where))
        elif key in GLYPH_KEYS:
            glyphs[-1].add(key, value)
    return glyphs


def glyph_primitives(glyph, grid):
    """(U, V, W, depth, (x, y), stone) of every primitive the glyph covers."""
    if glyph.pictures:
        return pictured_primitives(glyph, grid)
    top = glyph.number("top")
    left = glyph.number("left")
    fallback = glyph.values.get("stone", DEFAULT_STONE)
    if fallback not in art.STONES:
        raise TableError("%s: no stone '%s'" % (glyph.where, fallback))
    primitives = []
    for row, text in enumerate(glyph.rows):
        paint = glyph.paints[row] if row < len(glyph.paints) else ""
        for column, mark in enumerate(text):
            if mark == ".":
                continue
            if mark != "#" and not mark.isdigit():
                raise TableError("%s: row %d holds '%s'" % (glyph.where, row, mark))
            letter = paint[column] if column < len(paint) else "."
            if letter != "." and letter not in PAINTS:
                raise TableError("%s: paint row %d holds '%s'" % (glyph.where, row, letter))
            stone = PAINTS.get(letter, fallback)
            depth = 1 if mark == "#" else int(mark)
            u, v = left + column, top + row
            cells = grids.cell_primitives(grid, u, v)
            if not cells:
                raise TableError("%s: the grid has no cell %d %d" % (glyph.where, u, v))
            for w in cells:
                _, _, (x, y) = grids.place(grid, u, v, w)
                if not (0 <= x <= BOARD_WIDTH and 0 <= y <= BOARD_HEIGHT):
                    raise TableError("%s: cell %d %d lies off the board" % (glyph.where, u, v))
                primitives.append((u, v, w, depth, (x, y), stone))
    if not primitives:
        raise TableError("%s: an empty glyph" % glyph.where)
    refuse_overlaps(glyph, grid, primitives)
    return primitives


def picture_mark(glyph, stone, mark):
    """(depth, stone) of a character of a picture, or None for none."""
    if mark == ".":
        return None
    if mark == "#":
        return 1, stone
    if mark.isdigit() and mark != "0":
        return int(mark), stone
    if mark.lower() in PAINTS:
        return (2 if mark.isupper() else 1), PAINTS[mark.lower()]
    raise TableError("%s: a picture holds '%s'" % (glyph.where, mark))


def pictured_primitives(glyph, grid):
    stone = glyph.values.get("stone", DEFAULT_STONE)
    if stone not in art.STONES:
        raise TableError("%s: no stone '%s'" % (glyph.where, stone))
    rows = glyph.pictures
    width = max(len(row) for row in rows)
    columns, grid_rows, per_cell = grids.DIMENSIONS[grid][:3]
    primitives = []
    taken = []
    for v in range(grid_rows):
        for u in range(columns):
            for w in range(per_cell):
                found = grids.place(grid, u, v, w)
                if found is None:
                    continue
                x, y = found[2]
                if not (0 <= x < BOARD_WIDTH and 0 <= y < BOARD_HEIGHT):
                    continue
                row = rows[int(y * len(rows) / BOARD_HEIGHT)]
                column = int(x * width / BOARD_WIDTH)
                mark = picture_mark(glyph, stone, row[column] if column < len(row) else ".")
                if mark is None:
                    continue
                shape = outline(grid, u, v, w)
                if not fits_on_board(shape) or any(
                        abs(x - ox) < NEAR and abs(y - oy) < NEAR and
                        overlap(shape, other) > OVERLAP_TOLERANCE for (ox, oy), other in taken):
                    continue
                taken.append(((x, y), shape))
                primitives.append((u, v, w, mark[0], (x, y), mark[1]))
    # A primitive that touches no other of the glyph would stand alone on the board like dust.
    primitives = [primitive for primitive, (_, shape) in zip(primitives, taken)
                  if any(other is not shape and abs(primitive[4][0] - ox) < NEAR and
                         abs(primitive[4][1] - oy) < NEAR and overlap(shape, other) > -TOUCHING
                         for (ox, oy), other in taken)]
    # Where a grid's cells pair into diamonds, a half without its other half is a sliver.
    pairs = grids.DIAMOND_HALVES.get(grid)
    if pairs:
        held = {(u, v, w) for u, v, w, _, _, _ in primitives}
        primitives = [primitive for primitive in primitives
                      if (primitive[0], primitive[1], pairs[primitive[2]]) in held]
    if not primitives:
        raise TableError("%s: an empty glyph" % glyph.where)
    return primitives


def fits_on_board(shape):
    return all(0 <= x <= BOARD_WIDTH and 0 <= y <= BOARD_HEIGHT for x, y in shape)


def outline(grid, u, v, w):
    kind, angle, (x, y) = grids.place(grid, u, v, w)
    return [(x + px, y + py) for px, py in
            art.polar_outline([(a + angle, l) for a, l in grids.corners(kind)], SHAPE_WIDTH)]


def overlap(a, b):
    """How deep two convex outlines overlap, in pixels (0 or less when they are apart)."""
    least = float("inf")
    for polygon in (a, b):
        for i in range(len(polygon)):
            (x0, y0), (x1, y1) = polygon[i], polygon[(i + 1) % len(polygon)]
            length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5 or 1.0
            nx, ny = (y1 - y0) / length, (x0 - x1) / length
            a_proj = [px * nx + py * ny for px, py in a]
            b_proj = [px * nx + py * ny for px, py in b]
            least = min(least, min(max(a_proj), max(b_proj)) - max(min(a_proj), min(b_proj)))
    return least


def refuse_overlaps(glyph, grid, primitives):
    """The rows of some grids overlap their neighbours; a glyph may use only cells that do not."""
    outlines = [((u, v), (x, y), outline(grid, u, v, w)) for u, v, w, _, (x, y), _ in primitives]
    for i, (cell_a, (xa, ya), a) in enumerate(outlines):
        for cell_b, (xb, yb), b in outlines[i + 1:]:
            if (cell_a != cell_b and abs(xa - xb) < NEAR and abs(ya - yb) < NEAR and
                    overlap(a, b) > OVERLAP_TOLERANCE):
                raise TableError("%s: cells %d %d and %d %d overlap"
                                 % (glyph.where, cell_a[0], cell_a[1], cell_b[0], cell_b[1]))


def transition(glyph, key, default):
    text = glyph.values.get(key, default)
    parts = split_top(text, "|")
    name = parts[0].strip() if parts else ""
    if name not in TRANSITIONS:
        raise TableError("%s: no transition '%s'" % (glyph.where, name))
    kind, lines = TRANSITIONS[name]
    extra = property_lines(parts[1], glyph.where) if len(parts) > 1 else []
    return kind, list(lines) + extra


def glyph_script(gadgets, grace):
    """What a glyph runs as it starts: the gadgets switched, the trap given its grace (which a
    new attempt takes away); None when there is neither."""
    statements = []
    for gadget, (switches, props) in GADGETS.items() if gadgets is not None else ():
        on = gadget in gadgets
        for kind, line, inverted in switches:
            statements.append(("Statement", kind, [line % (int(not on) if inverted else int(on))]))
        for name in props:
            statements.append(("Statement", "CStatementSetPropShown",
                               ["Prop Name=" + name, "Shown=%d" % int(on)]))
    if grace:
        statements.append(("Statement", "CStatementSetTrapGrace", ["Grace=%g" % grace]))
    if not statements:
        return None
    state = ("State", "CState", ["Name=Gadgets", "When Done Goto=Stop When Done",
                                 ("Statements", "Array", statements)])
    return ("Glyph Script", "CScript", [("States", "Array", [state])])


def help_prop(text):
    return ("Prop", "CPropText", [
        "Initial Position=%d,%d" % HELP_AT, "Display Text=" + text, "Font=" + HELP_FONT,
        "Text Justification=Justify Center", "Max Text Width=%d" % HELP_WIDTH])


def glyph_object(set_name, level_name, index, glyph, grid, gadgets, grace):
    text = glyph.values.get("text", "")
    if not text.split() or len(text.split()) > MOST_WORDS:
        raise TableError("%s: the text needs 1 to %d words" % (glyph.where, MOST_WORDS))
    primitives = []
    for u, v, w, depth, (x, y), _ in glyph_primitives(glyph, grid):
        lines = ["Grid Type=%d" % grid, "Grid Position U=%d" % u, "Grid Position V=%d" % v,
                 "Grid Position W=%d" % w, "Position=%g,%g" % (round(x, 4), round(y, 4))]
        if depth != 1:
            lines.append("Playable Depth=%d" % depth)
        primitives.append(("Primitive", "CParvelPrimitive", lines))
    reveal_kind, reveal_lines = transition(glyph, "reveal", DEFAULT_REVEAL)
    next_kind, next_lines = transition(glyph, "next", DEFAULT_NEXT)
    revealed = ("Revealed Prop", "CPropFrameSequence", [
        "Initial Position=%d,%d" % picture_centre(),
        "Frame Sequence=" + GLYPH_PICTURE % (set_name, level_name, index + 1)])
    lines = ["Name=" + glyph.name, "Text To Reveal=" + text,
             ("Primitives", "Array", primitives),
             ("Reveal", reveal_kind, reveal_lines),
             ("Next Glyph", next_kind, next_lines),
             ("Revealed Props", "Array", [revealed])]
    if "help" in glyph.values:
        lines.append(("Props", "Array", [help_prop(glyph.values["help"])]))
    script = glyph_script(gadgets, grace)
    if script is not None:
        lines.append(script)
    return ("Glyph", "CPropParvelGlyphStyleSheet", lines)


def picture_size():
    """The revealed picture covers the board; its height is even, so that its centre, the hot
    spot, is a whole pixel."""
    return int(BOARD_WIDTH), int(BOARD_HEIGHT) + 1


def picture_centre():
    width, height = picture_size()
    return width // 2, height // 2


def glyph_picture(glyph, grid):
    """The revealed picture: each cell a gem of its colour, all set in one bed of gold."""
    cells = [(outline(grid, u, v, w), (x, y), stone)
             for u, v, w, _, (x, y), stone in glyph_primitives(glyph, grid)]
    bed = "\n".join('<polygon points="%s"/>' % art.points_text(points) for points, _, _ in cells)
    gems = "\n".join('<g transform="translate(%s %s)">\n%s\n</g>'
                     % (art.number(x), art.number(y),
                        art.gem([(px - x, py - y) for px, py in points], stone))
                     for points, (x, y), stone in cells)
    body = ('<g fill="url(#gold)" stroke="%s" stroke-width="6" stroke-linejoin="round">\n%s\n'
            '</g>\n<g fill="none" stroke="%s" stroke-width="2.5" stroke-linejoin="round">\n%s\n'
            '</g>\n%s' % (art.GOLD[1], bed, art.GOLD[3], bed, gems))
    width, height = picture_size()
    return art.document(width, height, body)


def list_of(record, key):
    return [part.strip() for part in record.get(key, "").split(",") if part.strip()]


def power_up_lines(record):
    lines = []
    chances = []
    for entry in list_of(record, "power ups"):
        kind, _, weight = entry.rpartition(" ")
        if not kind or not weight.isdigit():
            raise TableError("%s: '%s' is not 'Kind weight'" % (record.where, entry))
        chances.append(("Power Up Propability", "CPowerUpProbability",
                        ["Power Up=" + kind, "Appearance Probability=" + weight]))
    if chances:
        lines.append(("Power Up Propabilities", "Array", chances))
    if "spawn" in record:
        gaps = record.numbers("spawn")
        if len(gaps) != 2 or not 0 < gaps[0] <= gaps[1]:
            raise TableError("%s: 'spawn' needs the least and the most seconds" % record.where)
        lines.append(("Power Up Power Up Spawner", "CPowerUpPowerUpSpawner", [
            "Min Time Between Spawns=%g" % gaps[0], "Max Time Between Spawns=%g" % gaps[1]]))
    return lines


def percent(record, key):
    value = int(record.number(key, 0))
    if not 0 <= value <= 100:
        raise TableError("%s: '%s' is not a percentage" % (record.where, key))
    return value


def level_object(record, play_sets, meta_shapes):
    name = record.need("level")
    play_set = record.need("play set")
    if play_set not in play_sets:
        raise TableError("%s: no play set '%s'" % (record.where, play_set))
    grid = grids.grid_type(play_sets[play_set])
    gadgets = None
    if "gadgets" in record:
        gadgets = [] if record["gadgets"] == "none" else list_of(record, "gadgets")
    for gadget in gadgets or []:
        if gadget not in GADGETS:
            raise TableError("%s: no gadget '%s'" % (record.where, gadget))
    grace = record.number("trap", 0)
    if not 0 <= grace <= MOST_TRAP_GRACE:
        raise TableError("%s: 'trap' lies outside 0 to %d seconds" % (record.where,
                                                                      MOST_TRAP_GRACE))
    glyphs = [glyph_object(record.need("set"), name, i, glyph, grid, gadgets, grace)
              for i, glyph in enumerate(glyphs_of(record))]
    lines = ["Name=" + name, "Shape Set To Play=%d" % play_set_index(play_set, play_sets)]
    if "rate" in record:
        if record["rate"] not in RATES:
            raise TableError("%s: no rate '%s'" % (record.where, record["rate"]))
        lines.append("Conveyor Generate Rate=" + record["rate"])
    if "belt" in record:
        lines.append("Conveyor Belt Speed Modifier=%g" % record.number("belt"))
    metas = list_of(record, "meta shapes")
    for meta in metas:
        if meta not in meta_shapes:
            raise TableError("%s: no meta shape '%s'" % (record.where, meta))
    if metas:
        lines.append(("Metashape List", "Array", ["Metashape=" + meta for meta in metas]))
    lines.append(("Glyphs", "Array", glyphs))
    if "worms" in record:
        lines.append(worm_spawner(record))
    lines.append("Chain Lightning Chance=%d" % percent(record, "lightning"))
    lines.append("Fold Out Chance=%d" % percent(record, "fold out"))
    lines.extend(power_up_lines(record))
    if "hint" in record:
        hint = record.number("hint")
        if not 0 <= hint <= 1:
            raise TableError("%s: 'hint' lies outside 0 to 1" % record.where)
        lines.append("Forced Shape Hint Level=%g" % hint)
    return ("Level", "CPropParvelLevelStyleSheet", lines)


def worm_spawner(record):
    kinds = list_of(record, "worms")
    if not kinds:
        raise TableError("%s: 'worms' names no worm kind" % record.where)
    infos = [("Worm Type", "CWormTypeSpawnInfo",
              ["Style Sheet=" + kind, "Max to Spawn of Type=%d" % MOST_WORMS_OF_A_KIND])
             for kind in kinds]
    return ("Worm Spawner", "CWormSpawner", [
        "Initial Wait before Spawning=%g" % WORM_FIRST_WAIT,
        "Min Time Between Spawns=%g" % WORM_SPAWN_GAPS[0],
        "Max Time Between Spawns=%g" % WORM_SPAWN_GAPS[1],
        ("Info by Type", "Array", infos)])


def play_set_index(name, play_sets):
    """Its place in the play-set library, which sorts its names without regard to case."""
    return sorted(list(play_sets) + [NONE], key=str.lower).index(name)


def expand(record):
    if "play set" in record and "level" not in record:
        yield play_set_files(record)
    if "meta shape" in record:
        yield meta_shape_file(record)


def glyph_pictures(record, play_sets):
    name = record.need("level")
    grid = grids.grid_type(play_sets[record.need("play set")])
    for i, glyph in enumerate(glyphs_of(record)):
        folder = GLYPH_PICTURE_FOLDER % (record.need("set"), name, i + 1)
        yield folder + "Properties.txt", sequence_properties()
        yield folder + "Picture.svg", glyph_picture(glyph, grid)


def play_sets_of(records):
    """{play set: grid} of the play-set records."""
    return {r["play set"]: r.need("grid") for r in records
            if "play set" in r and "level" not in r}


def finish(records):
    play_sets = play_sets_of(records)
    meta_shapes = {r["meta shape"] for r in records if "meta shape" in r}
    if not play_sets:
        if records:
            shared = read_table(find_table(records[0].where, PLAY_SET_TABLE))
            play_sets = play_sets_of([r for name, group in shared if name == "level"
                                      for r in group])
    else:
        yield PLAY_SET_FOLDER % NONE, object_text("CPropParvelShapePlaySet", [])
        # Entry 0 of the level sets is where a set that has gone reads, so it must be none: a
        # game suspended in the first real set would otherwise never resume.
        yield LEVEL_SET_FOLDER % NONE, object_text_with_ids("CPropParvelLevelSet",
                                                            ["Name=" + NONE])
    sets = {}
    order = []
    for record in records:
        if "level set" in record:
            name = record["level set"]
            if name in sets:
                raise TableError("%s: the set '%s' twice" % (record.where, name))
            sets[name] = (record, [])
            order.append(name)
    names = set()
    for record in records:
        if "level" not in record:
            continue
        name = record.need("set")
        if name not in sets:
            raise TableError("%s: no level set '%s'" % (record.where, name))
        if record["level"] in names:
            raise TableError("%s: the level '%s' twice" % (record.where, record["level"]))
        names.add(record["level"])
        sets[name][1].append(level_object(record, play_sets, meta_shapes))
        yield from glyph_pictures(record, play_sets)
    for name in order:
        record, levels = sets[name]
        if not levels:
            raise TableError("%s: the set '%s' has no level" % (record.where, name))
        if "closing" in record:
            # Unlocked by the last playable level and never played: it plays with the same set.
            closing = levels[-1][2][1]
            levels.append(("Level", "CPropParvelLevelStyleSheet",
                           ["Name=" + record["closing"], closing]))
        yield LEVEL_SET_FOLDER % name, object_text("CPropParvelLevelSet", [
            "Name=" + name,
            "Sort Rank=%d" % int(record.number("rank", 0)),
            ("Levels", "Array", levels),
        ])
