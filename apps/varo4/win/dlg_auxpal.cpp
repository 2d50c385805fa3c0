// The auxiliary input palettes and the labour-factor change.
#include "dlg_auxpal.h"

#include <cstring>

#include "dlgkingaku.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "plat/winfont.h"
#include "startparam.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4ini.h"
#include "varo4view.h"

namespace {
// Position keys of the palettes in [補助入力], and the zero-option keys.
constexpr int kPosCalc = 1, kPosRemark = 3, kPosCounter = 4, kPosCategory = 5;

bool SingleSheet() { return Varo4StartParam.tanpyou != 0; }
// The column kinds of the single-sheet layout are in use.
bool SingleLayout(const CVaro4View* v) { return SingleSheet() && v->m_screenLayout != 2; }

// The view is not tested here; the palettes' OnOK and OnCancel do that before they call
// MoveByColumn.
int CurColumn(const CVaro4View* v) { return v->GetColumnKind(v->m_topRow, v->m_curCell); }

// The calculator and the counter are only clicked, never typed in: a click on them leaves
// the keyboard with the cell being edited.
void KeepKeysAway(HWND palette) {
  ::SetWindowLong(palette, GWL_EXSTYLE, ::GetWindowLong(palette, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
}

void MovePaletteTo(HWND wnd, int x, int y) {
  // MoveWindow also sets the size, so the present one is read and passed back unchanged.
  RECT r{};
  ::GetWindowRect(wnd, &r);
  ::MoveWindow(wnd, x, y, r.right - r.left, r.bottom - r.top, TRUE);
}
}  // namespace

// ---- the move after an input -----------------------------------------------------------------

void MoveAfterAuxInput(CVaro4View* v, int code, int move) {
  if (!v) return;
  // Copied before anything moves, because the commit below must go to the cell that received the
  // input.
  const SheetCellPos cell = v->m_curCell;
  // PlanAuxMove decides on the kind of move and the target cell; the switch carries the plan out.
  const AuxMovePlan p = PlanAuxMove(code, move, cell.row, v->m_topRow, v->GetVisibleRows(), SingleSheet() ? 1 : 0);
  const SheetCellPos target{p.col, p.row};
  switch (p.kind) {
    case AuxMovePlan::kMove: v->MoveCellEdit(target, 1, 1); break;
    case AuxMovePlan::kScrollUp:
    case AuxMovePlan::kScrollDown: {
      // Cell rows count from the top row, so the edit is committed before the scroll. With top row
      // 10, cell row 4 is sheet row 14; once the top is 11, the same cell row means sheet row 15.
      // The target is loaded after the scroll for the same reason.
      v->CommitCellEdit(cell);
      const int top = v->m_topRow;
      if (p.kind == AuxMovePlan::kScrollUp) v->ScrollToRow(top - 1, top, SB_LINEUP);
      else v->ScrollToRow(top + 1, top, SB_LINEDOWN);
      v->LoadCellEdit(target);
      v->MoveCellEdit(target, 1, 0);
      break;
    }
    case AuxMovePlan::kStay: break;
  }
}

void MoveAfterAuxInputEntry(CVaro4View* v, int entry) {
  // The entry indexes both halves of m_auxMove, so a value outside the table is dropped here.
  if (!v || entry < 0 || entry >= kAuxMoveCount) return;
  MoveAfterAuxInput(v, v->m_auxMove[0][entry], v->m_auxMove[1][entry]);
}

// ---- base --------------------------------------------------------------------------------------

CAuxPalette::CAuxPalette(UINT templateId, CVaro4View* view, int posKey)
    : CDialog(templateId, view), m_pView(view), m_posKey(posKey) {
  // Done in the base constructor so that it comes before the derived constructors call Create.
  RegisterAuxPaletteResources();
}

BOOL CAuxPalette::OnInitDialog() {
  CDialog::OnInitDialog();
  RestorePosition();
  if (m_pView) m_pView->FocusCellEdit();
  return TRUE;
}

void CAuxPalette::RestorePosition() {
  // Key 0 marks a palette whose position is not kept; the labour-factor palette passes it.
  if (!m_posKey) return;
  int x = 0, y = 0;
  GetAuxInputPos(m_posKey, &x, &y);
  // A position of 0, 0 is taken as nothing to restore, and the palette stays where it was created.
  if (x != 0 || y != 0) MovePaletteTo(m_hWnd, x, y);
}

void CAuxPalette::OnDestroy() {
  // The position is read first, while the window still exists.
  if (m_posKey) {
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    SetAuxInputPos(m_posKey, r.left, r.top);
  }
  // The derived Detach clears the view's pointer to this palette, so the view does not keep the
  // address of a destroyed window and CreateAuxPalettes can fill the slot again.
  Detach();
  CDialog::OnDestroy();
}

// ---- remarks -----------------------------------------------------------------------------------

CBikouPalette::CBikouPalette(CVaro4View* view) : CAuxPalette(101, view, kPosRemark) { Create(101, view); }
void CBikouPalette::Detach() {
  // The comparison keeps a palette from clearing a pointer that already belongs to another one.
  if (m_pView && m_pView->m_pBikouPal == this) m_pView->m_pBikouPal = nullptr;
}

BOOL CBikouPalette::OnInitDialog() {
  CAuxPalette::OnInitDialog();
  const int trade = m_pView ? m_pView->m_bikouTrade : 1;
  // Trades 1 to 4 sit on buttons 8105 to 8108, so trade 3 checks 8107. Any other value shows the
  // first button, matching the fallback in LoadBikouList.
  CheckRadioButton(8105, 8108, trade >= 1 && trade <= 4 ? 8104 + trade : 8105);
  LoadBikouList();
  if (m_pView) m_pView->FocusCellEdit();
  return TRUE;
}

void CBikouPalette::LoadBikouList() {
  // Both tables are cleared first, so that slots of the former trade cannot be counted as filled
  // for the new one.
  std::memset(m_remarks, 0, sizeof m_remarks);
  std::memset(m_kinds, 0, sizeof m_kinds);
  int trade = m_pView ? m_pView->m_bikouTrade : 1;
  if (trade < 1 || trade > 4) trade = 1;
  GetBikouMst(m_remarks, m_kinds, trade);
  // m_count is the last filled slot plus one, not the number of filled slots: with slots 0, 1 and
  // 5 filled it is 6, and the gaps appear as empty lines. List index and slot index therefore
  // agree, which ChooseRemark relies on.
  m_count = 0;
  for (int i = 0; i < 100; ++i)
    if (m_remarks[i][0]) m_count = i + 1;
  CListBox* list = static_cast<CListBox*>(GetDlgItem(104));
  if (!list) return;
  list->ResetContent();
  for (int i = 0; i < m_count; ++i) {
    // The buffer is one byte longer than a slot and zeroed, so the text is terminated even when
    // the slot is full.
    char text[BIKOU_SLOT + 1] = {};
    std::memcpy(text, m_remarks[i], BIKOU_SLOT);
    list->AddString(text);
  }
}

BOOL CBikouPalette::OnCommand(UINT id, UINT code) {
  if (id >= 8105 && id <= 8108) {
    // Button 8107 gives trade 3. The trade is stored in the view before the reload because
    // LoadBikouList reads it from there.
    if (m_pView) m_pView->m_bikouTrade = (int)id - 8104;
    LoadBikouList();
    if (m_pView) m_pView->FocusCellEdit();
    return TRUE;
  }
  if (id == 104) {
    // All notifications of the list end here, but just a change of selection enters a remark.
    if (code == LBN_SELCHANGE) {
      CListBox* list = static_cast<CListBox*>(GetDlgItem(104));
      if (list) ChooseRemark(list->GetCurSel());
    }
    return TRUE;
  }
  return CAuxPalette::OnCommand(id, code);
}

void CBikouPalette::ChooseRemark(int index) {
  CVaro4View* v = m_pView;
  // GetCurSel gives -1 when nothing is selected; that index is dropped here along with those past
  // the end.
  if (!v || index < 0 || index >= m_count) return;
  char text[BIKOU_SLOT + 1] = {};
  std::memcpy(text, m_remarks[index], BIKOU_SLOT);
  const SheetCellPos cell = v->m_curCell;
  v->SetCellEditText(text, cell);
  CVaro4Doc* doc = v->GetDocument();
  // The cell row counts from the top row: top row 20 and cell row 3 give sheet row 23. The range
  // test below protects the access to the sheet's rows.
  const int r = v->m_topRow + cell.row;
  if (doc && doc->m_cur && r >= 0 && r < kSheetRows) {
    // The kind that goes with the remark is applied to the row's record directly, not through the
    // cell edit, so the row has to be redrawn.
    ApplyBikouKind(&doc->m_cur->rows[r], m_kinds[index]);
    v->RedrawRow(r);
  }
  // The move comes last because it may scroll, and r was worked out from the old top row.
  MoveAfterAuxInputEntry(v, kAuxRemark);
}

void CBikouPalette::OnShowWindow(BOOL show, UINT status) {
  CAuxPalette::OnShowWindow(show, status);
  if (!show) return;
  // Setting the selection from code sends no LBN_SELCHANGE, so highlighting the first remark does
  // not enter it into the cell.
  if (CListBox* list = static_cast<CListBox*>(GetDlgItem(104))) list->SetCurSel(0);
  if (m_pView) m_pView->FocusCellEdit();
}

// ---- labour factors ----------------------------------------------------------------------------

CBukakePalette::CBukakePalette(CVaro4View* view) : CAuxPalette(3437, view, 0) { Create(3437, view); }
void CBukakePalette::Detach() {
  if (m_pView && m_pView->m_pBukakePal == this) m_pView->m_pBukakePal = nullptr;
}

BOOL CBukakePalette::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_VARO4_PALETTE) {
    // WPARAM is the button index and LPARAM the factor times 10000, so 12500 is shown as 1.250.
    // Index 0 also unchecks all four buttons; the other indexes leave the checks alone.
    const int n = (int)w;
    if (n >= 0 && n <= 3) {
      SetDlgItemText(8105 + n, crt_format("%.3lf", (double)(long)l / 10000.0).c_str());
      if (n == 0)
        for (int i = 0; i < 4; ++i) CheckDlgButton(8105 + i, 0);
    }
    if (result) *result = 0;
    return TRUE;
  }
  return CAuxPalette::OnMessage(msg, w, l, result);
}

