/*
 * Starts the string comparison drill unless the command-line arguments already decided the exit
 * status.
 */
#include "args.h"
#include "strcompare.h"

namespace {
// The 99 bytes quoted in the text are strcompare::MAX less the terminator.
constexpr con::ProgramHelp kHelp = {
    .name = "strcompare",
    .summary = "두 문자열을 바이트 단위로 비교하는 연습 프로그램",
    .body =
        "두 줄을 차례로 입력받아 바이트 단위로 비교하고, 어느 쪽이 더 큰지 또는\n"
        "둘이 같은지 알려 줍니다. 한 줄은 99바이트까지 읽습니다. 바이트는 부호\n"
        "있는 값으로 비교하므로 한글은 영문자보다 작게 나옵니다. 결과를 보여 준\n"
        "뒤 아무 키나 누르면 끝납니다.\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  if (status != con::kRunProgram) return status;
  return strcompare::run(con);
}
