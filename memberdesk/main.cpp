#include "console.h"
#include "desk.h"

int main() { return memberdesk::run(con::Console::process()); }
