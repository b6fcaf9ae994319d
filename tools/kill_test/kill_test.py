#!/usr/bin/env python3
"""Kills a headless autoplay run again and again on one data folder.

Each round starts `quorl --headless --autoplay` on the same data folder and
sends it SIGKILL after a random moment (anywhere from start-up through play to
the save at quit, when it gets that far). After every kill the preference file
must pass `PRAGMA integrity_check`, and the progress it holds must never go
backwards: the unlocked stage, the set of cleared stages and the shot counter
only grow. Prints the figures at the end; exits 1 on the first violation.

  tools/kill_test/kill_test.py --kills 300 [--quorl build/release/app/quorl] [--seed 1]
"""

import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def read_progress(path):
    """(integrity, challengeStage, cleared stage ids, shootBullet), read-only."""
    if not os.path.exists(path):
        return "ok", 1, frozenset(), 0
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        values = {key: value for key, value in db.execute("SELECT key, value FROM prefs")}
    finally:
        db.close()
    cleared = frozenset(int(k[len("clearStage"):]) for k, v in values.items()
                        if k.startswith("clearStage") and k[len("clearStage"):].isdigit() and v == 1)
    return integrity, values.get("challengeStage", 1), cleared, values.get("shootBullet", 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--quorl", default="build/release/app/quorl")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay", type=float, default=0.6, help="longest wait before a kill, in seconds")
    parser.add_argument("--data-dir", help="keep the data folder here (default: a fresh temporary one)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="quorl-kill-")
    os.makedirs(data_dir, exist_ok=True)
    db_path = os.path.join(data_dir, "prefs.sqlite3")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")

    kills = finished = 0
    last = read_progress(db_path)
    first_stage = last[1]
    started = time.monotonic()
    for round_index in range(args.kills):
        command = [args.quorl, "--headless", "--autoplay", "--seconds", "120", "--fixed-dt", "0.016667",
                   "--seed", str(rng.randrange(1, 1 << 30)), "--data-dir", data_dir]
        child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, args.max_delay))
        if child.poll() is None:
            child.send_signal(signal.SIGKILL)
            kills += 1
        else:
            finished += 1
        child.wait()

        now = read_progress(db_path)
        integrity, stage, cleared, shots = now
        problems = []
        if integrity != "ok":
            problems.append(f"integrity_check says {integrity!r}")
        if stage < last[1]:
            problems.append(f"challengeStage went back from {last[1]} to {stage}")
        if not cleared >= last[2]:
            problems.append(f"cleared stages lost: {sorted(last[2] - cleared)}")
        if shots < last[3]:
            problems.append(f"shootBullet went back from {last[3]} to {shots}")
        if problems:
            print(f"round {round_index + 1}: " + "; ".join(problems), file=sys.stderr)
            print(f"data folder kept at {data_dir}", file=sys.stderr)
            return 1
        last = now

    aside = [f for f in os.listdir(data_dir) if ".corrupt-" in f]
    print(f"kill test: {args.kills} rounds in {time.monotonic() - started:.1f} s, {kills} killed by SIGKILL, "
          f"{finished} finished before their kill")
    print(f"  integrity_check ok after every round; progress never went backwards")
    print(f"  challengeStage {first_stage} -> {last[1]}, {len(last[2])} stages cleared, shootBullet {last[3]}")
    print(f"  files moved aside: {len(aside)}; data folder {data_dir}")
    return 1 if aside else 0


if __name__ == "__main__":
    sys.exit(main())
