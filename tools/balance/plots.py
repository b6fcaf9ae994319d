"""The report's figures, drawn with matplotlib off screen, as PNG bytes.

PNGs carry no software or time stamp, so the same figures give the same bytes.
"""
import io
import math
from typing import Dict, List, Sequence

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import FuncFormatter, LogLocator, NullFormatter  # noqa: E402

from stats import OUT_OF_LINE_RATIO, Curve, Table, hardest_first, hardness  # noqa: E402

GRADE_COLOURS = {"S": "#E8B923", "A": "#6FA8DC", "B": "#C27C3E", "C": "#9E9E9E", "-": "#D9534F"}
# Changes this large are labelled. Stages after a changed one move a little by
# chance too: from there on each player's seeded sequence runs differently.
COMPARE_LABEL_CHANGE = 0.25
GRADE_NAMES = {"S": "S", "A": "A", "B": "B", "C": "C", "-": "not cleared"}

plt.rcParams.update({
    "font.size": 10, "axes.titlesize": 12, "axes.labelsize": 10, "axes.grid": True, "grid.alpha": 0.3,
    "svg.hashsalt": "quorl", "figure.dpi": 100,
})


def skill_colour(skills: Sequence[float], skill: float):
    order = sorted(skills)
    t = order.index(skill) / max(len(order) - 1, 1)
    return plt.get_cmap("viridis")(0.1 + 0.75 * t)


def _png(fig) -> bytes:
    buf = io.BytesIO()
    fig.savefig(buf, format="png", bbox_inches="tight", metadata={"Software": None})
    plt.close(fig)
    return buf.getvalue()


def _width(n: int) -> float:
    return max(8.0, 0.55 * n + 2.5)


def _stage_axis(ax, table: Table, stages: Sequence[int]):
    ax.set_xticks(range(len(stages)))
    ax.set_xticklabels([table.label(s) for s in stages], rotation=45, ha="right")
    ax.set_xlim(-0.6, len(stages) - 0.4)
    ax.set_xlabel("stage (play order)")


def _tries_axis(ax, top: float):
    ax.set_yscale("log")
    ax.set_ylim(0.8, top)
    ax.yaxis.set_major_locator(LogLocator(base=10, subs=(1.0, 2.0, 5.0)))
    ax.yaxis.set_major_formatter(FuncFormatter(lambda v, _: "%g" % v))
    ax.yaxis.set_minor_formatter(NullFormatter())


def tries_per_stage(table: Table) -> bytes:
    """Median and 90th-percentile tries of every stage, one colour per skill."""
    stages = table.stages
    fig, ax = plt.subplots(figsize=(_width(len(stages)), 5.2))
    cap = table.max_tries * 1.6  # the row where "not cleared" is drawn
    n = len(table.skills)
    for k, skill in enumerate(table.skills):
        colour = skill_colour(table.skills, skill)
        dx = (k - (n - 1) / 2) * 0.12
        xs = [i + dx for i in range(len(stages))]
        med = [table.at(skill, s).median for s in stages]
        p90 = [table.at(skill, s).p90 for s in stages]
        med_y = [cap if math.isinf(v) else v for v in med]
        p90_y = [cap if math.isinf(v) else v for v in p90]
        ax.vlines(xs, med_y, p90_y, colors=[colour], linewidth=2, alpha=0.5)
        ax.plot(xs, med_y, "o-", color=colour, markersize=6, linewidth=1, label="skill %g: median" % skill)
        ax.plot(xs, p90_y, "v", color=colour, markersize=6, markerfacecolor="white",
                label="skill %g: 90th percentile" % skill)
    ax.axhline(cap, color=GRADE_COLOURS["-"], linewidth=1, linestyle=":")
    ax.text(len(stages) - 0.45, cap, " not cleared within %d tries" % table.max_tries, va="center", ha="left",
            color=GRADE_COLOURS["-"], fontsize=9)
    _tries_axis(ax, cap * 1.35)
    _stage_axis(ax, table, stages)
    ax.set_ylabel("tries to clear (log scale)")
    ax.set_title("Tries per stage: median (dot) and 90th percentile (triangle), %d players per skill" % table.seeds)
    ax.legend(ncol=max(1, n), fontsize=8, loc="upper left", bbox_to_anchor=(0, -0.32), frameon=False)
    return _png(fig)


def grade_mix(table: Table) -> bytes:
    """Stacked shares of S/A/B/C (and not cleared) per stage, one panel per skill."""
    stages = table.stages
    n = len(table.skills)
    fig, axes = plt.subplots(n, 1, figsize=(_width(len(stages)), 2.3 * n + 1.2), sharex=True, squeeze=False)
    for row, skill in enumerate(table.skills):
        ax = axes[row][0]
        bottom = [0.0] * len(stages)
        for g in ("S", "A", "B", "C", "-"):
            share = [100 * table.at(skill, s).grades.get(g, 0) for s in stages]
            ax.bar(range(len(stages)), share, bottom=bottom, color=GRADE_COLOURS[g], width=0.75,
                   label=GRADE_NAMES[g], edgecolor="white", linewidth=0.5)
            bottom = [b + v for b, v in zip(bottom, share)]
        ax.set_ylim(0, 100)
        ax.set_ylabel("skill %g\n%% of players" % skill)
        ax.grid(axis="x", visible=False)
    axes[0][0].set_title("Grade mix per stage (the grade each player cleared the stage with)")
    axes[0][0].legend(ncol=5, fontsize=8, loc="lower left", bbox_to_anchor=(0, 1.12), frameon=False)
    _stage_axis(axes[-1][0], table, stages)
    return _png(fig)


