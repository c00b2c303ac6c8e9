// What the console's text conversion takes from the system: the system's
// own CP949 (code page 949) conversion, asked once per two-byte code while
// the conversion tables are built, and whether the user wants CP949 bytes.
// Each platform provides these two functions; everything else about the
// conversion is the same on every platform (encoding.cpp).
#pragma once

namespace con::enc {

// What the system's own CP949 conversion makes of the two-byte code
// lead,trail (lead 0x81-0xFE): its Unicode code point, or 0 when the system
// has none.  Called once per code while the tables are built.
char32_t system_decode_cp949(unsigned char lead, unsigned char trail);

// True when text for the user (pipes, files) should stay CP949 bytes:
// a CP949/UHC/EUC-KR locale on POSIX, ANSI code page 949 on Windows.
bool system_wants_cp949();

}  // namespace con::enc
