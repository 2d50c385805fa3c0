/*
 * Prints a stored layout as a sample page, or ticked address labels, through the renderer base
 * class the dialogs share. The layout dialog reads the layout into the renderer, takes the
 * envelope or the plain-page route, and both end in PrintSamplePage. The label dialogs turn their
 * check boxes into labels and draw one set of captions per ticked cell. The printer must be open
 * and paperRect final before SetPrintPaper hands the area to the renderer. Once the printer is
 * open, success and failure both lead to ClosePrinter.
 */
#include "printdlgs.h"

#include "formaterids.h"
#include "plat/msgbox.h"
#include "printids.h"
#include "waitcursor.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

namespace {

void ReadFolders(CString* symbolPath, CString* bmpFolder) {
  char buf[256] = "";
  *symbolPath = GetVeskoIni(buf, 1);
  *bmpFolder = GetBmpDrv();
}

// The renderer's paper from the print paper, for printing.
void SetPrintPaper(CLytPrnRender& r, const CString& symbolPath, const CString& bmpFolder) {
  double rect[4];
  // paperRect is read here, so a caller that shrinks it to an envelope or a label must do so
  // first.
  RectToDblRect(&r.paperRect, rect);
  r.SetDrawMode(2);
  r.SetPaperRect(rect, 1, symbolPath.c_str(), bmpFolder.c_str());
}

// Ends the page and the job; each failure is shown and the next step still runs.
bool EndJob(CDC& dc) {
  // Both results are stored before they are combined: with a direct && a failed EndPage would skip
  // EndDoc and leave the job open.
  const bool page = CLytPrnRender::JobStep(EndPage(dc.m_hDC), "EndPage ERR");
  const bool doc = CLytPrnRender::JobStep(EndDoc(dc.m_hDC), "EndDoc ERR");
  return page && doc;
}

}  // namespace

const unsigned kSeal14Ids[14] = {1035, 155, 156, 157, 158, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048};
// Position i is the check box of labels[i], and the right column starts at index rows_. Leaving
// out 1041 puts 1042 at index 6 here; in the table of 14 it stands at index 7.
const unsigned kSeal12Ids[12] = {1035, 155, 156, 157, 158, 1040, 1042, 1043, 1044, 1045, 1046, 1047};

// ---- 印刷 ---------------------------------------------------------------------------------------

CLayoutPrnDlg::CLayoutPrnDlg(const EditTarget& target, CWnd* parent)
    : CDialog(IDD_LAYOUT_PRN, parent), target_(target) {
  RegisterPrintResources();
}

BOOL CLayoutPrnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ReadFolders(&symbolPath, &bmpFolder);
  CheckRadioButton(IDC_PRN_A4, IDC_PRN_B5, IDC_PRN_A4);
  return TRUE;
}

int CLayoutPrnDlg::Orientation() const {
  return target_.orientCmd == ID_ORIENT_YOKO ? 2 : target_.orientCmd == ID_ORIENT_TATE ? 1 : 0;
}

int CLayoutPrnDlg::DocKind() const { return ToLayoutKey(target_).docKind; }

LayoutKey CLayoutPrnDlg::TargetKey() const {
  LayoutKey k = ToLayoutKey(target_);
  // A postcard prints its front layout, whichever side is edited.
  if (target_.pageCmd == ID_PAGE_HAGAKI) k.page = PAGE_HAGAKI_FRONT;
  // An envelope kind outside 1 to 14 selects page 0: kind 14 keeps its page, kind 15 does not.
  if (target_.pageCmd == ID_PAGE_FUUTOU && (target_.fuutouKind < 1 || target_.fuutouKind > 14)) k.page = 0;
  return k;
}

int CLayoutPrnDlg::ReadTargetLayout() {
  if (!IsTargetComplete(target_)) return 0;
  const LayoutKey k = TargetKey();
  return ReadLayoutFile(GetLayoutDrv().c_str(), &contentCount, contents, &sheet, k.group, k.orientation, k.page,
                        k.docKind, k.type, k.detail, GetExOptionIni(1), 0);
}

