#!/usr/bin/env python3
"""The include check on a small tree of two libraries, one outside library and two test programs."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
FIXTURE = os.path.join(REPO, "tests", "data", "layercheck", "layers.manifest")
sys.path.insert(0, os.path.join(REPO, "scripts"))

import check_includes  # noqa: E402


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.manifest = check_includes.Manifest(FIXTURE)

    def test_flags_exactly_the_wrong_includes(self):
        problems = check_includes.check_tree(self.manifest)
        found = sorted(p.split(" of ")[0] for p in problems)
        self.assertEqual(
            found,
            [
                "low/UsesOutside.cpp:1: UsesOutside.cpp includes ext/ext.h",
                "low/Wrong.h:3: Wrong.h includes up/Up.h",
                "tests_a/Helper.h:2: Helper.h includes up/Up.h",
            ],
        )
        self.assertIn("which prog_b does not link (through tests_b/BTest.cpp)", problems[-1])

    def test_owners_come_from_sources_folders_and_the_nearest_sources(self):
        root = self.manifest.root
        cases = {
            "low/Wrong.h": "low",
            "up/Up.h": "up",
            "tests_a/ATest.cpp": "prog_a",
            "tests_a/Helper.h": "prog_a",
        }
        for path, owner in cases.items():
            self.assertEqual(self.manifest.owner(os.path.join(root, path)), owner, path)

    def test_links_are_followed_through_other_targets(self):
        self.assertEqual(self.manifest.closure("prog_a"), {"prog_a", "up", "low", "ext"})
        self.assertEqual(self.manifest.closure("low"), {"low"})

    def test_command_fails_on_a_wrong_include(self):
        run = subprocess.run(
            [sys.executable, os.path.join(REPO, "scripts", "check_includes.py"), FIXTURE],
            capture_output=True,
            text=True,
        )
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("3 include(s) break the layer rule", run.stdout)


if __name__ == "__main__":
    unittest.main()
