// Printing an address page: the printer's device mode for the page kind, the envelope's
// place on its paper, and the jobs of 印刷.
#include <cstring>
#include <string>
#include <vector>

#include "addressprint/adressdlg.h"
#include "addressprint/listfile.h"
#include "addressprint/previewwnd.h"
#include "lumbra3/lumbra3.h"
#include "plat/crt.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "rovena3/rovena3.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"

namespace addressprint {

namespace {

// What a job prints, as its document name says it (the PDF printer's file and title).
const char* KindDocName(int kind) {
  // Prints the dialog's current page, or writes a list to a file instead. OnPrint calls
  // RunPrintJob, which picks the job by page kind. A printing job runs in a fixed order:
  // PrepareAdressPrinter builds the device mode and the DC, SetPrinterOffsets reads the page from
  // that DC, StartJob and PageJob draw through DrawPage, and ReleaseAdressPrinter frees both.
  // m_PageRect is shared with the preview, so a job has to set it before its first page.
  switch (kind) {
    case kKindSeal: return "住所ｼｰﾙ";
    case kKindFuutou: return "封筒";
    case kKindHagaki: return "はがき";
    case kKindTorihiki: return "取引一覧";
    case kKindMitu: return "見積一覧";
    default: return "宛名印刷";
  }
}

// The papers the driver offers, as code and size. The count is cut to the 512 entries of the
// buffers, and a count of 0 or less gives an empty list.
std::vector<FuutouPaper> DriverPapers(const char* printer) {
  std::vector<WORD> codes(512);
  std::vector<POINT> sizes(512);
  int n = GetPrnEnvEnable(printer, codes.data(), nullptr, sizes.data());
  if (n > 512) n = 512;
  std::vector<FuutouPaper> out;
  for (int i = 0; i < n; ++i) out.push_back(FuutouPaper{codes[(size_t)i], (int)sizes[(size_t)i].x, (int)sizes[(size_t)i].y});
  return out;
}

}  // namespace

// ---- Printer set-up ---------------------------------------------------------------------------
int CAdressDlgBase::GetAdressOrientation() const { return AdressOrientation(m_Kind, m_Writing, InsertSwitch()); }
int CAdressDlgBase::GetFuutouWriting() const { return FuutouWriting(m_Kind, m_Writing, InsertSwitch()); }
int CAdressDlgBase::GetAdressPaperCode() const { return AdressPaperCode(m_Kind, m_ListB5); }

// The envelope's shift on its paper in tenths of a millimetre, which PrintFuutou turns into dots.
// With m_ShiftFlag set the stored margin settings are not read. Note the two codings of tate:
// orientation is 1 or 2, the settings' direction 1 or 0.
void CAdressDlgBase::CalcFuutouOffset(int tate, int pageCode, int width, int length, int* x, int* y) const {
  FuutouMarginInput in;
  in.shiftPrint = m_ShiftFlag;
  in.orientation = tate ? 1 : 2;
  in.width = width;
  in.height = length;
  in.paperCode = m_FuutouPaper;
  if (!m_ShiftFlag) {
    const int direction = tate ? 1 : 0;
    in.marginType = GetFuutouMergenTypeIni(direction, pageCode);
    in.insertPos = GetFuutouMergenInsPosIni(direction, pageCode);
    in.printPos = GetFuutouMergenPrnPosIni(direction, pageCode);
    GetFuutouMergenIni(direction, pageCode, in.stored);
  }
  FuutouMargin(in, x, y);
}

// Returns 1 with m_PrnDevBlock and m_PrnDC held, to be given back by ReleaseAdressPrinter, or 0
// after a message with neither held. What an earlier call left is released first.
int CAdressDlgBase::PrepareAdressPrinter() {
  ReleaseAdressPrinter();
  char printer[256] = {};
  GetPrnDrvIni(m_PrinterSlot, printer, 0);
  if (GetPrintDev(&m_PrnDevBlock, printer) != 1) {
    m_PrnDevBlock = nullptr;
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません。", "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONSTOP);
    return 0;
  }
  SetPrnDevColor(m_PrnDevBlock, m_UserColor == 1 ? 2 : 1);
  SetPrnDevOrientation(m_PrnDevBlock, GetAdressOrientation());
  if (m_Kind == kKindFuutou) {
    // An envelope's paper comes from one of three places: the paper set by the user, the layout
    // library's code of the kind, or the best match among the driver's own papers. A match with
    // code 0 leaves the device mode's paper as it is.
    if (!m_DeviceDependent) {
      SetPrnDevPaper(m_PrnDevBlock, FuutouPaperCode(m_FuutouPaper));
    } else if (m_Variant->deviceFuutouByWinCode) {
      SetPrnDevPaper(m_PrnDevBlock, GetFuutouWinCode(m_FuutouKind));
    } else {
      const DevicePaperChoice c = ChooseDeviceFuutouPaper(m_FuutouKind, DriverPapers(printer));
      if (c.code) {
        SetPrnDevPaper(m_PrnDevBlock, c.code);
        if (c.explicitSize) SetPrnDevPaperSize2(m_PrnDevBlock, 0, c.length, c.width, c.code);
      }
    }
  } else if (m_Kind == kKindHagaki) {
    const int code = ChooseHagakiPaper(DriverPapers(printer));
    if (code) SetPrnDevPaper(m_PrnDevBlock, code);
  } else if (IsListKind(m_Kind)) {
    // Replaces the orientation set above: lists use 2 whatever the writing direction.
    SetPrnDevOrientation(m_PrnDevBlock, 2);
    SetPrnDevPaper(m_PrnDevBlock, GetAdressPaperCode());
  } else {
    SetPrnDevPaper(m_PrnDevBlock, GetAdressPaperCode());
  }
  // The DC is made last, because it takes its settings from the device mode as it stands at this
  // moment.
  HDC dc = MakePrnDC(m_PrnDevBlock, printer);
  if (!dc) {
    ReleaseAdressPrinter();
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません。", "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONSTOP);
    return 0;
  }
  m_PrnDC.Attach(dc);
  std::memset(&m_DocInfo, 0, sizeof m_DocInfo);
  m_DocInfo.cbSize = sizeof m_DocInfo;
  m_DocInfo.lpszDocName = KindDocName(m_Kind);
  return 1;
}

