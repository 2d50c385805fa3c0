/*
 * Brings the lines of a delimited text file into the open estimate as rows of kind 3.
 * ImportExtFile opens the file, settles the deletion question and runs ImportLines under one hold;
 * ImportLines makes each line a row through ReadExtRow and SplitExtLine. At levels 2 and 3 a full
 * sheet is written out and AddOverflowItem makes the next. ReadExtFirstLine and SplitFirstLine
 * stand apart: they return the first line's fields and change no estimate file.
 */
#include "extimport.h"

#include <cstring>
#include <memory>
#include <string>

#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "insertmerge.h"
#include "ownrecord.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/format.h"
#include "varo4doc.h"

namespace {

double Number(const char* text) { return text[0] ? crt_atof(text) : 0.0; }

template <size_t N>
void PutCut(char (&field)[N], const char* text) { plat::SjisCopyCut(field, text, N); }

// "D:\prices\list.txt" -> "list".
std::string FileStem(const char* path) {
  // A Shift_JIS character can have the backslash's code as its second byte, so a plain byte search
  // could cut inside one. Only the last extension goes: "a.b.txt" gives "a.b".
  std::string s = path ? path : "";
  size_t slash = plat::SjisFindLast(s, '\\');
  if (slash != std::string::npos) s.erase(0, slash + 1);
  size_t dot = plat::SjisFindLast(s, '.');
  if (dot != std::string::npos) s.erase(dot);
  return s;
}

}  // namespace

void SplitExtLine(const char* line, char fields[kExtFields][kExtFieldSize], int separator) {
  for (int i = 0; i < kExtFields; ++i) fields[i][0] = 0;
  if (!line || !line[0]) return;
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  char out[kExtFieldSize];
  int n = 0;
  for (int more = MyStrtok(text.c_str(), out, separator); more; more = MyStrtok(nullptr, out, separator)) {
    // Fields past kExtFields are still taken off the line but dropped; those the line lacks stay
    // empty from the loop above.
    if (n < kExtFields) std::memcpy(fields[n], out, kExtFieldSize);
    ++n;
  }
}

// Returns 0 at the end of the file, on a read error or with a null fp. A blank line still returns
// 1, with a kind 3 row whose columns are empty or zero. assign holds the field index for each
// target, -1 for none.
int ReadExtRow(FILE* fp, SheetRow* row, int separator, const int assign[kExtTargets], int vertical,
               int horizontal, int tax) {
  std::memset(row, 0, sizeof *row);
  char line[kExtLineMax + 1];
  if (!fp || !std::fgets(line, sizeof line, fp)) return 0;
  char fields[kExtFields][kExtFieldSize];
  SplitExtLine(line, fields, separator);
  row->kind = 3;
  SetSymbolAttr2(row, 0);
  SetTateCalkAttr2(row, vertical == 1 ? 1 : 0);
  SetYokoCalkAttr2(row, horizontal == 1 ? 1 : 0);
  SetTaxAttr2(row, tax == 1 ? 1 : 0);
  SetKeihiAttr2(row, 1);
  auto field = [&](int target) -> const char* {
    int f = assign[target];
    return f >= 0 && f < kExtFields ? fields[f] : "";
  };
  for (int t = 0; t < kExtTargets; ++t) {
    if (assign[t] == -1) continue;
    const char* text = field(t);
    switch (t) {
      case 0: PutCut(row->name, text); break;
      case 1: PutCut(row->spec, text); break;
      case 2: row->takeoffQty = (float)Number(text); break;
      case 3: row->estimateQty = (float)Number(text); break;
      case 4: PutCut(row->unit, text); break;
      case 5: row->unitPrice = Number(text); break;
      case 6: row->amount = Number(text); break;
      case 7: PutCut(row->remark, text); break;
    }
  }
  // With the horizontal calculation the amount is always quantity x unit price.
  if (horizontal == 1)
    row->amount = crt_atof(crt_format("%.0lf", (double)row->estimateQty * row->unitPrice).c_str());
  return 1;
}

// Adds an empty child sheet and, at the end of the parent sheet, the item that leads to it;
// returns the child's block or -1. seq numbers the item: "list.txt" with 2 gives "list-2".
int AddOverflowItem(HWND owner, const char* destBase, int level, int parentBlock,
                    const char* filePath, int seq) {
  if (level != 2 && level != 3) return -1;
  unsigned char table[kLocTableSize] = {};
  if ((level == 2 ? ReadLoc1(owner, destBase, table) : ReadLoc2(owner, destBase, table)) != 1)
    return -1;
  auto parent = std::make_unique<SheetBlock>();
  if (ReadSheetByLevel(owner, destBase, level - 1, parent.get(), parentBlock) != 1) return -1;
  const int s = level == 2 ? GetEmptyIDFromLoc1(table) : GetEmptyIDFromLoc2(table);
  if (s < 0) return -1;
  // Checked before the first write, so a full parent leaves the estimate's files as they were.
  if (WhatIsEndOfData(parent.get()) > kSheetRows - 1) {
    MessageBox(owner, "これ以上設定できません。", "確認", MB_OK);
    return -1;
  }
  SheetRow item{};
  item.kind = level == 2 ? 21 : 31;
  item.flags = kRowSymbol | kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  // The number always shows: a long file name is cut instead, never inside a character.
  const std::string suffix = "-" + std::to_string(seq);
  // One byte stays for the NUL, which the zeroed item already holds: a suffix of "-12" leaves the
  // stem the field's size less 4.
  const size_t room = sizeof item.name - 1 - suffix.size();
  const std::string name = plat::SjisCut(FileStem(filePath), room) + suffix;
  std::memcpy(item.name, name.c_str(), name.size());
  std::memcpy(item.unit, "式", std::strlen("式"));
  item.takeoffQty = item.estimateQty = 1.0f;
  item.childSlot = (uint8_t)s;

  auto child = std::make_unique<SheetBlock>();
  SheetInitial(child.get());
  // The child goes to its file before the table and the parent name it, so a failure here leaves
  // no item leading to an unwritten block.
  if (WriteSheetByLevel(owner, destBase, level, child.get(), s) != 1) return -1;
  PutRowAtEnd(parent.get(), item);
  table[s] = 1;
  if ((level == 2 ? WriteLoc1(owner, destBase, table) : WriteLoc2(owner, destBase, table)) != 1)
    return -1;
  if (WriteSheetByLevel(owner, destBase, level - 1, parent.get(), parentBlock) != 1) return -1;
  return s;
}

