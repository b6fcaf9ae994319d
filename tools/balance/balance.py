"""The balance report of Quorl's stages, from bot players of several skills.

    python3 tools/balance [--skills 0.25,0.5,0.75,1] [--seeds 40] [--jobs N] [--out build/balance]
    python3 tools/balance --compare A B     # A, B: asset folders or git revisions

Plays the headless autoplay bot (quorl --autoplay --skill S) through every
stage the game has, many seeds per skill, in parallel, and writes
OUT/report.html (self-contained) with the PNGs beside it. --compare plays the
same players on two asset folders, or on the assets of two git revisions,
and writes OUT/compare.html and OUT/compare.png. See README.md, "Balance
report".
"""
import argparse
import io
import json
import math
import os
import subprocess
import sys
import tarfile
import tempfile
import time
from typing import Dict, List, Optional, Tuple

import plots
import report
from runs import RunError, Settings, discover_stages, play_all
from stats import Table, build_table, curves

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME_SCENE = os.path.join("scenes", "InGame-Orvo.scene.json")
# 0.9 is there for the S grade: below it a player's lateness alone leaves the S ring.
DEFAULT_SKILLS = [0.25, 0.5, 0.75, 0.9, 1.0]


def board_stages(assets: str) -> List[int]:
    """The stage ids the stage board shows on, from the game scene."""
    try:
        with open(os.path.join(assets, GAME_SCENE), encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError):
        return []
    found: List[int] = []

    def walk(node):
        if isinstance(node, dict):
            if node.get("type") == "StageTransition" and isinstance(node.get("showOn"), list):
                found.extend(int(v) for v in node["showOn"] if isinstance(v, (int, float)))
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(doc)
    return sorted(set(found))


def measure(quorl: str, assets: str, skills: List[float], seeds: int, jobs: int, max_tries: int,
            stages: Optional[int]) -> Table:
    settings = Settings(quorl=quorl, assets=assets, max_tries=max_tries, stages=stages)
    perfect = discover_stages(settings)
    last = perfect.outcomes[-1].stage if perfect.outcomes and stages is None else None
    runs = play_all(settings, skills, list(range(1, seeds + 1)), jobs, last)
    return build_table(runs, skills, seeds, max_tries, perfect.names)


def figures(table: Table, boards: List[int]) -> Tuple[Dict[str, bytes], object]:
    c = curves(table, boards)
    return {
        "tries.png": plots.tries_per_stage(table),
        "grades.png": plots.grade_mix(table),
        "sorted.png": plots.hardest_to_easiest(table),
        "curve.png": plots.difficulty_curve(table, c, boards),
    }, c


def _number(v: float, digits: int = 4):
    # JSON has no infinity: null is "not cleared" for a percentile, "no players" otherwise.
    return None if math.isnan(v) or math.isinf(v) else round(v, digits)


def results_json(table: Table) -> bytes:
    """The figures behind the report, for tools and tests."""
    def figures_of(x):
        return {"players": x.players, "cleared": x.cleared, "median": _number(x.median), "p90": _number(x.p90),
                "mean": _number(x.mean), "within10": _number(x.within),
                "grades": {g: round(v, 4) for g, v in x.grades.items()}}

    doc = {"skills": table.skills, "playersPerSkill": table.seeds, "maxTries": table.max_tries,
           "stages": [{"id": s, "name": table.names.get(s, "?"),
                       "bySkill": {"%g" % k: figures_of(table.at(k, s)) for k in table.skills}}
                      for s in table.stages]}
    return (json.dumps(doc, indent=1, sort_keys=True) + "\n").encode("utf-8")


def shown_path(path: str) -> str:
    """Paths inside the repository as relative ones, so reports of two checkouts match."""
    full = os.path.abspath(path)
    return os.path.relpath(full, ROOT) if full.startswith(ROOT + os.sep) else path


def settings_text(assets: str, table: Table) -> Dict[str, str]:
    return {
        "assets": assets,
        "players": "%d per skill (seeds 1 to %d), skills %s" % (
            table.seeds, table.seeds, ", ".join("%g" % s for s in table.skills)),
        "player model": "quorl --autoplay --skill S: the perfect bot's plan, with timed taps landing late "
                        "by a normal reaction delay (180 ms \u00b1 60 ms at skill 0.5, shrinking to none at 1)",
        "try limit": "a player still on a stage after %d tries skips it (not cleared)" % table.max_tries,
        "stages": "%d, read from the game's per-stage lines" % len(table.stages),
    }


def write_report(out: str, assets: str, table: Table) -> None:
    boards = board_stages(assets)
    figs, c = figures(table, boards)
    page = report.report_html(table, c, boards, figs, settings_text(shown_path(assets), table))
    report.write_files(out, dict(figs, **{"report.html": page.encode("utf-8"), "results.json": results_json(table)}))


# ---- comparing two versions ------------------------------------------------------------------

