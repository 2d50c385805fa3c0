// The estimate view's command handling: the gate every command passes, the busy message,
// the edit modes the commands start, the discount command, cancel, the one-line settings
// switches and the check marks of the menus.
#include <cstring>

#include "mainfrm.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "seams.h"
#include "sheetedit.h"
#include "startparam.h"
#include "rowchange.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
// The command whose toolbar button shows a running mode; 0 for none.
UINT ModeButton(int mode) {
  // Both modes of a pair give one id: 4 and 5 give 32771, although only 4 is started by that
  // command. OnCommand compares the result with the pressed id, so 0 has to stay free to mean that
  // no button matches.
  switch (mode) {
    case 4: case 5: return 32771;
    case 1: return 32774;
    case 13: return 32775;
    case 28: return 32776;
    case 29: return 32777;
    case 12: return 32778;
    case 6: case 30: return 32787;
    case 2: case 3: return 32804;
    case 35: return 32841;
    default: return 0;
  }
}

// The word that ShowModeBusy puts in front of its sentence: mode 13 gives 小計, and the user reads
// 小計中です。(取消を選択).
const char* ModeName(int mode) {
  switch (mode) {
    case 6: case 30: return "挿入";
    case 1: return "削除";
    case 4: case 5: return "移動";
    case 2: case 3: return "複写";
    case 13: return "小計";
    case 28: return "中計";
    case 29: return "累計";
    case 35: return "合計";
    case 12: case 31: case 39: return "値引き";
    case 10: case 11: return "材料登録";
    case 18: case 20: return "金額調整";
    case 25: return "改ﾍﾟｰｼﾞ";
    default: return "";
  }
}

// Commands that only start an edit mode.
int ModeOfCommand(UINT id) {
  // RunCommand takes 0 as "not a mode command", so no mode may be numbered 0. Two commands may
  // lead to modes of one name: 32786 starts 30 and 32787 starts 6, and both are called 挿入.
  switch (id) {
    case 32770: return 10;
    case 32771: return 4;
    case 32774: return 1;
    case 32775: return 13;
    case 32776: return 28;
    case 32777: return 29;
    case 32786: return 30;
    case 32787: return 6;
    case 32804: return 2;
    case 32817: return 18;
    case 32818: return 21;
    case 32841: return 35;
    case 32860: return 25;
    default: return 0;
  }
}

// A value other than 1 becomes 1, so a setting holding 2 is switched on by the first flip, where
// the v ? 0 : 1 form used for other switches would turn it off.
int Flip1(int v) { return v != 1 ? 1 : 0; }

// Commands that change rows of the sheets (directly or through their dialogs): each is one
// undo step.
bool ChangesRows(UINT id) {
  // OnCommand hands the document to its RowChange for these ids only. A new command that changes
  // rows needs its id here as well as its case in RunCommand or RunSheetCommand.
  switch (id) {
    case 32779: case 32780: case 32790: case 32797: case 32802: case 32803: case 32813: case 32814:
    case 32819: case 32824: case 32825: case 32826: case 32830: case 32832: case 32833: case 32834:
    case 32835: case 32836: case 32855:
      return true;
    default:
      return false;
  }
}
}  // namespace

// ---- the gate ------------------------------------------------------------------------------
int CVaro4View::IsCommandAllowed(UINT id) {
  // Cancel has to pass while an edit mode runs, since it is the way out of the mode; only m_busy 1
  // holds it back. Other commands, the layout toggle apart, need both m_editMode and m_busy at 0.
  bool ok;
  if (id == ID_CMD_CANCEL)
    ok = m_busy != 1;
  else if (id == IDC_LAYOUT_TOGGLE)
    ok = true;
  else
    ok = m_editMode == 0 && m_busy == 0;
  // A refusal puts up a message box and waits for the user, so this is no silent query: ask only
  // when a command is really about to run.
  if (ok) return 1;
  ShowModeBusy();
  return 0;
}

