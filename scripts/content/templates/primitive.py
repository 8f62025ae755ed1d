"""A primitive kind of the board: its outline, the piece of one cell that it stands for, and
its gem, drawn from the same outline so that picture and shape always agree. The outlines and
the grids' geometry are in grids.py.

    name:   the kind's name
    cell:   grid type, U, V, W of one cell of the kind
    stone:  the gem's stone
"""

import grids
from templates.objects import counted, object_text, sequence_properties
from templates.piece import gem_picture, piece_files


def expand(record):
    name = record.need("name")
    sequence = "Gems/" + name
    piece = "Single " + name
    grid, u, v, w = (int(x) for x in record.numbers("cell"))
    stone = record.need("stone")
    points = [("Point", "CParvelPrimitivePoint", ["Angle=%g" % a, "Length=%g" % l])
              for a, l in grids.corners(name)]
    yield ("Resources/ShapePrimitiveStyleSheets/%s.ParvelShapePrimitiveStyleSheet" % name,
           object_text("CPropParvelShapePrimitiveStyleSheet", [
               "Shape Sequence=" + sequence,
               ("Points", "Array", counted(points)),
               "Corresponding Shape Style=" + piece,
               "Rotational Symmetry Order=%d" % grids.KINDS[name][1],
           ]))
    folder = "Resources/Gems/-%s/" % name
    yield folder + "Properties.txt", sequence_properties("Crop Clor 0=0")
    yield folder + "Gem.svg", gem_picture([(name, 0.0, (0.0, 0.0))], stone)
    yield from piece_files(piece, grid, [(u, v, w)], stone)
