// The module's entry: every program is linked in under the name NAME_main,
// and the page starts the one it shows by naming it as the command
// (argv[0]), as a multi-call binary is started through a link.
#include <cstring>
#include <string>

#include "console.h"

#define PROGRAM(name) int name##_main(int argc, char** argv);
#include "programs.inc"
#undef PROGRAM

namespace {

struct Program {
  const char* name;
  int (*main)(int, char**);
};

constexpr Program kPrograms[] = {
#define PROGRAM(name) {#name, name##_main},
#include "programs.inc"
#undef PROGRAM
};

const char* command_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = command_name(argc > 0 ? argv[0] : "");
  for (const Program& program : kPrograms) {
    if (std::strcmp(program.name, name) == 0) return program.main(argc, argv);
  }
  // The name came from the page's address, as UTF-8.
  con::Console& con = con::Console::process();
  con.print("%s: 그런 프로그램은 없습니다.\n", con::enc::to_cp949(name).c_str());
  return 127;
}
