// Row operations: blank rows, deletion, copies and moves of row ranges together with the
// child sheets of their item rows.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "doc_util.h"
#include "estimaterollback.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "ownrecord.h"
#include "plat/msgbox.h"
#include "startparam.h"
#include "varo4doc.h"

using namespace varo4doc;

namespace {
const char kCannot[] = "操作できません。";
const char kConfirm[] = "確認";

bool HasChild(int kind) { return kind == 21 || kind == 31; }

// A row command with the estimate held, put back should the command fail on the way. An
// estimate that cannot be read to be held is left alone: the command is refused.
template <class Command>
int Guarded(CVaro4Doc* doc, Command&& command) {
  try {
    return WithRollback(doc, command);
  } catch (const EstimateUnreadable&) {
    doc->ShowMessage(kCannot, kConfirm);
    return 0;
  }
}
}  // namespace

int CVaro4Doc::GetLastRow(const SheetBlock* sheet) const {
  int n = WhatIsEndOfData(sheet);
  return n > 0 ? n - 1 : 0;
}

namespace {
// A row operation that writes the estimate's files (child sheets, slot tables, the sheets)
// does so only while the record varo4 opened still names them; 0 when refused (said).
constexpr int kNoRoom = 2;

int OwnRowWrite(HWND wnd, const char* notDone, const std::function<int()>& write) {
  const int r = OwnRecordWrite(wnd, notDone, write);
  return r == kOwnRecordRefused ? 0 : r;
}
}  // namespace

int CVaro4Doc::IsSameSheet(int level, int block) const {
  return (level == m_level && (level == 1 || block == m_curBlock)) ? 1 : 0;
}

int CVaro4Doc::InsertBlankRows(SheetBlock* sheet, int row, int count, int notify) {
  int r = BlockStart(sheet, row);
  if (r < 0 || count < 0 || GetLastRow(sheet) + count > kSheetRows - 1 ||
      r + count > kSheetRows - 1) {
    if (notify == 1) ShowMessage(kCannot, kConfirm);
    return 0;
  }
  if (notify == 1) SaveSpareSheet();
  std::memmove(&sheet->rows[r + count], &sheet->rows[r],
               sizeof(SheetRow) * (kSheetRows - count - r));
  std::memset(&sheet->rows[r], 0, sizeof(SheetRow) * count);
  return 1;
}

int CVaro4Doc::MakeRoomRows(SheetBlock* sheet, int row, int count, int notify) {
  int r = BlockStart(sheet, row);
  if (r >= 0 && r + count <= kSheetRows) {
    bool empty = true;
    for (int i = r; i < r + count; ++i)
      if (sheet->rows[i].kind != 0) empty = false;
    if (empty) return 1;
    if (GetLastRow(sheet) + count < kSheetRows) {
      if (notify == 1) SaveSpareSheet();
      std::memmove(&sheet->rows[r + count], &sheet->rows[r],
                   sizeof(SheetRow) * (kSheetRows - count - r));
      std::memset(&sheet->rows[r], 0, sizeof(SheetRow) * count);
      return 1;
    }
  }
  ShowMessage(kCannot, kConfirm);
  return 0;
}

int CVaro4Doc::RangeHasItem(const SheetBlock* sheet, int f, int l) const {
  for (int i = f; i <= l && i < kSheetRows; ++i)
    if (i >= 0 && IsKoumoku(sheet->rows[i].kind)) return 1;
  return 0;
}

