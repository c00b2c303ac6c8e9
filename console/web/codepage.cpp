// The system's CP949 conversion in a browser: its own decoder,
// TextDecoder("euc-kr") (the WHATWG name of the same code page), which
// agrees with glibc's; the C library's decoder here maps hundreds of codes
// wrongly.  Text for the page is always UTF-8.
#include <emscripten.h>

#include <cstdint>

#include "codepage.h"

namespace con::enc {
namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLeads = 0xFE - kFirstLead + 1;

// Decodes every two-byte code in one call into table[(lead - 0x81) * 256 +
// trail], 0 where the decoder has no character.  Each code is followed by
// a line end, so a code the decoder refuses (it gives U+FFFD, and keeps an
// ASCII trail byte as a character of its own) never runs into the next.
EM_JS(void, decode_all_cp949, (std::uint16_t * table), {
  const first = 0x81, last = 0xFE, firstTrail = 0x41, lastTrail = 0xFE;
  const perLead = lastTrail - firstTrail + 1;
  const bytes = new Uint8Array((last - first + 1) * perLead * 3);
  let n = 0;
  for (let lead = first; lead <= last; ++lead) {
    for (let trail = firstTrail; trail <= lastTrail; ++trail) {
      bytes[n++] = lead;
      bytes[n++] = trail;
      bytes[n++] = 10;
    }
  }
  const text = new TextDecoder("euc-kr").decode(bytes);
  let at = 0;
  for (let lead = first; lead <= last; ++lead) {
    for (let trail = firstTrail; trail <= lastTrail; ++trail) {
      const end = text.indexOf("\n", at);
      const cp = end == at + 1 ? text.charCodeAt(at) : 0;
      HEAPU16[(table >> 1) + (lead - first) * 256 + trail] = cp == 0xFFFD ? 0 : cp;
      at = end + 1;
    }
  }
});

}  // namespace

char32_t system_decode_cp949(unsigned char lead, unsigned char trail) {
  // Only the table builder calls this, once per code and from one thread.
  static std::uint16_t* const table = [] {
    auto* t = new std::uint16_t[kLeads * 256]();
    decode_all_cp949(t);
    return t;
  }();
  if (lead < kFirstLead) return 0;
  return table[(lead - kFirstLead) * 256 + trail];
}

bool system_wants_cp949() { return false; }

}  // namespace con::enc
