// The CP949 code page as tables compiled into every program, made at build
// time by cmake/cp949_table.py from Python's CP949 codec, which maps the
// same 17,048 codes as glibc's iconv.  Every platform converts with these,
// so a code means the same character on every system, also where the C
// library has no CP949 conversion (or a different one) of its own, and no
// start of a program pays for building them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace con::enc {

inline constexpr unsigned kCp949FirstLead = 0x81;
inline constexpr unsigned kCp949Leads = 0xFE - 0x81 + 1;
inline constexpr unsigned kCp949FirstTrail = 0x41;
inline constexpr unsigned kCp949Trails = 0xFE - 0x41 + 1;

// [(lead - 0x81) * kCp949Trails + (trail - 0x41)]: the code point of the
// two-byte code lead,trail, 0 where CP949 has no character.
extern const std::uint16_t kCp949ToUnicode[kCp949Leads * kCp949Trails];

struct Cp949Pair {
  std::uint16_t code_point;
  std::uint16_t code;
};

// Every character's code point and its two-byte code, sorted by code point.
extern const std::size_t kCp949Characters;
extern const Cp949Pair kUnicodeToCp949[];

}  // namespace con::enc
