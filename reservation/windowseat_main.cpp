#include "reservation.h"

int main() {
  return reservation::run(con::Console::process(), reservation::kWindowseat);
}
