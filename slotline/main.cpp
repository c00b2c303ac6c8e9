// slotline: stop five scrolling columns of digits and score the middle row.
#include "console.h"
#include "slotline.h"

int main() {
  static slotline::Slotline game;
  return slotline::run(con::Console::process(), game);
}
