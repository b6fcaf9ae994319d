#!/usr/bin/env bash
# Start-up and memory of the whole process, measured from outside with
# /usr/bin/time -v: wall time and peak resident memory of
#   one frame:  quorl --headless --frames 1
#   splash:     quorl --headless --splash --frames 1 (the publisher's splash first)
#   autoplay:   quorl --headless --autoplay --seconds 60 --fixed-dt 0.016667
# RUNS runs of each (15 by default), each on a fresh data folder; prints the
# median and the range. Goals for the one-frame run: at most 30 ms wall and
# 25 MB peak; the splash run at most 20 ms and 3 MB above the one-frame run;
# the exit status is 1 when a median misses one.
#
#   bench/process_bench.sh [path/to/quorl]     (default build/release/app/quorl)
set -euo pipefail

bin="${1:-build/release/app/quorl}"
runs="${RUNS:-15}"
goal_wall_ms=30
goal_rss_mb=25

if [ ! -x "$bin" ]; then
  echo "process_bench: no executable at $bin (build first, or pass its path)" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "process_bench: /usr/bin/time is missing (Debian package: time)" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: prints "WALL_MS RSS_KB CPU_MS" (CPU: user + system, steadier than
# the wall time on a busy machine).
measure() {
  local data="$work/data-$RANDOM$RANDOM" start end
  # time -v reports wall time in hundredths; the clock around it is finer
  # (and adds the fork of time itself, well under a millisecond).
  start=$(date +%s%N)
  /usr/bin/time -v -o "$work/time.txt" "$bin" --headless --data-dir "$data" "$@" >/dev/null 2>&1 || {
    echo "process_bench: the run failed: $bin $*" >&2
    exit 2
  }
  end=$(date +%s%N)
  rm -rf "$data"
  awk -F': ' -v ns=$((end - start)) '
    /Maximum resident set size/ { rss = $2 }
    /User time \(seconds\)/ { cpu += $2 }
    /System time \(seconds\)/ { cpu += $2 }
    END { printf "%.1f %d %.0f\n", ns / 1e6, rss, cpu * 1000 }' "$work/time.txt"
}

# Median and range of one column of numbers.
summarise() {
  sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s\n", m, v[1], v[NR] }'
}

status=0
bench() {
  local name="$1"
  shift
  : >"$work/samples.txt"
  for _ in $(seq "$runs"); do measure "$@" >>"$work/samples.txt"; done
  read -r wall_med wall_min wall_max < <(awk '{ print $1 }' "$work/samples.txt" | summarise)
  read -r rss_med rss_min rss_max < <(awk '{ print $2 / 1024 }' "$work/samples.txt" | summarise)
  read -r cpu_med cpu_min cpu_max < <(awk '{ print $3 }' "$work/samples.txt" | summarise)
  printf "%-10s wall %7.1f ms (%.1f .. %.1f)   peak %6.1f MB (%.1f .. %.1f)   cpu %5.0f ms (%.0f .. %.0f)   %d runs\n" \
    "$name" "$wall_med" "$wall_min" "$wall_max" "$rss_med" "$rss_min" "$rss_max" "$cpu_med" "$cpu_min" "$cpu_max" \
    "$runs"
  if [ "$name" = "one-frame" ]; then
    one_wall="$wall_med"
    one_rss="$rss_med"
    if awk -v m="$wall_med" -v g="$goal_wall_ms" 'BEGIN { exit !(m > g) }'; then
      echo "           goal missed: median wall above ${goal_wall_ms} ms"
      status=1
    fi
    if awk -v m="$rss_med" -v g="$goal_rss_mb" 'BEGIN { exit !(m > g) }'; then
      echo "           goal missed: median peak above ${goal_rss_mb} MB"
      status=1
    fi
  fi
}

bench one-frame --frames 1
bench splash --splash --frames 1
if awk -v s="$wall_med" -v o="$one_wall" 'BEGIN { exit !(s > o + 20) }'; then
  echo "           goal missed: the splash adds more than 20 ms of wall time"
  status=1
fi
if awk -v s="$rss_med" -v o="$one_rss" 'BEGIN { exit !(s > o + 3) }'; then
  echo "           goal missed: the splash adds more than 3 MB of peak memory"
  status=1
fi
bench autoplay --autoplay --seconds 60 --fixed-dt 0.016667 --seed 3
exit "$status"
