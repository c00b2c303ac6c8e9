/*
 * Starts the guessing game on the process console once the command line has been dealt with.
 */
#include "args.h"
#include "guessnum.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "guessnum",
    .summary = "숨은 수를 맞히는 게임",
    .body =
        "1부터 30 사이의 숨은 수를 맞힙니다. 수를 입력하고 Enter를 누르면 숨은\n"
        "수가 그보다 큰지 작은지 알려 주고, 맞히면 몇 번 만에 맞혔는지 보여 준\n"
        "뒤 끝납니다.\n"
        "\n"
        "조작:\n"
        "  수 Enter     짐작한 수를 입력합니다\n"
        "  Ctrl+C       게임을 그만둡니다\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  // Any other status means the arguments settled the run, so no game starts.
  if (status != con::kRunProgram) return status;
  return guessnum::run(con);
}