bool CLayoutPrnDlg::PrintPage(int paperCode) {
  DOCINFO info{};
  if (!OpenPrinter(&info, paperCode, Orientation(), -1)) return false;
  // A target without orientation (0) is measured like portrait, since every value but 2 passes 1.
  SetupPrintArea(Orientation() == 2 ? 2 : 1);
  return PrintSamplePage(info, 0);
}

bool CLayoutPrnDlg::PrintSamplePage(const DOCINFO& info, int shiftY) {
  // The job is named after the layout it prints: "レイアウト 見積A縦.lyt1".
  std::string name = "レイアウト";
  CString file;
  if (IsTargetComplete(target_)) {
    const LayoutKey k = TargetKey();
    if (GetLayoutFile(0, &file, k.group, k.orientation, k.page, k.docKind, k.type, k.detail, 1, GetExOptionIni(1)) ==
        1)
      name += std::string(" ") + (const char*)file;
  }
  // info is const, so a copy carries the name. It points into name, which must stay unchanged
  // until StartDoc has returned.
  DOCINFO named = info;
  named.lpszDocName = name.c_str();
  if (!JobStep(StartDoc(prnDC.m_hDC, &named), "StartDoc ERR")) {
    ClosePrinter();
    return false;
  }
  // A failure here is remembered in ok but does not return, so that the started job is still ended
  // and the printer closed.
  bool ok = JobStep(StartPage(prnDC.m_hDC), "StartPage ERR");
  prnDC.SetBkMode(TRANSPARENT);
  SetPrintPaper(*this, symbolPath, bmpFolder);
  DrawSamplePage(&prnDC, printOffsetX, printOffsetY + shiftY, DocKind());
  // EndJob stands left of && so that it runs even when ok is already false.
  ok = EndJob(prnDC) && ok;
  ClosePrinter();
  return ok;
}

bool CLayoutPrnDlg::PrintEnvelope() {
  const bool landscape = Orientation() == 2;
  if (landscape && userSizeOk != 1) {
    MessageBox(m_hWnd,
               "設定されているﾌﾟﾘﾝﾀが任意のｻｲｽﾞをｻﾎﾟｰﾄしていませんので、\n封筒横での印刷はできません。",
               "封筒印刷ｴﾗｰ", MB_OK | MB_ICONSTOP);
    return false;
  }
  DOCINFO info{};
  if (!OpenPrinter(&info, PRN_PAPER_A4, Orientation(), 1)) return false;
  SetupPrintArea(landscape ? 2 : 1);
  if (userSizeOk != 1) {
    // On A4 the envelope takes its own share of the page from the top-left corner.
    SIZE s{};
    EnvelopeSize(&s);
    // Sizes are in tenths of a millimetre, A4 being 2100 by 2970. A 1200 wide envelope on a 4800
    // dot page gets 4800 * 1200 / 2100 = 2742 dots. Landscape has already been refused here, so
    // the portrait divisors fit.
    paperRect.right = paperRect.right * s.cx / 2100;
    paperRect.bottom = paperRect.bottom * s.cy / 2970;
  }
  // An inch is 254 tenths of a millimetre: at 600 dpi a norisiro of 20 gives 12000 / 254 = 47
  // dots. Portrait envelopes are shifted down by this amount.
  const int flap = prnDC.GetDeviceCaps(LOGPIXELSY) * norisiro / 254;
  return PrintSamplePage(info, landscape ? 0 : flap);
}

