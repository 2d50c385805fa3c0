/*
 * Prints the material names of the chosen types as a single print job. PrintNames sets up the
 * printer, then the page, and then reads and prints type after type. While it runs, the stop hook
 * dispatches window messages, so button clicks arrive in the middle of the print. m_printing
 * therefore blocks a second start and keeps the dialog open, and m_stop carries the wish to stop
 * from the buttons to the hook.
 */
#include "dlg_zainameprn.h"

#include <cstring>
#include <string>

#include "lumbra3/lumbra3.h"
#include "plat/app.h"
#include "quenzini.h"
#include "tirnel3/doevent.h"
#include "tirnel3/ime.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_print.h"
#include "zaitoolids.h"

namespace {
std::string Name(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }
}  // namespace

// ---- 21003 ------------------------------------------------------------------------------------
CPrinterSelDlg::CPrinterSelDlg(CWnd* parent)
    : CPrnChooseDlg(parent, (RegisterZaiToolResources(), IDD_PRINTERSEL), IDC_PS_LIST) {
  m_FirstWhenUnlisted = true;
}

// ---- 1030 -------------------------------------------------------------------------------------
CZaiNamePrnDlg::CZaiNamePrnDlg(CWnd* parent) : CDialog((RegisterZaiToolResources(), IDD_ZAINAMEPRN), parent) {}

CZaiNamePrnDlg::~CZaiNamePrnDlg() { ReleasePrinter(); }

BOOL CZaiNamePrnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_types.size() > (size_t)kZaiKindMax) m_types.resize(kZaiKindMax);
  m_slot = GetStdPrnIni(-1);
  // A stored 1 means A4 and any other value B5. The cancel button writes 1 or 2 back.
  CheckRadioButton(IDC_NP_A4, IDC_NP_B5, GetNamePrnPaperIni() == 1 ? IDC_NP_A4 : IDC_NP_B5);
  SetDlgItemText(IDC_NP_GROUP, Name(m_group.name, sizeof m_group.name).c_str());
  SetDlgItemText(IDC_NP_TYPE, m_types.empty() ? "" : Name(m_types[0].name, sizeof m_types[0].name).c_str());
  m_stop = 0;
  return TRUE;
}

