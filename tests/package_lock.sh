# Waiting for the package lock, for test.sh and tests/package.sh (sourced).
#
# waiting_for_lock COMMAND...: runs an apt-get or dpkg command, and again
# while it fails only because another apt or dpkg holds one of the package
# system's locks, for up to PACKAGE_LOCK_WAIT seconds (900).  This is the
# wait `apt-get -o DPkg::Lock::Timeout=` makes for dpkg's lock, for every
# lock: apt-get update's lists and dpkg run by itself do not wait.
waiting_for_lock() {
  local log status end=$((SECONDS + ${PACKAGE_LOCK_WAIT:-900})) said=""
  log=$(mktemp)
  while :; do
    status=0
    "$@" 2>"$log" || status=$?
    if ((status != 0)) && ((SECONDS < end)) &&
      grep -q 'Could not get lock\|locked by another process' "$log"; then
      [ -n "$said" ] || echo "waiting for another apt or dpkg to finish: $*" >&2
      said=yes
      sleep 3
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    return "$status"
  done
}