def resolve_assets(spec: str, workdir: str) -> str:
    """An asset folder as it is, or a git revision's assets unpacked into workdir."""
    if os.path.isdir(spec):
        return spec
    try:
        tar = subprocess.run(["git", "-C", ROOT, "archive", "--format=tar", spec, "assets"], check=True,
                             capture_output=True).stdout
    except subprocess.CalledProcessError as e:
        raise RunError("%s is neither an asset folder nor a git revision: %s" % (
            spec, e.stderr.decode("utf-8", "replace").strip()))
    dest = tempfile.mkdtemp(prefix="rev-", dir=workdir)
    with tarfile.open(fileobj=io.BytesIO(tar)) as t:
        if hasattr(tarfile, "data_filter"):
            t.extractall(dest, filter="data")
        else:  # older Pythons; git archive writes plain files under assets/ only
            t.extractall(dest)
    return os.path.join(dest, "assets")


def stage_keys(table: Table) -> Dict[str, int]:
    """Stages matched across versions by name (ids move when a stage is inserted);
    a name used twice falls back to its id."""
    names = [table.names.get(s, "?") for s in table.stages]
    return {(n if names.count(n) == 1 else "%d %s" % (s, n)): s for s, n in zip(table.stages, names)}


def compare(out: str, spec_a: str, spec_b: str, args) -> None:
    with tempfile.TemporaryDirectory(prefix="quorl-compare-") as work:
        a_dir, b_dir = resolve_assets(spec_a, work), resolve_assets(spec_b, work)
        a = measure(args.quorl, a_dir, args.skills, args.seeds, args.jobs, args.max_tries, args.stages)
        b = measure(args.quorl, b_dir, args.skills, args.seeds, args.jobs, args.max_tries, args.stages)
    ka, kb = stage_keys(a), stage_keys(b)
    keys = [k for k in ka] + [k for k in kb if k not in ka]
    png = plots.compare_changes(a, b, keys, ka, kb, spec_a, spec_b)
    page = report.compare_html(a, b, keys, ka, kb, spec_a, spec_b, png, settings_text("%s, %s" % (spec_a, spec_b), a))
    report.write_files(out, {"compare.png": png, "compare.html": page.encode("utf-8"),
                             "compare-a.json": results_json(a), "compare-b.json": results_json(b)})


# ---- command line ----------------------------------------------------------------------------

def parse_skills(text: str) -> List[float]:
    try:
        skills = [float(s) for s in text.split(",") if s.strip()]
    except ValueError:
        raise argparse.ArgumentTypeError("skills are numbers separated by commas: %r" % text)
    if not skills or any(not (0 < s <= 1) for s in skills):
        raise argparse.ArgumentTypeError("every skill must be in (0, 1]: %r" % text)
    return sorted(set(skills))


def positive(text: str) -> int:
    v = int(text)
    if v < 1:
        raise argparse.ArgumentTypeError("must be at least 1: %r" % text)
    return v


def main(argv: Optional[List[str]] = None) -> int:
    p = argparse.ArgumentParser(prog="tools/balance", description=__doc__.split("\n\n")[0])
    p.add_argument("--quorl", default=os.path.join(ROOT, "build", "release", "app", "quorl"),
                   help="the game binary (default: build/release/app/quorl)")
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the asset folder to play")
    p.add_argument("--skills", type=parse_skills, default=DEFAULT_SKILLS,
                   help="comma-separated, each in (0, 1] (default: 0.25,0.5,0.75,0.9,1)")
    p.add_argument("--seeds", type=positive, default=40, help="players (seeds 1..N) per skill")
    p.add_argument("--jobs", type=positive, default=os.cpu_count() or 2, help="games at once (default: all cores)")
    p.add_argument("--max-tries", type=positive, default=40, help="a player skips a stage after this many tries")
    p.add_argument("--stages", type=positive, default=None, help="play only the first N stages (quick checks)")
    p.add_argument("--out", default=os.path.join(ROOT, "build", "balance"), help="where the report goes")
    p.add_argument("--compare", nargs=2, metavar=("A", "B"), help="two asset folders or git revisions")
    args = p.parse_args(argv)
    if not os.access(args.quorl, os.X_OK):
        p.error("no game binary at %s: build it first (make build) or pass --quorl" % args.quorl)

    started = time.monotonic()
    try:
        if args.compare:
            compare(args.out, args.compare[0], args.compare[1], args)
            written = os.path.join(args.out, "compare.html")
        else:
            table = measure(args.quorl, args.assets, args.skills, args.seeds, args.jobs, args.max_tries, args.stages)
            write_report(args.out, args.assets, table)
            written = os.path.join(args.out, "report.html")
    except RunError as e:
        print("balance: %s" % e, file=sys.stderr)
        return 1
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
    print("balance: wrote %s in %.1f s (%d jobs on %d cores, load %.1f)" % (
        written, time.monotonic() - started, args.jobs, os.cpu_count() or 0, load))
    return 0
