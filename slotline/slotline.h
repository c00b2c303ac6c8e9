// The slot-line game: eleven rows of five digits scroll upward; the player
// stops the five columns with the space bar and the middle row is scored.
// A display thread and a key thread share one Slotline.
#pragma once

#include <array>
#include <mutex>
#include <string>

#include "console.h"

namespace slotline {

constexpr int kRows = 11;
constexpr int kCols = 5;
constexpr int kPayRow = 5;
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 7;

// One row of slot_digits seen from a start offset: element j is
// slot_digits[row][start + j].
struct RowView {
  int row = 0;
  int start = 0;
};

struct Slotline {
  std::array<std::array<int, kCols>, kRows> slot_digits{};
  std::array<RowView, kRows> row_view{};  // screen row r shows view r
  std::array<std::array<int, kCols>, kRows> stopped_digits{};
  int stop_count = 0;  // columns 0 .. stop_count - 1 are stopped
  char typed_char = 0;
  int level = 0;
  int chances = 0;  // lines still to play, the current one included
  int total_score = 0;
  double skill_score = 0;
  // Held for a whole press and for a display pass, so that neither ever
  // sees the other half done; it also guards the end flags.
  std::mutex lock;
};

// ---- level table ------------------------------------------------------
int chances_for(int level);
int pause_ms(int level);

// ---- the board ----------------------------------------------------------
int view_digit(const Slotline& g, int r, int j);
// The digit the screen shows at row r, column c.
int shown_digit(const Slotline& g, int r, int c);
void new_line(Slotline& g, con::Console& con);
void spin_rows(Slotline& g);

// ---- scoring -----------------------------------------------------------
int pair_bonus(int a, int n);
int line_score(const Slotline& g);
void update_skill(Slotline& g);

// ---- keys ----------------------------------------------------------------
void stop_column(Slotline& g, con::Console& con);
// What one key (or con::kEof) does to the game.
void take_key(Slotline& g, con::Console& con, int key);
bool game_over(const Slotline& g);

// ---- the screen ----------------------------------------------------------
// Appends the rule that frames the pay line.
void draw_separator(std::string& frame);
void draw_board(const Slotline& g, con::Console& con);
void show_scores(const Slotline& g, con::Console& con);

// ---- the run ---------------------------------------------------------------
// The rules, then the difficulty prompt until a level is accepted.  False
// when input ended first.
bool read_level(Slotline& g, con::Console& con);
void display_thread(Slotline& g, con::Console& con);
void key_thread(Slotline& g, con::Console& con);
// The whole program; the exit status.
int run(con::Console& con, Slotline& g);

}  // namespace slotline
