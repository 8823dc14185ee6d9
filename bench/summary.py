#!/usr/bin/env python3
"""One table of every benchmark figure: time, share of the 10 ms frame, fast/straightforward.

Times are processor time (steadier than the wall clock on a shared machine). Reads the JSON files the benchmark programs wrote (--benchmark_out). A benchmark whose name
holds "Straightforward" is the plain form of the one named without it; the fast row shows
fast time / plain time. Counters whose names end in "_us" (e.g. the median and the worst of
single computer-player updates) are figures of their own, in microseconds.
"""
import json
import re
import sys

FRAME_US = 10000.0
TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def rows_of(path):
    with open(path) as f:
        data = json.load(f)
    program = path.rsplit("/", 1)[-1].rsplit(".", 1)[0].replace("tw_bench_", "")
    out = []
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            if b.get("error_occurred"):
                out.append((program, b["name"], None, b.get("error_message", "failed")))
            continue
        scale = TO_US.get(b.get("time_unit", "ns"), 1e-3)
        name = re.sub(r"/iterations:\d+", "", b["name"])
        figures = [(k, v) for k, v in b.items() if k.endswith("_us") and isinstance(v, (int, float))]
        # A benchmark that times single steps itself shows those figures, not its whole span.
        if not figures:
            out.append((program, name, b["cpu_time"] * scale, None))
        for key, value in figures:
            out.append((program, "%s [%s]" % (name, key[:-3]), float(value), None))
    return out


def plain_name(name):
    """The straightforward form's row of a figure: "BM_X/36" -> "BM_XStraightforward/36",
    "BM_X [median]" -> "BM_XStraightforward [median]"."""
    base, bracket, figure = name.partition(" [")
    head, slash, args = base.partition("/")
    return head + "Straightforward" + slash + args + bracket + figure


def main(paths):
    rows = []
    for p in paths:
        try:
            rows.extend(rows_of(p))
        except (OSError, ValueError) as e:
            print("bench summary: cannot read %s: %s" % (p, e), file=sys.stderr)
    times = {(prog, name): t for prog, name, t, _ in rows if t is not None}
    head = ("program", "figure", "time (us)", "of 10 ms", "fast/plain")
    table = []
    for prog, name, t, error in rows:
        if t is None:
            table.append((prog, name, "skipped", error, ""))
            continue
        ratio = ""
        if "Straightforward" not in name:
            plain = times.get((prog, plain_name(name)))
            if plain:
                ratio = "%.3f" % (t / plain)
        table.append((prog, name, "%.2f" % t, "%.2f %%" % (100.0 * t / FRAME_US), ratio))
    widths = [max(len(str(r[i])) for r in [head] + table) for i in range(len(head))]
    line = "  ".join("%-*s" % (widths[i], head[i]) for i in range(len(head)))
    print(line)
    print("-" * len(line))
    for r in table:
        print("  ".join(("%-*s" if i < 2 else "%*s") % (widths[i], r[i]) for i in range(len(r))))


if __name__ == "__main__":
    main(sys.argv[1:])
