/*
 * Prints or saves a table of the records in a customer's drawer. PrintList sets up the printer,
 * stores the page size and offsets in members and then has DrawFrame and DrawRow fill each page.
 * Both draw through X, Y and Text, which turn page fractions into device units, so m_PageW,
 * m_PageH and the offsets must be set before either is called on another device. The device
 * context and mode block belong to the dialog and are given back by Release. WriteFile needs none
 * of this and works from the records alone.
 */
#include "koujilistdlg.h"

#include "addressprint/dialogs.h"
#include "addressprint/adressdlg.h"
#include "addressprint/placement.h"
#include "adresslists.h"
#include "listpages.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "lumbra3/lumbra3.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/resources.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"
#include "varo3ini.h"

using cabinet::FieldText;

namespace {

using plat::DlgItem;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;

const DlgItem kItems[] = {
    {plat::CTL_BUTTON, -1, "用紙", 8, 4, 120, 30, BS_GROUPBOX | WS_GROUP},
    {plat::CTL_BUTTON, IDC_KL_B5, "Ｂ５", 18, 16, 40, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, IDC_KL_A4, "Ａ４", 68, 16, 40, 10, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_KL_START, "開始", 136, 6, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, IDC_KL_FILE, "ﾌｧｲﾙへ", 136, 24, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, IDC_KL_PRINTER, "ﾌﾟﾘﾝﾀ", 8, 42, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, IDC_KL_END, "終了", 136, 42, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, IDC_KL_BUTTON1, "Button1", 68, 42, 50, 14, BS_PUSHBUTTON | WS_GROUP},
};

const plat::DialogTemplate kDialogs[] = {
    {IDD_KOUJILIST, "工事項目一覧印刷", "ＭＳ ゴシック", 9, 194, 62, kModal, kItems, plat::CountOf(kItems)},
};

// The table: row height and top in page fractions (7.5 and 40 of 257 mm).
const double kRowH = 7.5 / 257;
// The header takes the first row height and the 25 records the next ones, so the table ends at 40
// + 26 * 7.5 = 235 mm of 257, leaving the strip down to 241 mm for the page number.
const double kTop = 40.0 / 257;
const int kRowsPerPage = 25;

struct Column {
  double left, width;
};
// Each column starts where the one before it ends, as fractions of the page width. The last ends
// at 0.8441656 + 0.0935776 = 0.9377432, which is kRight; a changed width means moving every column
// after it.
const Column kCols[9] = {
    {16.0 / 182, 13.0 / 182}, {0.1593407, 0.1984436}, {0.3577842, 0.1867704},
    {0.5445547, 0.0778210},   {0.6223757, 0.0389105}, {0.6612862, 0.0389105},
    {0.7001967, 0.0583658},   {0.7585624, 0.0856031}, {0.8441656, 0.0935776},
};
const double kRight = 241.0 / 257;

}  // namespace

void RegisterKoujiListResources() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }

CKoujiListPrnDlg::CKoujiListPrnDlg(CWnd* parent) : CDialog(IDD_KOUJILIST, parent) { RegisterKoujiListResources(); }

CKoujiListPrnDlg::~CKoujiListPrnDlg() { Release(); }

// A drawer set by the caller takes precedence, and the open cabinet is only the fallback; DataKind
// follows the same rule with 0 as unset. A caller that sets one should set the other to match.
const cabinet::HikBlock& CKoujiListPrnDlg::Hik() const { return m_Hik ? *m_Hik : Cabinet().hik; }
int CKoujiListPrnDlg::DataKind() const { return m_DataKind ? m_DataKind : Cabinet().dataKind; }

BOOL CKoujiListPrnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // This replaces any slot set before the dialog opened. A printer chosen later with the printer
  // button lasts only as long as this dialog.
  m_PrinterSlot = GetStdPrnIni(-1);
  CheckRadioButton(IDC_KL_B5, IDC_KL_A4, GetPrnIchiranV3() == 1 ? IDC_KL_A4 : IDC_KL_B5);
  if (CWnd* b = GetDlgItem(IDC_KL_BUTTON1)) b->ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CKoujiListPrnDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_KL_END:
      // The paper choice is written back here, as 1 for A4 and 2 for B5, matching the test in
      // OnInitDialog. Starting a print uses the choice without storing it.
      SetPrnIchiranV3(IsDlgButtonChecked(IDC_KL_A4) == BST_CHECKED ? 1 : 2);
      EndDialog(IDOK);
      return TRUE;
    case IDC_KL_START:
      PrintList();
      EndDialog(IDOK);
      return TRUE;
    case IDC_KL_FILE: WriteFile(); return TRUE;
    case IDC_KL_PRINTER: {
      addressprint::CPrnSelDlg dlg(this, addressprint::Varo3Variant());
      dlg.m_PrinterSlot = m_PrinterSlot;
      if (dlg.DoModal() == IDOK) m_PrinterSlot = dlg.m_PrinterSlot;
      return TRUE;
    }
    case IDC_KL_BUTTON1: return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

