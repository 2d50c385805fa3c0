#include "dlg_exlayoutopt.h"

#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/profile.h"
#include "quenzdlgids.h"
#include "quenzids.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

namespace {
const int kCaptions[4] = {IDC_ELO_SHOUKEI, IDC_ELO_CHUUKEI, IDC_ELO_GOUKEI, IDC_ELO_RUIKEI};
}

CExLayoutOptDlg::CExLayoutOptDlg(CWnd* parent) : CDialog(IDD_EXLAYOUTOPT, parent) {}

void CExLayoutOptDlg::Select(int base, int value) {
  if (value < 1 || value > 9) value = 0;
  CheckRadioButton(base, base + 9, base + value);
}

int CExLayoutOptDlg::Position(int base) {
  for (int v = 0; v <= 9; ++v)
    if (IsDlgButtonChecked(base + v)) return v;
  return 0;
}

BOOL CExLayoutOptDlg::OnInitDialog() {
  // Everything is read before the first field is filled or kept: a failure on the way
  // (the dialog then ends as cancelled) leaves no field or stored value half set.
  struct Caption {
    char name[100] = {};
    int form = 0;
  } kei[4];
  GetShoukeiIni(kei[0].name, &kei[0].form);
  GetChuukeiIni(kei[1].name, &kei[1].form);
  GetGoukeiIni(kei[2].name, &kei[2].form);
  GetRuikeiIni(kei[3].name, &kei[3].form);
  const int nebiki = GetNebikiIni(), maekin = GetMaekinIni(), keihi = GetKeihiIni();
  char taxName[100] = {};
  int taxRate = 0, taxForm = 0, disp = 0;
  GetTaxIni(taxName, &taxRate, &taxForm, &disp);
  // The accessor's buffer cuts a long name; the dialog keeps the whole stored text.
  std::string whole(4096, '\0');
  GetPrivateProfileString("TAX", "NAME", taxName, whole.data(), (DWORD)whole.size(), IniFilePath().c_str());
  std::string wholeName = whole.c_str();

  CDialog::OnInitDialog();
  for (int id : kCaptions)
    if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(id))) e->LimitText(40);
  for (int i = 0; i < 4; ++i) SetDlgItemText(kCaptions[i], kei[i].name);
  Select(IDC_ELO_KEI, kei[0].form);
  Select(IDC_ELO_NEBIKI, nebiki);
  Select(IDC_ELO_MAEKIN, maekin);
  Select(IDC_ELO_KEIHI, keihi);
  Select(IDC_ELO_TAX, taxForm);
  m_taxName.swap(wholeName);
  m_taxRate = taxRate;
  return TRUE;
}

BOOL CExLayoutOptDlg::OnCommand(UINT id, UINT code) {
  for (int cap : kCaptions) {
    if ((int)id == cap) {
      if (code == EN_SETFOCUS) IMEopen(m_hWnd, TRUE);
      return TRUE;
    }
  }
  return CDialog::OnCommand(id, code);
}

void CExLayoutOptDlg::OnOK() {
  // A position on the 規格 column is only a reminder: it is saved whatever the
  // answer.
  auto remind = [this](int v, const char* what) {
    if (v < 4 || v > 9) return;
    char text[256] = {};
    wsprintf(text, "%sの規格部には入力しないようにして下さい。", what);
    MessageBox(m_hWnd, text, "注意", MB_OK);
  };
  // Every field is read and every reminder given before the first setting is written.
  const int kei = Position(IDC_ELO_KEI);
  remind(kei, "小計/中計/合計/累計");
  CString captions[4];
  for (int i = 0; i < 4; ++i) GetDlgItemText(kCaptions[i], captions[i]);
  const int nebiki = Position(IDC_ELO_NEBIKI);
  remind(nebiki, "値引き");
  const int tax = Position(IDC_ELO_TAX);
  remind(tax, "消費税");
  const int maekin = Position(IDC_ELO_MAEKIN);
  remind(maekin, "前金");
  const int keihi = Position(IDC_ELO_KEIHI);
  remind(keihi, "経費");
  // The settings are written as one: a failure on the way leaves the file as it was.
  plat::TakeFailedProfileWrites();
  {
    plat::ProfileWriteBatch batch;
    SetShoukeiIni(captions[0].c_str(), kei);
    SetChuukeiIni(captions[1].c_str(), kei);
    SetGoukeiIni(captions[2].c_str(), kei);
    SetRuikeiIni(captions[3].c_str(), kei);
    SetNebikiIni(nebiki);
    SetTaxIni(m_taxName.c_str(), m_taxRate, tax, -1);
    SetMaekinIni(maekin);
    SetKeihiIni(keihi);
  }
  if (plat::TakeFailedProfileWrites() != 0) {
    // Nothing was stored: the dialog stays, for another try or 取消.
    MessageBox(m_hWnd, "設定の保存に失敗しました。", "確認", MB_OK);
    return;
  }
  EndDialog(IDOK);
}
