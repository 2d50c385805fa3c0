#include "insertmerge.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "doc_util.h"
#include "estimaterollback.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "ownrecord.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"

namespace {

bool IsExpenseKind(int k) { return k >= 4 && k <= 8; }

// An item row that gets no child sheet of its own becomes an input material.
void MakeMaterial(SheetRow* r) {
  r->kind = 3;
  r->takeoffQty = r->estimateQty;
}

// The rows of src into dest in memory. Item rows that get child sheets take free slots of
// tables[level - 1] (.loc1 at level 1, .loc2 at level 2); each child sheet is filled the
// same way and written once.
int MergeRows(HWND owner, int level, const char* destBase, SheetBlock* dest, const char* srcBase,
              const SheetBlock* src, int append, int items, int materials, int lower, int taxAllowed,
              unsigned char* tables[2]) {
  const int depth = GetKaisouIni();
  // Child sheets are made at level 1, and at level 2 of a three-level estimate.
  const bool makesChildren = lower == 1 && (level == 1 || (level == 2 && depth == 3));
  unsigned char* table = makesChildren ? tables[level - 1] : nullptr;
  std::unique_ptr<SheetBlock> child, srcChild;
  int result = 1;
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow row = src->rows[i];
    const int k = row.kind;
    if (!IsRowInsertable(k, items, materials)) continue;
    if (k == 25 && taxAllowed != 1) continue;
    // A row that would not fit makes no child sheet either.
    if (WhatIsEndOfData(dest) > kSheetRows - 1) {
      result = 0;
      continue;
    }
    if (IsExpenseKind(k) && append == 0) {
      row.kind = 3;
      CalcTankaByKingaku(&row, -1);
      CalcGentankaByGenka(&row);
    }
    int slot = -1;
    if (IsKoumoku(k)) {
      if (table) {
        slot = level == 1 ? GetEmptyIDFromLoc1(table) : GetEmptyIDFromLoc2(table);
        if (slot < 0) {
          MakeMaterial(&row);
          char text[128];
          std::snprintf(text, sizeof text, "%.60sの下位ﾌｧｲﾙは挿入されません。", row.name);
          MessageBox(owner, text, "確認", MB_OK);
        } else {
          if (!child) child = std::make_unique<SheetBlock>(), srcChild = std::make_unique<SheetBlock>();
          SheetInitial(child.get());
          // The item's own details: a level-2 sheet under a 21, a level-3 sheet under a
          // 31; a 32 has none.
          const int from = k == 21 ? 2 : k == 31 ? 3 : 0;
          if (from == 0 || row.childSlot >= kLocTableSize ||
              ReadSheetByLevel(owner, srcBase, from, srcChild.get(), row.childSlot) != 1)
            SheetInitial(srcChild.get());
          // The child's own children take their slots before it is written.
          MergeRows(owner, level + 1, destBase, child.get(), srcBase, srcChild.get(), 0, items,
                    materials, lower, 1, tables);
          if (WriteSheetByLevel(owner, destBase, level + 1, child.get(), slot) != 1) {
            MakeMaterial(&row);
            slot = -1;
          } else {
            row.kind = level == 1 ? 21 : 31;
          }
        }
      } else {
        MakeMaterial(&row);
      }
    }
    if (slot >= 0) {
      row.childSlot = (uint8_t)slot;
      table[slot] = 1;
    }
    if (IsExpenseKind(row.kind)) row.kind = 3;
    PutRowAtEnd(dest, row);
  }
  return result;
}

