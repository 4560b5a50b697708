#!/usr/bin/env bash
# Requests per second of velmora-host on loopback, measured with wrk.
# Usage: bench/host/load.sh [build-dir] [seconds] [connections]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
seconds=${2:-10}
connections=${3:-32}
threads=4

work=$(mktemp -d)
"$build_dir/host/velmora-host" --port 0 --data "$work/data" --content content \
  >"$work/port" 2>"$work/access.log" &
host_pid=$!
trap 'kill "$host_pid" 2>/dev/null; wait "$host_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/port" ] && break
  sleep 0.05
done
port=$(head -n 1 "$work/port")
base="http://127.0.0.1:$port"

endpoints=(
  "probe|/variant_system_v2/isalive.php"
  "general configuration|/variant_system_v2/software_configure_general.php?&software_variant=violin"
  "session configuration|/variant_system_v2/product_configure_general.php?&software_variant=violin&software_unique_id=violin_1"
  "practice log|/variant_system_v2/software_log_routine.php?software_variant=violin&routine_description=Ode%20to%20Joy&routine_id=v0401&routine_category=Folk%20Tunes&routine_time=32"
  "score log|/variant_system_v2/software_log_score.php?&score=85&software_variant=violin&routine_id=v0401"
)
echo "wrk -t$threads -c$connections -d${seconds}s, velmora-host on 127.0.0.1:$port ($(nproc) cores)"
for entry in "${endpoints[@]}"; do
  name=${entry%%|*}
  path=${entry#*|}
  result=$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "$base$path")
  rps=$(awk '/^Requests\/sec/ {print $2}' <<<"$result")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$result")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$result")
  errors=$(grep -E "Non-2xx|Socket errors" <<<"$result" || true)
  printf '%-22s %10s req/s   p50 %-8s p99 %-8s %s\n' "$name" "$rps" "$p50" "$p99" "$errors"
done
rows=$(sqlite3 "$work/data/velmora-host.sqlite" \
  "SELECT (SELECT count(*) FROM practice_log) || ' practice and ' || (SELECT count(*) FROM score_log) || ' score logs stored'")
echo "$rows"
