/*
 * Starts the shared reservation program with the meetroom profile: answer_args sees the arguments
 * first, and the menu loop runs only when it returns kRunProgram, any other value being the exit
 * status of the process at once.
 */
#include "args.h"
#include "reservation.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "meetroom",
    .summary = "회의실 예약 프로그램",
    .body =
        "사번과 비밀번호를 등록하고 로그인한 뒤, 달력을 보며 회의실을 예약하고\n"
        "날짜마다 예약이 몇 건인지 조회합니다.\n"
        "\n"
        "메뉴:\n"
        "  1  사번 등록/삭제\n"
        "  2  로그인/로그아웃\n"
        "  3  회의실 예약 (년, 월, 날짜 순서로 입력)\n"
        "  4  예약 상태 조회\n"
        "  0  끝내기 (Enter를 한 번 더 누르면 끝납니다)\n"
        "\n"
        "메뉴 번호나 값을 입력하고 Enter를 누릅니다. 등록한 번호와 예약은 메모리에만\n"
        "있어서 프로그램이 끝나면 사라집니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  return reservation::run(con, reservation::kMeetroom);
}
