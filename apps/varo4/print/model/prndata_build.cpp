// The statement print lines: the split forms (a first pass cut into pages afterwards) and
// the continuous forms (numbered while written).
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "prndata.h"
#include "prnlines.h"
#include "startparam.h"
#include "tirnel3/colors.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"

namespace {
// Keeps the sheet block on the heap and lends its raw pointer to the reading functions; the block
// is freed when the wrapper leaves scope.
struct Sheet {
  std::unique_ptr<SheetBlock> s = std::make_unique<SheetBlock>();
  SheetBlock* operator->() { return s.get(); }
  SheetBlock* get() { return s.get(); }
};

// The result is 0, the failure value of BuildPrintData, so a check can show its message and leave
// in one statement.
int Refuse(HWND owner, const char* text) {
  MessageBox(owner, text, "形式", MB_OK | MB_ICONERROR);
  return 0;
}

// Work items or sub-items of a sheet with their names, specs, blocks and quantities.
struct Items {
  // Only the first count entries of the arrays below hold data of the last listing; the rest may
  // still hold texts of an earlier, longer one.
  int count = 0;
  char names[kSheetRows][61] = {};
  char specs[kSheetRows][61] = {};
  // The numbers to hand to ReadSheet2 for a work item, or to ReadSheet3 for a sub-item.
  int slots[kSheetRows + 100] = {};
  double qty[kSheetRows] = {};
};
// Level 1 lists the work items of the top sheet; any other level lists the sub-items of a work
// item's sheet.
void ListItems(const SheetBlock* s, int level, Items* out) {
  out->count = level == 1 ? ExtractBigKoumoku(s, &out->names[0][0], &out->specs[0][0], out->slots, out->qty)
                          : ExtractSmallKoumoku(s, &out->names[0][0], &out->specs[0][0], out->slots, out->qty);
}

std::string NameSpec(const char* name, const char* spec) { return std::string(name) + "  " + spec; }
}  // namespace

// ---- rows ------------------------------------------------------------------------------------
int IsPageBreakRow(const SheetBlock* s, int row) {
  // The very last row of the sheet is refused as well, so a break mark there has no effect.
  if (row < 0 || row >= kSheetRows - 1) return 0;
  return s->rows[row].reserved5 == 1 ? 1 : 0;
}

// Takes the first row of kind 97 and stops. Without such a row the result is 0 and *out keeps its
// old value, so test the result first.
int FindKind97Amount(const SheetBlock* s, double* out) {
  for (const SheetRow& r : s->rows)
    if (r.kind == 97) {
      double a;
      std::memcpy(&a, reinterpret_cast<const char*>(&r) + offsetof(SheetRow, amount), sizeof a);
      *out = a;
      return 1;
    }
  return 0;
}

// Looks at all rows, even those past the end of data, and gives 0 when there is no discount row.
double SumNebiki(const SheetBlock* s) {
  double sum = 0;
  for (const SheetRow& r : s->rows)
    if (IsNebikiKind(r.kind)) {
      double a;
      std::memcpy(&a, reinterpret_cast<const char*>(&r) + offsetof(SheetRow, amount), sizeof a);
      sum += a;
    }
  return sum;
}

// The row at from itself counts. A negative from starts at row 0, and one past the last row gives
// 0.
int HasRowsAfter(const SheetBlock* s, int from) {
  for (int i = std::max(from, 0); i < kSheetRows; ++i)
    if (s->rows[i].kind != 0) return 1;
  return 0;
}

int PageOfLine(int x, int first, int later, int form) {
  if (form == 4) {
    if (first != 0) --first;
    if (later != 0) --later;
  }
  if (x < first) return 1;
  return (x - first) / std::max(later, 1) + 2;
}

int PageCodeOfPage(int page) { return page == 1 ? 2 : 3; }

// The index of the first line on the page after the one holding x. With first 10 and later 20, x =
// 3 gives 10, x = 29 gives 29 + 20 - 19 = 30, and x = 30 gives 50.
int NextPageStart(int x, int first, int later) {
  if (x < first) return first;
  later = std::max(later, 1);
  return x + later - ((x - first) % later);
}

