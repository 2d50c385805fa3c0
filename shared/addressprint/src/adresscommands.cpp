// The commands both address dialogs handle alike.
#include <string>

#include "addressprint/adressdlg.h"
#include "addressprint/dialogs.h"
#include "addressprint/previewwnd.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "rovena3/rovena3.h"
#include "tirnel3/settings_print.h"

namespace addressprint {

namespace {

// Carries out the commands of an address dialog and keeps its preview window in step with them.
// OnCommand offers a command to the 在中 stamp handler first, then picks by id, and what it does not
// know goes on to CDialog. A changed memo or a zoom reset posts kRedrawCommand, which reads the
// stamp and the layout again before the preview is invalidated. The preview pointer is null until
// CreatePreview has run, so the code that touches it tests it first.
const char* const kFuutouNames[kFuutouKinds] = {
    "長形1号", "長形2号", "長形3号", "長形40号", "長形4号", "角形0号", "角形1号",
    "角形2号", "角形3号", "角形4号", "角形5号", "角形6号", "角形7号", "角形8号",
};

enum : int { IDC_PRINT = 148, IDC_POSITION = 233, IDC_PRINTER = 263, IDC_MEMO = 105 };

}  // namespace

void CAdressDlgBase::CreatePreview() {
  if (m_Preview || !m_hWnd) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(&client);
  int left = 0;
  if (CWnd* image = GetDlgItem(m_Variant->idImage)) {
    RECT r;
    image->GetWindowRect(&r);
    // The marker's right edge, in dialog coordinates, is where the preview begins; without a
    // marker it begins at 0.
    ScreenToClient(&r);
    left = r.right;
    image->ShowWindow(SW_HIDE);
  }
  m_Preview = new CAdressPreviewWnd(this);
  RECT area{left, 0, client.right, client.bottom};
  m_Preview->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, area, this, IDC_ADRESS_PREVIEW);
  RECT inside{0, 0, 0, 0};
  m_Preview->GetClientRect(&inside);
  m_Preview->m_ClientW = inside.right;
  m_Preview->m_ClientH = inside.bottom;
}

// At zoom 2 the command goes back to the whole page; otherwise it toggles m_Armed, so a second
// press takes the first one back.
void CAdressDlgBase::OnZoomCommand() {
  if (!m_Preview) return;
  if (m_Preview->m_Zoom == 2) {
    m_Preview->Reset();
    if (m_hWnd) PostMessage(WM_COMMAND, kRedrawCommand, 0);
  } else {
    m_Preview->m_Armed = m_Preview->m_Armed ? 0 : 1;
  }
}

void CAdressDlgBase::OnFuutouPosition() {
  // Kinds count from 1 and kFuutouNames from 0, so this check keeps the subscript below in the
  // table: kind 1 reads entry 0.
  if (m_FuutouKind < 1 || m_FuutouKind > kFuutouKinds) {
    MessageBox(m_hWnd, "封筒種別を選択して下さい。", "封筒種別", MB_OK);
    return;
  }
  CFuutouPosDlg dlg(this, *m_Variant);
  dlg.m_Tate = IsFuutouTate() ? 1 : 0;
  dlg.m_Caption = std::string(kFuutouNames[m_FuutouKind - 1]) + (dlg.m_Tate ? "(縦型)" : "(横型)");
  dlg.m_PageCode = GetFuutouLayut(m_FuutouKind, 1);
  dlg.DoModal();
  // Read again whichever way the dialog was closed, as the dialog's result is not looked at.
  m_FuutouPaper = GetFuutouPaperSizeIni();
}

void CAdressDlgBase::ShowFuutouNotice() {
  if (!m_ShowNotice) return;
  CFuutouChuuiDlg dlg(this, *m_Variant);
  dlg.DoModal();
  if (dlg.m_Show == 0) VariantSetFuutouChuui(*m_Variant, 1);
  m_ShowNotice = 0;
}

void CAdressDlgBase::OnPrinterChoice() {
  CPrnSelDlg dlg(this, *m_Variant);
  dlg.m_PrinterSlot = m_PrinterSlot;
  if (dlg.DoModal() == IDOK) m_PrinterSlot = dlg.m_PrinterSlot;
}

void CAdressDlgBase::OnMemo() {
  CMemoSetDlg dlg(this, *m_Variant);
  for (int i = 0; i < kMemoCount; ++i) dlg.m_Memo[i] = m_Memo[i];
  if (dlg.DoModal() != IDOK) return;
  for (int i = 0; i < kMemoCount; ++i) m_Memo[i] = dlg.m_Memo[i];
  PostMessage(WM_COMMAND, kRedrawCommand, 0);
}

void CAdressDlgBase::ShowMaximised() {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  wp.ptMaxPosition = POINT{0, 0};
  wp.showCmd = SW_SHOWMAXIMIZED;
  wp.rcNormalPosition = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SetWindowPlacement(&wp);
}

void CAdressDlgBase::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_Preview || !m_Preview->m_hWnd || cx <= 0 || cy <= 0) return;
  RECT r{0, 0, 0, 0};
  m_Preview->GetWindowRect(&r);
  ScreenToClient(&r);
  // The left edge stays and the width takes the rest: with left 300, cx 800 gives 500, while cx
  // 200 gives 0 instead of a negative width.
  m_Preview->MoveWindow(r.left, 0, cx - r.left > 0 ? cx - r.left : 0, cy);
  m_Preview->Invalidate();
}

BOOL CAdressDlgBase::OnCommand(UINT id, UINT code) {
  if (OnZaichuuCommand(id, code)) return TRUE;
  switch (id) {
    case kRedrawCommand: {
      ReadZaichuu();
      const int r = ReadPageLayout();
      // 0 is also the answer for an envelope whose kind is not chosen yet, so it redraws without
      // the message.
      if (r == 0 || r == 1) {
        if (m_Preview && m_Preview->m_hWnd) m_Preview->Invalidate();
      } else {
        MessageBox(m_hWnd, "形式ﾌｧｲﾙがありません。", "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONERROR);
      }
      return TRUE;
    }
    case IDC_ADRESS_ZOOM: OnZoomCommand(); return TRUE;
    case IDC_PRINT: OnPrint(); return TRUE;
    case IDC_POSITION: OnFuutouPosition(); return TRUE;
    case IDC_PRINTER: OnPrinterChoice(); return TRUE;
    case IDC_MEMO: OnMemo(); return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

}  // namespace addressprint
