"""A piece kind of several cells of one grid: its style sheet (the cells, the centre the piece
turns about, the angles at which it can match) and its picture, the cells' gems as they lie on
the board, centred on the piece's centre.

    name:   the kind's name
    grid:   the grid's name
    cells:  U V W of each cell, separated by ";"
    stone:  the gems' stone
"""

import math

import art
import grids
from generate import TableError
from templates.objects import object_text, sequence_properties

SHAPE_WIDTH = 28.0  # pixels per shape width
MARGIN = 2
# Success a placed piece gives the obelisk for each of its cells, and a fold-out for each cell it
# adds: at a steady pace of play a level of some forty cells raises the tower to its top.
OBELISK_SUCCESS_PER_CELL = 5


def gem_picture(cells, stone):
    """cells are (kind, angle, (x, y)) about the picture's centre, which is the hot spot; each
    cell's gem is cut about its own centre."""
    outlines = [(art.polar_outline([(a + angle, l) for a, l in grids.corners(kind)], SHAPE_WIDTH),
                 x, y) for kind, angle, (x, y) in cells]
    half_width = math.ceil(max(abs(x + px) for outline, x, _ in outlines
                               for px, _ in outline)) + MARGIN
    half_height = math.ceil(max(abs(y + py) for outline, _, y in outlines
                                for _, py in outline)) + MARGIN
    body = "\n".join('<g transform="translate(%s %s)">\n%s\n</g>'
                     % (art.number(x + half_width), art.number(y + half_height),
                        art.gem(outline, stone)) for outline, x, y in outlines)
    return art.document(2 * half_width, 2 * half_height, body)


def piece_files(name, grid, cells, stone):
    """The style sheet and picture of a piece of the cells (U, V, W) of the grid."""
    placed = []
    for u, v, w in cells:
        found = grids.place(grid, u, v, w)
        if found is None:
            raise ValueError("%s: the %s grid has no cell %d %d %d" % (name, grids.NAMES[grid],
                                                                      u, v, w))
        placed.append(found)
    centre_x = sum(at[0] for _, _, at in placed) / len(placed)
    centre_y = sum(at[1] for _, _, at in placed) / len(placed)
    step = grids.TURN_STEPS[grid]
    sequence = "Pieces/" + name
    primitives = [("Primitive", "CParvelPrimitive", [
        "Grid Type=%d" % grid, "Grid Position U=%d" % u, "Grid Position V=%d" % v,
        "Grid Position W=%d" % w]) for u, v, w in cells]
    angles = ["Matching Angle=%g" % (i * step) for i in range(360 // step)]
    yield ("Resources/ShapeStyleSheets/%s.ParvelShapeStyleSheet" % name,
           object_text("CPropParvelShapeStyleSheet", [
               "Center Sequence=" + sequence,
               "Offset To Origin=%g,%g" % (round(centre_x / SHAPE_WIDTH, 5),
                                           round(centre_y / SHAPE_WIDTH, 5)),
               "Obelisk Success Placement=%g" % (len(cells) * OBELISK_SUCCESS_PER_CELL),
               "Obelisk Success Fold Out=%g" % OBELISK_SUCCESS_PER_CELL,
               ("Primitives", "Array", primitives),
               ("Matching Angles", "Array", angles),
           ]))
    folder = "Resources/Pieces/-%s/" % name
    yield folder + "Properties.txt", sequence_properties("Crop Clor 0=0")
    yield folder + "Piece.svg", gem_picture(
        [(kind, angle, (x - centre_x, y - centre_y)) for kind, angle, (x, y) in placed], stone)


def expand(record):
    name = record.need("name")
    try:
        grid = grids.grid_type(record.need("grid"))
    except ValueError:
        raise TableError("%s: no grid %s" % (record.where, record["grid"]))
    cells = [tuple(int(n) for n in part.split()) for part in record.need("cells").split(";")]
    try:
        yield from piece_files(name, grid, cells, record.need("stone"))
    except ValueError as error:
        raise TableError("%s: %s" % (record.where, error))
