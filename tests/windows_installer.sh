#!/usr/bin/env bash
# The Windows installer, as a user meets it, under wine: cpack builds it in
# the cross build directory, it is checked to be a 64-bit installer that
# asks for no elevation and is DPI-aware, run silently (/S), and what it
# installed is checked: the programs and the README (text with CR LF line
# ends) in the user's own programs folder, every program of the table of
# programs with the Start-menu entry its row names (the build's
# programs.json), and the uninstaller registered with Windows, with its
# icon and size.
#
# With a program running from the install folder, installing again and
# uninstalling must each end with a non-zero status and change nothing.
# With an installed file held open by another program, the uninstaller
# removes what it can, but keeps itself, its Start-menu entry and its
# registration, and ends non-zero.  Once nothing holds anything, it leaves
# nothing behind.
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

# A program started in the background for a check; ended on any way out.
holder=""
holder_input=""
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  [ -z "$holder_input" ] || rm -rf "$holder_input"
}
trap cleanup EXIT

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
grep -aq '<dpiAware[^>]*>true</dpiAware>' "$installer" || fail "the installer is not DPI-aware"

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

icon=$(wine reg query "$key" /v DisplayIcon 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[[ $icon == *'\uninstall.exe,0' ]] || fail "registered icon: $icon"
size=$(wine reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_DWORD *//p')
# In KB: what the programs and the uninstaller take, and less than twice that.
exe_kb=$(($(cat "$install_dir"/*.exe | wc -c) / 1024))
[ -n "$size" ] && [ $((size)) -ge $exe_kb ] && [ $((size)) -lt $((2 * exe_kb)) ] ||
  fail "registered size: '$size' KB, the .exe files take $exe_kb KB"

# An installed program runs.
version=$(wine "$install_dir/guessnum.exe" --version 2>/dev/null | tr -d '\r')
[[ $version == "guessnum (korean-console-programs) "* ]] || fail "installed guessnum says: $version"

# start_holding PROGRAM ARGUMENT...: runs a Windows program that waits for
# its input, and waits until it has written something (a prompt).  Its
# input and output stay open on descriptors 3 and 4 until stop_holding.
start_holding() {
  holder_input=$(mktemp -d)
  mkfifo "$holder_input/in" "$holder_input/out"
  wine "$@" <"$holder_input/in" >"$holder_input/out" 2>/dev/null &
  holder=$!
  exec 3>"$holder_input/in" 4<"$holder_input/out"
  read -r -N 1 -t 60 -u 4 _ || fail "$1 did not start"
}

# Ends its input; a program that outlives that (wine's own processes may
# have taken the input too) is ended.
stop_holding() {
  local i
  exec 3>&-
  for i in $(seq 40); do
    kill -0 "$holder" 2>/dev/null || break
    sleep 0.25
  done
  kill "$holder" 2>/dev/null || true
  wait "$holder" || true
  exec 4<&-
  holder=""
  rm -rf "$holder_input"
  holder_input=""
}

registered_version() {
  wine reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'
}

# The uninstaller run in place (_?=), so its status is its own and not
# that of the copy it would start of itself.  Neither it nor the installer
# gets the input of the program holding on: a process they start may
# outlive them.
uninstall_in_place() {
  wine "$install_dir/uninstall.exe" /S "_?=$(winepath -w "$install_dir" | tr -d '\r')" 3>&- 4<&-
}

# A program running from the install folder: nothing may change.  The
# README and the registered version are marked, as an older installation
# would differ from this one.
start_holding "$install_dir/guessnum.exe"
echo "a line of an older installation" >>"$readme"
wine reg add "$key" /v DisplayVersion /d 0.9 /f >/dev/null 2>&1
if wine "$installer" /S 3>&- 4<&-; then
  fail "installing while guessnum runs ended with status 0"
fi
[ "$(tail -1 "$readme")" = "a line of an older installation" ] ||
  fail "installing while guessnum runs replaced README.txt"
[ "$(registered_version)" = 0.9 ] || fail "installing while guessnum runs changed the registry"
if uninstall_in_place; then
  fail "uninstalling while guessnum runs ended with status 0"
fi
for name in $(cut -f1 <<<"$programs"); do
  [ -f "$install_dir/$name.exe" ] || fail "uninstalling while guessnum runs removed $name.exe"
done
[ -f "$readme" ] && [ -f "$install_dir/uninstall.exe" ] ||
  fail "uninstalling while guessnum runs removed files: $(ls "$install_dir")"
[ "$(ls "$menu" | wc -l)" -eq "$(($(echo "$programs" | wc -l) + 2))" ] ||
  fail "uninstalling while guessnum runs removed Start-menu entries: $(ls "$menu")"
[ "$(registered_version)" = 0.9 ] || fail "uninstalling while guessnum runs changed the registry"
stop_holding

# Nothing runs any more: the installation goes ahead.
wine "$installer" /S
[ "$(registered_version)" = "${version##* }" ] || fail "registered version after installing: $(registered_version)"
grep -q "a line of an older installation" "$readme" && fail "README.txt was not replaced"

# An installed file held open by another program (one not installed):
# the rest goes, the uninstaller and its registration stay.
start_holding "$build/tests/console_probe.exe" hold "$(winepath -w "$install_dir/LICENSE.txt" | tr -d '\r')"
if uninstall_in_place; then
  fail "uninstalling with LICENSE.txt in use ended with status 0"
fi
[ -f "$install_dir/LICENSE.txt" ] || fail "LICENSE.txt, held open, was deleted"
[ ! -e "$install_dir/guessnum.exe" ] || fail "guessnum.exe was not removed"
[ -f "$install_dir/uninstall.exe" ] || fail "the uninstaller went while a file remains"
[ -f "$menu/한국어 콘솔 프로그램 제거.lnk" ] || fail "the uninstaller's entry went while a file remains"
[ ! -e "$menu/숫자 맞히기.lnk" ] || fail "the entry of a removed program stayed"
wine reg query "$key" >/dev/null 2>&1 || fail "the registration went while a file remains"
stop_holding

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
