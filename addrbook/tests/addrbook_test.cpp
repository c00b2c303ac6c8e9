/*
 * Checks the address book at two levels: the field rules called directly, and whole runs fed from
 * a string. A whole run goes through run_with, which returns the exit status and the screen text,
 * while book() reads back what reached the disk. The fixture moves the process into a temporary
 * directory, because the program opens "book.txt" by relative name. Screen text is compared with
 * plain CP949 literals, Hangul in the book with u8 literals.
 */
#include "addrbook/addrbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace addrbook {
namespace {

namespace fs = std::filesystem;

// The book is written in the user's encoding: the tests run as a UTF-8 user
// (on Windows the ANSI code page decides; the tests run under one that is
// not Korean).
class Utf8User : public ::testing::Environment {
 public:
#ifndef _WIN32
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the tests run on one thread.
  void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
#endif
};
// Initialising this constant registers the environment before the tests start; its value is never
// read. GoogleTest takes ownership of the object and deletes it.
const auto* const kUtf8 = ::testing::AddGlobalTestEnvironment(new Utf8User);

// A u8 literal has type char8_t in C++20 and does not convert to std::string; viewing its bytes as
// char is allowed.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The book is a text file, its line ends the platform's: on Windows every
// line ends in CR LF.  The book's text with each line end as "\n".
std::string lines_of_text_file(const std::string& bytes) {
#ifdef _WIN32
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
      ADD_FAILURE() << "a line end without CR: " << bytes;
    // Only a CR directly before LF goes; a lone CR stays and shows up in the comparison.
    // "a\r\nb\rc" becomes "a\nb\rc".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
#else
  return bytes;
#endif
}

// An empty path means failure, which SetUp turns into a failed test.
fs::path fresh_directory() {
#ifdef _WIN32
  char name[] = "addrbook_test_XXXXXX";
  if (_mktemp_s(name, sizeof name) != 0) return {};
  fs::path dir = fs::temp_directory_path() / name;
  // create_directory returns false for a directory that already exists, so one left by another run
  // is not reused.
  return fs::create_directory(dir) ? dir : fs::path();
#else
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/addrbook_test_XXXXXX";
  return mkdtemp(pattern) ? fs::path(pattern) : fs::path();
#endif
}

// Each test runs in a fresh directory of its own, as a user would run the
// program where "book.txt" should go.
class AddrBook : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the assertion below, because GoogleTest calls TearDown even after a fatal
    // failure in SetUp.
    home_ = fs::current_path();
    dir_ = fresh_directory();
    ASSERT_FALSE(dir_.empty());
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the directory before deleting it; Windows refuses to remove a process's current
    // directory.
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  // A missing book gives nullopt and an empty one gives "", a difference several tests rest on.
  // Binary mode keeps the CRs for lines_of_text_file to check.
  std::optional<std::string> book() const {
    std::ifstream in(dir_ / "book.txt", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return lines_of_text_file(all.str());
  }
  struct Run {
    int status;
    std::string screen;
  };
  Run run_with(const std::string& input) {
    auto con = con::Console::memory(input);
    int status = run(*con);
    return {status, con->output()};
  }

  fs::path home_;
  fs::path dir_;
};

// Ends in two newlines: one from the program's text and one added by Console::line.
const std::string kHint = "\n종료를 원하시면 'end'를 입력해주세요.\n\n";

// ---- rules ---------------------------------------------------------------

TEST(AddrBookRules, PhoneIsElevenBytesOfAnything) {
  // Length is counted in CP949 bytes, so five Hangul syllables and a digit make 5 * 2 + 1 = 11 and
  // pass, while "010-1234-5678" has 13 and fails.
  const std::pair<const char*, bool> cases[] = {
      {"01012345678", true}, {"010-1234-5678", false},
      {"0101234567", false}, {"", false},
      {"가나다라마1", true}, {"가나다라마", false},
      {"010 123 456", true}, {"010 1234 5678", false},
      {"abcdefghijk", true}, {"01012345678 ", false},
  };
  for (const auto& [phone, ok] : cases) EXPECT_EQ(phone_ok(phone), ok) << phone;
}

TEST(AddrBookRules, EmailNeedsExactlyTwoMarks) {
  const std::pair<const char*, bool> cases[] = {
      {"a@b.c", true},    {"a.b@c.d", false}, {"abc", false}, {"", false},
      {"a@@b", true},     {"a..b", true},     {"@.", true},   {"a@b", false},
      {"홍@길.동", true}, {"a@b.c.", false},
  };
  for (const auto& [email, ok] : cases) EXPECT_EQ(email_ok(email), ok) << email;
}

TEST(AddrBookRules, LongLinesAreCutAtTheBufferBetweenCharacters) {
  const std::string ten_hangul = "가나다라마바사아자차";  // 20 bytes
  // A buffer of 20 keeps at most 19 bytes. Ten syllables fill 20, so the tenth would be split and
  // nine (18 bytes) remain; with "a" in front, the same nine end exactly at 1 + 18 = 19.
  struct Case {
    std::string line;
    std::size_t buffer;
    std::string kept;
  } cases[] = {
      {"abc", 20, "abc"},
      {std::string(19, 'x'), 20, std::string(19, 'x')},
      {std::string(20, 'x'), 20, std::string(19, 'x')},
      {ten_hangul, 20, "가나다라마바사아자"},
      {"a" + ten_hangul, 20, "a가나다라마바사아자"},
      {std::string(80, 'n'), 80, std::string(79, 'n')},
      {"", 80, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_buffer(c.line, c.buffer), c.kept) << c.line;
}

TEST(AddrBookRules, OnlyTheExactWordEndStops) {
  // An empty line counts as a name and gives 1; only input with no line at all gives kInputEnded.
  // The prompt is written in either case.
  const std::pair<const char*, int> cases[] = {
      {"end\n", 0},  {"End\n", 1}, {"END\n", 1},    {" end\n", 1},
      {"end \n", 1}, {"\n", 1},    {"ending\n", 1}, {"", kInputEnded},
  };
  for (const auto& [input, expected] : cases) {
    auto con = con::Console::memory(input);
    std::string name = "old";
    EXPECT_EQ(enter_name(*con, name, 4), expected) << input;
    EXPECT_EQ(con->output(), "이름[4] : ");
  }
}

// ---- whole runs -----------------------------------------------------------

const std::string kTwoEntries =
    "2\n"
    "홍길동\n01012345678\nhong@mail.com\n친구\n"
    "김철수\n010-9876-5432\n01098765432\n\nkim.x.y@z\nkim@x.kr\n\n";

// The second entry takes every retry path: a phone of 13 bytes, then an empty address with no
// marks and "kim.x.y@z" with three. Typed input is not echoed to the memory console, so prompts
// follow one another on one line.
TEST_F(AddrBook, TwoEntriesAreShownAndAppended) {
  Run r = run_with(kTwoEntries);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen, "입력 수 : " + kHint +
                          "이름[0] : 번호[0] : 메일[0] : 비고[0] : " + kHint +
                          "이름[1] : 번호[1] : 잘못 입력하셨습니다.\n"
                          "번호[1] : 메일[1] : 유효하지 않은 이메일 주소입니다.\n"
                          "메일[1] : 유효하지 않은 이메일 주소입니다.\n"
                          "메일[1] : 비고[1] : "
                          "\n---------저장[0]----------\n"
                          "name [0] : 홍길동\nphone[0] : 01012345678\n"
                          "email[0] : hong@mail.com\nnote [0] : 친구\n"
                          "\n---------저장[1]----------\n"
                          "name [1] : 김철수\nphone[1] : 01098765432\n"
                          "email[1] : kim@x.kr\nnote [1] : \n");
  EXPECT_EQ(book(), utf8(u8"\nname [0] : 홍길동\nphone[0] : 01012345678\n"
                         u8"email[0] : hong@mail.com\nnote [0] : 친구\n"
                         u8"\nname [1] : 김철수\nphone[1] : 01098765432\n"
                         u8"email[1] : kim@x.kr\nnote [1] : \n"));
}

TEST_F(AddrBook, SecondRunAppendsFromIndexZeroAndKeepsEarlierText) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // first run appends. Text mode gives it the platform's line ends, as book() expects.
  std::ofstream(dir_ / "book.txt") << "earlier line\n";
  const std::string input = "2\nA\n01011112222\na@b.c\nn1\nB\n01033334444\nb@c.d\nn2\n";
  ASSERT_EQ(run_with(input).status, 0);
  ASSERT_EQ(run_with(input).status, 0);
  const std::string blocks =
      "\nname [0] : A\nphone[0] : 01011112222\nemail[0] : a@b.c\nnote [0] : n1\n"
      "\nname [1] : B\nphone[1] : 01033334444\nemail[1] : b@c.d\nnote [1] : n2\n";
  EXPECT_EQ(book(), "earlier line\n" + blocks + blocks);
}

