/*
 * Runs the postal-code dialog for a customer form: the form's four edits are read into the dialog,
 * and after 了解 the code goes back into edit 158, while prefecture, city and town follow only if
 * the dialog set m_paste.
 */
#include "yuubinref.h"

#include "plat/window.h"
#include "tirnel3/startup.h"
#include "varo3ini.h"

CYuubinRefDlg::CYuubinRefDlg(int mode, CWnd* parent)
    : postal::CYuubinDialog(postal::kCabinetVariant, parent), m_mode(mode) {
  char buf[260] = {};
  m_systemFolder = GetPathIni(buf);
  // Any other mode leaves both hooks as the base class set them.
  if (mode == 1) {
    m_loadKen = [] {
      char ken[64] = {};
      return std::string(GetYubinKenV3(ken));
    };
    m_saveKen = [](const std::string& ken) { SetYubinKenV3(ken.c_str()); };
  }
}

int RunYuubinRef(CWnd* form, int mode) {
  auto text = [&](int id) {
    char buf[256] = {};
    form->GetDlgItemText(id, buf, sizeof buf);
    return std::string(buf);
  };
  CYuubinRefDlg dlg(mode, form);
  dlg.m_ken = text(202);
  dlg.m_shi = text(198);
  dlg.m_chou = text(199);
  dlg.m_yubin = text(158);
  if (dlg.DoModal() != IDOK) return 0;
  form->SetDlgItemText(158, dlg.m_yubin.c_str());
  if (dlg.m_paste) {
    form->SetDlgItemText(202, dlg.m_ken.c_str());
    form->SetDlgItemText(198, dlg.m_shi.c_str());
    form->SetDlgItemText(199, dlg.m_chou.c_str());
  }
  return 1;
}
