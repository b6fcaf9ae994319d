"""Per-stage figures from many players' runs, and the findings drawn from them.

Tries are counted with the stages a player skipped (not cleared within the
try limit) as infinitely many, so a median or 90th percentile that lands on
them reads "not cleared" instead of a made-up number. Percentiles are nearest
rank: they are always a count some player really needed.
"""
import math
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Sequence

import numpy as np

from runs import GRADES, Run

WITHIN_TRIES = 10        # the "cannot clear within 10 tries" table
CLEAR_SHARE = 0.9        # ... listed when fewer than this share of players clear that soon
S_NEARLY_IMPOSSIBLE = 0.05
OUT_OF_LINE_RATIO = 2.0  # this many times harder than the trend along the order


@dataclass
class StageStats:
    stage: int
    name: str
    players: int = 0
    cleared: int = 0
    median: float = math.nan  # inf: the median player did not clear it
    p90: float = math.nan
    mean: float = math.nan    # a skipped stage counts as the try limit
    within: float = math.nan  # share of players clearing within WITHIN_TRIES tries
    grades: Dict[str, float] = field(default_factory=dict)  # share per grade, and "-" for not cleared


def percentile(values: Sequence[float], q: float) -> float:
    if not values:
        return math.nan
    return float(np.percentile(np.asarray(values, dtype=float), q, method="inverted_cdf"))


def stage_stats(runs: List[Run], stage: int, name: str) -> StageStats:
    outcomes = [o for r in runs for o in r.outcomes if o.stage == stage]
    st = StageStats(stage, name, players=len(outcomes))
    if not outcomes:
        return st
    st.cleared = sum(o.cleared for o in outcomes)
    tries = [o.tries if o.cleared else math.inf for o in outcomes]
    st.median = percentile(tries, 50)
    st.p90 = percentile(tries, 90)
    st.mean = float(np.mean([o.tries for o in outcomes]))
    st.within = sum(o.cleared and o.tries <= WITHIN_TRIES for o in outcomes) / len(outcomes)
    for g in GRADES:
        st.grades[g] = sum(o.grade == g for o in outcomes) / len(outcomes)
    st.grades["-"] = (len(outcomes) - st.cleared) / len(outcomes)
    return st


