/*
 * Starts the member desk on the process console. The arguments are answered first, and the menu
 * loop is entered only if that yields kRunProgram; otherwise the status it gave becomes the exit
 * status and no menu is shown.
 */
#include "args.h"
#include "console.h"
#include "desk.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "memberdesk",
    .summary = "회원 관리 프로그램",
    .body =
        "아이디, 이름, 나이, 성별, 전화번호로 회원을 받고, 모든 회원을 보여 주며,\n"
        "아이디나 이름으로 회원을 찾고, 아이디로 찾은 회원의 정보를 고칩니다.\n"
        "값마다 띄어쓰기 없는 한 낱말을 받습니다. 회원 정보는 메모리에만 있어서\n"
        "프로그램이 끝나면 사라집니다.\n"
        "\n"
        "메뉴:\n"
        "  1  회원 가입\n"
        "  2  회원 목록 확인\n"
        "  3  회원 정보 수정\n"
        "  0  끝내기\n"
        "\n"
        "번호나 값을 입력하고 Enter를 누릅니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  return memberdesk::run(con);
}
