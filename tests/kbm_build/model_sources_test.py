#!/usr/bin/env python3
"""Tests of how the model's sources are declared and split (tools/kbm-build/model-sources.txt,
split_by_name.py)."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "kbm-build")
sys.path.insert(0, TOOLS)
import split_by_name  # noqa: E402


def declared_packages():
    with open(os.path.join(TOOLS, "model-sources.txt"), encoding="utf-8") as f:
        return {line.split()[0] for line in (re.sub(r"#.*", "", raw) for raw in f) if line.strip()}


def heldout_packages():
    """The packages heldout-sources.sh fetches: the words of its packages=( ... ) and packages+=( ... )."""
    with open(os.path.join(TOOLS, "heldout-sources.sh"), encoding="utf-8") as f:
        script = f.read()
    return {word for block in re.findall(r"packages\+?=\(([^)]*)\)", script) for word in block.split()}


class DeclarationTest(unittest.TestCase):
    def test_the_text_the_model_is_measured_on_is_never_a_source_of_it(self):
        heldout = heldout_packages()
        self.assertIn("wesnoth-1.16-data", heldout)
        self.assertIn("gnome-user-docs", heldout)
        self.assertEqual(declared_packages() & heldout, set())


class SplitTest(unittest.TestCase):
    def split(self, paths):
        with tempfile.TemporaryDirectory(prefix="kestrune-model-sources-") as folder:
            subprocess.run([sys.executable, os.path.join(TOOLS, "split_by_name.py"), folder, "mo"],
                           input="".join(p + "\n" for p in paths), text=True, check=True)
            parts = {}
            for part in ("train", "heldout"):
                with open(os.path.join(folder, "mo-" + part), encoding="utf-8") as f:
                    parts[part] = f.read().splitlines()
            return parts

    def test_a_file_stays_in_its_part_whatever_else_the_list_holds(self):
        names = ["usr/share/locale/ru/LC_MESSAGES/c%d.mo" % i for i in range(200)]
        whole = self.split(names)
        self.assertEqual(sorted(whole["train"] + whole["heldout"]), sorted(names))
        self.assertTrue(20 <= len(whole["heldout"]) <= 60, len(whole["heldout"]))
        for without in (names[:1], names[::3], names[100:]):
            part = self.split([n for n in names if n not in without] + ["usr/share/locale/ru/LC_MESSAGES/new.mo"])
            self.assertEqual([n for n in part["heldout"] if n in names],
                             [n for n in whole["heldout"] if n not in without])

    def test_files_of_one_name_in_several_folders_fall_in_the_same_part(self):
        for i in range(50):
            paths = ["usr/share/%s/c%d.mo" % (lang, i) for lang in ("locale/ru", "locale/uk", "man/be")]
            held = [split_by_name.is_held_out(p) for p in paths]
            self.assertEqual(len(set(held)), 1, paths)

    def test_the_order_given_is_kept_in_each_part(self):
        names = ["f%03d" % i for i in range(100, 0, -1)]
        parts = self.split(names)
        for part in parts.values():
            self.assertEqual(part, [n for n in names if n in part])


if __name__ == "__main__":
    unittest.main()
