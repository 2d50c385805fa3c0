/*
 * Points the shared lookup at the system folder named in the settings, and gives it prefecture
 * callbacks only on request.
 */
#include "yuubinsanshou.h"

#include <string>

#include "tirnel3/startup.h"
#include "varo5ini.h"

CYuubinSanshouDlg::CYuubinSanshouDlg(CWnd* parent) : postal::CYuubinDialog(postal::kLedgerVariant, parent) {
  char folder[260] = {};
  m_systemFolder = GetPathIni(folder);
}

void CYuubinSanshouDlg::RememberKen(bool on) {
  if (!on) {
    m_loadKen = nullptr;
    m_saveKen = nullptr;
    return;
  }
  // The string copies the text before the local buffer goes.
  m_loadKen = [] {
    char ken[64] = {};
    return std::string(GetYuubinKenV5(ken));
  };
  m_saveKen = [](const std::string& ken) { SetYuubinKenV5(ken.c_str()); };
}
