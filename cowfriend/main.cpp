// cowfriend: befriend a cow in four questions.
#include "args.h"
#include "cowfriend.h"

namespace {
// Passes the command line and this help text to answer_args first, and starts the game on the
// process console only if the status allows it.
constexpr con::ProgramHelp kHelp = {
    .name = "cowfriend",
    .summary = "소와 친해지는 대화 게임",
    .body =
        "이름을 정하고 소를 만나 네 가지 질문에 답합니다. 답에 따라 친밀도가\n"
        "오르내리고, 마지막 친밀도에 따라 다섯 가지 결말 가운데 하나를 봅니다.\n"
        "화면은 100칸 32줄 터미널에 맞춰 그려지고, 이야기는 몇 초마다 다음\n"
        "장면으로 넘어갑니다.\n"
        "\n"
        "조작:\n"
        "  이름 Enter   처음에 이름을 입력합니다\n"
        "  1, 2, 3      질문마다 답의 번호를 입력하고 Enter를 누릅니다\n"
        "  Ctrl+C       게임을 그만둡니다\n",
};
}  // namespace

int main(int argc, char** argv) {
  con::Console& con = con::Console::process();
  int status = con::answer_args(con, kHelp, argc, argv);
  // Any status other than kRunProgram becomes the exit code, and no screen is drawn.
  if (status != con::kRunProgram) return status;
  return cowfriend::play(con);
}