void CBukakePalette::MoveByColumn() {
  // The cursor moves just from column kinds 13 and 14, one entry for each factor; elsewhere it
  // stays.
  const int c = CurColumn(m_pView);
  if (c == 13) MoveAfterAuxInputEntry(m_pView, kAuxChooseFactor1);
  else if (c == 14) MoveAfterAuxInputEntry(m_pView, kAuxChooseFactor2);
}

void CBukakePalette::OnOK() {
  if (!m_pView) return;
  // The caption of the first checked button is the input, so the cell receives the factor with the
  // three decimals shown. With no button checked nothing is entered and the cursor stays.
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(8105 + i)) {
      m_pView->FocusCellEdit();
      char text[32] = {};
      GetDlgItemText(8105 + i, text, sizeof text);
      m_pView->SetCellEditText(text, m_pView->m_curCell);
      MoveByColumn();
      return;
    }
}

void CBukakePalette::OnCancel() {
  // The cursor moves on although nothing was entered. The window is hidden and not destroyed, so
  // the view's pointer to it stays valid.
  if (m_pView) MoveByColumn();
  ShowWindow(SW_HIDE);
}

// ---- counter -----------------------------------------------------------------------------------

CCounterPalette::CCounterPalette(CVaro4View* view) : CAuxPalette(3425, view, kPosCounter) { Create(3425, view); }
void CCounterPalette::Detach() {
  if (m_pView && m_pView->m_pCounterPal == this) m_pView->m_pCounterPal = nullptr;
}

