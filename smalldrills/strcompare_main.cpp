#include "strcompare.h"

int main() { return strcompare::run(con::Console::process()); }
