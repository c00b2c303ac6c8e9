#!/usr/bin/env bash
# Installs what the build and the tests need, checks the C++ layout, builds
# every program and runs every test; then the quality gates: clang-tidy,
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the threaded game under ThreadSanitizer, the whole suite built with clang
# and libc++, and a short fuzz run of the console's input reader and text
# conversion; then the Windows build, cross-compiled with MinGW-w64 and
# tested under wine, with its installer; last the web site, built with
# Emscripten and tested in Chromium, Firefox and WebKit.  Safe to run again; a fresh
# machine needs nothing else.
#
#   ./test.sh               every stage (what CI runs): the packages, the
#                           layout and the main build first, then four
#                           lanes side by side (see `lanes` below)
#   ./test.sh --one-by-one  every stage, one after another, in order
#   ./test.sh STAGE...      only the stages named, in the order given
#   ./test.sh lint FILE...  clang-tidy on those files only
#   ./test.sh --list        the names of the stages
#
# Every stage runs even when an earlier one failed; the end shows each
# stage's result, and the command fails when any stage did.  A new gate is
# a function listed in `stages` below.  A stage that needs the main build
# (tests, package) brings it up to date first when the build stage is not
# part of the run.
set -uo pipefail
cd "$(dirname "$0")"
. tests/package_lock.sh

jobs=$(nproc)
# Stages run in subshells, some side by side: each leaves its result line
# (and, when it runs beside others, its output) in this folder, and the
# mark tells later stages that the build stage ran.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
built_mark=$work/built

# stage NAME COMMAND...: runs COMMAND in a subshell that stops at its first
# failing command, records how it went in $work/NAME.result and returns
# its status.
stage() {
  local name=$1 start=$SECONDS status
  shift
  (set -e; "$@")
  status=$?
  if ((status == 0)); then
    printf '%-12s passed  %5d s\n' "$name" $((SECONDS - start)) >"$work/$name.result"
  else
    printf '%-12s FAILED  %5d s  (status %d)\n' "$name" $((SECONDS - start)) "$status" \
      >"$work/$name.result"
  fi
  return "$status"
}

