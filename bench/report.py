#!/usr/bin/env python3
"""Turns the timings bench/run collected into the table of ratios."""
import json
import pathlib
import platform
import os
import sys


def timing(path):
    result = json.loads(path.read_text())["results"][0]
    return result["median"], result["min"], result["max"]


def main():
    results = pathlib.Path(sys.argv[1])
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")),
               platform.processor())
    print(f"Machine: {cpu}, {os.cpu_count()} cores; files in {os.environ.get('TMPDIR', '/tmp')}")
    print()
    print("| drawing | size in → out | talvor-cli median (min–max) | ratio | target |")
    print("|---|---|---|---|---|")
    for size in (100000, 1000000):
        for mix in ("line-heavy", "line-free"):
            name = f"{mix}-{size}"
            med, lo, hi = timing(results / f"{name}.talvor.json")
            cin, cout = timing(results / f"{name}.cp-in.json"), timing(results / f"{name}.cp-out.json")
            insize = int((results / f"{name}.insize").read_text()) / 1e6
            outsize = int((results / f"{name}.outsize").read_text()) / 1e6
            label = f"{mix}, {size:,} entities"
            sizes = f"{insize:.0f} MB → {outsize:.0f} MB"
            if mix == "line-heavy":
                floor = [a + b for a, b in zip(cin, cout)]
                what, target = "÷ copy floor (cp in + cp out)", "≤ 2"
            else:
                floor = list(cin)
                what, target = "÷ cp", "≤ 1.3"
            print(f"| {label} | {sizes} | {med:.3f} s ({lo:.3f}–{hi:.3f}) | "
                  f"{med / floor[0]:.2f} {what}, floor {floor[0]:.3f} s ({floor[1]:.3f}–{floor[2]:.3f}) | {target} |")
            ez = results / f"{name}.ezdxf.json"
            if mix == "line-heavy" and ez.exists():
                emed, elo, ehi = timing(ez)
                print(f"| {label} | ezdxf script | {emed:.1f} s ({elo:.1f}–{ehi:.1f}) | "
                      f"{emed / med:.0f}× slower than talvor-cli | ≥ 50 |")
    print()
    print("| drawing | talvor-cli --entities all median (min–max) | ratio | target |")
    print("|---|---|---|---|")
    for size in (100000, 1000000):
        curves = results / f"curve-heavy-{size}.talvor.json"
        if not curves.exists():
            continue
        med, lo, hi = timing(curves)
        lines = timing(results / f"line-heavy-{size}.talvor.json")[0]
        print(f"| curve-heavy, {size:,} entities | {med:.3f} s ({lo:.3f}–{hi:.3f}) | "
              f"{med / lines:.2f} ÷ LINE-heavy of the same size ({lines:.3f} s) | ≤ 3 |")
        for key, how in (("jdefault", "default threads"), ("j1", "-j 1")):
            alternate = results / f"alternate-{size}.{key}.json"
            if alternate.exists():
                a = json.loads(alternate.read_text())
                spread = f"{min(a['ratios']):.2f}–{max(a['ratios']):.2f}"
                print(f"| curve-heavy, {size:,} entities, {how}, timed in turn with LINE-heavy | "
                      f"{a['second']:.3f} s | {a['ratio']:.2f} ({spread}) ÷ LINE-heavy ({a['first']:.3f} s) | ≤ 3 |")
    print()
    print("| drawing | peak resident memory of talvor-cli | target |")
    print("|---|---|---|")
    for size in (100000, 1000000):
        for mix in ("line-heavy", "line-free", "curve-heavy"):
            label = f"{mix}, {size:,} entities" + (", --entities all" if mix == "curve-heavy" else "")
            rss = results / f"{mix}-{size}.rss"
            if rss.exists():
                kb = int(rss.read_text())
                print(f"| {label} | {kb / 1024:.1f} MB | < 16 MB |")
            disk = results / f"{mix}-{size}.disk.rss"
            if disk.exists():
                kb = int(disk.read_text())
                kind = (results / "disk.type").read_text().strip()
                print(f"| {label}, output on the checkout's file system ({kind}) | {kb / 1024:.1f} MB | < 16 MB |")
            contours = results / f"{mix}-{size}.contours.rss"
            if contours.exists():
                kb = int(contours.read_text())
                print(f"| {mix}, {size:,} entities, --contours | {kb / 1024:.1f} MB | tens of bytes an entity |")

    threads(results)
    in_turn(results)
    hard(results)
    batch(results)


