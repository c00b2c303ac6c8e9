#include "args.h"

#include "platform.h"

// The project's name and version come from the build (one place: the
// project() line of the top CMakeLists.txt).
#ifndef CONSOLE_PROGRAMS_VERSION
#error "CONSOLE_PROGRAMS_VERSION must be defined by the build"
#endif
#ifndef CONSOLE_PROGRAMS_PACKAGE
#error "CONSOLE_PROGRAMS_PACKAGE must be defined by the build"
#endif

namespace con {

namespace {

constexpr std::string_view kOptions =
    "옵션:\n"
    "  --help     이 도움말을 보여 주고 끝냅니다\n"
    "  --version  프로그램 이름과 버전을 보여 주고 끝냅니다\n";

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Standard error bypasses the console: the complaint is not the program's
// output and must reach the user even when that output is a pipe.
// A failure there cannot be told anywhere else.
void write_unbuffered(std::FILE* out, std::string_view bytes) {
  (void)std::fwrite(bytes.data(), 1, bytes.size(), out);
  (void)std::fflush(out);
}

}  // namespace

ArgsReading read_args(int argc, const char* const* argv) {
  ArgsReading first_known{ArgsAction::kRun, {}};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    ArgsAction action = arg == "--help"      ? ArgsAction::kHelp
                        : arg == "--version" ? ArgsAction::kVersion
                                             : ArgsAction::kRefuse;
    if (action == ArgsAction::kRefuse) return {ArgsAction::kRefuse, arg};
    if (first_known.action == ArgsAction::kRun) first_known.action = action;
  }
  return first_known;
}

std::string help_text(const ProgramHelp& help) {
  std::string text = "사용법: ";
  text.append(help.name);
  text += " [--help | --version]\n";
  text.append(help.summary);
  text += "\n\n";
  text.append(help.body);
  text += "\n";
  text.append(kOptions);
  if (!help.files.empty()) {
    text += "\n파일:\n";
    text.append(help.files);
  }
  text += "\n";
  text.append(platform::environment_help());
  return text;
}

std::string version_text(std::string_view name) {
  std::string text(name);
  text += " (" CONSOLE_PROGRAMS_PACKAGE ") " CONSOLE_PROGRAMS_VERSION "\n";
  return text;
}

namespace {

// Control bytes would break the line or drive the terminal.
std::string shown_argument(std::string_view argument) {
  std::string shown(argument);
  for (char& c : shown) {
    if (is_control(static_cast<unsigned char>(c))) c = '?';
  }
  return shown;
}

// The refusal's words before and after the argument, CP949.
std::string refusal_before(std::string_view name) { return std::string(name) + ": '"; }

std::string refusal_after(std::string_view name) {
  return "': 알 수 없는 인자입니다. 사용법은 '" + std::string(name) +
         " --help'로 보십시오.\n";
}

// The refusal for a standard error the backend writes itself (Windows: a
// console takes UTF-16, a pipe the user's encoding with "\n" line ends):
// all of it CP949, the argument converted from the system's encoding.
bool refuse_through_backend(std::string_view name, std::string_view argument) {
  return platform::write_error_line(
      refusal_before(name) + shown_argument(platform::argument_to_cp949(argument)) +
      refusal_after(name));
}

}  // namespace

std::string refusal_line(std::string_view name, std::string_view argument) {
  // The argument arrives in the user's encoding already; only the words
  // around it are converted.
  return to_user_encoding(refusal_before(name)) + shown_argument(argument) +
         to_user_encoding(refusal_after(name));
}

int answer_args(Console& con, const ProgramHelp& help, int argc, const char* const* argv,
                std::FILE* error_out) {
  ArgsReading reading = read_args(argc, argv);
  switch (reading.action) {
    case ArgsAction::kRun: return kRunProgram;
    case ArgsAction::kHelp:
      con.write(help_text(help));
      con.OUT();
      return 0;
    case ArgsAction::kVersion:
      con.write(version_text(help.name));
      con.OUT();
      return 0;
    case ArgsAction::kRefuse:
      if (error_out != stderr || !refuse_through_backend(help.name, reading.offending)) {
        write_unbuffered(error_out, refusal_line(help.name, reading.offending));
      }
      return 2;
  }
  return kRunProgram;
}

}  // namespace con