int CAdressDlgBase::ReleaseAdressPrinter() {
  // Detach comes before DeleteDC so that m_PrnDC does not keep a deleted handle. Both members end
  // up empty, so a further call, such as the destructor's, finds nothing to free.
  if (HDC dc = m_PrnDC.Detach()) DeleteDC(dc);
  if (m_PrnDevBlock) GlobalFree(m_PrnDevBlock);
  m_PrnDevBlock = nullptr;
  return 1;
}

// The offsets of the printer the job prints on.
void CAdressDlgBase::SetPrinterOffsets() {
  // Needs the DC of PrepareAdressPrinter. The page is the whole physical sheet, while a printer DC
  // has its origin at the corner of the printable area; the physical offsets given to
  // PrnMergeOffset are the distance between the two.
  int mx = 1, my = 1;
  GetPrnMergeIni(m_PrinterSlot, &mx, &my, IsFuutouTate() ? 1 : 2);
  m_PrnOffsetX = PrnMergeOffset(mx, m_PrnDC.GetDeviceCaps(PHYSICALOFFSETX));
  m_PrnOffsetY = PrnMergeOffset(my, m_PrnDC.GetDeviceCaps(PHYSICALOFFSETY));
  m_PageRect = RECT{0, 0, m_PrnDC.GetDeviceCaps(PHYSICALWIDTH), m_PrnDC.GetDeviceCaps(PHYSICALHEIGHT)};
  m_PageW = m_PageRect.right;
  m_PageH = m_PageRect.bottom;
}

// ---- Jobs -----------------------------------------------------------------------------------
bool CAdressDlgBase::JobCall(int result, const char* failure) {
  // The GDI job functions return a value above 0 on success.
  if (result > 0) return true;
  MessageBox(m_hWnd, failure, "", MB_OK);
  return false;
}

bool CAdressDlgBase::StartJob() { return JobCall(StartDoc(m_PrnDC.m_hDC, &m_DocInfo), "StartDoc ERR"); }