void CVaro4View::ShowModeBusy() {
  // m_busy 1 goes before the edit mode, and the name chosen here also decides which closing hint
  // the sentence gets.
  std::string name = m_busy == 1 ? "材料重複" : ModeName(m_editMode);
  std::string text = name + (name == "材料重複" ? "中です。(重複決定/取消を選択)" : "中です。(取消を選択)");
  MessageBox(m_hWnd, text.c_str(), "確認", MB_OK);
}

// ---- modes ---------------------------------------------------------------------------------
void CVaro4View::StartMode(int mode) {
  // The typed text is stored while the editor still belongs to m_curCell. UpdateWindow then paints
  // the place the hidden editor covered at once. The editor stays hidden for as long as the mode
  // runs; CancelMode shows it again.
  CommitCellEdit(m_curCell);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_HIDE);
  if (m_hWnd) UpdateWindow();
  ClearSelection();
  m_editMode = mode;
}

void CVaro4View::OnNebikiCommand() {
  CommitCellEdit(m_curCell);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_HIDE);
  if (m_hWnd) UpdateWindow();
  // The dialog works on a copy, and m_nebiki takes it over only after OK, so a cancelled dialog
  // leaves the last discount settings as they were.
  NebikiSetting copy = m_nebiki;
  int range = 0, ignoreTotals = 0;
  if (RunNebikiDialog(this, &copy, &range, &ignoreTotals) == IDOK) {
    m_nebiki = copy;
    ClearSelection();
    // The range answer wins over the other one: range 1 with ignoreTotals 1 gives mode 31,
    // ignoreTotals alone gives 39, neither gives 12.
    m_editMode = range ? 31 : ignoreTotals ? 39 : 12;
    return;
  }
  // Cancelled: no mode; the editor comes back where it was.
  PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_SHOW);
  FocusCellEdit();
}

void CVaro4View::CancelMode() {
  m_editMode = 0;
  ClearSelection();
  RedrawDataRows();
  RedrawRowHeads();
  m_curCell = {1, 0};
  // MoveCellEdit with transfer 0 neither stores nor loads text, so the cell's text must be loaded
  // here first. The 0 also keeps the editor's text from being written to the cell it arrives at.
  LoadCellEdit(m_curCell);
  MoveCellEdit(m_curCell, 1, 0);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_SHOW);
  FocusCellEdit();
}

void CVaro4View::SetMstKind(int kind) {
  static const char* const kCaptions[4] = {"ﾕｰｻﾞ", "標準", "外部1", "外部2"};
  // A kind outside 0 to 3 keeps the present kind and caption, but the lists below are loaded again
  // all the same.
  if (kind >= 0 && kind <= 3) {
    m_mstKind = kind;
    if (m_pMstKindBtn && m_pMstKindBtn->m_hWnd) m_pMstKindBtn->SetWindowText(kCaptions[kind]);
  }
  LoadZaiMasterLists();
}

