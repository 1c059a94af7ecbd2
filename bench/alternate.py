#!/usr/bin/env python3
"""Times two commands in turn, one run of each a round, so that both meet the
machine in the same state; writes the medians and the median of the rounds'
ratios (second ÷ first) as JSON.

  alternate.py RUNS OUTPUT.json FIRST SECOND   (each command one shell word list, quoted)
"""
import json
import shlex
import statistics
import subprocess
import sys
import time


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    runs, output = int(sys.argv[1]), sys.argv[2]
    first, second = shlex.split(sys.argv[3]), shlex.split(sys.argv[4])
    timed(first)  # warm-up: the input in the page cache, the output's place taken once
    timed(second)
    rounds = [(timed(first), timed(second)) for _ in range(runs)]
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
