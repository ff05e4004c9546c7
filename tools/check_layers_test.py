#!/usr/bin/env python3
"""The layer check on small trees: what it lets through and what it reports."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

TABLE = """\
# a table like the real one, smaller
engine/math:
engine/scene:   engine/math
core:           engine
items:          core engine
player:         items core engine
"""


class LayerCheck(unittest.TestCase):
    def tree(self, files, table=TABLE):
        """A fresh source tree holding `files` ({path: text}) and the table; returns the faults."""
        root = tempfile.mkdtemp(prefix="layers-")
        self.addCleanup(lambda: __import__("shutil").rmtree(root, ignore_errors=True))
        for path, text in {**files, "tools/layers.txt": table}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return check_layers.check(root, os.path.join(root, "tools", "layers.txt"))

    def test_downward_own_and_neighbour_includes_pass(self):
        faults = self.tree({
            "player/Whale.cpp": '#include "player/Whale.h"\n#include "items/Food.h"\n'
                                '#include "core/Sea.h"\n#include "engine/scene/Scene.h"\n'
                                '#include <vector>\n#include "Local.h"\n',
            "items/Food.h": '#include "core/StatType.h"\n',
            "engine/scene/Scene.h": '#include "engine/math/Vector3.h"\n',
        })
        self.assertEqual(faults, [])

    def test_each_wrong_include_is_reported_with_its_file_and_line(self):
        cases = [
            # (file, text, the fault expected)
            ("items/Food.cpp", '#include "items/Food.h"\n#include "player/Whale.h"\n',
             'items/Food.cpp:2: includes "player/Whale.h", but items/ may include only: core engine'),
            ("core/Sea.h", '  #  include "items/Item.h"\n',
             'core/Sea.h:1: includes "items/Item.h", but core/ may include only: engine'),
            ("engine/scene/Scene.cpp", '#include "core/Sea.h"\n',
             'engine/scene/Scene.cpp:1: includes "core/Sea.h", but engine/scene/ may include '
             'only: engine/math'),
            ("engine/math/Vector3.h", '#include "engine/scene/Scene.h"\n',
             'engine/math/Vector3.h:1: includes "engine/scene/Scene.h", but engine/math/ may '
             'include only: nothing else'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                self.assertEqual(self.tree({path: text}), [expected])

    def test_a_table_that_lets_two_folders_reach_each_other_is_refused(self):
        table = TABLE.replace("items:          core engine", "items:          player core engine")
        faults = self.tree({}, table)
        self.assertEqual(len(faults), 1)
        self.assertIn("folders include each other: items -> player -> items", faults[0])

    def test_a_table_naming_an_unknown_folder_is_refused(self):
        faults = self.tree({}, TABLE + "quests:  core itmes\n")
        self.assertEqual(len(faults), 1)
        self.assertIn("'itmes' is allowed but is not a folder of the table", faults[0])


if __name__ == "__main__":
    unittest.main()
