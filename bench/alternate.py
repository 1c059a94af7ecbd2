#!/usr/bin/env python3
"""Times two commands in turn, one run of each a round, so that both meet the
machine in the same state; writes the medians and the median of the rounds'
ratios (second ÷ first) as JSON.

  alternate.py RUNS OUTPUT.json FIRST SECOND [PREPARE]   (each one shell word list, quoted)

PREPARE runs, untimed, before each timed run: removing what the commands write,
as hyperfine's --prepare does in bench/run, so that no run pays for freeing the
file an earlier one left.
"""
import json
import shlex
import statistics
import subprocess
import sys
import time


def timed(command, prepare=None):
    if prepare:
        subprocess.run(prepare, check=True)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    runs, output = int(sys.argv[1]), sys.argv[2]
    first, second = shlex.split(sys.argv[3]), shlex.split(sys.argv[4])
    prepare = shlex.split(sys.argv[5]) if len(sys.argv) > 5 else None
    timed(first, prepare)  # warm-up: the input in the page cache
    timed(second, prepare)
    rounds = [(timed(first, prepare), timed(second, prepare)) for _ in range(runs)]
    result = {
        "first": statistics.median(a for a, _ in rounds),
        "second": statistics.median(b for _, b in rounds),
        "ratio": statistics.median(b / a for a, b in rounds),
        "ratios": [b / a for a, b in rounds],
    }
    with open(output, "w", encoding="utf-8") as f:
        json.dump(result, f)


if __name__ == "__main__":
    main()