@dataclass
class Table:
    """Every stage at every skill."""
    skills: List[float]
    stages: List[int]             # in play order
    names: Dict[int, str]
    by_skill: Dict[float, Dict[int, StageStats]]
    seeds: int
    max_tries: int

    def at(self, skill: float, stage: int) -> StageStats:
        return self.by_skill[skill][stage]

    def label(self, stage: int) -> str:
        return "%d %s" % (stage, self.names.get(stage, "?"))

    @property
    def reference_skill(self) -> float:
        """The skill the hardness order is read at: 0.5 when played, else the middle one."""
        return 0.5 if 0.5 in self.skills else self.skills[len(self.skills) // 2]


def build_table(runs: List[Run], skills: List[float], seeds: int, max_tries: int,
                names: Optional[Dict[int, str]] = None) -> Table:
    all_names: Dict[int, str] = dict(names or {})
    for r in runs:
        for k, v in r.names.items():
            all_names.setdefault(k, v)
    stages = sorted({o.stage for r in runs for o in r.outcomes} | set(all_names))
    by_skill = {}
    for s in skills:
        mine = [r for r in runs if r.skill == s]
        by_skill[s] = {st: stage_stats(mine, st, all_names.get(st, "?")) for st in stages}
    return Table(list(skills), stages, all_names, by_skill, seeds, max_tries)


# ---- findings --------------------------------------------------------------------------------

def hardness(table: Table, stage: int, skill: Optional[float] = None) -> float:
    return table.at(table.reference_skill if skill is None else skill, stage).mean


def hardest_first(table: Table) -> List[int]:
    return sorted(table.stages, key=lambda s: (-hardness(table, s), s))


def hard_to_clear(table: Table) -> List[StageStats]:
    """Stages that fewer than 90% of skill-0.5 players clear within 10 tries."""
    ref = table.reference_skill
    rows = [table.at(ref, s) for s in table.stages if table.at(ref, s).players]
    rows = [r for r in rows if r.within < CLEAR_SHARE]
    return sorted(rows, key=lambda r: (r.within, r.stage))


def s_nearly_impossible(table: Table) -> List[int]:
    """Stages where even the best human skill played (below 1) gets an S from
    fewer than 5% of players, or where the perfect bot does not get one."""
    human = [s for s in table.skills if s < 1]
    best = max(human) if human else None
    out = []
    for st in table.stages:
        perfect = table.by_skill.get(1.0, {}).get(st)
        if best is not None and table.at(best, st).players and table.at(best, st).grades.get("S", 0) < S_NEARLY_IMPOSSIBLE:
            out.append(st)
        elif perfect is not None and perfect.players and perfect.grades.get("S", 0) < 0.5:
            out.append(st)
    return out


@dataclass
class Curve:
    """The hardness along the play order at one skill against a smooth trend."""
    skill: float
    stages: List[int]
    values: List[float]       # mean tries at the reference skill
    trend: List[float]        # exp of a least-squares line through log(values)
    rank_correlation: float   # Spearman's: +1 rises steadily, 0 no order, -1 falls
    out_of_line: List[int]    # stages more than OUT_OF_LINE_RATIO times harder than the trend
    saturated: bool = False   # a third of the stages end at the try limit: too flat on top to judge
    board_peaks: Dict[int, bool] = field(default_factory=dict)  # board stage -> harder than both neighbours


def _ranks(values: Sequence[float]) -> np.ndarray:
    order = np.argsort(values, kind="mergesort")
    ranks = np.empty(len(values))
    v = np.asarray(values)[order]
    i = 0
    while i < len(v):  # ties share their mean rank
        j = i
        while j + 1 < len(v) and v[j + 1] == v[i]:
            j += 1
        ranks[order[i:j + 1]] = (i + j) / 2.0
        i = j + 1
    return ranks


def curve(table: Table, skill: float, boards: Sequence[int] = ()) -> Curve:
    stages = [s for s in table.stages if table.at(skill, s).players]
    values = [max(hardness(table, s, skill), 1.0) for s in stages]
    if len(stages) < 2:
        return Curve(skill, stages, values, list(values), math.nan, [])
    x = np.arange(len(stages), dtype=float)
    y = np.log(values)
    slope, intercept = np.polyfit(x, y, 1)
    trend = list(np.exp(intercept + slope * x))
    rx, ry = _ranks(list(x)), _ranks(values)
    denom = float(np.std(rx) * np.std(ry))
    rho = float(np.mean((rx - rx.mean()) * (ry - ry.mean())) / denom) if denom > 0 else 0.0
    # A skill at which a third of the stages end at the try limit has lost its
    # top: every hard stage would look alike, so none is called out of line.
    saturated = sum(v >= 0.9 * table.max_tries for v in values) * 3 >= len(values)
    out = [] if saturated else [s for s, v, t in zip(stages, values, trend) if v > OUT_OF_LINE_RATIO * t]
    peaks = {}
    for i, s in enumerate(stages):
        if s in boards:
            left = values[i - 1] if i > 0 else -math.inf
            right = values[i + 1] if i + 1 < len(values) else -math.inf
            peaks[s] = values[i] > left and values[i] > right
    return Curve(skill, stages, values, trend, rho, out, saturated, peaks)


def curves(table: Table, boards: Sequence[int] = ()) -> List[Curve]:
    """One per human skill (below 1: the perfect bot's curve is flat), or the
    reference skill's when only the perfect bot played."""
    human = [s for s in table.skills if s < 1] or [table.reference_skill]
    return [curve(table, s, boards) for s in human]
