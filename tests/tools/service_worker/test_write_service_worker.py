#!/usr/bin/env python3
"""The writer of the web build's service worker (cmake/write_service_worker.py) on small sites.

    test_write_service_worker.py WRITER
"""
import hashlib
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import unittest

WRITER = None
TEMPLATE = "// the worker\nvar BUILD = /* the build's file list */ null;\n"
SITE = {"index.html": "<html>", "rushline.wasm": "code", "rushline.wasm.br": "b", "rushline.wasm.gz": "g",
        "icons/icon-192.png": "png", ".hidden": "x", "service-worker.js": "an old worker"}


def load_writer():
    found = importlib.util.spec_from_file_location("write_service_worker", WRITER)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class WriteServiceWorker(unittest.TestCase):
    def setUp(self):
        self.writer = load_writer()
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        self.folder = os.path.join(root, "site")
        self.template = os.path.join(root, "template.js")

    def site(self, files, template=TEMPLATE):
        for path, text in files.items():
            os.makedirs(os.path.join(self.folder, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(self.folder, path), "w") as f:
                f.write(text)
        with open(self.template, "w") as f:
            f.write(template)

    def write(self):
        return self.writer.write(self.folder, self.template)

    def written(self):
        with open(os.path.join(self.folder, "service-worker.js")) as f:
            text = f.read()
        start = text.index("var BUILD = ") + len("var BUILD = ")
        return json.JSONDecoder().raw_decode(text, start)[0]

    def test_lists_what_the_page_loads_with_its_digest(self):
        self.site(SITE)
        version = self.write()
        record = self.written()
        self.assertEqual(record["version"], version)
        # Not the compressed copies (the server sends them for the file), the worker or hidden files.
        self.assertEqual(sorted(record["files"]), ["icons/icon-192.png", "index.html", "rushline.wasm"])
        self.assertEqual(record["files"]["rushline.wasm"], hashlib.sha256(b"code").hexdigest())

    def test_the_version_changes_with_any_listed_file_and_with_the_workers_code(self):
        # A worker with the same version would share the running one's cache, and its failed
        # install would delete that cache.
        self.site(SITE)
        first = self.write()
        self.assertEqual(self.write(), first)
        cases = [
            ("a listed file", {"rushline.wasm": "new code"}, TEMPLATE),
            ("the worker's code", {}, TEMPLATE + "// a fix\n"),
        ]
        for what, files, template in cases:
            with self.subTest(what):
                self.site(SITE)
                self.site(files, template)
                self.assertNotEqual(self.write(), first)
        with self.subTest("a compressed copy only"):
            self.site(dict(SITE, **{"rushline.wasm.gz": "other"}))
            self.assertEqual(self.write(), first)

    def test_a_template_without_exactly_one_place_for_the_list_is_refused(self):
        for template in ("var BUILD = null;\n", TEMPLATE + TEMPLATE):
            with self.subTest(template=template):
                self.site({"index.html": "<html>"}, template)
                with self.assertRaises(ValueError):
                    self.write()


if __name__ == "__main__":
    WRITER = sys.argv.pop(1)
    unittest.main()