void CLayoutPrnDlg::OnOK() {
  CFormaterWaitCursor wait;
  // Of the read results, -1 alone stops the print; the 0 of an incomplete target goes on.
  if (ReadTargetLayout() == -1) {
    MessageBox(m_hWnd, "System Err", "", MB_OK);
    return;
  }
  bool ok;
  if (target_.pageCmd == ID_PAGE_FUUTOU) {
    fuutouKind = target_.fuutouKind;
    fuutouSide = target_.fuutouSide;
    ok = PrintEnvelope();
  } else {
    ok = PrintPage(IsDlgButtonChecked(IDC_PRN_B5) ? PRN_PAPER_B5 : PRN_PAPER_A4);
  }
  if (!ok)
    MessageBox(m_hWnd,
               "印刷できません。ﾌﾟﾘﾝﾀが正しく接続されているか、基本設定でのﾌﾟﾘﾝﾀの構成が正しいかを確認してください。",
               "CreateDC ERR", MB_OK);
  EndDialog(IDOK);
}

// ---- 住所シール印刷 ------------------------------------------------------------------------------

CAdressSheetPrnBase::CAdressSheetPrnBase(UINT templateId, int rows, const unsigned* ids, int group, CWnd* parent)
    : CDialog(templateId, parent), rows_(rows), ids_(ids), group_(group) {
  RegisterPrintResources();
}

CAdressSheetPrnDlg::CAdressSheetPrnDlg(int group, CWnd* parent)
    : CAdressSheetPrnBase(IDD_ADRESS_PRN14, 7, kSeal14Ids, group, parent) {}

CAdressSheetPrn12Dlg::CAdressSheetPrn12Dlg(int group, CWnd* parent)
    : CAdressSheetPrnBase(IDD_ADRESS_PRN12, 6, kSeal12Ids, group, parent) {}

BOOL CAdressSheetPrnBase::OnInitDialog() {
  CDialog::OnInitDialog();
  ReadFolders(&symbolPath, &bmpFolder);
  for (int& l : labels) l = 0;
  return TRUE;
}

BOOL CAdressSheetPrnBase::OnCommand(UINT id, UINT code) {
  if (id == IDC_SEAL_LEFT_ALL || id == IDC_SEAL_RIGHT_ALL) {
    // With 6 rows the right column is ids_[6] to ids_[11]. These buttons tick boxes and never
    // clear one.
    const int first = id == IDC_SEAL_LEFT_ALL ? 0 : rows_;
    for (int r = 0; r < rows_; ++r) CheckDlgButton(ids_[first + r], BST_CHECKED);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CAdressSheetPrnBase::OnOK() {
  for (int i = 0; i < 2 * rows_; ++i) labels[i] = IsDlgButtonChecked(ids_[i]) ? 1 : 0;
  PrintLabels();
  EndDialog(IDOK);
}

void CAdressSheetPrnBase::PrintLabels() {
  CFormaterWaitCursor wait;
  int w = 0, h = 0, left = 0, right = 0, top = 0;
  GetAdressSheetAttrIni(rows_ == 7 ? 1 : 2, &w, &h, &left, &right, &top);
  DOCINFO info{};
  if (!OpenPrinter(&info, PRN_PAPER_A4, 1, -1)) return;
  SetupPrintArea(1);
  // The full page size is kept because paperRect is next cut down to a single label, while the
  // label positions still scale with the page.
  const int W = paperRect.right, H = paperRect.bottom;
  const int leftX = W * left / 2100, rightX = W * right / 2100;
  paperRect = RECT{0, 0, W * w / 2100, H * h / 2970};
  ReadAdressLayout(group_);
  SetPrintPaper(*this, symbolPath, bmpFolder);
  if (!JobStep(StartDoc(prnDC.m_hDC, &info), "StartDoc ERR")) {
    ClosePrinter();
    return;
  }
  JobStep(StartPage(prnDC.m_hDC), "StartPage ERR");
  prnDC.SetBkMode(TRANSPARENT);
  // With 7 rows, column 1 and row 2 read labels[9], the box 印刷２－３. Each top edge is worked out
  // from the page height anew, so rounding does not add up from row to row.
  for (int col = 0; col < 2; ++col)
    for (int r = 0; r < rows_; ++r)
      if (labels[col * rows_ + r])
        DrawCaptions(&prnDC, (col ? rightX : leftX) + printOffsetX, (h * r + top) * H / 2970 + printOffsetY);
  EndJob(prnDC);
  ClosePrinter();
}
