#!/usr/bin/env python3
"""The module-graph check (cmake/check_layering.py) on small trees of its own.

    test_check_layering.py CHECKER
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = None

# base ← middle ← top; tool depends on nothing and lives inside top's folder.
GRAPH = ("base\tlib/base\t\n"
         "middle\tlib/middle\tbase\n"
         "top\tlib/top\tmiddle\n"
         "tool\tlib/top/tool\t\n")


class CheckLayering(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        with open(os.path.join(root, "graph.txt"), "w") as f:
            f.write(GRAPH)
        return root

    def check(self, files, *extra):
        root = self.tree(files)
        run = subprocess.run([sys.executable, CHECKER, os.path.join(root, "graph.txt"), root, *extra],
                             capture_output=True, text=True)
        return run.returncode, run.stdout

    def test_includes_down_the_graph_pass(self):
        status, out = self.check({
            "lib/base/Base.h": "#pragma once\n",
            "lib/middle/Middle.cpp": '#include "lib/base/Base.h"\n#include "lib/middle/Middle.h"\n',
            "lib/middle/Middle.h": "#pragma once\n",
            # two steps down: the dependencies' own dependencies come with them
            "lib/top/Top.cpp": '#include "lib/base/Base.h"\n  #  include "lib/middle/Middle.h"\n',
            # outside every module: libraries, the standard library, tests
            "lib/top/Other.cpp": '#include <vector>\n#include "tests/support/Fake.h"\n#include <lib/middle/x.h>\n',
        })
        self.assertEqual((status, out), (0, ""))

    def test_an_include_up_or_across_fails_naming_file_line_and_modules(self):
        status, out = self.check({
            "lib/base/Base.cpp": '// up\n#include "lib/middle/Middle.h"\n',
            "lib/middle/Middle.h": '#pragma once\n#include "lib/top/Top.h"\n',
            "lib/top/Top.h": "#pragma once\n",
            # a nested module's files are its own: tool may not use top, nor top tool
            "lib/top/tool/Tool.cpp": '#include "lib/top/Top.h"\n',
            "lib/top/Uses.cpp": '#include "lib/top/tool/Tool.h"\n',
            "lib/top/tool/Tool.h": "#pragma once\n",
        })
        self.assertEqual(status, 1)
        lines = out.splitlines()
        self.assertEqual(lines[:-1], [
            'lib/base/Base.cpp:2: base includes "lib/middle/Middle.h" of middle, which it may not use',
            'lib/middle/Middle.h:2: middle includes "lib/top/Top.h" of top, which it may not use',
            'lib/top/Uses.cpp:1: top includes "lib/top/tool/Tool.h" of tool, which it may not use',
            'lib/top/tool/Tool.cpp:1: tool includes "lib/top/Top.h" of top, which it may not use',
        ])
        self.assertIn("4 includes outside the module graph", lines[-1])

    def test_the_graph_as_the_readmes_table(self):
        status, out = self.check({}, "--markdown")
        self.assertEqual(status, 0)
        self.assertIn("| `middle` | `lib/middle/` | `base` |", out)
        self.assertIn("| `base` | `lib/base/` | — |", out)


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    unittest.main(verbosity=2)
