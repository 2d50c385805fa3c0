// The estimate view's side of the digitizer: the start, stop and monitor commands, the
// end of the session on saving, and the three reactions to a press (a material row, a
// material name chosen in the lists, a quantity in the current cell).
#include <cstring>
#include <string>

#include "degi_engine.h"
#include "degicomm/degicomm.h"
#include "gavrin3/gavrin3.h"
#include "tirnel3/cadtable.h"
#include "plat/crt.h"
#include "plat/cursor.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "seams.h"
#include "sheetedit.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
bool Single() { return Varo4StartParam.mituKind == 3 || Varo4StartParam.mituKind == 4; }

void BringFrameForward(CVaro4View* v) {
  if (CWnd* top = v->GetTopLevelParent()) top->SetForegroundWindow();
}
}  // namespace

// 20003: connects the tablet and loads the panel of the view's trade.
int RunDigitizer(CVaro4View* v) {
  if (!v) return 0;
  if (v->m_degiOpen == 1) {
    v->PostToFrame(WM_VARO4_TOOLBAR, 20003, 0);
    MessageBox(v->m_hWnd, "ﾃﾞｼﾞﾓﾆﾀは既に起動されています。", "ﾃﾞｼﾞﾓﾆ起動", MB_OK);
    return 0;
  }
  const int option = (GetKeyState(VK_SHIFT) & 0x8000) ? 0 : 1;
  if (DegiCanStart(v->m_hWnd) != 1) return 0;
  DegiBeginSession(v->m_hWnd, v->m_soundWnd, option, v->m_trade);
  DegiSetInputState(0);
  if (DegiConnect(v->m_hWnd) != 1) {
    DegiEndSession(v->m_hWnd);
    v->m_degiOpen = 0;
    return 0;
  }
  DegiSendInitCmd(v->m_hWnd);
  const int k = v->m_trade;
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  UpdatePavrelTable(crt_format("pavrel%d_1.tbl", k).c_str(), k, 0);
  UpdatePavrelTable(crt_format("pavrel%d_2.tbl", k).c_str(), k, 1);
  SetCursor(old);
  DegiLoadPanel(v->m_hWnd, k);
  v->m_degiOpen = 1;
  if (v->m_degiMonitor == 0) DegiShowMonitors(v->m_hWnd, 0);
  v->PostToFrame(WM_VARO4_TOOLBAR, 20003, 0);
  return 1;
}

void CVaro4View::StopDigitizer() {
  if (m_degiOpen == 0) return;
  DegiEndSession(m_hWnd);
  DegiCloseZaiMst();
  DegiDisconnect(m_hWnd);
  m_degiOpen = 0;
  PostToFrame(WM_VARO4_TOOLBAR, 32791, 20003);
}

void CVaro4View::ShowDigitizerMonitors(int show) {
  m_degiMonitor = show;
  DegiShowMonitors(m_hWnd, show);
}

void CVaro4View::EndDigitizerOnSave(int leaving) {
  if (leaving) {
    // Leaving the estimate ends the session and lets the tablet go.
    DegiEndSession(m_hWnd);
    DegiCloseZaiMst();
    DegiDisconnect(m_hWnd);
    return;
  }
  if (m_degiOpen != 1) return;
  DegiEndSession(m_hWnd);
  DegiCloseZaiMst();
}

LRESULT CVaro4View::OnDegiPoint(WPARAM w, LPARAM l) {
  // A press after the session ended (the save command keeps the tablet connected) finds
  // no tables: it is ignored.
  if (!DegiEngine().started || !DegiEngine().loaded) return 0;
  ZaiGroupRec group{};
  ZaiKindRec kind{};
  ZaiItemRec item{};
  double quantity = 0;
  const int x = static_cast<int>(static_cast<uint32_t>(l) & 0xFFFF);
  const int y = static_cast<int>((static_cast<uint32_t>(l) >> 16) & 0xFFFF);
  const int result = DegiDispatchPoint(m_hWnd, &group, &kind, &item, &quantity, static_cast<int>(w & 0xFFFF), x, y);
  switch (result) {
    case 1:
      BringFrameForward(this);
      DegiPutZaiRow(&group, &kind, &item, quantity);
      DegiRecordHistory(1, 0, 0, 0);
      break;
    case 2:
      BringFrameForward(this);
      DegiSelectZaiName(group.name);
      break;
    case 3:
      BringFrameForward(this);
      if (DegiPutQuantity(quantity))
        DegiRecordHistory(2, 0, 0, 0);
      else
        DegiPlaySound(267);
      break;
  }
  return 0;
}

