#include "drills.h"

namespace {
// The exercise this program runs.
constexpr void (*exercise)(con::Console&) = drills::triangle_program;
}  // namespace

int main() {
  exercise(con::Console::process());
  return 0;
}
