#!/usr/bin/env python3
"""The folder rule: which source folders may include which.

- A gameplay folder (shell/, player/, vehicles/, population/, missions/, jobs/, economy/, ads/) includes
  platform/, its own folder, and other gameplay folders' contract/ headers only.
- A contract header (GAMEPLAY/contract/NAME.h) includes platform/ and contract/ headers only, and has no
  source file (nothing is compiled for it: no .cpp in contract/, none named like it in its folder).
- platform/ includes platform/ only.
- A gameplay folder's library links platform libraries only (the DEPS of its CMakeLists.txt).
- A gameplay folder never looks a component type, a static, or a field or operation of another's type up
  by its text name (the registries' find, a type's field or op by name): what crosses folders goes
  through a typed contract. Only app/ and the content loader read the registries by name.

Usage: folders.py [ROOT]   (ROOT defaults to the repository). Prints each breach as FILE:LINE: WHY and exits
1 when there is one.
"""
import os
import re
import sys

GAMEPLAY = ("shell", "player", "vehicles", "population", "missions", "jobs", "economy", "ads")
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
HC_MODULE = re.compile(r"hc_module\(\s*(\w+)(.*?)\)", re.S)
# A look-up by text name: the registries' find, or a field or an operation of a component's type by name.
TEXT_LOOKUP = re.compile(
    r"\b(?:ComponentRegistry|StaticsRegistry)\s*::\s*instance\s*\(\s*\)\s*\.\s*find\s*\("
    r"|\btype\s*\(\s*\)\s*(?:\.|->)\s*(?:field|op)\s*\("
)
COMMENT = re.compile(r"//.*$")


def source_files(root, folder):
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def text_lookups(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            code = COMMENT.sub("", line)
            if TEXT_LOOKUP.search(code):
                yield number, code.strip()


def resolved(path, include):
    """The include as a path from the repository's root: one that starts with ./ or ../ is taken from the
    including file's folder (so "../population/Ped.h" cannot slip past), any other as written."""
    if include.startswith(("./", "../")):
        return os.path.normpath(os.path.join(os.path.dirname(path), include)).replace(os.sep, "/")
    return include


def top(include):
    return include.split("/", 1)[0] if "/" in include else None


def is_contract(include):
    parts = include.split("/")
    return len(parts) >= 3 and parts[0] in GAMEPLAY and parts[1] == "contract"


def check(root):
    breaches = []

    def breach(path, line, why):
        breaches.append(f"{path}:{line}: {why}")

    for folder in GAMEPLAY:
        for path in source_files(root, folder):
            in_contract = path.split("/")[1] == "contract" if path.count("/") >= 2 else False
            for line, written in includes(root, path):
                inc = resolved(path, written)
                first = top(inc)
                if first is None or first not in GAMEPLAY + ("platform", "app", "tests", "bench"):
                    continue  # a system or third-party header
                if in_contract:
                    if first != "platform" and not is_contract(inc):
                        breach(path, line, f'a contract header includes "{inc}": only platform/ and contract/ headers')
                elif first != "platform" and first != folder and not is_contract(inc):
                    breach(path, line, f'{folder}/ includes "{inc}": use {first}/contract/ or the engine\'s means')
            for line, code in text_lookups(root, path):
                breach(path, line, f"{folder}/ looks a type or a static up by its text name ({code}): use a contract")
            if in_contract and not path.endswith((".h", ".hpp")):
                breach(path, 1, "a contract folder holds headers only")

        contract_dir = os.path.join(root, folder, "contract")
        if os.path.isdir(contract_dir):
            stems = {os.path.splitext(n)[0] for n in os.listdir(contract_dir) if n.endswith((".h", ".hpp"))}
            for path in source_files(root, folder):
                stem, ext = os.path.splitext(os.path.basename(path))
                if ext in (".cpp", ".cc") and stem in stems and "/contract/" not in path:
                    breach(path, 1, f"{folder}/contract/{stem}.h is a contract: it has no source file")

    for path in source_files(root, "platform"):
        for line, written in includes(root, path):
            inc = resolved(path, written)
            first = top(inc)
            if first in GAMEPLAY or first == "app":
                breach(path, line, f'platform/ includes "{inc}": the engine never includes the game')

    gameplay_libs = set()
    deps = {}
    for folder in GAMEPLAY:
        cmake = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(cmake):
            continue
        with open(cmake, encoding="utf-8") as f:
            text = f.read()
        for m in HC_MODULE.finditer(text):
            gameplay_libs.add(m.group(1))
            body = m.group(2)
            listed = body.split("DEPS", 1)[1].split() if "DEPS" in body else []
            deps[(folder, m.group(1))] = listed
    for (folder, lib), listed in sorted(deps.items()):
        for d in listed:
            if d in gameplay_libs or d in ("hc_game", "hc_console"):
                breach(f"{folder}/CMakeLists.txt", 1, f"{lib} links {d}: a gameplay library links platform only")

    return breaches


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    breaches = check(os.path.abspath(root))
    for b in breaches:
        print(b)
    if breaches:
        print(f"{len(breaches)} breach(es) of the folder rule (see docs/architecture.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
