// Statement table cell texts: which text each column shows for each row kind, the
// number formats with their blank and zero rules, the row colour and the symbol place.
#include <cstring>
#include <string>

#include "layoutrender/lytrender.h"
#include "plat/crt.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"

namespace {

// Row groups of the cell texts.
enum Group {
  // The columns pick their text by group, so a new kind needs a place in GroupOf; without one it
  // falls to kEmpty and its row shows blank cells throughout, line number included.
  kEmpty, kMaterial, kExpense, kExpensePrice, kSupport, kDiscount, kFullText, kLabour, kSubtotal, kWorkItem,
  kCarried, kTax, kAdvance, kComment, kTitle
};

// Kinds 20 and 22 are grouped with the subtotals here although LytRowForms puts them under
// nebikiForm, so the two classifications cannot stand in for each other.
Group GroupOf(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 24: case 26:
      return kMaterial;
    case 4: case 5: case 6: case 7: case 9:
      return kExpense;
    case 8:
      return kExpensePrice;
    case 10: case 11: case 12: case 13: case 28: case 48:
      return kSupport;
    case 14: case 15: case 19: case 54: case 55:
      return kDiscount;
    case 16:
      return kFullText;
    case 17: case 33:
      return kLabour;
    case 18: case 20: case 22: case 29: case 30: case 49: case 52: case 56: case 57:
      return kSubtotal;
    case 21: case 31: case 32:
      return kWorkItem;
    case 23:
      return kCarried;
    case 25:
      return kTax;
    case 46:
      return kAdvance;
    case 47:
      return kComment;
    case 50: case 51:
      return kTitle;
    default:
      return kind >= 34 && kind <= 45 ? kMaterial : kEmpty;  // 27, 53, 0 and above 57 too
  }
}

const char* DecimalsFormat(int decimals) {
  switch (decimals) {
    case 1: return "%.1lf";
    case 2: return "%.2lf";
    case 3: return "%.3lf";
    default: return "%.0lf";
  }
}

bool EndsWith(const CString& text, const char* tail) {
  const size_t n = std::strlen(tail), len = (size_t)text.GetLength();
  return len >= n && text.str().compare(len - n, n, tail) == 0;
}

// Trailing blanks removed and one blank appended, as the quantity columns want it.
void OneTrailingBlank(CString* text) {
  std::string& s = text->str();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  s += ' ';
}

bool AllDigits(const char* text) {
  if (!*text) return false;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

}  // namespace

void TrimZeroDecimals(CString* text, int decimals) {
  const double value = crt_atof(*text);
  std::string out;
  // The longest run of zeros is tested first, since a text ending in "000" also ends in "0". With
  // three decimals "12.500" becomes "12.5" and two blanks, "12.000" becomes "12" and four, so the
  // text keeps its length.
  switch (decimals) {
    case 1:
      out = EndsWith(*text, "0") ? crt_format("%.0lf ", value) : crt_format("%.1lf", value);
      break;
    case 2:
      if (EndsWith(*text, "00"))
        out = crt_format("%.0lf   ", value);
      else if (EndsWith(*text, "0"))
        out = crt_format("%.1lf ", value);
      else
        out = crt_format("%.2lf", value);
      break;
    case 3:
      if (EndsWith(*text, "000"))
        out = crt_format("%.0lf    ", value);
      else if (EndsWith(*text, "00"))
        out = crt_format("%.1lf  ", value);
      else if (EndsWith(*text, "0"))
        out = crt_format("%.2lf ", value);
      else
        out = crt_format("%.3lf", value);
      break;
    default:
      out = crt_format("%.0lf ", value);
      break;
  }
  *text = out;
}

// Appends to out, so callers empty it first. Blank cells can be compared exactly because a double
// holds -9.5 without rounding. With thousands 0 and three decimals, 12.5 goes through "12.500" to
// "12.5" and three blanks.
const char* CLytRender::FormatCellNumber(CString* out, double value, int thousands, int decimals) const {
  if (value == LYT_BLANK_CELL) {
    *out += " ";
  } else if (value == 0) {
    *out += printZero == 1 ? "0 " : " ";
  } else {
    CString text = crt_format(DecimalsFormat(decimals), value);
    if (thousands == 1)
      text = KanmaFormat_2(text);
    else
      TrimZeroDecimals(&text, decimals);
    *out += text;
    *out += " ";
  }
  return *out;
}

const char* CLytRender::FormatPlainNumber(CString* out, double value, int decimals) const {
  if (value == LYT_BLANK_CELL)
    *out += " ";
  else if (value == 0)
    *out += printZero == 1 ? "0 " : " ";
  else
    *out += crt_format(DecimalsFormat(decimals), value) + " ";
  return *out;
}

int CLytRender::GetColumnType(const char* key) {
  // The order is fixed: position plus one is the case number in GetTableCellText. A key not listed
  // here, "行番" among them, returns 0 and so shows the line number.
  static const char* const kKeys[] = {"名称", "規格", "数量", "単位", "単価", "金額", "備考"};
  if (!key) return 0;
  for (int i = 0; i < 7; ++i)
    if (std::strcmp(key, kKeys[i]) == 0) return i + 1;
  return 0;
}

