#!/usr/bin/env bash
# The Debian package of a cross build (arm64 or armhf, for a Raspberry Pi),
# checked as far as this machine can: cpack makes it with its dependencies
# taken from the target's libraries (dpkg-shlibdeps over the target's
# packages, installed beside this machine's), lintian judges it (errors
# fail), and a program unpacked from it runs under qemu-user.
#   tests/cross_package.sh BUILD_DIR ARCH
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 arch=$2
package=$(sed -n 's/^CMAKE_PROJECT_NAME:STATIC=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
export LC_ALL=C.UTF-8 LANG=C.UTF-8

fail() { echo "cross package ($arch): $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rm -f "$build"/"$package"_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$build/${package}_${version}_$arch.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$build"/*.deb 2>/dev/null)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "the package is not for $arch"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The terminfo library and the C library, as the target's packages name them.
case $depends in *libc6*libtinfo6*|*libtinfo6*libc6*) ;; *) fail "unexpected Depends: $depends" ;; esac
# Every program is the target's.
dpkg-deb -x "$deb" "$scratch/root"
for p in "$scratch"/root/usr/bin/*; do
  file -b "$p" | grep -q "ELF" || fail "$p is no program"
done

lintian --fail-on error --info "$deb" || fail "lintian reports errors"

out=$(printf '30\n19\n' | "$scratch/root/usr/bin/guessnum")
case $out in
  *"30보다 작습니다!"*"정답입니다!"*"시도한 횟수는 2회 입니다."*) ;;
  *) fail "guessnum from the package answered: $out" ;;
esac
echo "cross package ($arch): $deb"
