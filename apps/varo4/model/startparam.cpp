#include "startparam.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "cabinet/identity.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/fileops.h"
#include "tirnel3/format.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

Varo4StartParamRec Varo4StartParam;
Varo4ProgramValues Varo4Values;

void StartKindToMode(int startKind, int* mituKind, int* runMode) {
  int k = 0, m = 0;
  switch (startKind) {
    case 1: case 2: case 3: case 4: k = startKind; m = 1; break;
    case 8: k = 1; m = 2; break;
    case 9: k = 2; m = 2; break;
    default: break;
  }
  *mituKind = k;
  *runMode = m;
}

int IsPlainStem(const char* text) {
  if (!text || !*text) return 0;
  if (std::strstr(text, "..")) return 0;
  for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
    if (IsDBCSLeadByte(*p) && p[1]) {
      ++p;  // a trail byte 0x5C is part of a character, not a separator
      continue;
    }
    if (std::strchr("\\/:*?\"<>|", *p)) return 0;
  }
  return 1;
}

namespace {
// Fields of a comma list as the scan patterns take them: each field runs to the next
// comma; an empty field stops the scan, and every field not reached stays empty.
int ScanFields(const char* line, std::string* out, int count) {
  int n = 0;
  const char* p = line;
  while (n < count) {
    const char* e = p;
    while (*e && *e != ',' && !(n == count - 1 && *e == '\n')) ++e;
    if (e == p) break;
    out[n++].assign(p, e - p);
    if (*e != ',') break;
    p = e + 1;
  }
  return n;
}

// A decimal number of at most maxDigits digits and no other character, not above limit.
bool Decimal(const std::string& s, size_t maxDigits, unsigned long long limit, unsigned long long* out) {
  if (s.empty() || s.size() > maxDigits) return false;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const unsigned long long d = (unsigned long long)(c - '0');
    if (v > (limit - d) / 10) return false;
    v = v * 10 + d;
  }
  *out = v;
  return true;
}

// Line 19, the identity of the record handed over: the cabinet's "mark,kind,digest" (or
// "mark,kind" as it wrote it before the digest), the ledger's "mark,kind". An empty line
// hands none: the record is then told by the texts of lines 4, 5, 8 and 9 and the kind of
// line 18. Anything else is damaged and opens nothing.
void ReadHandedIdentity(const char block[][PARAM_SLOT], Varo4StartParamRec* p) {
  const std::string line = block[18];
  if (line.empty()) {
    p->recordHanded = 0;
    unsigned long long trade = 0, price = 0;
    const std::string l18 = block[17];
    const size_t comma = l18.find(',');
    if (comma != std::string::npos && Decimal(l18.substr(0, comma), 2, 15, &trade) &&
        Decimal(l18.substr(comma + 1), 2, 15, &price))
      p->recordKind = (int)(trade << 4 | price);
    return;
  }
  p->recordHanded = -1;
  if (!p->tanpyou) {
    cabinet::HandedHik h;
    if (cabinet::ReadHandedHikText(line, &h)) {
      p->recordHanded = 1;
      p->recordMark = h.mark;
      p->recordKind = h.kind;
      p->recordDigested = 1;
      p->recordDigest = h.digest;
      return;
    }
  }
  const size_t comma = line.find(',');
  unsigned long long mark = 0, kind = 0;
  if (comma == std::string::npos || !Decimal(line.substr(comma + 1), 3, 255, &kind)) return;
  const bool read = p->tanpyou ? Decimal(line.substr(0, comma), 20, ~0ull, &mark)
                               : Decimal(line.substr(0, comma), 5, 0xFFFF, &mark);
  if (!read) return;
  p->recordHanded = 1;
  p->recordMark = mark;
  p->recordKind = (int)kind;
}

void CopyStem(char* dst, const std::string& s) {
  if (IsPlainStem(s.c_str())) {
    plat::SjisCopyCut(dst, s.c_str(), PARAM_SLOT);
  } else {
    dst[0] = 0;
  }
}
}  // namespace

