"""Plays the game headless with the autoplay bot and collects what each stage took.

One run is one player: a fresh data folder, a skill and a seed, playing every
stage in order from the first, as a new player would (earned rifles and
remembered hits carry over from stage to stage). The game prints one line per
cleared stage,

    stage 3 red balloon: 2 tries, grade A

and those lines are all this module reads of the game's output. A run is
played in chunks of game time; a player who is still on the same stage after
`max_tries` tries skips it, the way the game's stage skip would, and the stage
counts as not cleared with `max_tries` tries. The tries of a stage that spans chunks add up through
the game's own shot counter in its prefs store.

Everything a run does follows from its skill, its seed and the assets: the
same arguments give the same results, whatever the machine's load.
"""
import os
import re
import shutil
import sqlite3
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from typing import Dict, List, Optional

FIXED_DT = "0.016667"
# In the reload mode the line ends with the magazine: ", 4 bullet(s) left".
STAGE_LINE = re.compile(r"^stage (\d+) (.*): (\d+) tr(?:y|ies), grade ([^\s,]+)(?:, \d+ bullet\(s\) left)?\s*$")
GRADES = ("S", "A", "B", "C")

# Keys of the game's prefs store (the stage the player is on; shots fired ever).
PREF_CURRENT_STAGE = "currentStage"
PREF_SHOTS = "shootBullet"


class RunError(RuntimeError):
    """The game could not be run or ended with an error."""


@dataclass(frozen=True)
class StageLine:
    id: int
    name: str
    tries: int
    grade: str  # "S".."C"; "-" when the game graded nothing


def parse_stage_line(text: str) -> Optional[StageLine]:
    m = STAGE_LINE.match(text.rstrip("\n"))
    if not m:
        return None
    return StageLine(int(m.group(1)), m.group(2), int(m.group(3)), m.group(4))


@dataclass(frozen=True)
class Outcome:
    """What one player got on one stage."""
    stage: int
    tries: int
    grade: Optional[str]  # None: not cleared (skipped after max_tries)

    @property
    def cleared(self) -> bool:
        return self.grade is not None


@dataclass
class Run:
    skill: float
    seed: int
    outcomes: List[Outcome] = field(default_factory=list)
    names: Dict[int, str] = field(default_factory=dict)


@dataclass(frozen=True)
class Settings:
    quorl: str
    assets: str
    max_tries: int = 40
    chunk_seconds: float = 120.0
    stages: Optional[int] = None  # stop after this many stages (None: all)
    max_chunks: int = 200


def _chunk_seed(seed: int, chunk: int) -> int:
    # A chunk that resumes a stage must not replay the sways of the one before.
    return seed + 7919 * chunk


def _read_prefs(path: str) -> Dict[str, int]:
    if not os.path.exists(path):
        return {}
    con = sqlite3.connect(path)
    try:
        rows = con.execute("SELECT key, value FROM prefs WHERE key IN (?, ?)",
                           (PREF_CURRENT_STAGE, PREF_SHOTS)).fetchall()
    except sqlite3.Error:
        rows = []
    finally:
        con.close()
    return {k: int(v) for k, v in rows if isinstance(v, (int, float))}


def _skip_to(path: str, stage: int) -> None:
    con = sqlite3.connect(path)
    try:
        with con:
            con.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 'int', ?)",
                        (PREF_CURRENT_STAGE, stage))
    finally:
        con.close()


def _outcome(settings: Settings, stage: int, tries: int, grade: Optional[str]) -> Outcome:
    # Past the limit a stage counts as skipped, however the chunks fell: a
    # player may clear it a few tries later within the same chunk.
    if tries > settings.max_tries or grade not in GRADES:
        return Outcome(stage, min(tries, settings.max_tries), None)
    return Outcome(stage, tries, grade)


