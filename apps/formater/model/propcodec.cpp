/*
 * Converts between the stored form of a content's fields, mostly option integers and packed texts,
 * and the separate values a dialog edits. Most functions come in pairs, one that splits a stored
 * value and one that builds it again. They share no changing state, only a constant key table, so
 * no call order is needed. The show and text options are rebuilt from their known fields alone, so
 * a bit the split ignored is gone after writing back.
 */
#include "propcodec.h"

#include <cstring>

#include "plat/cp932.h"
#include "plat/process.h"
#include "rovena3/rovena3.h"
#include "tirnel3/format.h"

namespace {

struct KindRow {
  const char* key;
  int kind;
};
// Several keys share kind 22818, so a kind cannot be turned back into its key.
const KindRow kKinds[] = {
    {"STATIC", 22810},        {"@BUSHO", 32895},      {"@NO", 22828},     {"@MAIL", 22854},
    {"LINE1", 22812},         {"RECT", 22813},        {"LINE2", 22815},   {"PICT", 22814},
    {"@KINGAKU", 22818},      {"@KINGAKU1", 22818},   {"@KINGAKU2", 22818}, {"@KOUJIMEI", 22820},
    {"@KENMEI", 22821},       {"@TAX", 22837},        {"@TORIHIKISAKI", 22819}, {"@PAGE", 22822},
    {"@SHEET", 22823},        {"@DATE", 22827},       {"STATIC3", 22880}, {"STATICTAX", 22883},
    {"@ADD1", 22855},         {"@ADD2", 22873},       {"@BIKOU", 22874},  {"@TELFAX", 22859},
    {"@MEMO", 32891},         {"@ADD3", 22881},       {"@FOOTER", 22888},
};

enum : int { OPT_NOT_KOUJI = 1, OPT_NOT_TANPYO = 2, OPT_YUBIN = 4, OPT_DIGIT1 = 8, OPT_FRAME = 1024 };

}  // namespace

int ContentKindOfKey(const char* key) {
  if (!key) return -1;
  for (const KindRow& r : kKinds)
    if (std::strcmp(r.key, key) == 0) return r.kind;
  return -1;
}

ShowFlags SplitShowOption(int option) {
  ShowFlags f;
  f.showInKouji = (option & OPT_NOT_KOUJI) ? 0 : 1;
  f.showInTanpyo = (option & OPT_NOT_TANPYO) ? 0 : 1;
  return f;
}

// A flag other than 1 hides the content, while the mark and the frame in MakeTextOption need
// exactly 1 to be set.
int MakeShowOption(const ShowFlags& f) {
  return (f.showInKouji != 1 ? OPT_NOT_KOUJI : 0) + (f.showInTanpyo != 1 ? OPT_NOT_TANPYO : 0);
}

TextOptions SplitTextOption(int option) {
  TextOptions t;
  t.show = SplitShowOption(option);
  t.yubinMark = (option & OPT_YUBIN) ? 1 : 0;
  // Counting down lets the highest bit win: option 24 (8 + 16) gives choice 2, and writing that
  // back stores 16 alone.
  for (int d = 7; d >= 1; --d)
    if (option & (OPT_DIGIT1 << (d - 1))) {
      t.digitChoice = d;
      break;
    }
  t.frameOn = (option & OPT_FRAME) ? 1 : 0;
  return t;
}

int MakeTextOption(const TextOptions& t) {
  int option = MakeShowOption(t.show);
  if (t.yubinMark == 1) option += OPT_YUBIN;
  // The range check also protects the frame bit: a choice of 8 would shift to 1024, which is
  // OPT_FRAME.
  if (t.digitChoice >= 1 && t.digitChoice <= 7) option += OPT_DIGIT1 << (t.digitChoice - 1);
  if (t.frameOn == 1) option += OPT_FRAME;
  return option;
}

// Option 201 splits into low 1 and share 25, and 8 * 25 + 1 restores it. A low above 7 would carry
// into the share.
ShareOption SplitShareOption(int option) { return ShareOption{option & 7, option >> 3}; }

int MakeShareOption(const ShareOption& s) { return 8 * s.share + s.low; }

int DatePartOfOption(int option) {
  if (option & 4) return 3;
  if (option & 2) return 2;
  if (option & 1) return 1;
  return 0;
}

