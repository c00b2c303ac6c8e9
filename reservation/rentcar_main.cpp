/*
 * Starts the shared menu loop with the rentcar profile, in which bookings belong to members, once
 * answer_args has returned kRunProgram.
 */
#include "args.h"
#include "reservation.h"

namespace {
// The limits 99999 and six are written out in this text, so they must be changed together with the
// profile.
constexpr con::ProgramHelp kHelp = {
    .name = "rentcar",
    .summary = "렌터카 예약 프로그램",
    .body =
        "회원 번호(99999까지)와 비밀번호를 등록하고 로그인한 뒤, 달력을 보며\n"
        "렌터카를 예약하고 날짜마다 예약이 몇 건인지 조회합니다. 회원은 여섯\n"
        "명까지 등록할 수 있고, 로그인한 회원은 자기 예약만 봅니다.\n"
        "\n"
        "메뉴:\n"
        "  1  회원 등록/삭제\n"
        "  2  로그인/로그아웃\n"
        "  3  렌터카 예약 (년, 월, 날짜 순서로 입력)\n"
        "  4  예약 상태 조회\n"
        "  0  끝내기\n"
        "\n"
        "메뉴 번호나 값을 입력하고 Enter를 누릅니다. 등록한 번호와 예약은 메모리에만\n"
        "있어서 프로그램이 끝나면 사라집니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  return reservation::run(con, reservation::kRentcar);
}