// One page; a page that could not be started or ended ends the document at once.
bool CAdressDlgBase::PageJob(int x, int y) {
  if (!JobCall(StartPage(m_PrnDC.m_hDC), "StartPage ERR")) {
    AbortDoc(m_PrnDC.m_hDC);
    return false;
  }
  DrawPage(2, &m_PrnDC, x, y);
  if (!JobCall(EndPage(m_PrnDC.m_hDC), "EndPage ERR")) {
    AbortDoc(m_PrnDC.m_hDC);
    return false;
  }
  return true;
}

bool CAdressDlgBase::PrintOnePage() {
  if (PrepareAdressPrinter() != 1) return false;
  SetPrinterOffsets();
  // The chain stops at the first failure: EndDoc is reached only after a good page, since PageJob
  // has already aborted the document otherwise. The release below runs in either case.
  const bool ok = StartJob() && PageJob(m_PrnOffsetX, m_PrnOffsetY) && JobCall(EndDoc(m_PrnDC.m_hDC), "EndDoc ERR");
  ReleaseAdressPrinter();
  return ok;
}

bool CAdressDlgBase::PrintFuutou() {
  if (m_FuutouKind < 1 || m_FuutouKind > kFuutouKinds) {
    MessageBox(m_hWnd, "封筒種別を選択して下さい。", "封筒種別", MB_OK);
    return false;
  }
  // Here the driver's sheet is taken as the envelope itself, so no scaling, margin or flap is
  // worked out.
  if (m_DeviceDependent) return PrintOnePage();
  const int orientationMode = InsertSwitch() ? 1 : 0;
  if (PrepareAdressPrinter() != 1) return false;
  const int dpiX = m_PrnDC.GetDeviceCaps(LOGPIXELSX), dpiY = m_PrnDC.GetDeviceCaps(LOGPIXELSY);
  SetPrinterOffsets();
  const int code = FuutouPageCode();
  SIZE size{0, 0};
  GetFuutouSize(code, &size);
  char name[16] = {};
  GetFuutouIniKey(code, name);
  const int flap = GetPrnFuutouNorisiroIni(name);
  int paperW = 0, paperL = 0;
  FuutouPaperSize(m_FuutouPaper, &paperW, &paperL);
  const int orientation = IsFuutouTate() ? 1 : 2;
  int right = m_PageRect.right, bottom = m_PageRect.bottom;
  // Goes in as the whole sheet and comes back fitted to the envelope. DrawPage hands m_PageRect to
  // SetPaperRect, so the result must be stored before PageJob.
  ScaleFuutouPage(&right, &bottom, orientation, (int)size.cx, (int)size.cy, paperW, paperL, orientationMode);
  m_PageRect.right = right;
  m_PageRect.bottom = bottom;
  // Lengths are in tenths of a millimetre, 254 to the inch. A flap of 300 at 600 dpi is 300 * 600
  // / 254 = 708 dots; dividing first would round 600 / 254 down to 2 and give 600.
  const int flapHeight = flap * dpiY / 254;
  int ox = 0, oy = 0;
  CalcFuutouOffset(IsFuutouTate() ? 1 : 0, GetFuutouLayut(m_FuutouKind, 1), (int)size.cx, (int)size.cy, &ox, &oy);
  ox = ox * dpiX / 254;
  oy = oy * dpiY / 254;
  // The flap moves the page down only in orientation 1.
  const int x = m_PrnOffsetX + ox, y = m_PrnOffsetY + (orientation == 1 ? flapHeight : 0) + oy;
  const bool ok = StartJob() && PageJob(x, y) && JobCall(EndDoc(m_PrnDC.m_hDC), "EndDoc ERR");
  ReleaseAdressPrinter();
  return ok;
}

