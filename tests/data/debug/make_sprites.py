#!/usr/bin/env python3
"""Writes the sprite fixtures of this folder: flat pictures the size of their bodies' shapes."""
import struct
import zlib


def save_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x + 0.5, height - y - 0.5)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


CLEAR = (0, 0, 0, 0)


def bordered(inside, edge_distance, fill, border, width=2):
    """pixel(x, y) with y up from the bottom: fill inside, border within `width` of the edge."""
    def pixel(x, y):
        if not inside(x, y):
            return CLEAR
        return border if edge_distance(x, y) < width else fill
    return pixel


# box.png: 48 x 32, the box of half extents 24 x 16 points.
save_png("box.png", 48, 32, bordered(lambda x, y: True, lambda x, y: min(x, y, 48 - x, 32 - y),
                                    (60, 100, 200, 255), (30, 50, 110, 255)))

# circle.png: 40 x 40, the circle of radius 20 points.
def circle_edge(x, y):
    return 20 - ((x - 20) ** 2 + (y - 20) ** 2) ** 0.5


save_png("circle.png", 40, 40, bordered(lambda x, y: circle_edge(x, y) >= 0, circle_edge,
                                       (230, 140, 40, 255), (140, 70, 10, 255)))

# polygon.png: 48 x 45, the house-shaped pentagon of polygon.xml (metres x 32, centred).
PENTAGON = [(-24, -22.4), (24, -22.4), (24, 6.4), (0, 22.4), (-24, 6.4)]


def pentagon_edge(x, y):
    px, py = x - 24, y - 22.5
    nearest = None
    for (ax, ay), (bx, by) in zip(PENTAGON, PENTAGON[1:] + PENTAGON[:1]):
        ex, ey = bx - ax, by - ay
        length = (ex * ex + ey * ey) ** 0.5
        d = (ex * (py - ay) - ey * (px - ax)) / length  # > 0 left of the edge: inside (CCW)
        nearest = d if nearest is None else min(nearest, d)
    return nearest


save_png("polygon.png", 48, 45, bordered(lambda x, y: pentagon_edge(x, y) >= 0, pentagon_edge,
                                        (60, 170, 80, 255), (20, 90, 30, 255)))

# ground.png: 640 x 24, the static strip along the bottom.
save_png("ground.png", 640, 24, bordered(lambda x, y: True, lambda x, y: min(y, 24 - y),
                                        (110, 110, 120, 255), (70, 70, 80, 255)))
