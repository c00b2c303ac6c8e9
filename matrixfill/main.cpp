// matrixfill: the matrix fill-order viewer and the self-steering worm.
#include "matrixfill.h"

int main() {
  con::Console& con = con::Console::process();
  matrixfill::MatrixFill m;
  matrixfill::run_menu(con, m);
  return 0;
}
