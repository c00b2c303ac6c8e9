// The cow friendship game: a chain of full screens, one line of talk each,
// four questions that move the affinity, and an ending picked by the score.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console.h"

namespace cowfriend {

// What every screen reads when it is drawn.
struct Cowfriend {
  int cs_n = 0;      // scene under the talk line, 0 to 10
  int fs = 0;        // affinity ("친밀도")
  int upb = 0;       // 0: waiting header; otherwise the score header
  std::string name;  // the player's name, at most kNameMax bytes
};

// One question of the story.
struct Ans {
  std::string sys_scene;
  std::string so_line;
  std::string sys_ask;
  std::array<std::string, 3> choice;
  std::array<std::string, 3> so_reply;
  std::array<int, 3> score;
};

constexpr int kQuestions = 4;
using AnsTable = std::array<Ans, kQuestions>;

constexpr std::size_t kNameMax = 20;  // bytes of CP949

// ---- deciding --------------------------------------------------------
int ending_scene(int fs);
// The three answers on one line, two blanks between them.
std::string options_line(const Ans& a);
// "%d 감소" or "%d 증가" for a change of the affinity.
std::string change_text(int score);

// ---- screens and readers -----------------------------------------------
void Cs(con::Console& con, const Cowfriend& g, int n);
void Sys_talk(con::Console& con, const Cowfriend& g, std::string_view text, int seconds);
void So_talk(con::Console& con, const Cowfriend& g, std::string_view text, int seconds);
// False when input ended before a fitting line was typed.
bool User_talk(con::Console& con, const Cowfriend& g, std::string& out);
// 0, 1 or 2 for the keys 1, 2, 3; -1 when input ended.
int User_choice(con::Console& con, const Cowfriend& g, std::string_view question);

// ---- the story -----------------------------------------------------------
void Set_ans(AnsTable& table);
// False when input ended before the name was confirmed.
bool Name_cheak(con::Console& con, Cowfriend& g);
// False when input ended during a question.
bool do_game(con::Console& con, Cowfriend& g, const AnsTable& table);
// The whole game, from the first screen to the final score; the exit status.
int play(con::Console& con);

}  // namespace cowfriend