int OptionOfDatePart(int part) {
  switch (part) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    default: return 0;
  }
}

int AddressPartsOption(int option) { return option & 31; }

int MemoLinesOfSize(int fontSize) {
  if (fontSize <= 0) return 1;
  // Integer division makes the round trip inexact: size 30 gives 3 lines, which are stored as size
  // 33. Sizes above 100 divide to 0 and are raised to 1.
  const int lines = 100 / fontSize;
  return lines < MEMO_MIN_LINES ? MEMO_MIN_LINES : lines;
}

bool MemoLinesValid(int lines) { return lines >= MEMO_MIN_LINES && lines <= MEMO_MAX_LINES; }

int MemoSizeOfLines(int lines) { return MemoLinesValid(lines) ? 100 / lines : 100; }

// Counts bytes, so a double-byte character takes two of the 99.
bool PackedPartFits(const char* part) { return part && std::strlen(part) <= PACKED_PART_MAX; }

void SplitTitles(const char* packed, std::string* mitsu, std::string* seikyu, std::string* nouhin) {
  char a[200] = "", b[200] = "", c[200] = "";
  Split3text(packed ? packed : "", a, b, c);
  *mitsu = a;
  *seikyu = b;
  *nouhin = c;
}

std::string MakeTitles(const char* mitsu, const char* seikyu, const char* nouhin) {
  // Room for three parts of 99 bytes, each with its two length digits, and the terminator: 304
  // bytes.
  char out[3 * (2 + PACKED_PART_MAX) + 1] = "";
  return Make3text(out, mitsu, seikyu, nouhin);
}

void SplitTaxTexts(const char* packed, std::string* tax, std::string* noTax) {
  char a[200] = "", b[200] = "";
  Split2text(packed ? packed : "", a, b);
  *tax = a;
  *noTax = b;
}

std::string MakeTaxTexts(const char* tax, const char* noTax) {
  char out[2 * (2 + PACKED_PART_MAX) + 1] = "";
  return Make2text(out, tax, noTax);
}

int PenWidthOf(int lineAttr) { return lineAttr & 0xFF; }

int WithPenWidth(int lineAttr, int width) {
  // Without the clamp a width of 300 would spill into bit 8, the fill flag; it becomes 255
  // instead.
  const int w = width < 0 ? 0 : width > 0xFF ? 0xFF : width;
  return (lineAttr & ~0xFF) | w;
}

std::string ShownNumberText(const char* text) {
  if (text && std::strcmp(text, "99999999") == 0) return "No.";
  return text ? text : "";
}

const char* AmountKeyAfter(bool taxIncluded) { return taxIncluded ? "@KINGAKU1" : "@KINGAKU2"; }

std::string PaintBitmapName(const char* typed) {
  std::string name;
  // The part after the last drive or folder separator; a 0x5C trail byte is no separator.
  for (const char* p = typed ? typed : ""; *p; ++p) {
    const unsigned char c = (unsigned char)*p;
    // A lead byte just before the terminator has no partner and is handled as a single byte, so
    // the loop cannot step past the end.
    if (IsDBCSLeadByte(c) && p[1]) {
      name += *p++;
      name += *p;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') {
      name.clear();
      continue;
    }
    name += *p;
  }
  // Without its extension: from the last dot on (a dot is never a trail byte).
  const size_t dot = name.rfind('.');
  // Only the last extension goes: "a.b.jpg" becomes "a.b" and ends as "a.b.bmp".
  if (dot != std::string::npos) name.erase(dot);
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = (unsigned char)name[i];
    // Pairs are skipped because a trail byte can equal "|" (0x7C), and replacing it would break
    // the character.
    if (IsDBCSLeadByte(c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (c < 0x20 || std::strchr("*?<>|\"", c)) name[i] = '_';
  }
  // Also true for an empty name, such as what is left of ".bmp" or of a path ending in a
  // separator.
  if (name.find_first_not_of(" .") == std::string::npos) name = "temp";
  return name + ".bmp";
}

std::string PaintCommandLine(const char* program, const char* path) {
  std::string arg = path ? path : "";
  // Only the path is quoted; the program is placed as given.
  if (arg.find(' ') != std::string::npos) arg = plat::QuoteArgument(arg);
  return std::string(program ? program : "") + " " + arg;
}
