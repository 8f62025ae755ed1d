"""A primitive kind of the board: its outline, the piece of one cell that it stands for, and
its gem, drawn from the same outline so that picture and shape always agree.

    name:   the kind's name
    points: corners as angle:length (degrees clockwise from straight up, in shape widths)
    order:  rotational symmetry order
    step:   the turn step of the kind's grid, in degrees
    cell:   grid type, U, V, W of one cell of the kind
    centre: that cell's centre on the board, in pixels
    stone:  the gem's stone
"""

import math

import art
from templates.objects import object_text, sequence_properties

SHAPE_WIDTH = 28.0  # pixels per shape width
MARGIN = 2


def corners_of(record):
    corners = []
    for pair in record.need("points").split():
        angle, _, length = pair.partition(":")
        corners.append((float(angle), float(length)))
    return corners


def gem_picture(record):
    outline = art.polar_outline(corners_of(record), SHAPE_WIDTH)
    half_width = math.ceil(max(abs(x) for x, _ in outline)) + MARGIN
    half_height = math.ceil(max(abs(y) for _, y in outline)) + MARGIN
    body = '<g transform="translate(%d %d)">\n%s\n</g>' % (
        half_width, half_height, art.gem(outline, record.need("stone")))
    return art.document(2 * half_width, 2 * half_height, body)


def expand(record):
    name = record.need("name")
    sequence = "Gems/" + name
    piece = "Single " + name
    grid, u, v, w = (int(x) for x in record.numbers("cell"))
    centre_x, centre_y = record.numbers("centre")
    step = record.number("step")
    points = [("Point", "CParvelPrimitivePoint", ["Angle=%g" % a, "Length=%g" % l])
              for a, l in corners_of(record)]
    yield ("Resources/ShapePrimitiveStyleSheets/%s.ParvelShapePrimitiveStyleSheet" % name,
           object_text("CPropParvelShapePrimitiveStyleSheet", [
               "Shape Sequence=" + sequence,
               ("Points", "Array", points),
               "Corresponding Shape Style=" + piece,
               "Rotational Symmetry Order=%d" % int(record.number("order")),
           ]))
    angles = ["Matching Angle=%g" % (i * step) for i in range(int(round(360 / step)))]
    yield ("Resources/ShapeStyleSheets/%s.ParvelShapeStyleSheet" % piece,
           object_text("CPropParvelShapeStyleSheet", [
               "Center Sequence=" + sequence,
               "Offset To Origin=%g,%g" % (round(centre_x / SHAPE_WIDTH, 5),
                                           round(centre_y / SHAPE_WIDTH, 5)),
               ("Primitives", "Array", [("Primitive", "CParvelPrimitive", [
                   "Grid Type=%d" % grid, "Grid Position U=%d" % u,
                   "Grid Position V=%d" % v, "Grid Position W=%d" % w])]),
               ("Matching Angles", "Array", angles),
           ]))
    folder = "Resources/Gems/-%s/" % name
    yield folder + "Properties.txt", sequence_properties("Crop Clor 0=0")
    yield folder + "Gem.svg", gem_picture(record)