BOOL CCounterPalette::OnInitDialog() {
  CAuxPalette::OnInitDialog();
  KeepKeysAway(m_hWnd);
  m_count = "0";
  CheckDlgButton(1287, GetAuxZeroOption(kPosCounter) == 1 ? 1 : 0);
  return TRUE;
}

void CCounterPalette::ShowCount() { DrawDlgItemNumber(m_hWnd, 108, m_count.c_str()); }

void CCounterPalette::OnShowWindow(BOOL show, UINT status) {
  CAuxPalette::OnShowWindow(show, status);
  if (!show) return;
  // A new showing starts from zero and not from the count left by the previous one.
  m_count = "0";
  ShowCount();
}

void CCounterPalette::OnPaint() {
  CAuxPalette::OnPaint();
  // The number is drawn over item 108, so it has to be drawn again after the base class has
  // painted.
  ShowCount();
}

BOOL CCounterPalette::OnCommand(UINT id, UINT code) {
  switch (id) {
    case 239:
      MessageBeep(MB_OK);
      m_count = CounterUp(m_count);
      break;
    case 238: {
      int beep = 0;
      m_count = CounterDown(m_count, &beep);
      // CounterDown reports through beep which sound is due: 2 selects the warning sound, other
      // values the plain one.
      MessageBeep(beep == 2 ? MB_ICONHAND : MB_OK);
      break;
    }
    case 240: m_count = "0"; break;
    // Toggling the zero box changes nothing at once; its state is read when the next cell value
    // arrives and when the palette is destroyed.
    case 1287: break;
    default: return CAuxPalette::OnCommand(id, code);
  }
  ShowCount();
  if (m_pView) m_pView->FocusCellEdit();
  return TRUE;
}