# install_missing [APT-OPTION...] PACKAGE...: installs the packages that are
# not installed yet, waiting while another apt or dpkg holds the lock.
install_missing() {
  local options=() missing=() p sudo=""
  for p in "$@"; do
    case $p in
      -*) options+=("$p") ;;
      *) dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p") ;;
    esac
  done
  ((${#missing[@]})) || return 0
  [ "$(id -u)" = 0 ] || sudo=sudo
  # Stages side by side take turns at installing.
  (
    flock 9
    waiting_for_lock $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
    waiting_for_lock $sudo env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${options[@]}" "${missing[@]}"
  ) 9>"$work/apt.lock"
}

install_packages() {
  install_missing cmake g++ make libgtest-dev libgmock-dev libncurses-dev python3 tmux \
                  faketime locales clang libclang-rt-dev libbenchmark-dev \
                  help2man lintian dpkg-dev file man-db
}

configure_main() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

build() {
  configure_main
  cmake --build build -j"$jobs"
  touch "$built_mark"
}

# The stages that use the main build bring it up to date first when the
# build stage has not run in this invocation (./test.sh tests).
ensure_build() {
  [ -e "$built_mark" ] || build
}

unit_and_e2e_tests() {
  ensure_build
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
}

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

sanitizers() {
  local reports=$PWD/build-asan/sanitizer-reports status=0
  # The suppressions name the C library's own leaks; the build runs the
  # programs too (for the manual pages).
  export LSAN_OPTIONS="suppressions=$PWD/console/testing/lsan.supp:print_suppressions=0"
  rm -rf "$reports" && mkdir -p "$reports"
  # The library's own checks catch an index past a std::array or string that
  # stays inside its object, where AddressSanitizer sees nothing.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONSOLE_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
  cmake --build build-asan -j"$jobs"
  # allocator_may_return_null: a program's own out-of-memory path runs instead
  # of the sanitizer's; verify_asan_link_order=0 lets libfaketime preload.
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:verify_asan_link_order=0:log_path=$reports/asan" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 || status=$?
  check_reports "$reports" "$status"
}

package() {
  ensure_build
  tests/package.sh build
}

thread_sanitizer() {
  [ -f slotline/CMakeLists.txt ] || return 0
  local reports=$PWD/build-tsan/sanitizer-reports status=0
  rm -rf "$reports" && mkdir -p "$reports"
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONSOLE_TSAN=ON \
    -DPROGRAM_DIRS=slotline
  cmake --build build-tsan -j"$jobs"
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan" \
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900 || status=$?
  check_reports "$reports" "$status"
}

# Everything again with clang and LLVM's C++ library (libc++), in
# build-clang/, warnings as errors: the literals come from the converted
# copies (cmake/cp949_literals.py), and the cp949_literals_check test holds
# their objects against GCC's own.  The whole suite runs, the terminal tests
# too: they take about a minute more, side by side with the rest, and the
# terminal code is where compilers and C++ libraries would differ.
clang_build() {
  install_missing clang libc++-dev libc++abi-dev
  cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build build-clang -j"$jobs"
  ctest --test-dir build-clang --output-on-failure -j"$jobs" --timeout 600
}

# The C++ files of the project, for the style gate: those git tracks and the
# new ones it would track (not ignored), as they are in the working tree;
# every one under the tree when this is no git checkout of its own.
cxx_files() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
      sort -u | while IFS= read -r f; do [ ! -e "$f" ] || echo "$f"; done
  else
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print
  fi
}

# Every C++ file as .clang-format lays it out (Debian's clang-format 14:
# another version may lay out a line differently).  `clang-format -i FILE`
# puts a file right.
format() {
  install_missing clang-format
  clang-format --version
  local report
  report=$(cxx_files | xargs -d '\n' clang-format --dry-run --Werror 2>&1) && return 0
  local files
  files=$(echo "$report" | sort -u |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
  [ -n "$files" ] || { echo "$report" >&2; return 1; }
  echo "$files" | sed 's/^/not laid out as .clang-format says: /' >&2
  echo "format: \`clang-format -i FILE\` puts a file right" >&2
  return 1
}

# clang-tidy with the checks of .clang-tidy over the main build's compile
# commands, configured (not built) in build-lint/.  The commands are GCC's,
# whose CP949 literals clang cannot make: for the checks the literals stay
# UTF-8, which changes no finding.  With files named after the stage
# (./test.sh lint console/console.cpp), only those: a header takes the
# commands of a source file beside it.
lint_files=()
lint() {
  install_missing clang-tidy
  cmake -S . -B build-lint -DCMAKE_CXX_COMPILER=g++ -DCONSOLE_CONVERT_LITERALS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  # Every file of the tree; the generated ones (the CP949 tables, in the
  # build folder) are not ours to lint.
  local run=(run-clang-tidy -quiet -j"$jobs" -p build-lint -extra-arg=-fexec-charset=UTF-8
             "^$PWD/(?!build)")
  if ((${#lint_files[@]})); then
    run=(xargs -0 -n1 -P"$jobs" clang-tidy --quiet -p build-lint --extra-arg=-fexec-charset=UTF-8)
  fi
  printf '%s\0' "${lint_files[@]}" | "${run[@]}" >build-lint/clang-tidy.log 2>&1 || {
    grep -E -A3 '(warning|error):' build-lint/clang-tidy.log | sed 's/\x1b\[[0-9;]*m//g'
    echo "lint: clang-tidy found the above (all of it in build-lint/clang-tidy.log)" >&2
    return 1
  }
}

# The Windows programs: cross-built with MinGW-w64 (the posix thread model,
# for std::thread) and tested under wine, in a wine prefix of its own inside
# the build directory; then their installer (NSIS), installed and removed
# again there.  Recommended packages would pull in a desktop's worth.
windows() {
  # locales: a test builds a Korean and a French locale, from which wine
  # takes the ANSI code page.
  install_missing --no-install-recommends g++-mingw-w64-x86-64-posix wine nsis locales
  # No debug information: it makes linking the static .exe files slow.
  cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release
  cmake --build build-win -j"$jobs"
  # cowfriend's pictures under wine are compared with the Linux build's.
  if [ ! -e "$built_mark" ]; then
    configure_main
    cmake --build build -j"$jobs" --target cowfriend
  fi
  export LINUX_BIN_DIR=$PWD/build/bin
  export WINEPREFIX=$PWD/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  # Wine's background processes keep the output of the first program wine
  # starts open, and ctest would wait for them: one server for the whole
  # run, a first run with its output going nowhere, and the server ended
  # whichever way this stage ends.
  trap 'wineserver -k 2>/dev/null || true' EXIT
  # A server left by an earlier run on this prefix would make -p fail.
  wineserver -k 2>/dev/null || true
  wineserver -p
  wine build-win/bin/guessnum.exe </dev/null >/dev/null 2>&1 || true
  # Now and then wine fails to start a program at all (no output, a
  # failed status): such a test gets one more try.
  ctest --test-dir build-win --output-on-failure -j"$jobs" --timeout 600 --repeat until-pass:2
  tests/windows_installer.sh build-win
}

# The web site: emscripten and Debian's browsers (Chromium, Firefox ESR,
# and WebKit's WebDriver under Xvfb; never a browser of its own download)
# when missing, the npm packages from the lock file, the site built in
# build-web/, and the browser tests (web/tests/), which save screenshots
# (each program on a desktop and on a phone) in build-web/screenshots/.
# The tests start and stop their own servers and browsers.
web() {
  local npm=()
  command -v npm >/dev/null || npm=(npm)
  install_missing --no-install-recommends emscripten chromium firefox-esr webkit2gtk-driver \
                  xvfb xauth python3-fonttools "${npm[@]}"
  (cd web && npm ci --no-audit --no-fund)
  emcmake cmake -S . -B build-web
  cmake --build build-web -j"$jobs"
  (cd build-web && cpack -G ZIP >/dev/null)
  ls build-web/korean-console-programs-*-web.zip
  node --test --test-concurrency=2 web/tests/*.test.mjs
}

# Linux on other processors: Debian's cross compilers, and qemu-user,
# through which the kernel runs their programs as its own (binfmt).  Each
# processor gets a build of its own in build-cross/ARCH, with its libraries
# from Debian:
#   arm64, armhf (a Raspberry Pi runs either): installed beside this
#     machine's own (multiarch); they also make their Debian packages, with
#     the dependencies of those libraries (tests/cross_package.sh);
#   s390x (big-endian): unpacked into build-cross/s390x-libs, because
#     multiarch needs the very same C library version as this machine's,
#     which Debian's s390x packages do not always have; its programs run
#     with the cross compiler's own C library (cmake/linux-cross.cmake).
# Each runs its unit tests, the pipe end-to-end tests of all fifteen
# programs and the tmux tests (see cross_one for what armhf leaves out).
# The builds go side by side, two at a time, each with every core.  CROSS_ARCHES="arm64 s390x"
# narrows the run.
cross_targets=(arm64:aarch64-linux-gnu:multiarch armhf:arm-linux-gnueabihf:multiarch
               s390x:s390x-linux-gnu:unpacked)
cross() {
  local wanted=${CROSS_ARCHES:-} targets=() t arch triplet how packages=() status=0
  for t in "${cross_targets[@]}"; do
    [ -z "$wanted" ] || [[ " $wanted " == *" ${t%%:*} "* ]] && targets+=("$t")
  done
  for t in "${targets[@]}"; do
    IFS=: read -r arch triplet how <<<"$t"
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      # dpkg's database is shared with the other stages' installs.
      (flock 9; $(sudo_cmd) dpkg --add-architecture "$arch"; touch "$work/apt-update") \
        9>"$work/apt.lock"
    fi
    packages+=("g++-$triplet")
    if [ "$how" = multiarch ]; then
      packages+=("libstdc++6:$arch" "libncurses-dev:$arch" "libgtest-dev:$arch" "libfaketime:$arch")
    fi
  done
  if [ -e "$work/apt-update" ]; then
    (flock 9; $(sudo_cmd) apt-get update -qq) 9>"$work/apt.lock"
  fi
  install_missing --no-install-recommends qemu-user qemu-user-binfmt "${packages[@]}"
  # binfmt: the kernel's table of interpreters, mounted and filled.
  if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
    $(sudo_cmd) mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  fi
  $(sudo_cmd) update-binfmts --enable >/dev/null 2>&1 || true
  mkdir -p build-cross
  for t in "${targets[@]}"; do
    IFS=: read -r arch triplet how <<<"$t"
    if [ "$how" = unpacked ]; then unpack_libs "$arch"; fi
  done
  for t in "${targets[@]}"; do
    IFS=: read -r arch triplet how <<<"$t"
    # Two at a time; each log says at its end whether it passed.
    while (($(jobs -rp | wc -l) >= 2)); do wait -n || true; done
    cross_one "$arch" "$triplet" "$how" >"build-cross/$arch.log" 2>&1 &
  done
  wait
  for t in "${targets[@]}"; do
    arch=${t%%:*}
    if grep -q '^cross: passed' "build-cross/$arch.log"; then
      echo "$arch: passed ($(grep -c 'Test *#' "build-cross/$arch.log") tests)"
    else
      tail -n 60 "build-cross/$arch.log"
      echo "$arch: FAILED (all of it in build-cross/$arch.log)" >&2
      status=1
    fi
  done
  return "$status"
}

# unpack_libs ARCH: the processor's library packages, downloaded by apt and
# unpacked into build-cross/ARCH-libs (once), their absolute links pointing
# into that folder.
unpack_libs() {
  local arch=$1 root=$PWD/build-cross/$1-libs debs=$PWD/build-cross/$1-debs link target
  [ -e "$root/.unpacked" ] && return 0
  rm -rf "$root" "$debs" && mkdir -p "$root" "$debs"
  (cd "$debs" && apt-get download -qq -o APT::Sandbox::User=root "libtinfo6:$arch" "libncurses-dev:$arch" \
     "libgtest-dev:$arch" "libfaketime:$arch")
  for deb in "$debs"/*.deb; do dpkg -x "$deb" "$root"; done
  find "$root" -type l | while read -r link; do
    target=$(readlink "$link")
    if [[ $target == /* ]]; then ln -sfn "$root$target" "$link"; fi
  done
  touch "$root/.unpacked"
}

# cross_one ARCH TRIPLET HOW: one processor's build, tests and, for the
# boards, its Debian package.
cross_one() {
  local arch=$1 triplet=$2 how=$3 dir=build-cross/$1 libs=()
  set -e
  if [ "$how" = unpacked ]; then libs=(-DCROSS_LIBS="$PWD/build-cross/$arch-libs"); fi
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake -DCROSS_TRIPLET="$triplet" \
    "${libs[@]}" -DCMAKE_BUILD_TYPE=Release -DCONSOLE_CROSS_RUNS_HERE=ON
  cmake --build "$dir" -j"$jobs"
  # Tests under qemu mostly wait (on the emulator starting, on paced
  # programs): four at a time keep two cores busy.  Where libfaketime
  # cannot reach the programs' 64-bit clock (armhf: Debian 12's is older
  # than 64-bit time on 32-bit processors), the cow game's tests and the
  # two sweeps over every program would wait out its story, paced in whole
  # seconds, on the real clock for many minutes: arm64 and s390x run them
  # on a fake clock.
  local skip=()
  if grep -q 'FAKETIME_LIB=none' "$dir/tests/CTestTestfile.cmake"; then
    skip=(-E '^(cowfriend|junk_input|terminal_safety)_e2e$')
  fi
  ctest --test-dir "$dir" --output-on-failure -j4 --timeout 900 "${skip[@]}"
  [ "$how" = unpacked ] || tests/cross_package.sh "$dir" "$arch"
  echo "cross: passed"
}

sudo_cmd() { [ "$(id -u)" = 0 ] || echo sudo; }

# name:function, in the order a full run takes them.
stages=(
  packages:install_packages
  format:format
  build:build
  tests:unit_and_e2e_tests
  package:package
  lint:lint
  asan+ubsan:sanitizers
  tsan:thread_sanitizer
  clang:clang_build
  fuzz:fuzz/run.sh
  windows:windows
  web:web
  cross:cross
)

# A full run takes the stages before the first lane one after another
# (everything after them needs the packages and the main build), then runs
# these lanes side by side: each lane's stages in order, its output kept
# until a stage ends and then shown whole.  The lanes spend much of their
# time waiting (on emulators, wine, browsers, paced programs and
# downloads), so on a machine of two cores they end well before the same
# stages would one after another.  A stage in no lane runs on its own,
# in the order of `stages`.
lanes=(
  "tests package lint asan+ubsan tsan clang fuzz"
  "windows"
  "web"
  "cross"
)

usage() {
  echo "usage: ./test.sh [--list | --one-by-one | STAGE... | lint FILE...]" >&2
  echo "stages: ${stages[*]%%:*}" >&2
}

# The stage entry (name:function) of a stage name, or nothing.
entry_of() {
  local entry
  for entry in "${stages[@]}"; do
    [ "${entry%%:*}" = "$1" ] && echo "$entry" && return 0
  done
  return 1
}

in_a_lane() {
  local lane name
  for lane in "${lanes[@]}"; do
    for name in $lane; do
      [ "$name" = "$1" ] && return 0
    done
  done
  return 1
}

# run_here ENTRY: a stage whose output goes straight to the terminal.
run_here() {
  echo "=== ${1%%:*}"
  stage "${1%%:*}" "${1#*:}"
}

# run_lane NAME...: the named stages in order, each one's output shown
# whole (and never interleaved with another's) when it ends.
run_lane() {
  local name entry
  for name in "$@"; do
    entry=$(entry_of "$name") || continue
    { flock 9; echo "=== $name (started)"; } 9>"$work/print.lock"
    stage "$name" "${entry#*:}" >"$work/$name.log" 2>&1
    {
      flock 9
      echo "=== $name"
      cat "$work/$name.log"
      cat "$work/$name.result"
    } 9>"$work/print.lock"
  done
}

selected=()
side_by_side=0
if (($# == 0)); then
  selected=("${stages[@]}")
  side_by_side=1
else
  for arg in "$@"; do
    case $arg in
      --list) printf '%s\n' "${stages[@]%%:*}"; exit 0 ;;
      --one-by-one) selected=("${stages[@]}"); continue ;;
      -h|--help) usage; exit 0 ;;
    esac
    # A file after the lint stage is one for it to lint.
    if ((${#selected[@]})) && [ "${selected[-1]}" = lint:lint ] && [ -f "$arg" ] &&
      ! entry_of "$arg" >/dev/null; then
      lint_files+=("$arg")
      continue
    fi
    if ! found=$(entry_of "$arg"); then
      echo "./test.sh: no stage named '$arg'" >&2
      usage
      exit 2
    fi
    selected+=("$found")
  done
fi

if ((side_by_side)); then
  # The stages before the first lane stage, then the lanes, then any
  # other stage.
  first_lane=(${lanes[0]})
  for entry in "${selected[@]}"; do
    [ "${entry%%:*}" = "${first_lane[0]}" ] && break
    in_a_lane "${entry%%:*}" || run_here "$entry"
  done
  pids=()
  for lane in "${lanes[@]}"; do
    # shellcheck disable=SC2086 # a lane is a list of words
    run_lane $lane &
    pids+=($!)
  done
  wait "${pids[@]}"
  for entry in "${selected[@]}"; do
    in_a_lane "${entry%%:*}" || [ -e "$work/${entry%%:*}.result" ] || run_here "$entry"
  done
else
  for entry in "${selected[@]}"; do
    run_here "$entry"
  done
fi

echo "=== results"
failed=0
for entry in "${selected[@]}"; do
  result=$work/${entry%%:*}.result
  if [ -e "$result" ]; then
    cat "$result"
    grep -q FAILED "$result" && failed=1
  else
    printf '%-12s FAILED  (did not run)\n' "${entry%%:*}"
    failed=1
  fi
done
exit "$failed"
