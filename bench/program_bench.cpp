// Whole programs on pipes: 50 MB of mixed junk fed to a program's standard
// input, its output read and thrown away, in megabytes of input per second
// beside `cat` on the same bytes.
//
//   build/bench/program_bench [benchmark flags] [junk_mb=N] [NAME=PATH ...]
//
// With no NAME=PATH the program is memberdesk of this build.  Programs run
// in the C.UTF-8 locale, so every byte goes through the text conversion.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// POSIX has a program declare it; glibc also does, with _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

// A fixed pseudo-random sequence, so every run gets the same junk.
struct Junk {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  unsigned next(unsigned bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<unsigned>(state % bound);
  }
};

// Hangul words in UTF-8 (what a user of a UTF-8 terminal types).
const char* const kHangulWords[] = {
    "\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98",  // a name
    "\xED\x95\x9C\xEA\xB8\x80",              // "Hangul"
    "\xEC\x84\x9C\xEC\x9A\xB8",              // a city
    "\xEB\x82\xA8",
    "\xEC\x97\xAC",  // the two genders
};
// Numbers, never one that reads as 0 (the menus' way out).
const char* const kNumbers[] = {"1",  "2",  "3",  "4",      "5",           "7",  "9",
                                "42", "-3", "+8", "123456", "99999999999", "3x", "2 1"};
const char* const kSigns[] = {"!@#$%^&*()", "-", "+", "--5", "?", ".,;:", "~`|\\"};

void add_word(Junk& junk, std::string& line) {
  switch (junk.next(10)) {
    case 0:
    case 1:
    case 2: {
      unsigned n = 1 + junk.next(12);
      for (unsigned i = 0; i < n; ++i)
        line.push_back(static_cast<char>('a' + junk.next(26)));
      break;
    }
    case 3:
    case 4: line += kHangulWords[junk.next(std::size(kHangulWords))]; break;
    case 5: {  // bytes that are not UTF-8
      unsigned n = 1 + junk.next(6);
      for (unsigned i = 0; i < n; ++i)
        line.push_back(static_cast<char>(0x80 + junk.next(0x80)));
      break;
    }
    case 6: line += kSigns[junk.next(std::size(kSigns))]; break;
    case 7: line += kNumbers[junk.next(std::size(kNumbers))]; break;
    case 8: line += "\t "; break;
    default: {
      unsigned n = 1 + junk.next(6);
      for (unsigned i = 0; i < n; ++i)
        line.push_back(static_cast<char>('A' + junk.next(26)));
    }
  }
}

std::string mixed_junk(std::size_t bytes) {
  Junk junk;
  std::string text;
  text.reserve(bytes + 4096);
  while (text.size() < bytes) {
    std::string line;
    if (junk.next(50) == 0) {
      line.assign(1000 + junk.next(3000), static_cast<char>('a' + junk.next(26)));
    } else {
      unsigned words = 1 + junk.next(4);
      for (unsigned w = 0; w < words; ++w) {
        if (w > 0) line.push_back(' ');
        add_word(junk, line);
      }
    }
    text += line;
    text += junk.next(10) == 0 ? "\r\n" : "\n";
  }
  return text;
}

std::size_t g_junk_mb = 50;

const std::string& junk_input() {
  static const std::string text = mixed_junk(g_junk_mb << 20);
  return text;
}

std::vector<char*> utf8_environment(std::vector<std::string>& storage) {
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANG=", 5) != 0) {
      storage.emplace_back(*e);
    }
  }
  storage.emplace_back("LC_ALL=C.UTF-8");
  std::vector<char*> env;
  env.reserve(storage.size() + 1);
  for (std::string& s : storage) env.push_back(s.data());
  env.push_back(nullptr);
  return env;
}

struct Run {
  bool ok = false;
  std::size_t output_bytes = 0;
  std::string failure;
};

// A pipe whose ends close in the spawned program (which gets copies on its
// standard input and output): pipe and FD_CLOEXEC, as macOS has no pipe2.
bool cloexec_pipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) return false;
  }
  return true;
}

// Runs the program with the input on a pipe and drains its output pipe.
Run run_on_pipes(const std::string& path, const std::string& input) {
  Run run;
  int in[2], out[2];
  if (!cloexec_pipe(in) || !cloexec_pipe(out)) {
    run.failure = "pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> storage;
  std::vector<char*> env = utf8_environment(storage);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    run.failure = "cannot start " + path;
    return run;
  }
  bool all_taken = true;
  std::thread feeder([&] {
    const char* p = input.data();
    std::size_t left = input.size();
    while (left > 0) {
      ssize_t n = write(in[1], p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        all_taken = false;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    close(in[1]);
  });
  static char buf[1 << 16];
  for (;;) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output_bytes += static_cast<std::size_t>(n);
  }
  close(out[0]);
  feeder.join();
  int status = 0;
  waitpid(pid, &status, 0);
  if (!all_taken) {
    run.failure = "the program ended before its input did";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.failure = "the program failed";
  } else {
    run.ok = true;
  }
  return run;
}

void BM_OnPipes(benchmark::State& state, const std::string& path) {
  const std::string& input = junk_input();
  std::size_t output = 0;
  for (auto _ : state) {
    Run run = run_on_pipes(path, input);
    if (!run.ok) {
      state.SkipWithError(run.failure.c_str());
      return;
    }
    output = run.output_bytes;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["output_MB"] = static_cast<double>(output) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  (void)std::signal(SIGPIPE, SIG_IGN);  // a program that leaves early is reported
  benchmark::Initialize(&argc, argv);
  std::vector<std::pair<std::string, std::string>> programs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      (void)std::fprintf(stderr,
                         "usage: %s [benchmark flags] [junk_mb=N] [NAME=PATH ...]\n",
                         argv[0]);
      return 2;
    }
    if (arg.substr(0, eq) == "junk_mb") {
      g_junk_mb = std::strtoul(arg.c_str() + eq + 1, nullptr, 10);
    } else {
      programs.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
  }
  if (programs.empty()) programs.emplace_back("memberdesk", BENCH_BIN_DIR "/memberdesk");
  benchmark::RegisterBenchmark("cat", BM_OnPipes, std::string("cat"))
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  for (const auto& [name, path] : programs) {
    benchmark::RegisterBenchmark(name.c_str(), BM_OnPipes, path)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
