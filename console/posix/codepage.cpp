// Whether the user wants CP949: the codeset of the user's character-type
// locale.
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codepage.h"

namespace con::enc {
namespace {

// "ko_KR.CP949" -> "CP949": the codeset a locale's name asks for.
std::string codeset_of_name(const char* name) {
  const char* dot = name != nullptr ? std::strchr(name, '.') : nullptr;
  if (dot == nullptr) return "";
  std::string codeset(dot + 1);
  return codeset.substr(0, codeset.find('@'));
}

bool is_cp949_name(const std::string& codeset) {
  std::string norm;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    norm.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return norm == "CP949" || norm == "UHC" || norm == "EUCKR" || norm == "MSCP949";
}

}  // namespace

bool system_wants_cp949() {
  // Only the character-type category matters, and asking for it alone
  // leaves the process's own locale (and number formatting) untouched.
  locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (ctype == static_cast<locale_t>(0)) return false;  // unknown locale: C
  std::string codeset = nl_langinfo_l(CODESET, ctype);
  freelocale(ctype);
  if (is_cp949_name(codeset)) return true;
  // musl takes any locale name and answers UTF-8 for every one: there the
  // name the user chose (LC_ALL, LC_CTYPE or LANG) tells.
  if (codeset != "UTF-8") return false;
  const char* name = nullptr;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(var);
    if (name != nullptr && *name != '\0') break;
  }
  return is_cp949_name(codeset_of_name(name));
}

}  // namespace con::enc
