#!/usr/bin/python3
"""The folder-to-folder include graph of the client's product folders.

Lists, for every top-level product folder, the folders it includes from, and
fails (exit status 1) when
  - the graph has a cycle (the cycle is printed with one include per arrow),
  - a folder includes from a folder above it in the layer table below,
  - a product folder is missing from the layer table,
  - a library of the product folders links a library of a higher layer, or
    the link dependencies form a cycle (from the folders' CMakeLists.txt).
Folders on one level may include each other as long as no cycle forms.

Usage: include_graph.py [--root DIR]
"""

import argparse
import os
import re
import sys

# The intended order, bottom to top. A folder may include from its own level
# and from the levels below it, never from a level above.
LAYERS = [
    ["platform"],
    ["engine"],
    ["data"],
    ["net"],
    ["protocol"],
    ["models"],
    ["world"],
    ["sound", "ui", "scenes", "login", "chat", "battle", "script", "detailinfo",
     "environment", "terrain", "handlers", "featuredata", "commands",
     "panels", "windows"],
    ["app"],
]

# Folders that hold no product code.
NOT_PRODUCT = {"tests", "bench", "tools", "cmake", "build"}

# Known edges that the checks let pass for now; each is still listed and
# reported as allowed, and an entry whose edge is gone fails the check, so
# that it is removed with the edge.
ALLOWED = set()

SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".c", ".cpp", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def product_folders(root):
    folders = []
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if name.startswith(".") or name in NOT_PRODUCT or not os.path.isdir(path):
            continue
        folders.append(name)
    return folders


def source_files(root, folder):
    for directory, subdirs, files in os.walk(os.path.join(root, folder)):
        subdirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def resolve(root, including_file, kind, target):
    """The repository-relative path an include names, or None outside the tree."""
    candidates = []
    if kind == '"':
        candidates.append(os.path.join(os.path.dirname(including_file), target))
    candidates.append(os.path.join(root, target))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.relpath(os.path.normpath(candidate), root)
    return None


