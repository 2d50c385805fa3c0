// Moving between the levels of an estimate: the item selection (dialogs 131 and 11043),
// a row head leading into an item or back up, and what the grid shows afterwards.
#include <cstdio>
#include <cstring>

#include "dlg_koumokusel.h"
#include "koumokuitems.h"
#include "plat/msgbox.h"
#include "sheetedit.h"
#include "startparam.h"
#include "tirnel3/settings_general.h"
#include "rowchange.h"
#include "varo4doc.h"
#include "varo4view.h"

int CVaro4View::RunKoumokuSel() {
  CVaro4Doc* doc = GetDocument();
  if (!doc) return 0;
  if (m_busy) {
    MessageBox(m_hWnd, "材料重複中は項目切り替えできません。", "確認", MB_OK);
    return 0;
  }
  if (Varo4StartParam.runMode == 0 || !Varo4StartParam.mituStem[0]) return 0;
  // No level switch over a sheet whose edits could not be saved.
  if (doc->m_level >= 1 && !StoreGenkaRitu()) return 0;
  if (doc->m_level >= 1 && !doc->LoadFailed() && doc->SaveSheets(m_hWnd, doc->m_level) != 1) return 0;
  int result = IDOK, level = 1, block = -1, parent = -1;
  std::string t1, t2 = "全項目";
  bool single = Varo4StartParam.mituKind == 3 || Varo4StartParam.mituKind == 4;
  // The window may be closed while the choice is open (a close posted to the frame): then
  // the view and its document are gone when the dialog returns, and nothing more is done.
  const HWND self = m_hWnd;
  if (!single && doc->m_level < 1) {
    // A freshly opened estimate shows its first-level sheet and totals behind the choice,
    // not an empty grid.
    doc->m_level = 1;
    doc->m_curBlock = doc->m_parentBlock = -1;
    m_koumokuTitle[0] = "";
    m_koumokuTitle[1] = "全項目";
    ShowLevel(0, true);
    ::UpdateWindow(m_hWnd);
  }
  if (!single) {
    // Both item choices start on the document's place and hand back the chosen one.
    auto choose = [&](auto& dlg) {
      dlg.m_baseName = (const char*)doc->m_fileName;
      dlg.m_level = doc->m_level;
      dlg.m_block = doc->m_curBlock;
      dlg.m_parentBlock = doc->m_parentBlock;
      result = (int)dlg.DoModal();
      level = dlg.m_level, block = dlg.m_block, parent = dlg.m_parentBlock;
      t1 = dlg.m_title1, t2 = dlg.m_title2;
    };
    if (GetKaisouIni() == 3) {
      CKoumokuSelDlg dlg(this, &m_koumokuTrade);
      choose(dlg);
    } else {
      CKoumokuSel2Dlg dlg(this, m_trade);
      choose(dlg);
    }
    if (!::IsWindow(self)) return IDCANCEL;
  }
  if (result == ID_KOUMOKU_TO_LIST) {
    doc->LoadSheets(m_hWnd);
    ::PostMessage(m_hWnd, WM_COMMAND, 32865, 0);
    return result;
  }
  if (result != IDOK || level < 1) {
    // A dialog that did not run keeps the estimate where it was, at level 1 at least.
    if (doc->m_level >= 1) return result;
    level = 1, block = -1, parent = -1, t1 = "", t2 = "全項目";
  }
  doc->m_level = level;
  doc->m_curBlock = level >= 2 ? block : -1;
  doc->m_parentBlock = level == 3 ? parent : -1;
  m_koumokuTitle[0] = t1;
  m_koumokuTitle[1] = t2;
  ShowLevel(0, true);
  return result;
}

void CVaro4View::ShowLevel(int top, bool dropUndo) {
  CVaro4Doc* doc = GetDocument();
  doc->LoadSheets(m_hWnd);
  m_topRow = top;
  m_curCell = {1, 0};
  if (m_pVScroll) m_pVScroll->SetScrollPos(top);
  UpdateRoumuSagyouButtons();
  // The price-column buttons and the rate box are the new sheet's; the material list's
  // prices follow its columns.
  UpdateTankaButtons();
  if (m_lowerPane == 1 && m_pZaiList[2] && m_pZaiList[2]->m_hWnd) m_pZaiList[2]->Invalidate();
  Invalidate(TRUE);
  LoadCellEdit(m_curCell);
  MoveCellEdit(m_curCell, 1, 0);
  if (m_pCellEdit) {
    m_pCellEdit->SetSel(0, -1);
    m_pCellEdit->SetFocus();
  }
  if (dropUndo) doc->InitUndo();
  FeedKoumokuDebug();
}

void CVaro4View::EnterRowItem(int visRow) {
  if (m_btnLock[1]) return;
  if (m_busy) {
    MessageBox(m_hWnd, "材料重複中は項目切り替えできません。", "確認", MB_OK);
    return;
  }
  if (visRow == -1) ShowUpperLevel();
  else OpenRowItem(m_topRow, visRow);
}

