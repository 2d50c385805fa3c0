// Tax and total-row settings of pirsel1.ini.
#include <string>

#include "plat/crt.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
// Holds the tax settings and the captions and forms of the total rows. The rows share one reader
// and one writer driven by a small table, so each public accessor just picks its entry. Some rows
// follow the SHOUKEI row when their own form is 0, and that is resolved on reading, never stored.
// The tax mode is a list of seven fields, while the other values have a key each.
const char kTax[] = "TAX";

// One total row: its ini section, the caption used when no NAME is stored, and whether it borrows
// a form.
struct TotalRow {
  const char* section;
  const char* defName;
  bool fallsBackToShoukei;  // FORM 0 means SHOUKEI's form
};
// This entry is the source of borrowed forms, so its own flag stays false and a 0 here is final.
const TotalRow kShoukei = {"SHOUKEI", "小  計", false};
const TotalRow kAreaShoukei = {"AREASHOUKEI", "小  計", false};
const TotalRow kGoukei = {"GOUKEI", "合  計", true};
const TotalRow kRuikei = {"RUIKEI", "累  計", true};
const TotalRow kChuukei = {"CHUUKEI", "中  計", true};

// Returns the form in effect, not always the stored one. With GOUKEI at FORM 0 and SHOUKEI at FORM
// 2, both *form and the result are 2; if SHOUKEI is 0 too, the result is 0.
int GetRow(const TotalRow& row, char* name, int* form) {
  const std::string file = SuiteFile();
  std::string n = ReadText(file, row.section, "NAME", row.defName, 100);
  if (name) CopyOut(name, n, 100);
  int f = ReadInt(file, row.section, "FORM", "0", 100);
  if (form) *form = f;
  if (row.fallsBackToShoukei && f == 0) {
    // SHOUKEI's name is read too but dropped: the caption stays the row's own.
    ReadText(file, kShoukei.section, "NAME", kShoukei.defName, 100);
    f = ReadInt(file, kShoukei.section, "FORM", "0", 100);
    if (form) *form = f;
  }
  return f;
}

// The form is stored as given. Writing 0 to a row that falls back makes it follow SHOUKEI from the
// next read on, including later changes there.
int SetRow(const TotalRow& row, const char* name, int form) {
  const std::string file = SuiteFile();
  WriteText(file, row.section, "NAME", name);
  return WriteInt(file, row.section, "FORM", form);
}
}  // namespace

int GetTaxIni(char* name, int* rate, int* form, int* disp) {
  const std::string file = SuiteFile();
  if (name) CopyOut(name, ReadText(file, kTax, "NAME", "消費税", 100), 100);
  int r = ReadInt(file, kTax, "RITU", "5", 100);
  int f = ReadInt(file, kTax, "FORM", "0", 100);
  int d = ReadInt(file, kTax, "DISP", "0", 100);
  if (rate) *rate = r;
  if (form) *form = f;
  if (disp) *disp = d;
  return d;
}

void SetTaxIni(const char* name, int rate, int form, int disp) {
  const std::string file = SuiteFile();
  // A partial update: a null name or a value of -1 leaves that key as it is, so -1 itself can't be
  // stored through this call.
  if (name) WriteText(file, kTax, "NAME", name);
  if (rate != -1) WriteInt(file, kTax, "RITU", rate);
  if (form != -1) WriteInt(file, kTax, "FORM", form);
  if (disp != -1) WriteInt(file, kTax, "DISP", disp);
}

int GetTaxModeIni(int* m1, int* m2, int* m3, int* m4, int* m5, int* m6, int* m7) {
  auto f = SplitList(ReadText(SuiteFile(), kTax, "MODE", "0,0,0,0,0,1,1", 100), 7);
  int* outs[7] = {m1, m2, m3, m4, m5, m6, m7};
  for (size_t i = 0; i < 7; ++i)
    if (outs[i]) *outs[i] = FieldInt(f, i);
  // Taken from the list, not from *m5, so it is available when m5 is null.
  const int rounding = FieldInt(f, 4);
  // Callers always see a valid rounding choice in the out value.
  if (m5 && rounding > 2) *m5 = 0;
  // The stored number goes back uncorrected: a fifth field of 7 sets *m5 to 0 but returns 7.
  return rounding;
}

int SetTaxModeIni(int m1, int m2, int m3, int m4, int m5, int m6, int m7) {
  char buf[128];
  // Seven integers of at most 11 characters, six commas and the terminator need 84 bytes, within
  // the 128.
  crt_sprintf(buf, "%d,%d,%d,%d,%d,%d,%d", m1, m2, m3, m4, m5, m6, m7);
  return WriteText(SuiteFile(), kTax, "MODE", buf);
}

CString* GetInsideTaxNameIni(CString* out) {
  if (out) *out = ReadText(SuiteFile(), kTax, "内税名", "内税", 100);
  return out;
}

// A null name is stored as empty text, and the getter then returns empty rather than its default,
// because the key exists.
int SetInsideTaxNameIni(const char* name) { return WriteText(SuiteFile(), kTax, "内税名", name); }

int GetShoukeiIni(char* name, int* form) { return GetRow(kShoukei, name, form); }
int GetAreaShoukeiIni(char* name, int* form) { return GetRow(kAreaShoukei, name, form); }
int GetGoukeiIni(char* name, int* form) { return GetRow(kGoukei, name, form); }
int GetRuikeiIni(char* name, int* form) { return GetRow(kRuikei, name, form); }
int GetChuukeiIni(char* name, int* form) { return GetRow(kChuukei, name, form); }
int SetShoukeiIni(const char* name, int form) { return SetRow(kShoukei, name, form); }
int SetAreaShoukeiIni(const char* name, int form) { return SetRow(kAreaShoukei, name, form); }
int SetGoukeiIni(const char* name, int form) { return SetRow(kGoukei, name, form); }
int SetRuikeiIni(const char* name, int form) { return SetRow(kRuikei, name, form); }
int SetChuukeiIni(const char* name, int form) { return SetRow(kChuukei, name, form); }

// These three sections have just a FORM, without a caption or a fallback to SHOUKEI, so 0 is
// returned as it stands.
int GetNebikiIni() { return ReadInt(SuiteFile(), "NEBIKI", "FORM", "0", 100); }
int GetMaekinIni() { return ReadInt(SuiteFile(), "MAEKIN", "FORM", "0", 100); }
int GetKeihiIni() { return ReadInt(SuiteFile(), "KEIHI", "FORM", "0", 100); }
int SetNebikiIni(int form) { return WriteInt(SuiteFile(), "NEBIKI", "FORM", form); }
int SetMaekinIni(int form) { return WriteInt(SuiteFile(), "MAEKIN", "FORM", form); }
int SetKeihiIni(int form) { return WriteInt(SuiteFile(), "KEIHI", "FORM", form); }
