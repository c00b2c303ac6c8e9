// The command line every program answers: --help, --version, and a refusal
// of anything else.  Literals here are CP949, as in the programs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "args.h"
#include "console.h"

namespace {

constexpr con::ProgramHelp kDemo = {
    .name = "demo",
    .summary = "시험용 프로그램",
    .body = "수를 입력하면 답합니다.\n",
    .files = "",
};

// What one call of answer_args did: its result, what went to the console
// and what went to standard error.
struct Answer {
  int status;
  std::string console;
  std::string error;
};

Answer answer(const con::ProgramHelp& help, std::vector<const char*> args) {
  args.insert(args.begin(), help.name.data());
  std::FILE* error = std::tmpfile();
  EXPECT_NE(error, nullptr);
  auto c = con::Console::memory("");
  int status = con::answer_args(*c, help, static_cast<int>(args.size()), args.data(),
                                error);
  std::rewind(error);
  std::string written;
  char buf[512];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, error)) > 0;)
    written.append(buf, n);
  EXPECT_EQ(std::fclose(error), 0);
  return {status, c->output(), written};
}

const std::string kVersionLine = "demo (" CONSOLE_PROGRAMS_PACKAGE
                                 ") " CONSOLE_PROGRAMS_VERSION "\n";

enum class Shows { kNothing, kHelp, kVersion, kRefusal };

struct ArgsCase {
  std::vector<const char*> args;
  int status;
  Shows shows;
  const char* refused;  // the argument the refusal names
};

TEST(AnswerArgs, HelpVersionRefusalOrRun) {
  const ArgsCase cases[] = {
      {{}, con::kRunProgram, Shows::kNothing, nullptr},
      {{"--help"}, 0, Shows::kHelp, nullptr},
      {{"--version"}, 0, Shows::kVersion, nullptr},
      {{"--frobnicate"}, 2, Shows::kRefusal, "--frobnicate"},
      {{"hello"}, 2, Shows::kRefusal, "hello"},
      {{"-h"}, 2, Shows::kRefusal, "-h"},
      {{"--help=all"}, 2, Shows::kRefusal, "--help=all"},
      {{""}, 2, Shows::kRefusal, ""},
      // Several known options: the first one answers.
      {{"--version", "--help"}, 0, Shows::kVersion, nullptr},
      // Any unknown word refuses the whole line, wherever it stands.
      {{"--help", "extra"}, 2, Shows::kRefusal, "extra"},
      {{"한글"}, 2, Shows::kRefusal, nullptr},
  };
  for (const ArgsCase& tc : cases) {
    std::string label = tc.args.empty() ? "(none)" : tc.args[0];
    Answer a = answer(kDemo, tc.args);
    EXPECT_EQ(a.status, tc.status) << label;
    switch (tc.shows) {
      case Shows::kNothing:
        EXPECT_EQ(a.console, "") << label;
        EXPECT_EQ(a.error, "") << label;
        break;
      case Shows::kHelp:
        EXPECT_EQ(a.console, con::help_text(kDemo)) << label;
        EXPECT_EQ(a.error, "") << label;
        break;
      case Shows::kVersion:
        EXPECT_EQ(a.console, kVersionLine) << label;
        EXPECT_EQ(a.error, "") << label;
        break;
      case Shows::kRefusal:
        EXPECT_EQ(a.console, "") << label;
        EXPECT_EQ(a.error.find('\n'), a.error.size() - 1) << label;
        EXPECT_EQ(a.error.rfind("demo: '", 0), 0u) << a.error;
        if (tc.refused != nullptr) {
          EXPECT_NE(a.error.find("'" + std::string(tc.refused) + "'"), std::string::npos)
              << a.error;
        }
        EXPECT_NE(a.error.find("demo --help"), std::string::npos) << a.error;
        break;
    }
  }
}

TEST(AnswerArgs, RefusalShowsTheArgumentAsTypedOnOneLine) {
  // The argument comes in the user's encoding and is not converted again.
  Answer typed = answer(kDemo, {"\xed\x95\x9c"});  // U+D55C in UTF-8
  EXPECT_NE(typed.error.find("'\xed\x95\x9c'"), std::string::npos);
  // Control bytes would break the line or drive the terminal.
  Answer hostile = answer(kDemo, {"a\nb\x1b[2Jc\x7f"});
  EXPECT_NE(hostile.error.find("'a?b?[2Jc?'"), std::string::npos) << hostile.error;
  EXPECT_EQ(hostile.error.find('\n'), hostile.error.size() - 1);
}

TEST(HelpText, UsageSummaryBodyOptionsAndEnvironment) {
  std::string help = con::help_text(kDemo);
  EXPECT_EQ(help.rfind("사용법: demo [--help | --version]\n시험용 프로그램\n\n"
                       "수를 입력하면 답합니다.\n\n옵션:\n",
                       0),
            0u)
      << help;
  for (const char* word : {"--help", "--version", "환경:", "NO_COLOR"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  // The environment is the platform's own: Windows has no locale variables
  // and no terminal description, and takes the encoding of pipes and files
  // from its ANSI code page.
#ifdef _WIN32
  EXPECT_NE(help.find("ANSI 코드 페이지"), std::string::npos) << help;
  for (const char* word : {"LANG", "LC_ALL", "TERM"}) {
    EXPECT_EQ(help.find(word), std::string::npos) << word;
  }
#else
  for (const char* word : {"LANG", "LC_ALL", "TERM"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(help.find("코드 페이지"), std::string::npos) << help;
#endif
  // Only a program that writes a file has a files section.
  EXPECT_EQ(help.find("파일:"), std::string::npos);
  con::ProgramHelp with_file = kDemo;
  with_file.files = "  book.txt    항목을 덧붙입니다.\n";
  std::string help_with_file = con::help_text(with_file);
  EXPECT_NE(help_with_file.find("\n파일:\n  book.txt    항목을 덧붙입니다.\n"),
            std::string::npos)
      << help_with_file;
}

}  // namespace
