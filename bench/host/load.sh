#!/usr/bin/env bash
# Requests per second and 99th percentile latency of velmora-host on loopback, measured with
# wrk: one host on SQLite, one on PostgreSQL, two on one PostgreSQL; the general configuration
# and the practice log at 32 and 256 connections; then the practice logs stored against the
# answers "true" (none may be missing).
# Usage: bench/host/load.sh [build-dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
seconds=${2:-10}
threads=4
host_bin="$build_dir/host/velmora-host"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  bash scripts/postgres-cluster.sh stop "$work/postgres" || true
  rm -rf "$work"
}
trap cleanup EXIT

bash scripts/postgres-cluster.sh start "$work/postgres"
[ -s "$work/postgres/url" ] || { cat "$work/postgres/error" >&2; exit 1; }
server=$(cat "$work/postgres/url")

# Starts one host with the given arguments; its port goes to the variable named first.
start_host() {
  local into=$1 name=$2
  shift 2
  "$host_bin" --port 0 --content content "$@" >"$work/$name.port" 2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 600); do
    [ -s "$work/$name.port" ] && break
    sleep 0.05
  done
  [ -s "$work/$name.port" ] || { echo "host $name did not start:" >&2; cat "$work/$name.log" >&2; exit 1; }
  printf -v "$into" '%s' "$(head -n 1 "$work/$name.port")"
}

stop_hosts() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
}

# A fresh database on the benchmark's server; its URL on stdout.
fresh_database() {
  psql "$server" -qAtc "CREATE DATABASE $1" >/dev/null
  echo "${server/@\/velmora?/@/$1?}"
}

general="/variant_system_v2/software_configure_general.php?&software_variant=violin"
practice="/variant_system_v2/software_log_routine.php?software_variant=violin&routine_description=Ode%20to%20Joy&routine_id=v0401&routine_category=Folk%20Tunes&routine_time=32"

# Runs wrk against every port given, the connections shared out, at once; prints req/s, p99
# (the worst of the hosts) and the answers "true".
measure() {
  local path=$1 connections=$2
  shift 2
  local share=$((connections / $#)) i=0 wrk_pids=()
  for port in "$@"; do
    wrk -t"$threads" -c"$share" -d"${seconds}s" --latency -s bench/host/count-true.lua \
      "http://127.0.0.1:$port$path" >"$work/wrk.$i" &
    wrk_pids+=($!)
    i=$((i + 1))
  done
  wait "${wrk_pids[@]}"
  cat "$work"/wrk.* | awk '
    /^Requests\/sec/ { rps += $2 }
    $1 == "99%" { v = $2; ms = v + 0; if (v ~ /us$/) ms /= 1000; else if (v ~ /[^m]s$/) ms *= 1000;
                  if (ms > p99) p99 = ms }
    /^TRUE/ { trues += $2 }
    /Non-2xx|Socket errors/ { errors = errors " " $0 }
    END { printf "%10.0f req/s   p99 %8.2f ms   %9d true%s\n", rps, p99, trues, errors }'
  rm -f "$work"/wrk.*
}

stored() {
  if [ "$1" = sqlite ]; then
    sqlite3 "$2/velmora-host.sqlite" "SELECT count(*) FROM practice_log"
  else
    psql "$2" -qAtc "SELECT count(*) FROM practice_log"
  fi
}

echo "wrk -t$threads -d${seconds}s per host, velmora-host on 127.0.0.1 ($(nproc) cores)"
for setup in sqlite postgresql group; do
  ports=()
  case $setup in
  sqlite)
    start_host port sqlite --data "$work/sqlite"
    ports=("$port")
    kind=sqlite where="$work/sqlite"
    ;;
  postgresql)
    url=$(fresh_database bench_one)
    start_host port postgresql --database "$url"
    ports=("$port")
    kind=postgresql where="$url"
    ;;
  group)
    url=$(fresh_database bench_group)
    start_host port group-one --database "$url"
    start_host port2 group-two --database "$url"
    ports=("$port" "$port2")
    kind=postgresql where="$url"
    ;;
  esac
  for connections in 32 256; do
    printf '%-11s %-22s c%-4s ' "$setup" "general configuration" "$connections"
    measure "$general" "$connections" "${ports[@]}"
    before=$(stored "$kind" "$where")
    printf '%-11s %-22s c%-4s ' "$setup" "practice log" "$connections"
    result=$(measure "$practice" "$connections" "${ports[@]}")
    echo "$result"
    sleep 0.5 # answers in flight when wrk stopped
    after=$(stored "$kind" "$where")
    trues=$(awk '{for (i = 1; i < NF; i++) if ($(i + 1) == "true") print $i}' <<<"$result")
    echo "            practice logs stored $((after - before)), answers \"true\" $trues"
  done
  stop_hosts
done
