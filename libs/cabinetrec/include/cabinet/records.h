// The cabinet's records as they lie in its files: the group file "YY.grp" (100 GrpRecord),
// the shelf file "YYGG.tan" (21 TanRecord) and the drawer file "YYGGCC.hik" (150
// HikRecord in each data folder). Records follow one another without a header; integers
// are little-endian; texts are Shift-JIS, zero-padded to their field. The address fields
// and the stems may fill their field without a terminator: read them with the field width
// (FieldText), write them with PutField.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "plat/cp932.h"

namespace cabinet {

enum : int { kGrpSlots = 100, kTanSlots = 21, kHikSlots = 150 };

#pragma pack(push, 1)

struct GrpRecord {
  uint8_t flag;      // 0 unused (all zero), 1 used
  char name[50];
  uint16_t grpNo;    // 1..100
  char tanStem[10];  // "YYGG", the shelf file without ".tan"
};

struct TanRecord {
  uint8_t flag;      // 0 unused (all zero), 1 used
  char name[50];
  char busho[50];    // 部署名等
  char yubin[10];    // postal code
  char ken[10];      // prefecture (fixed width, may lack a terminator)
  char shi[20];      // city
  char chou[40];     // town
  char banchi[20];   // block number
  char apart[50];    // building
  uint8_t reflect;   // 1: name and address go into the customer's estimates
  uint8_t copyOption;
  uint8_t reserved253[8];
  char tel[20];
  char fax[20];
  uint16_t bukake1;  // labour rates
  uint16_t bukake2;
  uint16_t tanNo;    // 1..21
  char hikStem[10];  // "YYGGCC", the drawer files without ".hik"
};

// The customer block of an estimate record: a copy of the customer's fields made when the
// estimate was filled.
struct HikCustomer {
  char name[50];
  char busho[50];
  char yubin[10];
  char ken[10];
  char shi[20];
  char chou[40];
  char banchi[20];
  char apart[50];
  char tel[20];
  char fax[20];
};

struct HikRecord {
  uint8_t flag;       // 0 unused, 1 used, 2 combined estimate, 3 taken into a combined one
  char mituNo[20];    // 見積No text, at most 19 bytes and its terminator
  uint8_t kind;       // high nibble trade 1-4, low nibble price kind 1-6
  uint8_t reserved22;
  uint8_t printed;    // 1 once varo4 printed it
  uint8_t byte24;     // never set by the cabinet
  char kouji[100];    // 工事名
  char kenmei[100];   // 件名
  char date[11];      // "%4d/%2d/%2d"
  double kingaku;     // level-1 total with its tax rows (written by the sheet library)
  double roumu1;
  double roumu2;
  HikCustomer cust;
  uint16_t prnYear;   // print date
  uint8_t prnMonth;
  uint8_t prnDay;
  uint16_t payYear;   // payment date; 0 = not paid
  uint8_t payMonth;
  uint8_t payDay;
  uint8_t reserved558[2];
  uint16_t mituIdx;   // estimate number 1..150 within the drawer
  char stem[10];      // the estimate's file stem "YYGGCCSS1"
};

struct GrpBlock { GrpRecord rec[kGrpSlots]; };
struct TanBlock { TanRecord rec[kTanSlots]; };
struct HikBlock { HikRecord rec[kHikSlots]; };

#pragma pack(pop)

static_assert(sizeof(GrpRecord) == 63);
static_assert(offsetof(GrpRecord, name) == 1);
static_assert(offsetof(GrpRecord, grpNo) == 51);
static_assert(offsetof(GrpRecord, tanStem) == 53);

static_assert(sizeof(TanRecord) == 317);
static_assert(offsetof(TanRecord, busho) == 51);
static_assert(offsetof(TanRecord, yubin) == 101);
static_assert(offsetof(TanRecord, ken) == 111);
static_assert(offsetof(TanRecord, shi) == 121);
static_assert(offsetof(TanRecord, chou) == 141);
static_assert(offsetof(TanRecord, banchi) == 181);
static_assert(offsetof(TanRecord, apart) == 201);
static_assert(offsetof(TanRecord, reflect) == 251);
static_assert(offsetof(TanRecord, copyOption) == 252);
static_assert(offsetof(TanRecord, tel) == 261);
static_assert(offsetof(TanRecord, fax) == 281);
static_assert(offsetof(TanRecord, bukake1) == 301);
static_assert(offsetof(TanRecord, bukake2) == 303);
static_assert(offsetof(TanRecord, tanNo) == 305);
static_assert(offsetof(TanRecord, hikStem) == 307);

static_assert(sizeof(HikCustomer) == 290);
static_assert(sizeof(HikRecord) == 572);
static_assert(offsetof(HikRecord, mituNo) == 1);
static_assert(offsetof(HikRecord, kind) == 21);
static_assert(offsetof(HikRecord, printed) == 23);
static_assert(offsetof(HikRecord, byte24) == 24);
static_assert(offsetof(HikRecord, kouji) == 25);
static_assert(offsetof(HikRecord, kenmei) == 125);
static_assert(offsetof(HikRecord, date) == 225);
static_assert(offsetof(HikRecord, kingaku) == 236);
static_assert(offsetof(HikRecord, roumu1) == 244);
static_assert(offsetof(HikRecord, roumu2) == 252);
static_assert(offsetof(HikRecord, cust) == 260);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, busho) == 310);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, yubin) == 360);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, ken) == 370);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, shi) == 380);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, chou) == 400);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, banchi) == 440);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, apart) == 460);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, tel) == 510);
static_assert(offsetof(HikRecord, cust) + offsetof(HikCustomer, fax) == 530);
static_assert(offsetof(HikRecord, prnYear) == 550);
static_assert(offsetof(HikRecord, prnMonth) == 552);
static_assert(offsetof(HikRecord, prnDay) == 553);
static_assert(offsetof(HikRecord, payYear) == 554);
static_assert(offsetof(HikRecord, payMonth) == 556);
static_assert(offsetof(HikRecord, payDay) == 557);
static_assert(offsetof(HikRecord, mituIdx) == 560);
static_assert(offsetof(HikRecord, stem) == 562);

static_assert(sizeof(GrpBlock) == 6300);
static_assert(sizeof(TanBlock) == 6657);
static_assert(sizeof(HikBlock) == 85800);

// The text of a fixed-width field: up to its first NUL, at most width bytes.
inline std::string FieldText(const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(field, n);
}
template <size_t N>
std::string FieldText(const char (&field)[N]) { return FieldText(field, N); }
// Puts text into a fixed-width field: cut to width bytes on a character boundary and
// padded with NULs; a text that fills the field has no terminator.
inline void PutField(char* field, size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::string cut = plat::SjisCut(text, width);
  std::memcpy(field, cut.data(), cut.size());
}
template <size_t N>
void PutField(char (&field)[N], const std::string& text) { PutField(field, N, text); }
// The same, keeping room for the terminator (at most width - 1 bytes).
inline void PutText(char* field, size_t width, const std::string& text) {
  if (width == 0) return;
  std::memset(field, 0, width);
  std::string cut = plat::SjisCut(text, width - 1);
  std::memcpy(field, cut.data(), cut.size());
}
template <size_t N>
void PutText(char (&field)[N], const std::string& text) { PutText(field, N, text); }

// True when a stem field may name files: empty, or letters and digits only (never a
// separator, a dot, a drive colon or a wildcard), within its width.
inline bool IsPlainStemField(const char* field, size_t width) {
  for (size_t i = 0; i < width && field[i] != 0; ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!ok) return false;
  }
  return true;
}

}  // namespace cabinet
