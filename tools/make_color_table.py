#!/usr/bin/env python3
"""Makes the table of named colours from the X colour database.

Source: /usr/share/X11/rgb.txt, which Debian ships in the package x11-common: the X.Org file
of revision 1.3 (2000/08/17), plus one entry that the distribution adds to it (DebianRed).
The table holds one entry per colour line of the X.Org file, in the file's order (752
entries): the name is "ZARN_COLOR_" and the rgb.txt name in upper case, each space made "_"
(so "ghost white" and "GhostWhite" give two names, as they are two lines of the file), and
the colour is the line's red, green and blue, opaque.

The script rewrites the parts between the marker lines of
  include/ZARN/ZARN_color.h     one ZARN_COLOR_<NAME> macro per entry,
  beginner/9_colors.cpp         the array of names and the function filling the colours,
and fails, changing nothing, if the source is not the expected revision, if a line cannot be
read, if two entries would get the same name, or if the table misses one of its landmarks.

    tools/make_color_table.py            rewrite the generated parts
    tools/make_color_table.py --check    only tell whether they are up to date (exit 1 if not)
    tools/make_color_table.py --rgb FILE read another copy of rgb.txt
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_RGB = pathlib.Path("/usr/share/X11/rgb.txt")
REVISION = "$Xorg: rgb.txt,v 1.3 2000/08/17 19:54:00 cpqbld Exp $"
# Entries that distributions add to their copy of the file: not part of the table.
DISTRIBUTION_ENTRIES = {"DebianRed": (215, 7, 81)}
COUNT = 752
LANDMARKS = {
    0: ("ZARN_COLOR_SNOW", (255, 250, 250)),
    1: ("ZARN_COLOR_GHOST_WHITE", (248, 248, 255)),
    2: ("ZARN_COLOR_GHOSTWHITE", (248, 248, 255)),
    27: ("ZARN_COLOR_SEASHELL", (255, 245, 238)),
    39: ("ZARN_COLOR_WHITE", (255, 255, 255)),
    40: ("ZARN_COLOR_BLACK", (0, 0, 0)),
    57: ("ZARN_COLOR_GRAY", (190, 190, 190)),
    193: ("ZARN_COLOR_RED", (255, 0, 0)),
    475: ("ZARN_COLOR_RED4", (139, 0, 0)),
    476: ("ZARN_COLOR_DEEPPINK1", (255, 20, 147)),
    536: ("ZARN_COLOR_GRAY0", (0, 0, 0)),
    729: ("ZARN_COLOR_GREY96", (245, 245, 245)),
    750: ("ZARN_COLOR_LIGHT_GREEN", (144, 238, 144)),
    751: ("ZARN_COLOR_LIGHTGREEN", (144, 238, 144)),
}

HEADER = ROOT / "include" / "ZARN" / "ZARN_color.h"
EXAMPLE = ROOT / "beginner" / "9_colors.cpp"
HEADER_BEGIN = "/* DÉBUT des couleurs nommées (faites par tools/make_color_table.py : ne pas modifier) */"
HEADER_END = "/* FIN des couleurs nommées */"
NAMES_BEGIN = "// DÉBUT des noms générés par tools/make_color_table.py (ne pas modifier à la main)"
NAMES_END = "// FIN des noms générés"
COLORS_BEGIN = ("// DÉBUT des couleurs générées par tools/make_color_table.py"
                " (ne pas modifier à la main)")
COLORS_END = "// FIN des couleurs générées"

LINE = re.compile(r"^\s*(\d{1,3})\s+(\d{1,3})\s+(\d{1,3})\s+(\S(?:.*\S)?)\s*$")


class TableError(Exception):
    pass


def read_table(path):
    """Returns the list of (name, (red, green, blue)) of the X.Org file, in its order."""
    try:
        lines = path.read_text(encoding="ascii").splitlines()
    except (OSError, UnicodeDecodeError) as error:
        raise TableError(f"{path}: cannot be read ({error})")
    if not lines or lines[0].strip() != "! " + REVISION:
        first = lines[0] if lines else "(empty file)"
        raise TableError(f"{path}: expected the revision line '! {REVISION}', found '{first}'")
    table = []
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.lstrip().startswith("!"):
            continue
        match = LINE.match(line)
        if not match:
            raise TableError(f"{path}:{number}: not a colour line: {line!r}")
        red, green, blue = (int(match.group(i)) for i in (1, 2, 3))
        name = match.group(4)
        if max(red, green, blue) > 255:
            raise TableError(f"{path}:{number}: component above 255: {line!r}")
        if name in DISTRIBUTION_ENTRIES:
            if DISTRIBUTION_ENTRIES[name] != (red, green, blue):
                raise TableError(f"{path}:{number}: unexpected values for {name}")
            continue
        table.append((name, (red, green, blue)))
    return table


def macro_name(name):
    return "ZARN_COLOR_" + name.upper().replace(" ", "_")


def build_entries(table):
    """Returns the list of (macro name, rgb) and checks it."""
    entries = [(macro_name(name), rgb) for name, rgb in table]
    seen = {}
    for index, (name, _) in enumerate(entries):
        if not re.fullmatch(r"ZARN_COLOR_[A-Z0-9_]+", name):
            raise TableError(f"entry {index}: {name} is not a valid C name")
        if name in seen:
            raise TableError(f"entries {seen[name]} and {index} both give {name}")
        seen[name] = index
    if len(entries) != COUNT:
        raise TableError(f"the table has {len(entries)} entries, {COUNT} expected")
    for index, want in LANDMARKS.items():
        if entries[index] != want:
            raise TableError(f"entry {index} is {entries[index]}, {want} expected")
    return entries


def header_part(entries):
    lines = [
        HEADER_BEGIN,
        "/* Les couleurs nommées : une par entrée de la base des couleurs de X (rgb.txt, révision 1.3",
        " * de X.Org, de 2000, sans les entrées qu'ajoutent les distributions), dans son ordre.",
        " * La couleur opaque de chaque entrée s'appelle ZARN_COLOR_ suivi de son nom en majuscules,",
        " * les espaces changées en \"_\" ; les noms que la base écrit de deux façons ont les deux formes",
        " * (ZARN_COLOR_GHOST_WHITE et ZARN_COLOR_GHOSTWHITE). Ce sont des expressions constantes de",
        " * type ZARN_Color, égales à ZARN_rgba(rouge, vert, bleu, 255). */",
    ]
    for name, (red, green, blue) in entries:
        lines.append(f"#define {name} ((ZARN_Color)0xFF{red:02X}{green:02X}{blue:02X}u)")
    lines.append(HEADER_END)
    return lines


def names_part(entries, indent):
    names = [f'{indent}"{name}",' for name, _ in entries]
    return [indent + NAMES_BEGIN] + names + [indent + NAMES_END]


def colors_part(entries, indent):
    lines = [indent + COLORS_BEGIN]
    for index, (_, (red, green, blue)) in enumerate(entries):
        lines.append(f"{indent}couleur[{index}] = ZARN_rgba({red}, {green}, {blue}, 255);")
    return lines + [indent + COLORS_END]


def replace_part(text, path, begin, end, make_part):
    """Replaces the lines from the one holding `begin` to the one holding `end` (both kept,
    with the indentation of the first) by make_part(indent)."""
    lines = text.split("\n")
    starts = [i for i, line in enumerate(lines) if line.strip() == begin]
    ends = [i for i, line in enumerate(lines) if line.strip() == end]
    if len(starts) != 1 or len(ends) != 1 or ends[0] < starts[0]:
        raise TableError(f"{path}: expected one pair of marker lines '{begin}' ... '{end}'")
    start, stop = starts[0], ends[0]
    indent = lines[start][: len(lines[start]) - len(lines[start].lstrip())]
    return "\n".join(lines[:start] + make_part(indent) + lines[stop + 1:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rgb", type=pathlib.Path, default=DEFAULT_RGB, help="rgb.txt to read")
    parser.add_argument("--check", action="store_true",
                        help="only check that the generated parts are up to date")
    arguments = parser.parse_args()
    try:
        entries = build_entries(read_table(arguments.rgb))
        outputs = {}
        header = HEADER.read_text(encoding="utf-8")
        outputs[HEADER] = replace_part(header, HEADER, HEADER_BEGIN, HEADER_END,
                                       lambda indent: header_part(entries))
        example = EXAMPLE.read_text(encoding="utf-8")
        example = replace_part(example, EXAMPLE, NAMES_BEGIN, NAMES_END,
                               lambda indent: names_part(entries, indent))
        example = replace_part(example, EXAMPLE, COLORS_BEGIN, COLORS_END,
                               lambda indent: colors_part(entries, indent))
        outputs[EXAMPLE] = example
    except (TableError, OSError) as error:
        print(f"make_color_table: {error}", file=sys.stderr)
        return 1
    stale = [path for path, text in outputs.items() if path.read_text(encoding="utf-8") != text]
    if arguments.check:
        for path in stale:
            print(f"make_color_table: {path.relative_to(ROOT)} is not up to date", file=sys.stderr)
        return 1 if stale else 0
    for path in stale:
        path.write_text(outputs[path], encoding="utf-8")
        print(f"make_color_table: {path.relative_to(ROOT)} rewritten ({len(entries)} colours)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