int MergeAt(HWND owner, int level, const char* destBase, int destBlock, const char* srcBase,
            const SheetBlock* src, int append, int items, int materials, int lower, int taxAllowed) {
  auto dest = std::make_unique<SheetBlock>();
  if (ReadSheetByLevel(owner, destBase, level, dest.get(), destBlock) != 1) return 0;
  if (level == 3) lower = 0;
  // The slot tables the new child sheets take: .loc1 for level-2 sheets, .loc2 for
  // level-3 sheets (in a three-level estimate).
  unsigned char loc1[kLocTableSize] = {}, loc2[kLocTableSize] = {};
  unsigned char* tables[2] = {nullptr, nullptr};
  if (lower == 1) {
    const bool three = GetKaisouIni() == 3;
    if (level == 1) {
      if (ReadLoc1(owner, destBase, loc1) != 1) return 0;
      tables[0] = loc1;
    }
    if (three && ReadLoc2(owner, destBase, loc2) != 1) return 0;
    if (three) tables[1] = loc2;
  }
  int result = MergeRows(owner, level, destBase, dest.get(), srcBase, src, append, items, materials,
                         lower, taxAllowed, tables);
  if (tables[0] && WriteLoc1(owner, destBase, loc1) != 1) result = 0;
  if (tables[1] && WriteLoc2(owner, destBase, loc2) != 1) result = 0;
  if (WriteSheetByLevel(owner, destBase, level, dest.get(), destBlock) != 1) return 0;
  return result;
}

}  // namespace

int IsRowInsertable(int kind, int items, int materials) {
  if (kind == 0) return 0;
  if (IsKoumoku(kind)) return items == 1 ? 1 : 0;
  return materials == 1 ? 1 : 0;
}

void CalcGentankaByGenka(SheetRow* row) {
  const double q = GetGenkaKeisanIni() == 1 ? row->takeoffQty : row->estimateQty;
  row->costUnitPrice = q == 0 ? 0.0 : varo4doc::TextRound(row->costAmount / q, "%.0lf");
}

int ReadSheetByLevel(HWND owner, const char* base, int level, SheetBlock* sheet, int block) {
  switch (level) {
    case 1: return ReadSheet1(owner, base, sheet);
    case 2: return ReadSheet2(owner, base, sheet, block);
    case 3: return ReadSheet3(owner, base, sheet, block);
    default: return 0;
  }
}

int WriteSheetByLevel(HWND owner, const char* base, int level, const SheetBlock* sheet, int block) {
  switch (level) {
    case 1: return WriteSheet1(owner, base, sheet);
    case 2: return WriteSheet2(owner, base, sheet, block);
    case 3: return WriteSheet3(owner, base, sheet, block);
    default: return 0;
  }
}

int PutRowAtEnd(SheetBlock* sheet, const SheetRow& row) {
  if (WhatIsEndOfData(sheet) > kSheetRows - 1) return -1;
  const int p = WhatIsEndOfZairyou(sheet);
  if (p < kSheetRows - 1)
    std::memmove(&sheet->rows[p + 1], &sheet->rows[p], sizeof(SheetRow) * (kSheetRows - 1 - p));
  sheet->rows[p] = row;
  return p;
}

int MergeIntoLevel1(HWND owner, const char* destBase, const char* srcBase, const SheetBlock* src,
                    int append, int items, int materials, int lower, int taxAllowed,
                    const int* filter, int filterSize) {
  (void)filter, (void)filterSize;
  return MergeAt(owner, 1, destBase, 0, srcBase, src, append, items, materials, lower, taxAllowed);
}

int MergeIntoLevel2(HWND owner, const char* destBase, int destBlock, const char* srcBase,
                    const SheetBlock* src, int append, int items, int materials, int lower,
                    int taxAllowed, const int* filter, int filterSize) {
  (void)filter, (void)filterSize;
  return MergeAt(owner, 2, destBase, destBlock, srcBase, src, append, items, materials, lower,
                 taxAllowed);
}

int MergeIntoLevel3(HWND owner, const char* destBase, int destBlock, const char* srcBase,
                    const SheetBlock* src, int append, int items, int materials, int taxAllowed,
                    const int* filter, int filterSize) {
  (void)filter, (void)filterSize;
  return MergeAt(owner, 3, destBase, destBlock, srcBase, src, append, items, materials, 0,
                 taxAllowed);
}

