// Exercises the console's terminal services for the end-to-end tests.
//   console_demo screen  clear, colours, cursor placement below the window
//   console_demo keys    raw keys until "q" or end of input
//   console_demo echo    reads lines and writes them back with their bytes
//   console_demo lines   echo, after a line "ready"
//   console_demo ascii   clear, colours and cursor placement in ASCII text
//                        within one window (for consoles that draw Hangul
//                        one column wide)
//   console_demo pace    a paced wait, "ready", a line read, five more
//                        paced waits, "done"
#include <cstring>
#include <string>

#include "console.h"

namespace {

int screen(con::Console& con) {
  con.clear_screen();
  con.set_color(con::kBrightGreen);
  con.write("Sys:머리줄");
  con.set_color(con::kYellow);
  con.move_cursor(10, 5);
  con.write("한글ω표");
  con.set_color(con::kBrightWhite);
  // Row 35 lies below a 32-row window: the window scrolls by four rows.
  con.move_cursor(3, 35);
  con.write("아래");
  con.move_cursor(0, 36);
  con.write("ready");
  int key = con.get_key();
  con.print(" key=%d\n", key);
  return 0;
}

int ascii(con::Console& con) {
  con.write("text before clearing");
  con.OUT();
  con.clear_screen();
  con.set_color(con::kBrightGreen);
  con.write("green");
  con.set_color(con::kYellow);
  con.move_cursor(10, 5);
  con.write("yellow");
  con.set_color(con::kBrightWhite);
  con.move_cursor(3, 20);
  con.write("white");
  con.set_color(con::kYellow);
  con.move_cursor(0, 25);
  con.write("ready");
  int key = con.get_key();
  con.print(" key=%d\n", key);
  return 0;
}

int keys(con::Console& con) {
  con.line("ready");
  con.begin_keys();
  for (;;) {
    int key = con.get_key();
    if (key == con::kEof || key == 'q') break;
    con.print("[%d]", key);
    con.OUT();
  }
  con.end_keys();
  con.line("\nbye");
  return 0;
}

int echo(con::Console& con) {
  std::string line;
  while (con.read_line(line, 1000)) {
    con.write(line);
    con.write(" |");
    for (unsigned char b : line) con.print(" %02X", b);
    con.line("");
  }
  con.platform_pause();
  return 0;
}

// The line read in between gives a test time to move the clock.
int pace(con::Console& con) {
  con.sleep_ms(50);
  con.line("ready");
  std::string line;
  con.read_line(line, 100);
  for (int i = 0; i < 5; ++i) con.sleep_ms(50);
  con.line("done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  const char* mode = argc > 1 ? argv[1] : "echo";
  if (std::strcmp(mode, "screen") == 0) return screen(con);
  if (std::strcmp(mode, "keys") == 0) return keys(con);
  if (std::strcmp(mode, "ascii") == 0) return ascii(con);
  if (std::strcmp(mode, "pace") == 0) return pace(con);
  if (std::strcmp(mode, "lines") == 0) {
    con.line("ready");
    return echo(con);
  }
  return echo(con);
}