TEST_F(AddrBook, StopWordAtTheFirstNameSavesNothing) {
  Run r = run_with("3\nend\nshould not be read\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen, "입력 수 : " + kHint + "이름[0] : ");
  EXPECT_EQ(book(), "");  // created, nothing appended
}

// "End" is an ordinary name because the stop word is matched by exact case; the later "end" stops
// at index 1, and entry 0 is still saved.
TEST_F(AddrBook, StopWordLaterKeepsTheEntriesBeforeIt) {
  Run r = run_with("3\nEnd\n01012345678\na@b.c\n\nend\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.screen.ends_with(kHint + "이름[1] : "
                                         "\n---------저장[0]----------\n"
                                         "name [0] : End\nphone[0] : 01012345678\n"
                                         "email[0] : a@b.c\nnote [0] : \n"))
      << r.screen;
  EXPECT_EQ(book(),
            "\nname [0] : End\nphone[0] : 01012345678\n"
            "email[0] : a@b.c\nnote [0] : \n");
}

TEST_F(AddrBook, CountZeroCreatesTheBookAndAsksNothing) {
  Run r = run_with("0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen, "입력 수 : ");
  EXPECT_EQ(book(), "");
}

TEST_F(AddrBook, CountPromptWaitsForANumberAndDropsTheRestOfItsLine) {
  const std::string big(100 * 1024, 'x');
  // "abc 5" is refused and its 5 dropped with the line, then the long line is refused too. Blank
  // lines are skipped without a message, and "1xyz 7" yields 1, which makes two complaints and
  // three prompts.
  Run r = run_with("abc 5\n" + big + "\n\n   \n1xyz 7\nend\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen,
            "입력 수 : 숫자를 입력해 주세요.\n"
            "입력 수 : 숫자를 입력해 주세요.\n입력 수 : " +
                kHint + "이름[0] : ");
}

TEST_F(AddrBook, CountThatCannotBeAllocatedEndsWithStatusOne) {
  // The run stops before save is reached, so the book is not even created and the "name" line is
  // never asked for. Negative counts are refused before the conversion to an unsigned size, where
  // they would turn huge.
  for (const char* count : {"-1", "-2147483648", "99999999999"}) {
    Run r = run_with(std::string(count) + "\nname\n");
    EXPECT_EQ(r.status, 1) << count;
    EXPECT_EQ(r.screen, "입력 수 : 메모리가 부족합니다!\n") << count;
    EXPECT_FALSE(book()) << count;
  }
}

TEST_F(AddrBook, BookThatCannotBeOpenedIsReportedAfterTheEntries) {
  // A directory under the book's name makes opening it for appending fail, whatever rights the
  // user running the tests has.
  fs::create_directory(dir_ / "book.txt");
  Run r = run_with("1\nA\n01011112222\na@b.c\nn\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(r.screen.ends_with(
      "\n---------저장[0]----------\nname [0] : A\nphone[0] : 01011112222\n"
      "email[0] : a@b.c\nnote [0] : n\n"
      "book.txt 파일을 열 수 없어 저장하지 못했습니다.\n"))
      << r.screen;
}