// ---- the data class ------------------------------------------------------------------------
CMituPrnData::CMituPrnData() = default;
CMituPrnData::~CMituPrnData() = default;

// Made on the first call and kept for the life of this object, which owns it; callers must not
// delete the pointer.
CVaro4Doc* CMituPrnData::Doc() {
  if (!m_Doc) m_Doc = std::make_unique<CVaro4Doc>();
  return m_Doc.get();
}

// Nothing is put between the two parts, so the drive text must bring its own separator.
std::string CMituPrnData::WorkFile(const char* name) { return std::string((const char*)GetWorkDrv()) + name; }

// buf is the caller's scratch space and receives the whole formatted line, so it is declared with
// kPrnLineMax bytes. The length comes back even when no file was open to take the line.
int CMituPrnData::WritePrnLine(FILE* prn, FILE* title, char* buf, int mark, int lineNo, const char* name,
                               const char* code, const char* spec, const char* qty, const char* unit,
                               const char* price, const char* amount, const char* remark, int pageCode, int kind,
                               int attr, int group, int colour, int rounding, double itemQty) {
  PrnLineTexts t{name, code, spec, qty, unit, price, amount, remark};
  const int n = FormatPrnLine(buf, mark, lineNo, t, pageCode, kind, attr, group, colour, rounding, itemQty);
  // With titles kept apart, headings of kind 50 go to the title file and leave no line in the
  // print file; the callers then do not step the line number for them.
  FILE* to = (m_UchiwakeTitleOut == 1 && kind == 50) ? title : prn;
  if (to) std::fwrite(buf, 1, n, to);
  return n;
}

// Styles 2 and 3 go on with two letters after 26: n = 26 gives " Z.", n = 27 gives "AA." because
// 27 + 38 is the code of 'A'. A style other than 1 to 3 leaves the label empty.
char* CMituPrnData::MakeItemLabel(int n, char* out) {
  out[0] = 0;
  const int style = m_KoumokuNo[0];
  if (style == 1) crt_sprintf(out, "%2d.", n);
  else if (style == 2) crt_sprintf(out, n <= 26 ? " %c." : "A%c.", n <= 26 ? 'A' + n - 1 : n + 38);
  else if (style == 3) crt_sprintf(out, n <= 26 ? " %c." : "a%c.", n <= 26 ? 'a' + n - 1 : n + 70);
  return out;
}

// The item label comes first and the sub-item label is appended, each in its own style. With style
// 1 for both, n = 2 and m = 3 give " 2. 3.". out must have room for both parts.
char* CMituPrnData::MakeSubItemLabel(int n, int m, char* out) {
  MakeItemLabel(n, out);
  char sub[16] = "";
  const int style = m_KoumokuNo[1];
  if (style == 1) crt_sprintf(sub, "%2d.", m);
  else if (style == 2) crt_sprintf(sub, m <= 26 ? " %c." : "A%c.", m <= 26 ? 'A' + m - 1 : m + 38);
  else if (style == 3) crt_sprintf(sub, m <= 26 ? " %c." : "a%c.", m <= 26 ? 'a' + m - 1 : m + 70);
  std::strcat(out, sub);
  return out;
}

int CMituPrnData::GetRowColor(const SheetBlock* s, int row) {
  // With colours off each row gets 7, the same value as kinds that have no colour of their own.
  if (m_ColorId == 0) return 7;
  switch (s->rows[row].kind) {
    case 10: case 11: case 12: case 13: case 28: case 48: return GetUserColorId(6);
    case 14: case 15: case 19: case 54: case 55: return GetUserColorId(2);
    case 18: case 20: case 22: case 29: case 30: case 49: case 56: case 57: return GetUserColorId(1);
    case 25: return GetUserColorId(3);
    case 46: return GetUserColorId(7);
    default: return 7;
  }
}

// The page number goes into the leading field that holds the break mark on other lines. All these
// lines carry number 999, which ReadPageRows treats apart when it numbers rows.
void CMituPrnData::WriteBlankLines(FILE* prn, FILE* title, int page, int pageCode, int group, int count) {
  char buf[kPrnLineMax];
  for (int i = 0; i < count; ++i)
    WritePrnLine(prn, title, buf, page, 999, " ", " ", " ", " ", " ", " ", " ", " ", pageCode, 98, 0, group, 7, 1,
                 1.0);
}

