// The symbol choice dialog.
#include "dlg_rzfsymbol.h"

#include <cstring>

#include "dlg_rowattr.h"
#include "dlg_settings.h"
#include "ostrel3/ostrel3.h"
#include "plat/gdi.h"
#include "plat/bitmap.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/fileops.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "varo4res_cad.h"

// Lets the user pick one symbol from 24 owner-drawn buttons that show part of one of two name
// lists, bitmaps or CAD drawings. Opening fills the bitmap list, and the CAD list as well when
// m_symbolDrawings is 1; choosing another group refills the CAD list. Scrolling only moves the top
// row of the current list. Painting and pressing both map button p to entry top * 8 + p, so the
// two must change together. SelectSymbol runs the dialog and copies the choice out.
const int kSymbolButtons[24] = {153, 1007, 155, 156, 157, 158, 159, 161, 162, 163, 164, 165,
                                166, 167, 424, 425, 426, 427, 428, 429, 430, 431, 432, 433};

namespace {
constexpr int kListMax = 1000;
constexpr int kScroll = 182;
constexpr int kGenreBtn = 183;

// The name buffer is allocated on the first fill and reused by later ones, such as a change of
// group. A negative result from dir counts as an empty list, so count can serve as the upper bound
// elsewhere.
void Fill(CRzfSymbolDlg::NameList* l, const std::string& pattern) {
  if (!l->names) l->names = std::make_unique<char[][256]>(kListMax);
  l->count = dir(l->names.get(), pattern.c_str(), kListMax);
  if (l->count < 0) l->count = 0;
  l->top = 0;
  l->lastTop = SymbolLastTop(l->count);
}
}  // namespace

// Adding 7 before the division rounds a partly filled row up: 24 names give 0, 25 to 32 give 1 and
// 33 give (9 + 7) / 8 = 2.
int SymbolLastTop(int n) { return n < 24 ? 1 : (n - 24 + 7) / 8; }

CRzfSymbolDlg::CRzfSymbolDlg(int symbolDrawings) : CDialog(IDD_RZFSYMBOL, nullptr), m_symbolDrawings(symbolDrawings) {
  RegisterVaro4CadResources();
}

CRzfSymbolDlg::~CRzfSymbolDlg() = default;

BOOL CRzfSymbolDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_mode = 1;
  m_chosen.clear();
  char buf[300] = {};
  m_bmpFolder = std::string(GetPathIni(buf)) + "bmp\\";
  Fill(&m_bmp, m_bmpFolder + "*.bmp");
  ResetScroll();
  if (!m_symbolDrawings) {
    if (CWnd* w = GetDlgItem(8106)) w->ShowWindow(SW_HIDE);
    if (CWnd* w = GetDlgItem(kGenreBtn)) w->ShowWindow(SW_HIDE);
  }
  CheckRadioButton(8105, 8106, 8105);
  if (m_symbolDrawings == 1) {
    char folder[300] = {};
    m_symFolder = GetVeskoIni(folder, 1);
    char keys[20][50] = {};
    m_groupCount = GetVeskoRzfGroupKey(m_symFolder.c_str(), keys);
    for (int i = 0; i < m_groupCount && i < 20; ++i) {
      // Only the displayed name is replaced; the folder lookup below still needs the key as it was
      // read.
      m_groupNames[i] = strcmp(keys[i], "DEFAULT") == 0 ? "一般ｼﾝﾎﾞﾙ" : keys[i];
      char dirBuf[400] = {};
      m_groupDirs[i] = GetVeskoRzfGroupDir(m_symFolder.c_str(), keys[i], dirBuf);
    }
    m_group = 0;
    FillCadList();
    // The dialog opens in bitmap mode, where groups have no meaning; SetMode shows this button
    // again when the CAD list is selected.
    if (CWnd* w = GetDlgItem(kGenreBtn)) w->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CRzfSymbolDlg::FillCadList() {
  // Symbol drawings are ".otcf" files.
  Fill(&m_cad, (m_groupCount > 0 ? m_groupDirs[m_group] : std::string()) + "*.otcf");
}

// Works on the list of the current mode, so m_mode must be set and that list filled before the
// call.
void CRzfSymbolDlg::ResetScroll() {
  NameList& l = Current();
  l.top = 0;
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kScroll))) {
    bar->SetScrollRange(0, l.lastTop);
    bar->SetScrollPos(0);
  }
}

void CRzfSymbolDlg::RedrawSymbols() {
  for (int id : kSymbolButtons)
    if (CWnd* b = GetDlgItem(id)) b->RedrawWindow();
}

