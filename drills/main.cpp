/*
 * Starts the drills: the arguments are answered first, and the exercise runs on the process's
 * console only when answer_args returns kRunProgram; any other value becomes the exit status.
 */
#include "args.h"
#include "drills.h"

namespace {
// The exercise this program runs.
constexpr void (*exercise)(con::Console&) = drills::triangle_program;

constexpr con::ProgramHelp kHelp = {
    .name = "drills",
    .summary = "급여를 지폐와 동전으로 나누고 별 무늬를 찍는 연습 프로그램",
    .body =
        "먼저 급여를 입력받아 만 원권부터 1원짜리까지 각 화폐가 몇 매인지\n"
        "계산합니다. 이어서 수 하나를 입력받아 그 크기로 일곱 가지 별(*) 무늬를\n"
        "찍고, 아무 키나 누르면 끝납니다. 수는 입력하고 Enter를 누릅니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  exercise(con);
  return 0;
}