def collect_edges(root, folders):
    """{(from, to): [(file, line, text), ...]} between different folders."""
    edges = {}
    folder_set = set(folders)
    for folder in folders:
        for path in source_files(root, folder):
            with open(path, encoding="utf-8", errors="replace") as handle:
                for number, line in enumerate(handle, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    resolved = resolve(root, path, match.group(1), match.group(2))
                    if resolved is None:
                        continue
                    to = resolved.split(os.sep)[0]
                    if to == folder or to not in folder_set:
                        continue
                    where = (os.path.relpath(path, root), number, match.group(2))
                    edges.setdefault((folder, to), []).append(where)
    return edges


LIBRARY_CALL = re.compile(r"\b(mrv_folder_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "DIRS", "DEPS", "STATIC", "SHARED", "WIN32"}


def collect_links(root, folders):
    """{library: set(folders it is built from)} and {(library, dependency)}."""
    homes, links = {}, set()
    for folder in folders:
        for directory, subdirs, files in os.walk(os.path.join(root, folder)):
            if "CMakeLists.txt" not in files:
                continue
            with open(os.path.join(directory, "CMakeLists.txt"), encoding="utf-8") as handle:
                text = re.sub(r"#.*", "", handle.read())
            for call, arguments in LIBRARY_CALL.findall(text):
                words = arguments.split()
                if not words:
                    continue
                name = words[0]
                if call == "mrv_folder_library":
                    dirs = words[words.index("DIRS") + 1:words.index("DEPS")] if "DEPS" in words else words[2:]
                    homes.setdefault(name, set()).update(d.split("/")[0] for d in dirs)
                    deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
                elif call in ("add_library", "add_executable"):
                    homes.setdefault(name, set()).add(folder)
                    continue
                else:
                    deps = words[1:]
                for dep in deps:
                    if dep not in LINK_KEYWORDS and dep != name:
                        links.add((name, dep))
    links = {(frm, to) for (frm, to) in links if to in homes}
    return homes, links


def find_cycles(nodes, edges):
    """One cycle per strongly connected component of two or more folders."""
    graph = {node: sorted(to for (frm, to) in edges if frm == node) for node in nodes}
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = [0]

    def connect(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in graph[node]:
            if nxt not in index:
                connect(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    for node in nodes:
        if node not in index:
            connect(node)

    cycles = []
    for component in components:
        members = set(component)
        start = component[0]
        # Shortest way back to the start inside the component.
        previous = {start: None}
        queue = [start]
        found = None
        while queue and found is None:
            current = queue.pop(0)
            for nxt in graph[current]:
                if nxt not in members:
                    continue
                if nxt == start:
                    found = current
                    break
                if nxt not in previous:
                    previous[nxt] = current
                    queue.append(nxt)
        path = [start]
        walk = found
        while walk is not None and walk != start:
            path.insert(1, walk)
            walk = previous[walk]
        cycles.append(path + [start])
    return cycles


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    root = os.path.normpath(args.root)

    level = {}
    for number, names in enumerate(LAYERS):
        for name in names:
            level[name] = number

    folders = product_folders(root)
    edges = collect_edges(root, folders)
    failures = []

    unknown = [folder for folder in folders if folder not in level]
    for folder in unknown:
        failures.append("folder %s/ is not in the layer table of %s" % (folder, os.path.basename(__file__)))

    print("Include graph of the product folders (from -> to: includes), bottom layer first:")
    order = sorted(folders, key=lambda name: (level.get(name, len(LAYERS)), name))
    for folder in order:
        targets = sorted((to for (frm, to) in edges if frm == folder),
                         key=lambda name: (level.get(name, len(LAYERS)), name))
        listed = ", ".join("%s (%d)" % (to, len(edges[(folder, to)])) for to in targets)
        print("  %-11s -> %s" % (folder, listed if listed else "(nothing)"))

    checked = {}
    for edge, places in sorted(edges.items()):
        if edge in ALLOWED:
            print("ALLOWED for now: %s -> %s (%d includes, e.g. %s:%d %s)" %
                  (edge[0], edge[1], len(places), places[0][0], places[0][1], places[0][2]))
            continue
        checked[edge] = places
        frm, to = edge
        if frm in level and to in level and level[to] > level[frm]:
            failures.append("%s/ includes from %s/, which is above it:\n%s" %
                            (frm, to, "\n".join("    %s:%d %s" % place for place in places)))

    for cycle in find_cycles(folders, checked):
        lines = []
        for frm, to in zip(cycle, cycle[1:]):
            place = checked[(frm, to)][0]
            lines.append("    %s -> %s  (%s:%d %s)" % (frm, to, place[0], place[1], place[2]))
        failures.append("cycle %s:\n%s" % (" -> ".join(cycle), "\n".join(lines)))

    homes, links = collect_links(root, folders)

    def library_level(library):
        return max(level.get(home, len(LAYERS)) for home in homes[library])

    def allowed_link(frm, to):
        return any((a, b) in ALLOWED for a in homes[frm] for b in homes[to])

    print("Link dependencies of the product libraries:")
    for library in sorted(homes, key=lambda name: (library_level(name), name)):
        deps = sorted(to for (frm, to) in links if frm == library)
        print("  %-11s (%s) -> %s" % (library, " ".join(sorted(homes[library])),
                                     ", ".join(deps) if deps else "(nothing)"))
    checked_links = {}
    for frm, to in sorted(links):
        if allowed_link(frm, to):
            print("ALLOWED for now: %s links %s" % (frm, to))
            continue
        checked_links[(frm, to)] = [("CMakeLists.txt", 0, to)]
        if library_level(to) > library_level(frm):
            failures.append("%s (%s) links %s (%s), which is above it" %
                            (frm, " ".join(sorted(homes[frm])), to, " ".join(sorted(homes[to]))))
    for cycle in find_cycles(sorted(homes), checked_links):
        failures.append("link cycle %s" % " -> ".join(cycle))

    for edge in sorted(ALLOWED):
        if edge not in edges:
            failures.append("the allowed edge %s -> %s no longer exists: remove it from ALLOWED" % edge)

    if failures:
        for failure in failures:
            print("FAIL: " + failure)
        return 1
    print("OK: no cycle and no include from a higher layer.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
