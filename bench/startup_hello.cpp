// The smallest C++ program that writes: the measure of start-up that
// bench/startup.sh holds every program against.
#include <iostream>

int main() { std::cout << "hello\n"; }
