/*
 * Offers import, export and printing of layout files. For import and export the dialog only
 * records the choice in resultCode and closes; CFormaterView::OnMyKeishiki then does the work on
 * the view's model. Printing runs inside the dialog instead, on its own contents read from the
 * personal file, so the layout being edited is not involved. The print fills in placeholders from
 * a sign and two sets of numbers made for that run.
 */
#include "mykeishikidlg.h"

#include <cstring>
#include <ctime>
#include <memory>

#include "canvasedit.h"
#include "formaterapp.h"
#include "formaterview.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "printids.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"

namespace {
constexpr const char* kPersonalFile = "私のﾚｲｱｳﾄ.lyt";
constexpr const char* kCaption = "私の形式ﾌｧｲﾙ";
}  // namespace

CMyKeishikiDlg::CMyKeishikiDlg(CWnd* parent) : CDialog(IDD_MY_KEISHIKI, parent) {
  RegisterPrintResources();
  char buf[256] = "";
  symbolPath = GetVeskoIni(buf, 1);
  bmpFolder = GetBmpDrv();
}

BOOL CMyKeishikiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

// Each of the three buttons ends the dialog with IDOK, as OnOK does, so resultCode and not the
// result of DoModal tells them apart.
BOOL CMyKeishikiDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_MY_READ: resultCode = 1; EndDialog(IDOK); return TRUE;
    case IDC_MY_WRITE: resultCode = 2; EndDialog(IDOK); return TRUE;
    case IDC_MY_PRINT:
      PrintPersonal();
      resultCode = 3;
      EndDialog(IDOK);
      return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

void CMyKeishikiDlg::OnOK() {
  resultCode = 0;
  EndDialog(IDOK);
}

void CMyKeishikiDlg::DrawPersonalPage(CDC* dc, int x, int y) {
  const int n = ContentsInUse();
  for (int i = 0; i < n; ++i) {
    const LytContent& c = contents[i];
    if (std::strcmp(c.key.c_str(), "STATIC") == 0) {
      // A text may resolve to a sign, a number or neither; an empty part is not drawn. Contents
      // with other keys reach DrawShape, which draws only lines, rectangles and pictures.
      const PlaceholderText p = ResolvePlaceholder(c.text.c_str(), sign, upperNums, lowerNums);
      if (!p.sign.empty()) DrawText(dc, c, p.sign.c_str(), x, y);
      if (!p.number.empty()) DrawText(dc, c, p.number.c_str(), x, y);
    } else {
      DrawShape(dc, c, x, y);
    }
  }
}

