/*
 * Lets the argument handler answer first: help and version end with 0, a refused argument with 2.
 * Only its kRunProgram answer, given when there are no arguments, starts the dialogue, whose 0 or
 * 1 becomes the exit status.
 */
#include "addrbook/addrbook.h"
#include "args.h"

namespace {
constexpr con::ProgramHelp kHelp = {
    .name = "addrbook",
    .summary = "주소록 입력 프로그램",
    .body =
        "몇 명을 입력할지 물은 뒤 한 사람마다 이름, 전화번호, 메일 주소, 비고를\n"
        "입력받습니다. 전화번호는 11바이트(01012345678처럼)여야 하고, 메일 주소는\n"
        "'@'와 '.'를 합쳐 꼭 두 개 가져야 받아들입니다. 이름에 end를 입력하면\n"
        "입력을 일찍 마칩니다. 끝에 입력한 항목을 모두 화면에 보여 주고 파일에\n"
        "덧붙입니다. 값은 입력하고 Enter를 누릅니다.\n",
    .files =
        "  book.txt    현재 디렉터리의 이 파일 끝에 항목마다 다섯 줄을 덧붙입니다.\n"
        "              파일이 없으면 만듭니다. 인코딩은 파이프로 내보낼 때와 같습니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  return addrbook::run(con);
}