// ---- the handlers ----------------------------------------------------------------------------
BOOL CVaro4View::OnCommand(UINT id, UINT code) {
  // The order of the tests matters: notifications of the editor, the lists and the cost-rate box,
  // and the panel, insert and frame tool buttons, are dealt with before IsCommandAllowed, so a
  // running mode does not stop them here.
  if (id == IDC_CELLEDIT) {
    if (code == EN_CHANGE && m_pCellEdit) m_pCellEdit->OnChange();
    return TRUE;
  }
  if ((id == IDC_ZAILIST1 || id == IDC_ZAILIST2 || id == IDC_ZAILIST3) && code != 0) return TRUE;
  if (id == IDC_GENKARITU_EDIT) return TRUE;   // the cost-rate box's own notifications
  // Code 0 comes from a menu or a button click and 1 from an accelerator; other codes are control
  // notifications and go to the base class.
  if (code != 0 && code != 1) return CView::OnCommand(id, code);
  if ((id >= 4 && id <= 13) || (id >= 33 && id <= 35) || (id >= 38 && id <= 41) || id == IDR_ACCEL) {
    OnPanelButton(id);
    return TRUE;
  }
  if (id >= IDC_KEIHI_INS_FIRST && id <= IDC_KEIHI_INS_LAST) {
    OnInsertButton(id);
    return TRUE;
  }
  if (id >= ID_EXTRA_MERGE && id <= ID_DIGI_LAST) {
    OnFrameToolButton(id);
    return TRUE;
  }
  if (!IsCommandAllowed(id)) {
    // With mode 5 running, a second press of 32771 is refused but still reported to the frame.
    // Testing b first keeps a mode without a button from matching id 0.
    if (UINT b = ModeButton(m_editMode); b && b == id) PostToFrame(WM_VARO4_TOOLBAR, id, 0);
    return TRUE;
  }
  PostToFrame(WM_VARO4_TOOLBAR, id, 0);
  // The step lives until OnCommand returns, so everything the command does, its modal dialogs
  // included, falls inside it. Commands that change no rows pass null.
  RowChange step(ChangesRows(id) ? GetDocument() : nullptr);
  if (!RunCommand(id)) return CView::OnCommand(id, code);
  return TRUE;
}

