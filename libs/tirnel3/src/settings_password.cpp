// Start password, [SYSTEM] ﾊﾟｽﾜｰﾄﾞ of pirsel1.ini, kept as a hash text.
#include <string>

#include "plat/crt.h"
#include "tirnel3/password.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
const char kKey[] = "ﾊﾟｽﾜｰﾄﾞ";
const char kNone[] = "???";  // placeholder of an empty password

int ReadPassword(std::string* text) {
  auto f = SplitList(ReadText(SuiteFile(), "SYSTEM", kKey, "0,???", 100), 2);
  *text = FieldText(f, 1);
  if (*text == kNone) text->clear();
  return FieldInt(f, 0);
}
}  // namespace

int GetPaswordIni(char* password) {
  std::string text;
  int flag = ReadPassword(&text);
  CopyOut(password, text, 100);
  return flag;
}

int GetPaswordIni(CString* password) {
  std::string text;
  int flag = ReadPassword(&text);
  if (password) *password = text;
  return flag;
}

int SetPaswordIni(int flag, const char* password) {
  std::string stored;
  if (!password || !*password) {
    stored = kNone;
  } else if (IsPasswordHashText(password)) {
    stored = password;  // carried through unchanged by the settings program
  } else {
    char hash[PASSWORD_HASH_TEXT_SIZE];
    if (!MakePasswordHashText(password, hash, sizeof hash)) return 0;  // never store it clear
    stored = hash;
  }
  std::string value = crt_format("%d,%s", flag, stored.c_str());
  return WriteText(SuiteFile(), "SYSTEM", kKey, value.c_str());
}
