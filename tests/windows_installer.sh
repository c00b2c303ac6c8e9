#!/usr/bin/env bash
# The Windows installer, as a user meets it, under wine: cpack builds it in
# the cross build directory, it is checked to be a 64-bit installer that
# asks for no elevation, run silently (/S), and what it installed is
# checked: the programs and the README (text with CR LF line ends) in the
# user's own programs folder, every program of the table of programs with
# the Start-menu entry its row names (the build's programs.json), and the
# uninstaller registered with Windows.
# Then the uninstaller, run silently, must leave nothing behind.
#
#   tests/windows_installer.sh BUILD_DIR     (WINEPREFIX set, wineserver up)
set -euo pipefail
build=$(cd "${1:?usage: windows_installer.sh BUILD_DIR}" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the wine prefix}"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\korean-console-programs'
folder="한국어 콘솔 프로그램"

fail() {
  echo "windows_installer: $*" >&2
  exit 1
}

# A folder of the wine user's profile (LOCALAPPDATA, APPDATA) as a Unix path.
profile_dir() {
  local dir
  dir=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  winepath -u "$dir" 2>/dev/null
}

# Waits up to 60 s for PATH to go: the uninstaller runs on from a copy of
# itself after the first process has ended.
wait_gone() {
  local i
  for i in $(seq 120); do
    [ -e "$1" ] || return 0
    sleep 0.5
  done
  fail "still there after uninstalling: $1"
}

(cd "$build" && cpack -G NSIS) >/dev/null
installer=$(ls "$build"/korean-console-programs-*-win64.exe)
file "$installer" | grep -q 'PE32+ executable.*x86-64' || fail "not a 64-bit installer: $(file "$installer")"
grep -aq 'level="asInvoker"' "$installer" || fail "the installer asks for elevation"

# NAME<tab>Start-menu entry, a line per program of the table.
programs=$(python3 -c 'import json, sys
for p in json.load(open(sys.argv[1], encoding="utf-8")): print(p["name"] + "\t" + p["start_menu"])' \
  "$build/programs.json")
[ -n "$programs" ] || fail "no programs listed in $build/programs.json"
install_dir="$(profile_dir LOCALAPPDATA)/Programs/korean-console-programs"
menu="$(profile_dir APPDATA)/Microsoft/Windows/Start Menu/Programs/$folder"

# A run before this one may have been cut short.
if [ -e "$install_dir/uninstall.exe" ]; then
  wine "$install_dir/uninstall.exe" /S
  wait_gone "$install_dir"
fi

wine "$installer" /S
while IFS=$'\t' read -r name label; do
  [ -f "$install_dir/$name.exe" ] || fail "$name.exe not installed"
  [ -f "$menu/$label.lnk" ] || fail "no Start-menu entry '$label' for $name: $(ls "$menu")"
done <<<"$programs"
[ "$(ls "$menu" | wc -l)" -eq "$(($(echo "$programs" | wc -l) + 2))" ] ||
  fail "the Start menu holds other entries than the programs, the README and the uninstaller: $(ls "$menu")"
[ -f "$menu/읽어보기.lnk" ] || fail "no Start-menu entry for the README"
[ -f "$menu/한국어 콘솔 프로그램 제거.lnk" ] || fail "no Start-menu entry for the uninstaller"

readme="$install_dir/README.txt"
[ -f "$readme" ] || fail "README.txt not installed"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "README.txt has lines without CR LF"
grep -q '^## Windows' "$readme" || fail "README.txt is not the README"

uninstall=$(wine reg query "$key" /v UninstallString 2>/dev/null | tr -d '\r') ||
  fail "no uninstaller registered"
echo "$uninstall" | grep -q 'uninstall\.exe' || fail "registered uninstaller: $uninstall"
[ -f "$install_dir/uninstall.exe" ] || fail "uninstall.exe not installed"

# An installed program runs.
version=$(wine "$install_dir/guessnum.exe" --version 2>/dev/null | tr -d '\r')
[[ $version == "guessnum (korean-console-programs) "* ]] || fail "installed guessnum says: $version"

wine "$install_dir/uninstall.exe" /S
wait_gone "$install_dir"
wait_gone "$menu"
for i in $(seq 60); do
  wine reg query "$key" >/dev/null 2>&1 || break
  sleep 0.5
done
if wine reg query "$key" >/dev/null 2>&1; then
  fail "the uninstaller left its registry key"
fi
echo "windows_installer: installed, checked and uninstalled $(basename "$installer")"
