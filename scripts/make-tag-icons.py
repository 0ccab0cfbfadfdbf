#!/usr/bin/env python3
"""Writes the tag toolbar's icons (resources/icons/tags/*.svg) and their resource list
(resources/tag_toolbar.qrc).

Every icon is drawn here from simple shapes and short letters on a 16x16 grid, in one
palette, so the toolbar looks of a piece. Run it again after changing a drawing and commit
the SVG files it writes: the program loads them from its Qt resources.
"""

import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ICONS = ROOT / "resources" / "icons" / "tags"
QRC = ROOT / "resources" / "tag_toolbar.qrc"

INK = "#1f3b5c"      # letters and outlines
ACCENT = "#c0392b"   # the second colour of a drawing
PAPER = "#ffffff"
LINE = "#6b7b8c"     # thin lines standing for text
FONT = "DejaVu Sans, Arial, sans-serif"


def text(label, size=None, y=None, colour=INK, weight="bold", style="normal", x=8,
         decoration=""):
    """A short label centred on x."""
    if size is None:
        size = {1: 13, 2: 10, 3: 7.5}.get(len(label), 6)
    if y is None:
        y = 8 + size * 0.36
    extra = f' text-decoration="{decoration}"' if decoration else ""
    label = label.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (f'<text x="{x}" y="{y:.2f}" font-family="{FONT}" font-size="{size}" '
            f'font-weight="{weight}" font-style="{style}" fill="{colour}" '
            f'text-anchor="middle"{extra}>{label}</text>')


def rect(x, y, w, h, fill=PAPER, stroke=INK, width=1, radius=0):
    r = f' rx="{radius}"' if radius else ""
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}"{r} fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{width}"/>')


def line(x1, y1, x2, y2, colour=LINE, width=1):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def lines_at(xs, ys):
    """Horizontal text lines: xs is a list of (x1, x2), ys their heights."""
    return "".join(line(a, y, b, y) for (a, b), y in zip(xs, ys))


def page():
    """A sheet of paper with a folded corner."""
    return (f'<path d="M3.5 1.5h6l3 3v10h-9z" fill="{PAPER}" stroke="{INK}"/>'
            f'<path d="M9.5 1.5v3h3" fill="none" stroke="{INK}"/>')


def tag_tile(label, colour=INK):
    """A label inside angle brackets: markup that wraps the selection."""
    return text(label, size=7 if len(label) > 1 else 9, y=11) + \
        text("<", size=8, x=1.8, y=10.5, colour=ACCENT, weight="normal") + \
        text(">", size=8, x=14.2, y=10.5, colour=ACCENT, weight="normal")


def asp(label):
    """ASP snippets: the <% %> marks above a short word."""
    return text("<%", size=6, x=4.5, y=5.5, colour=ACCENT) + \
        text("%>", size=6, x=11.5, y=5.5, colour=ACCENT) + text(label, size=6.5, y=13.5)


