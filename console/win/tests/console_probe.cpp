// What the Windows tests cannot see from outside a program, shown by one:
//   console_probe mode       the console's input mode, in hex
//   console_probe keys       the input mode while single keys are read,
//                            then after them; ends on "q"
//   console_probe paced      the input mode while a picture is drawn at a
//                            pace (between sleeps), then while a line is
//                            read; ends at the end of input
//   console_probe symbols    each symbol the programs draw that a console
//                            may give one cell, between bars, one a row
//   console_probe hold FILE  keeps FILE open, shared with no one, until
//                            standard input ends (a file in use)
//   console_probe run PROGRAM [ARGUMENT...]
//                            runs PROGRAM in this console, outlives a
//                            Ctrl-C that ends it, and tells its status and
//                            the input mode before and after it
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef OUT

#include <cstdio>
#include <cstring>
#include <string>

#include "console.h"

namespace {

std::string input_mode() {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) return "none";
  char text[16];
  std::snprintf(text, sizeof text, "%04lx", static_cast<unsigned long>(mode));
  return text;
}

int keys(con::Console& con) {
  con.begin_keys();
  con.line("keys mode=" + input_mode());
  // Held keys leave the screen to the program: nothing goes out by itself.
  con.OUT();
  for (int key = 0; key != 'q' && key != con::kEof;) key = con.get_key();
  con.end_keys();
  con.line("after mode=" + input_mode());
  return 0;
}

int paced(con::Console& con) {
  con.sleep_ms(1);
  con.line("paced mode=" + input_mode());
  std::string typed;
  con.write("line? ");
  while (con.read_line(typed, 100)) con.line("reading mode=" + input_mode());
  return 0;
}

// The symbols of the programs' pictures a console may draw one cell wide,
// each between two bars: "|ω |" lines up with "|가|" when the symbol
// takes, or is given, two cells.
int symbols(con::Console& con) {
  con.line("|가|");
  for (const char* symbol : {"ω", "Λ", "―", "┳", "━", "●", "☆", "∧", "⊂", "♥", "·"}) {
    con.line(std::string("|") + symbol + "|");
  }
  con.line("ready");
  con.get_key();
  return 0;
}

int hold(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("cannot open %s: %lu\n", path,
                static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char buf[256];
  while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
  }
  CloseHandle(file);
  return 0;
}

BOOL WINAPI outlive_ctrl_c(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

int run(int argc, char** argv) {
  SetConsoleCtrlHandler(outlive_ctrl_c, TRUE);
  std::string command;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) command += ' ';
    command += '"' + std::string(argv[i]) + '"';
  }
  std::string before = input_mode();
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::printf("cannot run %s: %lu\n", command.c_str(),
                static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("\nstatus=%lx before=%s after=%s\n", static_cast<unsigned long>(status),
              before.c_str(), input_mode().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "hold") == 0) return hold(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "run") == 0) return run(argc - 2, argv + 2);
  con::Console& con = con::Console::process();
  const char* what = argc > 1 ? argv[1] : "mode";
  if (std::strcmp(what, "keys") == 0) return keys(con);
  if (std::strcmp(what, "paced") == 0) return paced(con);
  if (std::strcmp(what, "symbols") == 0) return symbols(con);
  con.line("mode=" + input_mode());
  return 0;
}
