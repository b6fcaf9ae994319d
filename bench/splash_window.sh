#!/usr/bin/env bash
# The start-up in a window, from the run's own log timestamps: how long after
# the first splash frame the game's first frame comes, and the longest frame
# while the game scene loads behind the splash. The splash fades for 3 s, so
# the goal is the first game frame at most 3 s and 2 frames (3.033 s) after
# the first splash frame.
#
# RUNS windowed runs (7 by default), each on a fresh data folder, under a
# virtual X server (xvfb-run, Debian package xvfb) when no display is set.
# Prints each run and the median and range; the exit status is 1 when the
# median misses the goal.
#
#   bench/splash_window.sh [path/to/quorl]     (default build/release/app/quorl)
set -euo pipefail

bin="${1:-build/release/app/quorl}"
runs="${RUNS:-7}"
goal=3.0333

if [ ! -x "$bin" ]; then
  echo "splash_window: no executable at $bin (build first, or pass its path)" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${SPLASH_WINDOW_INNER:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "splash_window: no display and no xvfb-run (Debian package xvfb)" >&2
    exit 2
  fi
  SPLASH_WINDOW_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The number in a "[ Start ] ..." line of the log: "first splash frame at 0.123 s".
stamp() { grep -o "\[ Start \] $1 at [0-9.]*" "$2" | head -1 | awk '{ print $NF }'; }

echo "load: $(uptime | sed 's/.*load average/load average/')"
: >"$work/gaps.txt"
for i in $(seq "$runs"); do
  data="$work/data-$i"
  "$bin" --seconds 0.5 --data-dir "$data" >/dev/null 2>&1 || {
    echo "splash_window: run $i failed" >&2
    exit 2
  }
  log="$data/quorl.log"
  splash=$(stamp "first splash frame" "$log")
  game=$(stamp "first game frame" "$log")
  longest=$(grep -o "longest frame [0-9.]* ms (frame [0-9]*)" "$log" | head -1 | cut -d' ' -f3-)
  gap=$(awk -v s="$splash" -v g="$game" 'BEGIN { printf "%.3f", g - s }')
  echo "$gap" >>"$work/gaps.txt"
  printf "run %d: first splash frame %s s, first game frame %s s, gap %s s, longest splash frame %s\n" \
    "$i" "$splash" "$game" "$gap" "$longest"
done
read -r med lo hi < <(sort -n "$work/gaps.txt" | awk '{ v[NR] = $1 } END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "%.3f %.3f %.3f\n", m, v[1], v[NR] }')
printf "first splash frame to first game frame: median %s s (%s .. %s), goal %s s, %d runs\n" "$med" "$lo" "$hi" \
  "$goal" "$runs"
echo "load: $(uptime | sed 's/.*load average/load average/')"
if awk -v m="$med" -v g="$goal" 'BEGIN { exit !(m > g) }'; then
  echo "goal missed: the first game frame comes later than 3 s and 2 frames after the first splash frame"
  exit 1
fi
