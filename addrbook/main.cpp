#include "addrbook/addrbook.h"

int main() { return addrbook::run(con::Console::process()); }
