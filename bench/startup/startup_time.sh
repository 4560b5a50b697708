#!/usr/bin/env bash
# Time from process start to the first CONTENT_LOADED with the content on disk and the local
# host up: the app runs offscreen and writes a screenshot right after the first CONTENT_LOADED
# (--after-ms 0); the figure is the screenshot's modification time less the launch time, so it
# includes the grab and PNG write of an 800x600 window (a few milliseconds). Also, from
# /usr/bin/time, the whole process (start to exit after the screenshot): wall and CPU time and
# peak memory.
# Usage: bench/startup/startup_time.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
runs=${2:-11}
work=$(mktemp -d)
host_pid=
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/host"
"$build_dir/host/velmora-host" --port 0 --data "$work/host" --content content \
  >"$work/host.out" 2>/dev/null &
host_pid=$!
port=
for _ in $(seq 100); do
  port=$(head -n 1 "$work/host.out")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "velmora-host did not start" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
app() {
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$build_dir/app/velmora-violin" \
    --storage "$work/storage" --system-host "127.0.0.1:$port" --backup-host "127.0.0.1:$port" \
    --screenshot "$work/shot.png" --after-ms 0 --size 800x600 2>/dev/null
}
# First start (pack download) and second (update) put the content on disk.
app
app

times=()
wall=()
cpu=()
peak=()
for _ in $(seq "$runs"); do
  rm -f "$work/shot.png"
  start=$(date +%s.%N)
  app
  end=$(stat -c %.9Y "$work/shot.png")
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
  read -r w u s m < <(tail -n 1 "$work/time")
  wall+=("$(awk -v w="$w" 'BEGIN { print w * 1000 }')")
  cpu+=("$(awk -v u="$u" -v s="$s" 'BEGIN { print (u + s) * 1000 }')")
  peak+=("$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1024 }')")
done
summary() { # LABEL UNIT VALUES...
  local label=$1 unit=$2
  shift 2
  printf '%s\n' "$@" | sort -n | awk -v l="$label" -v u="$unit" '
    { v[NR] = $1 }
    END { printf "%-36s runs %d  min %.1f %s  median %.1f %s  max %.1f %s\n", l, NR, v[1], u,
          v[int((NR + 1) / 2)], u, v[NR], u }'
}
summary "to the first CONTENT_LOADED" ms "${times[@]}"
summary "whole process, wall" ms "${wall[@]}"
summary "whole process, CPU" ms "${cpu[@]}"
summary "whole process, peak memory" MiB "${peak[@]}"
