// Numbering of estimates and invoices, section "見積No" of pirsel1.ini.
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
// Key and default of a part; nullptr for a part outside 1..4. Part 4 is one key for both.
const char* Key(int document, int part, const char** def) {
  static const char* const kEstimate[4] = {"見積1", "見積2", "見積3", "見積4"};
  static const char* const kInvoice[4] = {"請求1", "請求2", "請求3", "見積4"};
  static const char* const kDefault[4] = {"", "0", "1", "3"};
  if (part < 1 || part > 4) return nullptr;
  *def = kDefault[part - 1];
  return document == 1 ? kEstimate[part - 1] : kInvoice[part - 1];
}
}  // namespace

char* GetMituNoIni(char* buf, int document, int part) {
  const char* def = "";
  const char* key = Key(document, part, &def);
  if (!key) return buf;
  return CopyOut(buf, ReadText(SuiteFile(), "見積No", key, def, 32), 32);
}

int SetMituNoIni(const char* text, int document, int part) {
  const char* def = "";
  const char* key = Key(document, part, &def);
  if (!key) return 0;
  return WriteText(SuiteFile(), "見積No", key, text);
}
