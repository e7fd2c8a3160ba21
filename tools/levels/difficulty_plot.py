#!/usr/bin/env python3
"""The difficulty curve of the catalogue: one PNG of the bot's measure over levels 1 to 48.

    tools/levels/difficulty_plot.py [--out FILE.png] [--svg FILE.svg] BOT_OUTPUT...

Each BOT_OUTPUT holds zv-bot's JSON lines (one per window size), for example made by

    for n in $(seq 1 48); do
        ./build/release/zv-bot --out /tmp/sol data/resources/levels/level$n.tmx > /tmp/bot/level$n.json
    done

The bot's "difficulty" is the share of the shots it sampled that won, so it falls as a level gets
harder; the plot shows 1 - share (up: harder), one line per window size, the four worlds shaded.
The PNG is drawn from an SVG by rsvg-convert (or ImageMagick's convert): no plotting library.
"""
import argparse
import json
import re
import shutil
import subprocess
import sys
import tempfile

WORLDS = ["Earth", "Moon", "Mars", "Jupiter"]
SHADES = ["#e8f0fb", "#eeeeee", "#fbe9e2", "#f6f0dc"]
SHAPES = {"960x540": ("#1f5fbf", "16:9 (960 x 540)"), "640x480": ("#d2691e", "4:3 (640 x 480)")}
LEVELS = 48


def read(paths):
    """{window: {level: difficulty}}; a line that is not the bot's is skipped with a note."""
    found = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if not line.startswith("{"):
                    continue
                try:
                    d = json.loads(line)
                    level = int(re.fullmatch(r"level(\d+)\.tmx", d["map"]).group(1))
                    found.setdefault(d["window"], {})[level] = float(d["difficulty"])
                except (ValueError, KeyError, AttributeError, TypeError):
                    print(f"{path}:{number}: not a line of zv-bot's output, skipped", file=sys.stderr)
    return found


def svg(found):
    w, h = 1240, 560
    left, right, top, bottom = 80, 30, 60, 70
    pw, ph = w - left - right, h - top - bottom

    def x(level):
        return left + (level - 0.5) / LEVELS * pw

    def y(hardness):
        return top + (1 - hardness) * ph

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" font-family="DejaVu Sans, sans-serif">',
           f'<rect width="{w}" height="{h}" fill="white"/>']
    for i, name in enumerate(WORLDS):
        x0, x1 = x(i * 12 + 0.5), x(i * 12 + 12.5)
        out.append(f'<rect x="{x0:.1f}" y="{top}" width="{x1 - x0:.1f}" height="{ph}" fill="{SHADES[i]}"/>')
        out.append(f'<text x="{(x0 + x1) / 2:.1f}" y="{top - 12}" font-size="18" text-anchor="middle" '
                   f'fill="#333">{name}</text>')
    for k in range(11):
        v = k / 10
        out.append(f'<line x1="{left}" x2="{left + pw}" y1="{y(v):.1f}" y2="{y(v):.1f}" stroke="#ccc" '
                   f'stroke-width="{1.2 if k % 5 == 0 else 0.6}"/>')
        out.append(f'<text x="{left - 8}" y="{y(v) + 5:.1f}" font-size="13" text-anchor="end">{v:.1f}</text>')
    for level in range(1, LEVELS + 1):
        out.append(f'<text x="{x(level):.1f}" y="{top + ph + 20}" font-size="12" text-anchor="middle" '
                   f'font-weight="{"bold" if level % 12 == 0 else "normal"}">{level}</text>')
    out.append(f'<text x="{left + pw / 2}" y="{h - 20}" font-size="15" text-anchor="middle">level '
               f'(bold: each world\'s set piece)</text>')
    out.append(f'<text transform="translate(22 {top + ph / 2}) rotate(-90)" font-size="15" text-anchor="middle">'
               f'1 - share of sampled shots that won (up: harder)</text>')
    for window, (colour, label) in SHAPES.items():
        points = found.get(window, {})
        # One polyline per world: the curve restarts with each world's opener.
        for world in range(4):
            run = [(lv, 1 - points[lv]) for lv in range(world * 12 + 1, world * 12 + 13) if lv in points]
            if len(run) > 1:
                path = " ".join(f"{x(lv):.1f},{y(v):.1f}" for lv, v in run)
                out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2.2"/>')
            for lv, v in run:
                out.append(f'<circle cx="{x(lv):.1f}" cy="{y(v):.1f}" r="4" fill="{colour}"/>')
    for i, (window, (colour, label)) in enumerate(SHAPES.items()):
        lx = left + 20 + i * 230
        out.append(f'<line x1="{lx}" x2="{lx + 30}" y1="{top + 22}" y2="{top + 22}" stroke="{colour}" stroke-width="3"/>')
        out.append(f'<text x="{lx + 38}" y="{top + 27}" font-size="14">{label}</text>')
    missing = [lv for lv in range(1, LEVELS + 1) if not all(lv in found.get(s, {}) for s in SHAPES)]
    if missing:
        out.append(f'<text x="{left + pw - 10}" y="{top + 27}" font-size="13" text-anchor="end" fill="#a00">'
                   f'no bot figure for level {", ".join(map(str, missing))}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n", missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default="difficulty.png")
    parser.add_argument("--svg", help="also keep the SVG here")
    parser.add_argument("inputs", nargs="+")
    args = parser.parse_args()
    text, missing = svg(read(args.inputs))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(text)
        source = f.name
    if args.svg:
        shutil.copyfile(source, args.svg)
    if shutil.which("rsvg-convert"):
        command = ["rsvg-convert", "-o", args.out, source]
    elif shutil.which("convert"):
        command = ["convert", source, args.out]
    else:
        sys.exit("difficulty_plot.py: neither rsvg-convert nor convert is installed to turn the SVG into a PNG")
    if subprocess.run(command).returncode != 0:
        sys.exit(f"difficulty_plot.py: {command[0]} could not write {args.out}")
    print(f"{args.out}: {LEVELS - len(missing)} of {LEVELS} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
