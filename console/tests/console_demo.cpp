// Exercises the console's terminal services for the end-to-end tests.
//   console_demo screen  clear, colours, cursor placement below the window
//   console_demo keys    raw keys until "q" or end of input
//   console_demo echo    reads lines and writes them back with their bytes
#include <cstring>
#include <string>

#include "console.h"

namespace {

int screen(con::Console& c) {
  c.clear_screen();
  c.set_color(con::kBrightGreen);
  c.write("Sys:머리줄");
  c.set_color(con::kYellow);
  c.move_cursor(10, 5);
  c.write("한글ω표");
  c.set_color(con::kBrightWhite);
  // Row 35 lies below a 32-row window: the window scrolls by four rows.
  c.move_cursor(3, 35);
  c.write("아래");
  c.move_cursor(0, 36);
  c.write("ready");
  int key = c.get_key();
  c.print(" key=%d\n", key);
  return 0;
}

int keys(con::Console& c) {
  c.line("ready");
  c.begin_keys();
  for (;;) {
    int key = c.get_key();
    if (key == con::kEof || key == 'q') break;
    c.print("[%d]", key);
    c.OUT();
  }
  c.end_keys();
  c.line("\nbye");
  return 0;
}

int echo(con::Console& c) {
  std::string line;
  while (c.read_line(line, 1000)) {
    c.write(line);
    c.write(" |");
    for (unsigned char b : line) c.print(" %02X", b);
    c.line("");
  }
  c.platform_pause();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  con::Console& c = con::Console::process();
  const char* mode = argc > 1 ? argv[1] : "echo";
  if (std::strcmp(mode, "screen") == 0) return screen(c);
  if (std::strcmp(mode, "keys") == 0) return keys(c);
  return echo(c);
}
