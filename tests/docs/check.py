#!/usr/bin/python3
"""Reads the docs as a newcomer would and fails where they are no longer true:

- every relative link and picture of the README, the changelog, the guide (docs/)
  and the bench's results resolves, a link's #anchor to a heading of its file;
- `talvor-cli --help` is the one the command-line guide quotes, and its every
  option, with its default, is in the manual page, and the page has no other;
- every talvor-cli example of a ```sh block in the README and the guide runs, in a
  scratch folder holding examples/ and, copied from examples/bracket.dxf, part.dxf
  and nest/, and exits as it says (0, or "# exits N" at its end);
- every picture (.png) they show is one tools/screenshot makes.

  /usr/bin/python3 check.py TALVOR_CLI CHECKOUT WORK_DIR
"""
import pathlib
import re
import shutil
import subprocess
import sys

failures = []


def fail(text):
    failures.append(text)


def slug(heading):
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def documents(top):
    return [top / "README.md", top / "CHANGELOG.md", top / "bench" / "RESULTS.md"] + sorted((top / "docs").glob("*.md"))


def prose(text):
    """The text outside fenced blocks, where links are links."""
    return re.sub(r"```.*?```", "", text, flags=re.S)


def check_links(top):
    for doc in documents(top):
        if not doc.exists():
            fail(f"{doc.relative_to(top)} is missing")
            continue
        for target in re.findall(r"\]\(([^)\s]+)\)", prose(doc.read_text(encoding="utf-8"))):
            if re.match(r"^[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            file = (doc.parent / path).resolve() if path else doc
            if not file.exists():
                fail(f"{doc.relative_to(top)}: the link {target} leads nowhere")
                continue
            if anchor and file.suffix == ".md":
                headings = {slug(h) for h in re.findall(r"^#+ (.*)$", file.read_text(encoding="utf-8"), re.M)}
                if anchor not in headings:
                    fail(f"{doc.relative_to(top)}: the link {target} names no heading of {file.name}")


def help_options(help_text):
    """Each option of --help with the default its text gives, if any."""
    options, current = {}, None
    for line in help_text.splitlines():
        m = re.match(r"^  (?:-\w,)?(--[a-z][a-z-]*)", line)
        if m:
            current = m.group(1)
            options[current] = line
        elif current and line.startswith("      "):
            options[current] += " " + line.strip()
        else:
            current = None
    return {name: (re.search(r"\(default ([^)]*)\)", text) or [None, None])[1] for name, text in options.items()}


def man_options(page):
    text = page.replace("\\-", "-").replace("\\fI", "").replace("\\fR", "").replace("\\fB", "")
    entries, current = {}, None
    for line in text.splitlines():
        m = re.match(r'^\.B[IR]? (?:-\w ", " )?(--[a-z][a-z-]*)', line)
        if m:
            current = m.group(1)
            entries[current] = ""
        elif line.startswith(".TP") or line.startswith(".SS") or line.startswith(".SH"):
            current = None
        elif current:
            entries[current] += " " + line
    return {name: " ".join(text.split()) for name, text in entries.items()}


def check_options(cli, top):
    help_text = subprocess.run([cli, "--help"], capture_output=True, text=True).stdout
    guide = (top / "docs" / "command-line.md").read_text(encoding="utf-8")
    quoted = re.search(r"## Every option.*?```text\n(.*?)```", guide, re.S)
    if not quoted or quoted.group(1) != help_text:
        fail("docs/command-line.md: its Every option block is not what talvor-cli --help prints now")
    in_help = help_options(help_text)
    in_man = man_options((top / "dist" / "talvor-cli.1").read_text(encoding="utf-8"))
    for name, default in in_help.items():
        if name not in in_man:
            fail(f"the manual page lacks {name}")
        elif default and f"default {default}" not in in_man[name] and f"default: {default}" not in in_man[name]:
            fail(f"the manual page gives {name} another default than --help ({default}): {in_man[name][:160]}")
    for name in in_man:
        if name not in in_help:
            fail(f"the manual page has {name}, which --help lacks")


def examples(top):
    for doc in [top / "README.md"] + sorted((top / "docs").glob("*.md")):
        for block in re.findall(r"```sh\n(.*?)```", doc.read_text(encoding="utf-8"), re.S):
            for line in block.splitlines():
                if "talvor-cli" in line and not line.lstrip().startswith("#"):
                    yield doc, line.strip()


def check_examples(cli, top, work):
    for doc, line in examples(top):
        scratch = work / "scratch"
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.copytree(top / "examples", scratch / "examples")
        (scratch / "nest").mkdir()
        shutil.copy(top / "examples" / "bracket.dxf", scratch / "part.dxf")
        shutil.copy(top / "examples" / "bracket.dxf", scratch / "nest" / "bracket.dxf")
        command, _, comment = line.partition(" # ")
        want = int(m.group(1)) if (m := re.search(r"exits (\d+)", comment)) else 0
        command = re.sub(r"(?:build/cli/)?talvor-cli", cli, command)
        got = subprocess.run(["bash", "-c", command], cwd=scratch, capture_output=True, text=True)
        if got.returncode != want:
            fail(f"{doc.relative_to(top)}: `{line}` exits {got.returncode}, not {want}: {got.stderr.strip()[:200]}")


def check_pictures(top):
    made = (top / "tools" / "screenshot").read_text(encoding="utf-8")
    for doc in documents(top):
        if not doc.exists():
            continue
        for target in re.findall(r"!\[[^\]]*\]\(([^)\s]+\.png)\)", doc.read_text(encoding="utf-8")):
            picture = (doc.parent / target).resolve()
            if not picture.exists():
                fail(f"{doc.relative_to(top)}: the picture {target} is missing: run tools/screenshot")
            stem = re.sub(r"-(en|ja)$", "", picture.stem)
            if picture.name not in made and f"{stem}-" not in made and stem.split("-")[0] + "-" not in made:
                fail(f"{doc.relative_to(top)}: tools/screenshot does not make {target}")


def main():
    cli, top, work = str(pathlib.Path(sys.argv[1]).resolve()), pathlib.Path(sys.argv[2]).resolve(), pathlib.Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    readme = (top / "README.md").read_text(encoding="utf-8")
    if readme.count("\n") > 250:
        fail(f"README.md is {readme.count(chr(10))} lines long: at most 250")
    check_links(top)
    check_options(cli, top)
    check_examples(cli, top, work)
    check_pictures(top)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
