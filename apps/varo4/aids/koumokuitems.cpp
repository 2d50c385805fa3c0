/*
 * Adds items to an estimate's tree of sheets, and reads and writes the no-labour byte of a sheet.
 * An item is a row in the parent sheet whose childSlot names a block in the file one level down,
 * with a slot table marking the blocks in use. The add functions find a free slot, write an empty
 * child and the table, and write the parent row last, so a stored row does not point at a child
 * still unwritten. Each public writing function runs its inner counterpart inside OwnRecordWrite.
 * TopRowAfterUp follows the same childSlot link backwards to find the row the user came from.
 */
#include "koumokuitems.h"

#include <cstring>
#include <memory>

#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "ownrecord.h"
#include "plat/msgbox.h"

int InsertItemRow(SheetBlock* sheet, int kind, const char* name, int childBlock) {
  // Row 299 must be free, because the move below overwrites it. With p = 10, the 289 rows 10 to
  // 298 go to 11 to 299.
  if (WhatIsEndOfData(sheet) >= kSheetRows) return -1;
  int p = WhatIsEndOfZairyou(sheet);
  if (p < 0 || p >= kSheetRows) return -1;
  // Rows p..298 move down together, so kind-32 rows below the last material are kept.
  if (p < kSheetRows - 1)
    std::memmove(&sheet->rows[p + 1], &sheet->rows[p], sizeof(SheetRow) * (kSheetRows - 1 - p));
  SheetRow* r = &sheet->rows[p];
  // After the move this row still holds the old contents. Clearing it also ends the name, of which
  // at most the field size less one byte is copied.
  std::memset(r, 0, sizeof *r);
  r->kind = (uint16_t)kind;
  SetSymbolAttr2(r, 1);
  SetTateCalkAttr2(r, 1);
  SetYokoCalkAttr2(r, 1);
  SetKeihiAttr2(r, 1);
  SetTaxAttr2(r, 1);
  std::strncpy(r->name, name ? name : "", sizeof r->name - 1);
  std::strcpy(r->unit, "式");
  r->takeoffQty = 1.0f;
  r->estimateQty = 1.0f;
  // The slot is kept in one byte, so childBlock must lie within 0 to 255.
  r->childSlot = (uint8_t)childBlock;
  return p;
}

namespace {
int AddKaisouItem(HWND owner, const char* stem, SheetBlock* sheet1, bool sheet1Valid, const char* name,
                  int* newBlock) {
  if (!sheet1Valid) return kItemFileError;
  unsigned char loc[kLocTableSize] = {};
  if (ReadLoc1(owner, stem, loc) != 1) return kItemFileError;
  int b = GetEmptyIDFromLoc1(loc);
  // Both limits are tested before the first write, so a lack of room leaves the files as they
  // were.
  if (b < 0 || WhatIsEndOfData(sheet1) >= kSheetRows) return kItemNoRoom;
  auto child = std::make_unique<SheetBlock>();
  SheetInitial(child.get());
  if (WriteSheet2(owner, stem, child.get(), b) != 1) return kItemFileError;
  loc[b] = 1;
  if (WriteLoc1(owner, stem, loc) != 1) return kItemFileError;
  InsertItemRow(sheet1, 21, name, b);
  if (WriteSheet1(owner, stem, sheet1) != 1) return kItemFileError;
  if (newBlock) *newBlock = b;
  return kItemAdded;
}

int AddKoujiItem(HWND owner, const char* stem, SheetBlock* sheet2, int block2, const char* name,
                 int* newBlock) {
  // Replaces whatever the caller had in sheet2 by the stored block, so the row is added to the
  // state in the file.
  if (ReadSheet2(owner, stem, sheet2, block2) != 1) return kItemFileError;
  unsigned char loc[kLocTableSize] = {};
  if (ReadLoc2(owner, stem, loc) != 1) return kItemFileError;
  int b = GetEmptyIDFromLoc2(loc);
  if (b < 0 || WhatIsEndOfData(sheet2) >= kSheetRows) return kItemNoRoom;
  // Here the slot is marked before the child is written, the reverse of AddKaisouItem; the parent
  // row still comes last.
  loc[b] = 1;
  if (WriteLoc2(owner, stem, loc) != 1) return kItemFileError;
  auto child = std::make_unique<SheetBlock>();
  SheetInitial(child.get());
  if (WriteSheet3(owner, stem, child.get(), b) != 1) return kItemFileError;
  InsertItemRow(sheet2, 31, name, b);
  if (WriteSheet2(owner, stem, sheet2, block2) != 1) return kItemFileError;
  if (newBlock) *newBlock = b;
  return kItemAdded;
}

int PutRoumuFlag(HWND owner, const char* stem, int level, int block, SheetBlock* sheet1,
                 bool sheet1Valid, int on) {
  // Any nonzero value is stored as 1.
  uint8_t v = on ? 1 : 0;
  if (level == 1) {
    if (!sheet1Valid || !sheet1) return 0;
    sheet1->header.laborSetting = v;
    return WriteSheet1(owner, stem, sheet1) == 1;
  }
  // Held on the heap, as the rows of a sheet alone take 200700 bytes. Reading the whole block
  // first keeps everything but the flag when it is written back.
  auto s = std::make_unique<SheetBlock>();
  if (level == 2) {
    if (ReadSheet2(owner, stem, s.get(), block) != 1) return 0;
    s->header.laborSetting = v;
    return WriteSheet2(owner, stem, s.get(), block) == 1;
  }
  if (level == 3) {
    if (ReadSheet3(owner, stem, s.get(), block) != 1) return 0;
    s->header.laborSetting = v;
    return WriteSheet3(owner, stem, s.get(), block) == 1;
  }
  return 0;
}

}  // namespace

