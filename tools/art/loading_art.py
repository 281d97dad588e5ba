#!/usr/bin/env python3
"""Draws the loading screen's pictures into content/Art/Loading (run from the repository root).

Backdrop.png: the evening-sky gradient behind the loading screen.
StickFigure.png: the stick figure tumbling over the title, white with a dark outline.
Plain Python (zlib) so it runs anywhere the build runs.
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path("content/Art/Loading")


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def lerp(a, b, t):
    return a + (b - a) * t


def backdrop():
    stops = [(0.0, (24, 32, 74)), (0.55, (58, 86, 160)), (1.0, (122, 196, 222))]
    width, height = 8, 512
    rows = []
    for y in range(height):
        t = y / (height - 1)
        for i in range(len(stops) - 1):
            if stops[i][0] <= t <= stops[i + 1][0]:
                a, b = stops[i], stops[i + 1]
                u = (t - a[0]) / (b[0] - a[0])
                c = [round(lerp(a[1][k], b[1][k], u)) for k in range(3)]
                break
        rows.append((c + [255]) * width)
    write_png(OUT / "Backdrop.png", width, height, rows)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / length2))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def stick_figure():
    width, height = 360, 400
    head = (196, 92, 46)  # centre x, y, radius
    # A tumbling pose: hips up-right, one arm flung out, legs kicking.
    neck, hips = (178, 140), (150, 250)
    limbs = [
        (neck, hips),
        (neck, (110, 118)), ((110, 118), (62, 70)),      # left arm up and out
        (neck, (238, 176)), ((238, 176), (300, 150)),    # right arm flung
        (hips, (96, 300)), ((96, 300), (60, 370)),       # left leg
        (hips, (196, 312)), ((196, 312), (262, 348)),    # right leg kicking
    ]
    stroke, outline = 15.0, 6.0
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            d = min(segment_distance(px, py, *a, *b) for a, b in limbs)
            dh = abs(math.hypot(px - head[0], py - head[1]) - head[2] + stroke / 2) - stroke / 2
            dh_fill = math.hypot(px - head[0], py - head[1]) - head[2]
            body = min(d - stroke / 2, dh)
            edge = min(body, dh_fill) - outline
            # coverage of the white stroke and of the dark outline, antialiased over one pixel
            white = max(0.0, min(1.0, 0.5 - body))
            face = max(0.0, min(1.0, 0.5 - dh_fill)) * (1 - white)
            dark = max(0.0, min(1.0, 0.5 - edge))
            if white > 0 or face > 0:
                r, g, b = (255, 255, 255) if white >= face else (255, 214, 102)
                cov = max(white, face)
                a = cov + dark * (1 - cov)
                if a > 0:
                    r = round((r * cov + 20 * dark * (1 - cov)) / a)
                    g = round((g * cov + 24 * dark * (1 - cov)) / a)
                    b = round((b * cov + 48 * dark * (1 - cov)) / a)
                row += [r, g, b, round(a * 255)]
            else:
                row += [20, 24, 48, round(dark * 235)]
        rows.append(row)
    write_png(OUT / "StickFigure.png", width, height, rows)


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    backdrop()
    stick_figure()
