"""The path-mover stages: a stage group holding a target that spends its first activation inert must load
active, and the generator refuses a scene that instances one inactive.

    python3 tools/content/stages_paths_test.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import stages  # noqa: E402
import stages_paths  # noqa: E402
import scene  # noqa: E402
import words  # noqa: E402


class AuthoredActiveTest(unittest.TestCase):
    def setUp(self):
        self.built = [fn() for fn in stages.STAGES]
        self.keys = [k for k, *_ in self.built]
        words.use(words.Table([rec["target"]["name"] for _key, rec, *_rest in self.built]))  # the scene's labels

    def test_every_path_stage_loads_active_and_every_other_inactive(self):
        doc = scene.scene(self.keys, [5])
        controller = next(o for o in doc["objects"] if o["name"] == "StageController")
        for inst in controller["children"]:
            key = inst["template"].split("/")[-1]
            with self.subTest(key):
                self.assertEqual(inst["active"], key in stages_paths.AUTHORED_ACTIVE)
        stages_paths.check_authored_active(self.built, doc)
        self.assertEqual(len(stages_paths.AUTHORED_ACTIVE), 11)

    def test_a_path_stage_instanced_inactive_is_refused(self):
        doc = scene.scene(self.keys, [5])
        controller = next(o for o in doc["objects"] if o["name"] == "StageController")
        inst = next(i for i in controller["children"] if i["template"] == "stages/boomerang")
        inst["active"] = False
        with self.assertRaisesRegex(AssertionError, "stage boomerang holds a path mover and must be authored active"):
            stages_paths.check_authored_active(self.built, doc)

    def test_a_path_mover_outside_its_family_file_is_refused(self):
        built = self.built + [("stray", {}, [], {"name": "Stage", "children": [
            {"name": "Target", "components": [{"type": "Ghost"}]}]})]
        with self.assertRaisesRegex(AssertionError, "path movers outside stages_paths"):
            stages_paths.check_authored_active(built, scene.scene(self.keys, [5]))


if __name__ == "__main__":
    unittest.main()
