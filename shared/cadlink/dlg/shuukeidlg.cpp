// The drawing-totals dialog in its two forms.
#include "shuukeidlg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cadlinkres.h"
#include "cadzairegdlg.h"
#include "plat/crt.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/settings_general.h"
#include "trazel3/trazel3.h"

namespace {
// Equals the number of rows in CADLINK_SHUUKEI_TABLE, whose column ids start five apart (186, 191,
// 196 and so on). More rows would run into the next column's ids.
constexpr int kRows = 5;
constexpr int kScroll = 184;

// Stops at the end of the field, so a record text that fills its field without a terminator is
// still read correctly.
std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
}  // namespace

// Gives null for a kind without a text, including the 3 that TurnUnmatchedIntoKind3 sets, so
// callers must test the result.
const char* ShuukeiKindText(int kind) {
  switch (kind) {
    case 1: return "電気ﾕｰｻﾞ材料";
    case 24: return "電気標準材料";
    case 34: return "水道ﾕｰｻﾞ材料";
    case 36: return "水道標準材料";
    case 38: return "設備ﾕｰｻﾞ材料";
    case 40: return "設備標準材料";
    case 42: return "建築ﾕｰｻﾞ材料";
    case 44: return "建築標準材料";
    default: return nullptr;
  }
}

CShuukeiTableDlg::CShuukeiTableDlg(const plat::ResourceSet* form, int registerButton, CWnd* parent)
    : CDialog(126, parent), m_form(form), m_registerButton(registerButton) {}

INT_PTR CShuukeiTableDlg::DoModal() {
  // Without a form, the template with id 126 is looked up in the usual way.
  if (!m_form) return CDialog::DoModal();
  ScopedCadlinkForm form(*m_form);
  return CDialog::DoModal();
}

BOOL CShuukeiTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TakeTotals();
  ShowRows();
  return TRUE;
}

// Brings the count, match flags, register button and scroll bar in line with m_recs. It must run
// before ShowRows whenever the records or their count change.
void CShuukeiTableDlg::TakeTotals() {
  m_count = std::clamp(m_count, 0, kShuukeiMax);
  bool allMatched = true;
  for (int i = 0; i < kShuukeiMax; ++i) {
    // Reads all kShuukeiMax records and not just the counted ones, so a non-null m_recs must point
    // to at least that many.
    m_matched[i] = m_recs ? (unsigned char)m_recs[i].masterKind : 0;
    if (i < m_count && !m_matched[i]) allMatched = false;
  }
  // The button works only while some counted record is unmatched; an empty list counts as fully
  // matched and disables it.
  if (CWnd* b = GetDlgItem(m_registerButton)) b->EnableWindow(allMatched ? FALSE : TRUE);
  // A kept position is pulled back to the last full page: with 12 records the top row is at most
  // 7.
  m_top = m_keepTop ? std::min(m_top, std::max(0, m_count - kRows)) : 0;
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kScroll))) {
    // Five records or fewer leave nothing to scroll.
    bar->SetScrollRange(0, std::max(0, m_count - kRows));
    bar->SetScrollPos(m_top);
  }
  SetDlgItemInt(185, (UINT)m_count, TRUE);
}

void CShuukeiTableDlg::ShowRows() {
  for (int k = 0; k < kRows; ++k) {
    const int n = m_top + k;
    // Rows past the last record are blanked explicitly, or they would keep the texts of the
    // records shown before.
    if (n < 0 || n >= m_count || !m_recs) {
      for (int id : {186, 191, 196, 201, 206, 211}) SetDlgItemText(id + k, "");
      continue;
    }
    const RzfShuukeiRec& r = m_recs[n];
    SetDlgItemText(186 + k, Text(r.name, sizeof r.name).c_str());
    SetDlgItemText(191 + k, Text(r.spec, sizeof r.spec).c_str());
    SetDlgItemText(196 + k, crt_format("%.2lf", r.quantity).c_str());
    // The three remaining columns depend on the form, so each derived dialog fills them itself.
    ShowMatch(k, n);
  }
}

void CShuukeiTableDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  switch (code) {
    case SB_LINEDOWN: if (m_top < m_count - kRows) ++m_top; break;
    case SB_PAGEDOWN: if (m_top + kRows < m_count) m_top += kRows; break;
    case SB_LINEUP: if (m_top > 0) --m_top; break;
    // Never goes above the first record: from 7 it moves to 2, and from 5 or less to 0.
    case SB_PAGEUP: m_top = m_top < 6 ? 0 : m_top - kRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_top = std::clamp((int)pos, 0, std::max(0, m_count - 1)); break;
    default: return;
  }
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kScroll))) bar->SetScrollPos(m_top);
  ShowRows();
}

