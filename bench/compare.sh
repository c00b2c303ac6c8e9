#!/usr/bin/env bash
# Runs the benchmarks of this working tree and of an earlier commit side
# by side, on the same machine in one go:
#
#   bench/compare.sh [REV] [benchmark flags...]
#
# REV (default main) is built in build-bench/old/ with these benchmark
# sources, the working tree in build-bench/new/.  Prints the converter's
# rates before and after, then memberdesk before and after on 50 MB of
# junk beside cat.  Needs Google Benchmark (libbenchmark-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

rev=${1:-main}
shift || true
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
top=build-bench

build_tree() {  # build_tree SOURCE BUILD
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROGRAM_DIRS=memberdesk \
    >"$2.configure.log" 2>&1 || { cat "$2.configure.log"; return 1; }
  cmake --build "$2" -j"$jobs" --target console memberdesk converter_bench program_bench \
    >"$2.build.log" 2>&1 || { tail -n 40 "$2.build.log"; return 1; }
}

mkdir -p "$top"
old_src=$top/old-src
rm -rf "$old_src" && mkdir -p "$old_src"
git archive "$rev" | tar -x -C "$old_src"
# An earlier commit may predate bench/: give it these sources.
rm -rf "$old_src/bench" && cp -r bench "$old_src/bench"
grep -q 'add_subdirectory(bench)' "$old_src/CMakeLists.txt" ||
  echo 'add_subdirectory(bench)' >>"$old_src/CMakeLists.txt"

echo "building $rev and the working tree..."
build_tree "$old_src" "$top/old"
build_tree . "$top/new"

echo
echo "== converter, before ($rev)"
"$top/old/bench/converter_bench" "$@"
echo
echo "== converter, after (working tree)"
"$top/new/bench/converter_bench" "$@"
echo
echo "== memberdesk on 50 MB of junk on a pipe, beside cat"
"$top/new/bench/program_bench" "$@" \
  "memberdesk_before=$top/old/bin/memberdesk" "memberdesk_after=$top/new/bin/memberdesk"
