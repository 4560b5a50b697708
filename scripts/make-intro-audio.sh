#!/usr/bin/env bash
# Speaks scripts/intro-audio.txt into the host's audio introduction (espeak-ng, then lame).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-host/resources/media/audio_introduction_violin.mp3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
espeak-ng -v en-gb -s 150 -p 45 -g 4 -f scripts/intro-audio.txt -w "$work/intro.wav"
lame --quiet -m m -b 32 --resample 22.05 \
  --tt "Velmora Violin: introduction" --ta "Velmora Violin" "$work/intro.wav" "$work/intro.mp3"
mkdir -p "$(dirname "$out")"
mv "$work/intro.mp3" "$out"
echo "$out"
