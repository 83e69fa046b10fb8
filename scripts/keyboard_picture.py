#!/usr/bin/env python3
"""Writes the keyboard page's picture from one table of keys.

Each key is drawn in data/skin/device/keyboard.svg and gets a "key_N" button
in the "keyboard_device_key_light" panel of keyboarddevice.xml, at the same
place, so the two never drift apart. N is the keyboard's UI key index (its
zone, too); the rows follow the lighting engine's key grid: a macro column,
the main block, the navigation block and the number pad.

Run from the repository root after changing the table:
    scripts/keyboard_picture.py
"""

import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
SVG = ROOT / "data/skin/device/keyboard.svg"
XML = ROOT / "data/skin/XML/DeviceXml/keyboarddevice.xml"

WIDTH, HEIGHT = 434, 161  # the picture's size on the page
UNIT = 17.0  # one key width in pixels
LEFT = (WIDTH - 23.75 * UNIT) / 2
TOP = 31.0
FUNCTION_GAP = 0.25  # between the function row and the rest, in keys

# One row per line of keys: (UI key, width) or (None, gap), widths in keys.
# A third value makes a key taller (the pad's + and Enter).
ROWS = [
    [(None, 2.25), (0, 1), (None, 1), (1, 1), (2, 1), (3, 1), (4, 1), (None, 0.5),
     (5, 1), (6, 1), (7, 1), (8, 1), (None, 0.5), (9, 1), (10, 1), (11, 1), (12, 1),
     (None, 0.25), (13, 1), (14, 1), (15, 1)],
    [(120, 1), (None, 0.25), (21, 1)] + [(k, 1) for k in range(22, 34)] +
    [(34, 2), (None, 0.25), (35, 1), (36, 1), (37, 1), (None, 0.25),
     (38, 1), (39, 1), (40, 1), (41, 1)],
    [(121, 1), (None, 0.25), (42, 1.5)] + [(k, 1) for k in range(43, 55)] +
    [(55, 1.5), (None, 0.25), (56, 1), (57, 1), (58, 1), (None, 0.25),
     (59, 1), (60, 1), (61, 1), (119, 1, 2)],
    [(122, 1), (None, 0.25), (63, 1.75)] + [(k, 1) for k in range(64, 75)] +
    [(75, 2.25), (None, 3.5), (76, 1), (77, 1), (78, 1)],
    [(123, 1), (None, 0.25), (84, 2.25)] + [(k, 1) for k in range(85, 95)] +
    [(95, 2.75), (None, 1.25), (96, 1), (None, 1.25), (97, 1), (98, 1), (99, 1),
     (118, 1, 2)],
    [(124, 1), (None, 0.25), (105, 1.25), (106, 1.25), (107, 1.25), (108, 6.25),
     (109, 1), (125, 1), (110, 1), (111, 1), (112, 1), (None, 0.25),
     (113, 1), (114, 1), (115, 1), (None, 0.25), (116, 2), (117, 1)],
]

KEYSPOT = "file='common/ui/keyspot.svg' source='{0},0,{1},24' corner='5,5,5,5'"
# Drawn over a key whose function is not its own name.
KEYSET_MARK = "file='common/ui/keyset_mark.svg'"


def key_rects():
    """(UI key, x0, y0, x1, y1) of every key, in whole pixels."""
    rects = []
    for row, keys in enumerate(ROWS):
        top = TOP + (row + (FUNCTION_GAP if row > 0 else 0)) * UNIT
        x = 0.0
        for entry in keys:
            key, width = entry[0], entry[1]
            height = entry[2] if len(entry) > 2 else 1
            if key is not None:
                rects.append((key, round(LEFT + x * UNIT) + 1, round(top) + 1,
                              round(LEFT + (x + width) * UNIT) - 1,
                              round(top + height * UNIT) - 1))
            x += width
    return rects


def write_svg(rects):
    right = max(r[3] for r in rects)
    bottom = max(r[4] for r in rects)
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}">',
        "<!-- the keyboard seen from above; written by scripts/keyboard_picture.py -->",
        '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#22D3EE"/><stop offset="0.5" stop-color="#A78BFA"/>'
        '<stop offset="1" stop-color="#F472B6"/></linearGradient></defs>',
        f'<ellipse cx="{WIDTH / 2:g}" cy="{bottom + 12}" rx="{WIDTH / 2 - 20:g}" ry="5" '
        'fill="#22D3EE" fill-opacity="0.07"/>',
        f'<rect x="{LEFT - 8:.1f}" y="{TOP - 12:g}" width="{right - LEFT + 17:.1f}" '
        f'height="{bottom - TOP + 21:g}" rx="9" fill="#141920" stroke="#2B323D" '
        'stroke-width="2"/>',
        f'<rect x="{LEFT + 6:.1f}" y="{TOP - 8:g}" width="{right - LEFT - 11:.1f}" height="2" '
        'rx="1" fill="url(#g)" fill-opacity="0.8"/>',
    ]
    for key, x0, y0, x1, y1 in rects:
        fill = "#242C38" if key in (120, 121, 122, 123, 124) else "#1E252F"
        lines.append(f'<rect x="{x0}.5" y="{y0}.5" width="{x1 - x0 - 1}" height="{y1 - y0 - 1}" '
                     f'rx="3" fill="{fill}" stroke="#323B48"/>')
    lines.append("</svg>")
    SVG.write_text("\n".join(lines) + "\n")


def write_buttons(rects):
    rows = []
    for key, x0, y0, x1, y1 in sorted(rects):
        rows.append(
            f'                    <DeviceKeyButton name="key_{key}" userdata="light_{key}" '
            f'float="true" pos="{x0},{y0},{x1},{y1}" textcolor="#01000000" disabledtextcolor="#01000000" '
            f'hotimage="{KEYSPOT.format(24, 48)}" pushedimage="{KEYSPOT.format(48, 72)}" '
            f'selectedimage="{KEYSPOT.format(72, 96)}" '
            "lightimage=\"file='device/key_glow.svg' corner='5,5,5,5'\" "
            f'keysetimage="{KEYSET_MARK}"/>')
    text = XML.read_text()
    panel = re.compile(r'(<SelectPanel name="keyboard_device_key_light"[^>]*?)/?>'
                       r'(?:.*?</SelectPanel>)?', re.S)
    indent = "                "
    replacement = (r"\1>" + "\n" + "\n".join(rows).replace("\\", "\\\\") + "\n" + indent +
                   "</SelectPanel>")
    new_text, count = panel.subn(replacement, text, count=1)
    if count != 1:
        raise SystemExit("keyboarddevice.xml has no keyboard_device_key_light panel")
    XML.write_text(new_text)


def main():
    rects = key_rects()
    keys = [r[0] for r in rects]
    if len(keys) != len(set(keys)):
        raise SystemExit("a key is in the table twice")
    write_svg(rects)
    write_buttons(rects)
    print(f"{len(rects)} keys written")


if __name__ == "__main__":
    main()
