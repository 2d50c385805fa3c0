// Item rows and their child sheets added from the item masters.
#include "koumokuadd.h"

#include <memory>

#include "estimatefileset.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "plat/msgbox.h"
#include "totalsinsert.h"

namespace {
void Full(HWND owner) { MessageBox(owner, "これ以上設定できません。", "確認", MB_OK); }

// Puts an item row after the sheet's last material row; false (after the message) when
// the sheet is full.
bool PutItem(HWND owner, SheetBlock* sheet, int kind, const char* name, int block) {
  SheetRow row;
  MakeItemRow(&row, kind, name, block);
  if (WhatIsEndOfData(sheet) >= kSheetRows || InsertRowAt(sheet, WhatIsEndOfZairyou(sheet), row) != 1) {
    Full(owner);
    return false;
  }
  return true;
}
}  // namespace

int AddLevel1Item(HWND owner, const std::string& base, SheetBlock* level1, const char* name) {
  unsigned char loc1[kLocTableSize] = {};
  if (ReadLoc1(owner, base.c_str(), loc1) != 1) return 0;
  const int block = GetEmptyIDFromLoc1(loc1);
  if (block < 0) {
    Full(owner);
    return 0;
  }
  // The sheet is read again here: a buffer whose reading failed is never written back.
  auto sheet1 = std::make_unique<SheetBlock>();
  if (ReadSheet1(owner, base.c_str(), sheet1.get()) != 1) return 0;
  if (!PutItem(owner, sheet1.get(), 21, name, block)) return 0;
  auto child = std::make_unique<SheetBlock>();
  NewChildSheet(child.get());
  loc1[block] = 1;
  EstimateFileSet files(base);
  files.PutSheet2(block, *child);
  files.PutLoc1(loc1);
  files.PutSheet1(*sheet1);
  if (files.Commit(owner) != 1) return 0;
  *level1 = *sheet1;
  return 1;
}

int AddLevel2Item(HWND owner, const std::string& base, int level1Block, SheetBlock* level2, const char* name) {
  unsigned char loc2[kLocTableSize] = {};
  if (ReadLoc2(owner, base.c_str(), loc2) != 1) return 0;
  const int block = GetEmptyIDFromLoc2(loc2);
  if (block < 0) {
    Full(owner);
    return 0;
  }
  auto sheet2 = std::make_unique<SheetBlock>();
  if (ReadSheet2(owner, base.c_str(), sheet2.get(), level1Block) != 1) return 0;
  if (!PutItem(owner, sheet2.get(), 31, name, block)) return 0;
  auto child = std::make_unique<SheetBlock>();
  NewChildSheet(child.get());
  loc2[block] = 1;
  EstimateFileSet files(base);
  files.PutLoc2(loc2);
  files.PutSheet3(block, *child);
  files.PutSheet2(level1Block, *sheet2);
  if (files.Commit(owner) != 1) return 0;
  *level2 = *sheet2;
  return 1;
}
