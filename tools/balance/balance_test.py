"""Tests of the balance report. The end-to-end ones play the real game: set
QUORL to the binary (ctest does), else they look in build/release."""
import json
import math
import os
import shutil
import tempfile
import unittest

import balance
import stats
from runs import Outcome, Run, Settings, parse_stage_line, play

QUORL = os.environ.get("QUORL") or os.path.join(balance.ROOT, "build", "release", "app", "quorl")
ASSETS = os.path.join(balance.ROOT, "assets")
HAVE_GAME = os.access(QUORL, os.X_OK)


def first_stage_template(assets: str) -> str:
    """The template file of the first stage in play order."""
    with open(os.path.join(assets, "design", "stage_design.json"), encoding="utf-8") as f:
        first = json.load(f)["records"][0]["stages"][0]
    key = first.split("#", 1)[1]
    return os.path.join(assets, "templates", "stages", key + ".json")


def tighten_rings(assets: str, factor: float) -> None:
    """Scales the first stage's hit area (its target's circle colliders) and
    grade rings (the S, A, B points of its GradePoint) by `factor`."""
    path = first_stage_template(assets)
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)

    def walk(node, in_grade_point=False):
        comps = [c.get("type") for c in node.get("components", [])]
        for c in node.get("components", []):
            if c.get("type") == "CircleCollider2D":
                c["radius"] = c.get("radius", 0.5) * factor
                if "offset" in c:
                    c["offset"] = [v * factor for v in c["offset"]]
        if in_grade_point and node.get("name") in ("S", "A", "B"):
            pos = node["transform"]["position"]
            node["transform"]["position"] = [v * factor for v in pos]
        for child in node.get("children", []):
            walk(child, in_grade_point or "GradePoint" in comps)

    walk(doc)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f)


def run_of(skill, outcomes, seed=1):
    r = Run(skill, seed)
    r.outcomes = [Outcome(*o) for o in outcomes]
    return r


