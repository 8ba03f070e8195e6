#!/usr/bin/env python3
"""Compares rendering benchmarks of two or more builds by interleaved rounds in one run: each
round runs every build once (the order turned round every other round), so that the shared
machine's load falls on all of them alike. Prints, per benchmark, each build's median over the
rounds of the benchmark's median frame time (median_ms) and CPU time per frame (cpu_ms), and
their ratios to the first build.

With --medians, for benchmarks that repeat themselves (PlayFrame): each build's median over
the rounds of the benchmark's own median of its repetitions, and its ratio to the first build.

usage: tools/interleave_bench.py [--rounds N] [--filter REGEX] [--medians] NAME=BINARY NAME=BINARY ...
Each run is under xvfb-run when there is no display."""
import argparse
import os
import re
import statistics
import subprocess
from collections import defaultdict

ROW = re.compile(r"^(\S+?)/real_time\s.*?cpu_ms=([0-9.]+).*?median_ms=([0-9.]+)", re.M)
MEDIAN = re.compile(r"^(\S+?)/repeats:\d+/(?:manual|real)_time_median\s+([0-9.]+) (\S+)", re.M)


def run_medians(binary, pattern):
    command = [binary, "--benchmark_filter=" + pattern]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1600x24"] + command
    out = subprocess.run(command, capture_output=True, text=True, check=False).stdout
    return [(m.group(1), float(m.group(2)), m.group(3)) for m in MEDIAN.finditer(out)]


def run(binary, pattern):
    command = [binary, "--benchmark_filter=" + pattern, "--benchmark_min_time=0.1"]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1600x24"] + command
    out = subprocess.run(command, capture_output=True, text=True, check=False).stdout
    return [(m.group(1), float(m.group(3)), float(m.group(2))) for m in ROW.finditer(out)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--filter", default="^RenderFrame/")
    parser.add_argument("--medians", action="store_true", help="repeated benchmarks' medians")
    parser.add_argument("builds", nargs="+", help="NAME=BINARY")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    if args.medians:
        return medians(args, builds)
    frame, cpu = defaultdict(list), defaultdict(list)
    loads = []
    for r in range(args.rounds):
        for name, binary in builds if r % 2 == 0 else builds[::-1]:
            loads.append(float(open("/proc/loadavg").read().split()[0]))
            for bench, median_ms, cpu_ms in run(binary, args.filter):
                frame[(bench, name)].append(median_ms)
                cpu[(bench, name)].append(cpu_ms)
    print(f"{args.rounds} rounds, load {min(loads):.0f} to {max(loads):.0f}")
    first = builds[0][0]
    for bench in sorted({k[0] for k in frame}, key=lambda n: [int(p) if p.isdigit() else p for p in n.split("/")]):
        line = f"{bench:20s}"
        for name, _ in builds:
            if not frame[(bench, name)]:
                continue
            f = statistics.median(frame[(bench, name)])
            c = statistics.median(cpu[(bench, name)])
            line += f"  {name} {f:6.2f} ms, cpu {c:5.2f} ms"
            if name != first:
                line += (f" (x{statistics.median(frame[(bench, first)]) / f:.2f},"
                         f" cpu x{statistics.median(cpu[(bench, first)]) / c:.2f})")
        print(line)


def natural(name):
    return [int(p) if p.isdigit() else p for p in name.split("/")]


def medians(args, builds):
    times, units, loads = defaultdict(list), {}, []
    for r in range(args.rounds):
        for name, binary in builds if r % 2 == 0 else builds[::-1]:
            loads.append(float(open("/proc/loadavg").read().split()[0]))
            for bench, value, unit in run_medians(binary, args.filter):
                times[(bench, name)].append(value)
                units[bench] = unit
    loads.append(float(open("/proc/loadavg").read().split()[0]))
    print(f"{args.rounds} rounds, load {min(loads):.0f} to {max(loads):.0f}")
    first = builds[0][0]
    for bench in sorted({k[0] for k in times}, key=natural):
        line = f"{bench:20s}"
        for name, _ in builds:
            if not times[(bench, name)]:
                continue
            t = statistics.median(times[(bench, name)])
            line += f"  {name} {t:8.2f} {units[bench]}"
            if name != first and times[(bench, first)]:
                line += f" (x{t / statistics.median(times[(bench, first)]):.3f})"
        print(line)


if __name__ == "__main__":
    main()