// One line of a sheet row. prefix goes before the name; oneDot: a quantity "1" is written
// "1.0"; zeroCols: quantity, unit, price and amount stay empty.
void CMituPrnData::WriteRowLine(FILE* prn, FILE* title, const SheetBlock* s, int row, int mark, int lineNo,
                                const char* prefix, int pageCode, int group, double itemQty, int oneDot,
                                int zeroCols) {
  CVaro4Doc* doc = Doc();
  const SheetRow& r = s->rows[row];
  char cell[8][160] = {};
  std::string name;
  // A row of kind 16 is a single text from column 22; the other cells stay empty.
  if (r.kind == 16) {
    doc->GetCellTextOf(s, row, 22, 0, cell[0]);
    name = std::string(prefix) + cell[0];
  } else {
    doc->GetCellTextOf(s, row, 1, 0, cell[0]);
    name = std::string(prefix) + (cell[0][0] ? cell[0] : " ");
    doc->GetCellTextOf(s, row, 18, 0, cell[1]);
    doc->GetCellTextOf(s, row, 2, 0, cell[2]);
    // With tanpyou set to 1 the five cells from quantity to remark start one column earlier.
    const int base = Varo4StartParam.tanpyou == 1 ? 3 : 4;
    for (int k = 0; k < 5; ++k) doc->GetCellTextOf(s, row, base + k, 0, cell[3 + k]);
    // Price and amount are kept only for rows that take part in the column calculation and for
    // subtotal rows.
    if (!GetTateCalkAttr2(&r) && !IsShoukeiKind(r.kind)) cell[5][0] = cell[6][0] = 0;
    if (oneDot && std::strcmp(cell[3], "1") == 0) std::strcpy(cell[3], "1.0");
    if (zeroCols) cell[3][0] = cell[4][0] = cell[5][0] = cell[6][0] = 0;
  }
  char buf[kPrnLineMax];
  WritePrnLine(prn, title, buf, mark, lineNo, name.c_str(), cell[1], cell[2], cell[3], cell[4], cell[5], cell[6],
               cell[7], pageCode, r.kind, r.flags, group, GetRowColor(s, row), s->header.totalRounding, itemQty);
}

// ---- split forms ----------------------------------------------------------------------------
void CMituPrnData::WriteKagamiLines(FILE* prn, FILE* title, const SheetBlock* s, int* line, int group) {
  const int end = WhatIsEndOfData(s);
  int k = 0;
  for (int row = 0; row < end; ++row) {
    char label[16] = "";
    // Only kinds 21 and 97 raise k, so other rows standing between them leave no gap in the
    // labels.
    if (s->rows[row].kind == 21 || s->rows[row].kind == 97) MakeItemLabel(++k, label);
    // The code 1 is the section the paginator looks for in this first pass. Work item sheets write
    // 2 and detail sheets 3; the paginator then overwrites it with the final page code.
    WriteRowLine(prn, title, s, row, IsPageBreakRow(s, row), *line, label, 1, group, 1.0, 1, 0);
    ++*line;
  }
}