void CVaro4View::DegiSelectZaiName(const char* name) {
  if (m_lowerPane != 1) {
    TogglePanel(10);
    if (m_pZaiBtn && m_pZaiBtn->m_hWnd) m_pZaiBtn->SetCheck(1);
    if (m_pKeihiBtn && m_pKeihiBtn->m_hWnd) m_pKeihiBtn->SetCheck(0);
  }
  auto find = [&]() {
    const auto* groups = static_cast<const ZaiGroupRec*>(m_zaiGroupBuf);
    for (int i = 0; groups && i < m_zaiCounts[0]; ++i)
      if (std::strcmp(groups[i].name, name) == 0) return i;
    return -1;
  };
  SetMstKind(0);
  int at = find();
  if (at < 0) {
    SetMstKind(1);
    at = find();
  }
  if (at >= 0 && m_pZaiList[0] && m_pZaiList[0]->m_hWnd) m_pZaiList[0]->SetCurSel(at);
  ReloadZaiKindList();
}

int CVaro4View::DegiPutZaiRow(const ZaiGroupRec* group, const ZaiKindRec* kind, const ZaiItemRec* item,
                              double quantity) {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 0;
  if (!IsCommandAllowed(32814)) {
    MessageBox(m_hWnd, "これ以上設定できません。", "材料設定", MB_OK | MB_ICONERROR);
    return 0;
  }
  int rate;
  if (!TypedGenkaRitu(&rate)) return 0;
  // The price columns the material list shows: a sheet that has not chosen them yet
  // takes the buttons' choice before its rows are priced.
  FillPriceColumnDefaults();
  SheetRow row{};
  SetDairyouData(doc->m_cur, &row, group, kind, item, quantity, m_kingakuDecimals, rate, Varo4StartParam.roumuRitu1,
                 Varo4StartParam.roumuRitu2, 1, m_genkaRituFlag, m_palShown[6] ? 1 : 0, m_genkaByTanka);
  if (WhatIsEndOfData(doc->m_cur) >= kSheetRows) return 0;
  const int h = WhatIsEndOfZairyou(doc->m_cur);
  if (h < 0 || h >= kSheetRows) return 0;
  if (doc->m_cur->rows[h].kind != 0) doc->InsertBlankRows(doc->m_cur, h, 1, 0);
  doc->PutRowIn(doc->m_cur, h, &row);
  const int scrolled = ScrollRowIntoView(h);
  CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  LoadCellEdit(m_curCell);
  if (scrolled && m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_SHOW);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->SetSel(0, -1);
  FocusCellEdit();
  RedrawCalcRows(Single() ? 6 : 7);
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  RedrawDataRows();
  return 1;
}

int CVaro4View::DegiPutQuantity(double quantity) {
  char text[64];
  crt_snprintf(text, sizeof text, "%.2lf", quantity);
  const int kind = GetColumnKind(m_topRow, m_curCell);
  if (!(kind == 3 || (!Single() && kind == 4))) return 0;
  SetCellEditText(text, m_curCell);
  SheetCellPos next = m_curCell;
  if (m_topRow + next.row + 1 >= kSheetRows) {
    MoveCellEdit(next, 1, 1);   // the last row: committed where it is
    return 1;
  }
  if (next.row + 1 < GetVisibleRows() - 1) {
    next.row += 1;
    MoveCellEdit(next, 1, 1);
    return 1;
  }
  // The row below is off the screen: commit here, then scroll and move.
  CommitCellEdit(m_curCell);
  RedrawRows(m_curCell.row, m_curCell.row, 0);
  const int target = m_topRow + next.row + 1;
  ScrollRowIntoView(target);
  next.row = target - m_topRow;
  MoveCellEdit(next, 1, 0);
  LoadCellEdit(next);
  return 1;
}