int CVaro4View::RunCommand(UINT id) {
  CVaro4Doc* doc = GetDocument();
  SheetHeader* hdr = doc && doc->m_cur ? &doc->m_cur->header : nullptr;
  // Mode commands are taken before the switch, so a case added below for one of their ids would
  // never be reached.
  if (int mode = ModeOfCommand(id)) {
    // Registration starts from kind 0, the ﾕｰｻﾞ list; the lists are reloaded only when another
    // kind is showing.
    if (id == 32770 && m_mstKind != 0) SetMstKind(0);
    // Move and copy note the sheet they start on (block, parent block and level) before the mode
    // begins.
    if ((id == 32771 || id == 32804) && doc) {
      m_rangeSheet[0] = doc->m_curBlock;
      m_rangeSheet[1] = doc->m_parentBlock;
      m_rangeSheet[2] = doc->m_level;
    }
    StartMode(mode);
    return 1;
  }
  switch (id) {
    // The argument indexes m_palShown: 0 counter, 1 calculator, 2 unit, 3 remark, 4 labour factor,
    // 5 category. The check marks in OnUpdateCommand read the same places. Index 6 is no palette,
    // so its command repaints the list and the sheet itself.
    case 22781: FlipPalette(1); return 1;
    case 22792: FlipPalette(3); return 1;
    case 22793: FlipPalette(2); return 1;
    case 32783: FlipPalette(4); return 1;
    case 32795: FlipPalette(5); return 1;
    case 32845: FlipPalette(0); return 1;
    case 32785:
      m_palShown[6] = m_palShown[6] ? 0 : 1;
      if (m_lowerPane == 1 && m_pZaiList[2] && m_pZaiList[2]->m_hWnd) m_pZaiList[2]->Invalidate();
      RedrawSheet(0);
      return 1;
    case 32772: PrintCommand(); return 1;
    case 32773: case 32798: case 32865: LeaveTo(id); return 1;
    case 32778: OnNebikiCommand(); return 1;
    case 32791: CancelMode(); return 1;
    case 32790: RunSupportDialog(this); return 1;
    case 32789: case 32792: case 32793: case 32805: case 32806: case 32807: case 32808: {
      // The place in the table is the value stored: 32807 gives 0, 32789 gives 1, 32805 gives 5.
      // The ids are not in numeric order, and the h22 tests in OnUpdateCommand must agree with
      // this order.
      static const UINT kIds[7] = {32807, 32789, 32792, 32793, 32808, 32805, 32806};
      for (int i = 0; i < 7; ++i)
        if (kIds[i] == id && hdr) hdr->qtyRounding = (uint8_t)i;
      return 1;
    }
    case 32815:
      if (hdr) hdr->supplyRateOn = hdr->supplyRateOn != 1 ? 1 : 0;
      return 1;
    case 32794: ToggleKanma(); return 1;
    case 32799: case 32840: OpenManual(id); return 1;
    case 32801: {
      int scales[7];
      std::memcpy(scales, m_fontScale, sizeof scales);
      if (RunFontScaleDialog(this, scales) == IDOK) {
        std::memcpy(m_fontScale, scales, sizeof scales);
        RedrawSheet(0);
        SetZaiListItemHeights();
      }
      return 1;
    }
    case 32809: MyWinExecRekto(); return 1;
    case 32810: SetEditRows(1); return 1;
    case 32812: SetEditRows(2); return 1;
    case 32811: UndoRedo(0); return 1;
    case 32861: UndoRedo(1); return 1;
    case 32813: case 32814: case 32855:
      // The editor is shown again here only when the dialog does not end with IDOK.
      if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_HIDE);
      if (RunInsertDialog(this, id == 32813 ? 11044 : id == 32814 ? 3426 : 124) != IDOK) {
        // Cancelled: the editor comes back.
        if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_SHOW);
        FocusCellEdit();
      }
      return 1;
    // Nothing is repainted here; StoreEditorText passes the new setting on with the next text it
    // stores.
    case 32821: m_kingakuDecimals = 1; return 1;
    case 32822: m_kingakuDecimals = 2; return 1;
    case 32823: m_kingakuDecimals = 3; return 1;
    case 32824: RunLabourColumnDialog(this); return 1;
    case 32830: RunCadSessionCommand(this); return 1;
    case 32831: SetFontFace("ＭＳ ゴシック"); return 1;
    case 32837: SetFontFace("ＭＳ 明朝"); return 1;
    case 32838: RunCursorMoveSheet(this); return 1;
    case 32839: m_hiroiBlankRow = m_hiroiBlankRow ? 0 : 1; return 1;
    case 32842: m_moveOption = Flip1(m_moveOption); return 1;
    case 32843: m_btnLock[0] = Flip1(m_btnLock[0]); ApplyButtonLocks(); return 1;
    case 32866: m_btnLock[2] = Flip1(m_btnLock[2]); ApplyButtonLocks(); return 1;
    case 32846:
      m_btnLock[1] = Flip1(m_btnLock[1]);
      RedrawRowHeads();
      return 1;
    case 32844: ResizeFrame(); return 1;
    case 32848: m_tankaDecimals = 1; return 1;
    case 32849: m_tankaDecimals = 2; return 1;
    case 32850: m_tankaDecimals = 3; return 1;
    case 32863: m_tankaDecimals = 0; return 1;
    case 32851: m_inputHistOn = Flip1(m_inputHistOn); return 1;
    case 32853: case 32854: m_enterDown = m_enterDown ? 0 : 1; return 1;
    case 32857: SwitchLayout(0); return 1;
    case 32862: m_genkaRituFlag = Flip1(m_genkaRituFlag); RedrawZaiListTitles(); return 1;
    case 32864: RunSaleRateDialog(this); return 1;
    case 32867: m_tankaWeight = Flip1(m_tankaWeight); return 1;
    case 32868: SaveEstimate(); return 1;
    case 32869: m_koumokuRowNo = Flip1(m_koumokuRowNo); return 1;
    // The result goes back to OnCommand, where 0 hands the command on to the base class.
    default: return RunSheetCommand(id);
  }
}

// ---- settings switches -------------------------------------------------------------------------
void CVaro4View::FlipPalette(int index) {
  m_palShown[index] = m_palShown[index] ? 0 : 1;
  // A palette switched on appears only if the current column wants it: the unit palette stays
  // hidden while the cursor is in a quantity column.
  ShowAuxForColumn(m_topRow, m_curCell);
}

void CVaro4View::ToggleKanma() {
  m_showKanma = m_showKanma ? 0 : 1;
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  RedrawDataRows();
  if (m_lowerPane == 2) RedrawKeihiPanel4();
}