BOOL CShuukeiTableDlg::OnCommand(UINT id, UINT code) {
  if ((int)id == m_registerButton) {
    RegisterUnmatched();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Passes the unmatched records to the registration dialog and, if at least one was registered,
// totals the drawing again into the same records, so that the new materials can match.
void CShuukeiTableDlg::RegisterUnmatched() {
  std::vector<DrawingMaterialEntry> entries;
  for (int i = 0; i < m_count && m_recs; ++i) {
    // Decided by the flags from TakeTotals, which are not affected when the OK handlers change
    // masterKind.
    if (m_matched[i]) continue;
    const RzfShuukeiRec& r = m_recs[i];
    entries.push_back({Text(r.cadCode, sizeof r.cadCode), Text(r.name, sizeof r.name),
                       Text(r.spec, sizeof r.spec), Text(r.unit, sizeof r.unit)});
  }
  int trade = 1, selector = 0;
  TotalsKind(&trade, &selector);
  if (RunCadZaiRegDlg(RegForm(), entries.data(), (int)entries.size(), trade) != 1) return;
  char cad[300] = {};
  GetVeskoIni(cad, 1);
  {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The CAD table is updated before totalling, the same order as in TakeDrawingTotals.
    UpdateCadtable(trade, 0);
    m_count = RzfShuukei(m_recs, cad, trade, selector);
    SetCursor(old);
  }
  // A failed totalling, reported as a negative count, is shown as an empty list.
  if (m_count < 0) m_count = 0;
  // A count above the limit is always told; a count exactly at the limit is told only if
  // m_tellAt150 is set.
  if (m_count > kShuukeiReTotalMax || (m_tellAt150 && m_count == kShuukeiReTotalMax)) {
    MessageBox(m_hWnd, "参照図面材料数が１５０を超えてしまいました。１５０以降を無視します。", "確認", MB_OK);
    m_count = kShuukeiReTotalMax;
  }
  TakeTotals();
  ShowRows();
}

// Changes the records m_recs points to, so whoever supplied them sees kind 3 in place of 0 after
// OK.
void CShuukeiTableDlg::TurnUnmatchedIntoKind3() {
  for (int i = 0; i < m_count && m_recs; ++i)
    if (m_recs[i].masterKind == 0) m_recs[i].masterKind = 3;
}

// ---- the cabinet's form -------------------------------------------------------------------------

CShuukeiInsertDlg::CShuukeiInsertDlg(CWnd* parent) : CShuukeiTableDlg(&ShuukeiTemplates(0), 238, parent) {}

void CShuukeiInsertDlg::ShowMatch(int k, int n) { ShowKindColumns(k, n); }

void CShuukeiTableDlg::ShowKindColumns(int k, int n) {
  const RzfShuukeiRec& r = m_recs[n];
  if (r.masterKind == 0) {
    // An unmatched record shows its CAD code in the first of the three columns, as it has no group
    // or kind to show.
    SetDlgItemText(201 + k, Text(r.cadCode, sizeof r.cadCode).c_str());
    SetDlgItemText(206 + k, "");
    SetDlgItemText(211 + k, "");
    return;
  }
  // A kind without a text of its own shows none, never a row scrolled away before.
  const char* group = ShuukeiKindText(r.masterKind);
  SetDlgItemText(201 + k, group ? group : "");
  SetDlgItemText(206 + k, Text(r.group.name, sizeof r.group.name).c_str());
  SetDlgItemText(211 + k, Text(r.kind.name, sizeof r.kind.name).c_str());
}

void CShuukeiInsertDlg::TotalsKind(int* trade, int* selector) const {
  *trade = m_trade;
  *selector = m_selector;
}

const CadZaiRegForm& CShuukeiInsertDlg::RegForm() const { return kCadZaiRegCabinet; }

void CShuukeiInsertDlg::OnOK() {
  TurnUnmatchedIntoKind3();
  EndDialog(IDOK);
}

// ---- the single-sheet ledger's form ---------------------------------------------------------------

CTanpShuukeiInsertDlg::CTanpShuukeiInsertDlg(CWnd* parent) : CShuukeiTableDlg(&ShuukeiTemplates(1), 3, parent) {}

// Calls CDialog's version directly, because the table is filled here after the radio buttons are
// set; the parent class's version would fill it twice.
BOOL CTanpShuukeiInsertDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Any mode other than 1 selects the second button; the basis below works the same way.
  CheckRadioButton(3019, 3020, m_mode == 1 ? 3019 : 3020);
  CheckRadioButton(3021, 3022, m_basis == 1 ? 3021 : 3022);
  TakeTotals();
  ShowRows();
  return TRUE;
}

void CTanpShuukeiInsertDlg::ShowMatch(int k, int n) {
  const RzfShuukeiRec& r = m_recs[n];
  // The flag taken by TakeTotals is used and not masterKind, so the row keeps its match state even
  // after OK has set the kind to 3.
  const unsigned char flag = m_matched[n];
  SetDlgItemText(201 + k, flag == 1 ? "ﾕｰｻﾞ材料" : flag ? "CAD材料" : "該当なし");
  // The temporary string lives until the end of the whole call, so its pointer stays valid while
  // the text is set.
  SetDlgItemText(206 + k, flag ? Text(r.group.name, sizeof r.group.name).c_str() : "");
  SetDlgItemText(211 + k, flag ? Text(r.kind.name, sizeof r.kind.name).c_str() : "");
}

void CTanpShuukeiInsertDlg::TotalsKind(int* trade, int* selector) const {
  *trade = 1;
  *selector = 0;
}

const CadZaiRegForm& CTanpShuukeiInsertDlg::RegForm() const { return kCadZaiRegLedger; }

void CTanpShuukeiInsertDlg::OnOK() {
  TurnUnmatchedIntoKind3();
  m_basis = IsDlgButtonChecked(3021) ? 1 : 2;
  m_mode = IsDlgButtonChecked(3020) ? 2 : 1;
  // Mode 2 asks first, and answering No returns to the open dialog.
  if (m_mode == 2 && MessageBox(m_hWnd, "既存内容は削除されます。", "確認", MB_YESNO) == IDNO) return;
  EndDialog(IDOK);
}

// Determines the trade and selector, updates that trade's CAD table and only then totals. The
// count is returned unchanged, so a negative result reaches the caller; TakeTotals clamps it to 0.
int TakeDrawingTotals(const char* cadFolder, RzfShuukeiRec* recs, int* trade, int* selector) {
  *trade = 1;
  *selector = 0;
  GetShuukeiShubetu(cadFolder, trade, selector);
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  UpdateCadtable(*trade, 0);
  const int count = RzfShuukei(recs, cadFolder, *trade, *selector);
  SetCursor(old);
  return count;
}
