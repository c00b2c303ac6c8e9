#!/usr/bin/env bash
# Start-up cost: the instructions each program runs from its start to its
# end on empty input (a prompt or a menu, then the end of input), counted
# by callgrind, beside a C++ hello built with the same flags
# (startup_hello).  A program may take at most 1.2 times the hello's.
#
#   bench/startup.sh [BUILD_DIR]       (default build/; needs valgrind)
#
# Counts do not depend on the machine's load, so one run of each is the
# figure.  Ends with status 1 when a program is over its budget.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
hello=$build/bench/startup_hello
[ -x "$hello" ] || { echo "startup.sh: no $hello; build $build first" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "startup.sh: needs valgrind" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# instructions PROGRAM: the instructions PROGRAM runs on empty input.
instructions() {
  LC_ALL=C.UTF-8 valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$1" </dev/null \
    >/dev/null 2>"$out/log" || true
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out/log"
}

base=$(instructions "$hello")
printf '%-14s %12s %7s\n' program instructions "x hello"
printf '%-14s %12d %7s\n' hello "$base" 1.00
status=0
for p in "$build"/bin/*; do
  [ -x "$p" ] && [ -f "$p" ] || continue
  n=$(instructions "$p")
  ratio=$(awk -v n="$n" -v b="$base" 'BEGIN { printf "%.2f", n / b }')
  mark=""
  if awk -v n="$n" -v b="$base" 'BEGIN { exit !(n > 1.2 * b) }'; then
    mark="  over 1.2"
    status=1
  fi
  printf '%-14s %12d %7s%s\n' "$(basename "$p")" "$n" "$ratio" "$mark"
done
exit "$status"
