"""The balance report: one self-contained HTML page (figures embedded as data
URIs) and the same figures as PNG files beside it. Nothing in it depends on
the clock or the machine, so the same runs give the same bytes."""
import base64
import html
import math
import os
from typing import Dict, List, Sequence, Tuple

from plots import COMPARE_LABEL_CHANGE
from stats import (CLEAR_SHARE, OUT_OF_LINE_RATIO, S_NEARLY_IMPOSSIBLE, WITHIN_TRIES, Curve, Table,
                   hard_to_clear, hardest_first, hardness, s_nearly_impossible)

STYLE = """
body { font-family: DejaVu Sans, Helvetica, Arial, sans-serif; margin: 2em auto; max-width: 78em; color: #222; }
h1 { font-size: 1.6em; } h2 { font-size: 1.25em; margin-top: 1.8em; border-bottom: 1px solid #ddd; }
table { border-collapse: collapse; margin: 0.6em 0; font-size: 0.9em; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: right; }
th { background: #f4f4f4; } td.name, th.name { text-align: left; white-space: nowrap; }
.wide { overflow-x: auto; }
img { max-width: 100%; border: 1px solid #eee; margin: 0.5em 0; }
.note { color: #555; font-size: 0.9em; } .bad { color: #B52B27; font-weight: bold; }
"""


def fmt_tries(v: float, limit: int) -> str:
    if math.isnan(v):
        return "&ndash;"
    if math.isinf(v):
        return '<span class="bad" title="not cleared within %d tries">&gt;%d</span>' % (limit, limit)
    return "%g" % v


def pct(v: float) -> str:
    return "&ndash;" if math.isnan(v) else "%.0f%%" % (100 * v)


def esc(s: str) -> str:
    return html.escape(s, quote=True)


def image(png: bytes, alt: str) -> str:
    return '<img alt="%s" src="data:image/png;base64,%s">' % (esc(alt), base64.b64encode(png).decode("ascii"))


def page(title: str, body: List[str]) -> str:
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>%s</title>\n"
            "<style>%s</style>\n</head>\n<body>\n%s\n</body>\n</html>\n" % (esc(title), STYLE, "\n".join(body)))


def write_files(out_dir: str, files: Dict[str, bytes]) -> None:
    os.makedirs(out_dir, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)


def _rise(rho: float) -> str:
    return ("rises steadily" if rho >= 0.7 else "rises on the whole, unevenly" if rho >= 0.3 else
            "does not rise" if rho > -0.3 else "falls")


def findings(table: Table, curves: Sequence[Curve], boards: Sequence[int]) -> List[str]:
    ref = table.reference_skill
    out = []
    order = [s for s in hardest_first(table) if table.at(ref, s).players]
    top = ", ".join("%s (%.1f tries)" % (esc(table.label(s)), hardness(table, s)) for s in order[:3])
    out.append("Hardest at skill %g: %s." % (ref, top))
    if order:
        out.append("Easiest at skill %g: %s (%.1f tries)." % (ref, esc(table.label(order[-1])),
                                                             hardness(table, order[-1])))
    for c in curves:
        if math.isnan(c.rank_correlation):
            continue
        line = "Skill %g: along the play order the difficulty %s (rank correlation of order and mean tries " \
               "%+.2f; +1 is a steady rise)" % (c.skill, _rise(c.rank_correlation), c.rank_correlation)
        if c.saturated:
            line += "; a third of the stages or more end at the try limit, so none is judged out of line"
        elif c.out_of_line:
            line += '; <span class="bad">out of line</span> (over %g&times; the trend): %s' % (
                OUT_OF_LINE_RATIO, ", ".join("%s, %.1f tries against %.1f" % (
                    esc(table.label(s)), c.values[c.stages.index(s)], c.trend[c.stages.index(s)])
                    for s in c.out_of_line))
        else:
            line += "; no stage is over %g&times; the trend" % OUT_OF_LINE_RATIO
        out.append(line + ".")
    ref_curve = next((c for c in curves if c.skill == ref), None)
    if boards and ref_curve:
        peaks = [s for s, p in sorted(ref_curve.board_peaks.items()) if p]
        flat = [s for s, p in sorted(ref_curve.board_peaks.items()) if not p]
        parts = []
        if peaks:
            parts.append("harder than both neighbours at skill %g: %s" % (ref, ", ".join(map(str, peaks))))
        if flat:
            parts.append("not a peak: %s" % ", ".join(map(str, flat)))
        out.append("Board stages (%s): %s." % (", ".join(map(str, boards)), "; ".join(parts)))
    # The design data has no record of an intended curve to draw against.
    out.append("assets/design declares no intended difficulty curve; the dashed line is a smooth trend "
               "fitted through the measured one (a straight line of log tries over the order).")
    return out


def stage_rows(table: Table) -> Tuple[str, List[str]]:
    head = '<tr><th class="name" rowspan="2">stage</th>' + "".join(
        '<th colspan="5">skill %g</th>' % s for s in table.skills) + "</tr>\n<tr>" + "".join(
        "<th>median</th><th>p90</th><th>mean</th><th>&le;%d tries</th><th>S</th>" % WITHIN_TRIES
        for _ in table.skills) + "</tr>"
    rows = []
    for st in table.stages:
        cells = ['<td class="name">%s</td>' % esc(table.label(st))]
        for skill in table.skills:
            x = table.at(skill, st)
            cells.append("<td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td>" % (
                fmt_tries(x.median, table.max_tries), fmt_tries(x.p90, table.max_tries), "&ndash;" if math.isnan(x.mean) else "%.1f" % x.mean,
                pct(x.within), pct(x.grades.get("S", math.nan))))
        rows.append("<tr>%s</tr>" % "".join(cells))
    return head, rows


