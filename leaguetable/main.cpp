/*
 * Program entry: the arguments are answered against the help text first, and the menu loop runs on
 * the process console only when that answer is kRunProgram.
 */
#include "args.h"
#include "console.h"
#include "league.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "leaguetable",
    .summary = "EPL 여섯 구단의 순위표",
    .body =
        "여섯 구단의 경기 기록을 표로 보여 주고, 승점, 승수, 득점 순서로 정렬하거나\n"
        "UCL에 나가는 네 구단을 보여 줍니다. 기록은 프로그램에 들어 있습니다.\n"
        "\n"
        "메뉴:\n"
        "  1  초기 값\n"
        "  2  최종 순위별 정렬\n"
        "  3  승수순 정렬\n"
        "  4  득점순 정렬\n"
        "  5  UCL 진출팀\n"
        "  0  끝내기\n"
        "\n"
        "번호를 입력하고 Enter를 누릅니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  // Here status is already the exit status, and the menu never starts.
  if (status != con::kRunProgram) return status;
  return leaguetable::run(con);
}
