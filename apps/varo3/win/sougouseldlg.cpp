#include "sougouseldlg.h"

#include <algorithm>

#include "cabinetstate.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/resources.h"

using cabinet::FieldText;

namespace {

using plat::DlgItem;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP;

const DlgItem kItems[] = {
    {plat::CTL_STATIC, -1, "見積/請求書", 8, 6, 120, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_SS_SOURCES, nullptr, 8, 18, 420, 96, kList},
    {plat::CTL_BUTTON, IDC_SS_ADD, "↓ 選択", 150, 118, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_SS_REMOVE, "↑ 戻す", 218, 118, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_STATIC, -1, "総合見積/請求書に含める見積/請求書", 8, 138, 200, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_SS_CHOSEN, nullptr, 8, 150, 420, 72, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 316, 228, 52, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 376, 228, 52, 15, BS_PUSHBUTTON | WS_TABSTOP},
};

const plat::DialogTemplate kDialogs[] = {
    {IDD_SOUGOUSEL, "総合見積/請求書の選択", "ＭＳ ゴシック", 9, 436, 250, kModal, kItems, plat::CountOf(kItems)},
};

void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}

CListBox* List(CDialog* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }

}  // namespace

CSougouMituSelDlg::CSougouMituSelDlg(CWnd* parent) : CDialog(IDD_SOUGOUSEL, parent) { RegisterOnce(); }

std::string CSougouMituSelDlg::LineOf(const cabinet::HikRecord& r) {
  return crt_format("%-20s%-50s%-50s%-20s%-10lf", FieldText(r.mituNo).c_str(), FieldText(r.kouji).c_str(),
                    FieldText(r.kenmei).c_str(), FieldText(r.date).c_str(), r.kingaku);
}

BOOL CSougouMituSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sources.clear();
  m_chosen.clear();
  // Records 1-149 in use that are not combined ones themselves.
  if (m_hik)
    for (int i = 1; i < cabinet::kHikSlots; ++i)
      if (m_hik->rec[i].flag != 0 && m_hik->rec[i].flag != 2) m_sources.push_back(i);
  Fill();
  return TRUE;
}

void CSougouMituSelDlg::Fill() {
  for (int id : {IDC_SS_SOURCES, IDC_SS_CHOSEN}) {
    CListBox* list = List(this, id);
    if (!list) continue;
    list->ResetContent();
    for (int slot : id == IDC_SS_SOURCES ? m_sources : m_chosen) list->AddString(LineOf(m_hik->rec[slot]).c_str());
  }
}

void CSougouMituSelDlg::AddSelected() {
  CListBox* list = List(this, IDC_SS_SOURCES);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel >= (int)m_sources.size()) return;
  if ((int)m_chosen.size() >= kMaxChosen) {
    MessageBox(m_hWnd, "これ以上設定できません。", "ｴﾗｰ", MB_OK);
    return;
  }
  m_chosen.push_back(m_sources[sel]);
  m_sources.erase(m_sources.begin() + sel);
  Fill();
  if (!m_sources.empty()) list->SetCurSel(std::min(sel, (int)m_sources.size() - 1));
}

void CSougouMituSelDlg::RemoveSelected() {
  CListBox* list = List(this, IDC_SS_CHOSEN);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0 || sel >= (int)m_chosen.size()) return;
  const int slot = m_chosen[sel];
  m_chosen.erase(m_chosen.begin() + sel);
  // Back at its place in drawer order.
  m_sources.insert(std::lower_bound(m_sources.begin(), m_sources.end(), slot), slot);
  Fill();
}

BOOL CSougouMituSelDlg::OnCommand(UINT id, UINT code) {
  if ((id == IDC_SS_ADD && code == BN_CLICKED) || (id == IDC_SS_SOURCES && code == LBN_DBLCLK)) {
    AddSelected();
    return TRUE;
  }
  if ((id == IDC_SS_REMOVE && code == BN_CLICKED) || (id == IDC_SS_CHOSEN && code == LBN_DBLCLK)) {
    RemoveSelected();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CSougouMituSelDlg::OnOK() {
  if (m_chosen.empty()) {
    MessageBox(m_hWnd, "作成する見積/請求書が選択されていません。", "確認", MB_OK);
    return;
  }
  m_result.clear();
  for (int slot : m_chosen) {
    const cabinet::HikRecord& r = m_hik->rec[slot];
    m_result.push_back({FieldText(r.kouji), FieldText(r.kenmei), r.kingaku, r.mituIdx});
  }
  EndDialog(IDOK);
}

int RunSougouMituSel(CWnd* parent, std::vector<int>& mituIdx) {
  CSougouMituSelDlg dlg(parent);
  dlg.m_hik = &Cabinet().hik;
  if (dlg.DoModal() != IDOK) return -1;
  mituIdx.clear();
  for (const auto& c : dlg.m_result) mituIdx.push_back(c.mituIdx);
  return (int)mituIdx.size();
}
