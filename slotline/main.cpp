// slotline: stop five scrolling columns of digits and score the middle row.
#include "args.h"
#include "console.h"
#include "slotline.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "slotline",
    .summary = "돌아가는 숫자를 멈춰 점수를 얻는 슬롯 게임",
    .body =
        "다섯 칸짜리 숫자 열한 줄이 위로 돌아갑니다. 스페이스 바로 다섯 칸을\n"
        "하나씩 멈추면 가운데 줄(<<로 표시)의 점수를 매깁니다. 숫자는 저마다 제\n"
        "값만큼 점수가 되고, 같은 숫자가 이웃해 길게 이어질수록 점수가 크게\n"
        "늘어납니다. 처음에 고르는 난이도(1부터 7)가 기회 수와 돌아가는 빠르기를\n"
        "정합니다.\n"
        "\n"
        "조작:\n"
        "  1-7 Enter   시작할 때 난이도를 고릅니다\n"
        "  스페이스    다음 칸을 멈춥니다. 다 멈춘 뒤에 누르면 다음 줄로 넘어갑니다\n"
        "  q           게임을 끝냅니다\n",
};
}  // namespace

int main(int argc, char** argv) {
  // run lends this one object by reference to the display and key threads and joins both before
  // returning; its mutex makes it non-copyable.
  static slotline::Slotline game;
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  // The game still has zero chances here, which game_over counts as finished, so run has
  // read_level set them before either thread starts.
  return slotline::run(con, game);
}