void CRzfSymbolDlg::SetMode(int mode) {
  m_mode = mode;
  if (CWnd* w = GetDlgItem(kGenreBtn)) w->ShowWindow(mode == 2 ? SW_SHOW : SW_HIDE);
  RedrawSymbols();
  ResetScroll();
}

void CRzfSymbolDlg::ChooseGroup() {
  CSymbolGroupDlg g(this);
  for (int i = 0; i < 50; ++i) g.m_names[i] = i < m_groupCount ? m_groupNames[i] : "";
  g.m_group = m_group;
  if (g.DoModal() != IDOK) return;
  // The group dialog has twelve buttons however many groups exist, so a button without a group can
  // come back; the previous group then stays.
  if (g.m_group >= 0 && g.m_group < m_groupCount) m_group = g.m_group;
  FillCadList();
  ResetScroll();
  RedrawSymbols();
}

void CRzfSymbolDlg::PressSymbol(int p) {
  const NameList& l = Current();
  // With top 2, button 5 gives entry 21. A button beyond the end of the list empties m_chosen, and
  // OnOK then refuses to close.
  const int i = l.top * 8 + p;
  m_chosen = (i >= 0 && i < l.count && l.names) ? l.names[i] : "";
}

void CRzfSymbolDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  NameList& l = Current();
  switch (code) {
    // Line and page steps alike move one row, which is eight names.
    case SB_LINEUP:
    case SB_PAGEUP: if (l.top > 0) --l.top; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: if (l.top < l.lastTop) ++l.top; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: l.top = (int)pos; break;
    default: return;
  }
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kScroll))) bar->SetScrollPos(l.top);
  RedrawSymbols();
}

void CRzfSymbolDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  int p = -1;
  for (int k = 0; k < 24; ++k)
    if (kSymbolButtons[k] == id) p = k;
  if (p < 0 || !dis) return CDialog::OnDrawItem(id, dis);
  const NameList& l = Current();
  const int i = l.top * 8 + p;
  const std::string name = (i < l.count && l.names) ? l.names[i] : "";
  const bool select = dis->itemAction == ODA_SELECT;
  RECT r = dis->rcItem;
  if (m_mode == 2) {
    // The background is filled before the test for a name, so that a button past the end of the
    // list loses the drawing it showed before.
    HBRUSH b = CreateSolidBrush(select ? RGB(255, 255, 255) : RGB(0, 0, 0));
    FillRect(dis->hDC, &r, b);
    DeleteObject(b);
    if (name.empty()) return;
    const std::string path = std::string(GetVeskoRzfSymPath(m_symFolder.c_str(), name.c_str())) + name;
    DrawRzfFile(dis->hDC, &r, path.c_str(), select ? 1 : 2, 2, 1);
    return;
  }
  if (name.empty()) return;
  RECT in{r.left + 2, r.top + 2, r.right - 4, r.bottom - 4};
  DrawBitmapFile(dis->hDC, &in, (m_bmpFolder + name).c_str(), select ? NOTSRCCOPY : SRCCOPY);
}

void CRzfSymbolDlg::OnOK() {
  if (m_chosen.empty()) {
    MessageBox(m_hWnd, "ｼﾝﾎﾞﾙが選択されていません。", "確認", MB_OK);
    return;
  }
  // The lists can go before the dialog ends because m_chosen holds its own copy of the name.
  m_bmp.names.reset();
  m_cad.names.reset();
  EndDialog(IDOK);
}

void CRzfSymbolDlg::OnCancel() {
  m_bmp.names.reset();
  m_cad.names.reset();
  m_chosen.clear();
  EndDialog(IDCANCEL);
}

BOOL CRzfSymbolDlg::OnCommand(UINT id, UINT code) {
  if (id == 8105 || id == 8106) {
    // Only the radio that became checked switches the mode.
    if (code == BN_CLICKED && IsDlgButtonChecked(id)) SetMode(id == 8106 ? 2 : 1);
    return TRUE;
  }
  if (id == kGenreBtn) {
    ChooseGroup();
    return TRUE;
  }
  for (int p = 0; p < 24; ++p)
    if ((int)id == kSymbolButtons[p]) {
      PressSymbol(p);
      return TRUE;
    }
  return CDialog::OnCommand(id, code);
}

// Either pointer may be null. The name buffer has to take the longest list entry, for which 256
// bytes are enough. Without a choice the name becomes empty, and the kind and the result are 0.
int SelectSymbol(char* name, int* kind, int symbolDrawings) {
  CRzfSymbolDlg dlg(symbolDrawings);
  const bool chosen = dlg.DoModal() == IDOK && !dlg.m_chosen.empty();
  if (name) strcpy(name, chosen ? dlg.m_chosen.c_str() : "");
  if (kind) *kind = chosen ? dlg.m_mode : 0;
  return chosen ? 1 : 0;
}
