"""The content's stage-order rule: the coming-soon stage plays last in every order.

    python3 tools/content/coming_soon_test.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import coming_soon  # noqa: E402
import scene  # noqa: E402
import stages  # noqa: E402


class ComingSoonLastTest(unittest.TestCase):
    def test_an_order_with_the_coming_soon_stage_elsewhere_is_refused(self):
        with self.assertRaises(SystemExit) as refused:
            coming_soon.check_coming_soon_last([["a", "b", "coming_soon"], ["a", "coming_soon", "b"]])
        self.assertIn("stage order 1 puts 'coming_soon' at 2 of 3", str(refused.exception))
        coming_soon.check_coming_soon_last([["a", "b", "coming_soon"], ["b", "a"]])

    def test_every_order_the_scene_writes_keeps_it_last(self):
        keys = [fn.__name__ for fn in stages.STAGES]
        self.assertEqual(keys[-1], "coming_soon")
        for order in scene.stage_orders(keys):
            self.assertEqual(order[-1], "coming_soon")
            self.assertEqual(sorted(order), sorted(keys))
        # An odd count of neighbours to swap would carry it off the end.
        self.assertEqual(scene.stage_orders(["a", "b", "c", "coming_soon"])[1][-1], "coming_soon")


if __name__ == "__main__":
    unittest.main()
