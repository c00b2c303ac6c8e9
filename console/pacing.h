// The deadlines of paced waits, shared by every backend's sleep_ms (see
// platform.h).  Each backend keeps the deadline its calling thread's last
// wait ended at, on its own steady clock and in its own unit, and sleeps
// until the deadline this gives.
#pragma once

namespace con::pacing {

// The deadline of a wait of `length` that starts at `now`, after a wait
// that ended at `last` (0 before the first).  A wait that follows the last
// one closely is counted from that one's deadline, so the time spent
// drawing in between does not add up.  A deadline further off than the
// wait itself (the clock stepped back since the last wait) is cut back to
// the wait, so a step back never stalls the program.
constexpr long long next_deadline(long long now, long long last, long long length) {
  long long start = now - last < length ? last : now;
  long long deadline = start + length;
  return deadline - now > length ? now + length : deadline;
}

}  // namespace con::pacing
