// The cow game on an in-memory terminal: what each screen shows, what the
// readers accept, and how the answers move the affinity to an ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cowfriend.h"

namespace cowfriend {
namespace {

// The rows that are not empty, scene by scene, as the player sees them;
// scene 2 carries the name 철수.
struct Row {
  // A scene number from 1 to 10; scene 0 has no entry because its picture is blank.
  int scene;
  // Counted from 1 within the picture. The header takes screen row 0, so the same number is also
  // the 0-based screen row: picture row 12 is screen[12].
  int row;
  const char* text;
};
// Repeats the game's own picture table on purpose, so a change to a drawing fails until it is made
// in both places. Row 12 of scene 2 has the name joined on, so a test that compares scene 2 with
// this table must set the name to 철수.
const Row kPictures[] = {
    {1, 7, "\t\t\t\t ⊂_|"},
    {1, 8, "\t\t\t\t　 ＼＼ Λ＿Λ"},
    {1, 9, "\t\t\t\t　　 ＼( 'ㅅ' )소둠칫 "},
    {1, 10, "\t\t\t\t　　　 >　⌒| "},
    {1, 11, "\t\t\t\t　　　/ 　 へ＼ "},
    {1, 12, "\t\t\t\t　　 /　　/　＼＼ "},
    {1, 13, "\t\t\t\t　　 |　ノ　　 |_つ"},
    {1, 14, "\t\t\t\t　　/　/소둠칫 "},
    {1, 15, "\t\t\t\t　 /　/| "},
    {1, 16, "\t\t\t\t　(　(| "},
    {1, 17, "\t\t\t\t　|　|、＼"},
    {1, 18, "\t\t\t\t　| | ＼ ⌒) "},
    {1, 19, "\t\t\t\t　| |　　) / "},
    {1, 20, "\t\t\t\t`ノ )　　L|"},
    {2, 12, "\t\t\t\t    소       철수"},  // the player's name: 철수
    {2, 13, "\t\t\t\t     ∧∧ "},
    {2, 14, "\t\t\t\t　(´'ω') ('ω' `)"},
    {2, 15, "\t\t\t\t　||(つ@D O@と)||"},
    {2, 16, "\t\t\t\t||￣|UU　 UU|￣||"},
    {2, 23, "\t\t\t\t   이곳은 카페다."},
    {3, 11, "\t\t\t\t　　　　　∧_∧"},
    {3, 12, "\t\t\t\t　　　 ⊂('ω'`)つ-?"},
    {3, 13, "\t\t\t\t　　 ／／/　　/_/　|"},
    {3, 14, "\t\t\t\t　　 L /⊂ ノL｜／|"},
    {3, 15, "\t\t\t\t 　／￣￣旦￣￣￣／|"},
    {3, 16, "\t\t\t\t  ／＿＿＿＿＿＿／ ||"},
    {3, 17, "\t\t\t\t  ||―――――-|"},
    {3, 23, "\t\t\t\t      대화중..."},
    {4, 9, "\t\t\t\t　　／⌒?"},
    {4, 10, "\t\t\t\t　／　　　＼"},
    {4, 11, "\t\t\t\t/　　　　  ＼"},
    {4, 12, "\t\t\t\t( /　　　　  　)"},
    {4, 13, "\t\t\t\t/　　　　　｜”"},
    {4, 14, "\t\t\t\tf　　　　　｜"},
    {4, 15, "\t\t\t\t| ●　　●  ｜"},
    {4, 16, "\t\t\t\t|　 ▽　　　｜"},
    {4, 17, "\t\t\t\t｜＿＿ 　 　ノ"},
    {4, 18, "\t\t\t\t｜｜｜丁丁￣l＼"},
    {4, 19, "\t\t\t\tく(_(_(＿L＿)ノ"},
    {4, 21, "\t\t  영화를 보고 나왔더니  일시적으로 오징어가 되었다."},
    {5, 11, "\t\t\t Λ＿Λ"},
    {5, 12, "\t\t\t（ㆍωㆍ)つ━☆*。"},
    {5, 13, "\t\t\t⊂　　 ノ 　　　.집"},
    {5, 14, "\t\t\t　し-Ｊ　　　°。에 *´¨)"},
    {5, 15, "\t\t\t　　　　　　..　.· ´¸.·가*´¨) ¸.·*¨)"},
    {5, 16, "\t\t\t　　　　　　　　　　(¸.·´ (자¸.'*"},
    {6, 9, "\t\t\t\t　　 ∧,_,∧"},
    {6, 10, "\t\t\t\t ♥ (`.ω.´)　 ｎ__"},
    {6, 11, "\t\t\t\t　η ＞　 ⌒＼/ ,_∃"},
    {6, 12, "\t\t\t\t(∃)/ ∧　　＼_/"},
    {6, 13, "\t\t\t\t　＼_/　＼　　| 씰룩씰룩"},
    {6, 14, "\t\t\t\t　　　　／ 　 |"},
    {6, 15, "\t\t\t\t너 좋아／ ／　／"},
    {6, 16, "\t\t\t\t　  (　(　〈"},
    {6, 17, "\t\t\t\t　　　＼ ＼　＼ ♥"},
    {6, 18, "\t\t\t\t 최고　(＿(＿＿)"},
    {7, 10, "\t\t\t\t　　　　 ∧___∧ ☆"},
    {7, 11, "\t\t\t\t　　 　 (☆.ω.)ノ"},
    {7, 12, "\t\t\t\t　　　　 ( つ　/"},
    {7, 13, "\t\t\t\t　　　　 (　 ノ"},
    {7, 14, "\t\t\t\t　　　　 (/(/"},
    {7, 15, "\t\t\t\t　　　　　☆"},
    {7, 16, "\t\t\t\t　☆　　　│　　　☆"},
    {7, 17, "\t\t\t\t　　＼ 　　　　 ／"},
    {7, 19, "\t\t\t\t       죠아죠아~"},
    {8, 11, "\t\t\t\t┳┻|"},
    {8, 12, "\t\t\t\t┻┳|　"},
    {8, 13, "\t\t\t\t┳┻|ヘミ∧"},
    {8, 14, "\t\t\t\t┻┳| - ω- )"},
    {8, 15, "\t\t\t\t┳┻| ⊂ノ　"},
    {8, 16, "\t\t\t\t┻┳| Ｊ."},
    {8, 20, "\t\t\t너...쫌...그래....음....응....."},
    {9, 12, "\t\t\t\t　º 。,∧＿∧  º。"},
    {9, 13, "\t\t\t\t　º.（。´Д｀。）"},
    {9, 14, "\t\t\t\t　　 （つ　　 ⊃"},
    {9, 15, "\t\t\t\t　　　　 `(⌒ノ "},
    {9, 16, "\t\t\t\t　　　　　　` J"},
    {9, 20, "\t\t\t\t너 싫어 ㅠㅠㅠㅠㅠㅠㅠ"},
    {10, 12, "\t\t\t\t∧__∧"},
    {10, 13, "\t\t\t\t( .ω.)"},
    {10, 14, "\t\t\t\t(っ■〓〓〓ㅡ┻┳=一　　˚˚˚˚˚"},
    {10, 15, "\t\t\t\t/　 )∇∇∇∇∇∇"},
    {10, 16, "\t\t\t\t( /￣∪"},
    {10, 20, "\t\t\t\t\t죽어랏!!!!!!!"},
};

// The header is row 0 and the picture fills rows 1 to 27, each ending in a newline, which leaves
// the talk line on row 28 and the prompt on the row after it.
constexpr int kTalkRow = 28;       // row 29 of the screen, 0-based
// Cannot be mistaken for a real score, since the scores a game can end with run from -63 to 62.
constexpr int kWaiting = INT_MIN;  // the header without a score

// A console row as the terminal shows it: tabs stop every 8 columns, each
// byte of CP949 takes a column, trailing blanks do not show.
std::string shown(std::string_view row) {
  // The length of s doubles as the current column, which works because each byte counts as one
  // column.
  std::string s;
  for (char c : row) {
    // Pads to the next multiple of 8 and by at least one blank: from column 3 it adds 5, and from
    // column 8 it adds a full 8.
    if (c == '\t')
      s.append(8 - s.size() % 8, ' ');
    else
      s.push_back(c);
  }
  // For a row of nothing but blanks the search returns npos, and npos + 1 wraps to 0, so the whole
  // string is erased and the row compares equal to an empty one.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string header(int fs) {
  if (fs == kWaiting)
    return "........................기다림은 미학입니다.>>가 나오기 전엔 "
           "아무거나 누르지 마세요..plz,,,";
  // %3d pads short scores on the left, so -3 becomes " -3" and -63 fills the field exactly; a
  // wider number would push the rest of the line to the right.
  char buf[32];  // room for any int
  (void)std::snprintf(buf, sizeof buf, "친밀도:%3d", fs);
  return std::string(buf) +
         "        기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 "
         "마세요..plz,,,";
}

// The 27 rows of scene n as shown, for the player 철수.
std::vector<std::string> picture(int n) {
  // Rows without an entry stay empty strings, so comparing with this result also proves that
  // nothing was drawn between the listed rows. For scene 0 it is 27 empty strings.
  std::vector<std::string> rows(27);
  for (const Row& r : kPictures)
    if (r.scene == n) rows[r.row - 1] = shown(r.text);
  return rows;
}

// Cuts the picture out of a full screen by skipping the header row. Always returns 27 rows,
// leaving empty those a shorter screen does not have, so the result can be compared directly with
// picture().
std::vector<std::string> scene_rows(const std::vector<std::string>& screen) {
  std::vector<std::string> rows(27);
  for (int i = 0; i < 27 && i + 1 < static_cast<int>(screen.size()); ++i)
    rows[i] = screen[i + 1];
  return rows;
}

// A row past the end reads as empty, so a short screen gives a failed comparison instead of an
// out-of-range access.
std::string row_of(const std::vector<std::string>& screen, int row) {
  return row < static_cast<int>(screen.size()) ? screen[row] : "";
}

// Keeps the screen the player looks at during every wait.
class ScreenClock : public con::Clock {
 public:
  // One wait: its length and a copy of the screen at that moment. A copy is needed because the
  // next screen clears the terminal.
  struct Shot {
    int ms;
    std::vector<std::string> screen;
  };
  // Must be set before the first wait, because sleep_ms reads the screen through it. Term does
  // this right after creating the console.
  con::Console* con = nullptr;
  std::vector<Shot> shots;
  // Returns at once, so a story with minutes of waiting runs without delay. Screens shown with 0
  // seconds never get here and leave no shot.
  void sleep_ms(int ms) override { shots.push_back({ms, con->screen()}); }
  std::time_t now() override { return 0; }
};

// A terminal in memory over scripted input (the game asks for 100 by 32).
struct Term {
  // Declared before the console, so it is destroyed after it and the pointer given to the console
  // stays valid. The console and the clock point at each other, so a Term has to stay where it was
  // built.
  ScreenClock clock;
  std::unique_ptr<con::Console> con;
  explicit Term(std::string input) {
    con = con::Console::memory(std::move(input), &clock, {.terminal = true});
    clock.con = con.get();
  }
  std::vector<std::string> screen() const { return con->screen(); }
  // Talk lines shown during waits of the given length.
  std::vector<std::string> talk_during(int ms) const {
    std::vector<std::string> talk;
    for (const auto& shot : clock.shots)
      if (shot.ms == ms) talk.push_back(row_of(shot.screen, kTalkRow));
    return talk;
  }
};

// Moves on by one byte after each hit, so overlapping matches count too. A needle that is the
// beginning of a longer message also matches that message, which is why several callers add the
// "\n>>" that follows it.
int count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1))
    ++n;
  return n;
}

