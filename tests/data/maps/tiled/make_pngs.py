"""Writes the tile pictures of the map fixtures (plain zlib + struct, no imaging library).

Every tile shows its own colour with a white top-left quarter and a grey top-right quarter,
so that each of the eight flips and turns of a tile looks different. The margin and the
spacing between tiles are magenta: a tile rectangle that is off by a pixel shows it."""
import struct
import sys
import zlib

WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
MAGENTA = (255, 0, 255, 255)
COLOURS = [(200, 40, 40, 255), (40, 160, 40, 255), (40, 40, 200, 255), (200, 160, 40, 255),
           (40, 160, 160, 255), (160, 40, 160, 255), (100, 60, 20, 255), (20, 20, 20, 255)]


def write_png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def tile_pixel(colour, size, x, y):
    half = size // 2
    if y < half:
        return WHITE if x < half else GREY
    return colour


def sheet(path, size, columns, rows, margin, spacing, first_colour):
    width = 2 * margin + columns * size + (columns - 1) * spacing
    height = 2 * margin + rows * size + (rows - 1) * spacing

    def pixel(x, y):
        cx, cy = x - margin, y - margin
        if cx < 0 or cy < 0:
            return MAGENTA
        column, tx = divmod(cx, size + spacing)
        row, ty = divmod(cy, size + spacing)
        if column >= columns or row >= rows or tx >= size or ty >= size:
            return MAGENTA
        return tile_pixel(COLOURS[(first_colour + row * columns + column) % len(COLOURS)], size, tx, ty)

    write_png(path, width, height, pixel)


if __name__ == "__main__":
    root = sys.argv[1]
    sheet(root + "/tiles.png", 8, 4, 2, 1, 1, 0)           # 37 x 19: margin 1, spacing 1
    sheet(root + "/big.png", 16, 1, 1, 0, 0, 4)            # one 16 x 16 tile
    sheet(root + "/tilesets/ext.png", 8, 2, 2, 0, 0, 2)    # beside its .tsx
    sheet(root + "/searchpath/bare.png", 8, 2, 2, 0, 0, 5)  # found through the search paths
