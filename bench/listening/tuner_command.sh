#!/usr/bin/env bash
# Times velmora-tool tuner as a whole process on a 60 s recording (a sawtooth gliding over two
# octaves with noise, made with sox), RUNS times: bench/listening/tuner_command.sh BUILD [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -R -n -r 44100 -b 16 -c 1 "$work/glide.wav" synth 60 sawtooth 98-392 vol 0.4 \
  synth 60 whitenoise mix vol 0.9
"$build/tool/velmora-tool" tuner "$work/glide.wav" > "$work/out.txt"
echo "analyses: $(wc -l < "$work/out.txt")"
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e s wall, %U s user, %M KiB" "$build/tool/velmora-tool" tuner \
    "$work/glide.wav" > /dev/null
done