// The item writes change the estimate's files: only while the record varo4 opened still
// names them, checked and written under one hold. A refusal was said by then.
int AddKaisouItemToEstimate(HWND owner, const char* stem, SheetBlock* sheet1, bool sheet1Valid,
                            const char* name, int* newBlock) {
  const int r = OwnRecordWrite(owner, "項目を追加できませんでした",
                               [&] { return AddKaisouItem(owner, stem, sheet1, sheet1Valid, name, newBlock); });
  // Callers know three results, so a refusal is reported as a file error.
  return r == kOwnRecordRefused ? kItemFileError : r;
}

int AddKoujiItemToEstimate(HWND owner, const char* stem, SheetBlock* sheet2, int block2,
                           const char* name, int* newBlock) {
  const int r = OwnRecordWrite(owner, "項目を追加できませんでした",
                               [&] { return AddKoujiItem(owner, stem, sheet2, block2, name, newBlock); });
  return r == kOwnRecordRefused ? kItemFileError : r;
}

int WriteRoumuFlag(HWND owner, const char* stem, int level, int block, SheetBlock* sheet1,
                   bool sheet1Valid, int on) {
  const int r = OwnRecordWrite(owner, "労務費無を設定できませんでした",
                               [&] { return PutRoumuFlag(owner, stem, level, block, sheet1, sheet1Valid, on); });
  // A refusal and a failed write both come back as 0.
  return r == 1 ? 1 : 0;
}

int ReadRoumuFlag(HWND owner, const char* stem, int level, int block) {
  auto s = std::make_unique<SheetBlock>();
  // Level 1 has no reading here and gives -1 like an unreadable block.
  int rc = level == 2 ? ReadSheet2(owner, stem, s.get(), block)
                      : level == 3 ? ReadSheet3(owner, stem, s.get(), block) : 0;
  if (rc != 1) return -1;
  return s->header.laborSetting != 0;
}

bool ConfirmItemDelete(HWND owner) {
  if (MessageBox(owner, "編集取消できませんが\n削除してもいいですか", "確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  // No is the default button here, so pressing Enter at both questions does not delete.
  return MessageBox(owner, "本当によろしいですか。", "確認", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

int TopRowAfterUp(const SheetBlock* parent, int kind, int childBlock, bool keepPlace, int rowCount) {
  if (!keepPlace) return 0;
  // The block number itself serves as the row when none of the first 100 rows matches. A match is
  // below 100, so the limit further down can only affect this fallback.
  int top = childBlock;
  for (int i = 0; i < 100; ++i) {
    const SheetRow& r = parent->rows[i];
    if (r.kind == kind && r.childSlot == childBlock) {
      top = i;
      break;
    }
  }
  int limit = rowCount == 2 ? 276 : 284;
  if (top > limit) top = limit;
  if (top < 0) top = 0;
  return top;
}
