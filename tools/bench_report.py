#!/usr/bin/env python3
"""Turns the output of the benchmark (tools/bench.sh) into docs/performance.md: a table of the
ratios to the peers with their goals, the absolute figures, and a chart drawn by gnuplot.

    tools/bench_report.py RESULTS [--before EARLIER_RESULTS] [--output docs/performance.md]
"""
import argparse
import os
import subprocess
import sys
import tempfile


def read(path):
    """The comments, results, ratios, bounds and shared-object counts of one run."""
    run = {"comments": [], "result": [], "ratio": [], "bound": [], "objects": []}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            if line.startswith("#"):
                if not line.startswith("# kind"):
                    run["comments"].append(line[1:].strip())
                continue
            fields = line.split("\t")
            if fields[0] in run:
                run[fields[0]].append(fields[1:])
    return run


def ratio_key(r):
    return (r[0], r[1], r[2])


def goal_met(value, goal):
    if goal in ("-", ""):
        return ""
    return "yes" if float(value) <= float(goal) else "no"


def chart(after, before, svg_path):
    """A bar chart of each ratio that has a goal: ours / peer, after (and before), and the goal."""
    rows = [r for r in after["ratio"] if r[5] != "-"]
    earlier = {ratio_key(r): r for r in before["ratio"]} if before else {}
    with tempfile.NamedTemporaryFile("w", suffix=".dat", delete=False, encoding="utf-8") as data:
        groups = [r[0] for r in rows]
        for r in rows:
            label = r[0]
            if groups.count(r[0]) > 1:  # a group with several goals: say which peer
                label += " (vs %s)" % ("limit" if r[2].startswith("limit") else r[2].split()[0])
            label = label.replace('"', "'")
            b = earlier.get(ratio_key(r))
            data.write('"%s"\t%s\t%s\t%s\n' % (label, b[3] if b else "NaN", r[3], r[5]))
        data_path = data.name
    columns = "using 3:xtic(1) title 'now'"
    if before:
        columns = "using 2:xtic(1) title 'before' lc rgb '#b0b0b0', '' using 3 title 'now' lc rgb '#3070c0'"
    else:
        columns += " lc rgb '#3070c0'"
    script = f"""
set terminal svg size 1100,660 font 'DejaVu Sans,11' background rgb 'white'
set output '{svg_path}'
set title 'ZARN / peer (median of the rounds; lower is faster, 1 = as fast as the peer)'
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.9 border -1
set logscale y
set yrange [0.01:30]
set grid ytics
set xtics rotate by -35 left font ',9'
set key top left
set bmargin 13
set rmargin 14
plot '{data_path}' {columns}, \
     '' using 0:4 with points pt 7 ps 0.8 lc rgb '#d03030' title 'goal'
"""
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
    finally:
        os.unlink(data_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results")
    parser.add_argument("--before")
    parser.add_argument("--output", default="docs/performance.md")
    args = parser.parse_args()

    after = read(args.results)
    before = read(args.before) if args.before else None
    earlier = {ratio_key(r): r for r in before["ratio"]} if before else {}
    earlier_bounds = {(b[0], b[1]): b for b in before["bound"]} if before else {}
    earlier_results = {(r[0], r[1]): r for r in before["result"]} if before else {}

    out = []
    out.append("# Performance")
    out.append("")
    out.append("ZARN measured side by side with its peers (SDL2's software renderer and window surface,")
    out.append("SDL2_gfx, SDL_ttf) and with the physical limit, in one process: each run is one round of")
    out.append("every measure in a shuffled order, so that a busy machine slows both sides alike. The")
    out.append("figures are the median and the minimum over the rounds. To measure your machine:")
    out.append("")
    out.append("```sh")
    out.append("tools/bench.sh            # installs the peers, builds bench/, runs it")
    out.append("tools/bench.sh --report   # the same, then rewrites this page")
    out.append("```")
    out.append("")
    out.append("Measured on: " + "; ".join(after["comments"]) + ".")
    if before:
        out.append("The *before* column comes from a run of the same benchmark against the library")
        out.append("as it was before this work: " + "; ".join(before["comments"]) + ".")
    out.append("")
    out.append("![ZARN against its peers](performance.svg)")
    out.append("")
    out.append("## Ratios to the peers")
    out.append("")
    out.append("Ratio = ZARN's time / the peer's time for the same work: below 1, ZARN is faster.")
    out.append("")
    head = "| operation | ZARN | peer | ratio (median) | ratio (minimum) | goal (at most) | met |"
    sep = "|---|---|---|---|---|---|---|"
    if before:
        head = "| operation | ZARN | peer | before (median) | ratio (median) | ratio (minimum) | goal (at most) | met |"
        sep = "|---|---|---|---|---|---|---|---|"
    out.append(head)
    out.append(sep)
    for r in after["ratio"]:
        group, ours, peer, med, mn, goal = r
        cells = [group, "`%s`" % ours if ours.startswith("ZARN") else ours, peer]
        if before:
            b = earlier.get(ratio_key(r))
            cells.append(b[3] if b else "")
        cells += [med, mn, goal, goal_met(med, goal)]
        out.append("| " + " | ".join(cells) + " |")
    out.append("")
    if after["bound"]:
        out.append("## Absolute goals")
        out.append("")
        out.append("| operation | measure | unit | before (median) | median | minimum | goal (at most) | met |")
        out.append("|---|---|---|---|---|---|---|---|")
        for b in after["bound"]:
            group, name, unit, med, mn, goal = b
            e = earlier_bounds.get((group, name))
            out.append("| %s | `%s` | %s | %s | %s | %s | %s | %s |" % (
                group, name, unit, e[3] if e else "", med, mn, goal, goal_met(med, goal)))
        out.append("")
    if after["objects"]:
        out.append("## Shared objects loaded at the first frame")
        out.append("")
        out.append("| program | before | now |")
        out.append("|---|---|---|")
        earlier_objects = {(o[0], o[1]): o[2] for o in before["objects"]} if before else {}
        for o in after["objects"]:
            out.append("| %s | %s | %s |" % (o[1], earlier_objects.get((o[0], o[1]), ""), o[2]))
        out.append("")
    out.append("## Every measure")
    out.append("")
    out.append("| operation | subject | unit | before (median) | median | minimum | rounds |")
    out.append("|---|---|---|---|---|---|---|")
    for r in after["result"]:
        group, subject, unit, med, mn, rounds = r
        e = earlier_results.get((group, subject))
        out.append("| %s | %s | %s | %s | %s | %s | %s |" % (
            group, subject, unit, e[3] if e else "", med, mn, rounds))
    out.append("")
    out.append("Notes: the resize is timed on a fresh copy of the picture each time (the operation")
    out.append("changes its image), and the copy alone is timed too and taken off. Presents come at")
    out.append("least 20 ms apart, so that a present paced to the display's refresh is timed for its")
    out.append("own work. Start-up is timed from the exec to the first frame shown after a text was")
    out.append("rendered, by a library preloaded into both programs. The frame of the events example")
    out.append("is timed over twenty frames in a row, as a moving mouse makes the example draw them;")
    out.append("ZARN clears again only what was drawn since its last clear of the same colour.")
    out.append("")

    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    svg = os.path.join(os.path.dirname(os.path.abspath(args.output)), "performance.svg")
    try:
        chart(after, before, svg)
    except (OSError, subprocess.CalledProcessError) as e:
        print("pas de graphique (gnuplot) : %s" % e, file=sys.stderr)
    print("écrit : %s" % args.output)


if __name__ == "__main__":
    main()
