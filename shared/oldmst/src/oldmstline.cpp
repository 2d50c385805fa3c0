#include "oldmst/oldmstline.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plat/cp932.h"
#include "tirnel3/master.h"

namespace {

// Output texts of a reader: every one has room for 99 bytes and a terminator, the four
// labour rates of an item are one buffer of four 30-byte texts.
struct Texts {
  char t[20][100];
  char labor[4][30];
  Texts() { std::memset(this, 0, sizeof *this); }
};

long long Number(const char* text) { return std::strtoll(text, nullptr, 10); }

// A text cut to n bytes on a character boundary into a field of n + 1 bytes.
void PutText(char* field, const char* text, size_t n) { plat::SjisCopyCut(field, text, n + 1); }


const char* const kFunctions[3] = {"SetMst1Data", "SetMst2Data", "SetMst3Data"};

}  // namespace

const char* OldMstReaderFile(OldMstReader reader) {
  switch (reader) {
    case OldMstReader::V400: return "dralin400.dll";
    case OldMstReader::V300: return "dralin300.dll";
    default: return "dralin500.dll";
  }
}

OldMstLibrary::~OldMstLibrary() {
  if (lib_) FreeLibrary(lib_);
}

bool OldMstLibrary::Load(const char* onlyFunction) {
  if (!lib_) lib_ = LoadLibrary(OldMstReaderFile(reader_));
  if (!lib_) return false;
  bool all = true;
  for (int i = 0; i < 3; ++i) {
    if (*onlyFunction && std::strcmp(onlyFunction, kFunctions[i]) != 0) continue;
    fn_[i] = GetProcAddress(lib_, kFunctions[i]);
    all = all && fn_[i];
  }
  return all;
}

std::string OldMstLibrary::GroupLine(const std::string& line) const {
  std::string out;
  AppendGroupLine(line.c_str(), out);
  return out;
}

std::string OldMstLibrary::KindLine(const std::string& line) const {
  std::string out;
  AppendKindLine(line.c_str(), out);
  return out;
}

std::string OldMstLibrary::ItemLine(const std::string& line, OldLetters letters) const {
  std::string out;
  AppendItemLine(line.c_str(), letters, out);
  return out;
}

void OldMstLibrary::AppendGroupLine(const char* line, std::string& text) const {
  if (!fn_[0]) return;
  Texts x;
  if (reader_ == OldMstReader::V300)
    reinterpret_cast<void (*)(const char*, char*, char*, char*, char*)>(fn_[0])(line, x.t[0], x.t[1],
                                                                             x.t[2], x.t[3]);
  else
    reinterpret_cast<void (*)(const char*, char*, char*, char*)>(fn_[0])(line, x.t[0], x.t[1], x.t[3]);
  ZaiGroupRec rec{};
  rec.groupCode = (int32_t)Number(x.t[0]);
  PutText(rec.name, x.t[1], 60);
  rec.fileNo = (int16_t)Number(x.t[3]);
  char out[128];
  text += FormatMst1(out, &rec);
}

void OldMstLibrary::AppendKindLine(const char* line, std::string& text) const {
  if (!fn_[1]) return;
  Texts x;
  char* const t[20] = {x.t[0], x.t[1], x.t[2], x.t[3], x.t[4], x.t[5], x.t[6], x.t[7], x.t[8], x.t[9],
                       x.t[10], x.t[11], x.t[12], x.t[13], x.t[14], x.t[15], x.t[16], x.t[17], x.t[18], x.t[19]};
  // t[0] group, t[1] code, t[2] name, t[3..10] supply, support 1-4, mark-up 1-3.
  if (reader_ == OldMstReader::V300)
    reinterpret_cast<void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                              char*, char*, char*, char*)>(fn_[1])(line, t[0], t[1], t[2], t[11], t[3], t[4],
                                                                  t[5], t[6], t[7], t[8], t[9], t[10], t[12], t[13]);
  else
    reinterpret_cast<void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                              char*)>(fn_[1])(line, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                                             t[9], t[10]);
  ZaiKindRec rec{};
  rec.kindCode = (int32_t)Number(t[1]);
  PutText(rec.name, t[2], 60);
  rec.supplyRate = (uint8_t)Number(t[3]);
  for (int i = 0; i < 4; ++i) rec.supportRates[i] = (uint8_t)Number(t[4 + i]);
  for (int i = 0; i < 3; ++i) rec.markupRates[i] = (int32_t)Number(t[8 + i]);
  char out[160];
  text += FormatMst2(out, &rec, (int)Number(t[0]));
}