// ---- screens ---------------------------------------------------------------

TEST(CowfriendScreens, EverySceneFillsRowsTwoTo28AndTheTalkLineIsRow29) {
  // Runs through the blank scene 0 as well, where the talk line must still land on row 29 because
  // Cs writes 27 newlines whatever the scene holds.
  for (int n = 0; n <= 10; ++n) {
    SCOPED_TRACE("scene " + std::to_string(n));
    Term t("");
    // With upb set, Sys_talk shows the score header; the negative score also checks the padding.
    // The name is needed for scene 2.
    Cowfriend g{.cs_n = n, .fs = -3, .upb = 1, .name = "철수"};
    Sys_talk(*t.con, g, "안녕", 0);
    auto screen = t.screen();
    EXPECT_EQ(row_of(screen, 0), header(-3));
    EXPECT_EQ(scene_rows(screen), picture(n));
    EXPECT_EQ(row_of(screen, kTalkRow), "Sys:안녕");
    EXPECT_EQ(t.con->color_at(0, 0), con::kBrightGreen);
    EXPECT_EQ(t.con->color_at(0, kTalkRow), con::kBrightGreen);
    for (int r = 1; r <= 27; ++r) {
      // Colour is checked at the first visible character of a picture row. Blank rows are skipped,
      // since they have no character to check.
      std::size_t first = screen[r].find_first_not_of(' ');
      if (first == std::string::npos) continue;
      EXPECT_EQ(t.con->color_at(static_cast<int>(first), r), con::kBrightWhite)
          << "row " << r + 1;
    }
  }
}

