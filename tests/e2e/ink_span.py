#!/usr/bin/python3
"""Checks in a screenshot that a text is drawn whole: the ink inside a region of the picture spans
at least the width the text needs in its font, so that a text cut to its first character fails.

    ink_span.py SHOT.png X Y WIDTH HEIGHT TEXT [TEXT ...]   (one region and text per group of five)

The widths are those of the bold sans serif the result labels use, 13 pixels high (advance widths of
its glyphs in em: digits and "$" 0.556, "," and "." 0.278, "(", ")" and "-" 0.333, "%" 0.889); the
drawn ink of a whole text is at least 80 % of the sum of its advances less one glyph's side bearings."""
import subprocess
import sys

EM = 13
ADVANCE = {**{d: 0.556 for d in "0123456789$"}, ",": 0.278, ".": 0.278, "(": 0.333, ")": 0.333, "-": 0.333,
           "%": 0.889, " ": 0.278, "E": 0.667, "+": 0.584}


def load(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each separated by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])


def ink_span(pixel, x0, y0, w, h):
    counts = {}
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            counts[pixel(x, y)] = counts.get(pixel(x, y), 0) + 1
    background = max(counts, key=counts.get)
    columns = [x for x in range(x0, x0 + w)
               if any(sum(abs(a - b) for a, b in zip(pixel(x, y), background)) > 90 for y in range(y0, y0 + h))]
    return (min(columns), max(columns)) if columns else None


def main():
    path, rest = sys.argv[1], sys.argv[2:]
    width, height, pixel = load(path)
    failures = 0
    for i in range(0, len(rest), 5):
        x, y, w, h = (int(v) for v in rest[i:i + 4])
        text = rest[i + 4]
        needed = 0.8 * sum(ADVANCE.get(c, 0.6) for c in text) * EM - 2
        span = ink_span(pixel, x, y, min(w, width - x), min(h, height - y))
        drawn = span[1] - span[0] + 1 if span else 0
        verdict = "whole" if drawn >= needed else "CUT"
        print(f"{text!r}: ink spans {drawn} px of at least {needed:.0f} px at {x},{y} -> {verdict}")
        failures += drawn < needed
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
