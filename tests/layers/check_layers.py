#!/usr/bin/env python3
"""Keeps the source folders in their layers.

Layers run one way: a folder may include its own files and those of the
folders in the layers below it; inside one layer only the pairs named in
SIDEWAYS may meet, in the direction given. A widget-free folder includes no
Qt Widgets header. With a configured build folder it also reads CMake's file
API: every folder is one library, built from that folder's files only, that
depends on libraries of lower folders only, and a widget-free library does not
see Qt Widgets.

Breaches that are known and not yet mended stand in the allow-list, one a line;
a line that no longer matches anything is itself an error, so the list only
shrinks.

usage: check_layers.py --src SRC [--build BUILD] [--widgets DIR ...] [--allow FILE]
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys

LAYERS = [
    ["platform"],
    ["core"],
    ["modem_engine", "EXCEL_XLSX"],
    ["records", "sheet_import", "modem_devices", "modem_sending", "android"],
    ["platform/ui"],
    ["records/ui", "sheet_import/ui", "modem_devices/ui", "modem_sending/ui", "android/ui"],
    ["shell"],
    ["."],
]

# Inside one layer: (user, used).
SIDEWAYS = {
    ("android", "records"),
    ("modem_sending", "records"),
    ("records/ui", "sheet_import/ui"),
    ("modem_devices/ui", "records/ui"),
    ("modem_sending/ui", "records/ui"),
    # The libraries' dependencies through records/ui.
    ("modem_devices/ui", "sheet_import/ui"),
    ("modem_sending/ui", "sheet_import/ui"),
}

WIDGET_FREE = {"platform", "core", "modem_engine", "EXCEL_XLSX",
               "records", "sheet_import", "modem_devices", "modem_sending", "android"}

# Build tools that sit in a folder beside its library.
TOOLS = {"ombrix_pack_template", "ombrix_help_pdf"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
WIDGET_MODULES = ("QtWidgets", "QtSvgWidgets", "QtOpenGLWidgets")


def layer_of(folder):
    for rank, names in enumerate(LAYERS):
        if folder in names:
            return rank
    return None


def allowed(user, used):
    if user == used:
        return True
    a, b = layer_of(user), layer_of(used)
    if a is None or b is None:
        return False
    return b < a or (a == b and (user, used) in SIDEWAYS)


def folder_of(rel):
    return os.path.dirname(rel) or "."


def source_files(src):
    out = {}
    for dp, _, fs in os.walk(src):
        for f in fs:
            if f.endswith((".cpp", ".h")):
                path = os.path.join(dp, f)
                out[os.path.relpath(path, src)] = path
    return out


def widget_headers(dirs):
    names = set()
    for d in dirs:
        if os.path.isdir(d):
            names.update(n for n in os.listdir(d) if not n.endswith(".h") or n.startswith("q"))
    return names


def include_breaches(src, widget_names):
    files = source_files(src)
    found = set()
    for rel, path in sorted(files.items()):
        user = folder_of(rel)
        with open(path, errors="replace") as fh:
            for line in fh:
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                if kind == '"':
                    target = name if name in files else os.path.normpath(
                        os.path.join(os.path.dirname(rel), name))
                    if target not in files:
                        continue
                    used = folder_of(target)
                    if not allowed(user, used):
                        found.add("include src/%s -> %s" % (rel, target))
                elif user in WIDGET_FREE:
                    module = name.split("/")[0]
                    if module in WIDGET_MODULES or (module == name and name in widget_names):
                        found.add("widget src/%s" % rel)
    return found


def file_api_reply(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    if not glob.glob(os.path.join(reply, "index-*.json")):
        # The query is made at configure time; a build folder configured
        # before it existed answers after one more configure.
        query = os.path.join(build, ".cmake", "api", "v1", "query")
        os.makedirs(query, exist_ok=True)
        open(os.path.join(query, "codemodel-v2"), "a").close()
        subprocess.run(["cmake", build], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    indexes = sorted(glob.glob(os.path.join(reply, "index-*.json")))
    if not indexes:
        return None
    index = json.load(open(indexes[-1]))
    entry = index.get("reply", {}).get("codemodel-v2")
    if not entry:
        return None
    model = json.load(open(os.path.join(reply, entry["jsonFile"])))
    targets = {}
    for t in model["configurations"][0]["targets"]:
        targets[t["id"]] = json.load(open(os.path.join(reply, t["jsonFile"])))
    return model["paths"]["source"], targets


def target_breaches(src, build, widget_dirs):
    answer = file_api_reply(build)
    if answer is None:
        return None
    source_root, targets = answer
    src_abs = os.path.realpath(src)
    widget_dirs = [os.path.realpath(d) for d in widget_dirs]
    found = set()
    lib_folder = {}      # target id -> folder
    libs_of = {}         # folder -> library names
    for tid, t in targets.items():
        if t["type"] not in ("STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "EXECUTABLE"):
            continue
        folders = set()
        for s in t.get("sources", []):
            path = os.path.realpath(os.path.join(source_root, s["path"]))
            if path.startswith(src_abs + os.sep) and path.endswith(".cpp"):
                folders.add(folder_of(os.path.relpath(path, src_abs)))
        if not folders:
            continue
        name = t["name"]
        if len(folders) > 1:
            found.add("target %s: sources in %s" % (name, ", ".join(sorted(folders))))
            continue
        folder = folders.pop()
        if name in TOOLS:
            continue
        lib_folder[tid] = folder
        if t["type"] != "EXECUTABLE":
            libs_of.setdefault(folder, []).append(name)
        if folder in WIDGET_FREE:
            for group in t.get("compileGroups", []):
                for inc in group.get("includes", []):
                    if os.path.realpath(inc["path"]) in widget_dirs:
                        found.add("target %s: sees Qt Widgets" % name)
    for folder, names in libs_of.items():
        if len(names) > 1:
            found.add("folder src/%s: libraries %s" % (folder, ", ".join(sorted(names))))
    for tid, folder in lib_folder.items():
        for dep in targets[tid].get("dependencies", []):
            used = lib_folder.get(dep["id"])
            if used is not None and not allowed(folder, used):
                found.add("target %s -> %s" % (targets[tid]["name"], targets[dep["id"]]["name"]))
    return found


def check_table():
    problems = []
    edges = {}
    for a, b in SIDEWAYS:
        if layer_of(a) is None or layer_of(a) != layer_of(b):
            problems.append("SIDEWAYS pair %s -> %s is not inside one layer" % (a, b))
        edges.setdefault(a, set()).add(b)
    seen, done = set(), set()

    def visit(n, trail):
        if n in done:
            return
        if n in seen:
            problems.append("SIDEWAYS pairs run in a circle: " + " -> ".join(trail + [n]))
            return
        seen.add(n)
        for m in edges.get(n, ()):
            visit(m, trail + [n])
        done.add(n)

    for n in list(edges):
        visit(n, [])
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    ap.add_argument("--build")
    ap.add_argument("--widgets", nargs="*", default=[])
    ap.add_argument("--allow")
    args = ap.parse_args()

    problems = check_table()
    if problems:
        print("\n".join(problems))
        return 1

    unknown = sorted({folder_of(r) for r in source_files(args.src)} - {f for l in LAYERS for f in l})
    found = {"folder src/%s: not in the layer table" % f for f in unknown}
    found |= include_breaches(args.src, widget_headers(args.widgets))
    if args.build:
        targets = target_breaches(args.src, args.build, args.widgets)
        if targets is None:
            print("no CMake file API reply in %s: configure it again" % args.build)
            return 1
        found |= targets

    allow = set()
    if args.allow and os.path.exists(args.allow):
        with open(args.allow) as fh:
            allow = {l.strip() for l in fh if l.strip() and not l.startswith("#")}

    new = sorted(found - allow)
    stale = sorted(allow - found)
    for line in new:
        print("against the layers: " + line)
    for line in stale:
        print("mended, take it off the allow-list: " + line)
    if new or stale:
        return 1
    print("layers hold (%d known breaches left)" % len(allow))
    return 0


if __name__ == "__main__":
    sys.exit(main())
