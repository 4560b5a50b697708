#!/usr/bin/env bash
# Whole-process time and peak memory of an offline render: `velmora-tool render` of a 320-note
# violin routine (bench/synth/make_routine.py; the strings alone, --mode 0) with the bowed and
# the plucked voice, against the fluidsynth command's fast render of the same notes
# (`fluidsynth -ni -F out.wav FluidR3_GM.sf2 routine.mid`), and with the subdivision voice
# (no SoundFont program) for the tool's own share. They run in turn, one warm-up round first,
# so each ratio compares runs made side by side.
# Usage: bench/synth/render_vs_peer.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
runs=${2:-7}
sound_font=/usr/share/sounds/sf2/FluidR3_GM.sf2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/synth/make_routine.py "$work"
tool="$build_dir/tool/velmora-tool"

run() { # NAME COMMAND...: appends "wall_s cpu_s peak_KiB" to $work/NAME
  local name=$1
  shift
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  tail -n 1 "$work/time" |
    awk -v a="$start" -v b="$end" '{ printf "%.4f %.3f %d\n", b - a, $1 + $2, $3 }' \
      >>"$work/$name"
}

for round in $(seq 0 "$runs"); do
  run bowed "$tool" render --data "$work/data" --mode 0 --voice bowed --wav "$work/bowed.wav"
  run plucked "$tool" render --data "$work/data" --mode 0 --voice plucked --wav "$work/plucked.wav"
  run subdivision "$tool" render --data "$work/data" --mode 0 --voice subdivision \
    --wav "$work/subdivision.wav"
  run peer fluidsynth -ni -F "$work/peer.wav" "$sound_font" "$work/routine.mid"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Without the warm-up round.
column() { tail -n +2 "$work/$1" | awk -v c="$2" '{ print $c }'; }
ratio() { paste -d ' ' <(column "$1" "$3") <(column "$2" "$3") | awk '{ print $1 / $2 }'; }

printf '%-12s %10s %10s %12s %14s %14s\n' "" "wall s" "cpu s" "peak MiB" "wall / peer" "cpu / peer"
for name in bowed plucked subdivision peer; do
  printf '%-12s %10.3f %10.3f %12.1f %14.2f %14.2f\n' "$name" \
    "$(column "$name" 1 | median)" "$(column "$name" 2 | median)" \
    "$(column "$name" 3 | median | awk '{ print $1 / 1024 }')" \
    "$(ratio "$name" peer 1 | median)" "$(ratio "$name" peer 2 | median)"
done
echo "medians of $runs runs each; ratios are medians of the ratios pair by pair"
