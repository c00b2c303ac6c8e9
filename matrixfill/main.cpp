// matrixfill: the matrix fill-order viewer and the self-steering worm.
#include "args.h"
#include "matrixfill.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "matrixfill",
    .summary = "행렬을 채우는 순서와 스스로 움직이는 지렁이를 보여 주는 프로그램",
    .body =
        "일곱 가지 방법(일반, 지그재그, 직각, 직각지그재그, 경사, 경사지그재그,\n"
        "달팽이)이 N x N 행렬의 칸을 어떤 순서로 채우는지 한 칸씩 그려 보여\n"
        "줍니다. 8번 지렁이는 무작위로 놓이는 목표를 찾아 스스로 움직이고, 판\n"
        "밖으로 나가거나 제 몸에 부딪히면 판을 얼마나 채웠는지 알려 줍니다.\n"
        "\n"
        "조작:\n"
        "  1-8 Enter    보여 줄 방법을 고릅니다\n"
        "  5-20 Enter   행렬의 크기 N을 입력합니다\n"
        "  Ctrl+C       끝냅니다 (끝내기 메뉴는 없습니다)\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  // One state serves every cycle, so band_top keeps growing and a new picture doesn't land on the
  // previous one.
  matrixfill::MatrixFill m;
  // Returns only once input has ended, which counts as a normal finish, hence the fixed status 0.
  matrixfill::run_menu(con, m);
  return 0;
}
