#!/usr/bin/env bash
# Start-up to the window on screen and resident memory, for every program of the suite
# beside the Debian programs they are set against, all measured in the same run:
# FeatherPad and mousepad for the programs without a page engine, Falkon for the browser.
#
# Each round starts every program once, in turn (interleaved, so a busy moment on the
# machine falls on all of them alike); the figures are the medians over the rounds.
# "On screen" is the moment a window with the program's title is mapped (bench_mapwait);
# for DVD, the moment both the panel and the video window are. Memory is the resident
# set (RSS) of the program and every process it started, 3 s after its window showed:
# the browsers as they start (Falkon on about:blank).
#
# Usage: bench/common/startup.sh [build dir] [rounds]      defaults: build, 5
#   The display is $BENCH_DISPLAY (default :64); an X server is started there (Xvfb)
#   when none is running. Our programs run from <build dir>/bin.
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
probe="$build/bench-bin/bench_mapwait"
[ -x "$probe" ] || { echo "no $probe: build the bench_mapwait target first" >&2; exit 1; }
for p in featherpad mousepad falkon; do
  command -v "$p" >/dev/null || { echo "$p is missing: scripts/install-deps --bench" >&2; exit 1; }
done

. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
cleanup() { stop_display; rm -rf "$work"; }
trap cleanup EXIT
start_display "${BENCH_DISPLAY:-:64}"
private_home "$work"
export XDG_DATA_HOME="$work/data"
# Chromium will not run its sandbox as root (our Browser makes the same choice itself).
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

# name, title text(s), command
programs=(
  "Gridlark|Tic Tac Toe|$build/bin/Gridlark"
  "Editor|Text Editor|$build/bin/Editor"
  "Tavolin|Tavolin|$build/bin/Tavolin"
  "Mp3|Mp3 Player|$build/bin/Mp3"
  "DVD|Controls--MOVIE&Varrow's DVD Player|$build/bin/DVD"
  "Browser|Internet Browser|$build/bin/Browser"
  "FeatherPad|Untitled|featherpad"
  "mousepad|Mousepad|mousepad"
  "Falkon|Falkon|falkon --no-remote --profile=bench about:blank"
)

# One start of each program first, so that every program meets a warm file cache.
for entry in "${programs[@]}"; do
  IFS='|' read -r name title command <<<"$entry"
  "$probe" "${title//&/|}" 30 $command >/dev/null 2>&1 || true
done

for round in $(seq "$rounds"); do
  for entry in "${programs[@]}"; do
    IFS='|' read -r name title command <<<"$entry"
    if out=$("$probe" --rss 3 "${title//&/|}" 30 $command 2>/dev/null); then
      echo "$name $out" >>"$work/results"
    else
      echo "round $round: $name did not show its window" >&2
    fi
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", v[int((NR + 1) / 2)]; else printf "-" }'; }
printf '%-11s %14s %12s   (medians of %d rounds)\n' program "on screen" RSS "$rounds"
for entry in "${programs[@]}"; do
  IFS='|' read -r name _ <<<"$entry"
  start=$(awk -v n="$name" '$1 == n { print $2 }' "$work/results" | median)
  rss=$(awk -v n="$name" '$1 == n { print $3 / 1024 }' "$work/results" | median)
  printf '%-11s %11s ms %8s MiB\n' "$name" "$start" "$rss"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