void CKoujiListPrnDlg::Release() {
  // Detach empties the CDC first, so its destructor does not delete the same handle again. With
  // both handles cleared, Release may run repeatedly, as it does around PrintList and in the
  // destructor.
  if (HDC dc = m_PrnDC.Detach()) DeleteDC(dc);
  if (m_DevMode) GlobalFree(m_DevMode);
  m_DevMode = nullptr;
}

void CKoujiListPrnDlg::Text(CDC* dc, const char* text, double left, double width, double top, double bottom, int flags,
                            int lineMode, int size, bool number) {
  RECT box;
  box.left = X(left);
  box.top = Y(top);
  // The page offset is already in left and top, so only the scaled width and height are added.
  box.right = box.left + (int)(width * m_PageW);
  box.bottom = box.top + (int)((bottom - top) * m_PageH);
  // size is in tenths of the box height: a row 175 units high with size 7 gives 7 * 175 / 10 =
  // 122.
  DrawListText(dc, text, box, flags, lineMode, size * (box.bottom - box.top) / 10, number);
}

void CKoujiListPrnDlg::DrawFrame(CDC* dc, int pageNo) {
  const bool seikyuu = DataKind() == 2;
  const std::string title =
      crt_format(seikyuu ? "%s：請求工事項目一覧" : "%s：見積工事項目一覧", m_CustomerName.c_str());
  Text(dc, title.c_str(), 15.0 / 182, 197.0 / 182, 25.0 / 257, 32.0 / 257, 36, 1, 10);
  const char* const heads[9] = {seikyuu ? "請求No" : "見積No", "工    事    名", "件          名", "作成日", "単価種",
                                "印刷", "工事種", "労務費", seikyuu ? "請求額" : "見積額"};
  for (int c = 0; c < 9; ++c) Text(dc, heads[c], kCols[c].left, kCols[c].width, kTop, kTop + kRowH, 37, 1, 7);
  // 27 rules enclose 26 bands, the header and 25 records. The full grid is drawn even when the
  // page holds fewer records.
  for (int i = 0; i <= 26; ++i) {
    dc->MoveTo(X(kCols[0].left), Y(kTop + i * kRowH));
    dc->LineTo(X(kRight), Y(kTop + i * kRowH));
  }
  for (int c = 0; c <= 9; ++c) {
    const double x = c < 9 ? kCols[c].left : kRight;
    dc->MoveTo(X(x), Y(kTop));
    dc->LineTo(X(x), Y(kTop + 26 * kRowH));
  }
  Text(dc, crt_format("P-%2d", pageNo).c_str(), 160.0 / 182, 180.0 / 182, kTop + 26 * kRowH, 241.0 / 257, 36, 1, 10);
}

void CKoujiListPrnDlg::DrawRow(CDC* dc, int row, const cabinet::HikRecord& r) {
  // Row 0 is the header band, so records use rows 1 to 25.
  const double top = kTop + row * kRowH, bottom = kTop + (row + 1) * kRowH;
  char kind[64] = {};
  GetTankaKindName(kind, r.kind);
  const std::string kouji = (r.flag == 2 ? "*" : "") + FieldText(r.kouji);
  // The format rounds to a whole number before the text is grouped for display, so 1234.6 is
  // printed from 1235.
  const std::string roumu = KanmaFormat_2(crt_format("%.0lf", r.roumu1).c_str());
  const std::string amount = KanmaFormat_2(crt_format("%.0lf", r.kingaku).c_str());
  struct Cell {
    std::string text;
    int flags, lineMode;
    bool number;
  };
  const Cell cells[] = {
      {FieldText(r.mituNo), 36, 1, false}, {kouji, 36, 0, false},    {FieldText(r.kenmei), 36, 0, false},
      {FieldText(r.date), 37, 1, false},   {kind, 37, 1, false},     {r.printed ? "済" : "未", 37, 1, false},
      {"", 0, 1, false},                   {roumu, 38, 1, true},     {amount, 38, 1, true},
  };
  for (int c = 0; c < 9; ++c) {
    // The empty entry keeps cells in step with kCols; removing it would shift the last two
    // columns.
    if (c == 6) continue;  // 工事種: a column without content
    Text(dc, cells[c].text.c_str(), kCols[c].left, kCols[c].width, top, bottom, cells[c].flags, cells[c].lineMode, 7,
         cells[c].number);
  }
}

