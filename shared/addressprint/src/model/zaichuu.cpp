/*
 * Keeps the envelope stamp choice and one text per stamp kind in the HISTORY section of a given
 * ini file, with built-in texts as defaults.
 */
#include "addressprint/zaichuu.h"

#include <cstdio>

#include "tirnel3/settings_io.h"

namespace addressprint {

namespace ini = tirnel3::ini;

namespace {
const char kHist[] = "HISTORY";
const char* const kKindNames[kZaichuuKinds] = {"見積書(枠有)", "請求書(枠有)", "納品書(枠有)", "その他(枠有)",
                                               "見積書(枠無)", "請求書(枠無)", "納品書(枠無)", "その他(枠無)"};

std::string KindKey(int kind) {
  char key[32];
  std::snprintf(key, sizeof key, "印刷在中%d", kind);
  return key;
}
}  // namespace

const char* ZaichuuKindName(int kind) { return kind >= 0 && kind < kZaichuuKinds ? kKindNames[kind] : ""; }

// Kinds 4 to 7 repeat the texts of 0 to 3 without a frame, so 5 gives the same text as 1.
const char* DefaultZaichuuText(int kind) {
  switch (kind) {
    case 0: case 4: return "見積書在中";
    case 1: case 5: return "請求書在中";
    case 2: case 6: return "納品書在中";
    default: return "";
  }
}

// With nothing stored, "1,0" means on with kind 0. Null outputs are skipped; text needs room for
// kZaichuuTextSize bytes.
void ReadPrnZaichuu(const std::string& file, int* on, int* kind, char* text) {
  const auto f = ini::SplitList(ini::ReadText(file, kHist, "印刷在中", "1,0", 100), 2);
  const int k = ini::FieldInt(f, 1);
  if (on) *on = ini::FieldInt(f, 0);
  if (kind) *kind = k;
  if (text)
    ini::CopyOut(text, ini::ReadText(file, kHist, KindKey(k).c_str(), DefaultZaichuuText(k), kZaichuuTextSize),
                 kZaichuuTextSize);
}

int WritePrnZaichuu(const std::string& file, int on, int kind, const char* text) {
  char v[32];
  std::snprintf(v, sizeof v, "%d,%d", on, kind);
  int r = ini::WriteText(file, kHist, "印刷在中", v);
  // The text is saved only when the stamp is on and the first write succeeded, so switching it off
  // keeps the old text.
  if (on == 1 && r) r = ini::WriteText(file, kHist, KindKey(kind).c_str(), text ? text : "");
  return r;
}

// The buffer size here is kZaichuuKindTextSize, not the one of ReadPrnZaichuu.
char* ReadZaichuuText(const std::string& file, int kind, char* text) {
  return ini::CopyOut(text,
                      ini::ReadText(file, kHist, KindKey(kind).c_str(), DefaultZaichuuText(kind), kZaichuuKindTextSize),
                      kZaichuuKindTextSize);
}

}  // namespace addressprint
