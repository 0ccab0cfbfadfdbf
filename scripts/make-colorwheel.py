#!/usr/bin/env python3
"""Writes the colour wheel picture of the colour wheel window (resources/colorwheel.svg).

A twelve-part artist's colour wheel, 429 x 398 pixels: a ring of coloured segments around an
empty centre, labelled clockwise from the top, the three primaries in capitals. Run it again
after changing the drawing and commit the SVG file: the program loads it from its Qt resources.
"""

import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "colorwheel.svg"

WIDTH, HEIGHT = 429, 398
CX, CY = WIDTH / 2, HEIGHT / 2
OUTER, INNER = 138, 70      # radii of the ring
LABEL = 151                 # radius at which the labels start
FONT = "DejaVu Sans, Arial, sans-serif"
INK = "#202020"

# Clockwise from the top: name as written on the wheel, and its colour.
SEGMENTS = [
    ("YELLOW", "#FFEF00"),
    ("Yellow Green", "#9ACD32"),
    ("Green", "#1FA843"),
    ("Blue Green", "#0E9C9A"),
    ("BLUE", "#1F4FD8"),
    ("Blue Violet", "#4B2FB0"),
    ("Violet", "#7A2BB8"),
    ("Purple", "#9B1E86"),
    ("RED", "#E2231A"),
    ("Red Orange", "#F2531C"),
    ("Orange", "#F7941D"),
    ("Yellow Orange", "#FFC20E"),
]
SPAN = 360 / len(SEGMENTS)


def point(radius, degrees):
    """A point at `radius` from the centre, `degrees` clockwise from the top."""
    angle = math.radians(degrees)
    return CX + radius * math.sin(angle), CY - radius * math.cos(angle)


def segment(index, colour):
    start, end = (index - 0.5) * SPAN, (index + 0.5) * SPAN
    ox1, oy1 = point(OUTER, start)
    ox2, oy2 = point(OUTER, end)
    ix2, iy2 = point(INNER, end)
    ix1, iy1 = point(INNER, start)
    path = (f"M {ox1:.2f} {oy1:.2f} A {OUTER} {OUTER} 0 0 1 {ox2:.2f} {oy2:.2f} "
            f"L {ix2:.2f} {iy2:.2f} A {INNER} {INNER} 0 0 0 {ix1:.2f} {iy1:.2f} Z")
    return f'<path d="{path}" fill="{colour}" stroke="#FFFFFF" stroke-width="2"/>'


def label(index, name):
    """The name outside its segment, one word a line, set away from the ring."""
    degrees = index * SPAN
    x, y = point(LABEL, degrees)
    across = math.sin(math.radians(degrees))
    anchor = "start" if across > 0.3 else "end" if across < -0.3 else "middle"
    words = name.split()
    size = 14 if name.isupper() else 12
    weight = "bold" if name.isupper() else "normal"
    line = size + 1
    height = line * len(words)
    down = -math.cos(math.radians(degrees))  # 1 at the bottom, -1 at the top
    top = y - height / 2 + down * (height / 2)
    out = []
    for n, word in enumerate(words):
        baseline = top + line * n + size * 0.8
        out.append(f'<text x="{x:.2f}" y="{baseline:.2f}" font-family="{FONT}" '
                   f'font-size="{size}" font-weight="{weight}" fill="{INK}" '
                   f'text-anchor="{anchor}">{word}</text>')
    return "\n".join(out)


def main():
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}">',
        f'<rect x="0" y="0" width="{WIDTH}" height="{HEIGHT}" fill="#FFFFFF"/>',
    ]
    parts += [segment(i, colour) for i, (_, colour) in enumerate(SEGMENTS)]
    parts.append(f'<circle cx="{CX}" cy="{CY}" r="{OUTER + 1}" fill="none" '
                 f'stroke="#808080" stroke-width="1"/>')
    parts += [label(i, name) for i, (name, _) in enumerate(SEGMENTS)]
    parts.append("</svg>")
    OUT.write_text("\n".join(parts) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