def report_html(table: Table, curves: Sequence[Curve], boards: Sequence[int], figures: Dict[str, bytes],
                settings: Dict[str, str]) -> str:
    ref = table.reference_skill
    body = ["<h1>Quorl balance report</h1>",
            '<p class="note">%s</p>' % "<br>".join("%s: %s" % (esc(k), esc(v)) for k, v in settings.items()),
            "<h2>Findings</h2>", "<ul>%s</ul>" % "".join("<li>%s</li>" % f for f in findings(table, curves, boards))]

    hard = hard_to_clear(table)
    body.append("<h2>Stages a skill-%g player may not clear within %d tries</h2>" % (ref, WITHIN_TRIES))
    body.append('<p class="note">Listed when fewer than %.0f%% of skill-%g players clear the stage within %d '
                "tries.</p>" % (100 * CLEAR_SHARE, ref, WITHIN_TRIES))
    if hard:
        body.append('<table><tr><th class="name">stage</th><th>cleared within %d</th><th>median</th><th>p90</th>'
                    "<th>not cleared at all</th></tr>%s</table>" % (WITHIN_TRIES, "".join(
                        '<tr><td class="name">%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>' % (
                            esc(table.label(r.stage)), pct(r.within), fmt_tries(r.median, table.max_tries), fmt_tries(r.p90, table.max_tries),
                            pct(r.grades.get("-", 0))) for r in hard)))
    else:
        body.append("<p>None.</p>")

    no_s = s_nearly_impossible(table)
    body.append("<h2>Stages where an S is nearly impossible</h2>")
    body.append('<p class="note">Listed when fewer than %.0f%% of players at the best human skill played '
                "(below 1) get an S, or when the perfect bot does not.</p>" % (100 * S_NEARLY_IMPOSSIBLE))
    if no_s:
        body.append('<table><tr><th class="name">stage</th>%s</tr>%s</table>' % (
            "".join("<th>S at skill %g</th>" % s for s in table.skills),
            "".join('<tr><td class="name">%s</td>%s</tr>' % (
                esc(table.label(st)), "".join("<td>%s</td>" % pct(table.at(s, st).grades.get("S", math.nan))
                                              for s in table.skills)) for st in no_s)))
    else:
        body.append("<p>None.</p>")

    body.append("<h2>Tries per stage</h2>" + image(figures["tries.png"], "Tries per stage per skill"))
    body.append("<h2>Grade mix per stage</h2>" + image(figures["grades.png"], "Grade mix per stage"))
    body.append("<h2>Hardest to easiest</h2>" + image(figures["sorted.png"], "Stages from hardest to easiest"))
    body.append("<h2>Difficulty curve</h2>" + image(figures["curve.png"], "Difficulty along the play order"))

    head, rows = stage_rows(table)
    body.append("<h2>Every stage</h2>")
    body.append('<p class="note">Tries to clear: median and 90th percentile (nearest rank; "&gt;%d" when '
                "that many players skipped the stage after %d tries), mean (a skipped stage counts as the try "
                "limit), the share clearing within %d tries, and the share getting an S.</p>" % (
                    table.max_tries, table.max_tries, WITHIN_TRIES))
    body.append('<div class="wide"><table>%s%s</table></div>' % (head, "".join(rows)))
    return page("Quorl balance report", body)


def compare_html(a: Table, b: Table, keys: List[str], a_stage: Dict[str, int], b_stage: Dict[str, int],
                 label_a: str, label_b: str, png: bytes, settings: Dict[str, str]) -> str:
    skills = [s for s in a.skills if s in b.skills]
    body = ["<h1>Quorl balance: %s against %s</h1>" % (esc(label_b), esc(label_a)),
            '<p class="note">%s</p>' % "<br>".join("%s: %s" % (esc(k), esc(v)) for k, v in settings.items()),
            image(png, "Mean tries per stage, before and after"),
            '<p class="note">Stages are matched by name. Changes of %.0f%% or more are labelled. Stages played '
            "after a changed one shift a little by chance as well: from there on each player's seeded sequence "
            "runs differently; more players (--seeds) shrink that.</p>" % (100 * COMPARE_LABEL_CHANGE)]
    head = '<tr><th class="name">stage</th>' + "".join(
        "<th>mean tries at %g</th><th>S at %g</th>" % (s, s) for s in skills) + "</tr>"
    rows = []
    for k in keys:
        cells = ['<td class="name">%s</td>' % esc(k)]
        for s in skills:
            x = a.at(s, a_stage[k]) if k in a_stage else None
            y = b.at(s, b_stage[k]) if k in b_stage else None
            mean = lambda t: "&ndash;" if t is None or math.isnan(t.mean) else "%.1f" % t.mean  # noqa: E731
            spct = lambda t: "&ndash;" if t is None else pct(t.grades.get("S", math.nan))  # noqa: E731
            cells.append("<td>%s &rarr; %s</td><td>%s &rarr; %s</td>" % (mean(x), mean(y), spct(x), spct(y)))
        rows.append("<tr>%s</tr>" % "".join(cells))
    body.append("<table>%s%s</table>" % (head, "".join(rows)))
    return page("Quorl balance comparison", body)
