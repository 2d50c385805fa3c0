/*
 * Shows symbol files in a grid of buttons and returns the name of the one pressed. Two lists,
 * bitmaps and CAD drawings, each have their own top row and last row, and m_nKind says which pair
 * is in use. NameAt maps a button to a file name from that state, and both OnCommand and
 * OnDrawItem go through it, so the picture drawn and the name chosen agree. A change of kind,
 * group or top row must therefore be followed by RedrawGrid.
 */
#include "dlg_symbolsel.h"

#include <algorithm>
#include <cstring>

#include "auxids.h"
#include "dlg_symgroup.h"
#include "ostrel3/rzfdraw.h"
#include "ostrel3/rzfsymbol.h"
#include "plat/controls.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"

namespace {
// The grid buttons have consecutive ids, 410 to 433, and id minus kGridFirst is the k that NameAt
// takes.
constexpr int kGridFirst = 410, kGridCount = 24, kScrollId = 182, kGroupButton = 183;
constexpr int kRadioBmp = 291, kRadioCad = 293;

// An empty folder stays empty, so that it does not turn into "\", the root of the drive.
std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}

// Every plain file of a pattern, in name order.
std::vector<std::string> FileNames(const std::string& pattern) {
  std::vector<std::string> out;
  for (const plat::FileInfo& f : plat::ListFiles(pattern))
    if (!f.isDir) out.push_back(f.name);
  return out;
}
}  // namespace

CSymbolSelDlg::CSymbolSelDlg(CWnd* parent) : CDialog(IDD_SYMBOLSEL, parent) { RegisterAuxInputResources(); }

// The 7 rounds up to whole rows: 33 names give (9 + 7) / 8 = 2, and with row 2 on top the grid
// covers the indexes 16 to 39, the last name at 32 included.
int CSymbolSelDlg::LastFirstRow(int n) { return n < 24 ? 1 : (n - 24 + 7) / 8; }

BOOL CSymbolSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nKind = 1;
  m_strSelect.clear();
  m_bmpTop = m_cadTop = 0;
  char sys[MAX_PATH + 1] = {};
  GetPathIni(sys);
  m_bmpDir = WithSlash(sys) + "bmp\\";
  m_bmpNames = FileNames(m_bmpDir + "*.bmp");
  m_bmpLast = LastFirstRow((int)m_bmpNames.size());
  ::SetScrollRange(::GetDlgItem(m_hWnd, kScrollId), SB_CTL, 0, m_bmpLast, TRUE);
  if (!m_nCadFlag) {
    ::ShowWindow(::GetDlgItem(m_hWnd, kRadioCad), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kGroupButton), SW_HIDE);
  }
  CheckDlgButton(kRadioBmp, 1);
  if (m_nCadFlag) {
    // The CAD list is read now although bitmaps are shown first, so the radio button later just
    // switches lists.
    LoadSymbolGroups();
    ListCadSymbols();
    ::ShowWindow(::GetDlgItem(m_hWnd, kGroupButton), SW_HIDE);
  }
  return TRUE;
}

// Fills m_groupNames and m_groupDirs in step: index i of both is the same group, and m_nGroup
// indexes them. The folder is looked up with the key itself, not with the display name that
// replaces "DEFAULT". At most 20 groups are taken, the size of the key table.
void CSymbolSelDlg::LoadSymbolGroups() {
  char buf[MAX_PATH + 1] = {};
  GetVeskoIni(buf, 1);
  m_cadDir = buf;
  char keys[20][50] = {};
  const int n = GetVeskoRzfGroupKey(m_cadDir.c_str(), keys);
  m_groupNames.clear();
  m_groupDirs.clear();
  for (int i = 0; i < n && i < 20; ++i) {
    const std::string key(keys[i], strnlen(keys[i], sizeof keys[i]));
    m_groupNames.push_back(key == "DEFAULT" ? "一般ｼﾝﾎﾞﾙ" : key);
    std::vector<char> dirBuf(m_cadDir.size() + 200, 0);
    GetVeskoRzfGroupDir(m_cadDir.c_str(), key.c_str(), dirBuf.data());
    m_groupDirs.push_back(dirBuf.data());
  }
  m_nGroup = 0;
}

// Leaves the list empty when m_nGroup names no group. m_cadTop is not touched, so a change of
// group needs ResetScroll afterwards.
void CSymbolSelDlg::ListCadSymbols() {
  m_cadNames.clear();
  if (m_nGroup >= 0 && m_nGroup < (int)m_groupDirs.size())
    m_cadNames = FileNames(WithSlash(m_groupDirs[(size_t)m_nGroup]) + "*.otcf");
  m_cadLast = LastFirstRow((int)m_cadNames.size());
}

std::string CSymbolSelDlg::NameAt(int k) const {
  const auto& names = m_nKind == 2 ? m_cadNames : m_bmpNames;
  // Scrolling goes by whole rows of 8: with top row 2, button 5 shows index 8 * 2 + 5 = 21.
  const size_t i = (size_t)(8 * (m_nKind == 2 ? m_cadTop : m_bmpTop) + k);
  return i < names.size() ? names[i] : std::string();
}

void CSymbolSelDlg::RedrawGrid() {
  for (int k = 0; k < kGridCount; ++k) {
    HWND b = ::GetDlgItem(m_hWnd, kGridFirst + k);
    if (b) ::InvalidateRect(b, nullptr, TRUE);
  }
}

