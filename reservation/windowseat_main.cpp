/*
 * Passes the command line to the shared argument handler first, and opens the reservation menu on
 * the process-wide console only if that handler returns con::kRunProgram.
 */
#include "args.h"
#include "reservation.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "windowseat",
    .summary = "레스토랑 창가석 예약 프로그램",
    .body =
        "회원번호와 비밀번호를 등록하고 로그인한 뒤, 달력을 보며 레스토랑 창가석을\n"
        "예약하고 날짜마다 예약이 몇 건인지 조회합니다. 무료 커피 추첨도 있습니다.\n"
        "\n"
        "메뉴:\n"
        "  1  회원번호 등록/삭제\n"
        "  2  로그인/로그아웃\n"
        "  3  창가석 예약 (년과 월은 2024,5처럼 쉼표로 이어 입력)\n"
        "  4  예약 상태 조회 (년과 월은 2024 5처럼 띄어 입력)\n"
        "  5  무작위 이벤트 (커피): 0부터 7 사이의 번호를 뽑습니다\n"
        "  0  끝내기\n"
        "\n"
        "메뉴 번호나 값을 입력하고 Enter를 누릅니다. 등록한 번호와 예약은 메모리에만\n"
        "있어서 프로그램이 끝나면 사라집니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  // Any other value is already the exit status, so it goes back to the shell unchanged.
  if (status != con::kRunProgram) return status;
  return reservation::run(con, reservation::kWindowseat);
}
