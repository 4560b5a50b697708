#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from what .clang-format makes of it.
# With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --fix ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -n 40 -P 8 clang-format -i
  exit 0
fi
drift=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 40 -P 8 clang-format --dry-run 2>&1 |
  grep -oE '^[^:]+\.(cpp|h):' | tr -d : | sort -u || true)
if [ -n "$drift" ]; then
  echo "not formatted (scripts/check-format.sh --fix):" >&2
  echo "$drift" | sed 's/^/  /' >&2
  exit 1
fi