void CMyKeishikiDlg::PrintPersonal() {
  // Cleared first, so a missing file prints an empty page rather than the contents of an earlier
  // run.
  contentCount = 0;
  if (FILE* f = plat::fopen((std::string(GetLayoutDrv().c_str()) + kPersonalFile).c_str(), "r")) {
    // A read that fails part way may have raised the count, so it is set back to 0.
    if (ReadLayoutFileContents(f, &contentCount, contents, LYT_MAX_CONTENTS) != 1) contentCount = 0;
    fclose(f);
  }
  upperDigits = (int)GetDlgItemInt(IDC_MY_UPPER, nullptr, TRUE);
  lowerDigits = (int)GetDlgItemInt(IDC_MY_LOWER, nullptr, TRUE);
  // Plus is tested first, and 0 stands for neither button.
  sign = IsDlgButtonChecked(IDC_MY_PLUS) ? IDC_MY_PLUS : IsDlgButtonChecked(IDC_MY_MINUS) ? IDC_MY_MINUS : 0;
  crt_srand((unsigned)time(nullptr));
  MakeNumberSet(upperDigits, upperNums);
  MakeNumberSet(lowerDigits, lowerNums);
  // Works on both sets, so they must be filled by now. With any other sign they stay as made.
  if (sign == IDC_MY_MINUS) OrderPairs(upperNums, lowerNums);
  DOCINFO info{};
  // Envelope mode -1 makes the paper code count. On failure OpenPrinter has already shown its
  // message, so nothing more is said here.
  if (!OpenPrinter(&info, IsDlgButtonChecked(IDC_MY_B5) ? PRN_PAPER_B5 : PRN_PAPER_A4, 1, -1)) return;
  SetupPrintArea(1);
  // Without a started document there is no job to draw into or end, so the printer is released at
  // once.
  if (!JobStep(StartDoc(prnDC.m_hDC, &info), "StartDoc ERR")) {
    ClosePrinter();
    return;
  }
  JobStep(StartPage(prnDC.m_hDC), "StartPage ERR");
  prnDC.SetBkMode(TRANSPARENT);
  double rect[4];
  // paperRect is filled by SetupPrintArea, so this must come after it. The renderer takes the
  // paper in doubles.
  RectToDblRect(&paperRect, rect);
  SetDrawMode(2);
  SetPaperRect(rect, 1, symbolPath.c_str(), bmpFolder.c_str());
  DrawPersonalPage(&prnDC, printOffsetX, printOffsetY);
  JobStep(EndPage(prnDC.m_hDC), "EndPage ERR");
  JobStep(EndDoc(prnDC.m_hDC), "EndDoc ERR");
  ClosePrinter();
}

// ---- The view's side -----------------------------------------------------------------------------

void CFormaterView::OnMyKeishiki() {
  CMyKeishikiDlg dlg(this);
  dlg.DoModal();
  if (dlg.resultCode == 1)
    ImportContents();
  else if (dlg.resultCode == 2)
    ExportContents();
}

void CFormaterView::ExportContents() {
  CFileDialog dlg(FALSE, "lyt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
  if (dlg.DoModal() != IDOK) return;
  LayoutModel& m = Model();
  plat::AtomicFile out(dlg.GetPathName().c_str(), true);
  // The chain stops at the first failure, so Commit is reached only after a complete write. One
  // message serves all three failures.
  if (!out.ok() || WriteLayoutFileContents(out.stream(), m.count, m.contents) != 1 || !out.Commit())
    MessageBox(m_hWnd, "ファイルを書けません。", kCaption, MB_OK | MB_ICONSTOP);
}

void CFormaterView::ImportContents() {
  CFileDialog dlg(TRUE, "lyt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
  if (dlg.DoModal() != IDOK) return;
  // Read aside first: a file that cannot be read changes nothing.
  std::unique_ptr<LytContent[]> read(new LytContent[LYT_MAX_CONTENTS]);
  int count = 0, r = 0;
  if (FILE* f = plat::fopen(dlg.GetPathName().c_str(), "r")) {
    r = ReadLayoutFileContents(f, &count, read.get(), LYT_MAX_CONTENTS);
    fclose(f);
  }
  // r stays 0 when the file cannot be opened, so that case ends here too.
  if (r != 1) {
    MessageBox(m_hWnd, "ファイルを読めません。", kCaption, MB_OK | MB_ICONSTOP);
    return;
  }
  LayoutModel& m = Model();
  for (int i = 0; i < count; ++i) ContentsCopy(&m.contents[i], &read[i]);
  // The slots behind the new contents are reset so that none of the old layout remains. With a
  // count of 12, slots 0 to 11 are copied and those from 12 on are emptied.
  for (int i = count; i < LYT_MAX_CONTENTS; ++i) m.contents[i] = LytContent();
  m.count = count;
  // Marks, the current index and the undo steps belong to the replaced contents, so all are
  // dropped; the import itself cannot be undone. The frame and screen rectangles are recalculated
  // before the tracker is placed.
  m.ClearMarks();
  RecalcPaperFrame();
  UpdateAllScreenRects();
  m.current = -1;
  m.ClearUndo();
  PlaceTracker();
  Invalidate();
}
