// The league table: six clubs, re-sorted in place by points, wins or goals.
#pragma once

#include "console.h"

namespace leaguetable {

// The menu loop; returns the exit status.
int run(con::Console& con);

}  // namespace leaguetable
