// Number guessing: the user guesses a hidden number with hints.
#pragma once

#include "console.h"

namespace guessnum {

enum class Verdict { kRight, kTooBig, kTooSmall };

// How a guess compares with the hidden number.
Verdict judge(int guess, int hidden);

// The whole game; returns the exit status.
int run(con::Console& con);

}  // namespace guessnum
