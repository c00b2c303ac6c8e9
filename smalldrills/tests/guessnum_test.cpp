#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "guessnum.h"

namespace {

const std::string P = "숫자 입력(1부터 30까지) :";

std::string right(int count) {
  return "정답입니다!\n시도한 횟수는 " + std::to_string(count) + "회 입니다.";
}

TEST(GuessnumJudge, ComparesWithTheHiddenNumber) {
  EXPECT_EQ(guessnum::judge(19, 19), guessnum::Verdict::kRight);
  EXPECT_EQ(guessnum::judge(20, 19), guessnum::Verdict::kTooBig);
  EXPECT_EQ(guessnum::judge(18, 19), guessnum::Verdict::kTooSmall);
  EXPECT_EQ(guessnum::judge(-2147483647 - 1, 19), guessnum::Verdict::kTooSmall);
}

struct Dialogue {
  const char* name;
  std::string input;
  std::string output;
};

void PrintTo(const Dialogue& d, std::ostream* os) { *os << d.name; }

class GuessnumDialogue : public testing::TestWithParam<Dialogue> {};

TEST_P(GuessnumDialogue, ShowsHintsAndEnds) {
  const Dialogue& d = GetParam();
  auto con = con::Console::memory(d.input);
  EXPECT_EQ(guessnum::run(*con), 0);
  EXPECT_EQ(con->output(), d.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuessnumDialogue,
    testing::Values(
        Dialogue{"FirstTry", "19\n", P + right(1)},
        Dialogue{"HighLowRight", "30\n10\n19\n",
                 P + "30보다 작습니다!\n" + P + "10 보다 큽니다!\n" + P + right(3)},
        Dialogue{"OutsideTheStatedRange", "0\n-7\n100\n19\n",
                 P + "0 보다 큽니다!\n" + P + "-7 보다 큽니다!\n" + P +
                     "100보다 작습니다!\n" + P + right(4)},
        // Letters are dropped with the rest of their line (the 19 too),
        // and the prompt that met them still counts as an attempt.
        Dialogue{"LettersDropTheLine", "abc 19\n19\n", P + P + right(2)},
        Dialogue{"LettersAfterANumber", "12abc\n19\n",
                 P + "12 보다 큽니다!\n" + P + P + right(3)},
        // A guess typed ahead on the same line answers the next prompt.
        Dialogue{"TwoGuessesOnOneLine", "30 19\n",
                 P + "30보다 작습니다!\n" + P + right(2)},
        Dialogue{"SignedNumbers", "+25\n-0\n19\n",
                 P + "25보다 작습니다!\n" + P + "0 보다 큽니다!\n" + P + right(3)},
        // What follows the right guess is never read.
        Dialogue{"StopsAtTheRightGuess", "19\n30\n", P + right(1)},
        // At end of input the game ends instead of asking again.
        Dialogue{"EndOfInputAtOnce", "", P},
        Dialogue{"EndOfInputAfterAHint", "5\n", P + "5 보다 큽니다!\n" + P},
        Dialogue{"EndOfInputAfterLetters", "abc", P + P}),
    [](const testing::TestParamInfo<Dialogue>& info) { return info.param.name; });

}  // namespace
