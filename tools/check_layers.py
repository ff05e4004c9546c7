#!/usr/bin/env python3
"""Fails when a source file includes a folder its own folder may not include.

The rule lives in one table, tools/layers.txt (folder: the folders it may include). Every
`#include "folder/..."` of a listed folder is checked against it; includes of the file's own folder
and of files beside it are always allowed. The game part of the table must not let two folders
reach each other, directly or round a loop.

    tools/check_layers.py [--root DIR] [--table FILE]   check, print each fault, exit 1 on any
    tools/check_layers.py --counts                      include counts between the game folders
"""

import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_table(path):
    """Returns {folder: [allowed folders]} in the order of the file; raises ValueError on bad lines."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, rest = line.partition(":")
            folder = folder.strip()
            if not sep or not folder:
                raise ValueError(f"{path}:{number}: expected 'folder: allowed folders'")
            if folder in table:
                raise ValueError(f"{path}:{number}: {folder} is listed twice")
            table[folder] = rest.split()
    return table


def owner(rel_path, folders):
    """The most specific listed folder holding rel_path, or None."""
    best = None
    for folder in folders:
        if rel_path == folder or rel_path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def target_folder(include, folders):
    """The listed folder an include path points into; "engine/x" for an engine module."""
    found = owner(include, folders)
    if found is not None:
        return found
    parts = include.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return "engine/" + parts[1]
    if parts[0] in folders or any(f.startswith(parts[0] + "/") for f in folders):
        return parts[0]
    return None  # a file beside the includer, or outside the checked folders


def allowed(own, target, table):
    if target == own:
        return True
    for entry in table[own]:
        if target == entry or (entry == "engine" and target.startswith("engine/")):
            return True
    return False


def game_loops(table):
    """Loops among the non-engine folders of the table, each as a list of folders."""
    graph = {f: [d for d in deps if d in table and not d.startswith("engine")]
             for f, deps in table.items() if not f.startswith("engine")}
    loops, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                loops.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in graph:
        if node not in state:
            visit(node)
    return loops


def includes(root, folders):
    """Yields (file relative to root, line number, include path, owning folder)."""
    for top in sorted({f.split("/")[0] for f in folders}):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                own = owner(rel, folders)
                if own is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield rel, number, m.group(1), own


def check(root, table_path):
    table = read_table(table_path)
    folders = list(table)
    faults = []
    for loop in game_loops(table):
        faults.append(f"{table_path}: folders include each other: {' -> '.join(loop)}")
    for entry in sorted({d for deps in table.values() for d in deps}):
        if entry != "engine" and entry not in table:
            faults.append(f"{table_path}: '{entry}' is allowed but is not a folder of the table")
    for rel, number, inc, own in includes(root, folders):
        target = target_folder(inc, folders)
        if target is not None and not allowed(own, target, table):
            may = " ".join(table[own]) or "nothing else"
            faults.append(f'{rel}:{number}: includes "{inc}", but {own}/ may include only: {may}')
    return faults


def counts(root, table_path):
    table = read_table(table_path)
    folders = list(table)
    game = [f for f in folders if not f.startswith("engine")]
    present = [f for f in game if os.path.isdir(os.path.join(root, f))]
    n = collections.Counter()
    for _, _, inc, own in includes(root, folders):
        target = target_folder(inc, folders)
        if own in game and target in game and target != own:
            n[(own, target)] += 1
    lines = ["| from \\ to | " + " | ".join(present) + " |",
             "|---" * (len(present) + 1) + "|"]
    for a in present:
        lines.append(f"| {a} | " + " | ".join(str(n[(a, b)]) if n[(a, b)] else "·"
                                              for b in present) + " |")
    both = sum(1 for i, a in enumerate(present) for b in present[i + 1:]
               if n[(a, b)] and n[(b, a)])
    lines.append(f"pairs including each other: {both}; includes between folders: {sum(n.values())}")
    return lines


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--table", default=None)
    parser.add_argument("--counts", action="store_true")
    args = parser.parse_args(argv)
    table_path = args.table or os.path.join(args.root, "tools", "layers.txt")
    try:
        if args.counts:
            print("\n".join(counts(args.root, table_path)))
            return 0
        faults = check(args.root, table_path)
    except (OSError, ValueError) as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
