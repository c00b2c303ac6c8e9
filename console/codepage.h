// What the console's text conversion takes from the system: whether the
// user wants CP949 bytes, and, for the tests that hold the program's own
// CP949 tables (cp949_table.h) against it, the system's own conversion.
// Each platform provides these two functions.
#pragma once

namespace con::enc {

// What the system's own CP949 (code page 949) conversion makes of the
// two-byte code lead,trail (lead 0x81-0xFE): its Unicode code point, or 0
// when the system has none, also when it has no CP949 conversion at all.
// The programs convert with their own tables; the tests compare them with
// this wherever the system has CP949.
char32_t system_decode_cp949(unsigned char lead, unsigned char trail);

// True when text for the user (pipes, files) should stay CP949 bytes:
// a CP949/UHC/EUC-KR locale on POSIX, ANSI code page 949 on Windows.
bool system_wants_cp949();

}  // namespace con::enc
