// The in-cell editor's placement over the current cell: storing the text of the cell it
// leaves, loading the next one, the input limits by column, the input method per column
// and the auxiliary palettes shown and fed for the column.
#include <cmath>
#include <cstring>

#include "dlg_auxpal.h"
#include "gavrin3/gavrin3.h"
#include "plat/crt.h"
#include "plat/toolplace.h"
#include "plat/window.h"
#include "sheetedit.h"
#include "startparam.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
}  // namespace

static int RowKindAt(const CVaro4View* v, int top, SheetCellPos cell) {
  const CVaro4Doc* doc = v->GetDocument();
  const int r = top + cell.row;
  if (!doc || !doc->m_cur || r < 0 || r >= 300) return 0;
  return doc->m_cur->rows[r].kind;
}

int CVaro4View::IsCalcColumn(int top, SheetCellPos cell) const {
  const int c = GetColumnKind(top, cell);
  const int rk = RowKindAt(this, top, cell);
  if (Tanpyou() && m_screenLayout != 2) return c == 3 || c == 5 || (c == 6 && !IsComment2(rk)) ? 1 : 0;
  if (c == 3 || c == 4 || c == 6 || (c >= 10 && c <= 17)) return 1;
  return c == 7 && !IsComment2(rk) ? 1 : 0;
}
int CVaro4View::IsQuantityColumn(int top, SheetCellPos cell) const {
  const int c = GetColumnKind(top, cell);
  if (Tanpyou() && m_screenLayout != 2) return c == 3 ? 1 : 0;
  return c == 3 || c == 4 ? 1 : 0;
}
int CVaro4View::IsTanniColumn(int top, SheetCellPos cell) const {
  return GetColumnKind(top, cell) == (Tanpyou() && m_screenLayout != 2 ? 4 : 5) ? 1 : 0;
}
int CVaro4View::IsBikouColumn(int top, SheetCellPos cell) const {
  return GetColumnKind(top, cell) == (Tanpyou() && m_screenLayout != 2 ? 7 : 8) ? 1 : 0;
}
int CVaro4View::IsKubunColumn(int top, SheetCellPos cell) const { return GetColumnKind(top, cell) == 9 ? 1 : 0; }
int CVaro4View::IsBukake1Column(int top, SheetCellPos cell) const { return GetColumnKind(top, cell) == 13 ? 1 : 0; }

int CVaro4View::EditLimitFor(int top, SheetCellPos cell) const {
  const int c = GetColumnKind(top, cell);
  const int rk = RowKindAt(this, top, cell);
  const bool t = Tanpyou() && m_screenLayout != 2;
  int limit = 10;
  if (c == 1 || c == 2) limit = 60;
  else if (c == 22) limit = 100;
  else if (t ? c == 3 : (c == 3 || c == 4)) limit = 7;
  else if (c == (t ? 4 : 5)) limit = 8;
  else if (c == (t ? 6 : 7) && rk == 47) limit = 15;
  else if (c == (t ? 7 : 8)) limit = 50;
  return limit > 10 ? 200 : limit;
}

namespace {
// Stores the editor's text into the cell of column `kind` on the editor's row; the
// document's answer (1 when it marked a change). A text stored without a marked change (a
// unit, a name, a 規格) still changes what the cell shows, and the window keeps
// what it painted until its row is painted again: that row is repainted here.
int StoreEditorText(CVaro4View* v, CVaro4Doc* doc, int kind) {
  char text[256] = {};
  v->m_pCellEdit->GetWindowText(text, sizeof text);
  char before[256] = {}, after[256] = {};
  doc->GetCellText(v->m_topRow, kind, v->m_curCell.row, before);
  const int changed = doc->SetCellText(v->m_topRow, kind, v->m_curCell.row, doc->m_cur->header.supplyRateOn,
                                       doc->m_cur->header.qtyRounding, v->m_tankaDecimals, v->m_kingakuDecimals,
                                       text, 1);
  doc->GetCellText(v->m_topRow, kind, v->m_curCell.row, after);
  if (changed != 1 && std::strcmp(before, after) != 0) v->RedrawRows(v->m_curCell.row, v->m_curCell.row, 0);
  return changed;
}
}  // namespace

