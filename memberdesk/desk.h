// The member desk: join, list, look up and change members kept in memory
// for one run.
#pragma once

#include "console.h"

namespace memberdesk {

// The main menu loop; returns the exit status.
int run(con::Console& con);

}  // namespace memberdesk
