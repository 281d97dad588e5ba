#!/usr/bin/env python3
"""Draws the in-game UI icons (head-up display and win popup) as PNG files.

The icons are white shapes on transparent pixels, so one file serves every button colour (the
prefab's Image tints it); the few pictures with their own colours (the figure's head, the gift,
the star and the ribbon) are drawn in colour. Shapes are signed distance fields sampled 4x4 per
pixel, so edges are smooth at any size the canvas draws them.

    tools/ui_art/make_ui_art.py [output folder]   (default: content/Sprites/UI)
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel side


def write_png(path, width, height, rgba):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(rgba[y * width * 4:(y + 1) * width * 4])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- distance functions (x, y in 0..1, y down) -------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py = x - ax, y - ay
        vx, vy = bx - ax, by - ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * h, py - vy * h) - r
    return d


def polygon(points):
    """Convex or concave polygon (even-odd), exact distance."""
    def d(x, y):
        best = 1e9
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            px, py = x - ax, y - ay
            h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * h, py - vy * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, thickness, start_deg, end_deg):
    """A ring sector from start to end angle (degrees, clockwise on screen from +x)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)

    def d(x, y):
        ang = math.atan2(y - cy, x - cx) % (2 * math.pi)
        lo, hi = a0 % (2 * math.pi), a1 % (2 * math.pi)
        within = lo <= ang <= hi if lo <= hi else (ang >= lo or ang <= hi)
        if within:
            return abs(math.hypot(x - cx, y - cy) - r) - thickness
        ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - thickness
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


# --- rendering -------------------------------------------------------------------------------

def render(size, layers):
    """layers: list of (distance function, (r, g, b, a)), painted in order."""
    px = bytearray(size * size * 4)
    for j in range(size):
        for i in range(size):
            r = g = b = a = 0.0
            for (fn, col) in layers:
                cover = 0
                for sy in range(SS):
                    for sx in range(SS):
                        x = (i + (sx + 0.5) / SS) / size
                        y = (j + (sy + 0.5) / SS) / size
                        if fn(x, y) <= 0:
                            cover += 1
                if cover == 0:
                    continue
                ca = col[3] / 255.0 * cover / (SS * SS)
                # "over" compositing, straight alpha
                out_a = ca + a * (1 - ca)
                if out_a > 0:
                    r = (col[0] * ca + r * a * (1 - ca)) / out_a
                    g = (col[1] * ca + g * a * (1 - ca)) / out_a
                    b = (col[2] * ca + b * a * (1 - ca)) / out_a
                a = out_a
            k = (j * size + i) * 4
            px[k:k + 4] = bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
    return px


WHITE = (255, 255, 255, 255)
INK = (34, 34, 44, 255)


def icon_back():
    head = polygon([(0.18, 0.5), (0.5, 0.2), (0.5, 0.8)])
    shaft = box(0.6, 0.5, 0.22, 0.1, 0.05)
    return [(union(head, shaft), WHITE)]


def icon_restart():
    ring = arc(0.5, 0.52, 0.27, 0.075, 300, 240)
    tip = polygon([(0.47, 0.08), (0.75, 0.27), (0.45, 0.42)])
    return [(union(ring, tip), WHITE)]


def icon_skip():
    a = polygon([(0.14, 0.24), (0.48, 0.5), (0.14, 0.76)])
    b = polygon([(0.46, 0.24), (0.8, 0.5), (0.46, 0.76)])
    bar = box(0.85, 0.5, 0.05, 0.26, 0.03)
    return [(union(a, b, bar), WHITE)]


def icon_home():
    roof = polygon([(0.5, 0.12), (0.9, 0.48), (0.1, 0.48)])
    body = box(0.5, 0.63, 0.29, 0.23, 0.03)
    door = box(0.5, 0.74, 0.085, 0.13, 0.03)
    return [(subtract(union(roof, body), door), WHITE)]


def icon_shop():
    # A T-shirt: the skins are what the shop sells.
    shirt = polygon([(0.33, 0.16), (0.42, 0.16), (0.5, 0.24), (0.58, 0.16), (0.67, 0.16),
                     (0.92, 0.33), (0.82, 0.5), (0.72, 0.44), (0.72, 0.86), (0.28, 0.86),
                     (0.28, 0.44), (0.18, 0.5), (0.08, 0.33)])
    return [(shirt, WHITE)]


def icon_ad():
    # The small badge on the skip button: a play sign in a rounded frame, "watch an ad".
    frame = subtract(box(0.5, 0.5, 0.42, 0.32, 0.1), box(0.5, 0.5, 0.32, 0.22, 0.05))
    play = polygon([(0.42, 0.36), (0.64, 0.5), (0.42, 0.64)])
    return [(union(frame, play), WHITE)]


def figure_head():
    face = circle(0.5, 0.5, 0.4)
    return [
        (circle(0.5, 0.5, 0.46), INK),
        (face, (255, 255, 255, 255)),
        (circle(0.37, 0.44, 0.05), INK),
        (circle(0.63, 0.44, 0.05), INK),
        (arc(0.5, 0.52, 0.18, 0.028, 30, 150), INK),
    ]


def gift():
    box_body = box(0.5, 0.64, 0.33, 0.25, 0.04)
    lid = box(0.5, 0.36, 0.38, 0.09, 0.04)
    red = (224, 68, 82, 255)
    gold = (255, 206, 64, 255)
    return [
        (union(box_body, lid), red),
        (union(box(0.5, 0.58, 0.07, 0.35, 0.0)), gold),
        (union(circle(0.39, 0.2, 0.1), circle(0.61, 0.2, 0.1)), gold),
        (union(circle(0.39, 0.2, 0.045), circle(0.61, 0.2, 0.045)), red),
    ]


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for k in range(n * 2):
        r = r_out if k % 2 == 0 else r_in
        ang = -math.pi / 2 + k * math.pi / n
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def star():
    gold = (255, 200, 40, 255)
    light = (255, 236, 140, 255)
    return [
        (polygon(star_points(0.5, 0.53, 0.48, 0.21)), (196, 120, 10, 255)),
        (polygon(star_points(0.5, 0.52, 0.42, 0.18)), gold),
        (polygon(star_points(0.47, 0.48, 0.2, 0.08)), light),
    ]




ICONS = {
    "icon_back": (128, icon_back),
    "icon_restart": (128, icon_restart),
    "icon_skip": (128, icon_skip),
    "icon_home": (128, icon_home),
    "icon_shop": (128, icon_shop),
    "icon_ad": (64, icon_ad),
    "figure_head": (96, figure_head),
    "gift": (96, gift),
    "star": (160, star),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "content", "Sprites", "UI")
    os.makedirs(out, exist_ok=True)
    for name, (size, make) in ICONS.items():
        layers = make()
        write_png(os.path.join(out, name + ".png"), size, size, render(size, layers))
        print(name)


if __name__ == "__main__":
    main()