TEST(CowfriendScreens, PicturesAreWrittenByteForByteTabsAndTrailingBlanksIncluded) {
  // Works on the raw output instead of the screen, because shown() expands tabs and trims trailing
  // blanks and would hide a change to either.
  for (int n = 0; n <= 10; ++n) {
    std::string expected;
    for (int row = 1; row <= 27; ++row) {
      for (const Row& r : kPictures)
        if (r.scene == n && r.row == row) expected += r.text;
      expected += "\n";
    }
    Term t("");
    // cs_n stays 0 while n varies, so this also proves that Cs draws the scene it is given and not
    // the one stored in g. The expected text has no colour codes: set_color leaves nothing in
    // output().
    Cowfriend g{.cs_n = 0, .fs = 0, .upb = 0, .name = "철수"};
    Cs(*t.con, g, n);
    EXPECT_EQ(t.con->output(), expected) << "scene " << n;
  }
}

TEST(CowfriendScreens, CowTalksInYellowUnderTheScoreHeaderEvenBeforeScoresShow) {
  Term t("");
  // upb is 0, which would give Sys_talk the waiting header. So_talk asks for the score header
  // regardless, so the expected first row is the one with score 0.
  Cowfriend g{.cs_n = 1, .fs = 0, .upb = 0, .name = ""};
  So_talk(*t.con, g, "안녕? 난 소야! ㅎㅅㅎ", 0);
  auto screen = t.screen();
  EXPECT_EQ(row_of(screen, 0), header(0));
  EXPECT_EQ(row_of(screen, kTalkRow), "소:안녕? 난 소야! ㅎㅅㅎ");
  EXPECT_EQ(t.con->color_at(0, kTalkRow), con::kYellow);
  EXPECT_EQ(t.con->color_at(0, 0), con::kBrightGreen);
}

