// The 在中 stamp's controls of the address dialogs and the state they keep.
#include "addressprint/adressdlg.h"
#include "addressprint/zaichuu.h"
#include "plat/controls.h"
#include "plat/messages.h"

namespace addressprint {

namespace {
// Null when the dialog has no such control or it is no combo box, so callers test the result and
// fall back to kind 0.
CComboBox* KindList(CWnd* dlg) { return dynamic_cast<CComboBox*>(dlg->GetDlgItem(IDC_ADRESS_ZAIKIND)); }
void Enable(CWnd* dlg, int id, bool on) {
  if (CWnd* w = dlg->GetDlgItem(id)) w->EnableWindow(on);
}
}  // namespace

void CAdressDlgBase::LoadZaichuu() {
  CComboBox* kinds = KindList(this);
  // Filled only while empty, so a second load does not list the names twice. The list index is
  // later taken as the kind, hence the ascending order.
  if (kinds && kinds->GetCount() == 0)
    for (int k = 0; k < kZaichuuKinds; ++k) kinds->AddString(ZaichuuKindName(k));
  // What the settings keep, less the terminator: longer text could never be read back.
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_ADRESS_ZAITEXT))) edit->LimitText(kZaichuuTextSize - 1);
  int on = 0, kind = 0;
  char text[kZaichuuTextSize] = {};
  ReadPrnZaichuu(VariantHistoryFile(*m_Variant), &on, &kind, text);
  if (on) {
    CheckDlgButton(IDC_ADRESS_ZAICHUU, BST_CHECKED);
    if (kinds) kinds->SetCurSel(ClampZaichuuKind(kind));
    SetDlgItemText(IDC_ADRESS_ZAITEXT, text);
  } else {
    CheckDlgButton(IDC_ADRESS_ZAICHUU, BST_UNCHECKED);
    Enable(this, IDC_ADRESS_ZAIKIND, false);
    Enable(this, IDC_ADRESS_ZAITEXT, false);
  }
  // Runs last, so the members take over what the controls now show.
  ReadZaichuu();
}

void CAdressDlgBase::ReadZaichuu() {
  // Without a window or the stamp's check box the members keep what the caller set.
  if (!m_hWnd || !GetDlgItem(IDC_ADRESS_ZAICHUU)) return;
  m_ZaichuuOn = IsDlgButtonChecked(IDC_ADRESS_ZAICHUU) == BST_CHECKED ? 1 : 0;
  if (m_ZaichuuOn) {
    const CComboBox* kinds = KindList(this);
    // GetCurSel gives -1 with nothing selected, so the index is clamped before it serves as a
    // kind.
    m_ZaichuuKind = ClampZaichuuKind(kinds ? kinds->GetCurSel() : 0);
    char text[kZaichuuTextSize + 156] = {};
    GetDlgItemText(IDC_ADRESS_ZAITEXT, text, sizeof text);
    m_ZaichuuText = text;
    // Kinds up to 3 are framed: 3 gives 1, 4 gives 0.
    m_ZaichuuFramed = m_ZaichuuKind <= 3 ? 1 : 0;
  } else {
    m_ZaichuuFramed = 0;
    m_ZaichuuText.clear();
  }
}

void CAdressDlgBase::SaveZaichuu() {
  ReadZaichuu();
  if (m_ZaichuuOn) {
    WritePrnZaichuu(VariantHistoryFile(*m_Variant), 1, m_ZaichuuKind, m_ZaichuuText.c_str());
  } else {
    // Off keeps the kind shown and leaves every stored text as it was.
    const CComboBox* kinds = KindList(this);
    // The kind is taken from the list because ReadZaichuu leaves m_ZaichuuKind alone while the
    // stamp is off.
    WritePrnZaichuu(VariantHistoryFile(*m_Variant), 0, ClampZaichuuKind(kinds ? kinds->GetCurSel() : 0), "");
  }
}

// True means the id belongs to the stamp, even for a notification that changes nothing; false
// leaves the command to the caller.
bool CAdressDlgBase::OnZaichuuCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_ADRESS_ZAICHUU: {
      const bool on = IsDlgButtonChecked(IDC_ADRESS_ZAICHUU) == BST_CHECKED;
      Enable(this, IDC_ADRESS_ZAIKIND, on);
      Enable(this, IDC_ADRESS_ZAITEXT, on);
      break;
    }
    case IDC_ADRESS_ZAIKIND: {
      if (code != CBN_SELCHANGE) return true;
      const CComboBox* kinds = KindList(this);
      char text[kZaichuuKindTextSize] = {};
      // Another kind brings its own stored text, which replaces whatever the edit held.
      ReadZaichuuText(VariantHistoryFile(*m_Variant), ClampZaichuuKind(kinds ? kinds->GetCurSel() : 0), text);
      SetDlgItemText(IDC_ADRESS_ZAITEXT, text);
      break;
    }
    case IDC_ADRESS_ZAITEXT:
      if (code != EN_CHANGE) return true;
      break;
    default: return false;
  }
  ReadZaichuu();
  // Posted, not sent: the redraw comes after this handler has returned, with the members already
  // up to date.
  if (m_hWnd) PostMessage(WM_COMMAND, kRedrawCommand, 0);
  return true;
}

}  // namespace addressprint
