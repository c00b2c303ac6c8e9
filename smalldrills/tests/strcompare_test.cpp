#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "strcompare.h"

namespace {

using strcompare::my_strcmp;

TEST(MyStrcmp, DifferenceOfTheFirstDifferingSignedBytes) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  // "가" is 0xB0 0xA1 in CP949; 0xB0 as a signed byte is -80.
  const Case cases[] = {
      {"abc", "abc", 0},     {"", "", 0},           {"abc", "abd", -1},
      {"abd", "abc", 1},     {"abc", "abcd", -100}, {"A", "a", -32},
      {"가", "a", -80 - 97}, {"가", "", -80},       {"ab", "ab가", 80},
  };
  for (const Case& c : cases)
    EXPECT_EQ(my_strcmp(c.a, c.b), c.result) << '"' << c.a << "\" vs \"" << c.b << '"';
}

TEST(DropSplitCharacter, KeepsOnlyWholeCharacters) {
  struct Case {
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {"ab", "ab"},
      {"가나", "가나"},
      {"a가", "a가"},
      {std::string("가") + "\xB3", "가"},  // first byte of "나" alone
      {std::string("a\xB0"), "a"},
  };
  for (const Case& c : cases) {
    std::string buf = c.text;
    strcompare::drop_split_character(buf.data());
    // The text ends at the NUL drop_split_character wrote.
    // NOLINTNEXTLINE(readability-redundant-string-cstr)
    EXPECT_EQ(std::string(buf.c_str()), c.kept);
  }
}

const std::string P1 = "첫 번째 비교할 문자열 입력 : ";
const std::string P2 = "두 번째 비교할 문자열 입력 : ";
const std::string EQUAL = "두 문자열이 같습니다.\n";

std::string pause_text() {
  auto con = con::Console::memory("");
  con->platform_pause();
  return con->output();
}

std::string greater(const std::string& s) { return s + "가 더 큽니다.\n"; }

struct Dialogue {
  const char* name;
  std::string input;
  std::string verdict;
};

void PrintTo(const Dialogue& d, std::ostream* os) { *os << d.name; }

class StrcompareDialogue : public testing::TestWithParam<Dialogue> {};

TEST_P(StrcompareDialogue, NamesTheGreaterLineThenPauses) {
  const Dialogue& d = GetParam();
  auto con = con::Console::memory(d.input);
  EXPECT_EQ(strcompare::run(*con), 0);
  EXPECT_EQ(con->output(), P1 + P2 + d.verdict + pause_text());
}

const std::string a99(99, 'a');
std::string ga(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "가";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrcompareDialogue,
    testing::Values(
        Dialogue{"EqualLines", "abc\nabc\n", EQUAL},
        Dialogue{"TwoEmptyLines", "\n\n", EQUAL},
        Dialogue{"BlanksArePartOfTheLine", " a b \n a b \n", EQUAL},
        Dialogue{"TrailingBlankMakesItLonger", "ab\nab \n", greater("ab ")},
        Dialogue{"SecondGreater", "abc\nabd\n", greater("abd")},
        Dialogue{"FirstGreater", "abd\nabc\n", greater("abd")},
        Dialogue{"LongerGreater", "abc\nabcd\n", greater("abcd")},
        Dialogue{"AsciiBeatsHangul", "안녕\nhello\n", greater("hello")},
        Dialogue{"EmptyBeatsHangul", "안녕\n\n", greater("")},
        Dialogue{"LowerCaseBeatsUpperCase", "Apple\napple\n", greater("apple")},
        // A line of 99 bytes fits whole, and its line end is not taken for
        // the second line.
        Dialogue{"NinetyNineBytesFit", a99 + "\n" + a99 + "\n", EQUAL},
        // Longer lines keep their first 99 bytes; the rest is dropped, so
        // the second prompt reads the next line.
        Dialogue{"LongLinesAreCut", a99 + std::string(100000, 'z') + "\n" + a99 + "b\n",
                 EQUAL},
        Dialogue{"CutLineThenShortLine", std::string(100000, 'a') + "\nb\n",
                 greater("b")},
        // 50 Hangul syllables are 100 bytes: the cut keeps 49 whole ones
        // rather than half of the 50th.
        Dialogue{"CutNeverSplitsACharacter", ga(50) + "\n" + ga(49) + "\n", EQUAL},
        // A NUL ends the text as the program sees it, but not the line.
        Dialogue{"NulInsideALine", std::string("a\0b\nabc\n", 8), greater("abc")},
        Dialogue{"LastLineWithoutLineEnd", "abc\nabd", greater("abd")}),
    [](const testing::TestParamInfo<Dialogue>& info) { return info.param.name; });

// A buffer that received no line is never compared: the drill ends at
// once, without a verdict and without waiting.
TEST(StrcompareEndOfInput, EndsWithoutComparing) {
  struct Case {
    std::string input;
    std::string output;
  };
  const Case cases[] = {{"", P1}, {"abc\n", P1 + P2}, {"abc", P1 + P2}};
  for (const Case& c : cases) {
    auto con = con::Console::memory(c.input);
    EXPECT_EQ(strcompare::run(*con), 0);
    EXPECT_EQ(con->output(), c.output) << c.input;
  }
}

}  // namespace