TEST(CowfriendScreens, HeaderShowsTheScoreInThreeColumnsOnceSwitchedOn) {
  // The expected rows are spelled out rather than built with header(), so a padding mistake in
  // that helper cannot hide the same mistake in the game. The case with upb 0 and score 15 shows
  // that the switch, not the score, selects the header.
  struct Case {
    int upb, fs;
    std::string row;
  } cases[] = {
      {0, 0, header(kWaiting)},
      {0, 15, header(kWaiting)},
      {1, 0,
       "친밀도:  0        기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 마세요..plz,,,"},
      {1, -3,
       "친밀도: -3        기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 마세요..plz,,,"},
      {1, 62,
       "친밀도: 62        기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 마세요..plz,,,"},
      {1, -63,
       "친밀도:-63        기다림은 미학입니다.>>가 나오기 전엔 아무거나 누르지 마세요..plz,,,"},
  };
  for (const Case& c : cases) {
    Term t("");
    Cowfriend g{.cs_n = 0, .fs = c.fs, .upb = c.upb, .name = ""};
    Sys_talk(*t.con, g, "x", 0);
    EXPECT_EQ(row_of(t.screen(), 0), c.row) << c.upb << " " << c.fs;
  }
}

TEST(CowfriendScreens, TalkTextIsShownAsTypedAndWaitsWholeSeconds) {
  Term t("");
  Cowfriend g;
  // The percent signs would be taken as conversions if the text were used as a format string. It
  // has to go through write, not print.
  Sys_talk(*t.con, g, "100% 소%d", 2);
  EXPECT_EQ(row_of(t.screen(), kTalkRow), "Sys:100% 소%d");
  // An assertion that stops the test, because the next line indexes the first shot.
  ASSERT_EQ(t.clock.shots.size(), 1u);
  EXPECT_EQ(t.clock.shots[0].ms, 2000);
}

TEST(CowfriendScreens, AnEmptyNameLeavesTheBlanksAfterTheCowsLabel) {
  Term t("");
  Cowfriend g{.cs_n = 2, .fs = 0, .upb = 0, .name = ""};
  Cs(*t.con, g, 2);
  // Looks at the raw output because the blanks after the label end the row when there is no name,
  // and the screen helpers ignore trailing blanks.
  EXPECT_NE(t.con->output().find("\n\t\t\t\t    소       \n\t\t\t\t     ∧∧ \n"),
            std::string::npos);
}

TEST(CowfriendScreens, SceneNumbersOutsideTheTableDrawNothing) {
  // The nearest numbers on either side of the valid range 0 to 10. Cs sets the colour before its
  // range check but must return before writing even a newline.
  for (int n : {-1, 11}) {
    Term t("");
    Cowfriend g;
    Cs(*t.con, g, n);
    EXPECT_EQ(t.con->output(), "");
  }
}

// ---- name entry --------------------------------------------------------------

