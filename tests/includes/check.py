"""tools/check_includes: the checkout passes, and small trees show each fault it must catch.

Usage: check.py TOP   (TOP: the checkout)
"""

import os
import subprocess
import sys
import tempfile

# (what, {path: text}, the exit status, a text its output must hold)
CASES = [
    ("an include that runs down", {"core/geometry/low.h": "", "core/plan/high.h": '#include "low.h"\n'}, 0, ""),
    ("a room's own header", {"core/plan/a.h": "", "core/plan/b.h": '#include "a.h"\n'}, 0, ""),
    ("a header of the standard library", {"core/geometry/low.h": "#include <vector>\n"}, 0, ""),
    ("an include that runs up", {"core/geometry/low.h": '\n#include "high.h"\n', "core/plan/high.h": ""}, 1,
     "core/geometry/low.h:2: includes high.h of core/plan, which is not below core/geometry"),
    ("an include with its folder that runs up", {"core/dxf/a.cpp": '#include "job/high.h"\n', "core/job/high.h": ""}, 1,
     "core/dxf/a.cpp:1: includes job/high.h of core/job"),
    ("the core including a window", {"core/run/a.cpp": '#include "form1.h"\n', "window/form1.h": ""}, 1,
     "includes form1.h of window"),
    ("one window including another", {"studio/a.cpp": '#include "form1.h"\n', "window/form1.h": ""}, 1,
     "includes form1.h of window, which is not below studio"),
    ("one header name in two rooms", {"core/plan/same.h": "", "core/run/same.h": ""}, 1, "is also a header of"),
    ("a room of the core not in the order", {"core/extra/a.h": ""}, 1, "core/extra: a room not in the order"),
]


def run(checker, top):
    done = subprocess.run([checker, top], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    top = sys.argv[1]
    checker = os.path.join(top, "tools", "check_includes")
    failures = []
    status, output = run(checker, top)
    if status != 0:
        failures.append(f"the checkout: exit {status}\n{output}")
    for what, files, expected, text in CASES:
        with tempfile.TemporaryDirectory() as tree:
            for path, content in files.items():
                os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
                with open(os.path.join(tree, path), "w", encoding="utf-8") as out:
                    out.write(content)
            status, output = run(checker, tree)
        if status != expected or text not in output:
            failures.append(f"{what}: exit {status} (expected {expected}), said:\n{output}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) + 1 - len(failures)} of {len(CASES) + 1} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