def hardest_to_easiest(table: Table) -> bytes:
    """Stages sorted by mean tries at the reference skill, hardest on top."""
    order = hardest_first(table)
    ref = table.reference_skill
    fig, ax = plt.subplots(figsize=(9, max(3.5, 0.36 * len(order) + 1.5)))
    ys = list(range(len(order)))[::-1]
    ax.barh(ys, [hardness(table, s) for s in order], color=skill_colour(table.skills, ref), alpha=0.8,
            label="skill %g (sorted by this)" % ref)
    for skill in table.skills:
        if skill == ref:
            continue
        ax.plot([table.at(skill, s).mean for s in order], ys, "o", color=skill_colour(table.skills, skill),
                markersize=5, label="skill %g" % skill)
    ax.set_yticks(ys)
    ax.set_yticklabels([table.label(s) for s in order])
    ax.set_xscale("log")
    ax.xaxis.set_major_locator(LogLocator(base=10, subs=(1.0, 2.0, 5.0)))
    ax.xaxis.set_major_formatter(FuncFormatter(lambda v, _: "%g" % v))
    ax.xaxis.set_minor_formatter(NullFormatter())
    ax.set_xlim(0.8, table.max_tries * 1.4)
    ax.set_xlabel("mean tries (log scale; a skipped stage counts as the try limit)")
    ax.set_title("Stages from hardest to easiest")
    ax.legend(fontsize=8, loc="lower right")
    return _png(fig)


def difficulty_curve(table: Table, curves: Sequence[Curve], boards: Sequence[int]) -> bytes:
    """Mean tries along the play order per skill, the reference skill's trend,
    the stages out of line at each skill, the board stages."""
    stages = table.stages
    fig, ax = plt.subplots(figsize=(_width(len(stages)), 5.0))
    index = {s: i for i, s in enumerate(stages)}
    for b in boards:
        if b in index:
            ax.axvspan(index[b] - 0.45, index[b] + 0.45, color="#F3E2A9", alpha=0.6, linewidth=0)
    for skill in table.skills:
        ax.plot(range(len(stages)), [max(table.at(skill, s).mean, 1.0) for s in stages], "o-",
                color=skill_colour(table.skills, skill), markersize=4, linewidth=1.5, label="skill %g" % skill)
    for c in curves:
        colour = skill_colour(table.skills, c.skill)
        if c.skill == table.reference_skill and c.stages:
            ax.plot([index[s] for s in c.stages], c.trend, "--", color=colour, linewidth=1,
                    label="smooth trend at skill %g" % c.skill)
        for s in c.out_of_line:
            ax.plot([index[s]], [c.values[c.stages.index(s)]], "o", markersize=11, markerfacecolor="none",
                    markeredgecolor=GRADE_COLOURS["-"], markeredgewidth=1.5)
    ax.plot([], [], "o", markersize=11, markerfacecolor="none", markeredgecolor=GRADE_COLOURS["-"],
            markeredgewidth=1.5, label="out of line (over %g\u00d7 the trend at its skill)" % OUT_OF_LINE_RATIO)
    top = max([table.at(sk, s).mean for sk in table.skills for s in stages if table.at(sk, s).players] + [2])
    _tries_axis(ax, top * 1.8)
    _stage_axis(ax, table, stages)
    ax.set_ylabel("mean tries (log scale)")
    title = "Difficulty along the play order"
    if boards:
        title += " (shaded: board stages)"
    ax.set_title(title)
    ax.legend(fontsize=8, loc="upper left", bbox_to_anchor=(0, -0.32), ncol=4, frameon=False)
    return _png(fig)


def compare_changes(a: Table, b: Table, keys: List[str], a_stage: Dict[str, int], b_stage: Dict[str, int],
                    label_a: str, label_b: str) -> bytes:
    """Per matched stage: mean tries in A and in B at every skill both played."""
    skills = [s for s in a.skills if s in b.skills]
    n = max(len(skills), 1)
    fig, axes = plt.subplots(n, 1, figsize=(_width(len(keys)), 2.6 * n + 1.4), sharex=True, squeeze=False)
    xs = list(range(len(keys)))
    for row, skill in enumerate(skills):
        ax = axes[row][0]
        va = [a.at(skill, a_stage[k]).mean if k in a_stage else math.nan for k in keys]
        vb = [b.at(skill, b_stage[k]).mean if k in b_stage else math.nan for k in keys]
        ax.bar([x - 0.2 for x in xs], va, width=0.4, color="#B0B0B0", label=label_a)
        ax.bar([x + 0.2 for x in xs], vb, width=0.4, color=skill_colour(skills, skill), label=label_b)
        for x, p, q in zip(xs, va, vb):
            if not (math.isnan(p) or math.isnan(q)) and p > 0 and abs(q / p - 1) >= COMPARE_LABEL_CHANGE:
                ax.annotate("%+.0f%%" % (100 * (q / p - 1)), (x, max(p, q)), xytext=(0, 3),
                            textcoords="offset points", ha="center", fontsize=8)
        top = max([v for v in va + vb if not math.isnan(v)] + [2])
        _tries_axis(ax, top * 1.8)
        ax.set_ylabel("skill %g\nmean tries" % skill)
        ax.grid(axis="x", visible=False)
    axes[0][0].set_title("What changed per stage: mean tries, %s against %s" % (label_b, label_a))
    axes[0][0].legend(fontsize=8, loc="lower left", bbox_to_anchor=(0, 1.1), ncol=2, frameon=False)
    ax = axes[-1][0]
    ax.set_xticks(xs)
    ax.set_xticklabels(keys, rotation=45, ha="right")
    ax.set_xlabel("stage")
    return _png(fig)