void CVaro4View::MoveCellEdit(SheetCellPos cell, int withPalette, int transfer) {
  CVaro4Doc* doc = GetDocument();
  if (transfer == 1 && doc && doc->m_cur && m_pCellEdit && m_pCellEdit->m_hWnd) {
    if (StoreEditorText(this, doc, GetColumnKind(m_topRow, m_curCell)) == 1) {
      RedrawZenkei(0);
      RedrawKaisoukei(0);
      RedrawRows(m_curCell.row, m_curCell.row, 0);
      if (m_screenLayout == 1) {
        RedrawCostColsOfTotals();
        RedrawColumnOfKind(15, 17);
        RedrawColumnOfKind(16, 33);
        RedrawCalcRows(11);
        RedrawCalcRows(12);
      } else {
        RedrawCalcRows(Tanpyou() ? 6 : 7);
        if (m_screenLayout == 2) {
          RedrawCalcRows(11);
          RedrawCalcRows(12);
          RedrawCalcRows(15);
          RedrawCalcRows(16);
        }
      }
    }
  }
  RECT r;
  GetCellRect(&r, RowKindAt(this, m_topRow, cell), cell.row, GetColumnKind(m_topRow, cell));
  r.left += 1;
  r.top += 1;
  if (withPalette == 1) ShowAuxForColumn(m_topRow, cell);
  m_curCell = cell;
  if (!m_pCellEdit || !m_pCellEdit->m_hWnd) return;
  m_pCellEdit->LimitText(EditLimitFor(m_topRow, cell));
  m_pCellEdit->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  m_pCellEdit->FitFont(r.bottom - r.top);
  if (transfer == 1) {
    LoadCellEdit(cell);
    m_pCellEdit->UpdateWindow();
  }
  m_pCellEdit->SetSel(0, -1);
  SetImeForColumn(m_topRow, cell);
  FocusCellEdit();
}

void CVaro4View::CommitCellEdit(SheetCellPos cell) {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur || !m_pCellEdit || !m_pCellEdit->m_hWnd) return;
  // Stored: nothing typed is left for a later write to take, and a store that writes the
  // sheets does not store again.
  m_pCellEdit->SetModify(FALSE);
  if (StoreEditorText(this, doc, GetColumnKind(m_topRow, cell)) == 1) {
    RedrawZenkei(0);
    RedrawKaisoukei(0);
  }
}

// Text typed into the cell and not yet left goes into its cell as ↓ would store it, and the
// cell then shows what was stored. The document asks for it before every write of the
// sheets. Only text typed since the editor was loaded or stored counts: an editor left over
// rows that a command has moved since holds nothing of the user's.
void CVaro4View::TakeCellEdit() {
  const CVaro4Doc* doc = GetDocument();
  if (!doc || doc->m_level < 1 || !m_pCellEdit || !m_pCellEdit->m_hWnd || !m_pCellEdit->GetModify()) return;
  CommitCellEdit(m_curCell);
  RedrawAfterInput(m_curCell);
  LoadCellEdit(m_curCell);
  m_pCellEdit->SetSel(0, -1);
}

void CVaro4View::LoadCellEdit(SheetCellPos cell) {
  CVaro4Doc* doc = GetDocument();
  char text[256] = {};
  if (doc && doc->m_cur) doc->GetCellText(m_topRow, GetColumnKind(m_topRow, cell), cell.row, text);
  SetCellEditText(text, cell);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->SetModify(FALSE);
}

void CVaro4View::SetCellEditText(const char* text, SheetCellPos cell) {
  if (!m_pCellEdit || !m_pCellEdit->m_hWnd) return;
  char shown[256];
  std::snprintf(shown, sizeof shown, "%s", text);
  if (IsCalcColumn(m_topRow, cell) || IsQuantityColumn(m_topRow, cell)) TrimRightZero(text, shown);
  char now[256] = {};
  m_pCellEdit->GetWindowText(now, sizeof now);
  if (std::strcmp(now, shown) != 0) m_pCellEdit->SetWindowText(shown);
}

void CVaro4View::RedrawAfterInput(SheetCellPos cell) {
  RedrawRows(cell.row, cell.row, 0);
  if (m_screenLayout == 1) {
    RedrawCostColsOfTotals();
    RedrawColumnOfKind(15, 17);
    RedrawColumnOfKind(16, 33);
  } else {
    RedrawCalcRows(Tanpyou() ? 6 : 7);
    if (m_screenLayout == 2) {
      RedrawCalcRows(11);
      RedrawCalcRows(12);
      RedrawCalcRows(15);
      RedrawCalcRows(16);
    }
  }
}

void CVaro4View::FocusCellEdit() {
  if (m_pCellEdit && m_pCellEdit->m_hWnd && ::GetFocus() != m_pCellEdit->m_hWnd) m_pCellEdit->SetFocus();
}

