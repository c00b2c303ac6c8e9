// The talk screens and the two readers every step of the story is made of.
#include <cstring>

#include "cowfriend.h"

namespace cowfriend {
namespace {

constexpr const char* kWaitingHeader =
    "........................기다림은 미학입니다.>>가 나오기 전엔 아무거나 "
    "누르지 마세요..plz,,,\n";
constexpr const char* kScoreHeader =
    "친밀도:%3d        기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 "
    "마세요..plz,,,\n";

constexpr const char* kPrompt = "\n>>";
constexpr const char* kNameTooLong = "너무 김 짧게 다시 ㄱㄱ";
constexpr const char* kNotOneKey = "ㅡㅡ?? 보기는 1 2 3 뿐이야..";
constexpr const char* kNotAChoice = "ㅡㅡ?? 보기는 1 2 3 뿐이야...";

constexpr std::size_t kNameBuffer = 300;   // a line of at most 299 bytes
constexpr std::size_t kChoiceBuffer = 20;  // a line of at most 19 bytes

// One whole screen: header, scene, talk line; then the wait.  Nothing is
// flushed until the wait or the next read, so the screen goes out at once.
void talk_screen(con::Console& con, const Cowfriend& g, bool score_header, int color,
                 std::string_view speaker, std::string_view text, int seconds) {
  con.clear_screen();
  con.set_color(con::kBrightGreen);
  if (score_header)
    con.print(kScoreHeader, g.fs);
  else
    con.write(kWaitingHeader);
  Cs(con, g, g.cs_n);
  con.set_color(color);
  con.write(speaker);
  con.write(text);
  if (seconds > 0) con.sleep_ms(seconds * 1000);
}

// Keys typed while the screens were waiting never count as an answer.
bool prompt_and_read(con::Console& con, char* buf, std::size_t size) {
  con.set_color(con::kBrightWhite);
  con.write(kPrompt);
  con.discard_input();
  return con.read_line(buf, size);
}

// The typed text without its line end (a last line may have none, and a
// cut line has none).
std::string_view typed_text(const char* line) {
  std::string_view s(line, std::strlen(line));
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  return s;
}

int choice_index(char key) {
  if (key >= '1' && key <= '3') return key - '1';
  return -1;
}

}  // namespace

void Sys_talk(con::Console& con, const Cowfriend& g, std::string_view text, int seconds) {
  talk_screen(con, g, g.upb != 0, con::kBrightGreen, "Sys:", text, seconds);
}

void So_talk(con::Console& con, const Cowfriend& g, std::string_view text, int seconds) {
  talk_screen(con, g, true, con::kYellow, "소:", text, seconds);
}

bool User_talk(con::Console& con, const Cowfriend& g, std::string& out) {
  char line[kNameBuffer];
  for (;;) {
    if (!prompt_and_read(con, line, sizeof line)) return false;
    std::string_view text = typed_text(line);
    con.clear_screen();
    if (text.size() <= kNameMax) {
      out.assign(text);
      return true;
    }
    Sys_talk(con, g, kNameTooLong, 0);
  }
}

int User_choice(con::Console& con, const Cowfriend& g, std::string_view question) {
  char line[kChoiceBuffer];
  for (;;) {
    if (!prompt_and_read(con, line, sizeof line)) return -1;
    // More than one key: complain, but the first key still answers.
    if (typed_text(line).size() > 1) {
      con.clear_screen();
      Sys_talk(con, g, kNotOneKey, 1);
      Sys_talk(con, g, question, 0);
    }
    int k = choice_index(line[0]);
    if (k >= 0) return k;
    con.clear_screen();
    Sys_talk(con, g, kNotAChoice, 1);
    Sys_talk(con, g, question, 0);
  }
}

}  // namespace cowfriend