BOOL CCounterPalette::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_VARO4_PALETTE) {
    // With the zero box checked the value in LPARAM is ignored and counting starts at 0; otherwise
    // it starts from the cell's value.
    m_count = IsDlgButtonChecked(1287) ? std::string("0") : CounterFromCell((long)l);
    ShowCount();
    if (result) *result = 0;
    return TRUE;
  }
  return CAuxPalette::OnMessage(msg, w, l, result);
}

void CCounterPalette::MoveByColumn() {
  const int c = CurColumn(m_pView);
  // The column kinds depend on the layout: 3 is the estimate in the single layout but the takeoff
  // in the normal one, where the estimate is 4.
  if (SingleLayout(m_pView)) {
    if (c == 3) MoveAfterAuxInputEntry(m_pView, kAuxCountEstimate);
  } else if (c == 3) {
    MoveAfterAuxInputEntry(m_pView, kAuxCountTakeoff);
  } else if (c == 4) {
    MoveAfterAuxInputEntry(m_pView, kAuxCountEstimate);
  }
}

void CCounterPalette::OnOK() {
  if (!m_pView) return;
  m_pView->FocusCellEdit();
  // The count is entered before the move, since the move may change the current cell.
  m_pView->SetCellEditText(m_count.c_str(), m_pView->m_curCell);
  MoveByColumn();
}

void CCounterPalette::OnCancel() {
  if (!m_pView) return;
  // Moves on without entering the count; the palette is not hidden here.
  MoveByColumn();
  m_pView->FocusCellEdit();
}

void CCounterPalette::OnDestroy() {
  // Stored as 1 for checked and 2 for unchecked; OnInitDialog checks the box for 1. The box is
  // read before the base class handles the destruction.
  SetAuxZeroOption(kPosCounter, IsDlgButtonChecked(1287) ? 1 : 2);
  CAuxPalette::OnDestroy();
}

// ---- calculator --------------------------------------------------------------------------------

CDenCalPalette::CDenCalPalette(CVaro4View* view) : CAuxPalette(110, view, kPosCalc) { Create(110, view); }
void CDenCalPalette::Detach() {
  if (m_pView && m_pView->m_pDenCalPal == this) m_pView->m_pDenCalPal = nullptr;
}