bool CVaro4Doc::AskDeleteItems(HWND wnd) {
  if (MessageBox(wnd, "削除対象に項目が選択されています。\n削除しますか？", "削除",
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  return MessageBox(wnd, "本当によろしいですか？", "削除",
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

int CVaro4Doc::DeleteRows(HWND wnd, int first, int last, int shift) {
  return DeleteRowsImpl(wnd, first, last, shift, true, true);
}

int CVaro4Doc::DeleteRowsImpl(HWND wnd, int first, int last, int shift, bool ask, bool snapshot) {
  // A range reaching above or below the sheet is its part inside the sheet.
  first = std::max(first, 0);
  last = std::min(last, kSheetRows - 1);
  int f = BlockStart(m_cur, first), l = BlockEnd(m_cur, last);
  // A deletion the user declines leaves no snapshot: undo then takes back the operation
  // before it.
  if (ask && RangeHasItem(m_cur, f, l) && !AskDeleteItems(wnd)) return 0;
  // The child sheets go one by one: a failure on the way puts them and the rows back.
  return OwnRowWrite(wnd, "行を削除できませんでした", [&] { return Guarded(this, [&] {
    if (snapshot) SaveUndo();
    std::string base = BasePath();
    const char* b = base.c_str();
    if (Varo4StartParam.tanpyou != 1) {
      auto child = std::make_unique<SheetBlock>();
      for (int i = f; i <= l; ++i) {
        const SheetRow& r = m_cur->rows[i];
        if (r.childSlot >= kLocTableSize) continue;
        if (m_level == 1 && r.kind == 21) {
          if (ReadSheet2(wnd, b, child.get(), r.childSlot) == 1) {
            for (const SheetRow& c : child->rows)
              if (c.kind == 31 && c.childSlot < kLocTableSize) DeleteSheet3(wnd, b, c.childSlot);
          }
          DeleteSheet2(wnd, b, r.childSlot);
        } else if (m_level == 2 && r.kind == 31) {
          DeleteSheet3(wnd, b, r.childSlot);
        }
      }
    }
    DeleteRowRange(m_cur, f, l, shift);
    SaveSheets(wnd, m_level);
    return 1;
  }); });
}

bool CVaro4Doc::ConfirmDeleteRows(HWND wnd, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, kSheetRows - 1);
  return !RangeHasItem(m_cur, BlockStart(m_cur, first), BlockEnd(m_cur, last)) || AskDeleteItems(wnd);
}

int CVaro4Doc::DeleteRowsConfirmed(HWND wnd, int first, int last, int shift) {
  return DeleteRowsImpl(wnd, first, last, shift, false, true);
}

bool CVaro4Doc::ReadSourceSheet(HWND wnd, int level, int block, SheetBlock* out) {
  std::string base = BasePath();
  switch (level) {
    case 1: return ReadSheet1(wnd, base.c_str(), out) == 1;
    case 2: return ReadSheet2(wnd, base.c_str(), out, block) == 1;
    case 3: return ReadSheet3(wnd, base.c_str(), out, block) == 1;
    default: return false;
  }
}

// Room for a copy of the source rows first-last, widened to whole discount blocks: rows
// in the sheet being edited and free slots for every child sheet to duplicate.
bool CVaro4Doc::CopyFits(HWND wnd, const SheetBlock* src, int target, int first, int last) {
  int sf = BlockStart(src, first), sl = BlockEnd(src, last);
  if (sl < sf) return false;
  int count = sl - sf + 1;
  int a = BlockStart(m_cur, target);
  if (a < 0 || GetLastRow(m_cur) + count > kSheetRows - 1 || a + count > kSheetRows - 1)
    return false;
  if (Varo4StartParam.tanpyou == 1 || m_level == 3) return true;
  std::string base = BasePath();
  const char* b = base.c_str();
  int need2 = 0, need3 = 0;
  auto child = std::make_unique<SheetBlock>();
  for (int i = sf; i <= sl; ++i) {
    const SheetRow& r = src->rows[i];
    if (!HasChild(r.kind)) continue;
    if (m_level == 2) {
      ++need3;
      continue;
    }
    ++need2;
    bool ok = r.kind == 21 ? ReadSheet2(wnd, b, child.get(), r.childSlot) == 1
                           : ReadSheet3(wnd, b, child.get(), r.childSlot) == 1;
    if (!ok) return false;
    for (const SheetRow& c : child->rows)
      if (HasChild(c.kind)) ++need3;
  }
  if (need2 > 0 && need2 > CountEmptyLoc1(wnd, b)) return false;
  if (need3 > 0 && need3 > CountEmptyLoc2(wnd, b)) return false;
  return true;
}

int CVaro4Doc::CopyLevel(HWND wnd, const SheetBlock* src, int target, int first, int last) {
  if (!CopyFits(wnd, src, target, first, last)) return 0;
  int sf = BlockStart(src, first), sl = BlockEnd(src, last);
  int count = sl - sf + 1;
  int a = BlockStart(m_cur, target);
  std::vector<SheetRow> buf(src->rows + sf, src->rows + sl + 1);
  std::string base = BasePath();
  const char* b = base.c_str();
  const bool tanp = Varo4StartParam.tanpyou == 1;

  // Every copied item row gets child sheets of its own, never its source's.
  bool failed = false;
  auto detach = [](SheetRow& r) {
    r.kind = 32;
    r.childSlot = 0;
  };
  if (m_level == 1 && !tanp) {
    // A map that cannot be read is neither used nor saved back: nothing is copied.
    unsigned char loc1[kLocTableSize];
    if (ReadLoc1(wnd, b, loc1) != 1) return 0;
    for (SheetRow& r : buf) {
      if (!HasChild(r.kind)) continue;
      int slot = failed ? -1 : GetEmptyIDFromLoc1(loc1);
      int res = slot < 0 ? -1 : CopyChildSheet(wnd, b, r.kind, r.childSlot, slot);
      if (res >= 0) {
        loc1[slot] = 1;
        r.childSlot = (uint8_t)slot;
        r.kind = 21;
      } else {
        detach(r);
      }
      if (res != 1 && !failed) {
        failed = true;
        ShowMessage("全て複写できません。", kConfirm);
      }
    }
    WriteLoc1(wnd, b, loc1);
  } else if (m_level == 2 && !tanp) {
    unsigned char loc2[kLocTableSize];
    if (ReadLoc2(wnd, b, loc2) != 1) return 0;
    for (SheetRow& r : buf) {
      if (!HasChild(r.kind)) continue;
      int slot = failed ? -1 : GetEmptyIDFromLoc2(loc2);
      if (slot >= 0 && CopyGrandchildSheet(wnd, b, r.kind, r.childSlot, slot) == 1) {
        loc2[slot] = 1;
        r.childSlot = (uint8_t)slot;
        r.kind = 31;
        continue;
      }
      detach(r);
      if (!failed) {
        failed = true;
        ShowMessage("全て複写できません。", kConfirm);
      }
    }
    WriteLoc2(wnd, b, loc2);
  } else {
    // A level-3 sheet (or a single sheet) has no children.
    for (SheetRow& r : buf) {
      if (IsKoumoku(r.kind)) {
        r.kind = m_level == 3 ? 3 : 32;
        r.childSlot = 0;
      }
    }
  }

  for (SheetRow& r : buf) r.reserved5 = 0;
  InsertBlankRows(m_cur, a, count, 0);
  std::memcpy(&m_cur->rows[a], buf.data(), sizeof(SheetRow) * count);
  if (m_level != 3) SaveSheets(wnd, m_level);
  return 1;
}

int CVaro4Doc::CopyChildSheet(HWND wnd, const char* base, int kind, int from, int to) {
  unsigned char loc2[kLocTableSize];
  if (ReadLoc2(wnd, base, loc2) != 1) return -1;
  auto s = std::make_unique<SheetBlock>();
  bool ok = kind == 21 ? ReadSheet2(wnd, base, s.get(), from) == 1
                       : ReadSheet3(wnd, base, s.get(), from) == 1;
  if (!ok) return -1;
  int result = 1;
  for (SheetRow& r : s->rows) {
    if (!HasChild(r.kind)) continue;
    int slot = result == 1 ? GetEmptyIDFromLoc2(loc2) : -1;
    if (slot >= 0 && CopyGrandchildSheet(wnd, base, r.kind, r.childSlot, slot) == 1) {
      loc2[slot] = 1;
      r.childSlot = (uint8_t)slot;
      r.kind = 31;
      continue;
    }
    result = 0;
    r.kind = 32;  // not duplicated: it keeps no link to the source's sheet
    r.childSlot = 0;
  }
  WriteLoc2(wnd, base, loc2);
  if (WriteSheet2(wnd, base, s.get(), to) != 1) return -1;
  return result;
}

int CVaro4Doc::CopyGrandchildSheet(HWND wnd, const char* base, int kind, int from, int to) {
  auto s = std::make_unique<SheetBlock>();
  bool ok = kind == 21 ? ReadSheet2(wnd, base, s.get(), from) == 1
          : kind == 31 ? ReadSheet3(wnd, base, s.get(), from) == 1
                       : false;
  if (!ok) return 0;
  for (SheetRow& r : s->rows) {
    // Only the item rows that own sheets turn into material rows; 21 and 97 stay.
    if (r.kind == 31 || r.kind == 32) {
      r.kind = 3;
      r.childSlot = 0;
    }
  }
  return WriteSheet3(wnd, base, s.get(), to) == 1 ? 1 : 0;
}

int CVaro4Doc::CopyRows(HWND wnd, int target, int first, int last, int srcLevel, int srcBlock,
                        int* snapshotTaken) {
  if (snapshotTaken) *snapshotTaken = 0;
  if (IsSameSheet(srcLevel, srcBlock)) {
    int a = BlockStart(m_cur, target), f = BlockStart(m_cur, first), l = BlockEnd(m_cur, last);
    if (NoTosuuInRange(m_cur, a, f, l) != 1) {
      ShowMessage(kCannot, kConfirm);
      return 0;
    }
    // The room for the child sheets is counted in the files, under the same hold as the
    // copy; the child sheets are copied one by one: a failure on the way puts the estimate back.
    const int r = OwnRecordWrite(wnd, "行を複写できませんでした", [&] {
      if (!CopyFits(wnd, m_cur, target, first, last)) return kNoRoom;
      return Guarded(this, [&] {
        SaveUndo();
        if (snapshotTaken) *snapshotTaken = 1;
        // The source rows are read again after the snapshot's save.
        auto src = std::make_unique<SheetBlock>();
        std::memcpy(src.get(), m_cur, sizeof(SheetBlock));
        return CopyLevel(wnd, src.get(), target, first, last);
      });
    });
    if (r == kNoRoom) MessageBox(wnd, "複写する領域がありません。", kConfirm, MB_OK);
    return r == 1 ? 1 : 0;
  }
  auto src = std::make_unique<SheetBlock>();
  if (!ReadSourceSheet(wnd, srcLevel, srcBlock, src.get())) return 0;
  // Rows from another sheet change this one as much as a copy within it: undone alike.
  const int r = OwnRecordWrite(wnd, "行を複写できませんでした", [&] {
    if (!CopyFits(wnd, src.get(), target, first, last)) return 0;
    return Guarded(this, [&] {
      SaveUndo();
      if (snapshotTaken) *snapshotTaken = 1;
      return CopyLevel(wnd, src.get(), target, first, last);
    });
  });
  if (r == kOwnRecordRefused) return 0;
  if (r == 0) MessageBox(wnd, "複写する領域がありません。", kConfirm, MB_OK);
  return r;
}

int CVaro4Doc::MoveRows(HWND wnd, int target, int first, int last, int srcLevel, int srcBlock,
                        int srcParentBlock, int keepGap) {
  if (IsSameSheet(srcLevel, srcBlock)) {
    int f = BlockStart(m_cur, first), l = BlockEnd(m_cur, last);
    // Rows go directly above a discount block they are dropped on.
    int a = BlockStart(m_cur, target);
    // Inside the range is refused; its own last row is a place like any other.
    if ((f < a && a < l) || NoTosuuInRange(m_cur, a, f, l) != 1) {
      ShowMessage(kCannot, kConfirm);
      return 0;
    }
    int n = l - f + 1;
    std::vector<SheetRow> buf(m_cur->rows + f, m_cur->rows + l + 1);
    for (SheetRow& r : buf) r.reserved5 = 0;
    // Rows dropped on their own first row stay where they are.
    int p = (keepGap == 1 || a <= f) ? a : a - n;
    if (p < 0) p = 0;
    // The move is made on a copy first, so that a sheet that cannot take the rows
    // stays as it was.
    auto work = std::make_unique<SheetBlock>();
    std::memcpy(work.get(), m_cur, sizeof(SheetBlock));
    DeleteRowRange(work.get(), f, l, keepGap == 1 ? 0 : 1);
    int at = BlockStart(work.get(), p);
    if (!InsertBlankRows(work.get(), at, n, 0)) {
      ShowMessage(kCannot, kConfirm);
      return 0;
    }
    std::memcpy(&work->rows[at], buf.data(), sizeof(SheetRow) * n);
    SaveUndo();
    std::memcpy(m_cur, work.get(), sizeof(SheetBlock));
    return 1;
  }

  auto src = std::make_unique<SheetBlock>();
  if (!ReadSourceSheet(wnd, srcLevel, srcBlock, src.get())) return 0;
  int f = BlockStart(src.get(), first), l = BlockEnd(src.get(), last);
  // Deleting the source rows must not take the sheet being edited with them.
  int ownedBlock = -1, ownerKind = 0;
  if (srcLevel == 1 && m_level >= 2) {
    ownerKind = 21;
    ownedBlock = m_level == 2 ? m_curBlock : m_parentBlock;
  } else if (srcLevel == 2 && m_level == 3 && srcBlock == m_parentBlock) {
    ownerKind = 31;
    ownedBlock = m_curBlock;
  }
  for (int i = f; i <= l; ++i) {
    if (ownerKind && src->rows[i].kind == ownerKind && src->rows[i].childSlot == ownedBlock) {
      ShowMessage(kCannot, kConfirm);
      return 0;
    }
  }
  // Asked before anything changes.
  if (RangeHasItem(src.get(), f, l) && !AskDeleteItems(wnd)) return 0;
  // Rows copied into this sheet, then deleted from the other: a failure between the two,
  // or inside either, puts both sheets and their child sheets back.
  return OwnRowWrite(wnd, "行を移動できませんでした", [&] { return Guarded(this, [&] {
    SaveUndo();
    int r = CopyLevel(wnd, src.get(), target, first, last);
    if (r == 0) {
      MessageBox(wnd, "移動する領域がありません。", kConfirm, MB_OK);
      return 0;
    }
    double amount = 0, amount2 = 0, cost = 0;
    GetSheetGoukei(&amount, &amount2, &cost, 0, kSheetRows);
    SaveSheets(wnd, m_level);

    int level = m_level, cur = m_curBlock, parent = m_parentBlock;
    m_level = srcLevel;
    m_curBlock = srcBlock;
    m_parentBlock = srcParentBlock;
    LoadSheets(wnd);
    DeleteRowsImpl(wnd, first, last, keepGap == 1 ? 0 : 1, false, false);
    GetSheetGoukei(&amount, &amount2, &cost, 0, kSheetRows);
    SaveSheets(wnd, m_level);

    m_level = level;
    m_curBlock = cur;
    m_parentBlock = parent;
    LoadSheets(wnd);
    return 1;
  }); });
}
