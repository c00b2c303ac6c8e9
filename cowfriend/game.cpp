// The story: opening, name entry, the cow's arrival, four questions and
// the ending picked by the final affinity.
#include <string>

#include "cowfriend.h"

namespace cowfriend {
namespace {

// Scene numbers run on from here: play_question() adds one before each of the four questions,
// giving scenes 2 to 5, and ending_scene() supplies 6 to 10. Changing this value or the number of
// questions shifts which scene is shown.
constexpr int kArrivalScene = 1;
constexpr int kArrivalDrop = 3;  // the cow feels laughed at

// A step that ends at end of input returns false; play() then returns, so
// the name and the question table are released on the way out.

bool play_opening(con::Console& con, Cowfriend& g) {
  // Zero seconds is passed where input or more text follows at once; lines meant to be read get 2
  // or 3.
  Sys_talk(con, g, "지금부터 게임을 시작하지 @⊙_⊙@...", 3);
  if (!Name_cheak(con, g)) return false;
  Sys_talk(con, g, g.name + "! 안녕?", 3);
  Sys_talk(con, g, "곧 소가 올거야!", 3);
  Sys_talk(con, g, "그 전에 설명을 해줄게", 3);
  return true;
}

void play_explanation(con::Console& con, Cowfriend& g) {
  // Set before the first line below, which points the player to the affinity header that this
  // switches on.
  g.upb = 1;
  Sys_talk(con, g, "짠~! 위에 친밀도가 생겼지?", 3);
  Sys_talk(con, g, "소랑 친해질수록 친밀도가 올라갈거야!", 3);
  Sys_talk(con, g, "그리고 모든 질문은 객관식이니까 숫자로만 부탁해 ㅎㅅㅎ 젭알...", 3);
  Sys_talk(con, g, "잘 지내봐~", 2);
  Sys_talk(con, g, "화이팅~~!!", 2);
  Sys_talk(con, g, "소가 다가오는중...", 3);
}

void play_arrival(con::Console& con, Cowfriend& g) {
  g.cs_n = kArrivalScene;
  So_talk(con, g, "안녕? 난 소야! ㅎㅅㅎ", 3);
  So_talk(con, g, "앗? 방금 날 비웃은것 같은데?", 3);
  So_talk(con, g, "생긴걸보고 비웃다니 너 참 별로구나? ㅎㅅㅎ", 3);
  // Lowered before the announcement is drawn, so that screen already reads the new value, -3. The
  // 3 in the text is typed by hand and must match kArrivalDrop.
  g.fs -= kArrivalDrop;
  Sys_talk(con, g, "친밀도가 3 떨어졌습니다,", 3);
  So_talk(con, g, "여튼 만나서 반가워 " + g.name + "~!!", 3);
}

// False at end of input.
bool play_question(con::Console& con, Cowfriend& g, const Ans& a) {
  g.cs_n++;
  Sys_talk(con, g, a.sys_scene, 3);
  So_talk(con, g, a.so_line, 3);
  Sys_talk(con, g, a.sys_ask, 3);
  std::string options = options_line(a);
  Sys_talk(con, g, options, 0);
  int k = User_choice(con, g, options);
  // Has to come before k is used as an index, since -1 marks the end of input.
  if (k < 0) return false;
  So_talk(con, g, a.so_reply[k], 3);
  // Added before the result screen is drawn, so the score in g and the change written after the
  // label agree.
  g.fs += a.score[k];
  Sys_talk(con, g, "친밀도 ", 0);
  con.write(change_text(a.score[k]));
  con.sleep_ms(3000);
  return true;
}

void play_ending(con::Console& con, Cowfriend& g) {
  // Takes effect on screen only at the next Sys_talk(), after the pause.
  g.cs_n = ending_scene(g.fs);
  con.sleep_ms(3000);  // the last result screen stays up 6 seconds in all
  Sys_talk(con, g, "게임끝! 최종 친밀도 = ", 0);
  con.print("%d", g.fs);
  con.OUT();
}

}  // namespace

// The arrival costs 3 and the best answers add 15+15+20+15, so the top score is 62. The next best
// total is 52, so scene 6 takes the best answer to all four questions. The worst run ends at -63,
// scene 10.
int ending_scene(int fs) {
  if (fs >= 61) return 6;
  if (fs >= 31) return 7;
  if (fs >= 1) return 8;
  if (fs >= -29) return 9;
  return 10;
}

std::string options_line(const Ans& a) {
  return a.choice[0] + "  " + a.choice[1] + "  " + a.choice[2];
}

// The sign becomes the word: -10 gives "10 감소", 15 gives "15 증가". Zero counts as an increase.
std::string change_text(int score) {
  if (score < 0) return std::to_string(-score) + " 감소";
  return std::to_string(score) + " 증가";
}

// Choice, reply and score share an index, and the number typed in each choice must be that index
// plus one: key 3 on the first question picks index 2, worth +15.
void Set_ans(AnsTable& table) {
  table[0] = Ans{
      "둘은 같이 카페에 왔다.",
      "앗! 나 잠깐 화장실!! 아무거나 시켜주라! 여기 카드!!",
      "무엇을 주문하시겠습니까?",
      {"1. 뜨아에 얼음3개추가", "2. 연유라떼에 연유 많이", "3. 바닐라라떼에 샷추가"},
      {"오,,,, 5월 중순에,,,,뜨아,,,ㅎ,,,,,고,,마워,,,,ㅎ",
       "울 언니가 이거 먹으면 화장실만 간다던데,,,, 날 죽이려는거야?",
       "너 뭘 쫌 아는구낭~ 바닐라 라떼♥"},
      {-10, -20, +15},
  };
  table[1] = Ans{
      "음료를 마시다가 영화 이야기가 나왔다.",
      "오! 말 나온김에 영화나 보러 가자!! 뭐 볼까?",
      "어떤 영화를 선택하시겠습니까?",
      {"1. 어벤져스: 엔드게임", "2. 베놈", "3. 스파이더맨: 뉴 유니버스"},
      {".......이거.....못봐.....맘아파......", "오 이거 꿀잼! 베놈 좋아 ㅎㅎ",
       "헐! 이거 한번 더 보고싶었는데! 너 나랑 통했어!!"},
      {-20, +5, +15},
  };
  table[2] = Ans{
      "영화를 보고 나왔더니 배가고파졌다.",
      "배고파~~ 우리 뭣좀 먹자! 뭐 먹을래?",
      "뭘 먹을까요?",
      {"1. 매운 쭈꾸미", "2. 연어육회 무한리필", "3. 대왕돈까스"},
      {"크,,,,, 너 뭘좀 먹을줄 아는구나!!", "흠,,,,비싸진 하지만,,,, 맛있으니까 ^^",
       "돈까스,,,, 혹시 다른거 끌리는건 뭐 없어,,,,??☞☜"},
      {+20, -5, -15},
  };
  table[3] = Ans{
      "슬슬 집에 갈 시간이다.",
      "늦었는데 집에 갈까?",
      "어떤 대답을 하시겠습니까?",
      {"1. ㅇㅇ 너무 늦었다! 잘가~",
       "2. 헐 나 근데 사야할거 있는데 펜피아 한번만 들리자!", "3. 가는데까지 같이가자!"},
      {"옹앙옹앙! 잘가~", "오오오오오오오오오 펜피아 좋아 ㅠㅠㅠㅠㅠㅠㅠ",
       "(앗....부담시럽구먼...)"},
      {+5, +15, -5},
  };
}

bool Name_cheak(con::Console& con, Cowfriend& g) {
  Sys_talk(con, g, "사용할 이름을 적어봐", 0);
  for (;;) {
    if (!User_talk(con, g, g.name)) return false;
    Sys_talk(con, g, "이름이 " + g.name + " 맞아? (y/n)", 0);
    // Every other key typed on the line answers in turn; nothing is
    // discarded here.
    int c;
    for (;;) {
      con.set_color(con::kBrightWhite);
      con.write("\n>>");
      c = con.read_char_skip_blanks();
      if (c == con::kEof) return false;
      con.clear_screen();
      if (c == 'y' || c == 'Y' || c == 'n' || c == 'N') break;
      Sys_talk(con, g, "둘중에 하나만 골라~ 'y' or 'n' ~", 0);
    }
    if (c == 'y' || c == 'Y') return true;
    // A refused name is dropped and the outer loop reads another, until one is confirmed or input
    // ends.
    g.name.clear();
    Sys_talk(con, g, "사용할 이름을 다시 적어봐", 0);
  }
}

bool do_game(con::Console& con, Cowfriend& g, const AnsTable& table) {
  for (const Ans& a : table)
    if (!play_question(con, g, a)) return false;
  return true;
}

// Input ending early also returns 0, the same status as a finished game.
int play(con::Console& con) {
  con.set_window_size(100, 32);
  AnsTable ans;
  Set_ans(ans);
  Cowfriend g;
  if (!play_opening(con, g)) return 0;
  play_explanation(con, g);
  play_arrival(con, g);
  if (!do_game(con, g, ans)) return 0;
  play_ending(con, g);
  return 0;
}

}  // namespace cowfriend
