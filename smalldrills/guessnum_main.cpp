#include "guessnum.h"

int main() { return guessnum::run(con::Console::process()); }
