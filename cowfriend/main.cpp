// cowfriend: befriend a cow in four questions.
#include "cowfriend.h"

int main() { return cowfriend::play(con::Console::process()); }
