// The cursor library.
#include "ferrow3/ferrow3.h"

namespace {

// Keeps one cursor handle per slot in a process-wide table and makes one of them current on
// request. The load functions fill the table through Load, and MyCursorSet turns a mode code into
// a slot with SlotOf and hands that slot's handle to SetCursor. A slot must be loaded before its
// mode is chosen, since the table starts out null. kSlots stays last because it sizes the table
// and bounds the reset loop.
enum Slot {
  kDel, kCopy1, kCopy2, kMove1, kMove2, kInsert, kChg, kZairyouReg, kNebiki, kShoukei, kSave, kRestore,
  kSheetjmp, kTax, kKingaku1, kKingaku2, kKingaku3, kFree1, kFree2, kMoveRzf1, kCopyRzf1, kKaiPage, kChuukei,
  kRuikei, kGoukei, kCadSel, kDocSel, kDocDel, kZairyouGenkaChg, kDelBlock1, kDelBlock2, kMoveRzf2, kCopyRzf2,
  kArrow, kSlots
};

// One slot per load export, shared by the process (the callers' window thread only).
HCURSOR g_slots[kSlots] = {};

// The slot is overwritten even when LoadCursor fails, so a failed reload leaves null there rather
// than the earlier cursor.
HCURSOR Load(Slot s, HINSTANCE module, int id) {
  // The mask keeps the id in the range of an integer resource: 0x10005 loads resource 5.
  g_slots[s] = LoadCursor(module, MAKEINTRESOURCE(id & 0xFFFF));
  return g_slots[s];
}

// Several modes may share a slot, so reloading kCopy2 changes modes 3, 9, 33 and 82 together.
Slot SlotOf(int mode) {
  switch (mode) {
    case 1: return kDel;
    case 2: return kCopy1;
    case 3: case 9: case 33: case 82: return kCopy2;
    case 4: return kMove1;
    case 5: case 8: case 32: case 81: return kMove2;
    case 6: case 30: return kInsert;
    case 7: return kChg;
    case 10: case 11: return kZairyouReg;
    case 12: case 31: case 39: return kNebiki;
    case 13: return kShoukei;
    case 14: return kSave;
    case 15: return kRestore;
    case 16: return kSheetjmp;
    case 17: return kTax;
    case 18: return kKingaku1;
    case 19: return kKingaku2;
    case 20: return kKingaku3;
    case 21: return kFree1;
    case 22: return kFree2;
    case 23: return kMoveRzf1;
    case 24: return kCopyRzf1;
    case 25: return kKaiPage;
    case 28: return kChuukei;
    case 29: return kRuikei;
    case 35: return kGoukei;
    case 36: return kCadSel;
    case 37: return kDocSel;
    case 38: return kDocDel;
    case 40: return kZairyouGenkaChg;
    // Gaps in the numbering, such as 26, 27 and 34, land here, as do zero and negative codes.
    default: return kArrow;
  }
}

}  // namespace

#define LOAD_EXPORT(Name, SlotName) \
  HCURSOR Name(HINSTANCE module, int resourceId) { return Load(SlotName, module, resourceId); }
LOAD_EXPORT(LoadDelCursor, kDel)
LOAD_EXPORT(LoadCopy1Cursor, kCopy1)
LOAD_EXPORT(LoadCopy2Cursor, kCopy2)
LOAD_EXPORT(LoadMove1Cursor, kMove1)
LOAD_EXPORT(LoadMove2Cursor, kMove2)
LOAD_EXPORT(LoadInsertCursor, kInsert)
LOAD_EXPORT(LoadChgCursor, kChg)
LOAD_EXPORT(LoadZairyouRegCursor, kZairyouReg)
LOAD_EXPORT(LoadNebikiCursor, kNebiki)
LOAD_EXPORT(LoadShoukeiCursor, kShoukei)
LOAD_EXPORT(LoadSaveCursor, kSave)
LOAD_EXPORT(LoadRestoreCursor, kRestore)
LOAD_EXPORT(LoadSheetjmpCursor, kSheetjmp)
LOAD_EXPORT(LoadTaxCursor, kTax)
LOAD_EXPORT(LoadKingakuChousei1Cursor, kKingaku1)
LOAD_EXPORT(LoadKingakuChousei2Cursor, kKingaku2)
LOAD_EXPORT(LoadKingakuChousei3Cursor, kKingaku3)
LOAD_EXPORT(LoadFreeSijizai1Cursor, kFree1)
LOAD_EXPORT(LoadFreeSijizai2Cursor, kFree2)
LOAD_EXPORT(LoadMoveRzf1Cursor, kMoveRzf1)
LOAD_EXPORT(LoadCopyRzf1Cursor, kCopyRzf1)
LOAD_EXPORT(LoadKaiPageCursor, kKaiPage)
LOAD_EXPORT(LoadChuukeiCursor, kChuukei)
LOAD_EXPORT(LoadRuikeiCursor, kRuikei)
LOAD_EXPORT(LoadGoukeiCursor, kGoukei)
LOAD_EXPORT(LoadCadSelCursor, kCadSel)
LOAD_EXPORT(LoadDocSelCursor, kDocSel)
LOAD_EXPORT(LoadDocDelCursor, kDocDel)
LOAD_EXPORT(LoadZairyouGenkaChgCursor, kZairyouGenkaChg)
LOAD_EXPORT(LoadDelBlock1Cursor, kDelBlock1)
LOAD_EXPORT(LoadDelBlock2Cursor, kDelBlock2)
LOAD_EXPORT(LoadMoveRzf2Cursor, kMoveRzf2)
LOAD_EXPORT(LoadCopyRzf2Cursor, kCopyRzf2)
#undef LOAD_EXPORT

HCURSOR LoadArrowCursor(int) {
  // A null module asks for a predefined system cursor, so no program resource is needed.
  g_slots[kArrow] = LoadCursor(nullptr, IDC_ARROW);
  return g_slots[kArrow];
}

// A slot that is still null makes SetCursor remove the cursor from the screen; there is no
// fallback to the arrow.
HCURSOR MyCursorSet(int mode) { return SetCursor(g_slots[SlotOf(mode)]); }

// SetCursor is not called here, so the cursor on screen stays until the next change. Named modes
// need their load functions called again, while the arrow remains usable.
int DestroyAllCursor() {
  for (int i = 0; i < kSlots; ++i)
    if (i != kArrow) g_slots[i] = nullptr;
  return 0;
}
