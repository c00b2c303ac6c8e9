#include "guessnum.h"

namespace guessnum {

namespace {

// The game's state: the number to find, how often the prompt was shown,
// and the last guess read.
struct Guessnum {
  int hidden = 19;
  int count = 0;
  int guess = 0;
};

void write_prompt(con::Console& con) {
  con.write("숫자 입력(1부터 30까지) :");
  con.OUT();
}

void write_hint(con::Console& con, int guess, Verdict verdict) {
  if (verdict == Verdict::kTooBig)
    con.print("%d보다 작습니다!\n", guess);
  else
    con.print("%d 보다 큽니다!\n", guess);
}

void write_success(con::Console& con, int count) {
  con.write("정답입니다!\n");
  con.print("시도한 횟수는 %d회 입니다.", count);
  con.OUT();
}

}  // namespace

Verdict judge(int guess, int hidden) {
  if (guess == hidden) return Verdict::kRight;
  return guess > hidden ? Verdict::kTooBig : Verdict::kTooSmall;
}

int run(con::Console& con) {
  Guessnum game;
  for (;;) {
    ++game.count;
    write_prompt(con);
    if (!con.read_number(game.guess)) {
      // Nothing more will come: leave quietly rather than ask forever.
      if (con.input_ended()) return 0;
      con.discard_input();
      continue;
    }
    Verdict verdict = judge(game.guess, game.hidden);
    if (verdict == Verdict::kRight) {
      write_success(con, game.count);
      return 0;
    }
    write_hint(con, game.guess, verdict);
  }
}

}  // namespace guessnum
