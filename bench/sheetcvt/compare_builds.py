#!/usr/bin/python3
"""Whole unattended sheetcvt runs of two or more builds side by side on one generated sheet.

    bench/sheetcvt/compare_builds.py [--records N] [--rounds R] [--work DIR] NAME=BUILD_DIR ...

Each BUILD_DIR is a build of the bench preset. The builds take turns within every round, the
order turned round each time, so that a busy machine weighs on all of them alike; the median
wall time of each is printed against the first. The sheet is made by the first build's
generator and kept in DIR for the next comparison.
"""
import argparse
import os
import statistics
import subprocess
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--records", type=int, default=180000)
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--work", default="/tmp/sheetcvt-compare")
    parser.add_argument("builds", nargs="+", metavar="NAME=BUILD_DIR")
    args = parser.parse_args()
    # The runs take place in the work folder: a build given relative to here is made absolute.
    builds = [(name, os.path.abspath(build))
              for name, build in (entry.split("=", 1) for entry in args.builds)]
    work = os.path.join(args.work, str(args.records))
    os.makedirs(work, exist_ok=True)
    if not os.path.exists(os.path.join(work, "sheet.txf")):
        generator = os.path.join(builds[0][1], "bench/sheetcvt/generate_sheet")
        subprocess.run([generator, str(args.records), work], check=True)

    times = {name: [] for name, _ in builds}
    for round_ in range(args.rounds):
        for name, build in builds if round_ % 2 == 0 else builds[::-1]:
            # Each run writes its files afresh, as run_bench.sh does.
            for output in ("OUT.DXF", "entity.sub"):
                if os.path.exists(os.path.join(work, output)):
                    os.remove(os.path.join(work, output))
            start = time.perf_counter()
            subprocess.run([os.path.join(build, "sheetcvt/sheetcvt"), "sheet.txf", "out.dxf", "50"],
                           cwd=work, stdout=subprocess.DEVNULL, check=True)
            times[name].append(time.perf_counter() - start)

    first = statistics.median(times[builds[0][0]])
    for name, _ in builds:
        median = statistics.median(times[name])
        print(f"{name:16s} median {median * 1000:8.1f} ms  {(median / first - 1) * 100:+6.1f}%")


if __name__ == "__main__":
    main()
