#include "parkguide/parkguide.h"

int main() { return parkguide::run(con::Console::process()); }