ICON_BODIES = {
    # Basics
    "wizard": page() + '<path d="M8 6.5l.9 1.8 2 .3-1.45 1.4.35 2-1.8-.95-1.8.95.35-2'
              f'L5.1 8.6l2-.3z" fill="{ACCENT}"/>',
    "anchor": f'<path d="M6.5 9.5l3-3" stroke="{INK}" stroke-width="1.4"/>'
              f'<path d="M7 5l1.5-1.5a2.5 2.5 0 0 1 3.5 3.5L10.5 8.5" fill="none" '
              f'stroke="{INK}" stroke-width="1.4"/>'
              f'<path d="M9 11l-1.5 1.5a2.5 2.5 0 0 1-3.5-3.5L5.5 7.5" fill="none" '
              f'stroke="{ACCENT}" stroke-width="1.4"/>',
    "image": rect(1.5, 2.5, 13, 11) +
             f'<path d="M2 13l4-5 3 3.5 2-2 3 3.5z" fill="#3d8b4f"/>'
             f'<circle cx="11" cy="5.5" r="1.5" fill="#e0a020"/>',
    "paragraph": text("\u00b6", size=13),
    "break": text("BR", size=8, y=7) +
             f'<path d="M12.5 9v3h-8" fill="none" stroke="{ACCENT}" stroke-width="1.2"/>'
             f'<path d="M6 10l-2 2 2 2" fill="none" stroke="{ACCENT}" stroke-width="1.2"/>',
    "nbsp": text("sp", size=8, y=8) +
            f'<path d="M3 11v2.5h10V11" fill="none" stroke="{ACCENT}" stroke-width="1.2"/>',
    "align-center": lines_at([(2, 14), (4, 12), (2, 14), (5, 11)], [3, 6, 9, 12]),
    "align-right": lines_at([(2, 14), (6, 14), (2, 14), (8, 14)], [3, 6, 9, 12]),
    "bold": text("B", size=13),
    "italic": text("I", size=13, style="italic", weight="bold"),
    "underline": text("U", size=11, y=11) + line(3, 14, 13, 14, INK, 1.3),
    "symbol": text("\u03a9", size=12),
    "mailto": rect(1.5, 3.5, 13, 9) +
              f'<path d="M2 4l6 5 6-5" fill="none" stroke="{INK}"/>' +
              text("@", size=6, x=12.5, y=15, colour=ACCENT),
    # Fonts
    "font": text("A", size=12, x=6, y=12) + text("a", size=8, x=12.5, y=12, colour=ACCENT),
    "font-plus": text("A", size=11, x=6, y=12) + text("+", size=9, x=13, y=8, colour=ACCENT),
    "font-minus": text("A", size=11, x=6, y=12) + text("\u2212", size=9, x=13, y=8,
                                                         colour=ACCENT),
    "pre": rect(1.5, 2.5, 13, 11, fill="#f4f4f4", stroke=LINE) +
           text("pre", size=6.5, y=10, weight="normal"),
    **{f"h{n}": text(f"H{n}", size=10) for n in range(1, 7)},
    # Forms
    "form-wizard": rect(1.5, 1.5, 13, 13) + rect(3.5, 4, 9, 2.5, stroke=LINE) +
                   rect(3.5, 8.5, 9, 2.5, stroke=LINE) +
                   f'<path d="M12 11.5l.6 1.2 1.3.2-.95.9.25 1.3-1.2-.6-1.2.6.25-1.3'
                   f'-.95-.9 1.3-.2z" fill="{ACCENT}"/>',
    "textbox": rect(1.5, 4.5, 13, 7) + line(4, 6.5, 4, 9.5, INK),
    "hidden": rect(1.5, 4.5, 13, 7, stroke=LINE) +
              f'<path d="M3 8c2-3 8-3 10 0-2 3-8 3-10 0z" fill="none" stroke="{INK}"/>'
              f'<circle cx="8" cy="8" r="1.2" fill="{INK}"/>' + line(3, 12, 13, 4, ACCENT, 1.2),
    "textarea": rect(1.5, 1.5, 13, 13) + lines_at([(3.5, 10), (3.5, 12), (3.5, 8)],
                                                  [4.5, 7.5, 10.5]) +
                rect(12, 2, 2, 12, fill="#dfe4ea", stroke="none"),
    "radio": f'<circle cx="8" cy="8" r="5.5" fill="{PAPER}" stroke="{INK}"/>'
             f'<circle cx="8" cy="8" r="2.5" fill="{INK}"/>',
    "checkbox": rect(2.5, 2.5, 11, 11) +
                f'<path d="M4.5 8l2.5 2.5 4.5-5" fill="none" stroke="{ACCENT}" '
                f'stroke-width="1.6"/>',
    "combobox": rect(1.5, 4.5, 13, 7) + rect(9.5, 4.5, 5, 7, fill="#dfe4ea") +
                f'<path d="M10.5 7h3l-1.5 2z" fill="{INK}"/>',
    "submit": rect(1.5, 4.5, 13, 7, fill="#dfe4ea", radius=1.5) + text("OK", size=6, y=10.2),
    "reset": f'<path d="M12.5 8a4.5 4.5 0 1 1-1.3-3.2" fill="none" stroke="{INK}" '
             f'stroke-width="1.4"/><path d="M12.5 2v3.5H9" fill="none" stroke="{ACCENT}" '
             f'stroke-width="1.4"/>',
    # Lists
    "ul": "".join(f'<circle cx="3" cy="{y}" r="1.3" fill="{ACCENT}"/>' for y in (4, 8, 12)) +
          lines_at([(6, 14)] * 3, [4, 8, 12]),
    "ol": text("1", size=4.5, x=3, y=5.5, colour=ACCENT) +
          text("2", size=4.5, x=3, y=9.5, colour=ACCENT) +
          text("3", size=4.5, x=3, y=13.5, colour=ACCENT) + lines_at([(6, 14)] * 3, [4, 8, 12]),
    "li": f'<circle cx="3" cy="8" r="1.6" fill="{ACCENT}"/>' + text("LI", size=8, x=10),
    "dl": text("DL", size=6, x=5, y=5.5) + lines_at([(3, 10), (6, 14), (6, 12)], [8, 11, 14]),
    "dt": text("DT", size=10),
    "dd": text("DD", size=9),
    "menu": lines_at([(2, 14)] * 3, [4, 8, 12]) +
            rect(1.5, 1.5, 13, 13, fill="none", stroke=INK),
    # Tables
    "table": rect(1.5, 2.5, 13, 11) + line(1.5, 6.2, 14.5, 6.2, INK) +
             line(1.5, 9.8, 14.5, 9.8, INK) + line(6, 2.5, 6, 13.5, INK) +
             line(10.3, 2.5, 10.3, 13.5, INK),
    "tr": text("TR", size=9, y=7.5) + rect(1.5, 10.5, 13, 4, fill=ACCENT, stroke=INK),
    "th": text("TH", size=9, y=7.5) + rect(1.5, 10.5, 13, 4, fill="#dfe4ea", stroke=INK) +
          line(6, 10.5, 6, 14.5, INK) + line(10.3, 10.5, 10.3, 14.5, INK),
    "td": text("TD", size=9, y=7.5) + rect(1.5, 10.5, 13, 4) +
          rect(6, 10.5, 4.3, 4, fill=ACCENT, stroke=INK),
    # Javascript
    "script": tag_tile("JS"),
    "document-write": text("d.w", size=7, y=7) + lines_at([(3, 13)], [12]) +
                      text("(", size=7, x=2, y=14, colour=ACCENT, weight="normal") +
                      text(")", size=7, x=14, y=14, colour=ACCENT, weight="normal"),
    "script-date": rect(2.5, 3.5, 11, 10) + rect(2.5, 3.5, 11, 3, fill=ACCENT) +
                   line(5, 2, 5, 4.5, INK) + line(11, 2, 11, 4.5, INK) +
                   text("JS", size=5.5, y=12, weight="bold"),
    # ASP
    "asp-start": text("<%", size=10),
    "asp-finish": text("%>", size=10),
    "asp-include": asp("#inc"),
    "asp-if": asp("if"),
    "asp-ifelse": asp("if/el"),
    "asp-end": asp("end"),
    "asp-write": asp("R.W"),
    "asp-form": asp("R.F"),
    "asp-query": asp("R.Q"),
    "asp-db": f'<ellipse cx="8" cy="4" rx="5.5" ry="2" fill="#dfe4ea" stroke="{INK}"/>'
              f'<path d="M2.5 4v8c0 1.1 2.5 2 5.5 2s5.5-.9 5.5-2V4" fill="#dfe4ea" '
              f'stroke="{INK}"/><path d="M2.5 8c0 1.1 2.5 2 5.5 2s5.5-.9 5.5-2" fill="none" '
              f'stroke="{INK}"/>',
}


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" '
            f'viewBox="0 0 16 16">{body}</svg>\n')


def main():
    ICONS.mkdir(parents=True, exist_ok=True)
    for old in ICONS.glob("*.svg"):
        if old.stem not in ICON_BODIES:
            old.unlink()
    for name, body in sorted(ICON_BODIES.items()):
        (ICONS / f"{name}.svg").write_text(svg(body), encoding="utf-8")
    files = "".join(f"    <file>icons/tags/{name}.svg</file>\n" for name in sorted(ICON_BODIES))
    QRC.write_text('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/">\n'
                   f"{files}  </qresource>\n</RCC>\n", encoding="utf-8")


if __name__ == "__main__":
    main()
