// The module's entry: every program is linked in under the name NAME_main,
// and the page starts the one it shows by naming it as the command
// (argv[0]), as a multi-call binary is started through a link.
#include <cstdio>
#include <cstring>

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
  std::fprintf(stderr, "%s: no such program\n", name);
  return 127;
}