void SetDenCalInput(CDialog* palette, double value, int limit) {
  // Must run before WM_VARO4_PALETTE is sent to the calculator: that message carries no number,
  // and its handler feeds the m_cellValue left here. A null pointer or a palette of another type
  // fails the cast and is ignored.
  if (auto* p = dynamic_cast<CDenCalPalette*>(palette)) {
    p->m_cellValue = value;
    p->m_calc.limit = limit;
  }
}

BOOL CDenCalPalette::OnInitDialog() {
  CAuxPalette::OnInitDialog();
  KeepKeysAway(m_hWnd);
  CheckDlgButton(1287, GetAuxZeroOption(kPosCalc) == 1 ? 1 : 0);
  ShowDisplay();
  if (m_pView) m_pView->FocusCellEdit();
  return TRUE;
}

void CDenCalPalette::ShowDisplay() { DrawDlgItemNumber(m_hWnd, 108, m_calc.Display().c_str()); }

void CDenCalPalette::OnPaint() {
  CAuxPalette::OnPaint();
  ShowDisplay();
}

BOOL CDenCalPalette::OnCommand(UINT id, UINT code) {
  const char* digit = nullptr;
  static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // Ids 10 to 19 type the digits 0 to 9, so 17 types 7. Three further keys type a double zero, a
  // triple zero and the decimal point.
  if (id >= 10 && id <= 19) digit = kDigits[id - 10];
  else if (id == 27) digit = "00";
  else if (id == 20) digit = "000";
  else if (id == 30) digit = ".";
  if (digit) {
    // A refused digit beeps and leaves the display alone; an accepted one redraws it.
    const DenCalc::Result r = m_calc.Digit(digit);
    if (r == DenCalc::kBeep) MessageBeep(MB_OK);
    else if (r == DenCalc::kDone) ShowDisplay();
    if (m_pView) m_pView->FocusCellEdit();
    return TRUE;
  }
  if (id >= 21 && id <= 25) {
    // The button id itself is the operator code given to DenCalc, so the ids 21 to 25 cannot be
    // renumbered here alone. The display is redrawn after an overflow too.
    if (m_calc.Operator((int)id) == DenCalc::kOverflow) MessageBox(m_hWnd, "桁数がオーバーしました。", "", MB_OK);
    ShowDisplay();
    if (m_pView) m_pView->FocusCellEdit();
    return TRUE;
  }
  // Just 26 clears the calculation. A click on the zero box ends here as well, but takes effect
  // with the next cell value.
  if (id == 26 || id == 1287) {
    if (id == 26) m_calc.Clear();
    ShowDisplay();
    if (m_pView) m_pView->FocusCellEdit();
    return TRUE;
  }
  return CAuxPalette::OnCommand(id, code);
}

BOOL CDenCalPalette::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_VARO4_PALETTE) {
    // The calculator receives both the cell's value and the state of the zero box.
    m_calc.Feed(m_cellValue, IsDlgButtonChecked(1287) ? 1 : 0);
    ShowDisplay();
    if (m_pView) m_pView->FocusCellEdit();
    if (result) *result = 0;
    return TRUE;
  }
  return CAuxPalette::OnMessage(msg, w, l, result);
}

void CDenCalPalette::MoveByColumn() {
  const int c = CurColumn(m_pView);
  // Stays -1 for column kinds without a calculator entry, and the cursor then does not move.
  int entry = -1;
  // The same kind can mean different entries: 6 is the amount in the single layout and the price
  // in the normal one.
  if (SingleLayout(m_pView)) {
    if (c == 3) entry = kAuxCalcEstimate;
    else if (c == 5) entry = kAuxCalcPrice;
    else if (c == 6) entry = kAuxCalcAmount;
  } else {
    switch (c) {
      case 3: entry = kAuxCalcTakeoff; break;
      case 4: entry = kAuxCalcEstimate; break;
      case 6: entry = kAuxCalcPrice; break;
      case 7: entry = kAuxCalcAmount; break;
      case 10: entry = kAuxCalcCostPrice; break;
      case 11: entry = kAuxCalcCostAmount; break;
      case 12: entry = kAuxCalcProfit; break;
      case 13: entry = kAuxCalcFactor1; break;
      case 14: entry = kAuxCalcFactor2; break;
      case 15: entry = kAuxCalcLabour1; break;
      case 16: entry = kAuxCalcLabour2; break;
      case 17: entry = kAuxCalcMarkup; break;
      default: break;
    }
  }
  if (entry >= 0) MoveAfterAuxInputEntry(m_pView, entry);
}