void CMituPrnData::WriteKoumokuLines(FILE* prn, FILE* title, const SheetBlock* s, int i, const char* name,
                                     const char* spec, double qty, int form, int* line, int group) {
  char label[16], buf[kPrnLineMax];
  const std::string head = std::string(MakeItemLabel(i + 1, label)) + NameSpec(name, spec);
  double a97 = 0;
  // A sheet with a kind 97 row prints that amount on its heading line, as kind 51 with attribute
  // 2, the bit that IsPageSumKind asks for. Otherwise the heading is a plain line of kind 50.
  if (FindKind97Amount(s, &a97)) {
    const std::string amount = crt_format("%.0lf", a97);
    WritePrnLine(prn, title, buf, 0, *line, head.c_str(), " ", " ", " ", " ", " ", amount.c_str(), " ", 2, 51, 2,
                 group, 7, s->header.totalRounding, qty);
    ++*line;
  } else {
    WritePrnLine(prn, title, buf, 0, *line, head.c_str(), " ", " ", " ", " ", " ", " ", " ", 2, 50, 0, group, 7,
                 s->header.totalRounding, qty);
    // A heading sent to the title file uses up no number in the print file. The kind 51 heading
    // above is always in the print file and always counts.
    if (m_UchiwakeTitleOut != 1) ++*line;
  }
  const int end = WhatIsEndOfData(s);
  int written = 0, k = 0;
  for (int row = 0; row < end; ++row) {
    // Its amount already stands on the heading line; writing the row too would print it twice.
    if (s->rows[row].kind == 97) continue;
    std::string prefix;
    // k counts only the kind 31 rows, from 1, so the labels run on without gaps whatever rows
    // stand between.
    if (s->rows[row].kind == 31) prefix = std::string(" ") + MakeSubItemLabel(i + 1, ++k, label);
    WriteRowLine(prn, title, s, row, IsPageBreakRow(s, row), *line, prefix.c_str(), 2, group, qty, 1, 0);
    ++*line;
    ++written;
  }
  // An item whose sheet gave no row gets one blank line of kind 47 under its heading, except in
  // form 2. Skipped kind 97 rows do not count as written.
  if (written == 0 && form != 2) {
    WritePrnLine(prn, title, buf, 0, *line, " ", " ", " ", " ", " ", " ", " ", " ", 2, 47, 0, group, 7, 1, 1.0);
    ++*line;
  }
  // Items that run on without a page change are set apart by a blank line, which is numbered like
  // the others.
  if (m_UchiwakeRenzoku == 1 && m_RenzokuNoBlank == 0) {
    WritePrnLine(prn, title, buf, 0, *line, " ", " ", " ", " ", " ", " ", " ", " ", 2, 47, 0, group, 7, 1, 1.0);
    ++*line;
  }
}

void CMituPrnData::WriteMeisaiLines(FILE* prn, FILE* title, const SheetBlock* s, int i, const char* itemName,
                                    int j, const char* subName, const char* subSpec, double qty, int* line,
                                    int group) {
  char label[32], buf[kPrnLineMax];
  std::string head;
  // A sub-item named "+++" is headed by its work item alone: item label and item name, with no
  // sub-item number.
  if (std::strcmp(subName, "+++") == 0) {
    head = std::string(MakeItemLabel(i + 1, label)) + itemName;
  } else {
    // With i = 0, j = 1 and style 1 at both levels the heading starts " 1. 2.", followed by the
    // item name, a hyphen and the sub-item name, or by the sub-item name alone when
    // m_NoChuuKoumokuName is 1.
    head = MakeSubItemLabel(i + 1, j + 1, label);
    head += m_NoChuuKoumokuName == 1 ? std::string(subName) : std::string(itemName) + "-" + subName;
  }
  head += std::string("  ") + subSpec;
  WritePrnLine(prn, title, buf, 0, *line, head.c_str(), " ", " ", " ", " ", " ", " ", " ", 3, 50, 0, group, 7,
               s->header.totalRounding, qty);
  if (m_UchiwakeTitleOut != 1) ++*line;
  const int end = WhatIsEndOfData(s);
  for (int row = 0; row < end; ++row) {
    WriteRowLine(prn, title, s, row, IsPageBreakRow(s, row), *line, "", 3, group, qty, 0, 0);
    ++*line;
  }
  // No row is skipped in the loop above, so an end of 0 is the only case that needs the filler
  // line.
  if (end == 0) {
    WritePrnLine(prn, title, buf, 0, *line, " ", " ", " ", " ", " ", " ", " ", " ", 3, 47, 0, group, 7, 1, 1.0);
    ++*line;
  }
}

