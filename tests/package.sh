#!/usr/bin/env bash
# The Debian package, checked as a user meets it: build it with cpack, let
# lintian judge it (errors fail), install it (for real with dpkg when this
# machine allows, otherwise unpacked into a scratch root), run an installed
# program from its installed path, find every manual page with man -w and
# read one in a UTF-8 locale, then remove the package and check that
# nothing is left.  Also checks that `cmake --install --prefix` writes only
# under its prefix.
#   tests/package.sh [BUILD_DIR]      (default: build)
# PACKAGE_INSTALL=scratch skips the real installation.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/package_lock.sh
build=${1:-build}
package=$(sed -n 's/^CMAKE_PROJECT_NAME:STATIC=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
export LC_ALL=C.UTF-8 LANG=C.UTF-8

fail() { echo "package: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== cpack -G DEB"
rm -f "$build"/"$package"_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(ls "$build"/"$package"_"$version"_*.deb)
dpkg-deb -f "$deb" Package Version Maintainer Section Depends
dpkg-deb -f "$deb" Description | sed -n 1p

echo "== lintian"
lintian --fail-on error --info "$deb" || fail "lintian reports errors"

# The pages the package holds, as NAME SECTION pairs: one for each program
# of the table (the build's programs.json), in the section its row names.
contents=$(dpkg-deb -c "$deb")
pages=$(sed -n 's|.*/share/man/man\([0-9]\)/\([^/]*\)\.[0-9]\.gz$|\2 \1|p' <<<"$contents" | sort)
listed=$(python3 -c 'import json, sys
for p in json.load(open(sys.argv[1], encoding="utf-8")): print(p["name"], p["section"])' \
  "$build/programs.json" | sort)
[ "$pages" = "$listed" ] || fail "the manual pages are not those of the programs: $(diff <(echo "$listed") <(echo "$pages"))"
for name in $(cut -d' ' -f1 <<<"$listed"); do
  grep -q " \./usr/bin/$name\$" <<<"$contents" || fail "the package lacks /usr/bin/$name"
done

sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
real=no
if dpkg-query -W "$package" >/dev/null 2>&1; then
  echo "$package is installed already: unpacking into a scratch root instead"
elif [ "${PACKAGE_INSTALL:-}" = scratch ]; then
  echo "PACKAGE_INSTALL=scratch: unpacking into a scratch root"
elif [ -z "$sudo" ] || sudo -n true 2>/dev/null; then
  real=yes
fi

if [ $real = yes ]; then
  echo "== dpkg -i"
  waiting_for_lock $sudo dpkg -i "$deb"
  root=""
  man_w() { man -w "$@"; }
  manroot=""
  if [ ! -e /usr/share/man/man6/guessnum.6.gz ]; then
    # Some minimal systems tell dpkg to leave manual pages out.
    echo "dpkg left the manual pages out here: they are checked unpacked instead"
    dpkg -x "$deb" "$scratch/root"
    manroot=$scratch/root
    man_w() { MANPATH=$manroot/usr/share/man man -w "$@"; }
  fi
else
  echo "== dpkg -x (scratch root)"
  dpkg -x "$deb" "$scratch/root"
  root=$scratch/root
  manroot=$root
  man_w() { MANPATH=$manroot/usr/share/man man -w "$@"; }
fi

echo "== installed programs"
out=$(printf '30\n19\n' | "$root/usr/bin/guessnum")
case $out in
  *"30보다 작습니다!"*"정답입니다!"*"시도한 횟수는 2회 입니다."*) ;;
  *) fail "installed guessnum answered: $out" ;;
esac
[ "$("$root/usr/bin/slotline" --version)" = "slotline ($package) $version" ] ||
  fail "installed slotline --version is wrong"

echo "== man -w"
while read -r name section; do
  found=$(man_w "$section" "$name") || fail "man -w does not find $name($section)"
  [ "$found" = "$manroot/usr/share/man/man$section/$name.$section.gz" ] ||
    fail "man -w $section $name found $found"
done <<<"$pages"
# The page reads in Korean in a UTF-8 locale, as the program describes itself.
summary=$("$root/usr/bin/guessnum" --help | sed -n 2p)
shown=$(MANWIDTH=80 man -l "$manroot/usr/share/man/man6/guessnum.6.gz" 2>&1)
grep -qF "guessnum - $summary" <<<"$shown" || fail "man -l guessnum shows: $shown"
grep -q '^사용법\|^요약\|^SYNOPSIS' <<<"$shown" || fail "man -l guessnum has no synopsis"

if [ $real = yes ]; then
  echo "== dpkg -r"
  files=$(dpkg-query -L "$package" | grep -v '^/usr$\|^/usr/bin$\|^/usr/share\(/doc\|/man\(/man[0-9]\)\?\)\?$\|^/\.$')
  waiting_for_lock $sudo dpkg -r "$package"
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case $status in
    "" | *not-installed) ;;
    *) fail "dpkg still has $package after removal: $status" ;;
  esac
  for f in $files; do
    [ ! -e "$f" ] || fail "$f is left after removal"
  done
fi

echo "== cmake --install --prefix"
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log"
outside=$(grep -v "^$scratch/prefix/" "$build/install_manifest.txt" || true)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
[ -x "$scratch/prefix/bin/guessnum" ] && [ -f "$scratch/prefix/share/doc/$package/README.md" ] ||
  fail "the prefix lacks the programs or the README"
echo "package: all checks passed"