TEST(CowfriendUserTalk, NamesOfAtMost20BytesAreTakenLongerOnesRefused) {
  const std::string tooLong = "너무 김 짧게 다시 ㄱㄱ";
  // The limit is in bytes, not characters: ten syllables of two bytes each make exactly 20 and
  // pass, while eleven make 22 and are refused. A line longer than the buffer is cut to 299 bytes
  // and its remainder dropped at the next prompt, so even 100000 letters cost one complaint.
  struct Case {
    std::string input;
    std::string name;
    int complaints;
  } cases[] = {
      {"abcdefghijklmnopqrst\n", "abcdefghijklmnopqrst", 0},
      {"abcdefghijklmnopqrstu\n소\n", "소", 1},
      {"가나다라마바사아자차\n", "가나다라마바사아자차", 0},
      {"가나다라마바사아자차카\n말\n", "말", 1},
      {"\n", "", 0},
      {std::string(300, 'a') + "\n" + std::string(21, 'b') + "\n철수\n", "철수", 2},
      {std::string(100000, 'a') + "\n철수\n", "철수", 1},
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", 0},  // no line end
      {"abcdefghijklmnopqrstu", "", -1},                    // too long, then input ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 40));
    Term t(c.input);
    Cowfriend g;
    // A starting value that no case expects, so the empty-name case passes only if User_talk
    // really assigns the empty string.
    std::string name = "old";
    bool ok = User_talk(*t.con, g, name);
    // -1 marks a case where the input runs out before a valid name arrives, so false is expected
    // and the name is not checked.
    if (c.complaints < 0) {
      EXPECT_FALSE(ok);
      continue;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(name, c.name);
    // Including the prompt in the needle ties each complaint to the new prompt that must follow it
    // directly.
    EXPECT_EQ(count(t.con->output(), "Sys:" + tooLong + "\n>>"), c.complaints);
  }
}

TEST(CowfriendUserTalk, KeysLeftOnTheLineBeforeThePromptAreDropped) {
  // get_char takes the first z, discard_input drops the second with its line end, and the read
  // then starts at 철수. Input on later lines survives the discard.
  Term t("zz\n철수\n");
  t.con->get_char();  // "z" taken; the rest of that line is typed ahead
  Cowfriend g;
  std::string name;
  ASSERT_TRUE(User_talk(*t.con, g, name));
  EXPECT_EQ(name, "철수");
}

TEST(CowfriendNameCheak, ConfirmationAnswersAndTheirScreens) {
  const std::string other = "Sys:둘중에 하나만 골라~ 'y' or 'n' ~\n>>";
  const std::string again = "Sys:사용할 이름을 다시 적어봐\n>>";
  // The answer is expected key by key, with blanks and line ends skipped: "xy" gives one complaint
  // for x and is then confirmed by y, and "x", an empty line and "3" give two complaints, not
  // three. Upper case counts like lower case, and n leads back to typing a name.
  struct Case {
    std::string input;
    bool confirmed;
    std::string name;
    int others, agains;
  } cases[] = {
      {"소\ny\n", true, "소", 0, 0},
      {"소\nY\n", true, "소", 0, 0},
      {"소\n  yes\n", true, "소", 0, 0},
      {"소\nn\n말\ny\n", true, "말", 0, 1},
      {"소\nN\n말\nn\n철수\ny\n", true, "철수", 0, 2},
      {"소\nxy\n", true, "소", 1, 0},
      {"소\nx\n\n3\nn\n말\ny\n", true, "말", 2, 1},
      {"소\nx\n", false, "", 1, 0},
      {"", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Term t(c.input);
    Cowfriend g;
    EXPECT_EQ(Name_cheak(*t.con, g), c.confirmed);
    std::string out = t.con->output();
    EXPECT_EQ(count(out, other), c.others);
    EXPECT_EQ(count(out, again), c.agains);
    if (!c.confirmed) continue;
    EXPECT_EQ(g.name, c.name);
    // The confirmation is asked once per name typed, never after a complaint.
    EXPECT_EQ(count(out, " 맞아? (y/n)\n>>"), c.agains + 1);
    // The final name is asked about exactly once; the names within a case differ, so earlier
    // rounds do not add to this count.
    EXPECT_EQ(count(out, "Sys:이름이 " + c.name + " 맞아? (y/n)\n>>"), 1);
  }
}

// ---- choices -----------------------------------------------------------------

TEST(CowfriendUserChoice, ComplaintsComeInOrderAndTheQuestionIsShownAgain) {
  // This text is the beginning of the next one and differs by a single dot, so counting substrings
  // could not tell them apart. The test compares whole talk rows instead.
  const std::string two = "Sys:ㅡㅡ?? 보기는 1 2 3 뿐이야..";
  const std::string three = "Sys:ㅡㅡ?? 보기는 1 2 3 뿐이야...";
  const std::string question = "1. 가  2. 나  3. 다";
  // A line of more than one byte draws the first complaint, yet its first byte is still tried as
  // the answer: "12" gives 0 after one complaint. "ab" and " 1" draw both complaints, because
  // their first byte is no choice either, and 가 does too, being two bytes long. An empty line
  // draws just the second.
  struct Case {
    std::string input;
    int result;
    std::vector<std::string> complaints;
  } cases[] = {
      {"1\n", 0, {}},
      {"2\n", 1, {}},
      {"3\n", 2, {}},
      {"12\n", 0, {two}},
      {"3x\n", 2, {two}},
      {"4\n2\n", 1, {three}},
      {"\n3\n", 2, {three}},
      {"0\n\n1\n", 0, {three, three}},
      {"ab\n1\n", 0, {two, three}},
      {"가\n2\n", 1, {two, three}},
      {" 1\n3\n", 2, {two, three}},
      {std::string(300, '2') + "\n", 1, {two}},
      {"9\n", -1, {three}},
      {"", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 20));
    Term t(c.input);
    Cowfriend g{.cs_n = 2, .fs = 5, .upb = 1, .name = "철수"};
    Sys_talk(*t.con, g, question, 0);
    EXPECT_EQ(User_choice(*t.con, g, question), c.result);
    EXPECT_EQ(t.talk_during(1000), c.complaints);
    // The question is redrawn with 0 seconds, so the complaints must be the only waits.
    EXPECT_EQ(t.clock.shots.size(), c.complaints.size());
    // Once from the call above and once more after each complaint; a line that draws both
    // complaints shows it twice more.
    EXPECT_EQ(count(t.con->output(), "Sys:" + question),
              1 + static_cast<int>(c.complaints.size()));
  }
}

TEST(CowfriendUserChoice, TheRestOfALongLineNeverAnswersTheNextQuestion) {
  // The reader keeps 19 of the 100000 digits. If the others were left in the input, the second
  // call would return 0 for a 1 instead of 2 for the 3.
  Term t(std::string(100000, '1') + "\n3\n");
  Cowfriend g;
  EXPECT_EQ(User_choice(*t.con, g, "q"), 0);
  EXPECT_EQ(User_choice(*t.con, g, "q"), 2);
  EXPECT_EQ(t.talk_during(1000),
            std::vector<std::string>{"Sys:ㅡㅡ?? 보기는 1 2 3 뿐이야.."});
}

TEST(CowfriendUserChoice, ThePromptStandsOnRow30InBrightWhite) {
  Term t("");
  Cowfriend g{.cs_n = 5, .upb = 1, .name = ""};
  Sys_talk(*t.con, g, "1. a  2. b  3. c", 0);
  // With no input the call returns -1 right after writing the prompt and without clearing, so the
  // question and the prompt are still there to examine.
  EXPECT_EQ(User_choice(*t.con, g, "1. a  2. b  3. c"), -1);
  auto screen = t.screen();
  EXPECT_EQ(row_of(screen, kTalkRow), "Sys:1. a  2. b  3. c");
  EXPECT_EQ(row_of(screen, kTalkRow + 1), ">>");
  EXPECT_EQ(t.con->color_at(0, kTalkRow + 1), con::kBrightWhite);
}

// ---- the story -----------------------------------------------------------------

std::string answers_input(const std::vector<int>& keys) {
  std::string in = "철수\ny\n";
  for (int k : keys) in += std::to_string(k) + "\n";
  return in;
}

TEST(CowfriendStory, ScreensWaitsAndScoresOfAWholeGame) {
  // One entry per wait, in order; the screen listing the three answers has no wait and so no
  // entry. The score moves with the result line, not with the cow's reaction before it: 0, then -3
  // for the laugh, then -3 + 15 = 12, 12 + 15 = 27, 27 + 20 = 47 and 47 + 15 = 62.
  struct Step {
    std::string talk;
    int ms;
    int scene;
    int score;  // kWaiting: the header without a score
  } steps[] = {
      {"Sys:지금부터 게임을 시작하지 @⊙_⊙@...", 3000, 0, kWaiting},
      {"Sys:철수! 안녕?", 3000, 0, kWaiting},
      {"Sys:곧 소가 올거야!", 3000, 0, kWaiting},
      {"Sys:그 전에 설명을 해줄게", 3000, 0, kWaiting},
      {"Sys:짠~! 위에 친밀도가 생겼지?", 3000, 0, 0},
      {"Sys:소랑 친해질수록 친밀도가 올라갈거야!", 3000, 0, 0},
      {"Sys:그리고 모든 질문은 객관식이니까 숫자로만 부탁해 ㅎㅅㅎ 젭알...", 3000, 0, 0},
      {"Sys:잘 지내봐~", 2000, 0, 0},
      {"Sys:화이팅~~!!", 2000, 0, 0},
      {"Sys:소가 다가오는중...", 3000, 0, 0},
      {"소:안녕? 난 소야! ㅎㅅㅎ", 3000, 1, 0},
      {"소:앗? 방금 날 비웃은것 같은데?", 3000, 1, 0},
      {"소:생긴걸보고 비웃다니 너 참 별로구나? ㅎㅅㅎ", 3000, 1, 0},
      {"Sys:친밀도가 3 떨어졌습니다,", 3000, 1, -3},
      {"소:여튼 만나서 반가워 철수~!!", 3000, 1, -3},
      // question 1, answer 3
      {"Sys:둘은 같이 카페에 왔다.", 3000, 2, -3},
      {"소:앗! 나 잠깐 화장실!! 아무거나 시켜주라! 여기 카드!!", 3000, 2, -3},
      {"Sys:무엇을 주문하시겠습니까?", 3000, 2, -3},
      {"소:너 뭘 쫌 아는구낭~ 바닐라 라떼♥", 3000, 2, -3},
      {"Sys:친밀도 15 증가", 3000, 2, 12},
      // question 2, answer 3
      {"Sys:음료를 마시다가 영화 이야기가 나왔다.", 3000, 3, 12},
      {"소:오! 말 나온김에 영화나 보러 가자!! 뭐 볼까?", 3000, 3, 12},
      {"Sys:어떤 영화를 선택하시겠습니까?", 3000, 3, 12},
      {"소:헐! 이거 한번 더 보고싶었는데! 너 나랑 통했어!!", 3000, 3, 12},
      {"Sys:친밀도 15 증가", 3000, 3, 27},
      // question 3, answer 1
      {"Sys:영화를 보고 나왔더니 배가고파졌다.", 3000, 4, 27},
      {"소:배고파~~ 우리 뭣좀 먹자! 뭐 먹을래?", 3000, 4, 27},
      {"Sys:뭘 먹을까요?", 3000, 4, 27},
      {"소:크,,,,, 너 뭘좀 먹을줄 아는구나!!", 3000, 4, 27},
      {"Sys:친밀도 20 증가", 3000, 4, 47},
      // question 4, answer 2
      {"Sys:슬슬 집에 갈 시간이다.", 3000, 5, 47},
      {"소:늦었는데 집에 갈까?", 3000, 5, 47},
      {"Sys:어떤 대답을 하시겠습니까?", 3000, 5, 47},
      {"소:오오오오오오오오오 펜피아 좋아 ㅠㅠㅠㅠㅠㅠㅠ", 3000, 5, 47},
      {"Sys:친밀도 15 증가", 3000, 5, 62},
      // the last result stays up three seconds more before the ending
      {"Sys:친밀도 15 증가", 3000, 5, 62},
  };
  Term t(answers_input({3, 3, 1, 2}));
  EXPECT_EQ(play(*t.con), 0);
  const auto& shots = t.clock.shots;
  // Stops here on a missing or extra wait, since the loop below indexes both lists with the same
  // counter.
  ASSERT_EQ(shots.size(), std::size(steps));
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(steps[i].talk);
    EXPECT_EQ(row_of(shots[i].screen, kTalkRow), steps[i].talk);
    EXPECT_EQ(shots[i].ms, steps[i].ms);
    EXPECT_EQ(row_of(shots[i].screen, 0), header(steps[i].score));
    EXPECT_EQ(scene_rows(shots[i].screen), picture(steps[i].scene));
  }
  // The ending is not followed by a wait, so it appears in no shot and is read from the terminal
  // itself.
  auto last = t.screen();
  EXPECT_EQ(row_of(last, 0), header(62));
  EXPECT_EQ(scene_rows(last), picture(6));
  EXPECT_EQ(row_of(last, kTalkRow), "Sys:게임끝! 최종 친밀도 = 62");
  // Counting two columns per syllable, the score's digits stand in columns 26 and 27, so this is
  // the 2 of 62.
  EXPECT_EQ(t.con->color_at(27, kTalkRow), con::kBrightGreen);  // the score
}