class StageLines(unittest.TestCase):
    def test_lines_the_bot_prints_are_read_and_others_ignored(self):
        cases = [
            ("stage 1 paper target: 1 try, grade S\n", (1, "paper target", 1, "S")),
            ("stage 10 cat's target: 14 tries, grade C", (10, "cat's target", 14, "C")),
            ("stage 15 wanted no.3: 2 tries, grade B", (15, "wanted no.3", 2, "B")),
            ("stage 3 a: b: 2 tries, grade -", (3, "a: b", 2, "-")),
            ("stage 4 apple: 1 try, grade A, 0 bullet(s) left", (4, "apple", 1, "A")),
            ("autoplay: 7 stage(s) cleared, 7 shot(s), 7 S grade(s)", None),
            ("quorl: 1800 frames, 30.00 s game time, seed 3", None),
            ("stage x paper: 1 try, grade S", None),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                got = parse_stage_line(text)
                self.assertEqual(None if got is None else (got.id, got.name, got.tries, got.grade), want)


class Figures(unittest.TestCase):
    def test_a_skipped_stage_reads_not_cleared_in_the_percentiles_and_the_limit_in_the_mean(self):
        runs = [run_of(0.5, [(1, t, g)]) for t, g in
                [(1, "S"), (2, "A"), (3, "B"), (4, "C"), (5, "C"), (6, "C"), (7, "C"), (8, "C"), (40, None), (40, None)]]
        st = stats.stage_stats(runs, 1, "x")
        self.assertEqual(st.players, 10)
        self.assertEqual(st.cleared, 8)
        self.assertEqual(st.median, 5)
        self.assertTrue(math.isinf(st.p90))
        self.assertAlmostEqual(st.mean, (36 + 80) / 10)
        self.assertAlmostEqual(st.within, 0.8)
        self.assertEqual(st.grades, {"S": 0.1, "A": 0.1, "B": 0.1, "C": 0.5, "-": 0.2})

    def test_tables_list_the_stages_hard_to_clear_and_those_without_an_s(self):
        runs = []
        for seed in range(10):
            easy, hard = (1, "A"), ((12, "C") if seed < 5 else (3, "B"))
            runs.append(run_of(0.5, [(1,) + easy, (2,) + hard], seed))
            runs.append(run_of(0.9, [(1, 1, "S" if seed < 5 else "A"), (2, 1, "A")], seed))
        t = stats.build_table(runs, [0.5, 0.9], 10, 40, {1: "one", 2: "two"})
        self.assertEqual([r.stage for r in stats.hard_to_clear(t)], [2])
        self.assertEqual(stats.s_nearly_impossible(t), [2])
        self.assertEqual(stats.hardest_first(t), [2, 1])

    def test_a_spike_is_out_of_line_and_a_steady_rise_is_not(self):
        def table_of(means, max_tries=40):
            runs = [run_of(0.5, [(i + 1, m, "C") for i, m in enumerate(means)])]
            return stats.build_table(runs, [0.5], 1, max_tries)

        rise = stats.curve(table_of([1, 2, 2, 3, 4, 5, 6, 8]), 0.5)
        self.assertEqual(rise.out_of_line, [])
        self.assertGreater(rise.rank_correlation, 0.9)
        spike = stats.curve(table_of([1, 2, 2, 20, 4, 5, 6, 8]), 0.5, boards=[4])
        self.assertEqual(spike.out_of_line, [4])
        self.assertEqual(spike.board_peaks, {4: True})
        flat_top = stats.curve(table_of([40, 40, 40, 2, 40, 1], max_tries=40), 0.5)
        self.assertTrue(flat_top.saturated)
        self.assertEqual(flat_top.out_of_line, [])


@unittest.skipUnless(HAVE_GAME, "no game binary at %s" % QUORL)
class WithTheGame(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="balance-test-")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def fixture_assets(self, factor):
        path = os.path.join(self.tmp, "assets-%g" % factor)
        shutil.copytree(ASSETS, path)
        tighten_rings(path, factor)
        return path

    def test_the_same_seeds_give_the_same_report_with_every_stage(self):
        args = ["--quorl", QUORL, "--skills", "0.5,1", "--seeds", "3", "--stages", "3", "--jobs", "3"]
        outs = [os.path.join(self.tmp, n) for n in ("a", "b")]
        for out in outs:
            self.assertEqual(balance.main(args + ["--out", out]), 0)
        for name in ("report.html", "results.json", "tries.png", "grades.png", "sorted.png", "curve.png"):
            with self.subTest(file=name):
                with open(os.path.join(outs[0], name), "rb") as a, open(os.path.join(outs[1], name), "rb") as b:
                    self.assertEqual(a.read(), b.read())
        with open(os.path.join(outs[0], "results.json"), encoding="utf-8") as f:
            doc = json.load(f)
        self.assertEqual([s["id"] for s in doc["stages"]], [1, 2, 3])
        with open(os.path.join(outs[0], "report.html"), encoding="utf-8") as f:
            page = f.read()
        for s in doc["stages"]:
            self.assertIn(">%d %s<" % (s["id"], s["name"].replace("'", "&#x27;")), page)
        self.assertEqual(page.count('src="data:image/png;base64,'), 4)
        self.assertNotIn('src="http', page)

    def test_tighter_rings_take_more_tries_at_skill_half(self):
        tight = self.fixture_assets(0.5)
        out = os.path.join(self.tmp, "cmp")
        self.assertEqual(balance.main(["--quorl", QUORL, "--compare", ASSETS, tight, "--skills", "0.5",
                                       "--seeds", "24", "--stages", "1", "--out", out]), 0)
        means = []
        for side in ("a", "b"):
            with open(os.path.join(out, "compare-%s.json" % side), encoding="utf-8") as f:
                means.append(json.load(f)["stages"][0]["bySkill"]["0.5"]["mean"])
        self.assertGreater(means[1], means[0] * 1.5)
        self.assertTrue(os.path.getsize(os.path.join(out, "compare.png")) > 0)

    def test_a_stage_no_one_clears_is_skipped_and_play_goes_on(self):
        hopeless = self.fixture_assets(0.001)
        run = play(Settings(quorl=QUORL, assets=hopeless, max_tries=6, stages=3), 1.0, 1)
        self.assertEqual([(o.stage, o.tries, o.grade) for o in run.outcomes], [(1, 6, None), (2, 1, "S"), (3, 1, "S")])

    def test_a_git_revision_is_played_from_its_own_assets(self):
        try:
            path = balance.resolve_assets("HEAD", self.tmp)
        except balance.RunError as e:
            self.skipTest("not a git checkout: %s" % e)
        self.assertTrue(os.path.isfile(os.path.join(path, balance.GAME_SCENE)))
        self.assertEqual(balance.board_stages(path), balance.board_stages(ASSETS))
        with self.assertRaises(balance.RunError):
            balance.resolve_assets("no-such-revision-or-folder", self.tmp)


if __name__ == "__main__":
    unittest.main()