// The insertion proper, after the source was read: -1 when the copy of the estimate's own
// child sheets failed (reported here), else what the merge gave.
static int MergeIntoDoc(CVaro4Doc* doc, HWND owner, const char* srcBase, const std::string& dest,
                        const std::string& from, bool self, const SheetBlock* src, int append, bool clear,
                        int items, int materials, int lower, int taxAllowed) {
  // Replacing the sheet with rows of the open estimate itself: the deletion would clear the
  // very child sheets that are to be copied, so they are read from a copy.
  if (self) {
    for (const char* ext : {".dt2", ".dt3"}) {
      const std::string a = std::string(srcBase) + ext, b = from + ext;
      if (GetFileAttributes(a.c_str()) != INVALID_FILE_ATTRIBUTES && !CopyFile(a.c_str(), b.c_str(), FALSE)) {
        MessageBox(owner, "全てを挿入できませんでした。", "確認", MB_OK);
        return -1;
      }
    }
  }
  if (clear) doc->DeleteRowsConfirmed(owner, 0, kSheetRows - 1, 1);
  int filter[100] = {};
  switch (doc->m_level) {
    case 1:
      return MergeIntoLevel1(owner, dest.c_str(), from.c_str(), src, append, items, materials,
                             lower, taxAllowed, filter, 100);
    case 2:
      return MergeIntoLevel2(owner, dest.c_str(), doc->m_curBlock, from.c_str(), src, append,
                             items, materials, lower, taxAllowed, filter, 100);
    case 3:
      return MergeIntoLevel3(owner, dest.c_str(), doc->m_curBlock, from.c_str(), src, append,
                             items, materials, taxAllowed, filter, 100);
    default:
      return 0;
  }
}

int InsertSheetIntoDoc(CVaro4Doc* doc, HWND owner, const char* srcBase, int scope, int block2,
                       int block3, int append, int items, int materials, int lower,
                       int taxAllowed) {
  auto src = std::make_unique<SheetBlock>();
  const int srcLevel = scope == 2 ? 2 : scope == 3 ? 3 : 1;
  const int srcBlock = scope == 2 ? block2 : scope == 3 ? block3 : 0;
  // The source is read before anything of the open sheet is deleted.
  if (ReadSheetByLevel(owner, srcBase, srcLevel, src.get(), srcBlock) != 1) {
    MessageBox(owner, "全てを挿入できませんでした。", "確認", MB_OK);
    return 0;
  }
  const std::string dest = doc->BasePath();
  std::string from = srcBase;
  const bool self = append != 1 && plat::SjisFoldAscii(srcBase) == plat::SjisFoldAscii(dest);
  if (self) from = std::string((const char*)GetWorkDrv()) + "insertsrc";
  auto dropCopies = [&] {
    if (self)
      for (const char* ext : {".dt2", ".dt3"}) DeleteFile((from + ext).c_str());
  };
  // The estimate as it is now is held, and put back should the insertion fail on the way
  // (out of memory while merging the rows into an already emptied sheet), so that no
  // half-inserted sheet can be saved.
  // Asked before the estimate's files are held: a declined deletion puts the rows after the
  // last used row.
  const bool clear = append != 1 && doc->ConfirmDeleteRows(owner, 0, kSheetRows - 1);
  int r = 0;
  try {
    r = OwnRecordWrite(owner, "挿入できませんでした", [&] {
      return WithRollback(doc, [&] {
        return MergeIntoDoc(doc, owner, srcBase, dest, from, self, src.get(), append, clear, items,
                            materials, lower, taxAllowed);
      });
    });
  } catch (...) {
    dropCopies();
    throw;
  }
  dropCopies();
  if (r == -1 || r == kOwnRecordRefused) return 0;
  if (r != 1) MessageBox(owner, "全てを挿入できませんでした。", "確認", MB_OK);
  return r;
}

int InsertSingleIntoDoc(CVaro4Doc* doc, HWND owner, const char* srcBase) {
  // Never a second tax row: the entry's tax row stays out when the sheet has one.
  const int tax = doc->m_cur && IsTaxInSheet(doc->m_cur) ? 0 : 1;
  const int items = doc->m_level == 3 ? 1 : 0;
  return InsertSheetIntoDoc(doc, owner, srcBase, 1, 0, 0, 1, items, 1, 0, tax);
}