TEST(CowfriendStory, TheQuestionScreenShowsTheThreeAnswersAndAPrompt) {
  // The first answer takes 10 from -3, which gives the -13 in the header, and the story has moved
  // on to scene 3 when the input ends.
  Term t(answers_input({1}));  // input ends at the second question
  EXPECT_EQ(play(*t.con), 0);
  auto screen = t.screen();
  EXPECT_EQ(row_of(screen, 0), header(-13));
  EXPECT_EQ(scene_rows(screen), picture(3));
  EXPECT_EQ(row_of(screen, kTalkRow),
            "Sys:1. 어벤져스: 엔드게임  2. 베놈  3. 스파이더맨: 뉴 유니버스");
  EXPECT_EQ(row_of(screen, kTalkRow + 1), ">>");
}

TEST(CowfriendStory, TheResultLineReportsTheChangeWithoutItsSign) {
  struct Case {
    int key;
    std::string line;
    int score;
  } cases[] = {
      {1, "Sys:친밀도 10 감소", -13},
      {2, "Sys:친밀도 20 감소", -23},
      {3, "Sys:친밀도 15 증가", 12},
  };
  for (const Case& c : cases) {
    Term t(answers_input({c.key}));
    play(*t.con);
    // Without this flag a result line that never appeared would skip every check in the loop and
    // the test would pass.
    bool seen = false;
    for (const auto& shot : t.clock.shots) {
      if (row_of(shot.screen, kTalkRow) != c.line) continue;
      seen = true;
      EXPECT_EQ(row_of(shot.screen, 0), header(c.score));
    }
    EXPECT_TRUE(seen) << c.line;
  }
}