// a, b and c are the row counts of the cover, item and detail forms; -1 means the form file is
// absent. Only b and c are refused at 0. The checks run before any work file is touched.
int CMituPrnData::BuildPrintData(const char* stem, int a, int b, int c) {
  if (a == -1) return Refuse(m_DataOwner, "鏡形式ファイルがありません。");
  if (b == -1) return Refuse(m_DataOwner, "項目形式ファイルがありません。");
  if (c == -1) return Refuse(m_DataOwner, "明細式ファイルがありません。");
  if (b == 0) return Refuse(m_DataOwner, "項目形式ファイルに表部がありません。");
  if (c == 0) return Refuse(m_DataOwner, "明細形式ファイルに表部がありません。");
  if (m_PrnType[0] == 3) return BuildPrintDataMixed(stem, a, b, c);
  const std::string base = StemPath(stem);
  int form = m_PrnType[0];
  if (form == 2) {
    // The print copy is saved, rewritten for the form and put back afterwards.
    if (!CopyEstimateToWork(m_DataOwner, base.c_str())) {
      MessageBox(m_DataOwner, kWorkCopyFailed, "エラー", MB_OK | MB_ICONERROR);
      return 0;
    }
    if (!WrapMaterialsForLayout(m_DataOwner, base.c_str())) {
      // Falling back to form 1 also changes m_PrnType, so later readers of it see the form really
      // built. The estimate is put back here because the restore at the end runs for form 2 only.
      form = 1;
      m_PrnType[0] = 1;
      RestoreEstimateFromWork(m_DataOwner, base.c_str());
    }
  }
  Sheet l1, l2, l3;
  ReadSheet1(m_DataOwner, base.c_str(), l1.get());
  auto items = std::make_unique<Items>();
  ListItems(l1.get(), 1, items.get());
  // Rounded to a whole number first, so the test further down skips a discount that would print as
  // 0.
  const std::string discount = crt_format("%.0lf", SumNebiki(l1.get()));
  const std::string temp = WorkFile("temp.txt"), title = WorkFile("temp_title.txt");
  FILE* prn = plat::fopen(temp.c_str(), "w");
  // A title file that fails to open does not stop the build; WritePrnLine drops lines that have no
  // file.
  FILE* tf = plat::fopen(title.c_str(), "w");
  int group = 1, line = 1;
  if (prn) {
    if (m_NoSoukatsu != 1) {
      WriteKagamiLines(prn, tf, l1.get(), &line, group);
      // The top sheet is group 1 and work items start at 2. When the top sheet is left out, the
      // items start at group 1.
      group = 2;
    }
    line = 1;
    for (int i = 0; i < items->count; ++i) {
      ReadSheet2(m_DataOwner, base.c_str(), l2.get(), items->slots[i]);
      WriteKoumokuLines(prn, tf, l2.get(), i, items->names[i], items->specs[i], items->qty[i], form, &line, group);
      // The paginator starts a new page wherever the group changes. Stepping it here gives each
      // item its own pages and numbering; otherwise the items share one group and run on.
      if (form == 1 && m_UchiwakeRenzoku == 0) {
        ++group;
        line = 1;
      }
    }
    // The discount rows belong to the top sheet, which is not printed in this case, so their sum
    // is added as one line after the work items.
    if (m_NoSoukatsu == 1 && crt_atof(discount.c_str()) != 0) {
      char buf[kPrnLineMax];
      WritePrnLine(prn, tf, buf, 0, line, "値引き", " ", " ", " ", " ", " ", discount.c_str(), " ", 2, 15, 2, group,
                   7, l1->header.totalRounding, 1.0);
      ++line;
      if (form == 1) ++group;
    }
    if (form == 2) {
      ++group;
      line = 1;
    }
    auto subs = std::make_unique<Items>();
    // The item sheets are read a second time because all details must follow all items here; l2
    // holds only one sheet at a time.
    for (int i = 0; i < items->count; ++i) {
      ReadSheet2(m_DataOwner, base.c_str(), l2.get(), items->slots[i]);
      ListItems(l2.get(), 2, subs.get());
      for (int j = 0; j < subs->count; ++j) {
        ReadSheet3(m_DataOwner, base.c_str(), l3.get(), subs->slots[j]);
        WriteMeisaiLines(prn, tf, l3.get(), i, items->names[i], j, subs->names[j], subs->specs[j], subs->qty[j],
                         &line, group);
        if (m_UchiwakeRenzoku != 1) {
          ++group;
          line = 1;
        }
      }
    }
  }
  // Both files must be closed before the paginator opens temp.txt by name, or buffered lines could
  // be missing.
  if (prn) std::fclose(prn);
  if (tf) std::fclose(tf);
  const std::string temp1 = WorkFile("temp1.txt");
  // Leaving out the top sheet takes precedence over numbering by part.
  if (m_NoSoukatsu == 1) PaginateNoKagami(temp, temp1, a, c);
  else if (m_PageUchiwake == 1) PaginateByPart(temp, temp1, a, b, c);
  else Paginate(temp, temp1, a, b, c);
  // MoveFile fails when the target exists, so the first-pass file has to go before the paged one
  // takes its name.
  DeleteFile(temp.c_str());
  MoveFile(temp1.c_str(), temp.c_str());
  m_PageCount = CountPages();
  // The rewritten estimate must not stay behind. If it cannot be put back the result is 0,
  // although the paged print file is already in place.
  if (form == 2 && !RestoreEstimateFromWork(m_DataOwner, base.c_str())) {
    MessageBox(m_DataOwner, kWorkCopyNotRestored, "エラー", MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}

// Each work item sheet is followed at once by its own detail sheets, so sections 2 and 3 alternate
// in the file. BuildPrintData has already checked a, b and c.
int CMituPrnData::BuildPrintDataMixed(const char* stem, int a, int b, int c) {
  const std::string base = StemPath(stem);
  Sheet l1, l2, l3;
  ReadSheet1(m_DataOwner, base.c_str(), l1.get());
  auto items = std::make_unique<Items>();
  auto subs = std::make_unique<Items>();
  ListItems(l1.get(), 1, items.get());
  const std::string discount = crt_format("%.0lf", SumNebiki(l1.get()));
  const std::string temp = WorkFile("temp.txt"), title = WorkFile("temp_title.txt");
  FILE* prn = plat::fopen(temp.c_str(), "w");
  FILE* tf = plat::fopen(title.c_str(), "w");
  int group = 1, line = 1;
  if (prn) {
    if (m_NoSoukatsu != 1) {
      WriteKagamiLines(prn, tf, l1.get(), &line, group);
      group = 2;
    }
    line = 1;
    for (int i = 0; i < items->count; ++i) {
      ReadSheet2(m_DataOwner, base.c_str(), l2.get(), items->slots[i]);
      WriteKoumokuLines(prn, tf, l2.get(), i, items->names[i], items->specs[i], items->qty[i], 3, &line, group);
      ++group;
      line = 1;
      // l2 still holds this item's sheet, so one read serves both its own lines and the list of
      // its sub-items.
      ListItems(l2.get(), 2, subs.get());
      for (int j = 0; j < subs->count; ++j) {
        ReadSheet3(m_DataOwner, base.c_str(), l3.get(), subs->slots[j]);
        WriteMeisaiLines(prn, tf, l3.get(), i, items->names[i], j, subs->names[j], subs->specs[j], subs->qty[j],
                         &line, group);
        // Every detail sheet is a group of its own here, whatever m_UchiwakeRenzoku says.
        ++group;
        line = 1;
      }
    }
    // The group was stepped after the last sheet, so the discount line lands on a page by itself
    // at the very end.
    if (m_NoSoukatsu == 1 && crt_atof(discount.c_str()) != 0) {
      char buf[kPrnLineMax];
      WritePrnLine(prn, tf, buf, 0, line, "値引き", " ", " ", " ", " ", " ", discount.c_str(), " ", 2, 15, 2, group,
                   7, l1->header.totalRounding, 1.0);
      ++line;
      ++group;
    }
  }
  if (prn) std::fclose(prn);
  if (tf) std::fclose(tf);
  const std::string temp1 = WorkFile("temp1.txt");
  if (m_NoSoukatsu == 1) PaginateNoKagami(temp, temp1, a, c);
  else Paginate(temp, temp1, a, b, c);
  DeleteFile(temp.c_str());
  MoveFile(temp1.c_str(), temp.c_str());
  m_PageCount = CountPages();
  return 1;
}

// ---- pagination --------------------------------------------------------------------------------
namespace {
enum class PageMode { kNormal, kByPart, kNoKagami };

// a is the row count of the cover page, b of further top sheet pages, c of the rest. An input that
// cannot be read gives an empty output file; false means only that the output could not be opened.
bool PaginateFile(const std::string& in, const std::string& out, int a, int b, int c, PageMode mode) {
  std::vector<std::string> lines;
  if (!ReadTextLines(in, &lines)) lines.clear();
  FILE* f = plat::fopen(out.c_str(), "w");
  if (!f) return false;
  const int n = (int)lines.size();
  // Numbering starts at 2, leaving 1 for a cover page. When a cover is cut, page is set back to 1
  // and stands at 2 again after it; without a cover the first page is number 2.
  int idx = 0, page = 2, part = 1;
  bool kagami = false, seen3 = false, seen2 = false;
  auto section = [&](int i) { return PrnField(lines[i], 10, 2); };
  // Writes one page from idx on and steps both page numbers. The section and group of its first
  // line hold for the whole page.
  auto run = [&](int rows, int code) {
    rows = std::max(rows, 1);
    const int s = section(idx), g = PrnLineGroup(lines[idx]);
    int taken = 0;
    while (idx < n) {
      const std::string& l = lines[idx];
      // Must be read from the old line: the new page number is written over the same columns.
      const int mark = PrnField(l, 0, 3);
      // The first 12 columns are replaced by page, part page, line number and page code;
      // everything behind them is copied unchanged.
      std::string head = PrnNumberFields(page, part, PrnLineLineNo(l), code);
      std::string rest = l.size() > 12 ? l.substr(12) : std::string();
      const std::string out = head + rest + "\n";   // a damaged line may hold NUL bytes
      std::fwrite(out.data(), 1, out.size(), f);
      ++taken;
      ++idx;
      // The tests follow the write, so a row with a break mark is the last on its page. The idx >=
      // n test must come before section(idx), which would read past the lines.
      if (taken >= rows || mark == 1 || idx >= n || section(idx) != s || PrnLineGroup(lines[idx]) != g) break;
    }
    ++page;
    ++part;
  };
  while (idx < n) {
    const int s = section(idx);
    if (s == 1 && mode != PageMode::kNoKagami) {
      // Only the first page of the top sheet gets the cover's row count and code 2; what is left
      // is cut by b with code 3.
      if (a > 1 && !kagami) {
        page = part = 1;
        kagami = true;
        run(a, 2);
      }
      while (idx < n && section(idx) == 1) run(b, 3);
    } else if (s == 2) {
      // Part numbering restarts once, at the first work item page, not for each item.
      if (mode == PageMode::kByPart && !seen2) part = 1;
      // With the top sheet left out, the first work item page takes over the cover form and its
      // row count.
      if (mode == PageMode::kNoKagami && a != 0 && !kagami) {
        page = part = 1;
        kagami = true;
        run(a, 2);
      }
      seen2 = true;
      while (idx < n && section(idx) == 2) run(c, 4);
    } else if (s == 3) {
      // Restarts in every mode, but only the first time: when sections 2 and 3 alternate, later
      // detail pages go on counting.
      if (!seen3) part = 1;
      seen3 = true;
      while (idx < n && section(idx) == 3) run(c, 4);
    } else {
      run(c, 4);   // a line of no known section still moves on
    }
  }
  std::fclose(f);
  return true;
}
}  // namespace

bool Paginate(const std::string& in, const std::string& out, int a, int b, int c) {
  return PaginateFile(in, out, a, b, c, PageMode::kNormal);
}
bool PaginateByPart(const std::string& in, const std::string& out, int a, int b, int c) {
  return PaginateFile(in, out, a, b, c, PageMode::kByPart);
}
// b is given as 1 only to fill the place; this mode never enters the branch that uses it.
bool PaginateNoKagami(const std::string& in, const std::string& out, int a, int c) {
  return PaginateFile(in, out, a, 1, c, PageMode::kNoKagami);
}