void OldMstLibrary::AppendItemLine(const char* l, OldLetters letters, std::string& text) const {
  if (!fn_[2]) return;
  Texts x;
  char* const t[20] = {x.t[0], x.t[1], x.t[2], x.t[3], x.t[4], x.t[5], x.t[6], x.t[7], x.t[8], x.t[9],
                       x.t[10], x.t[11], x.t[12], x.t[13], x.t[14], x.t[15], x.t[16], x.t[17], x.t[18], x.t[19]};
  // t[0] CAD code, t[1] 区分, t[2] flag, t[3] group, t[4] kind, t[5] item number, t[6] name,
  // t[7] symbol text, t[8] spec, t[9] unit, t[10..12] 単価1, 単価2, 定価, t[13..15] 原価1-3,
  // labour 1-1..1-4 in x.labor, t[16] 歩掛2.
  char* labor = &x.labor[0][0];
  switch (reader_) {
    case OldMstReader::V500:
      reinterpret_cast<void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                                char*, char*, char*, char*, char*, char*, char*, char*)>(fn_[2])(
          l, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15],
          labor, t[16]);
      break;
    case OldMstReader::V400:
      // One sale price, which stands for all three.
      reinterpret_cast<void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                                char*, char*, char*, char*, char*, char*)>(fn_[2])(
          l, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[13], t[10], labor, t[16], t[14], t[15]);
      std::strcpy(t[11], t[10]);
      std::strcpy(t[12], t[10]);
      break;
    case OldMstReader::V300:
      // No 区分, one sale price, only the first two labour rates.
      reinterpret_cast<void (*)(const char*, char*, char*, char*, char*, char*, char*, char*, char*, char*, char*,
                                char*, char*, char*, char*, char*, char*, char*)>(fn_[2])(
          l, t[0], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[13], t[10], x.labor[0], x.labor[1], t[14],
          t[15], t[17], t[18]);
      if (letters == OldLetters::FlagAndBlank) std::strcpy(t[1], " ");
      else t[2][0] = 0;
      std::strcpy(t[11], t[10]);
      std::strcpy(t[12], t[10]);
      break;
  }
  ZaiItemRec rec{};
  // The CAD code: its first five bytes and the rest are two numbers.
  const size_t cadSize = std::strlen(t[0]);
  char cad1[6] = {};
  std::memcpy(cad1, t[0], cadSize < 5 ? cadSize : 5);
  rec.cadCode1 = (int32_t)Number(cad1);
  rec.cadCode2 = cadSize > 5 ? (int32_t)Number(t[0] + 5) : 0;
  rec.classLetter = t[1][0];
  rec.linkLetter = t[2][0];
  rec.itemNo = (int32_t)Number(t[5]);
  PutText(rec.name, t[6], 60);
  PutText(rec.subText, t[7], 20);
  PutText(rec.spec, t[8], 60);
  PutText(rec.unit, t[9], 8);
  for (int i = 0; i < 3; ++i) {
    rec.salePrices[i] = (double)Number(t[10 + i]);
    rec.costPrices[i] = (double)Number(t[13 + i]);
  }
  // Labour rates come in thousandths.
  for (int i = 0; i < 4; ++i) rec.laborRates1[i] = (float)(std::atof(x.labor[i]) / 1000.0);
  rec.laborRate2 = (float)(std::atof(t[16]) / 1000.0);
  char out[400];
  text += FormatMst3(out, &rec, (int)Number(t[3]), (int)Number(t[4]));
}
