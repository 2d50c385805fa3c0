/*
 * Finds documents in the cabinet through two dialogs. The first gathers the criteria, passes them
 * to RunCabinetSearch together with the path of a work file, and closes with IDOK only when there
 * are hits. The second takes hits already given to it or reads them from that file, then narrows
 * them by year and by group down to the rows of one list. Its lists are tied to m_groupSlots and
 * m_shown by position, so list and vector must be cleared and filled together. The chosen hit ends
 * up in m_chosen and its place is saved as the last one used.
 */
#include "searchdlgs.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "cabinetops.h"
#include "cabinetstate.h"
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/winfont.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "tirnel3/startup.h"
#include "varo3ini.h"

namespace {

using plat::DlgItem;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kNum = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | ES_NUMBER;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
const DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_AUTOBUDDY;
// No LBS_SORT here: the result lists must keep the order of insertion, because a row's position is
// used as an index into m_groupSlots or m_shown. Only the history list adds sorting.
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// The radios 1115 to 1119 must stay consecutive and in this order, as the search mode is worked
// out from the id.
const DlgItem kKensaku[] = {
    {plat::CTL_STATIC, -1, "検索する文字列", 8, 8, 80, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_KS_TEXT, nullptr, 8, 20, 150, 13, kEdit},
    {plat::CTL_LISTBOX, IDC_KS_HIST, nullptr, 8, 36, 150, 70, kList | LBS_SORT},
    {plat::CTL_BUTTON, -1, "検索項目", 166, 6, 70, 92, BS_GROUPBOX},
    {plat::CTL_BUTTON, 1115, "Ｎｏ", 174, 18, 56, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {plat::CTL_BUTTON, 1116, "取引先", 174, 34, 56, 12, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, 1117, "工事名", 174, 50, 56, 12, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, 1118, "件名", 174, 66, 56, 12, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, 1119, "日付", 174, 82, 56, 12, BS_AUTORADIOBUTTON},
    {plat::CTL_EDIT, IDC_KS_FY, nullptr, 8, 114, 34, 13, kNum},
    {plat::CTL_UPDOWN, 1012, nullptr, 42, 114, 10, 13, kSpin},
    {plat::CTL_EDIT, IDC_KS_FM, nullptr, 56, 114, 22, 13, kNum},
    {plat::CTL_UPDOWN, 1013, nullptr, 78, 114, 10, 13, kSpin},
    {plat::CTL_EDIT, IDC_KS_FD, nullptr, 92, 114, 22, 13, kNum},
    {plat::CTL_UPDOWN, 1014, nullptr, 114, 114, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "～", 128, 116, 10, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_KS_TY, nullptr, 140, 114, 34, 13, kNum},
    {plat::CTL_UPDOWN, 1015, nullptr, 174, 114, 10, 13, kSpin},
    {plat::CTL_EDIT, IDC_KS_TM, nullptr, 188, 114, 22, 13, kNum},
    {plat::CTL_UPDOWN, 1016, nullptr, 210, 114, 10, 13, kSpin},
    {plat::CTL_EDIT, IDC_KS_TD, nullptr, 224, 114, 22, 13, kNum},
    {plat::CTL_UPDOWN, 1017, nullptr, 246, 114, 10, 13, kSpin},
    {plat::CTL_BUTTON, IDC_KS_SEARCH, "検索", 150, 136, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "閉じる", 206, 136, 50, 15, kPush},
};

const DlgItem kKekka[] = {
    {plat::CTL_LISTBOX, IDC_KK_YEARS, nullptr, 6, 6, 60, 80, kList},
    {plat::CTL_LISTBOX, IDC_KK_GROUPS, nullptr, 6, 90, 60, 120, kList},
    {plat::CTL_STATIC, -1, "棚          日付        No          取引先                工事名                件名",
     72, 6, 380, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_KK_HITS, nullptr, 72, 18, 380, 192, kList | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
    {plat::CTL_BUTTON, IDC_KK_EDIT, "編集", 342, 216, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 400, 216, 50, 15, kPush},
};

const plat::DialogTemplate kSearchDialogs[] = {
    {IDD_KENSAKU, "検索", nullptr, 0, 264, 158, kModal, kKensaku, plat::CountOf(kKensaku)},
    {IDD_KENSAKUKEKKA, "検索結果", nullptr, 0, 458, 238, kModal, kKekka, plat::CountOf(kKekka)},
};

// The same history list is read to fill the dialog and updated by a search.
constexpr int kHistory = 72;

CListBox* ListOf(CWnd* dlg, int id) { return static_cast<CListBox*>(dlg->GetDlgItem(id)); }

// A text cut or padded to n bytes (on a character boundary) for the hit list's columns.
std::string Pad(const std::string& t, size_t n) {
  std::string c = t.size() > n ? t.substr(0, n) : t;
  size_t i = 0;
  while (i < c.size()) i += IsDBCSLeadByte((unsigned char)c[i]) ? 2 : 1;
  if (i > c.size()) c.pop_back();
  c.append(n - c.size(), ' ');
  return c;
}

}  // namespace

void RegisterSearchResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kSearchDialogs;
  set.dialogCount = plat::CountOf(kSearchDialogs);
  plat::RegisterResources(&set);
}

// Both dialogs get the path here, so the second reads the file named to the search. No separator
// is inserted between the two parts.
std::string KensakuFilePath() { return std::string(GetWorkDrv().c_str()) + "temp.txt"; }

// ---- 21004 --------------------------------------------------------------------------------------

CKensakuDlg::CKensakuDlg(CWnd* parent) : CDialog(IDD_KENSAKU, parent) { RegisterSearchResources(); }

BOOL CKensakuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::CheckRadioButton(m_hWnd, 1115, 1119, 1115);
  m_hits = 0;
  static char slots[HIST_ENTRIES][HIST_SLOT];
  const int n = ReadHist(kHistory, slots);
  if (CListBox* list = ListOf(this, IDC_KS_HIST))
    for (int i = 0; i < n; ++i) list->AddString(slots[i]);
  char y[8] = {}, m[8] = {}, d[8] = {};
  GetDate(y, m, d);
  // Both ends of the range start at today, so an untouched date search covers this one day.
  const int today[3] = {std::atoi(y), std::atoi(m), std::atoi(d)};
  const struct { int spin, edit, lo, hi, value; } rows[] = {
      {1012, IDC_KS_FY, 1900, 9999, today[0]}, {1013, IDC_KS_FM, 1, 12, today[1]}, {1014, IDC_KS_FD, 1, 31, today[2]},
      {1015, IDC_KS_TY, 1900, 9999, today[0]}, {1016, IDC_KS_TM, 1, 12, today[1]}, {1017, IDC_KS_TD, 1, 31, today[2]}};
  for (const auto& r : rows) {
    // The range has to come before the position: an up-down starts with 0 to 100, and a year would
    // be cut to fit that.
    SendDlgItemMessage(r.spin, UDM_SETRANGE32, r.lo, r.hi);
    SendDlgItemMessage(r.spin, UDM_SETPOS32, 0, r.value);
    ::SetDlgItemInt(m_hWnd, r.edit, (UINT)r.value, FALSE);
  }
  return TRUE;
}

