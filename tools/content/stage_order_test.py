"""The content's memory-order check: a stage that reads a remembered key must come after the one stage that
writes it.

    python3 tools/content/stage_order_test.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import stage_order  # noqa: E402


def template(*components):
    return {"name": "Stage", "children": [{"name": "Target", "components": list(components)}]}


CANDLE = template({"type": "FirstCandle", "prefMemoryKey": "memoryFirstCandle"})
CANDLES = template({"type": "Candle", "prefMemoryKey": "memoryCandle",
                    "memoryCandleLights": [{"prefKey": "memoryFirstCandle"}]})
SAUCE = template({"type": "HotdogSauce", "choosePrefKey": "chooseSauce"})
HOTDOG = template({"type": "Hotdog", "chosen": [{"chosenPrefKey": "chooseSauce"}]})
PLAIN = template({"type": "StaticTarget"})


def uses(**templates):
    return {name: stage_order.memory_keys(t) for name, t in templates.items()}


class StageOrderTest(unittest.TestCase):
    def test_keys_are_read_from_the_authored_fields(self):
        self.assertEqual(stage_order.memory_keys(CANDLES), ({"memoryCandle"}, {"memoryFirstCandle"}))
        self.assertEqual(stage_order.memory_keys(HOTDOG), (set(), {"chooseSauce"}))
        self.assertEqual(stage_order.memory_keys(PLAIN), (set(), set()))

    def test_orders(self):
        u = uses(candle=CANDLE, candles=CANDLES, sauce=SAUCE, hotdog=HOTDOG, plain=PLAIN, copy=CANDLE)
        cases = [
            ("a good order", ["plain", "candle", "sauce", "candles", "hotdog"], []),
            ("a reader before its writer", ["plain", "hotdog", "sauce"],
             ['stage hotdog reads key "chooseSauce" before stage sauce writes it']),
            ("a key with no writer", ["plain", "candles"],
             ['stage candles reads key "memoryFirstCandle", which no stage writes']),
            ("two writers", ["candle", "copy", "candles"],
             ['key "memoryFirstCandle" is written by two stages: candle and copy']),
        ]
        for what, order, expected in cases:
            with self.subTest(what):
                self.assertEqual(stage_order.problems(order, u), expected)

    def test_require_stops_the_build_naming_key_and_stages(self):
        u = uses(sauce=SAUCE, hotdog=HOTDOG)
        stage_order.require(["sauce", "hotdog"], u, "PLAY_ORDER")
        with self.assertRaises(SystemExit) as stop:
            stage_order.require(["hotdog", "sauce"], u, "PLAY_ORDER")
        self.assertIn("PLAY_ORDER", str(stop.exception))
        self.assertIn('"chooseSauce"', str(stop.exception))
        self.assertIn("hotdog", str(stop.exception))


if __name__ == "__main__":
    unittest.main()