def threads(results):
    """The 1,000,000-entity drawings at each thread count: time, its ratio to the copy floor, peak memory."""
    names = [n for n in ("line-heavy", "line-free", "curve-heavy") if (results / f"{n}-1000000.j1.json").exists()]
    if not names:
        return
    cores = os.cpu_count()
    counts = [("1", "j1"), ("2", "j2"), ("4", "j4"), ("8", "j8"), (f"default ({min(cores, 16)})", "talvor")]
    print()
    print("| 1,000,000 entities, -j | " + " | ".join(label for label, _ in counts) + " | target |")
    print("|---|" + "---|" * (len(counts) + 1))
    targets = {"line-heavy": "-j 1 ≤ 3.0, default ≤ 0.8", "line-free": "-j 1 ≤ 1.7, default ≤ 0.7", "curve-heavy": ""}
    for name in names:
        base = f"{name}-1000000"
        floor = timing(results / f"{base}.cp-in.json")[0] + timing(results / f"{base}.cp-out.json")[0]
        cells = []
        for _, key in counts:
            med = timing(results / f"{base}.{key}.json")[0]
            rss = results / (f"{base}.rss" if key == "talvor" else f"{base}.{key}.rss")
            cells.append(f"{med:.3f} s, {med / floor:.2f} ÷ floor, {int(rss.read_text()) / 1024:.1f} MB")
        label = name + (" --entities all" if name == "curve-heavy" else "") + f" (copy floor {floor:.3f} s)"
        print(f"| {label} | " + " | ".join(cells) + f" | {targets[name]} |")
    if "curve-heavy" in names and "line-heavy" in names:
        cells = []
        for _, key in counts:
            curves = timing(results / f"curve-heavy-1000000.{key}.json")[0]
            lines = timing(results / f"line-heavy-1000000.{key}.json")[0]
            cells.append(f"{curves / lines:.2f}×")
        print("| curve-heavy --entities all ÷ line-heavy | " + " | ".join(cells) + " | ≤ 3 |")
    print("\nPeak memory target: < 16 MB at every thread count. -j 2 against -j 1 shows what two cores gain.")


def in_turn(results):
    """The 1,000,000-entity drawings timed in turn with their copy floor, one run of each a round."""
    turns = [(mix, key, results / f"floor-{mix}-1000000.{key}.json")
             for mix in ("line-heavy", "line-free") for key in ("j1", "jdefault")]
    turns = [t for t in turns if t[2].exists()]
    if turns:
        print()
        print("| 1,000,000 entities, timed in turn with the copy floor | talvor-cli median | ratio (spread) | target |")
        print("|---|---|---|---|")
        targets = {("line-heavy", "j1"): "≤ 3.0", ("line-heavy", "jdefault"): "≤ 0.8",
                   ("line-free", "j1"): "≤ 1.7", ("line-free", "jdefault"): "≤ 0.7"}
        for mix, key, path in turns:
            a = json.loads(path.read_text())
            how = "-j 1" if key == "j1" else "default threads"
            spread = f"{min(a['ratios']):.2f}–{max(a['ratios']):.2f}"
            print(f"| {mix}, {how} (floor {a['first']:.3f} s) | {a['second']:.3f} s | {a['ratio']:.2f} ({spread}) | "
                  f"{targets[(mix, key)]} |")


def hard(results):
    """Holes and the report against the same run without them, and the drawings that once grew quadratically."""
    sizes = [size for size in (100000, 1000000) if (results / f"hard-{size}.plain.json").exists()]
    if sizes:
        print()
        print("| curve-heavy, --entities all --contours | median (min–max) | ÷ without | peak memory | target |")
        print("|---|---|---|---|---|")
        for size in sizes:
            plain = timing(results / f"hard-{size}.plain.json")[0]
            without = results / f"hard-{size}.without.json"
            if without.exists():
                med, lo, hi = timing(without)
                print(f"| {size:,} entities without --contours | {med:.3f} s ({lo:.3f}–{hi:.3f}) | "
                      f"{med / plain:.2f} | | --contours ≤ 3 × this |")
            for extra, target in (("plain", ""), ("holes", "≤ 3, memory flat"), ("report", "≤ 2, memory flat")):
                med, lo, hi = timing(results / f"hard-{size}.{extra}.json")
                kb = int((results / f"hard-{size}.{extra}.rss").read_text())
                label = {"plain": "", "holes": " --holes skip", "report": " --report"}[extra]
                print(f"| {size:,} entities{label} | {med:.3f} s ({lo:.3f}–{hi:.3f}) | {med / plain:.2f} | "
                      f"{kb / 1024:.1f} MB ({kb * 1024 / size:.0f} B an entity) | "
                      f"{target or '≤ 100 B an entity'} |")
    cases = sorted(results.glob("big-*.case"))
    if cases:
        print()
        print("| drawing of ../shared/repro/hostile (gen_big.py) | talvor-cli median | ÷ cp of the input |")
        print("|---|---|---|")
        for case in cases:
            kind = case.name[len("big-"):-len(".case")]
            med = timing(results / f"big-{kind}.json")[0]
            cp = timing(results / f"big-{kind}.cp.json")[0]
            print(f"| {kind} {case.read_text().strip()} | {med:.3f} s | {med / cp:.1f} |")


def batch(results):
    """The batch table: each way of converting 200 drawings, its speed-up over the loop of single runs."""
    places = [p for p in ("memory", "disk") if (results / f"batch-{p}.loop.json").exists()]
    if not places:
        return
    cores = os.cpu_count()
    print()
    print(f"| 200 drawings of 1–5 MB | " + " | ".join(f"{p}: median, speed-up over the loop" for p in places) + " |")
    print("|---|" + "---|" * len(places))
    rows = [("shell loop of single runs", "loop"), (f"xargs -P {cores} of single runs", "xargs")]
    rows += [(f"talvor-cli -r -o, -j {j}", f"j{j}") for j in (1, 2, 4, 8)]
    rows += [(f"talvor-cli -r -o, default -j ({cores})", "jdefault")]
    for label, key in rows:
        cells = []
        for place in places:
            loop = timing(results / f"batch-{place}.loop.json")[0]
            med = timing(results / f"batch-{place}.{key}.json")[0]
            cells.append(f"{med:.2f} s, {loop / med:.1f}×")
        print(f"| {label} | " + " | ".join(cells) + " |")
    print(f"\nTarget: the default -j at least 0.7 × {cores} = {0.7 * cores:.1f}× the loop.")


if __name__ == "__main__":
    main()