namespace {
// The cell typed in stays in view: every palette that is to be up is kept clear of it and
// of the palettes placed before it (the calculator first, then the counter, ...). A palette
// about to open is placed before it opens, so that it appears where it stays.
void KeepPalettesClear(CVaro4View* v, int top, SheetCellPos cell, const bool up[6]) {
  if (!v->m_hWnd) return;
  RECT keep[7];
  int n = 0;
  RECT c{};
  v->GetCellRect(&c, RowKindAt(v, top, cell), cell.row, v->GetColumnKind(top, cell));
  POINT a{c.left, c.top}, b{c.right, c.bottom};
  ::ClientToScreen(v->m_hWnd, &a);
  ::ClientToScreen(v->m_hWnd, &b);
  keep[n++] = RECT{a.x, a.y, b.x, b.y};
  CDialog* const pals[6] = {v->m_pDenCalPal,  v->m_pCounterPal,     v->m_pTanniPal,
                            v->m_pBikouPal,   v->m_pKeihiKubunPal, v->m_pBukakePal};
  for (int i = 0; i < 6; ++i) {
    CDialog* p = pals[i];
    if (!up[i] || !p || !p->m_hWnd) continue;
    plat::PlaceToolWindow(p->m_hWnd, keep, n);
    ::GetWindowRect(p->m_hWnd, &keep[n++]);
  }
}
}  // namespace

void CVaro4View::ShowAuxForColumn(int top, SheetCellPos cell) {
  const int c = GetColumnKind(top, cell);
  const int rk = RowKindAt(this, top, cell);
  // want: calculator, counter, unit, remark, category, labour factor; -1 leaves it alone.
  int w[6] = {-1, -1, -1, -1, -1, -1};
  int digits = 0;
  auto set = [&](int a, int b, int cc, int d, int e, int f) {
    w[0] = a; w[1] = b; w[2] = cc; w[3] = d; w[4] = e; w[5] = f;
  };
  if (Tanpyou() && m_screenLayout != 2) {
    if (c == 1 || c == 2 || c == 22) set(0, 0, 0, 0, 0, 0);
    else if (c == 3) { set(1, 1, 0, 0, 0, 0); digits = 7; }
    else if (c == 4) set(0, 0, 1, 0, 0, 0);
    else if (c == 5) { set(1, 0, 0, 0, 0, 0); digits = 10; }
    else if ((c == 6 && rk == 47) || c == 7) set(0, 0, 0, 1, 0, 0);
    else if (c == 6) { set(1, 0, 0, 0, 0, 0); digits = 10; }
  } else {
    if (c == 1 || c == 2 || c == 22) set(0, 0, 0, 0, 0, 0);
    else if (c == 3 || c == 4) { set(1, 1, 0, 0, 0, 0); digits = 7; }
    else if (c == 5) set(0, 0, 1, 0, 0, 0);
    else if (c == 6 || c == 10 || c == 11 || c == 12) { set(1, 0, 0, 0, 0, 0); digits = 10; }
    else if (c >= 14 && c <= 17) { set(1, 0, 0, 0, 0, 0); digits = 5; }
    else if ((c == 7 && rk == 47) || c == 8) set(0, 0, 0, 1, 0, 0);
    else if (c == 7) { set(1, 0, 0, 0, 0, 0); digits = 10; }
    else if (c == 9) set(0, 0, 0, 0, 1, 0);
    else if (c == 13) { set(1, 0, 0, 0, 0, 1); digits = 5; }
  }
  if (w[0] != -1) {
    // Which palettes are up once shown and hidden for this column.
    const int allowed[6] = {m_palShown[1], m_palShown[0], m_palShown[2], m_palShown[3], m_palShown[5], m_palShown[4]};
    CDialog* const pals[6] = {m_pDenCalPal, m_pCounterPal, m_pTanniPal, m_pBikouPal, m_pKeihiKubunPal, m_pBukakePal};
    bool up[6];
    for (int i = 0; i < 6; ++i)
      up[i] = w[i] == -1 ? (pals[i] && pals[i]->m_hWnd && pals[i]->IsWindowVisible()) : (w[i] == 1 && allowed[i] != 0);
    KeepPalettesClear(this, top, cell, up);
  }
  if (w[0] != -1) ShowDenCalPalette(w[0], m_palShown[1]);
  if (w[1] != -1) ShowCounterPalette(w[1], m_palShown[0]);
  if (w[2] != -1) ShowTanniPalette(w[2], m_palShown[2]);
  if (w[3] != -1) ShowBikouPalette(w[3], m_palShown[3]);
  if (w[4] != -1) ShowKubunPalette(w[4], m_palShown[5]);
  if (w[5] != -1) ShowBukakePalette(w[5], m_palShown[4]);
  if (w[0] == 1) SendCellToDenCal(top, cell, digits);
  if (w[1] == 1) SendCellToCounter(top, cell);
  if (w[5] == 1) SendRowToBukake(top, cell);
}

