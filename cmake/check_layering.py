#!/usr/bin/env python3
"""Checks that every file of a module includes only headers of the modules it may depend on.

    check_layering.py GRAPH ROOT            exit 0 when every include is allowed, 1 otherwise
    check_layering.py GRAPH ROOT --markdown print the graph as the README's table

GRAPH is the module graph CMake writes (build/*/module-graph.txt): one line per module,
"NAME<TAB>FOLDER<TAB>DEPENDENCIES" with the folder relative to ROOT and the dependencies as
the rushline_module lines give them, other modules only. A module may include the headers of its
own folder and of every module it reaches through its dependencies (the headers its link line
already brings). A file belongs to the module whose folder holds it (the deepest, should folders
nest); includes of files outside every module's folder (system and library headers, tests) are
not judged. Includes are read as the code writes them: "engine/core/Time.h" from ROOT.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp")


def read_graph(path):
    modules = {}
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 2 and parts[0]:
                deps = parts[2].split() if len(parts) > 2 else []
                modules[parts[0]] = (os.path.normpath(parts[1]), deps)
    return modules


def reachable(modules, name):
    seen, todo = set(), [name]
    while todo:
        for dep in modules[todo.pop()][1]:
            if dep not in seen and dep in modules:
                seen.add(dep)
                todo.append(dep)
    return seen


def owner(folders, path):
    """The module whose folder holds `path` (relative to ROOT), the deepest one; or None."""
    best = None
    for folder, name in folders.items():
        if path == folder or path.startswith(folder + os.sep):
            if best is None or len(folder) > len(best[0]):
                best = (folder, name)
    return best[1] if best else None


def violations(modules, root):
    folders = {folder: name for name, (folder, _) in modules.items()}
    allowed = {name: reachable(modules, name) | {name} for name in modules}
    found = []
    for folder, name in sorted(folders.items()):
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for file in sorted(files):
                path = os.path.relpath(os.path.join(directory, file), root)
                if not file.endswith(SOURCES) or owner(folders, path) != name:
                    continue
                with open(os.path.join(root, path), errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = owner(folders, os.path.normpath(match.group(1)))
                        if target is not None and target not in allowed[name]:
                            found.append("%s:%d: %s includes \"%s\" of %s, which it may not use"
                                         % (path, number, name, match.group(1), target))
    return found


def markdown(modules):
    lines = ["| module | folder | may use (and what those use) |", "|---|---|---|"]
    for name, (folder, deps) in sorted(modules.items(), key=lambda m: m[1][0]):
        lines.append("| `%s` | `%s/` | %s |" % (name, folder, ", ".join("`%s`" % d for d in deps) or "—"))
    return "\n".join(lines)


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != "--markdown"):
        print("\n".join(__doc__.strip().splitlines()[2:4]), file=sys.stderr)
        return 2
    modules = read_graph(argv[1])
    if len(argv) == 4:
        print(markdown(modules))
        return 0
    found = violations(modules, argv[2])
    for line in found:
        print(line)
    if found:
        print("check_layering: %d include%s outside the module graph (the rushline_module lines)"
              % (len(found), "" if len(found) == 1 else "s"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