// Picking a history entry only copies it into the text field; the search starts with IDC_KS_SEARCH
// alone. Other ids, the close button among them, go to the base class.
BOOL CKensakuDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_KS_HIST && code == LBN_SELCHANGE) {
    CListBox* list = ListOf(this, IDC_KS_HIST);
    if (list && list->GetCurSel() >= 0) {
      CString t;
      list->GetText(list->GetCurSel(), t);
      SetDlgItemText(IDC_KS_TEXT, t.c_str());
    }
    return TRUE;
  }
  if (id == IDC_KS_TEXT && code == EN_SETFOCUS) {
    IMEopen(GetDlgItem(IDC_KS_TEXT)->m_hWnd, 1);
    return TRUE;
  }
  if (id != IDC_KS_SEARCH) return CDialog::OnCommand(id, code);
  // Radio 1115 gives mode 1 (Ｎｏ) and 1119 gives mode 5 (日付). Mode 1 also stands if no radio is
  // checked.
  m_mode = 1;
  for (int i = 0; i < 5; ++i)
    if (::IsDlgButtonChecked(m_hWnd, 1115 + i) == BST_CHECKED) m_mode = i + 1;
  m_hits = 0;
  KensakuCriteria c;
  c.mode = m_mode;
  c.dataKind = m_dataKind;
  char text[HIST_SLOT] = {};
  GetDlgItemText(IDC_KS_TEXT, text, sizeof text);
  // Modes 1 to 4 need a text, and only they add it to the history. Mode 5 goes by the dates and
  // leaves c.text empty.
  if (m_mode <= 4) {
    if (!text[0]) {
      MessageBox(m_hWnd, "検索文字列が設定されていません。", "検索", MB_OK);
      return TRUE;
    }
    UpdateHist(kHistory, text);
    c.text = text;
  }
  const int edits[6] = {IDC_KS_FY, IDC_KS_FM, IDC_KS_FD, IDC_KS_TY, IDC_KS_TM, IDC_KS_TD};
  // The first three ids are the start and the last three the end: i = 1 reads IDC_KS_FM and
  // IDC_KS_TM. The range is passed in every mode, and an empty field counts as 0.
  for (int i = 0; i < 3; ++i) {
    c.from[i] = (int)::GetDlgItemInt(m_hWnd, edits[i], nullptr, FALSE);
    c.to[i] = (int)::GetDlgItemInt(m_hWnd, edits[3 + i], nullptr, FALSE);
  }
  CWaitCursor wait;
  m_hits = RunCabinetSearch(c, KensakuFilePath(), &m_found, &m_list);
  // A negative result means that the work file could not be created. It is set back to 0 so that
  // m_hits never leaves here as a negative count.
  if (m_hits < 0) {
    m_hits = 0;
    const std::string said = KensakuFilePath() + " を作成できないため、検索できませんでした。";
    MessageBox(m_hWnd, said.c_str(), "検索", MB_OK | MB_ICONERROR);
    return TRUE;
  }
  // m_found counts all matches and m_hits those kept for the list, so the user learns here that
  // the list is shortened.
  if (m_found > m_hits && m_hits > 0) {
    char text[160];
    std::snprintf(text, sizeof text, "該当する項目が%d件ありました。一覧には新しい年から%d件までを表示します。", m_found,
                  m_hits);
    MessageBox(m_hWnd, text, "検索", MB_OK | MB_ICONINFORMATION);
  }
  // Without hits the dialog stays open for another try.
  if (m_hits > 0) EndDialog(IDOK);
  else MessageBox(m_hWnd, "該当する項目はありませんでした。", "確認", MB_OK);
  return TRUE;
}

