#!/usr/bin/env bash
# Builds the console's fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each over its corpus.
#
#   fuzz/run.sh              the short run of ./test.sh: a few seconds per
#                            target, fixed seed, starting from fuzz/corpus/
#   fuzz/run.sh long [SECS]  the long run: every target for SECS seconds
#                            (default 3600), side by side, with FUZZ_JOBS
#                            workers each (default 1); what it learns is
#                            kept in build-fuzz/corpus/ for the next run
#   fuzz/run.sh merge        folds build-fuzz/corpus/ into the smallest set
#                            of inputs with the same coverage, into
#                            fuzz/corpus/ (to refresh the kept corpus)
#
# A failure leaves the input that broke a property in build-fuzz/artifacts/;
# `build-fuzz/NAME_fuzz FILE` replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-short}
targets=(reader encoding)

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
mkdir -p build-fuzz/artifacts

export ASAN_OPTIONS="${FUZZ_ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The long run of one target; its log is build-fuzz/NAME-long.log.
long_run() {
  local t=$1 seconds=$2 jobs=${FUZZ_JOBS:-1} parallel=()
  local work=build-fuzz/corpus/$t log=build-fuzz/$t-long.log
  mkdir -p "$work"
  ((jobs > 1)) && parallel=(-fork="$jobs")
  if build-fuzz/"$t"_fuzz -max_total_time="$seconds" -max_len=4096 \
      -artifact_prefix=build-fuzz/artifacts/"$t"- -print_final_stats=1 \
      "${parallel[@]}" "$work" fuzz/corpus/"$t" >"$log" 2>&1; then
    echo "fuzz: $t: $(grep -E '^Done|^stat::number_of_executed_units' "$log" | tail -n 1)"
  else
    tail -n 60 "$log"
    echo "fuzz: $t FAILED, see $log and build-fuzz/artifacts/" >&2
    return 1
  fi
}

if [ "$mode" = long ]; then
  seconds=${2:-3600}
  echo "fuzz: long run, $seconds s, all targets side by side"
  pids=()
  for t in "${targets[@]}"; do
    long_run "$t" "$seconds" &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  exit "$failed"
fi

for t in "${targets[@]}"; do
  fuzzer=build-fuzz/${t}_fuzz
  kept=fuzz/corpus/$t
  case $mode in
    short)
      # A fresh working corpus each time, so the run is the same every time
      # but for the machine's speed.
      work=build-fuzz/short/$t
      rm -rf "$work" && mkdir -p "$work"
      echo "fuzz: $t (short run)"
      "$fuzzer" -seed=1 -max_total_time="${FUZZ_SECONDS:-5}" -max_len=4096 \
        -artifact_prefix=build-fuzz/artifacts/"$t"- -print_final_stats=1 \
        "$work" "$kept" 2>build-fuzz/"$t"-short.log ||
        { tail -n 60 build-fuzz/"$t"-short.log; exit 1; }
      grep -E "^(stat::number_of_executed_units|Done)" build-fuzz/"$t"-short.log || true
      ;;
    merge)
      merged=build-fuzz/merged/$t
      rm -rf "$merged" && mkdir -p "$merged"
      "$fuzzer" -merge=1 -max_len=4096 "$merged" "$kept" build-fuzz/corpus/"$t" 2>/dev/null
      rm -rf "$kept" && mkdir -p "$kept" && cp "$merged"/* "$kept"/
      echo "fuzz: $t corpus now $(ls "$kept" | wc -l) inputs"
      ;;
    *)
      echo "usage: fuzz/run.sh [short | long [SECONDS] | merge]" >&2
      exit 2
      ;;
  esac
done
