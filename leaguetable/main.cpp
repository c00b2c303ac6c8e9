#include "console.h"
#include "league.h"

int main() { return leaguetable::run(con::Console::process()); }