TEST(CowfriendStory, TheFinalScorePicksTheEnding) {
  // The scores lie in pairs around each limit: 62 and 52, 32 and 27, 2 and -3, -28 and -33. Each
  // ending is therefore reached through real answers.
  struct Case {
    std::vector<int> keys;
    int score;
    int scene;
  } cases[] = {
      {{3, 3, 1, 2}, 62, 6},  {{3, 3, 1, 1}, 52, 7},   {{3, 2, 1, 3}, 32, 7},
      {{3, 2, 2, 2}, 27, 8},  {{1, 1, 1, 2}, 2, 8},    {{2, 2, 1, 3}, -3, 9},
      {{1, 2, 3, 3}, -28, 9}, {{1, 1, 2, 1}, -33, 10}, {{2, 1, 3, 3}, -63, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Term t(answers_input(c.keys));
    EXPECT_EQ(play(*t.con), 0);
    auto screen = t.screen();
    EXPECT_EQ(row_of(screen, 0), header(c.score));
    EXPECT_EQ(scene_rows(screen), picture(c.scene));
    EXPECT_EQ(row_of(screen, kTalkRow),
              "Sys:게임끝! 최종 친밀도 = " + std::to_string(c.score));
  }
}

TEST(CowfriendStory, OnlyAnswers3312ReachTheBestEnding) {
  AnsTable table;
  Set_ans(table);
  // Start at the opposite extremes, so the first score computed replaces both.
  int highest = INT_MIN, lowest = INT_MAX;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          // Adds up the 81 possible games without playing them. The -3 is what the laugh costs
          // before the first question.
          int fs = -3 + table[0].score[a] + table[1].score[b] + table[2].score[c] +
                   table[3].score[d];
          highest = std::max(highest, fs);
          lowest = std::min(lowest, fs);
          // The indices count from 0, so 2, 2, 0, 1 are the typed answers 3, 3, 1, 2.
          bool route3312 = a == 2 && b == 2 && c == 0 && d == 1;
          EXPECT_EQ(ending_scene(fs) == 6, route3312) << a + 1 << b + 1 << c + 1 << d + 1;
        }
  EXPECT_EQ(highest, 62);
  EXPECT_EQ(lowest, -63);
}