namespace {
int ImportLines(CVaro4Doc* doc, HWND owner, FILE* fp, const char* path, const int assign[kExtTargets],
                int separator, int vertical, int horizontal, int tax, bool clear);
}  // namespace

int ImportExtFile(CVaro4Doc* doc, HWND owner, const char* path, const int assign[kExtTargets],
                  int separator, int vertical, int horizontal, int tax, int append) {
  FILE* fp = plat::fopen(path, "r");
  if (!fp) {
    MessageBox(owner, "全てを挿入できませんでした。", "確認", MB_OK);
    return 0;
  }
  // append 1 skips the question. When the deletion is not confirmed the import still runs and adds
  // after the existing rows.
  const bool clear = append != 1 && doc->ConfirmDeleteRows(owner, 0, kSheetRows - 1);
  // Everything from the deletion on writes the estimate's files: under one hold, while the
  // record varo4 opened still names them.
  const int r = OwnRecordWrite(owner, "挿入できませんでした", [&] {
    return ImportLines(doc, owner, fp, path, assign, separator, vertical, horizontal, tax, clear);
  });
  std::fclose(fp);
  if (r == kOwnRecordRefused) return 0;
  if (r != 1) MessageBox(owner, "全てを挿入できませんでした。", "確認", MB_OK);
  return r == 1 ? 1 : 0;
}

namespace {
// The lines of fp into the document's current sheet: 1 all went in, 0 not.
int ImportLines(CVaro4Doc* doc, HWND owner, FILE* fp, const char* path, const int assign[kExtTargets],
                int separator, int vertical, int horizontal, int tax, bool clear) {
  if (clear) doc->DeleteRowsConfirmed(owner, 0, kSheetRows - 1, 1);
  const std::string base = doc->BasePath();
  const int level = doc->m_level;
  int block = doc->m_curBlock;
  auto sheet = std::make_unique<SheetBlock>();
  bool stopped = false;
  // Read only after the deletion, so the import starts from the file as that left it. Rows gather
  // in this copy, not in the document's sheet in memory.
  if (ReadSheetByLevel(owner, base.c_str(), level, sheet.get(), block) != 1) return 0;
  int seq = 0;
  SheetRow row;
  while (ReadExtRow(fp, &row, separator, assign, vertical, horizontal, tax)) {
    if (PutRowAtEnd(sheet.get(), row) >= 0) continue;
    // Level 1 has no parent to take a further item, so the import ends here; the rows that fitted
    // are still written after the loop.
    if (level == 1) {
      stopped = true;
      break;
    }
    // Full: the rest goes on in a new sheet under a new item of the parent.
    if (WriteSheetByLevel(owner, base.c_str(), level, sheet.get(), block) != 1) {
      stopped = true;
      block = -1;
      break;
    }
    // The full sheet is already in its file, so the buffer is free for the new block. On failure
    // block = -1 keeps the write after the loop from using it.
    const int next = AddOverflowItem(owner, base.c_str(), level, doc->m_parentBlock, path, ++seq);
    if (next < 0 || ReadSheetByLevel(owner, base.c_str(), level, sheet.get(), next) != 1) {
      stopped = true;
      block = -1;
      break;
    }
    block = next;
    // The row that found no room opens the new sheet; without this its line would be lost.
    sheet->rows[0] = row;
  }
  if (block >= 0 || level == 1)
    if (WriteSheetByLevel(owner, base.c_str(), level, sheet.get(), block) != 1) stopped = true;
  return stopped ? 0 : 1;
}
}  // namespace

std::vector<std::string> ReadExtFirstLine(const char* path, int separator) {
  FILE* fp = plat::fopen(path, "r");
  if (!fp) return {};
  char line[kExtLineMax + 1] = {};
  if (!std::fgets(line, sizeof line, fp) || std::ferror(fp)) line[0] = 0;
  std::fclose(fp);
  return SplitFirstLine(line, separator);
}

// Takes up to 300 fields, not bound by kExtFields; those after the first also go through BaiToHan.
std::vector<std::string> SplitFirstLine(const char* line, int separator) {
  std::vector<std::string> out;
  std::string text = line ? line : "";
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty()) return out;
  char field[kExtFieldSize];
  for (int more = MyStrtok(text.c_str(), field, separator); more && out.size() < 300;
       more = MyStrtok(nullptr, field, separator)) {
    if (!out.empty()) BaiToHan(field);
    out.emplace_back(field);
  }
  return out;
}