BOOL CZaiNamePrnDlg::OnCommand(UINT id, UINT code) {
  if ((id == IDC_NP_GROUP || id == IDC_NP_TYPE) && code == EN_SETFOCUS) {
    IMEopen(GetDlgItem((int)id)->m_hWnd, 1);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(id, code);
  switch (id) {
    case IDC_NP_STOP:
      // This is only a request. The hook in PrintTypePages picks it up and asks the user to
      // confirm.
      m_stop = 1;
      return TRUE;
    case IDC_NP_PRINT:
      OnOK();
      return TRUE;
    case IDC_NP_CANCEL:
      // Ending the dialog here would take the window away from the print loop that is still
      // running, so a cancel becomes a stop request.
      if (m_printing) {
        m_stop = 1;
        return TRUE;
      }
      SetNamePrnPaperIni(IsDlgButtonChecked(IDC_NP_A4) == BST_CHECKED ? 1 : 2);
      EndDialog(IDCANCEL);
      return TRUE;
    case IDC_NP_PRINTER:
      if (!m_printing) {
        CPrinterSelDlg sel(this);
        sel.m_PrinterSlot = m_slot;
        if (sel.DoModal() == IDOK) m_slot = sel.m_PrinterSlot;
      }
      return TRUE;
    default:
      return CDialog::OnCommand(id, code);
  }
}

void CZaiNamePrnDlg::OnOK() {
  // The stop hook can deliver another Enter or click on print during the job, which would
  // otherwise start a second one inside the first.
  if (m_printing) return;
  PrintNames();
  EndDialog(IDOK);
}

void CZaiNamePrnDlg::OnCancel() {
  if (m_printing) {
    m_stop = 1;
    return;
  }
  CDialog::OnCancel();
}

// Can be called at any time and more than once: the device context is detached before it is
// deleted, and the block pointer is cleared after it is freed.
void CZaiNamePrnDlg::ReleasePrinter() {
  if (m_dc.GetSafeHdc()) DeleteDC(m_dc.Detach());
  if (m_devBlock) GlobalFree(m_devBlock);
  m_devBlock = nullptr;
}

bool CZaiNamePrnDlg::SetUpPrinter() {
  ReleasePrinter();
  char printer[256] = {};
  GetPrnDrvIni(m_slot, printer, 0);
  if (GetPrintDev(&m_devBlock, printer) != 1) {
    // Cleared so that a later ReleasePrinter does not free a block that was not obtained.
    m_devBlock = nullptr;
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません", "", MB_OK);
    return false;
  }
  // In the Windows device mode, orientation 2 is landscape, paper 9 is A4 and 13 is B5. Both must
  // be set before MakePrnDC, which builds the device context from this block.
  SetPrnDevOrientation(m_devBlock, 2);
  SetPrnDevPaper(m_devBlock, IsDlgButtonChecked(IDC_NP_B5) == BST_CHECKED ? 13 : 9);
  GetPrnDrvIni(m_slot, printer, 0);
  HDC hdc = MakePrnDC(m_devBlock, printer);
  if (!hdc) {
    // Without a device context nothing can be printed: one message, not one per step.
    ReleasePrinter();
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません", "", MB_OK);
    return false;
  }
  m_dc.Attach(hdc);
  return true;
}

// Needs the device context that SetUpPrinter attached, as all sizes come from it in device units.
void CZaiNamePrnDlg::SetUpPage() {
  int mx = 1, my = 1;
  GetPrnMergeIni(m_slot, &mx, &my, 2);
  m_page.offX = NamePrnOffset(mx, m_dc.GetDeviceCaps(PHYSICALOFFSETX));
  m_page.offY = NamePrnOffset(my, m_dc.GetDeviceCaps(PHYSICALOFFSETY));
  m_page.W = m_dc.GetDeviceCaps(PHYSICALWIDTH);
  m_page.H = m_dc.GetDeviceCaps(PHYSICALHEIGHT);
}

bool CZaiNamePrnDlg::PrintTypePages(const ZaiKindRec& type, const ZaiItemRec* items, int count) {
  NamePrnHooks hooks;
  // Returns true only when a stop was requested and the user confirms it. Answering No clears the
  // request, and the print goes on.
  hooks.stop = [this] {
    DoEvent(m_hWnd);
    if (!m_stop) return false;
    if (MessageBox(m_hWnd, "印刷を中止してもいいですか", "中止", MB_YESNO | MB_ICONWARNING) == IDYES) return true;
    m_stop = 0;
    return false;
  };
  hooks.error = [this](const char* text) { MessageBox(m_hWnd, text, "", MB_OK); };
  return PrintNamePrnType(&m_dc, m_page, Name(m_group.name, sizeof m_group.name).c_str(),
                          Name(type.name, sizeof type.name).c_str(), items, count, hooks);
}

void CZaiNamePrnDlg::PrintNames() {
  m_stop = 0;
  if (!SetUpPrinter()) return;
  SetUpPage();
  // Set before the first message can be dispatched by the stop hook, and cleared only after the
  // job is closed.
  m_printing = true;
  CWaitCursor wait;
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = "材料名称一覧";   // what the job holds names its file
  // A job that did not start prints nothing.
  if (m_dc.StartDoc(&info) <= 0) {
    MessageBox(m_hWnd, "StartDoc ERR", "", MB_OK);
  } else {
    std::vector<ZaiItemRec> items(kZaiItemMax);
    for (const ZaiKindRec& type : m_types) {
      // The buffer is shared by all types, so it is cleared each time. Otherwise a type with 3
      // names could carry records of an earlier one with 10.
      for (ZaiItemRec& r : items) r = ZaiItemRec{};
      int n = GetZaiMst3(items.data(), m_group.fileNo, m_group.groupCode, type.kindCode, nullptr, m_trade, m_kind);
      if (n < 0) n = 0;
      SetDlgItemText(IDC_NP_TYPE, Name(type.name, sizeof type.name).c_str());
      // A false result skips the remaining types but still reaches EndDoc, so every job that was
      // started is also closed.
      if (!PrintTypePages(type, items.data(), n)) break;
    }
    if (m_dc.EndDoc() <= 0) MessageBox(m_hWnd, "EndDoc ERR", "", MB_OK);
  }
  m_printing = false;
  ReleasePrinter();
}

int RunZaiNamePrintDialog(CWnd* editor, int trade, int kind, int groupIndex, int typeIndex) {
  std::vector<ZaiGroupRec> groups(kZaiGroupMax);
  const int ng = GetZaiMst1(groups.data(), trade, kind);
  // This also covers a failed read: with a negative ng every index is rejected. The type index is
  // tested the same way below.
  if (groupIndex < 0 || groupIndex >= ng) return -1;
  std::vector<ZaiKindRec> kinds(kZaiKindMax);
  const int nk = GetZaiMst2_1(kinds.data(), groups[groupIndex].groupCode, nullptr, trade, kind);
  if (typeIndex < 0 || typeIndex >= nk) return -1;
  CZaiNamePrnDlg dlg(editor);
  dlg.m_group = groups[groupIndex];
  dlg.m_types.assign(1, kinds[typeIndex]);
  dlg.m_trade = trade;
  dlg.m_kind = kind;
  return (int)dlg.DoModal();
}
