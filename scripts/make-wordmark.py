#!/usr/bin/env python3
"""Draws the Orvalle wordmark as two single-colour SVG documents.

The plain mark is only measured (its ink box); the block mark is the one drawn.
Geometry the drawing code relies on:
  block ink top  = plain ink top + 18.72
  block ink width = 5.34371 x plain ink height
  block ink height = plain ink height
Every shape is a filled polygon in pure black, outer contours clockwise and holes
counter-clockwise, so the default non-zero fill gives the intended holes.
"""
import math, os, sys

def area(poly):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1])) / 2

def oriented(poly, clockwise):
    # y grows downwards, so a positive shoelace area is clockwise on screen
    return poly if (area(poly) > 0) == clockwise else poly[::-1]

def ring(cx, cy, rxo, ryo, rxi, ryi, a0=0.0, a1=360.0, n=48):
    steps = max(2, int(round(n * (a1 - a0) / 360.0)))
    angles = [math.radians(a0 + (a1 - a0) * k / steps) for k in range(steps + 1)]
    if a1 - a0 >= 360.0:
        angles = angles[:-1]
        outer = [(cx + rxo * math.cos(a), cy - ryo * math.sin(a)) for a in angles]
        inner = [(cx + rxi * math.cos(a), cy - ryi * math.sin(a)) for a in angles]
        return [oriented(outer, True), oriented(inner, False)]
    outer = [(cx + rxo * math.cos(a), cy - ryo * math.sin(a)) for a in angles]
    inner = [(cx + rxi * math.cos(a), cy - ryi * math.sin(a)) for a in reversed(angles)]
    return [oriented(outer + inner, True)]

def rect(x0, y0, x1, y1):
    return [oriented([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], True)]

def poly(*pts, hole=False):
    return [oriented(list(pts), not hole)]

# ---- block letters, cap height 40, stroke 8 -------------------------------------------
H, T = 40.0, 8.0

def block_O(w=30.0, c=7.0):
    return (poly((c, 0), (w - c, 0), (w, c), (w, H - c), (w - c, H), (c, H), (0, H - c), (0, c))
            + poly((T + 3, T), (w - T - 3, T), (w - T, T + 3), (w - T, H - T - 3),
                   (w - T - 3, H - T), (T + 3, H - T), (T, H - T - 3), (T, T + 3), hole=True))

def block_R(w=28.0):
    return (rect(0, 0, T, H)
            + poly((0, 0), (w - 6, 0), (w, 6), (w, 18), (w - 6, 24), (0, 24))
            + poly((T, T), (w - T, T), (w - T, 24 - T), (T, 24 - T), hole=True)
            + poly((10, 24), (19, 24), (w, H), (w - 9, H)))

def block_V(w=30.0):
    return poly((0, 0), (9, 0), (15, 28), (21, 0), (w, 0), (20, H), (10, H))

def block_A(w=30.0):
    return (poly((10, 0), (20, 0), (w, H), (21, H), (19.25, 33), (10.75, 33), (9, H), (0, H))
            + poly((15, 16), (17.25, 25), (12.75, 25), hole=True))

def block_L(w=22.0):
    return poly((0, 0), (T, 0), (T, H - T), (w, H - T), (w, H), (0, H))

def block_E(w=22.0):
    return poly((0, 0), (w, 0), (w, T), (T, T), (T, 16), (w - 3, 16), (w - 3, 24), (T, 24),
                (T, H - T), (w, H - T), (w, H), (0, H))

# ---- plain letters: capital O and ascenders 40 high, x-height 22, stroke 3 -------------
def plain_O():
    return ring(17, 20, 17, 20, 14, 17)

def plain_r():
    return rect(0, 18, 3, 40) + ring(12, 29, 9, 11, 6, 8, 95, 170, 24)

def plain_v():
    return poly((0, 18), (3.2, 18), (8, 36), (12.8, 18), (16, 18), (9.6, 40), (6.4, 40))

def plain_a():
    return ring(8, 29, 8, 11, 5, 8) + rect(13, 18, 16, 40)

def plain_l():
    return rect(0, 0, 3, 40)

def plain_e():
    return ring(8, 29, 8, 11, 5, 8, 0, 320) + rect(1, 27.5, 15, 30.5)

def layout(letters, x0, y0, gap):
    # one list of contours per letter, so each letter's holes share its path
    placed, x = [], x0
    for shape, width in letters:
        placed.append([[(px + x, py + y0) for px, py in c] for c in shape])
        x += width + gap
    return placed

def bounds(letters):
    xs = [p[0] for l in letters for c in l for p in c]
    ys = [p[1] for l in letters for c in l for p in c]
    return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)

def svg(letters, w, h):
    def fmt(v):
        s = f"{v:.4f}".rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    paths = []
    for l in letters:
        d = " ".join("M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in c) + " Z" for c in l)
        paths.append(f'  <path fill="#000000" d="{d}"/>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + "\n".join(paths) + "\n</svg>\n")

def main(out):
    plain = layout([(plain_O(), 34), (plain_r(), 12), (plain_v(), 16), (plain_a(), 16),
                    (plain_l(), 3), (plain_l(), 3), (plain_e(), 16)], 10, 10, 4)
    px, py, pw, ph = bounds(plain)
    widths = [30, 28, 30, 30, 22, 22, 22]
    gap = (5.34371 * ph - sum(widths)) / 6
    block = layout([(block_O(), 30), (block_R(), 28), (block_V(), 30), (block_A(), 30),
                    (block_L(), 22), (block_L(), 22), (block_E(), 22)], 10, py + 18.72, gap)
    bx, by, bw, bh = bounds(block)
    print(f"plain {px:.4f} {py:.4f} {pw:.4f} {ph:.4f}; block {bx:.4f} {by:.4f} {bw:.4f} {bh:.4f}")
    with open(os.path.join(out, "Orvalle-wordmark.svg"), "w") as f:
        f.write(svg(plain, int(math.ceil(px + pw + 10)), 60))
    with open(os.path.join(out, "Orvalle-block-wordmark.svg"), "w") as f:
        f.write(svg(block, int(math.ceil(bx + bw + 10)), 80))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