bool CKoujiListPrnDlg::PrintList() {
  Release();
  char printer[256] = {};
  GetPrnDrvIni(m_PrinterSlot, printer, 0);
  HDC hdc = nullptr;
  if (GetPrintDev(&m_DevMode, printer) == 1) {
    SetPrnDevOrientation(m_DevMode, 2);
    SetPrnDevPaper(m_DevMode, IsDlgButtonChecked(IDC_KL_B5) == BST_CHECKED ? 13 : 9);
    hdc = MakePrnDC(m_DevMode, printer);
  } else {
    // After a failed call the handle is dropped, so that Release does not pass it to GlobalFree.
    m_DevMode = nullptr;
  }
  if (!hdc) {
    Release();
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません", nullptr, MB_OK);
    return false;
  }
  m_PrnDC.Attach(hdc);
  // The offsets of the printer the list goes to.
  int mx = 1, my = 1;
  GetPrnMergeIni(m_PrinterSlot, &mx, &my, 2);
  m_OffsetX = addressprint::PrnMergeOffset(mx, m_PrnDC.GetDeviceCaps(PHYSICALOFFSETX));
  m_OffsetY = addressprint::PrnMergeOffset(my, m_PrnDC.GetDeviceCaps(PHYSICALOFFSETY));
  // The physical size covers the whole sheet including its unprintable margins, so the fractions
  // refer to the paper edge; the offsets computed above shift the drawing to the device origin.
  m_PageW = m_PrnDC.GetDeviceCaps(PHYSICALWIDTH);
  m_PageH = m_PrnDC.GetDeviceCaps(PHYSICALHEIGHT);
  // The job is named after the list and its customer.
  std::string docName = "工事一覧";
  if (!m_CustomerName.empty()) docName += " " + m_CustomerName;
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = docName.c_str();
  bool ok = StartDoc(m_PrnDC.m_hDC, &di) > 0;
  if (!ok) {
    // Nothing more goes to a document that did not start.
    MessageBox(m_hWnd, "StartDoc ERR", nullptr, MB_OK);
  } else {
    const cabinet::HikBlock& hik = Hik();
    int j = 0;
    bool open = false;
    // j counts only records with a nonzero flag, so gaps in the drawer leave no blank rows. The
    // record at j = 25 opens page 25 / 25 + 1 = 2 and is drawn in row 1.
    for (const cabinet::HikRecord& r : hik.rec) {
      if (r.flag == 0) continue;
      if (j % kRowsPerPage == 0) {
        if (StartPage(m_PrnDC.m_hDC) <= 0) {
          MessageBox(m_hWnd, "StartPage ERR", nullptr, MB_OK);
          ok = false;
          break;
        }
        open = true;
        DrawFrame(&m_PrnDC, j / kRowsPerPage + 1);
      }
      DrawRow(&m_PrnDC, j % kRowsPerPage + 1, r);
      if (j % kRowsPerPage == kRowsPerPage - 1) {
        // Cleared before EndPage is tried, so the page is not ended a second time after the loop.
        open = false;
        if (EndPage(m_PrnDC.m_hDC) <= 0) {
          MessageBox(m_hWnd, "EndPage ERR", nullptr, MB_OK);
          ok = false;
          break;
        }
      }
      ++j;
    }
    // Ends a partly filled last page. With 30 records the second page holds 5 and is closed here;
    // with exactly 25 the loop has already closed it and no blank page follows.
    if (ok && open && EndPage(m_PrnDC.m_hDC) <= 0) {
      MessageBox(m_hWnd, "EndPage ERR", nullptr, MB_OK);
      ok = false;
    }
    if (!ok) {
      // After a failed page the whole job is cancelled instead of being completed with EndDoc.
      AbortDoc(m_PrnDC.m_hDC);
    } else if (EndDoc(m_PrnDC.m_hDC) <= 0) {
      MessageBox(m_hWnd, "EndDoc ERR", nullptr, MB_OK);
      ok = false;
    }
  }
  Release();
  return ok;
}

bool CKoujiListPrnDlg::WriteFile() {
  // The text is built before the save dialog appears, and the callback hands over the same text
  // whatever number it is given.
  const std::string text = KoujiListFileText(Hik());
  return addressprint::SaveListFileAs(this, m_CustomerName.c_str(), 0, [&](int, std::string* out) {
    *out = text;
    return true;
  });
}