// Goes back to the first row of the kind shown. Its range comes from m_cadLast or m_bmpLast, so
// m_nKind and the list must be up to date before the call.
void CSymbolSelDlg::ResetScroll() {
  HWND sb = ::GetDlgItem(m_hWnd, kScrollId);
  if (m_nKind == 2) {
    ::SetScrollRange(sb, SB_CTL, 0, m_cadLast, TRUE);
    m_cadTop = 0;
  } else {
    ::SetScrollRange(sb, SB_CTL, 0, m_bmpLast, TRUE);
    m_bmpTop = 0;
  }
  ::SetScrollPos(sb, SB_CTL, 0, TRUE);
}

BOOL CSymbolSelDlg::OnCommand(UINT id, UINT code) {
  if ((int)id >= kGridFirst && (int)id < kGridFirst + kGridCount) {
    // A button past the end of the list gives "", which clears the choice, and OnOK then refuses
    // to close.
    m_strSelect = NameAt((int)id - kGridFirst);
    return TRUE;
  }
  switch (id) {
    case kRadioBmp:
      m_nKind = 1;
      RedrawGrid();
      ::ShowWindow(::GetDlgItem(m_hWnd, kGroupButton), SW_HIDE);
      ResetScroll();
      return TRUE;
    case kRadioCad:
      if (!m_nCadFlag) return TRUE;
      m_nKind = 2;
      RedrawGrid();
      ::ShowWindow(::GetDlgItem(m_hWnd, kGroupButton), SW_SHOW);
      ResetScroll();
      return TRUE;
    case kGroupButton: {
      CSymGroupDlg dlg(this);
      // The names keep their index, so dlg.m_nIndex can be used as m_nGroup in both directions.
      for (size_t i = 0; i < m_groupNames.size() && i < 50; ++i) dlg.m_names[i] = m_groupNames[i].c_str();
      dlg.m_nIndex = m_nGroup;
      if (dlg.DoModal() == IDOK) {
        m_nGroup = dlg.m_nIndex;
        ListCadSymbols();
        ResetScroll();
        RedrawGrid();
      }
      return TRUE;
    }
    default: break;
  }
  return CDialog::OnCommand(id, code);
}

void CSymbolSelDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  if (id < kGridFirst || id >= kGridFirst + kGridCount || !dis) {
    CDialog::OnDrawItem(id, dis);
    return;
  }
  const std::string name = NameAt(id - kGridFirst);
  const bool pressChange = (dis->itemAction & ODA_SELECT) != 0;
  if (m_nKind == 2) {
    // The background is filled before the check for a name, so that a button without a drawing
    // loses the one it showed before.
    HBRUSH b = CreateSolidBrush(pressChange ? RGB(255, 255, 255) : RGB(0, 0, 0));
    FillRect(dis->hDC, &dis->rcItem, b);
    DeleteObject(b);
    if (name.empty()) return;
    const std::string path = std::string(GetVeskoRzfSymPath(m_cadDir.c_str(), name.c_str())) + name;
    DrawRzfFile(dis->hDC, &dis->rcItem, path.c_str(), pressChange ? 1 : 2, 2, 1);
    return;
  }
  if (name.empty()) return;
  // Keeps the picture off the button's edge: a button from 0 to 40 gives 2 to 36.
  RECT r{dis->rcItem.left + 2, dis->rcItem.top + 2, dis->rcItem.right - 4, dis->rcItem.bottom - 4};
  DrawBitmapFile(dis->hDC, &r, (m_bmpDir + name).c_str(), pressChange ? NOTSRCCOPY : SRCCOPY);
}

void CSymbolSelDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // A reference, so that the changes below go straight into the top row of the kind shown; the
  // other kind keeps its own.
  int& top = m_nKind == 2 ? m_cadTop : m_bmpTop;
  const int last = m_nKind == 2 ? m_cadLast : m_bmpLast;
  switch (code) {
    case SB_LINEUP:
    // A page step moves one row, like a line step. The results stay within 0 and last, which
    // LastFirstRow never makes negative.
    case SB_PAGEUP: top = std::max(0, top - 1); break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: top = std::min(last, top + 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = std::clamp((int)pos, 0, last); break;
    default: break;
  }
  ::SetScrollPos(::GetDlgItem(m_hWnd, kScrollId), SB_CTL, top, TRUE);
  RedrawGrid();
}

void CSymbolSelDlg::OnOK() {
  if (m_strSelect.empty()) {
    MessageBox(m_hWnd, "ｼﾝﾎﾞﾙが選択されていません。", "確認", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

void CSymbolSelDlg::OnCancel() {
  m_strSelect.clear();
  EndDialog(IDCANCEL);
}

int RunSymbolSelect(CWnd* parent, std::string* name, int* kind) {
  CSymbolSelDlg dlg(parent);
  // Must be set before DoModal, because OnInitDialog decides by it whether the CAD radio is hidden
  // and the groups are loaded.
  dlg.m_nCadFlag = GetCadIni() == 1 ? 1 : 0;
  if (dlg.DoModal() == IDOK) {
    *name = dlg.m_strSelect;
    *kind = dlg.m_nKind;
    return 1;
  }
  // Without a choice the name is emptied, but *kind keeps the caller's value.
  name->clear();
  return 0;
}