bool CAdressDlgBase::PrintList() {
  if (m_ListToFile) return ListToFile();
  if (PrepareAdressPrinter() != 1) return false;
  SetPrinterOffsets();
  bool ok = StartJob();
  // The number of the last page, counted from 0 and printed too: 2 means three pages. Without the
  // hook page 0 alone is printed.
  const int last = m_ListHooks.lastPage ? m_ListHooks.lastPage(m_Kind) : 0;
  for (int p = 0; ok && p <= last; ++p) {
    // The drawPage hook is given no page number, so the page has to be set before PageJob draws.
    if (m_ListHooks.setPage) m_ListHooks.setPage(m_Kind, p);
    ok = PageJob(m_PrnOffsetX, m_PrnOffsetY);
  }
  if (ok) ok = JobCall(EndDoc(m_PrnDC.m_hDC), "EndDoc ERR");
  ReleaseAdressPrinter();
  return ok;
}

// True only when the file was written; a cancelled dialog is false like a failed write. The page
// callback supplies the text of each page from 0 to lastPage.
bool SaveListFileAs(CWnd* owner, const char* proposedName, int lastPage,
                    const std::function<bool(int page, std::string* out)>& page) {
  char cwd[1024] = {};
  // The file dialog can change the process's current folder, so it is noted here and put back at
  // the end.
  _getcwd(cwd, sizeof cwd);
  const HWND hwnd = owner ? owner->m_hWnd : nullptr;
  bool ok = false;
  // Only the folder must exist: a new name can be typed.
  // The default extension is the bare extension; the dialog puts the dot before it.
  CFileDialog dlg(FALSE, "csv", proposedName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, ".txt|*.txt|.csv|*.csv|", owner);
  if (dlg.DoModal() == IDOK) {
    bool renamed = false;
    // The path may differ from the one chosen, so the user is told the new name before anything is
    // written.
    const std::string path = UniqueListPath((const char*)dlg.GetPathName(), &renamed);
    if (renamed) MessageBox(hwnd, crt_format("ﾌｧｲﾙ名は%sとします。", path.c_str()).c_str(), "印刷", MB_OK);
    const int r = WriteListFile(path, lastPage, page);
    if (r == 0)
      MessageBox(hwnd, "他のｼｽﾃﾑで本データが開いています。\n本データを閉じてから操作を行って下さい。", "確認", MB_OK);
    else if (r < 0)
      MessageBox(hwnd, "ファイルの書き込みに失敗しました。", "印刷", MB_OK);
    ok = r == 1;
  }
  _chdir(cwd);
  return ok;
}

// Needs no printer. Without a writePage hook a page counts as written and its text is left as it
// came.
bool CAdressDlgBase::ListToFile() {
  const char* name = m_Kind == kKindTorihiki ? "取引一覧" : m_DataKind == 2 ? "請求一覧" : "見積一覧";
  const int last = m_ListHooks.lastPage ? m_ListHooks.lastPage(m_Kind) : 0;
  const int kind = m_Kind;
  return SaveListFileAs(this, name, last, [&](int p, std::string* out) {
    if (m_ListHooks.setPage) m_ListHooks.setPage(kind, p);
    return m_ListHooks.writePage ? m_ListHooks.writePage(kind, p, out) : true;
  });
}

bool CAdressDlgBase::RunPrintJob() {
  switch (m_Kind) {
    case kKindSeal:
    case kKindHagaki: return PrintOnePage();
    case kKindFuutou: return PrintFuutou();
    case kKindTorihiki:
    case kKindMitu: return PrintList();
    default: return false;
  }
}

void CAdressDlgBase::OnPrint() {
  // Taken once at the start, so the margins follow the key as it was when printing was asked for,
  // even if it is released during a message.
  m_ShiftFlag = IsShiftKeyDown();
  ReadZaichuu();
  int zoom = 1, sx = 0, sy = 0;
  // The preview is put at zoom 1 without scroll while the job runs, and gets its old view back
  // afterwards.
  if (m_Preview) {
    zoom = m_Preview->m_Zoom;
    sx = m_Preview->m_ScrollX;
    sy = m_Preview->m_ScrollY;
    m_Preview->m_Zoom = 1;
    m_Preview->m_ScrollX = m_Preview->m_ScrollY = 0;
  }
  HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  RunPrintJob();
  ::SetCursor(old);
  if (m_Preview) {
    m_Preview->m_Zoom = zoom;
    m_Preview->m_ScrollX = sx;
    m_Preview->m_ScrollY = sy;
  }
}

}  // namespace addressprint