void CVaro4View::SetEditRows(int rows) {
  m_editRowsMode = rows;
  const int n = GetVisibleRows();
  // The row count is read after the mode is set because it depends on it. With 20 visible rows and
  // top row 290, 290 + 20 passes 300 and the top becomes 281, which is also the end of the scroll
  // range set below.
  if (rows == 2 && m_topRow + n > 300) m_topRow = 301 - n;
  RecalcLayout();
  MoveCellEdit(m_curCell, 1, 1);
  if (m_pVScroll && m_pVScroll->m_hWnd) {
    m_pVScroll->SetScrollRange(0, 301 - GetVisibleRows());
    m_pVScroll->SetScrollPos(m_topRow);
  }
  if (m_hWnd) Invalidate(TRUE);
}

void CVaro4View::SetFontFace(const char* face) {
  // OnUpdateCommand compares m_fontFace with the same literals to set the check marks, so a face
  // name must be changed in both places.
  m_fontFace = face;
  RedrawZenkei(1);
  RedrawKaisoukei(1);
  RedrawTitleArea();
  RedrawRoumuSagyou();
  RedrawSheet(0);
  if (m_lowerPane == 1)
    for (CZaiNameListBox* l : m_pZaiList)
      if (l && l->m_hWnd) l->Invalidate();
  if (m_lowerPane == 2) {
    RedrawKeihiPanel1();
    RedrawKeihiPanel2();
    RedrawKeihiPanel3();
    RedrawKeihiPanel4();
    RedrawKeihiPanel5();
  }
}

void CVaro4View::SwitchLayout(int headCell) {
  if (headCell && m_screenLayout != 2) {
    // The store comes before the layout changes, because CommitCellEdit works out the column kind
    // from the current layout. Layout 2 is excluded above, so 1 - m_screenLayout swaps 0 and 1.
    CommitCellEdit(m_curCell);
    m_screenLayout = 1 - m_screenLayout;
    m_curCell.col = 1;
    LoadCellEdit(m_curCell);
    MoveCellEdit(m_curCell, 1, 0);
    ShowCounterPalette(0, 0);
    ShowDenCalPalette(0, 0);
    ShowTanniPalette(0, 0);
    ShowBikouPalette(0, 0);
    ShowBukakePalette(0, 0);
    RedrawSheet(0);
    FocusCellEdit();
    return;
  }
  // The kind is read under the old layout, since one column number can stand for different kinds
  // in different layouts.
  const int kind = GetColumnKind(m_topRow, m_curCell);
  if (m_screenLayout == 2) {
    if (kind >= 10 && kind <= 17) {
      m_screenLayout = 1;
      // Kinds 10 to 17 stand in columns 3 to 10 of layout 1: kind 13 goes to column 6. In layout 2
      // the column number is the kind itself, so switching back returns to column 13.
      m_curCell.col = kind - 7;
    } else {
      m_screenLayout = 0;
      m_curCell.col = kind;
    }
  } else {
    m_screenLayout = 2;
    m_curCell.col = kind;
  }
  LoadCellEdit(m_curCell);
  MoveCellEdit(m_curCell, 1, 0);
  RedrawSheet(0);
}

void CVaro4View::ResizeFrame() {
  // The screen's size (a window's device context here answers with the window's own).
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // With the flag at 1 a screen 1080 high gives a frame of 810; the flag then flips, and the next
  // call uses the full height.
  if (CFrameWnd* f = GetParentFrame()) f->MoveWindow(0, 0, w, m_scrSizeToggle == 1 ? h * 3 / 4 : h);
  m_scrSizeToggle = Flip1(m_scrSizeToggle);
}

void CVaro4View::ApplyButtonLocks() {
  // Both locks are applied on each call, whichever one changed. m_btnLock[1] has no control here;
  // its command only repaints the row heads.
  const BOOL on = m_btnLock[0] != 1;
  for (CButton* b : {m_pGenkaBtn, m_pBukakeBtn, m_pGenka1Btn, m_pWarikakeBtn})
    if (b && b->m_hWnd) b->EnableWindow(on);
  if (m_pGenkaRituEdit && m_pGenkaRituEdit->m_hWnd) m_pGenkaRituEdit->SetReadOnly(m_btnLock[2] == 1);
}

