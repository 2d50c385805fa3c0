/*
 * Shows a small dialog for name, paper and printer, then prints the open ledger's entries as a
 * landscape table. PrintLedgerList refuses when no ledger is open; otherwise it fills the dialog's
 * public fields and runs it. OnInitDialog turns the entry block into m_list, which must be ready
 * before PrintList because it supplies both the page count and the rows. OnOK passes the choices
 * to PrintList, which owns the print job and calls DrawDaichouListPage for each page. The layout
 * boxes are thousandths of the physical sheet, so one set of boxes serves both paper sizes.
 */
#include "daichoulistprn.h"

#include <cstring>

#include "addressprint/dialogs.h"
#include "addressprint/placement.h"
#include "addressprint/variant.h"
#include "lumbra3/lumbra3.h"
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/cursor.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/printers.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_print.h"
#include "tanprecords.h"
#include "varo5adressvariant.h"
#include "varo5ini.h"
#include "varo5state.h"

namespace {

// The two paper ids must stay adjacent and in this order: OnInitDialog gives them to
// CheckRadioButton as the ends of its range.
enum : int { IDC_DL_NAME = 102, IDC_DL_A4 = 179, IDC_DL_B5 = 180, IDC_DL_PRINTER = 263 };

using plat::DlgItem;
const DlgItem kItems[] = {
    {plat::CTL_STATIC, -1, "台帳名：", 8, 10, 36, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_DL_NAME, nullptr, 46, 8, 150, 13, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_BUTTON, -1, "用紙ｻｲｽﾞ", 8, 28, 120, 28, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_DL_A4, "Ａ４", 18, 40, 44, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_DL_B5, "Ｂ５", 70, 40, 44, 12, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, IDC_DL_PRINTER, "ﾌﾟﾘﾝﾀ", 140, 34, 56, 15, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDOK, "印刷", 84, 64, 54, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "終了", 142, 64, 54, 15, BS_PUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kTemplates[] = {
    {IDD_DAICHOULISTPRN, "台帳内一覧の印刷", "ＭＳ ゴシック", 11, 204, 86,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT, kItems, plat::CountOf(kItems)},
};

void RegisterTemplates() { plat::RegisterDialogsOnce(kTemplates, plat::CountOf(kTemplates)); }

const char kNoDriver[] = "プリンタードライバーが正しくインストールされていません。";

// A box of thousandths as device units of the page, moved down by rows cell heights.
RECT DeviceBox(const ListBox& b, int physW, int physH, int offX, int offY, int rows = 0) {
  // Rows are added in thousandths, before scaling, so rounding does not build up down the page and
  // each row's bottom equals the next row's top. With top 100, height 30, rows 2 and physH 4960,
  // the box runs from 160 to 190 thousandths, or 793 to 942 units before offY.
  const int top = b.top + rows * b.height;
  return RECT{b.left * physW / 1000 + offX, top * physH / 1000 + offY, (b.left + b.width) * physW / 1000 + offX,
              (top + b.height) * physH / 1000 + offY};
}

void DrawBoxText(CDC* dc, const std::string& text, RECT box, int align, bool fitted, const char* face) {
  LOGFONT font{};
  // The letters take seven tenths of the box height: a box 50 units high gets a font height of 35.
  MakeLogFont(&font, face, (box.bottom - box.top) * 7 / 10, 0, 400, 0, 0, 0);
  DrawText2(dc, text.c_str(), &box, align | DT_VCENTER, 100, fitted ? 0 : 1, 0, &font, 0, 0);
}

}  // namespace

// Draws only; the caller must already have started the page and must end it afterwards.
void DrawDaichouListPage(CDC* dc, const DaichouList& list, int page, const std::string& title, int physW,
                         int physH, int offX, int offY) {
  auto box = [&](const ListBox& b, int rows = 0) { return DeviceBox(b, physW, physH, offX, offY, rows); };
  // Header: the title and the grand total on the first page only.
  if (page == 0) {
    DrawBoxText(dc, title, box(kDaichouTitleBox), kAlignLeft, false, "ＭＳ ゴシック");
    DrawBoxText(dc, DaichouTotalText(list.total), box(kDaichouTotalBox), kAlignLeft, false, "ＭＳ ゴシック");
  }
  DrawBoxText(dc, DaichouPageText(page + 1), box(kDaichouPageBox), kAlignLeft, false, "ＭＳ 明朝");
  // Rows.
  for (int r = 0; r < kDaichouRowsPerPage; ++r) {
    // Rows continue across pages: with 21 a page, row 4 of page 2 is entry 46. Past the last entry
    // the loop stops, and the grid below still shows the empty cells.
    const size_t index = (size_t)(page * kDaichouRowsPerPage + r);
    if (index >= list.rows.size()) break;
    const std::vector<std::string> texts = DaichouRowTexts(list.rows[index]);
    for (int c = 0; c < kDaichouColumns; ++c) {
      const DaichouColumn& col = kDaichouColumn[c];
      // A column's own box is its caption cell, so the first entry goes one cell lower, hence r +
      // 1.
      DrawBoxText(dc, texts[(size_t)c], box(col.box, r + 1), col.align, col.fitted, "ＭＳ 明朝");
    }
  }
  // The grid: the same on every page.
  const DaichouColumn& first = kDaichouColumn[0];
  const DaichouColumn& last = kDaichouColumn[kDaichouColumns - 1];
  // The line count includes both outer edges, so there is one cell fewer than lines. The first
  // column's top and height stand for the whole table; a column with other values would not sit on
  // the grid.
  const int cells = kDaichouGridLines - 1;
  const int top = first.box.top * physH / 1000 + offY;
  const int bottom = (first.box.top + cells * first.box.height) * physH / 1000 + offY;
  for (int c = 0; c <= kDaichouColumns; ++c) {
    // One more line than there are columns: the last pass has no column of its own and takes the
    // right edge of the last one.
    const int x = (c < kDaichouColumns ? kDaichouColumn[c].box.left : last.box.left + last.box.width) * physW / 1000 + offX;
    dc->MoveTo(x, top);
    dc->LineTo(x, bottom);
  }
  const int left = first.box.left * physW / 1000 + offX;
  const int right = (last.box.left + last.box.width) * physW / 1000 + offX;
  for (int i = 0; i < kDaichouGridLines; ++i) {
    // Scaled the same way as DeviceBox, so that the lines fall exactly on the edges of the row
    // boxes.
    const int y = (first.box.top + i * first.box.height) * physH / 1000 + offY;
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
  }
  // Captions.
  for (const DaichouColumn& col : kDaichouColumn)
    DrawBoxText(dc, col.caption, box(col.box), kAlignCentre, false, "ＭＳ ゴシック");
}

CDaichouListPrnDlg::CDaichouListPrnDlg(CWnd* parent) : CDialog(IDD_DAICHOULISTPRN, parent) { RegisterTemplates(); }

BOOL CDaichouListPrnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Overwrites any m_slot set before DoModal; only the printer button changes it after this.
  m_slot = GetStdPrnIni(-1);
  SetDlgItemText(IDC_DL_NAME, m_name.c_str());
  // Any stored value other than 1 selects B5.
  CheckRadioButton(IDC_DL_A4, IDC_DL_B5, GetDaichouListPaperV5() == 1 ? IDC_DL_A4 : IDC_DL_B5);
  if (m_entryBlock) {
    // The block is locked only while the rows are collected. It belongs to the caller and is not
    // freed here.
    if (auto* entries = static_cast<const TanpEntryRecord*>(GlobalLock(m_entryBlock))) {
      m_list = CollectDaichouList(entries);
      GlobalUnlock(m_entryBlock);
    }
  }
  return TRUE;
}

BOOL CDaichouListPrnDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_DL_NAME && code == EN_SETFOCUS) {
    if (CWnd* edit = GetDlgItem(IDC_DL_NAME)) IMEopen(edit->m_hWnd, 1);
    return TRUE;
  }
  if (id == IDC_DL_PRINTER) {
    addressprint::CPrnSelDlg dlg(this, Varo5AdressVariant());
    dlg.m_PrinterSlot = m_slot;
    // Cancelling the printer choice keeps the slot chosen before.
    if (dlg.DoModal() == IDOK) m_slot = dlg.m_PrinterSlot;
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CDaichouListPrnDlg::OnOK() {
  const bool a4 = IsDlgButtonChecked(IDC_DL_A4) == BST_CHECKED;
  // The paper is kept even when the print fails.
  SetDaichouListPaperV5(a4 ? 1 : 2);
  char name[256] = {};
  GetDlgItemText(IDC_DL_NAME, name, sizeof name);
  // PrintList reports its own failures, so its result is not used and the dialog closes with IDOK
  // either way.
  PrintList(a4, name);
  EndDialog(IDOK);
}

bool CDaichouListPrnDlg::PrintList(bool a4, const std::string& name) {
  char printer[256] = {};
  GetPrnDrvIni(m_slot, printer, 0);
  HGLOBAL devBlock = nullptr;
  if (GetPrintDev(&devBlock, printer) != 1) {
    MessageBox(m_hWnd, kNoDriver, "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONSTOP);
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません", "ｴﾗｰ", MB_OK);
    return false;
  }
  // Orientation 2 is landscape, paper 9 is A4 and 13 is B5 in the Windows device settings. Both
  // must be set before MakePrnDC, which builds the device context from this block.
  SetPrnDevOrientation(devBlock, 2);
  SetPrnDevPaper(devBlock, a4 ? 9 : 13);
  HDC hdc = MakePrnDC(devBlock, printer);
  if (!hdc) {
    // Without a device context there is no job to start: one message, not one per step.
    GlobalFree(devBlock);
    MessageBox(m_hWnd, kNoDriver, "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONSTOP);
    return false;
  }
  CWaitCursor wait;
  CDC dc;
  dc.Attach(hdc);
  // The offsets of the printer this list goes to.
  int mx = 1, my = 1;
  GetPrnMergeIni(m_slot, &mx, &my, 2);
  // Device coordinates start at the corner of the printable area, while the boxes are scaled to
  // the whole sheet, so the printer's unprintable margin has to enter the offsets.
  const int offX = addressprint::PrnMergeOffset(mx, dc.GetDeviceCaps(PHYSICALOFFSETX));
  const int offY = addressprint::PrnMergeOffset(my, dc.GetDeviceCaps(PHYSICALOFFSETY));
  const int physW = dc.GetDeviceCaps(PHYSICALWIDTH), physH = dc.GetDeviceCaps(PHYSICALHEIGHT);
  const std::string title = DaichouTitleText(m_kindWord, name);

  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title.c_str();   // the list's own title names the job
  bool ok = StartDoc(hdc, &info) > 0;
  if (!ok) {
    MessageBox(m_hWnd, "StartDoc ERR", "", MB_OK);
  } else {
    // A page failure leaves the loop but not the job: EndDoc below still closes what StartDoc
    // opened, and ok stays false.
    for (int p = 0; p < m_list.Pages(); ++p) {
      if (StartPage(hdc) <= 0) {
        MessageBox(m_hWnd, "StartPage ERR", "", MB_OK);
        ok = false;
        break;
      }
      DrawDaichouListPage(&dc, m_list, p, title, physW, physH, offX, offY);
      if (EndPage(hdc) <= 0) {
        MessageBox(m_hWnd, "EndPage ERR", "", MB_OK);
        ok = false;
        break;
      }
    }
    if (EndDoc(hdc) <= 0) {
      MessageBox(m_hWnd, "EndDoc ERR", "", MB_OK);
      ok = false;
    }
  }
  // Detach first, so that the CDC no longer holds the handle and it is deleted just once.
  DeleteDC(dc.Detach());
  GlobalFree(devBlock);
  return ok;
}

void PrintLedgerList(CWnd* screen) {
  const HWND owner = screen ? screen->m_hWnd : nullptr;
  const int L = Varo5().currentLedger;
  // The check also guards the ledgers[L] access below; a currentLedger of -1 means that none is
  // open.
  if (L < 0 || L >= TANP_LEDGERS) {
    MessageBox(owner, "印刷する台帳が選択されていません。", "印刷", MB_OK | MB_ICONWARNING);
    return;
  }
  char cwd[1024] = {};
  _getcwd(cwd, sizeof cwd);
  CDaichouListPrnDlg dlg(screen);
  {
    // The inner block releases the ledger lock before DoModal, so it is not held while the user
    // works in the dialog.
    LedgerLock ledgers;
    if (ledgers) {
      dlg.m_name = FieldText(ledgers[L].name);
      dlg.m_kindWord = ledgers[L].kind == 1 ? "請求書" : "見積書";
    }
  }
  dlg.m_entryBlock = Varo5().entryBlock;
  dlg.DoModal();
  _chdir(cwd);
}
