// The console's text conversion, both ways, in bytes of input per second:
// whole texts, and the small pieces the console really converts (one write
// of a line going out, one read of a pipe coming in).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "console.h"

namespace {

// A screen of the kind the programs write: Hangul, ASCII, digits, and the
// one-column symbols that get a padding blank.  Literals are CP949.
const char* const kScreenLines[] = {
    "===[ 회의실 예약 시스템 ]===\n",
    "1. 회원 가입\n2. 회원 목록 확인\n3. 회원 정보 수정\n0. 시스템 종료\n",
    "아이디 : kim01\n이름 : 김철수\n나이 : 27\n성별 : 남\n전화번호 : 01012345678\n",
    "  일  월  화  수  목  금  토\n   1   2   3*  4   5   6   7\n",
    "       ☆ ━━━━━━ Λ ω Λ ━━━━━━ ☆\n",
    "> 번호 선택 : @ 메뉴 번호가 아닙니다!\n# 3번이 등록되었습니다!\n",
};

std::string cp949_text(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    for (const char* line : kScreenLines) text += line;
  }
  return text;
}

const std::string& cp949_megabyte() {
  static const std::string text = cp949_text(1 << 20);
  return text;
}

const std::string& utf8_megabyte() {
  static const std::string text = con::enc::to_utf8(cp949_megabyte(), false);
  return text;
}

// Feeds text to a streaming converter PIECE bytes at a time; the bytes out.
template <typename Converter>
std::size_t feed_in_pieces(Converter& conv, std::string_view text, std::size_t piece) {
  std::size_t total = 0;
  while (!text.empty()) {
    total += conv.feed(text.substr(0, piece)).size();
    text.remove_prefix(std::min(piece, text.size()));
  }
  return total;
}

void BM_Cp949ToUtf8_Whole(benchmark::State& state) {
  const std::string& text = cp949_megabyte();
  for (auto _ : state) {
    std::string out = con::enc::to_utf8(text, true);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// As the console converts output: one write at a time, a line or so each.
void BM_Cp949ToUtf8_Writes(benchmark::State& state) {
  const std::string& text = cp949_megabyte();
  const std::size_t piece = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    con::enc::Cp949ToUtf8 conv(true);
    benchmark::DoNotOptimize(feed_in_pieces(conv, text, piece));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Utf8ToCp949_Whole(benchmark::State& state) {
  const std::string& text = utf8_megabyte();
  for (auto _ : state) {
    std::string out = con::enc::to_cp949(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// As the console converts input: one read of a pipe at a time.
void BM_Utf8ToCp949_Reads(benchmark::State& state) {
  const std::string& text = utf8_megabyte();
  const std::size_t piece = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    con::enc::Utf8ToCp949 conv;
    benchmark::DoNotOptimize(feed_in_pieces(conv, text, piece));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Cp949ToUtf8_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp949ToUtf8_Writes)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToCp949_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToCp949_Reads)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace
