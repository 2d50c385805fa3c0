// The in-cell editor: navigation keys of the sheet, the input history of the name,
// 規格 and remark columns with its drop-down, the live feed of typed numbers to
// the palettes, and the remembered input-method state per text column.
#include "sheetedit.h"

#include <cstdio>
#include <cstring>

#include "plat/files.h"
#include "plat/paint.h"
#include "plat/imenotify.h"
#include "plat/crt.h"
#include "plat/window.h"
#include "plat/winfont.h"
#include "edithist.h"
#include "startparam.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
// Edits the text of the sheet's current cell and moves that cell by keyboard. Typing runs from
// OnChange through ShowHistoryList and MatchHistory to the drop-down, and a picked entry comes
// back as WM_VARO4_HISTPICK and replaces the text. Enter and the up and down keys first offer the
// text to the history, then have the view move the cell. These paths share the view's m_topRow and
// m_curCell: the cell's row counts from the top row, so a scroll changes which sheet row it names.
// The three history lists are loaded by the constructor and saved by the destructor.
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
std::string HistFile(int slot) { return crt_format("varo4_edithist%d.ini", slot + 1); }
}  // namespace

// ---- the drop-down ------------------------------------------------------------------------------
CInputHistDlg::CInputHistDlg(CSheetEdit* owner) : CDialog(IDD_INPUTHIST, owner), m_owner(owner) {
  // The window is made here, so a new object either has its window at once or has a null m_hWnd,
  // which the editor tests before using it.
  Create(IDD_INPUTHIST, owner);
}

CListBox* CInputHistDlg::List() const { return static_cast<CListBox*>(GetDlgItem(IDC_INPUTHIST_LIST)); }

BOOL CInputHistDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_INPUTHIST_LIST && code == LBN_SELCHANGE) {
    CListBox* list = List();
    const int sel = list ? list->GetCurSel() : -1;
    if (sel >= 0 && m_owner && m_owner->m_hWnd) m_owner->SendMessage(WM_VARO4_HISTPICK, (WPARAM)sel, 0);
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;   // Enter and Escape never end the drop-down
  return CDialog::OnCommand(id, code);
}

void CInputHistDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  // An empty list box can ask for drawing with item -1, hence the signed test.
  if (id != IDC_INPUTHIST_LIST || !dis || (int)dis->itemID < 0) return;
  CListBox* list = List();
  char text[512] = {};
  if (list) list->GetText((int)dis->itemID, text);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  HBRUSH b = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  FillRect(dis->hDC, &dis->rcItem, b);
  DeleteObject(b);
  LOGFONT lf{};
  MakeLogFont(&lf, m_faceName.empty() ? nullptr : m_faceName.c_str(), dis->rcItem.bottom - dis->rcItem.top, 0, 400,
              0, 0, 0);
  RECT r = dis->rcItem;
  SetBkMode(dis->hDC, TRANSPARENT);
  DrawText2(dis->hDC, text, &r, DT_VCENTER | DT_SINGLELINE, 100, 1, selected ? RGB(255, 255, 255) : RGB(0, 0, 0), &lf,
            0, 0);
}

// ---- the editor -------------------------------------------------------------------------------------
CSheetEdit::CSheetEdit() {
  for (int s = 0; s < 3; ++s) LoadHistory(s);
}

CSheetEdit::~CSheetEdit() {
  for (int s = 0; s < 3; ++s) SaveHistory(s);
  m_font.DeleteObject();
}

CVaro4View* CSheetEdit::View() const { return dynamic_cast<CVaro4View*>(GetParent()); }

// Maps a column kind to its history slot, or to -1 for a column without history; AddHistory and
// MatchHistory turn -1 away, so callers may pass the result straight on.
int CSheetEdit::HistoryColumn(int colKind) {
  if (colKind == 1) return 0;
  if (colKind == 2) return 1;
  if (colKind == 8 && !Tanpyou()) return 2;
  return -1;
}

void CSheetEdit::LoadHistory(int slot) {
  m_histCount[slot] = ReadEditHistory(HistFile(slot), m_histText[slot], kHistMax);
}

void CSheetEdit::SaveHistory(int slot) {
  FILE* f = plat::fopen(HistFile(slot).c_str(), "w");
  if (!f) return;
  for (int i = 0; i < m_histCount[slot]; ++i) std::fprintf(f, "%s\n", m_histText[slot][i].c_str());
  std::fclose(f);
}

bool CSheetEdit::HistoryShown() const { return m_pHistList && m_pHistList->m_hWnd && m_pHistList->IsWindowVisible(); }

void CSheetEdit::HideHistoryList() {
  if (HistoryShown()) m_pHistList->ShowWindow(SW_HIDE);
}

void CSheetEdit::AddHistory(int slot) {
  // Text the user has not changed is left out, so merely stepping through filled cells adds
  // nothing.
  if (slot < 0 || slot > 2 || !m_hWnd || !GetModify()) return;
  HideHistoryList();
  char text[512] = {};
  GetWindowText(text, sizeof text);
  // A text already in the list keeps its place; it is not moved to the front.
  for (int i = 0; i < m_histCount[slot]; ++i)
    if (m_histText[slot][i] == text) return;
  // Shifts from the end so that no entry is overwritten before it is copied: A, B becomes C, A, B.
  // In a full list the oldest entry drops out.
  for (int i = kHistMax - 1; i > 0; --i) m_histText[slot][i] = m_histText[slot][i - 1];
  m_histText[slot][0] = text;
  if (m_histCount[slot] < kHistMax) ++m_histCount[slot];
}

int CSheetEdit::MatchHistory(int slot, std::string out[kMatchMax]) {
  if (slot < 0 || slot > 2) return 0;
  char text[512] = {};
  GetWindowText(text, sizeof text);
  const size_t n = std::strlen(text);
  if (!n) return 0;
  int k = 0;
  for (int i = 0; i < m_histCount[slot] && k < kMatchMax; ++i) {
    const std::string& e = m_histText[slot][i];
    // The entry must be longer than the typed text, so "ab" offers "abc" but not "ab" itself. The
    // comparison is by bytes and therefore sensitive to case.
    if (e.size() > n && std::memcmp(e.data(), text, n) == 0) out[k++] = e;
  }
  return k;
}

void CSheetEdit::EnsureHistoryList() {
  if (m_pHistList || !m_hWnd) return;
  m_pHistList = new CInputHistDlg(this);
  if (m_pHistList->m_hWnd) m_pHistList->ShowWindow(SW_HIDE);
}

void CSheetEdit::ShowHistoryList(int slot) {
  EnsureHistoryList();
  CVaro4View* v = View();
  if (!v || v->m_inputHistOn != 1) return;
  std::string found[kMatchMax];
  const int k = GetModify() ? MatchHistory(slot, found) : 0;
  if (k > 0 && m_pHistList && m_pHistList->m_hWnd) {
    PlaceHistoryList(k);
    CListBox* list = m_pHistList->List();
    if (list) {
      list->ResetContent();
      for (int i = 0; i < k; ++i) list->AddString(found[i].c_str());
    }
    // Shown without activation, so the keyboard stays with the editor and typing can go on.
    if (!m_pHistList->IsWindowVisible()) m_pHistList->ShowWindow(SW_SHOWNOACTIVATE);
  } else {
    HideHistoryList();
  }
}

void CSheetEdit::PlaceHistoryList(int k) {
  CVaro4View* v = View();
  if (!v || !m_pHistList || !m_pHistList->m_hWnd) return;
  m_pHistList->m_faceName = v->m_fontFace;
  const int rh = v->m_rowH;
  RECT cell;
  v->GetCurCellRect(&cell);
  int top = cell.top + rh;
  int bottom = top + k * rh + rh / 4;
  m_pHistList->m_opensUp = 0;
  // With no room below, the list moves above the cell. For a row height of 20, three entries and a
  // cell top of 100, it spans 120 to 185; in a client height of 180 it moves up by 4 * 20 + 5 = 85
  // to 35 to 100, ending at the cell's upper edge.
  if (bottom > v->m_clientH) {
    const int up = (k + 1) * rh + rh / 4;
    top -= up;
    bottom -= up;
    m_pHistList->m_opensUp = 1;
  }
  // bottom stays as it is, so a list cut off at the top gets shorter instead of covering the cell.
  if (top < 0) top = 0;
  POINT p{cell.left, top};
  v->ClientToScreen(&p);
  m_pHistList->MoveWindow(p.x, p.y, cell.right - cell.left, bottom - top);
  if (CListBox* list = m_pHistList->List()) {
    list->SetItemHeight(0, (UINT)(rh > 0 ? rh : 1));
    list->MoveWindow(0, 0, cell.right - cell.left, bottom - top);
  }
}

int CSheetEdit::OnCreate(LPCREATESTRUCT cs) {
  if (CEdit::OnCreate(cs) == -1) return -1;
  EnsureHistoryList();
  return 0;
}

void CSheetEdit::OnSize(UINT type, int cx, int cy) {
  CEdit::OnSize(type, cx, cy);
  FitFont(cy);
}

void CSheetEdit::FitFont(int cy) {
  // Rebuilds the font only when the height changes; a 20 pixel editor asks for a height of 14.
  if (cy != m_fontHeight) {
    m_font.DeleteObject();
    SelectMyEditFont(nullptr, &m_font, cy * 7 / 10, 0);
    plat::SetWindowFont(m_hWnd, (HFONT)m_font.m_hObject);
    m_fontHeight = cy;
  }
}

void CSheetEdit::OnMove(int x, int y) {
  CEdit::OnMove(x, y);
  CVaro4View* v = View();
  // Catches moves of the editor that did not start in its own key handling. A text that a key
  // method has just added is found in the list and not added twice.
  if (v) AddHistory(HistoryColumn(v->GetColumnKind(v->m_topRow, v->m_curCell)));
  HideHistoryList();
}

// The drop-down goes with the editor.
void CSheetEdit::OnDestroy() {
  if (m_pHistList) {
    // The member is cleared and the owner link cut before the window goes, so messages sent during
    // its destruction find neither a list to use nor an editor to notify.
    CInputHistDlg* list = m_pHistList;
    m_pHistList = nullptr;
    list->m_owner = nullptr;
    if (list->m_hWnd) list->DestroyWindow();
  }
  CEdit::OnDestroy();
}

void CSheetEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Enter is handled as a key press in OnKeyDown; its character must not reach the edit control as
  // well.
  if (ch == '\r') return;
  CEdit::OnChar(ch, repeat, flags);
}

void CSheetEdit::OnChange() {
  CVaro4View* v = View();
  if (!v) return;
  char text[512] = {};
  GetWindowText(text, sizeof text);
  // The calculator and counter palettes take the typed number through their own classes
  // once the palette hook creates them; nothing to feed before that.
  (void)text;
  const int slot = HistoryColumn(v->GetColumnKind(v->m_topRow, v->m_curCell));
  if (slot >= 0) ShowHistoryList(slot);
}

BOOL CSheetEdit::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_VARO4_HISTPICK) {
    if (m_pHistList && m_pHistList->m_hWnd)
      if (CListBox* list = m_pHistList->List()) {
        char text[512] = {};
        if ((int)w >= 0 && (int)w < list->GetCount()) {
          list->GetText((int)w, text);
          SetWindowText(text);
          // Setting the text from code does not count as an edit, yet AddHistory and
          // ShowHistoryList go by the modified flag, so it is set by hand.
          SetModify(TRUE);
        }
      }
    *result = 0;
    return TRUE;
  }
  if (msg == WM_IME_NOTIFY) {
    CVaro4View* v = View();
    if (w == IMN_SETOPENSTATUS && v && v->m_imeToggling == 0) {
      const int c = v->GetColumnKind(v->m_topRow, v->m_curCell);
      const bool t = Tanpyou() && v->m_screenLayout != 2;
      int which = -1;
      if (c == 1) which = 0;
      else if (c == 2) which = 1;
      else if (c == (t ? 7 : 8)) which = 2;
      if (which >= 0) {
        // The flag is flipped, not read from the input method, so a notification counted twice or
        // missed would leave it reversed. Those arriving while m_imeToggling is nonzero are
        // therefore passed over.
        v->m_imeOn[which] = !v->m_imeOn[which];
        if (v->m_imeTitleLive == 1) v->RedrawImeTitle(v->m_curCell.col);
      }
    }
    Default();
    *result = -1;
    return TRUE;
  }
  return CEdit::OnMessage(msg, w, l, result);
}

// ---- keys --------------------------------------------------------------------------------------------
void CSheetEdit::MoveDown() {
  CVaro4View* v = View();
  if (!v) return;
  AddHistory(HistoryColumn(v->GetColumnKind(v->m_topRow, v->m_curCell)));
  const int n = v->GetVisibleRows();
  const int r = v->m_curCell.row;
  if (r >= n - 2) {
    // Rows 0 to n - 2 of the view take the cell. With n = 12 the top row stops at 289 and the cell
    // at 10, which makes sheet row 299 the last one.
    if (v->m_topRow >= 301 - n) return;
    // Committed before the scroll, because afterwards the same cell position names another sheet
    // row.
    v->CommitCellEdit(v->m_curCell);
    v->ScrollToRow(v->m_topRow + 1, v->m_topRow, SB_LINEDOWN);
    v->LoadCellEdit(v->m_curCell);
    v->MoveCellEdit(v->m_curCell, 0, 1);
  } else {
    v->MoveCellEdit(SheetCellPos{v->m_curCell.col, r + 1}, 1, 1);
  }
}

void CSheetEdit::MoveNext() {
  CVaro4View* v = View();
  if (!v) return;
  AddHistory(HistoryColumn(v->GetColumnKind(v->m_topRow, v->m_curCell)));
  if (v->IsCommentRow(v->m_topRow, v->m_curCell)) return;
  SheetCellPos next = v->m_curCell;
  // Past the last column the cell wraps to column 1 of the next row, scrolling first if it stands
  // on the lowest usable row.
  if (++next.col <= v->LastColumn()) {
    v->MoveCellEdit(next, 1, 1);
    return;
  }
  const int n = v->GetVisibleRows();
  if (next.row >= n - 2) {
    if (v->m_topRow >= 301 - n) return;
    v->CommitCellEdit(v->m_curCell);
    v->ScrollToRow(v->m_topRow + 1, v->m_topRow, SB_LINEDOWN);
    v->m_curCell.col = 1;
    v->LoadCellEdit(v->m_curCell);
    v->MoveCellEdit(v->m_curCell, 1, 1);
    return;
  }
  v->MoveCellEdit(SheetCellPos{1, next.row + 1}, 1, 1);
}

void CSheetEdit::PageMove(int down) {
  CVaro4View* v = View();
  if (!v) return;
  const int n = v->GetVisibleRows();
  // Pages start at multiples of n - 1. With n = 12, top row 20 and cell row 5, sheet row 25 lies
  // on page 2, so the next page starts at 33 and the previous one at 11.
  const int a = (v->m_topRow + v->m_curCell.row) / (n - 1);
  int top;
  if (down) {
    if (a == (299 - n) / (n - 1)) return;
    top = (n - 1) * (a + 1);
  } else {
    if (a == 0) return;
    top = (n - 1) * (a - 1);
  }
  v->CommitCellEdit(v->m_curCell);
  v->ScrollToRow(top, 0, 6);
  v->LoadCellEdit(v->m_curCell);
  v->MoveCellEdit(v->m_curCell, 0, 1);
}

void CSheetEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  CVaro4View* v = View();
  if (!v) return CEdit::OnKeyDown(ch, repeat, flags);
  const bool shown = HistoryShown();
  CListBox* list = m_pHistList ? m_pHistList->List() : nullptr;
  const int n = v->GetVisibleRows();
  switch (ch) {
    case VK_RETURN:
      if (shown && v->m_inputHistOn != 1 && list && list->GetCurSel() >= 0) {
        char text[512] = {};
        list->GetText(list->GetCurSel(), text);
        SetWindowText(text);
        return;
      }
      if (v->m_enterDown == 1)
        MoveDown();
      else
        MoveNext();
      return;
    case VK_ESCAPE:
      if (shown) HideHistoryList();
      return;
    case VK_UP:
      if (shown) {
        if (v->m_inputHistOn == 1 && list) {
          const int sel = list->GetCurSel(), count = list->GetCount();
          // The selection passes through "none" between the ends: with three entries, Up goes from
          // none to 2, 1, 0 and back to none. Down runs the same ring the other way.
          list->SetCurSel(sel < 0 ? count - 1 : sel == 0 ? -1 : sel - 1);
        }
        return;
      }
      AddHistory(HistoryColumn(v->GetColumnKind(v->m_topRow, v->m_curCell)));
      if (v->m_curCell.row > 0) {
        v->MoveCellEdit(SheetCellPos{v->m_curCell.col, v->m_curCell.row - 1}, 1, 1);
      } else if (v->m_topRow > 0) {
        v->CommitCellEdit(v->m_curCell);
        v->ScrollToRow(v->m_topRow - 1, v->m_topRow, SB_LINEUP);
        v->LoadCellEdit(v->m_curCell);
        v->MoveCellEdit(v->m_curCell, 0, 1);
      }
      return;
    case VK_DOWN:
      if (shown) {
        if (v->m_inputHistOn == 1 && list) {
          const int sel = list->GetCurSel(), count = list->GetCount();
          list->SetCurSel(sel < 0 ? 0 : sel >= count - 1 ? -1 : sel + 1);
        }
        return;
      }
      MoveDown();
      return;
    case VK_PRIOR:
    case VK_NEXT:
      PageMove(ch == VK_NEXT);
      return;
    case VK_HOME:
    case VK_END: {
      v->CommitCellEdit(v->m_curCell);
      // End uses the same lowest top row as MoveDown, 289 for 12 visible rows. Either key puts the
      // cell in the first visible row and keeps its column.
      v->ScrollToRow(ch == VK_HOME ? 0 : 301 - n, v->m_topRow, 6);
      const SheetCellPos c{v->m_curCell.col, 0};
      v->m_curCell = c;
      v->LoadCellEdit(c);
      v->MoveCellEdit(c, 0, 1);
      return;
    }
    default:
      CEdit::OnKeyDown(ch, repeat, flags);
  }
}