// ---- 21005 --------------------------------------------------------------------------------------

CKensakuKekkaDlg::CKensakuKekkaDlg(CWnd* parent) : CDialog(IDD_KENSAKUKEKKA, parent) { RegisterSearchResources(); }

BOOL CKensakuKekkaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Hits set by the caller before DoModal are kept; the file is read only if there are none.
  if (m_hits.empty()) m_hits = ReadKensakuFile(KensakuFilePath());
  std::vector<int> years;
  for (const KensakuHit& h : m_hits)
    if (std::find(years.begin(), years.end(), h.year) == years.end()) years.push_back(h.year);
  std::sort(years.begin(), years.end(), [](int a, int b) { return a > b; });  // the newest first
  if (CListBox* list = ListOf(this, IDC_KK_YEARS))
    for (int y : years) {
      char t[16];
      // Years are held as an index from 1997: index 27 is shown as 2024年. The year handler turns
      // the row back with atoi, which stops at 年, and subtracts 1997 again.
      std::snprintf(t, sizeof t, "%4d年", y + 1997);
      list->AddString(t);
    }
  return TRUE;
}

BOOL CKensakuKekkaDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_KK_YEARS && code == LBN_SELCHANGE) {
    CListBox* list = ListOf(this, IDC_KK_YEARS);
    CString t;
    list->GetText(list->GetCurSel(), t);
    m_year = std::atoi(t.c_str()) - 1997;
    // A new year makes the old group and its hits invalid. The hit list and m_shown are emptied
    // together, so no row can point at a hit of the former year.
    m_grp = -1;
    ListOf(this, IDC_KK_HITS)->ResetContent();
    m_shown.clear();
    CListBox* groups = ListOf(this, IDC_KK_GROUPS);
    groups->ResetContent();
    m_groupSlots.clear();
    // Each group is listed once. Groups are told apart by their text, texts[0], and the first hit
    // bearing it supplies the slot that goes into m_groupSlots.
    for (const KensakuHit& h : m_hits) {
      if (h.year != m_year) continue;
      bool have = false;
      for (int i = 0; i < groups->GetCount() && !have; ++i) {
        CString g;
        groups->GetText(i, g);
        have = std::string(g.c_str()).compare(0, h.texts[0].size(), h.texts[0]) == 0;
      }
      if (have) continue;
      groups->AddString(h.texts[0].c_str());
      m_groupSlots.push_back(h.grp);
    }
    // -1 says that no group is chosen yet. The callback is optional.
    if (onMove) onMove(m_year, -1);
    return TRUE;
  }
  if (id == IDC_KK_GROUPS && code == LBN_SELCHANGE) {
    const int sel = ListOf(this, IDC_KK_GROUPS)->GetCurSel();
    if (sel < 0 || sel >= (int)m_groupSlots.size()) return TRUE;
    m_grp = m_groupSlots[(size_t)sel];
    CListBox* hits = ListOf(this, IDC_KK_HITS);
    hits->ResetContent();
    m_shown.clear();
    // m_shown keeps positions in m_hits, not copies. If hits 1 and 4 match, it becomes {1, 4} and
    // row 1 of the list leads to hit 4.
    for (size_t i = 0; i < m_hits.size(); ++i) {
      const KensakuHit& h = m_hits[i];
      if (h.year != m_year || h.grp != m_grp) continue;
      char no[16];
      std::snprintf(no, sizeof no, "%d", h.no);
      // The string is only a placeholder for the row; OnDrawItem paints the columns from the hit
      // itself.
      hits->AddString(no);
      m_shown.push_back((int)i);
    }
    if (onMove) onMove(m_year, m_grp);
    return TRUE;
  }
  if (id == IDC_KK_EDIT) {
    const int sel = ListOf(this, IDC_KK_HITS)->GetCurSel();
    // Without a selection GetCurSel is negative, and the button then does nothing.
    if (sel < 0 || sel >= (int)m_shown.size()) return TRUE;
    m_chosen = m_hits[(size_t)m_shown[(size_t)sel]];
    // Saved before the dialog closes, so year, group and tan of the chosen hit become the last
    // used place.
    WriteLastYearV3(m_chosen.year);
    WriteLastGroupV3(m_chosen.grp);
    WriteLastTanV3(m_chosen.tan);
    EndDialog(IDOK);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// A hit row: 棚, 日付, No, 取引先, 工事名 and 件名 in 12, 12, 12, 22, 22 % and the rest of the
// width, a separator before each column but the first.
void CKensakuKekkaDlg::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  // An empty list asks for item -1, hence the signed test. A row that has no entry in m_shown yet
  // is skipped too.
  if (id != (int)IDC_KK_HITS || !dis || (int)dis->itemID < 0 || dis->itemID >= m_shown.size()) return;
  const KensakuHit& h = m_hits[(size_t)m_shown[dis->itemID]];
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  HBRUSH b = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  FillRect(dis->hDC, &dis->rcItem, b);
  DeleteObject(b);
  LOGFONT lf{};
  // The font takes its height from the row, so the text follows the item height.
  lf.lfHeight = dis->rcItem.bottom - dis->rcItem.top;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "ＭＳ ゴシック");
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dis->hDC, font);
  SetBkMode(dis->hDC, TRANSPARENT);
  SetTextColor(dis->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  const int width = dis->rcItem.right - dis->rcItem.left;
  const int percent[6] = {12, 12, 12, 22, 22, 20};
  // texts[0] is the group name, already visible in the group list, so the columns begin with
  // texts[1].
  const std::string* texts[6] = {&h.texts[1], &h.texts[2], &h.texts[3], &h.texts[4], &h.texts[5], &h.texts[6]};
  int left = dis->rcItem.left;
  for (int c = 0; c < 6; ++c) {
    // The last column runs to the right edge and takes up the rounding; its 20 is not used. At a
    // width of 505 the first five are 60, 60, 60, 111 and 111, which leaves 103.
    RECT r{left, dis->rcItem.top, c == 5 ? dis->rcItem.right : left + width * percent[c] / 100, dis->rcItem.bottom};
    if (c > 0) DrawSikiri(dis->hDC, &r);
    RECT t{r.left + 2, r.top, r.right, r.bottom};
    DrawText(dis->hDC, texts[c]->c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    left = r.right;
  }
  // The old font has to go back into the device context first, since a font must not be deleted
  // while selected.
  SelectObject(dis->hDC, old);
  DeleteObject(font);
}