namespace {
void ShowPalette(CDialog* p, int want, int allowed) {
  if (!p || !p->m_hWnd) return;
  const bool visible = allowed != 0 && want == 1;
  if ((p->IsWindowVisible() != 0) == visible) return;
  p->ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
  p->UpdateWindow();
}
}  // namespace

void CVaro4View::ShowDenCalPalette(int want, int allowed) { ShowPalette(m_pDenCalPal, want, allowed); }
void CVaro4View::ShowCounterPalette(int want, int allowed) { ShowPalette(m_pCounterPal, want, allowed); }
void CVaro4View::ShowTanniPalette(int want, int allowed) { ShowPalette(m_pTanniPal, want, allowed); }
void CVaro4View::ShowBikouPalette(int want, int allowed) { ShowPalette(m_pBikouPal, want, allowed); }
void CVaro4View::ShowKubunPalette(int want, int allowed) { ShowPalette(m_pKeihiKubunPal, want, allowed); }
void CVaro4View::ShowBukakePalette(int want, int allowed) { ShowPalette(m_pBukakePal, want, allowed); }

// The calculator gets the cell's value and the digit limit before its refresh.
void CVaro4View::SendCellToDenCal(int top, SheetCellPos cell, int digits) {
  if (!m_pDenCalPal || !m_pDenCalPal->m_hWnd) return;
  CVaro4Doc* doc = GetDocument();
  char text[256] = {};
  if (doc && doc->m_cur) doc->GetCellText(top, GetColumnKind(top, cell), cell.row, text);
  char plain[256] = {};
  CutKanma(text, plain);
  SetDenCalInput(m_pDenCalPal, crt_atof(plain), digits);
  m_pDenCalPal->PostMessage(WM_VARO4_PALETTE, 0, 0);
}

void CVaro4View::SendCellToCounter(int top, SheetCellPos cell) {
  if (!m_pCounterPal || !m_pCounterPal->m_hWnd) return;
  CVaro4Doc* doc = GetDocument();
  char text[256] = {};
  if (doc && doc->m_cur) doc->GetCellText(top, GetColumnKind(top, cell), cell.row, text);
  m_pCounterPal->PostMessage(WM_VARO4_PALETTE, 0, (LPARAM)std::lround(crt_atof(text) * 100));
}

void CVaro4View::SendRowToBukake(int top, SheetCellPos cell) {
  if (!m_pBukakePal || !m_pBukakePal->m_hWnd) return;
  CVaro4Doc* doc = GetDocument();
  const int r = top + cell.row;
  if (!doc || !doc->m_cur || r < 0 || r >= 300) return;
  const char* item = reinterpret_cast<const char*>(&doc->m_cur->rows[r].item);
  for (int i = 0; i < 4; ++i) {
    float f = 0;
    std::memcpy(&f, item + 216 + 4 * i, 4);
    m_pBukakePal->PostMessage(WM_VARO4_PALETTE, (WPARAM)i, (LPARAM)(long)(f * 10000));
  }
}

void CVaro4View::SetImeForColumn(int top, SheetCellPos cell) {
  const int c = GetColumnKind(top, cell);
  const bool t = Tanpyou() && m_screenLayout != 2;
  int want = 0;
  if (c == 1) want = m_imeOn[0];
  else if (c == 2) want = m_imeOn[1];
  else if (c == (t ? 7 : 8)) want = m_imeOn[2];
  else if (c == (t ? 4 : 5) || c == 22) want = 1;
  m_imeToggling = 1;
  IMEopen(m_hWnd, want);
  if (m_pCellEdit && m_pCellEdit->m_hWnd) IMEopen(m_pCellEdit->m_hWnd, want);
  m_imeToggling = 0;
}

void CVaro4View::ToggleColumnIme(int top, SheetCellPos cell) {
  const int c = GetColumnKind(top, cell);
  const bool t = Tanpyou() && m_screenLayout != 2;
  if (c == 1) m_imeOn[0] = !m_imeOn[0];
  else if (c == 2) m_imeOn[1] = !m_imeOn[1];
  else if (c == (t ? 7 : 8)) m_imeOn[2] = !m_imeOn[2];
}
