#!/usr/bin/env python3
"""Builds all of the game's content from its generators: every scene, template and animation under content/.

  python3 tools/build.py           writes what the generators make into content/
  python3 tools/build.py --check   writes nothing; fails when content/ differs from what they make

The generators: tools/scenes/build.py (the scenes, and the templates of the scene modules) and
tools/animations/build.py (clips, state machines, rig and effect templates). Every JSON file under content/
comes from one of them: never edit it by hand, change the generator and run this. A file under content/
that no generator makes is an error in --check (bring it under a generator, or delete it).
"""
import argparse
import importlib.util
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # --check leaves the tree as it found it

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
CONTENT = os.path.join(ROOT, "content")
GENERATORS = ["scenes/build.py", "animations/build.py"]


def load(rel):
    path = os.path.join(HERE, rel)
    spec = importlib.util.spec_from_file_location("generator_" + rel.split("/")[0], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def generate():
    """{path under content/: text}, from every generator; a path made twice is an error."""
    files, maker = {}, {}
    for rel in GENERATORS:
        for path, text in load(rel).outputs().items():
            if path in files:
                raise SystemExit("content/%s is made by both tools/%s and tools/%s" % (path, maker[path], rel))
            files[path], maker[path] = text, rel
    return files


def committed():
    """The files under content/ now: those git tracks plus any others lying there."""
    found = set()
    for dirpath, _, names in os.walk(CONTENT):
        for n in names:
            found.add(os.path.relpath(os.path.join(dirpath, n), CONTENT).replace(os.sep, "/"))
    try:
        out = subprocess.run(["git", "-C", ROOT, "ls-files", "--", "content"], check=True, capture_output=True,
                             text=True).stdout
        found |= {p[len("content/"):] for p in out.split()}
    except (OSError, subprocess.CalledProcessError):
        pass
    return found


def check(files):
    problems = []
    for rel in sorted(files):
        path = os.path.join(CONTENT, rel)
        if not os.path.exists(path):
            problems.append("content/%s is missing" % rel)
            continue
        with open(path, encoding="utf-8") as f:
            if f.read() != files[rel]:
                problems.append("content/%s differs from what its generator makes" % rel)
    for rel in sorted(committed() - set(files)):
        problems.append("content/%s is made by no generator" % rel)
    for p in problems:
        print(p)
    if problems:
        print("%d problem(s): run python3 tools/build.py (and commit what it writes)" % len(problems))
        return 1
    print("content/ matches its generators (%d files)" % len(files))
    return 0


def write(files):
    for rel, text in sorted(files.items()):
        path = os.path.join(CONTENT, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote content/" + rel)
    stray = sorted(committed() - set(files))
    for rel in stray:
        print("warning: content/%s is made by no generator" % rel)
    print("content/ built (%d files)" % len(files))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare content/ with the generators; write nothing")
    args = parser.parse_args()
    files = generate()
    return check(files) if args.check else write(files)


if __name__ == "__main__":
    sys.exit(main())