def _play_chunk(settings: Settings, skill: float, seed: int, data: str, after_id: int,
                last_id: Optional[int], stop_after: Optional[int]):
    """One process on the data folder. Returns the stage lines and whether the
    pass is over: the game came back to a stage at or before `after_id` (the
    last one this player finished), cleared the last stage, or `stop_after`
    lines came. Otherwise the process ran out of game time."""
    cmd = [settings.quorl, "--headless", "--autoplay", "--skill", repr(skill), "--seed", str(seed),
           "--fixed-dt", FIXED_DT, "--seconds", repr(settings.chunk_seconds), "--data-dir", data,
           "--assets", settings.assets]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    lines: List[StageLine] = []
    over = False
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, stdin=subprocess.DEVNULL, env=env,
                                text=True)
        for text in proc.stdout:
            line = parse_stage_line(text)
            if not line:
                continue
            if line.id <= (lines[-1].id if lines else after_id):
                over = True
                break
            lines.append(line)
            if line.id == last_id or (stop_after is not None and len(lines) >= stop_after):
                over = True
                break
        if over:
            proc.kill()  # the rest of its output would not be read
        proc.stdout.close()
        rc = proc.wait()
        if not over and rc != 0:
            err.seek(0)
            tail = err.read()[-2000:].decode("utf-8", "replace")
            raise RunError("%s exited with %d:\n%s" % (" ".join(cmd), rc, tail))
    return lines, over


def _record(settings: Settings, run: Run, lines: List[StageLine], carried: int) -> None:
    """Adds the cleared stages; the first one also took the tries carried over."""
    for i, line in enumerate(lines):
        run.names[line.id] = line.name
        run.outcomes.append(_outcome(settings, line.id, line.tries + (carried if i == 0 else 0), line.grade))


def _enough(settings: Settings, run: Run) -> bool:
    return settings.stages is not None and len(run.outcomes) >= settings.stages


def play(settings: Settings, skill: float, seed: int, last_id: Optional[int] = None) -> Run:
    """One player's pass through the stages, chunk by chunk on one data folder."""
    run = Run(skill, seed)
    data = tempfile.mkdtemp(prefix="quorl-balance-")
    prefs = os.path.join(data, "prefs.sqlite3")
    try:
        carried = 0  # tries on the current stage in earlier chunks
        shots_before = 0
        for chunk in range(settings.max_chunks):
            # Play on.
            left = None if settings.stages is None else settings.stages - len(run.outcomes)
            after = run.outcomes[-1].stage if run.outcomes else 0
            lines, over = _play_chunk(settings, skill, _chunk_seed(seed, chunk), data, after, last_id, left)
            _record(settings, run, lines, carried)
            if over:
                break
            # Out of game time: where the player is, from the saved progress.
            state = _read_prefs(prefs)
            if not state:
                raise RunError("seed %d skill %s: the game left no prefs store in %s" % (seed, skill, data))
            current = state.get(PREF_CURRENT_STAGE, 1)  # nothing saved yet: a new player is on the first
            if run.outcomes and current <= run.outcomes[-1].stage:
                break  # back at an earlier stage: the pass is over
            # Tries on the current stage so far.
            shots = state.get(PREF_SHOTS, shots_before)
            spent = shots - shots_before - sum(line.tries for line in lines)
            shots_before = shots
            carried = (0 if lines else carried) + max(spent, 0)
            # Stuck (over the limit, or a whole chunk without a shot): skip the stage.
            if carried >= settings.max_tries or (not lines and spent <= 0):
                run.outcomes.append(_outcome(settings, current, carried, None))
                carried = 0
                if current == last_id or _enough(settings, run):
                    break
                _skip_to(prefs, current + 1)
        return run
    finally:
        shutil.rmtree(data, ignore_errors=True)


def play_all(settings: Settings, skills: List[float], seeds: List[int], jobs: int,
             last_id: Optional[int] = None) -> List[Run]:
    """Every (skill, seed) pair, `jobs` at a time; results in a fixed order."""
    pairs = [(skill, seed) for skill in skills for seed in seeds]
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        return list(pool.map(lambda p: play(settings, p[0], p[1], last_id), pairs))


def discover_stages(settings: Settings) -> Run:
    """A perfect player's pass: which stages the game has, in order."""
    return play(settings, 1.0, 1)
