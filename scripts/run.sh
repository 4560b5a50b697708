#!/usr/bin/env bash
# Set-up, build, start the local host on a free loopback port, then open the app against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${VELMORA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
exec "$build_dir/app/velmora-violin" "$@"