int CLytRender::IsNumberColumn(const char* key) {
  if (!key) return 0;
  return std::strcmp(key, "行番") == 0 || std::strcmp(key, "数量") == 0 || std::strcmp(key, "単価") == 0 ||
                 std::strcmp(key, "金額") == 0
             ? 1
             : 0;
}

int CLytRender::IsKoujiKind(int kind) { return kind == 21 || kind == 31 || kind == 32 ? 1 : 0; }
int CLytRender::IsTitleKind(int kind) { return kind == 50 || IsKoujiKind(kind) ? 1 : 0; }
// Must name the same kinds as kDiscount in GroupOf, or a row's colour and its cell texts disagree.
int CLytRender::IsDiscountKind(int kind) {
  return kind == 14 || kind == 15 || kind == 19 || kind == 54 || kind == 55 ? 1 : 0;
}

// Discounts, subtotals and tax take a fixed user colour and disregard the row's colourCode; the
// remaining kinds use it when GetUserColorId(0) is 1 and are black otherwise.
COLORREF CLytRender::GetRowColour(const LytPrintRow* row) {
  const int kind = row->kind;
  if (IsDiscountKind(kind)) return GetUserColor(2, 1);
  switch (kind) {
    case 18: case 20: case 22: case 29: case 30: case 49: case 52: case 56: case 57:
      return GetUserColor(1, 1);
    case 25:
      return GetUserColor(3, 1);
    default:
      return GetUserColorId(0) == 1 ? ColorCodeToRGB(row->colourCode) : RGB(0, 0, 0);
  }
}

// Materials decide by the row's own symbol bit, expense and support kinds by expenseWidth alone.
// The caller must keep rowIndex within rows; just null rows and negative indexes are answered with
// 0.
int CLytRender::HasSymbolSpace(int rowIndex, const LytPrintRow* rows, int expenseWidth) {
  if (!rows || rowIndex < 0) return 0;
  const LytPrintRow& row = rows[rowIndex];
  const int kind = row.kind;
  if (GroupOf(kind) == kMaterial) return row.attr & 1;
  if ((kind >= 4 && kind <= 13) || kind == 17 || kind == 28 || kind == 33 || kind == 48)
    return expenseWidth == 1 ? 1 : 0;
  return 0;
}

const char* CLytRender::GetTableCellText(const char* key, int rowIndex, const LytPrintRow* rows, int thousands,
                                         CString* out, int symbolVariant) const {
  out->Empty();
  if (!rows || rowIndex < 0) return *out;
  const LytPrintRow& row = rows[rowIndex];
  const Group group = GroupOf(row.kind);
  if (group == kEmpty) return *out;
  // Trimmed decimals can leave several blanks behind the number; OneTrailingBlank cuts them to
  // one, so 12.5 ends as "12.5 ".
  auto q = [&](double value, int decimals) {
    FormatCellNumber(out, value, thousands, decimals);
    OneTrailingBlank(out);
  };
  auto a = [&](double value) { FormatCellNumber(out, value, thousands, 0); };
  switch (GetColumnType(key)) {
    case 0:
      *out = crt_format("%d", row.lineNo);
      break;
    case 1:
      *out = group == kMaterial && symbolVariant == 1 ? row.symbolCode : row.name;
      break;
    case 2:
      if (group != kSupport) *out = row.spec;
      break;
    case 3:
      switch (group) {
        case kMaterial:
          // A set qtyDecimals prints that many decimals, zeros included and without separators: 12
          // with two gives "12.00 ". With 0 the quantity takes the common three-decimal path.
          if (qtyDecimals != 0) {
            FormatPlainNumber(out, row.quantity, qtyDecimals);
            OneTrailingBlank(out);
          } else {
            q(row.quantity, 3);
          }
          break;
        case kExpense: case kExpensePrice: case kSupport: case kComment:
          q(row.quantity, 3);
          break;
        case kLabour: case kWorkItem: case kCarried:
          q(row.quantity, 2);
          break;
        case kTax:
          q(row.quantity, 2);
          // The test reads the formatted text, so rounding counts: 0.5 is dropped, while 0.999 has
          // become 1 at two decimals and stays. A printed zero is dropped as well.
          if (out->GetLength() > 0 && (*out)[0] == '0') out->Empty();  // a rate below one is not shown
          break;
        default:
          break;
      }
      break;
    case 4:
      *out = row.unit;
      break;
    case 5:
      if (group == kMaterial)
        q(row.unitPrice, 3);
      else if (group == kExpensePrice || group == kWorkItem)
        a(row.unitPrice);
      break;
    case 6:
      if (group == kFullText) break;
      // Comment rows show the amount as written, advance payments with the sign turned, 5000 as
      // -5000. A zero advance still takes the zero rule, as -0.0 equals 0, so no "-0" appears.
      if (group == kComment)
        *out = row.amount;
      else if (group == kAdvance)
        a(-crt_atof(row.amount));
      else
        a(crt_atof(row.amount));
      break;
    case 7:
      // Material remarks made up of digits are formatted like an amount, but a leading zero keeps
      // them as text: "1200" is formatted, "0120" is copied. IsEmpty must be tested before
      // remarks[0] is read.
      if (group == kMaterial && !row.remarks.IsEmpty() && row.remarks[0] != '0' && AllDigits(row.remarks))
        a(crt_atof(row.remarks));
      else
        *out = row.remarks;
      break;
  }
  return *out;
}
