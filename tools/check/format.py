#!/usr/bin/env python3
"""Every tracked C++ file is formatted with the repository's .clang-format.

Usage: format.py [ROOT]. Lists the files clang-format would change and exits 1 when there is one; fix them
with `clang-format -i FILE...`.
"""
import os
import shutil
import subprocess
import sys


def tracked_sources(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "*.cpp", "*.h"], check=True,
                             capture_output=True).stdout
        return [p for p in out.decode().split("\0") if p and os.path.exists(os.path.join(root, p))]
    except (OSError, subprocess.CalledProcessError):
        # Not a git checkout: every source outside the build folders.
        found = []
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = sorted(d for d in dirnames if d not in ("build", ".git"))
            found += [os.path.relpath(os.path.join(dirpath, n), root) for n in sorted(filenames)
                      if n.endswith((".cpp", ".h"))]
        return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    tool = shutil.which("clang-format")
    if not tool:
        print("clang-format is not installed (scripts/install-deps installs it)")
        return 1
    files = tracked_sources(root)
    bad = []
    for i in range(0, len(files), 100):
        batch = files[i:i + 100]
        r = subprocess.run([tool, "--dry-run", "-Werror", "--style=file", *batch], cwd=root, capture_output=True,
                           text=True)
        if r.returncode != 0:
            for f in batch:
                one = subprocess.run([tool, "--dry-run", "-Werror", "--style=file", f], cwd=root,
                                     capture_output=True, text=True)
                if one.returncode != 0:
                    bad.append(f)
    for f in bad:
        print(f"{f}: not formatted (clang-format -i {f})")
    print(f"{len(files)} files checked, {len(bad)} not formatted")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
