/*
 * Starts the parking guide on the process console. The arguments are answered first, with the help
 * text below at hand; only kRunProgram leads on to parkguide::run, and any other status is
 * returned as the exit status.
 */
#include "args.h"
#include "parkguide/parkguide.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "parkguide",
    .summary = "지하 3층 주차장의 주차 안내 프로그램",
    .body =
        "지하 1층부터 3층까지, 층마다 10자리인 주차장에 차를 세우고 빼며, 층별\n"
        "빈자리와 차마다 들어온 시각과 주차 기간을 보여 줍니다. 주차 기록은\n"
        "메모리에만 있어서 프로그램이 끝나면 사라집니다.\n"
        "\n"
        "메뉴:\n"
        "  1  주차: 차량 번호를 넣고 자리 번호를 고릅니다 (0이면 다음 층)\n"
        "  2  출차\n"
        "  3  주차 상황 출력\n"
        "  4  차량 정보 출력\n"
        "  5  끝내기\n"
        "\n"
        "번호를 입력하고 Enter를 누릅니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  return parkguide::run(con);
}