void CVaro4View::OpenRowItem(int top, int visRow) {
  CVaro4Doc* doc = GetDocument();
  int row = top + visRow;
  if (!doc || !doc->m_cur || row < 0 || row >= kSheetRows) return;
  int kind = doc->m_cur->rows[row].kind;
  if (kind == 21 || kind == 31) {
    EnterItem(top, visRow, kind);
    return;
  }
  if (m_editMode != 0) return;
  RowChange step(doc);
  if (kind >= 4 && kind <= 8) {
    int sub = doc->m_cur->rows[row].option;
    if (sub == 5 || sub == 8) EditKeihiTargetRow(top, visRow);
    else EditKeihiRow(top, visRow);
    return;
  }
  EditRowAttr(top, visRow);
}

void CVaro4View::EnterItem(int top, int visRow, int kind) {
  CVaro4Doc* doc = GetDocument();
  int row = top + visRow;
  if (m_editMode == 5 && doc->m_level == m_rangeSheet[2] && doc->m_curBlock == m_rangeSheet[0]) {
    int a = m_selAnchor[1] + m_selAnchor[2], b = m_selEnd[1] + m_selEnd[2];
    if (a > b) std::swap(a, b);
    if (row >= a && row <= b) {
      MessageBox(m_hWnd, "移動元へ移動できません。", "確認", MB_OK);
      return;
    }
  }
  if (!StoreGenkaRitu()) return;
  if (!doc->LoadFailed()) doc->SaveSheets(m_hWnd, doc->m_level);
  const SheetRow& r = doc->m_cur->rows[row];
  if (kind == 21) {
    m_koumokuTitle[0] = "全項目";
    m_koumokuTitle[1] = r.name;
    doc->m_level = 2;
    doc->m_curBlock = r.childSlot;
  } else {
    m_koumokuTitle[0] = m_koumokuTitle[1];
    m_koumokuTitle[1] = r.name;
    doc->m_parentBlock = doc->m_curBlock;
    doc->m_curBlock = r.childSlot;
    doc->m_level = 3;
  }
  if (m_editMode == 2 || m_editMode == 4) {
    m_rangeSheet[0] = doc->m_curBlock;
    m_rangeSheet[1] = doc->m_parentBlock;
    m_rangeSheet[2] = doc->m_level;
  }
  ShowLevel(0, true);
}

void CVaro4View::ShowUpperLevel() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || (doc->m_level != 2 && doc->m_level != 3)) return;
  if (!StoreGenkaRitu()) return;
  if (!doc->LoadFailed()) doc->SaveSheets(m_hWnd, doc->m_level);
  int left = doc->m_curBlock, kind;
  if (doc->m_level == 2) {
    m_koumokuTitle[0] = "";
    m_koumokuTitle[1] = "全項目";
    doc->m_level = 1;
    doc->m_curBlock = -1;
    kind = 21;
  } else {
    m_koumokuTitle[1] = m_koumokuTitle[0];
    m_koumokuTitle[0] = "全項目";
    doc->m_curBlock = doc->m_parentBlock;
    doc->m_parentBlock = -1;
    doc->m_level = 2;
    kind = 31;
  }
  doc->LoadSheets(m_hWnd);
  int top = doc->m_cur ? TopRowAfterUp(doc->m_cur, kind, left, m_koumokuRowNo != 0, m_editRowsMode == 1 ? 1 : 2) : 0;
  ShowLevel(top, false);
}

void CVaro4View::OpenKoumokuDebug() {
  if (m_pItemDebugDlg) return;
  auto* dlg = new CKoumokuDebugDlg(&m_pItemDebugDlg);
  if (!dlg->Create(IDD_KOUMOKUDEBUG, this)) {
    delete dlg;
    return;
  }
  m_pItemDebugDlg = dlg;
  dlg->ShowWindow(SW_SHOW);
  FeedKoumokuDebug();
}

void CVaro4View::FeedKoumokuDebug() {
  auto* dlg = dynamic_cast<CKoumokuDebugDlg*>(m_pItemDebugDlg);
  CVaro4Doc* doc = GetDocument();
  // With no estimate open the dialog is told nothing.
  if (!dlg || !doc || doc->m_fileName.GetLength() == 0) return;
  char block[32] = {};
  if (doc->m_level == 2) std::snprintf(block, sizeof block, "%d", doc->m_curBlock);
  if (doc->m_level == 3) std::snprintf(block, sizeof block, "%d-%d", doc->m_parentBlock, doc->m_curBlock);
  dlg->m_baseName = (const char*)doc->m_fileName;
  dlg->m_levelFile = doc->m_level == 3 ? "dt3" : doc->m_level == 2 ? "dt2" : "dt1";
  dlg->m_blockText = block;
  ::SendMessage(dlg->m_hWnd, WM_COMMAND, 10000, 0);
}