void CDenCalPalette::OnOK() {
  if (!m_pView) return;
  const std::string number = m_calc.TakeForSet();
  // The number goes into the cell before MoveByColumn, which picks its entry from the column still
  // being edited.
  m_pView->SetCellEditText(number.c_str(), m_pView->m_curCell);
  MoveByColumn();
  m_pView->FocusCellEdit();
}

void CDenCalPalette::OnCancel() {
  if (!m_pView) return;
  MoveByColumn();
  m_pView->FocusCellEdit();
}

void CDenCalPalette::OnDestroy() {
  // Same coding as in the counter, kept under the calculator's own key.
  SetAuxZeroOption(kPosCalc, IsDlgButtonChecked(1287) ? 1 : 2);
  CAuxPalette::OnDestroy();
}

// ---- expense categories ------------------------------------------------------------------------

CKeihiKubunPalette::CKeihiKubunPalette(CVaro4View* view) : CAuxPalette(11040, view, kPosCategory) {
  Create(11040, view);
}
void CKeihiKubunPalette::Detach() {
  if (m_pView && m_pView->m_pKeihiKubunPal == this) m_pView->m_pKeihiKubunPal = nullptr;
}

BOOL CKeihiKubunPalette::OnCommand(UINT id, UINT code) {
  const char* letter = nullptr;
  switch (id) {
    case 153: letter = "A"; break;
    // The ids do not run in sequence, B being 1007, so the letter cannot be computed from the id.
    case 1007: letter = "B"; break;
    case 155: letter = "C"; break;
    case 156: letter = "D"; break;
    case 157: letter = "E"; break;
    case 158: letter = "F"; break;
    default: return CAuxPalette::OnCommand(id, code);
  }
  // One click is the whole input: the letter is entered and the cursor moves on, with no OK step.
  if (m_pView) {
    m_pView->SetCellEditText(letter, m_pView->m_curCell);
    MoveAfterAuxInputEntry(m_pView, kAuxCategory);
  }
  return TRUE;
}

// ---- 164 ---------------------------------------------------------------------------------------

BOOL CBukakeChgDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // m_choice is the offset from the first button, so 2 checks 8107; a value outside 0 to 3 checks
  // the first.
  CheckRadioButton(8105, 8108, 8105 + (m_choice >= 0 && m_choice <= 3 ? m_choice : 0));
  return TRUE;
}

void CBukakeChgDlg::OnOK() {
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(8105 + i)) m_choice = i;
  EndDialog(IDOK);
}

// ---- creation ----------------------------------------------------------------------------------

void CreateAuxPalettes(CVaro4View* v) {
  if (!v) return;
  // Fills just the empty slots, so a repeated call keeps the existing palettes and replaces those
  // whose Detach cleared the pointer. The constructors call Create themselves, so the assignment
  // to the view comes after the window has been created; code that runs during creation cannot yet
  // reach the palette through the view.
  if (!v->m_pDenCalPal) v->m_pDenCalPal = new CDenCalPalette(v);
  if (!v->m_pCounterPal) v->m_pCounterPal = new CCounterPalette(v);
  if (!v->m_pBikouPal) v->m_pBikouPal = new CBikouPalette(v);
  if (!v->m_pKeihiKubunPal) v->m_pKeihiKubunPal = new CKeihiKubunPalette(v);
  if (!v->m_pBukakePal) v->m_pBukakePal = new CBukakePalette(v);
}
