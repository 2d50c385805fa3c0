// The postal-code lookup of the estimating program and its use by the address dialogs.
#include "fuutoudlgs.h"
#include "fuutouids.h"
#include "tirnel3/startup.h"

// Lets the user look up a postal code from a dialog's four address edits and copies the accepted
// result back. The constructor first fills the folder m_systemFolder from GetPathIni.
CYuubinDlg::CYuubinDlg(CWnd* parent) : postal::CYuubinDialog(postal::kEstimateVariant, parent) {
  char buf[260] = {};
  m_systemFolder = GetPathIni(buf);
}

void RunPostalLookup(CDialog& dlg) {
  auto text = [&](int id) {
    char buf[256] = {};
    dlg.GetDlgItemText(id, buf, sizeof buf);
    return std::string(buf);
  };
  CYuubinDlg yuubin(&dlg);
  yuubin.m_yubin = text(IDC_AT_POST);
  yuubin.m_ken = text(IDC_AT_KEN);
  yuubin.m_shi = text(IDC_AT_CITY);
  yuubin.m_chou = text(IDC_AT_TOWN);
  if (yuubin.DoModal() != IDOK) return;
  dlg.SetDlgItemText(IDC_AT_POST, yuubin.m_yubin.c_str());
  // Any OK returns the postal code, but the address parts only with m_paste 1.
  if (yuubin.m_paste == 1) {
    dlg.SetDlgItemText(IDC_AT_KEN, yuubin.m_ken.c_str());
    dlg.SetDlgItemText(IDC_AT_CITY, yuubin.m_shi.c_str());
    dlg.SetDlgItemText(IDC_AT_TOWN, yuubin.m_chou.c_str());
  }
}