// ---- check marks ---------------------------------------------------------------------------------
BOOL CVaro4View::OnUpdateCommand(CCmdUI* ui) {
  CVaro4Doc* doc = GetDocument();
  const SheetHeader* hdr = doc && doc->m_cur ? &doc->m_cur->header : nullptr;
  // Without a sheet the three values count as 0, so the items for 0 are checked, such as 32807 and
  // 32832, and 32815 too, whose mark means that supplyRateOn is not 1.
  const int h16 = hdr ? hdr->totalRounding : 0, h22 = hdr ? hdr->qtyRounding : 0,
            h24 = hdr ? hdr->supplyRateOn : 0;
  int c;
  switch (ui->m_nID) {
    case 22781: c = m_palShown[1] == 1; break;
    case 22792: c = m_palShown[3] == 1; break;
    case 22793: c = m_palShown[2] == 1; break;
    case 32783: c = m_palShown[4] == 1; break;
    case 32785: c = m_palShown[6] == 1; break;
    case 32789: c = h22 == 1; break;
    case 32792: c = h22 == 2; break;
    case 32793: c = h22 == 3; break;
    case 32794: c = m_showKanma == 1; break;
    case 32795: c = m_palShown[5] == 1; break;
    case 32805: c = h22 == 5; break;
    case 32806: c = h22 == 6; break;
    case 32807: c = h22 == 0; break;
    case 32808: c = h22 == 4; break;
    case 32810: c = m_editRowsMode == 1; break;
    case 32812: c = m_editRowsMode == 2; break;
    case 32815: c = h24 != 1; break;
    case 32821: c = m_kingakuDecimals == 1; break;
    case 32822: c = m_kingakuDecimals == 2; break;
    case 32823: c = m_kingakuDecimals == 3; break;
    // totalRounding packs two choices: the bits from 16 up answer 32825 and 32826, the low four
    // bits 32832 to 32836. A value of 18 checks 32825 (18 >> 4 is 1) and 32834 (18 & 15 is 2).
    case 32825: c = (h16 >> 4) == 1; break;
    case 32826: c = h16 < 16; break;
    case 32831: c = m_fontFace == "ＭＳ ゴシック"; break;
    case 32832: c = (h16 & 15) == 0; break;
    case 32833: c = (h16 & 15) == 1; break;
    case 32834: c = (h16 & 15) == 2; break;
    case 32835: c = (h16 & 15) == 3; break;
    case 32836: c = (h16 & 15) == 4; break;
    case 32837: c = m_fontFace == "ＭＳ 明朝"; break;
    case 32839: c = m_hiroiBlankRow == 1; break;
    case 32842: c = m_moveOption == 1; break;
    case 32843: c = m_btnLock[0] == 1; break;
    case 32845: c = m_palShown[0] == 1; break;
    case 32846: c = m_btnLock[1] == 1; break;
    case 32848: c = m_tankaDecimals == 1; break;
    case 32849: c = m_tankaDecimals == 2; break;
    case 32850: c = m_tankaDecimals == 3; break;
    case 32851: c = m_inputHistOn == 1; break;
    case 32853: c = m_enterDown == 0; break;
    case 32854: c = m_enterDown == 1; break;
    case 32862: c = m_genkaRituFlag == 1; break;
    case 32863: c = m_tankaDecimals == 0; break;
    case 32866: c = m_btnLock[2] == 1; break;
    case 32867: c = m_tankaWeight == 1; break;
    case 32869: c = m_koumokuRowNo == 1; break;
    // An id without a check mark returns before SetCheck, so its item is left untouched.
    default: return FALSE;
  }
  ui->SetCheck(c ? 1 : 0);
  return TRUE;
}