TEST_F(AddrBook, EndOfInputKeepsTheFinishedEntriesOnly) {
  const std::string first = "3\nA\n01011112222\na@b.c\nn\n";
  const std::string saved =
      "\nname [0] : A\nphone[0] : 01011112222\nemail[0] : a@b.c\nnote [0] : n\n";
  // Each remainder ends the input at a different point of the second entry: before the name,
  // before the phone, after a rejected phone or address, or before the note. That entry is dropped
  // each time, and the status stays 0.
  for (const std::string rest : {"", "B", "B\n", "B\n0101111\n", "B\n01033334444\nbad",
                                 "B\n01033334444\nb@c.d\n"}) {
    // The program appends, so without this the blocks of earlier rounds would pile up and the
    // comparison would fail.
    fs::remove(dir_ / "book.txt");
    Run r = run_with(first + rest);
    EXPECT_EQ(r.status, 0) << rest;
    EXPECT_TRUE(
        r.screen.ends_with(" : \n---------저장[0]----------\n"
                           "name [0] : A\nphone[0] : 01011112222\n"
                           "email[0] : a@b.c\nnote [0] : n\n"))
        << rest << r.screen;
    EXPECT_EQ(book(), saved) << rest;
  }
}

// Unlike a count of 0, which goes on to save an empty table and creates the book, a missing count
// returns before save. "abc" is refused first, and the second prompt then meets the end.
TEST_F(AddrBook, EndOfInputBeforeACountLeavesNoBook) {
  for (const char* input : {"", "\n\n", "abc\n"}) {
    Run r = run_with(input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_FALSE(book()) << input;
  }
}

TEST_F(AddrBook, LongLinesAreCutAndNeverPassThePhoneRule) {
  const std::string big(100 * 1024, '7');
  // The long phone is cut to 19 bytes, still not 11, so cutting cannot turn it into a valid
  // number. The same digits as an address hold no marks and are refused, while as a note they are
  // accepted and cut to 79.
  Run r = run_with("1\n" + std::string(30, 'N') + "가\n" + big + "\n" + "01012345678\n" +
                   big + "\nme@x.y\n" + big + "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(book(), "\nname [0] : " + std::string(19, 'N') +
                        "\nphone[0] : 01012345678\nemail[0] : me@x.y\n"
                        "note [0] : " +
                        std::string(79, '7') + "\n");
  EXPECT_NE(r.screen.find("번호[0] : 잘못 입력하셨습니다.\n번호[0] : 메일[0] : "
                          "유효하지 않은 이메일 주소입니다.\n메일[0] : 비고[0] : "),
            std::string::npos)
      << r.screen;
}

// The phone has 11 bytes in CP949 but would have 16 in UTF-8, so it passes only because the rule
// runs before the text is converted for the book.
TEST_F(AddrBook, HangulNameCutBetweenSyllablesIsWrittenAsText) {
  Run r = run_with("1\n가나다라마바사아자차\n가나다라마1\n홍@길.동\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(book(), utf8(u8"\nname [0] : 가나다라마바사아자\nphone[0] : 가나다라마1\n"
                         u8"email[0] : 홍@길.동\nnote [0] : \n"));
}

}  // namespace
}  // namespace addrbook
