// The command line every program answers.
//
// The programs are started without arguments.  Besides that they know two
// options, as any well-behaved command does: --help prints a short usage in
// Korean, --version the program's name and the project's version.  Anything
// else is refused with one line on standard error and status 2.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "console.h"

namespace con {

// What a program says about itself in --help, as CP949 text.
struct ProgramHelp {
  std::string_view name;        // the command, e.g. "guessnum"
  std::string_view summary;     // one line: what the program is
  std::string_view body;        // how to use it: paragraphs, keys, rules
  std::string_view files = {};  // "  book.txt  ..." lines, or none
};

// What the command line asks for.
enum class ArgsAction { kRun, kHelp, kVersion, kRefuse };

struct ArgsReading {
  ArgsAction action;
  std::string_view offending;  // the refused argument (kRefuse only)
};

// No arguments: run.  Only --help and --version: the first of them.  Any
// other argument: refuse the first such one.
ArgsReading read_args(int argc, const char* const* argv);

// The full --help text (CP949): usage line, summary, body, options, the
// files written and the environment honoured.
std::string help_text(const ProgramHelp& help);

// The --version line (CP949): name, package and version.
std::string version_text(std::string_view name);

// The refusal line for standard error, already in the user's encoding: the
// argument is shown as typed, with control bytes made visible as "?" so the
// complaint stays one line.
std::string refusal_line(std::string_view name, std::string_view argument);

// Value of answer_args when the program should go on and run.
constexpr int kRunProgram = -1;

// Answers the command line before the program starts: help and version go
// through the console, a refusal to error_out.  Returns kRunProgram when
// there were no arguments, otherwise the exit status (0, or 2 on refusal).
int answer_args(Console& con, const ProgramHelp& help, int argc, const char* const* argv,
                std::FILE* error_out = stderr);

}  // namespace con
