#!/usr/bin/env python3
"""Writes the web build's service worker: its template with the build's file list filled in.

    write_service_worker.py SITE TEMPLATE       writes SITE/service-worker.js, prints the version

Every file of SITE is listed with its SHA-256 (the brotli and gzip copies, which the server
sends in place of the file they compress, the worker itself and hidden files excepted). The
version is a digest of that list and of the worker's own code, so it changes exactly when a file
the page may load or the worker changes, and with it the bytes of the worker: that is what makes
browsers install the new one. Each version has a cache of its own (a new worker that fails to
install drops its cache, which must never be the running worker's), and the worker checks every
file it caches against the list, so its cache never holds another build's file.
"""
import hashlib
import json
import os
import sys

WORKER = "service-worker.js"
MARKER = "/* the build's file list */ null"
SKIPPED_SUFFIXES = (".br", ".gz")


def listed(site):
    """The names (relative to SITE, with "/") of the files the worker caches, sorted."""
    names = []
    for folder, subfolders, files in os.walk(site):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith("."))
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if name.startswith(".") or name.endswith(SKIPPED_SUFFIXES) or path == WORKER:
                continue
            names.append(path)
    return sorted(names)


def build_record(site, template_text):
    """{"version": ..., "files": {name: SHA-256 hex}} of the files of SITE and the worker's code."""
    files = {}
    for name in listed(site):
        with open(os.path.join(site, name), "rb") as f:
            files[name] = hashlib.sha256(f.read()).hexdigest()
    lines = "".join("%s %s\n" % (name, digest) for name, digest in sorted(files.items()))
    lines += "%s %s\n" % (WORKER, hashlib.sha256(template_text.encode()).hexdigest())
    return {"version": hashlib.sha256(lines.encode()).hexdigest()[:16], "files": files}


def read_template(template):
    with open(template, encoding="utf-8") as f:
        text = f.read()
    if text.count(MARKER) != 1:
        raise ValueError("%s must hold %r exactly once" % (template, MARKER))
    return text


def write(site, template):
    """Writes SITE/service-worker.js from TEMPLATE; the version it carries."""
    text = read_template(template)
    record = build_record(site, text)
    worker = text.replace(MARKER, json.dumps(record, indent=2, sort_keys=True))
    path = os.path.join(site, WORKER)
    try:
        with open(path, encoding="utf-8") as f:
            unchanged = f.read() == worker
    except OSError:
        unchanged = False
    if not unchanged:
        with open(path, "w", encoding="utf-8") as f:
            f.write(worker)
    return record["version"]


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        print("service-worker.js of build " + write(argv[1], argv[2]))
    except (OSError, ValueError) as e:
        print("write_service_worker.py: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
