/*
 * Checks and stores the start password, cutting typed text alike on both paths so that an overlong
 * password still matches when typed again.
 */
#include "startpassword.h"

#include <cstring>
#include <string>

#include "plat/cp932.h"
#include "tirnel3/password.h"
#include "tirnel3/settings.h"

namespace {

// Null becomes an empty text. A plain cut at 31 bytes could split a two-byte character.
std::string Cut(const char* text) {
  if (!text) return "";
  return std::string(text, plat::SjisCutLength(text, START_PASSWORD_MAX));
}

}  // namespace

bool StartPasswordAsked(int startNumber) {
  if (startNumber != 0) return false;
  // The stored text is a hash text: it needs the setting's whole buffer.
  char stored[100] = {};
  return GetPaswordIni(stored) == 1;
}

int StartPasswordMatches(const char* typed) {
  return CheckPaswordIni(Cut(typed).c_str()) == 1 ? 1 : 0;
}

bool NewPasswordAllowed(const char* text) {
  return !text || (!strchr(text, ' ') && !strchr(text, '"'));
}

int StoreNewPassword(const char* newPassword, const char* reentered) {
  const std::string a = Cut(newPassword), b = Cut(reentered);
  if (a != b) return 0;
  return SetPaswordIni(1, a.c_str()) ? 1 : -1;
}
