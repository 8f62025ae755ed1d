"""Levels, the sets that hold them and the play sets they play with.

A play set record:
    play set: its name
    grid:     the grid's name
    pieces:   its piece kinds of several cells, separated by ","; the grid's pieces of one cell
              are always added, so that every glyph can be filled

A level record:
    level:    its name
    set:      the level set it belongs to, in the order the table gives the levels
    play set: the play set it plays with
    text:     the words revealed when its glyph is filled (at most 32)
    row:      one row of its glyph's picture, a character a cell: "." for none, "#" for a cell to
              fill once, a digit for a cell to fill that many times. The first row is row 0 of
              the grid (or "top:" rows lower); odd rows lie half a cell to the right.
    top:      the grid row of the first "row" (0 by default)
    left:     the grid column of the first character (0 by default)
    rate:     how fast the belt brings pieces: "Slowest", "Slower", "Normal" (default),
              "Faster" or "Fastest"
    worms:    the worm kinds (of Resources/worms.table) that crawl onto its board, separated
              by ","; none by default. Each kind comes at most twice at once, now and then.

A set "!None" without levels is always made: entry 0 of the sets stands for none. A table of
levels that lists no play set (a set of its own beside the campaign, such as the tutorial) plays
with the play sets of Resources/LevelSets/levels.table, which alone makes "!None".

A set record gives a set its place in lists and its closing entry, the unplayed level that its
last playable level unlocks:
    level set: its name
    rank:      its sort rank
    closing:   the closing entry's name

Each primitive of a glyph is written with its place on the board, which the game reads rather
than computes.
"""

import os

import grids
from generate import TableError, find_table, read_table
from templates.objects import object_text

MOST_WORDS = 32
# Worms come slowly, so that a level stays a puzzle of pieces with a pest or two on the board.
MOST_WORMS_OF_A_KIND = 2
WORM_FIRST_WAIT = 8.0
WORM_SPAWN_GAPS = (20.0, 40.0)
RATES = ("Slowest", "Slower", "Normal", "Faster", "Fastest")
BOARD_WIDTH = 540.0
BOARD_HEIGHT = 477.0
NONE = "!None"
PLAY_SET_FOLDER = "Resources/ShapePlaySets/%s.ParvelShapePlaySet"
LEVEL_SET_FOLDER = "Resources/LevelSets/%s.VantrelKSR"
PLAY_SET_TABLE = os.path.join("Resources", "LevelSets", "levels.table")


def single_pieces(grid):
    """The pieces of one cell of every kind the grid has."""
    kinds = []
    for w in range(grids.DIMENSIONS[grid][2]):
        found = grids.place(grid, 1, 1, w)
        if found is not None and found[0] not in kinds:
            kinds.append(found[0])
    return ["Single " + kind for kind in kinds]


def play_set_files(record):
    name = record.need("play set")
    grid = grid_of(record)
    pieces = [piece.strip() for piece in record.get("pieces", "").split(",") if piece.strip()]
    styles = ["Shape Style Sheet=" + piece for piece in pieces + single_pieces(grid)]
    return PLAY_SET_FOLDER % name, object_text("CPropParvelShapePlaySet", [
        "Grid for Set=" + grids.NAMES[grid],
        ("Shape Style Sheets", "Array", styles),
    ])


def grid_of(record):
    try:
        return grids.grid_type(record.need("grid"))
    except ValueError:
        raise TableError("%s: no grid '%s'" % (record.where, record["grid"]))


def glyph_primitives(record, grid):
    """(U, V, W, depth, (x, y)) of every primitive the picture covers."""
    top = int(record.number("top", 0))
    left = int(record.number("left", 0))
    primitives = []
    for row, text in enumerate(record.every("row")):
        for column, mark in enumerate(text):
            if mark == ".":
                continue
            if mark != "#" and not mark.isdigit():
                raise TableError("%s: row %d holds '%s'" % (record.where, row, mark))
            depth = 1 if mark == "#" else int(mark)
            u, v = left + column, top + row
            cells = grids.cell_primitives(grid, u, v)
            if not cells:
                raise TableError("%s: the grid has no cell %d %d" % (record.where, u, v))
            for w in cells:
                _, _, (x, y) = grids.place(grid, u, v, w)
                if not (0 <= x <= BOARD_WIDTH and 0 <= y <= BOARD_HEIGHT):
                    raise TableError("%s: cell %d %d lies off the board" % (record.where, u, v))
                primitives.append((u, v, w, depth, (x, y)))
    if not primitives:
        raise TableError("%s: an empty glyph" % record.where)
    return primitives


def level_object(record, play_sets):
    name = record.need("level")
    play_set = record.need("play set")
    if play_set not in play_sets:
        raise TableError("%s: no play set '%s'" % (record.where, play_set))
    text = record.need("text")
    if not text.split() or len(text.split()) > MOST_WORDS:
        raise TableError("%s: the text needs 1 to %d words" % (record.where, MOST_WORDS))
    grid = grids.grid_type(play_sets[play_set])
    primitives = []
    for u, v, w, depth, (x, y) in glyph_primitives(record, grid):
        lines = ["Grid Type=%d" % grid, "Grid Position U=%d" % u, "Grid Position V=%d" % v,
                 "Grid Position W=%d" % w, "Position=%g,%g" % (round(x, 4), round(y, 4))]
        if depth != 1:
            lines.append("Playable Depth=%d" % depth)
        primitives.append(("Primitive", "CParvelPrimitive", lines))
    glyph = ("Glyph", "CPropParvelGlyphStyleSheet", [
        "Name=" + name, "Text To Reveal=" + text, ("Primitives", "Array", primitives)])
    lines = ["Name=" + name, "Shape Set To Play=%d" % play_set_index(play_set, play_sets)]
    if "rate" in record:
        if record["rate"] not in RATES:
            raise TableError("%s: no rate '%s'" % (record.where, record["rate"]))
        lines.append("Conveyor Generate Rate=" + record["rate"])
    if "worms" in record:
        lines.append(worm_spawner(record))
    return ("Level", "CPropParvelLevelStyleSheet", lines + [("Glyphs", "Array", [glyph])])


def worm_spawner(record):
    kinds = [kind.strip() for kind in record["worms"].split(",") if kind.strip()]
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


def play_sets_of(records):
    """{play set: grid} of the play-set records."""
    return {r["play set"]: r.need("grid") for r in records
            if "play set" in r and "level" not in r}


def finish(records):
    play_sets = play_sets_of(records)
    if not play_sets:
        if records:
            shared = read_table(find_table(records[0].where, PLAY_SET_TABLE))
            play_sets = play_sets_of([r for name, group in shared if name == "level"
                                      for r in group])
    else:
        yield PLAY_SET_FOLDER % NONE, object_text("CPropParvelShapePlaySet", [])
        # Entry 0 of the level sets is where a set that has gone reads, so it must be none: a
        # game suspended in the first real set would otherwise never resume.
        yield LEVEL_SET_FOLDER % NONE, object_text("CPropParvelLevelSet", ["Name=" + NONE])
    sets = {}
    order = []
    for record in records:
        if "level set" in record:
            name = record["level set"]
            if name in sets:
                raise TableError("%s: the set '%s' twice" % (record.where, name))
            sets[name] = (record, [])
            order.append(name)
    for record in records:
        if "level" not in record:
            continue
        name = record.need("set")
        if name not in sets:
            raise TableError("%s: no level set '%s'" % (record.where, name))
        sets[name][1].append(level_object(record, play_sets))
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