TEST(CowfriendStory, EndingBoundaries) {
  // Calls ending_scene directly because not every limit can be met by playing: 62 is the only
  // final score above 60, so 61 never occurs in a game. A score exactly on a limit, such as 60,
  // 30, 0 or -30, belongs to the lower ending.
  struct Case {
    int fs, scene;
  } cases[] = {{61, 6}, {60, 7}, {31, 7}, {30, 8}, {1, 8}, {0, 9}, {-29, 9}, {-30, 10}};
  for (const Case& c : cases) EXPECT_EQ(ending_scene(c.fs), c.scene) << c.fs;
}

TEST(CowfriendStory, EndOfInputAtAnyPromptEndsTheGameAtOnce) {
  // The inputs run out at the name, at its confirmation, after a complaint there, at the second
  // question and at the fourth.
  for (std::string input :
       {"", "철수\n", "철수\nx\n", "철수\ny\n3\n", "철수\ny\n3\n3\n1\n"}) {
    SCOPED_TRACE(input);
    Term t(input);
    EXPECT_EQ(play(*t.con), 0);
    EXPECT_EQ(t.con->output().find("게임끝"), std::string::npos);
    // The prompt is still on screen, so the game stopped where it was waiting and drew nothing
    // afterwards.
    EXPECT_EQ(row_of(t.screen(), kTalkRow + 1), ">>");
  }
}

}  // namespace
}  // namespace cowfriend
