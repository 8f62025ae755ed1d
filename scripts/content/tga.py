"""Turns the PNG that the rasteriser writes into the run-length coded TGA that the game reads.

The game's images are premultiplied ("blended with black"): colour channels are scaled by alpha,
and a clear pixel is 0,0,0,0. An image without translucency is written with 24 bits, where the
game takes black for clear, so black becomes the nearest grey. Rows are
stored top first, and no run packet crosses the end of a row, as the game's reader demands.
"""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
RGBA_COLOUR_TYPE = 6
RGB_COLOUR_TYPE = 2
TGA_RUN_LENGTH_TRUE_COLOUR = 10
TGA_TOP_ROW_FIRST = 0x20
TGA_ALPHA_BITS = 8
MAX_PACKET_PIXELS = 128
NEAREST_TO_BLACK = bytes((1, 1, 1))


class ImageError(Exception):
    pass


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    to_left, to_up, to_up_left = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    if to_left <= to_up and to_left <= to_up_left:
        return left
    return up if to_up <= to_up_left else up_left


def _unfilter(rows_data, width, height, channels):
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    position = 0
    for _ in range(height):
        kind = rows_data[position]
        row = bytearray(rows_data[position + 1:position + 1 + stride])
        position += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                up_left = previous[i - channels] if i >= channels else 0
                row[i] = (row[i] + _paeth(left, previous[i], up_left)) & 0xFF
        elif kind != 0:
            raise ImageError("unknown PNG row filter %d" % kind)
        rows.append(bytes(row))
        previous = row
    return rows


def read_png(data):
    """Answers (width, height, rows of RGBA bytes) of an 8-bit, non-interlaced RGB(A) PNG."""
    if not data.startswith(PNG_SIGNATURE):
        raise ImageError("not a PNG")
    position = len(PNG_SIGNATURE)
    header = None
    compressed = bytearray()
    while position + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ImageError("PNG without a header")
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or interlace or colour_type not in (RGBA_COLOUR_TYPE, RGB_COLOUR_TYPE):
        raise ImageError("unsupported PNG form")
    channels = 4 if colour_type == RGBA_COLOUR_TYPE else 3
    rows = _unfilter(zlib.decompress(bytes(compressed)), width, height, channels)
    if channels == 3:
        rows = [b"".join(row[i:i + 3] + b"\xff" for i in range(0, len(row), 3)) for row in rows]
    return width, height, rows


def premultiplied_pixels(row, with_alpha):
    """The row as a list of TGA pixels (B, G, R[, A]) with colour scaled by alpha."""
    pixels = []
    for i in range(0, len(row), 4):
        red, green, blue, alpha = row[i], row[i + 1], row[i + 2], row[i + 3]
        if alpha == 0:
            red = green = blue = 0
        elif alpha < 255:
            red, green, blue = ((c * alpha + 127) // 255 for c in (red, green, blue))
        if with_alpha:
            pixel = bytes((blue, green, red, alpha))
        else:
            # Without alpha, black is what the game reads as clear.
            pixel = bytes((blue, green, red)) if red | green | blue else NEAREST_TO_BLACK
        pixels.append(pixel)
    return pixels


def encode_row(pixels):
    """Run-length packets for one row: repeats of two or more equal pixels, else literals."""
    out = bytearray()
    i = 0
    count = len(pixels)
    while i < count:
        run = 1
        while i + run < count and run < MAX_PACKET_PIXELS and pixels[i + run] == pixels[i]:
            run += 1
        if run >= 2:
            out.append(0x80 | (run - 1))
            out += pixels[i]
            i += run
            continue
        start = i
        while i < count and i - start < MAX_PACKET_PIXELS:
            if i + 1 < count and pixels[i + 1] == pixels[i]:
                break
            i += 1
        out.append(i - start - 1)
        for pixel in pixels[start:i]:
            out += pixel
    return bytes(out)


def encode_tga(width, height, rows):
    """A type-10 TGA of the RGBA rows: 32 bits when any pixel is translucent, else 24."""
    if not 0 < width < 0x10000 or not 0 < height < 0x10000:
        raise ImageError("image size out of range")
    with_alpha = any(row[i] != 255 for row in rows for i in range(3, len(row), 4))
    if with_alpha and not any(row[i] for row in rows for i in range(3, len(row), 4)):
        raise ImageError("image is wholly clear")
    bits = 32 if with_alpha else 24
    descriptor = TGA_TOP_ROW_FIRST | (TGA_ALPHA_BITS if with_alpha else 0)
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, TGA_RUN_LENGTH_TRUE_COLOUR, 0, 0, 0, 0, 0,
                         width, height, bits, descriptor)
    body = b"".join(encode_row(premultiplied_pixels(row, with_alpha)) for row in rows)
    return header + body


def png_to_tga(png_bytes):
    width, height, rows = read_png(png_bytes)
    return encode_tga(width, height, rows)
