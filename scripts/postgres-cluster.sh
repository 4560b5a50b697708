#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on a Unix socket, for the tests and the benchmarks.
# Usage: scripts/postgres-cluster.sh start STATE_DIR [fast] | stop STATE_DIR
#        scripts/postgres-cluster.sh halt STATE_DIR | resume STATE_DIR  (server down and up
#        again, keeping its data: as a database restart looks to the hosts)
# start writes STATE_DIR/url, a postgresql:// URL of its database "velmora", or the reason it
# could not start to STATE_DIR/error (and exits 0 either way, so that tests can skip). "fast"
# turns fsync off (for tests: the host is what gets killed, never the database). As root the
# server runs as the postgres system user.
set -uo pipefail
command=${1:-}
state=${2:-}
[ -n "$state" ] || { echo "usage: $0 start|stop STATE_DIR [fast]" >&2; exit 2; }

owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case $command in
start)
  mkdir -p "$state"
  rm -f "$state/url" "$state/error"
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "no PostgreSQL server installed (scripts/setup.sh installs it)" >"$state/error"
    exit 0
  fi
  cluster=$(mktemp -d /tmp/velmora-pg-XXXXXX)
  echo "$cluster" >"$state/cluster"
  echo "$bindir" >"$state/bindir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$cluster"
  settings="-c listen_addresses= -c unix_socket_directories=$cluster -c max_connections=400"
  [ "${3:-}" = fast ] && settings="$settings -c fsync=off -c full_page_writes=off"
  echo "$settings" >"$state/settings"
  if ! owner "$bindir/initdb" -D "$cluster/data" -U velmora --auth=trust -E UTF8 --locale=C \
      --no-sync >"$cluster/initdb.log" 2>&1; then
    echo "initdb failed: $(tail -n 3 "$cluster/initdb.log")" >"$state/error"
    exit 0
  fi
  if ! owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
      -o "$settings" start >/dev/null 2>&1; then
    echo "the server did not start: $(tail -n 3 "$cluster/server.log" 2>/dev/null)" >"$state/error"
    exit 0
  fi
  if ! owner "$bindir/createdb" -h "$cluster" -U velmora velmora >/dev/null 2>&1; then
    echo "cannot create the database velmora" >"$state/error"
    exit 0
  fi
  echo "postgresql://velmora@/velmora?host=$cluster" >"$state/url"
  ;;
halt | resume)
  cluster=$(cat "$state/cluster")
  bindir=$(cat "$state/bindir")
  if [ "$command" = halt ]; then
    owner "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1
  else
    owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
      -o "$(cat "$state/settings")" start >/dev/null 2>&1
  fi
  ;;
stop)
  [ -f "$state/cluster" ] || exit 0
  cluster=$(cat "$state/cluster")
  bindir=$(cat "$state/bindir")
  owner "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$cluster"
  rm -f "$state/url" "$state/cluster" "$state/bindir" "$state/error" "$state/settings"
  ;;
*)
  echo "usage: $0 start|stop|halt|resume STATE_DIR [fast]" >&2
  exit 2
  ;;
esac
