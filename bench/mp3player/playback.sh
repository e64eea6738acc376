#!/usr/bin/env bash
# The Mp3 player's figures, each beside Debian's mpv measured in the same run:
#
#  1. Choose-to-sound: from the moment a file is chosen in the open dialog until the
#     sound is running (libmpv reports the playback core running after "play"), over
#     a number of runs in one window. For mpv, from its start with the file on its
#     command line until it logs "starting audio playback" (its own --msg-time clock),
#     once with its own list of sound outputs and once with the player's.
#  2. The first open after start-up, each in a new process: the file is chosen the
#     moment the window has been painted (the media engine is then still loading, the
#     worst case there is), and 300 ms after it (a user who clicks Open and picks a
#     file in the dialog takes longer than that).
#     Beside them, the floor of the first case: loading the media engine alone (and
#     making and starting its first core) in a new process with no window, median and
#     least of as many starts as runs.
#  3. CPU with Loop set and the file playing: the loop timer asks for the mode on every
#     tick. mpv plays the same file at the same time, both to the null sound output:
#     `mpv --no-config --ao=null --no-video --loop=inf`. Measuring the two side by side
#     over the same seconds lets both meet the same load from the rest of the machine.
#     For reference, the GUI thread of a bare window whose 1 ms timer does nothing.
#
# Usage: bench/mp3player/playback.sh [build dir] [runs] [seconds]
#   defaults: build, 20, 30 (the CPU figure is the median of three rounds of that many
#   seconds). The display is $BENCH_DISPLAY (default :63); an X server is started there
#   (Xvfb) when none is running, and stopped again at the end. For 1 and 2 both players
#   use the system's usual sound output and play silently when there is no sound device,
#   as on a headless machine.
#
# CPU is the time the process's threads spent on a CPU as a percentage of one core
# over the period (mpv: /proc/<pid>/task/*/schedstat; ours: getrusage in the harness).
set -euo pipefail

build=${1:-build}
runs=${2:-20}
seconds=${3:-30}
display=${BENCH_DISPLAY:-:63}
bench="$build/bench-bin/mp3bench"
[ -x "$bench" ] || { echo "no $bench: build the mp3bench target first" >&2; exit 1; }
command -v mpv >/dev/null || { echo "mpv is missing: scripts/install-deps --bench" >&2; exit 1; }

. "$(dirname "$0")/../common/lib.sh"
work=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
start_display "$display"

# A minute of tone, as an ordinary 128 kbit/s stereo MP3, in a folder with a blank.
mkdir -p "$work/My Music"
song="$work/My Music/Bench Song.mp3"
ffmpeg -loglevel error -nostdin -y -f lavfi -i "sine=frequency=440:duration=60" \
  -ac 2 -ar 44100 -b:a 128k "$song"

# median [decimals]: the median of the numbers on standard input.
median() { sort -n | awk -v d="${1:-1}" '{ v[NR] = $1 } END { if (NR) printf "%.*f\n", d, v[int((NR + 1) / 2)] }'; }

echo "== choose-to-sound, $runs runs"
"$bench" latency "$song" "$runs" 2>/dev/null | tail -n1 | sed 's/^/Mp3: /'
for _ in $(seq "$runs"); do
  mpv --no-config --vid=no --audio-fallback-to-null=yes --msg-time -v --end=0.3 "$song" 2>&1 \
    | awk -F'[][]' '/starting audio playback/ { printf "%.1f\n", $2 * 1000; exit }'
done | median | sed 's/^/mpv: start-to-sound median /; s/$/ ms/'
# The same, trying only the sound outputs the player tries (mpv's own list has SDL's too,
# whose failed try on a machine without sound costs up to 100 ms).
for _ in $(seq "$runs"); do
  mpv --no-config --vid=no --ao=pipewire,pulse,alsa,jack --audio-fallback-to-null=yes --msg-time -v \
    --end=0.3 "$song" 2>&1 \
    | awk -F'[][]' '/starting audio playback/ { printf "%.1f\n", $2 * 1000; exit }'
done | median | sed 's/^/mpv --ao=pipewire,pulse,alsa,jack: start-to-sound median /; s/$/ ms/'
echo

first_runs=$(( runs < 10 ? runs : 10 ))
for delay in 0 300; do
  times=$(for _ in $(seq "$first_runs"); do
    "$bench" first "$song" "$delay" 2>/dev/null | awk '{ print $(NF - 1) }'
  done)
  echo "Mp3: first open, chosen $delay ms after the first paint: median $(median <<<"$times") ms over $first_runs starts"
done
for _ in $(seq "$runs"); do "$bench" engine - 2>/dev/null; done >"$work/engine"
echo "engine alone, no window: loaded in median $(awk '{ print $4 }' "$work/engine" | median) ms" \
  "(least $(awk '{ print $4 }' "$work/engine" | sort -n | head -n1) ms)," \
  "first core made in $(awk '{ print $10 }' "$work/engine" | median) ms and started in" \
  "$(awk '{ print $14 }' "$work/engine" | median) ms over $runs starts"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

echo "== CPU with Loop set and a file playing, both to the null output, 3 rounds of $seconds s"
for round in 1 2 3; do
  mpv --no-config --ao=null --no-video --loop=inf "$song" >/dev/null 2>&1 &
  mpv_pid=$!
  "$bench" idle "$song" "$seconds" --ao null >"$work/idle" 2>/dev/null &
  bench_pid=$!
  sleep 3   # both settle (the harness settles for 2 s before it measures)
  before=$(cpu_ns "$mpv_pid")
  start=$(date +%s%N)
  wait "$bench_pid"
  after=$(cpu_ns "$mpv_pid")
  end=$(date +%s%N)
  kill "$mpv_pid" 2>/dev/null || true
  wait "$mpv_pid" 2>/dev/null || true
  ours=$(grep -o '[0-9.]* % of a core' "$work/idle" | head -n1 | cut -d' ' -f1)
  theirs=$(awk -v c=$((after - before)) -v w=$((end - start)) 'BEGIN { printf "%.2f", c / w * 100 }')
  echo "round $round: Mp3 $ours %, mpv $theirs %" | tee -a "$work/rounds"
  awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.3f\n", a / b }' >>"$work/ratios"
  echo "$ours" >>"$work/ours"
  echo "$theirs" >>"$work/theirs"
done
echo "Mp3: Loop set and a file playing: median $(median 2 <"$work/ours") % of a core"
echo "mpv: --loop=inf, same file, same time: median $(median 2 <"$work/theirs") % of a core"
echo "ratio Mp3 / mpv: median $(median 3 <"$work/ratios")"
# What any window with a 1 ms timer costs here, for reference.
"$bench" floor - "$seconds" 2>/dev/null | sed 's/^/reference: /'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
