#!/usr/bin/env python3
"""The layer rule: a file includes only headers of its own target and of the targets it links.

Reads the manifest the configure step writes (cmake/LayerCheck.cmake): tab-separated lines

    root      <source dir>
    target    <name> <library|executable|imported>
    link      <name> <linked target>
    source    <name> <file>
    dir       <name> <folder> [<excluded folder>...]
    external  <target> <regex over the include path>

A file belongs to the target that lists it as a source, else to the target of the deepest
registered folder holding it, else to the target whose sources sit in the nearest folder above
it. An include is allowed when its file belongs to the includer's target or to one that target
links, directly or through other targets; an outside header when its library is linked; any
other angle include is a system header. Test programs share helper headers: a program may
include another program's header when everything that header includes is allowed to it.

Usage: check_includes.py MANIFEST   (exit 1 and one line per wrong include)
"""

import os
import re
import sys

SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Manifest:
    def __init__(self, path, root=None):
        self.kinds = {}
        self.links = {}
        self.sources = {}
        self.folders = []  # (folder, target, excluded folders)
        self.externals = []  # (compiled regex, target)
        self.root = root
        base = os.path.dirname(os.path.abspath(path))
        with open(path, encoding="utf-8") as f:
            for line in f:
                cells = line.rstrip("\n").split("\t")
                tag, args = cells[0], [c for c in cells[1:] if c != ""]
                if tag == "root" and self.root is None:
                    self.root = os.path.join(base, args[0])
                elif tag == "target":
                    self.kinds[args[0]] = args[1]
                elif tag == "link":
                    self.links.setdefault(args[0], []).append(args[1])
                elif tag == "source":
                    self.sources.setdefault(self._abs(args[1]), args[0])
                elif tag == "dir":
                    folder = self._abs(args[1])
                    self.folders.append((folder, args[0], [self._abs(e) for e in args[2:]]))
                elif tag == "external":
                    self.externals.append((re.compile(args[1]), args[0]))
        self.root = os.path.normpath(self.root or base)
        # Deepest folder first, so a nested target wins over the one around it.
        self.folders.sort(key=lambda f: -len(f[0]))
        self.source_dirs = {}
        for src, target in self.sources.items():
            self.source_dirs.setdefault(os.path.dirname(src), []).append(target)
        self._closures = {}
        self._owners = {}

    def _abs(self, p):
        return os.path.normpath(p if os.path.isabs(p) else os.path.join(self.root or "", p))

    def closure(self, target):
        if target not in self._closures:
            seen, todo = {target}, [target]
            while todo:
                for dep in self.links.get(todo.pop(), []):
                    if dep not in seen:
                        seen.add(dep)
                        todo.append(dep)
            self._closures[target] = seen
        return self._closures[target]

    def owner(self, path):
        path = os.path.normpath(path)
        if path in self._owners:
            return self._owners[path]
        found = self.sources.get(path)
        if found is None:
            for folder, target, excluded in self.folders:
                if _under(path, folder) and not any(_under(path, e) for e in excluded):
                    found = target
                    break
        if found is None:
            d = os.path.dirname(path)
            while _under(d, self.root):
                targets = self.source_dirs.get(d)
                if targets:
                    libs = [t for t in targets if self.kinds.get(t) == "library"]
                    found = sorted(libs or targets)[0]
                    break
                if d == self.root:
                    break
                d = os.path.dirname(d)
        self._owners[path] = found
        return found

    def external(self, name):
        for pattern, target in self.externals:
            if pattern.search(name):
                return target
        return None


def _under(path, folder):
    return path == folder or path.startswith(folder.rstrip(os.sep) + os.sep)


def includes(path):
    """(line number, '<' or '"', name) of every include of a file, block comments skipped."""
    found = []
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if in_comment:
                end = line.find("*/")
                if end < 0:
                    continue
                line, in_comment = line[end + 2 :], False
            m = INCLUDE.match(line)
            if m:
                found.append((number, m.group(1), m.group(2).strip()))
            elif "/*" in line and "*/" not in line.split("/*", 1)[1]:
                in_comment = True
    return found


def resolve(manifest, path, quote, name):
    """The project file an include names, or None for an outside or system header."""
    candidates = [os.path.join(os.path.dirname(path), name)] if quote == '"' else []
    candidates.append(os.path.join(manifest.root, name))
    for c in candidates:
        if os.path.isfile(c):
            return os.path.normpath(c)
    return None


def check_file(manifest, path, target, allowed, problems, via=(), visited=None):
    """Appends to problems every include of path that target may not use."""
    visited = set() if visited is None else visited
    if path in visited:
        return
    visited.add(path)
    for number, quote, name in includes(path):
        where = "%s:%d" % (os.path.relpath(path, manifest.root), number)
        chain = "".join(" (through %s)" % os.path.relpath(v, manifest.root) for v in via)
        header = resolve(manifest, path, quote, name)
        if header is None:
            lib = manifest.external(name)
            if lib is not None and lib not in allowed:
                problems.append(
                    "%s: %s includes %s of %s, which %s does not link%s"
                    % (where, os.path.basename(path), name, lib, target, chain)
                )
            continue
        owner = manifest.owner(header)
        if owner in allowed:
            continue
        if (
            owner is not None
            and manifest.kinds.get(owner) == "executable"
            and manifest.kinds.get(target) == "executable"
        ):
            # A shared test helper: allowed when what it includes is.
            check_file(manifest, header, target, allowed, problems, via + (path,), visited)
            continue
        problems.append(
            "%s: %s includes %s of %s, which %s does not link%s"
            % (where, os.path.basename(path), name, owner or "no target", target, chain)
        )


def check_tree(manifest):
    """Every wrong include of the files that belong to a target, as readable lines."""
    problems = []
    roots = {f[0] for f in manifest.folders} | set(manifest.source_dirs)
    files = set(manifest.sources)
    for top in roots:
        if not os.path.isdir(top):
            continue
        for d, _, names in os.walk(top):
            files.update(os.path.join(d, n) for n in names if n.endswith(SUFFIXES))
    for path in sorted(files):
        if not os.path.isfile(path):
            continue
        target = manifest.owner(path)
        if target is None or manifest.kinds.get(target) == "imported":
            continue
        check_file(manifest, path, target, manifest.closure(target), problems)
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    manifest = Manifest(argv[1])
    problems = check_tree(manifest)
    for p in problems:
        print(p)
    if problems:
        print("%d include(s) break the layer rule (DESIGN.md section 2)" % len(problems))
        return 1
    print("includes follow the layers: %d targets checked" % len(manifest.kinds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