void FillVaro4StartParam(const char block[][PARAM_SLOT], Varo4StartParamRec* p) {
  *p = Varo4StartParamRec();
  StartKindToMode(crt_atoi(block[0]), &p->mituKind, &p->runMode);
  p->tanpyou = (p->mituKind == 3 || p->mituKind == 4) ? 1 : 0;

  std::string f2[3];
  ScanFields(block[1], f2, 3);
  p->roumuRitu1 = crt_atoi(f2[1].c_str());
  p->roumuRitu2 = crt_atoi(f2[2].c_str());

  p->hikIndex = crt_atoi(block[2]);
  std::string f3[4];
  ScanFields(block[2], f3, 4);
  plat::SjisCopyCut(p->tanStem, f3[1].c_str(), PARAM_SLOT);  // a placeholder from the ledger
  CopyStem(p->hikStem, f3[2]);
  CopyStem(p->mituStem, f3[3]);

  plat::SjisCopyCut(p->mituNo, block[3], PARAM_SLOT);
  plat::SjisCopyCut(p->torihikiName, block[5], PARAM_SLOT);
  plat::SjisCopyCut(p->koujiName, block[7], PARAM_SLOT);
  plat::SjisCopyCut(p->kenmei, block[8], PARAM_SLOT);
  plat::SjisCopyCut(p->date, block[4], PARAM_SLOT);
  ReadHandedIdentity(block, p);
  if (!IsPlainStem(p->tanStem)) p->tanStem[0] = 0;
}

void Varo4StartUp() {
  SetCwd();
  char path[100] = {};
  SetSystemDrv(GetPathIni(path));
  ReadQuenzFile();  // shows its own message; the program goes on without a system folder

  static char block[PARAM_LINES][PARAM_SLOT];
  std::memset(block, 0, sizeof block);
  try {
    ParamFileRead(block);
  } catch (const CFileException&) {
    std::memset(block, 0, sizeof block);  // read as an empty hand-off: no start kind, no estimate
  }
  FillVaro4StartParam(block, &Varo4StartParam);

  Varo4Values.veskoVer = GetVeskoVerIni();
  Varo4Values.cadVersion = GetVersionIni();
  Varo4Values.cadMaker = GetMakerIni();
  Varo4Values.prodact = GetProdactIni();
  Varo4Values.cadNo = GetCadNoIni();

  std::string undo = std::string((const char*)GetWorkDrv()) + "undo.inf";
  if (IsExist(undo.c_str())) DeleteFile(undo.c_str());
}

int IsMituKind(int kind) { return (kind == 1 || kind == 3) ? 1 : 0; }

std::string EstimateWindowTitle(const char* customer, const char* number, const char* kouji, const char* kenmei) {
  return crt_format("%s- No.%s - %s(%s)", customer, number, kouji, kenmei);
}

void OrderRowRange(int a, int b, int* high, int* low) {
  *high = a > b ? a : b;
  *low = a > b ? b : a;
}

char* FormatDbl3Trim(double value, char* buf) {
  char tmp[64];
  crt_sprintf(tmp, "%.3lf", value);
  return TrimRightZero(tmp, buf);
}

namespace {
struct AuxMoveEntry { int comboNormal, colNormal, comboSingle, colSingle; };
const AuxMoveEntry kAuxMove[17] = {
    {0, 1, 0, 1}, {1, 2, 1, 2}, {2, 3, 0, 1}, {3, 4, 2, 3}, {4, 5, 3, 4}, {5, 6, 4, 5},
    {6, 7, 5, 6}, {7, 8, 6, 7}, {8, 9, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 5, 0, 1},
    {5, 6, 0, 1}, {6, 7, 0, 1}, {7, 8, 0, 1}, {8, 9, 0, 1}, {9, 10, 0, 1}};
}  // namespace

int AuxMoveComboEntry(int code) {
  bool single = Varo4StartParam.tanpyou == 1;
  if (code < 0 || code > 16) return 0;
  return single ? kAuxMove[code].comboSingle : kAuxMove[code].comboNormal;
}

int AuxMoveCodeOfEntry(int entry, int extended) {
  if (Varo4StartParam.tanpyou == 1) {
    static const int codes[7] = {0, 1, 3, 4, 5, 6, 7};
    return (entry >= 0 && entry < 7) ? codes[entry] : 0;
  }
  if (extended) {
    static const int codes[10] = {0, 1, 9, 10, 11, 12, 13, 14, 15, 16};
    return (entry >= 0 && entry < 10) ? codes[entry] : 0;
  }
  return (entry >= 0 && entry <= 8) ? entry : 0;
}

int AuxMoveToColumn(int code) {
  if (code < 0 || code > 16) return 4;
  return kAuxMove[code].colNormal;
}

int AuxMoveToColumnTanpyou(int code) {
  if (code < 0 || code > 16) return 1;
  return kAuxMove[code].colSingle;
}
