#!/usr/bin/env bash
# Installs what the build and the tests need, builds every program and runs
# every test; then the quality gates: the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the threaded game under
# ThreadSanitizer, and a short fuzz run of the console's input reader and
# text conversion.  Safe to run again; a fresh machine needs nothing else.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ make libgtest-dev libgmock-dev libncurses-dev python3 tmux faketime locales
          clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

# Every sanitizer report lands in a file of its own; any file fails the run,
# also a report from a program running inside tmux or one whose test did
# not look at its status.
check_reports() {
  local dir=$1 status=$2
  if compgen -G "$dir/*" >/dev/null; then
    echo "sanitizer reports:" >&2
    cat "$dir"/* >&2
    status=1
  fi
  return "$status"
}

reports=$PWD/build-asan/sanitizer-reports
rm -rf "$reports" && mkdir -p "$reports"
# The library's own checks catch an index past a std::array or string that
# stays inside its object, where AddressSanitizer sees nothing.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONSOLE_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
cmake --build build-asan -j"$jobs"
status=0
# allocator_may_return_null: a program's own out-of-memory path runs instead
# of the sanitizer's; verify_asan_link_order=0 lets libfaketime preload.
ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:verify_asan_link_order=0:log_path=$reports/asan" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 || status=$?
check_reports "$reports" "$status"

if [ -f slotline/CMakeLists.txt ]; then
  reports=$PWD/build-tsan/sanitizer-reports
  rm -rf "$reports" && mkdir -p "$reports"
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONSOLE_TSAN=ON \
    -DPROGRAM_DIRS=slotline
  cmake --build build-tsan -j"$jobs"
  status=0
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan" \
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900 || status=$?
  check_reports "$reports" "$status"
fi

fuzz/run.sh
