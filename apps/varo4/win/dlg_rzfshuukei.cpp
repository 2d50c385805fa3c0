// The drawing-totals insertion dialog.
#include "dlg_rzfshuukei.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dlg_cadzaireg.h"
#include "plat/crt.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/settings_general.h"
#include "trazel3/trazel3.h"
#include "varo4res_cad.h"

namespace {
constexpr int kRows = 5;
constexpr int kRegisterBtn = 1298;
constexpr int kScroll = 184;
constexpr int kMaxAfterRegister = 150;

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
}  // namespace

int RunCadZaiRegDlg(DrawingMaterialEntry* entries, int count, int trade) {
  return RunCadZaiRegDlg(kCadZaiRegEstimate, entries, count, trade);
}

CRzfShuukeiDlg::CRzfShuukeiDlg(CWnd* parent) : CDialog(IDD_RZFSHUUKEI, parent) { RegisterVaro4CadResources(); }

BOOL CRzfShuukeiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_top = 0;
  TakeTotals();
  FillRows();
  return TRUE;
}

void CRzfShuukeiDlg::TakeTotals() {
  m_count = std::clamp(m_count, 0, kShuukeiMax);
  bool allMatched = true;
  for (int i = 0; i < kShuukeiMax; ++i) {
    m_kinds[i] = i < m_count && m_recs ? (unsigned char)m_recs[i].masterKind : 0;
    if (i < m_count && !m_kinds[i]) allMatched = false;
  }
  if (CWnd* b = GetDlgItem(kRegisterBtn)) b->EnableWindow(allMatched ? FALSE : TRUE);
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kScroll))) {
    bar->SetScrollRange(0, std::max(0, m_count - kRows));
    bar->SetScrollPos(std::min(m_top, std::max(0, m_count - kRows)));
  }
  SetDlgItemInt(185, (UINT)m_count, TRUE);
}

void CRzfShuukeiDlg::FillRows() {
  for (int k = 0; k < kRows; ++k) {
    const int n = m_top + k;
    const int ids[6] = {186 + k, 191 + k, 196 + k, 201 + k, 206 + k, 211 + k};
    if (n < 0 || n >= m_count || !m_recs) {
      for (int id : ids) SetDlgItemText(id, "");
      continue;
    }
    const RzfShuukeiRec& r = m_recs[n];
    SetDlgItemText(ids[0], Text(r.name, sizeof r.name).c_str());
    SetDlgItemText(ids[1], Text(r.spec, sizeof r.spec).c_str());
    SetDlgItemText(ids[2], crt_format("%.2lf", r.quantity).c_str());
    const int kind = r.masterKind;
    if (kind == 0) {
      SetDlgItemText(ids[3], Text(r.cadCode, sizeof r.cadCode).c_str());
      SetDlgItemText(ids[4], "");
      SetDlgItemText(ids[5], "");
      continue;
    }
    // A kind without a text of its own shows none, never a row scrolled away before.
    const char* group = ShuukeiKindText(kind);
    SetDlgItemText(ids[3], group ? group : "");
    SetDlgItemText(ids[4], Text(r.group.name, sizeof r.group.name).c_str());
    SetDlgItemText(ids[5], Text(r.kind.name, sizeof r.kind.name).c_str());
  }
}

void CRzfShuukeiDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  switch (code) {
    case SB_LINEDOWN: if (m_top < m_count - kRows) ++m_top; break;
    case SB_PAGEDOWN: if (m_top + kRows < m_count) m_top += kRows; break;
    case SB_LINEUP: if (m_top > 0) --m_top; break;
    case SB_PAGEUP: m_top = m_top < 6 ? 0 : m_top - kRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_top = (int)pos; break;
    default: return;
  }
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(kScroll))) bar->SetScrollPos(m_top);
  FillRows();
}

void CRzfShuukeiDlg::OnOK() {
  m_deleteFirst = IsDlgButtonChecked(1118) ? 1 : 0;
  EndDialog(IDOK);
}

BOOL CRzfShuukeiDlg::OnCommand(UINT id, UINT code) {
  if (id == kRegisterBtn) {
    RegisterUnmatched();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CRzfShuukeiDlg::RegisterUnmatched() {
  std::vector<DrawingMaterialEntry> entries;
  for (int i = 0; i < m_count && m_recs; ++i) {
    if (m_kinds[i]) continue;
    const RzfShuukeiRec& r = m_recs[i];
    entries.push_back({Text(r.cadCode, sizeof r.cadCode), Text(r.name, sizeof r.name),
                       Text(r.spec, sizeof r.spec), Text(r.unit, sizeof r.unit)});
  }
  if (RunCadZaiRegDlg(entries.data(), (int)entries.size(), m_trade) != 1) return;
  char cad[300] = {};
  GetVeskoIni(cad, 1);
  {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    UpdateCadtable(m_trade, 0);
    m_count = RzfShuukei(m_recs, cad, m_trade, m_kind2);
    SetCursor(old);
  }
  if (m_count < 0) m_count = 0;
  if (m_count > kMaxAfterRegister) {
    MessageBox(m_hWnd, "参照図面材料数が１５０を超えてしまいました。１５０以降を無視します。", "確認", MB_OK);
    m_count = kMaxAfterRegister;
  }
  // The registered materials now match: the kinds, 1298 and the scroll follow them.
  if (m_top > std::max(0, m_count - kRows)) m_top = std::max(0, m_count - kRows);
  TakeTotals();
  FillRows();
}
