"""The content's text checks: sizes measured from the font files, and a sign
whose text cannot fit its board at the smallest size refused.

    python3 tools/content/fontfit_test.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fontfit  # noqa: E402
from scenery import wooden_sign  # noqa: E402


class FontFitTest(unittest.TestCase):
    def test_widths_come_from_the_font(self):
        # Wider letters measure wider; the width grows with the size.
        self.assertGreater(fontfit.width("WWWW", 1.0), fontfit.width("iiii", 1.0) * 2)
        self.assertAlmostEqual(fontfit.width("ANYWHERE", 0.8), 2 * fontfit.width("ANYWHERE", 0.4))
        self.assertGreater(fontfit.width("HIT", 1.0, "DejaVuSans-Bold"), fontfit.width("HIT", 1.0, "DejaVuSans"))

    def test_a_text_shrinks_to_its_box_but_not_below_the_floor(self):
        w = fontfit.width("ANYWHERE", 0.4)
        h = fontfit.line_height(0.4)
        self.assertEqual(fontfit.fitted_size("ANYWHERE", 0.4, (w * 1.1, h * 1.1), 0.3), 0.4)
        self.assertAlmostEqual(fontfit.fitted_size("ANYWHERE", 0.4, (w * 0.8, h * 2), 0.3), 0.32, places=3)
        with self.assertRaises(fontfit.FitError) as e:
            fontfit.fitted_size("ANYWHERE", 0.4, (w * 0.5, h * 2), 0.3, what="sign text")
        self.assertIn('sign text "ANYWHERE"', str(e.exception))

    def test_a_sign_too_narrow_for_its_text_is_refused(self):
        shapes = wooden_sign(["HIT IT", "ANYWHERE"], fs=0.38)
        boxed = [s for s in shapes if isinstance(s, dict) and s.get("type") == "text"]
        self.assertTrue(boxed and all("box" in s and "minFontSize" in s for s in boxed))
        with self.assertRaises(fontfit.FitError):
            wooden_sign(["A MUCH TOO LONG LINE FOR THIS BOARD"], width=2.0, fs=0.4)


if __name__ == "__main__":
    unittest.main()
