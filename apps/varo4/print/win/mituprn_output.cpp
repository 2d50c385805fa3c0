// The print dialog's file output, its hand-off to the spreadsheet forms and its envelope,
// postcard and address-label exchanges.
#include <string>
#include <vector>

#include "fuutoudlgs.h"
#include "fuutouids.h"
#include "mituprndlg.h"
#include "output.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/window.h"
#include "prnids.h"
#include "statementsource.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "varo4ini.h"

namespace {

// Remembers the current folder and puts it back.
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() { GetCurrentDirectory(sizeof folder_, folder_); }
  // Runs on every way out of the scope, so an early return such as the cancel in ChooseOutputFile
  // also restores the folder.
  ~KeepCurrentFolder() { SetCurrentDirectory(folder_); }
  // A copy would restore the folder a second time, at the end of its own life.
  KeepCurrentFolder(const KeepCurrentFolder&) = delete;
  KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

 private:
  char folder_[1024] = {};
};

}  // namespace

// ---- file output --------------------------------------------------------------------------------
int CMituPrnDlg::ChooseOutputFile(std::string* path) {
  // The result is 1 when no file output is wanted, 2 when a name was chosen and 3 when the user
  // cancelled. The path is written only for 2.
  if (!Checked(IDC_MP_TOFILE)) return 1;
  KeepCurrentFolder keep;
  std::string kouji, kenmei;
  // A batch takes the names stored for the current statement instead of the edits; an index out of
  // range falls back to the edits.
  if (m_Batch && m_MituCur >= 0 && m_MituCur < kMaxMitu) {
    kouji = m_Koujimei[m_MituCur];
    kenmei = m_Kenmei[m_MituCur];
  } else {
    kouji = EditText(IDC_MP_KOUJI);
    kenmei = EditText(IDC_MP_KENMEI);
  }
  const std::string proposed = ProposedOutputName(plat::SjisCut(kouji, 119), plat::SjisCut(kenmei, 59));
  // A new name must be accepted: only its folder has to exist.
  CFileDialog dlg(FALSE, "csv", proposed.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, ".csv|*.csv|.txt|*.txt|",
                  this);
  if (dlg.DoModal() != IDOK) return 3;
  std::string chosen = (const char*)dlg.GetPathName();
  // The call may change the name, so the user is told which one will be used.
  if (MakeUniqueFileName(&chosen) == 1) {
    const std::string text = "ﾌｧｲﾙ名は" + chosen + "とします。";
    MessageBox(m_hWnd, text.c_str(), "印刷", MB_OK);
  }
  *path = chosen;
  return 2;
}

// The leading :: reaches the free function; without it the method would call itself without end.
int CMituPrnDlg::MakeUniqueFileName(std::string* path) { return ::MakeUniqueFileName(path); }

// The result is 2 even when writing fails; WriteStatementFile reports that to the user itself.
// With an empty hand-off folder the path is just the file name and nothing is written.
int CMituPrnDlg::WriteQvData(std::string* path) {
  std::string folder;
  {
    // The inner block ends before the writing, so the current folder is already back by then.
    KeepCurrentFolder keep;
    folder = HandoffFolder();
    if (!folder.empty()) mymkdir(folder.c_str());
  }
  *path = folder + kQvDataFile;
  if (!folder.empty()) WriteStatementFile(path->c_str());
  return 2;
}

int CMituPrnDlg::WriteQvSonota(std::string* path) {
  std::string folder;
  {
    KeepCurrentFolder keep;
    folder = HandoffFolder();
    if (!folder.empty()) mymkdir(folder.c_str());
  }
  *path = folder + kQvSonotaFile;
  if (!folder.empty()) WriteSpreadsheetExtraFile(path->c_str());
  return 2;
}

namespace {

// A hand-off file replaces the one before it only when it is complete; any other output
// file is created anew.
bool IsHandoffPath(const std::string& path) {
  const std::string folder = HandoffFolder();
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

}  // namespace

// Collects the head from the controls, then lets the source append its rows page by page. Without
// a source only the head is written. Returns 1, or 0 after a message.
int CMituPrnDlg::WriteStatementFile(const char* path) {
  StatementHead head;
  head.datePrinted = Checked(IDC_MP_DATE);
  head.dateCut = Checked(IDC_MP_DATECUT);
  if (head.datePrinted) {
    head.year = GetDateText(1);
    head.month = GetDateText(2);
    head.day = GetDateText(4);
    head.dateText = GetDateText(0);
  }
  head.mituNo = EditText(IDC_MP_NUMTEXT);
  if (Checked(1111)) head.customer = EditText(IDC_MP_TORIHIKI) + EditText(IDC_MP_KEISHOU);
  head.koujiOn = Checked(1113);
  head.kenmeiOn = Checked(1114);
  head.koujimei = EditText(IDC_MP_KOUJI);
  head.kenmei = EditText(IDC_MP_KENMEI);
  head.noAmount = Checked(IDC_MP_NOKINGAKU);
  // 5006 takes precedence over m_IsEstimate.
  head.docKind = Checked(5006) ? 3 : m_IsEstimate == 1 ? 1 : 2;
  StatementFileSource* src = m_StatementSource;
  if (src) {
    head.total = src->GrandTotal();
    head.hasStatic3 = src->Static3Text(&head.static3) ? 1 : 0;
  }
  const std::string text = StatementHeadText(head);

  const bool handoff = IsHandoffPath(path);
  const std::string target = path;
  // A hand-off file is built under a second name beside the target, so a reader does not meet a
  // half-written one.
  const std::string writePath = handoff ? target + ".tmp" : target;
  CStdioFile file;
  if (!file.Open(writePath.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeText)) {
    MessageBox(m_hWnd, "ﾌｧｲﾙ出力ｴﾗｰ1", "印刷", MB_OK);
    return 0;
  }
  bool ok = true;
  // Writing and closing can both throw, for instance on a full disk; catching here lets the
  // clean-up below still run.
  try {
    file.WriteString(text.c_str());
    if (src) {
      // The last page is included, and a page that does not load is skipped. The rows get the
      // final path, not the .tmp name.
      for (int p = src->FirstPage(); p <= src->LastPage(); ++p)
        if (src->LoadPage(p)) src->WritePageRows(&file, path);
    }
    file.Close();
  } catch (CFileException&) {
    ok = false;
  }
  if (src) src->Finish();
  if (handoff) {
    // Without the replace flag the move would fail whenever an earlier hand-off file exists. If it
    // fails, that earlier file stays and the temporary one is deleted.
    if (ok) ok = MoveFileEx(writePath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok) DeleteFile(writePath.c_str());
  }
  if (!ok) {
    MessageBox(m_hWnd, "ﾌｧｲﾙ出力ｴﾗｰ1", "印刷", MB_OK);
    return 0;
  }
  return 1;
}

int CMituPrnDlg::WriteSpreadsheetExtraFile(const char* path) {
  SpreadsheetExtra e;
  for (int i = 0; i < 8; ++i) {
    char buf[256] = {};
    e.company[i] = GetJishaInfoIni(i, buf, m_JishaName);
  }
  for (int i = 0; i < 14; ++i) e.remarks[i] = m_Bikou[i];
  for (int i = 0; i < 5; ++i) e.address[i] = m_AteAddr[i];
  e.postCode = m_AtePost;
  e.hasTax = m_SheetHasTax;
  if (e.hasTax) {
    CString caption;
    GetInsideTaxNameIni(&caption);
    e.taxCaption = (const char*)caption;
  }
  e.bushoOn = Checked(1112);
  e.busho = EditText(IDC_MP_BUSHO);
  const std::string text = SpreadsheetExtraText(e);
  if (m_StatementSource) m_StatementSource->Finish();
  bool ok;
  if (IsHandoffPath(path)) {
    // The && chain reaches Commit only after a complete write.
    plat::AtomicFile f(path, true);
    ok = f.ok() && f.Write(text.data(), text.size()) && f.Commit();
  } else {
    ok = WriteOutputText(path, text);
  }
  if (!ok) {
    MessageBox(m_hWnd, "ﾌｧｲﾙ出力ｴﾗｰ1", "印刷", MB_OK);
    return 0;
  }
  return 1;
}

namespace {

// The cost-statement and material-totals files: temp.txt that cannot be read is reported
// with its path and the writer's number, an output that cannot be created with number 1.
template <class Line, class Read, class Text>
int WriteTableFile(CMituPrnDlg& dlg, StatementFileSource* src, const char* path, const char* error, Read read,
                   Text text) {
  // Reads all rows into memory before the output is touched, so a read failure leaves an existing
  // file as it was.
  std::vector<Line> lines;
  // The null test comes first because read uses the source; past this block src is not null.
  if (!src || !read(src, &lines)) {
    const std::string msg = (src ? src->TempPath() : std::string("temp.txt")) + error;
    MessageBox(dlg.m_hWnd, msg.c_str(), "印刷", MB_OK);
    return 0;
  }
  if (!WriteOutputText(path, text(lines, GetOutputSeparator(path), src->FirstPage(), src->LastPage()))) {
    MessageBox(dlg.m_hWnd, "ﾌｧｲﾙ出力ｴﾗｰ1", "印刷", MB_OK);
    return 0;
  }
  return 1;
}

}  // namespace

// CostLine is named explicitly because no parameter of the template lets the compiler deduce it;
// the reader and text types are deduced.
int CMituPrnDlg::WriteCostStatementFile(const char* path) {
  return WriteTableFile<CostLine>(
      *this, m_StatementSource, path, "ﾌｧｲﾙ出力ｴﾗｰ2",
      [](StatementFileSource* s, std::vector<CostLine>* l) { return s->ReadCostLines(l); }, CostStatementText);
}

int CMituPrnDlg::WriteMaterialTotalsFile(const char* path) {
  return WriteTableFile<TotalsLine>(
      *this, m_StatementSource, path, "ﾌｧｲﾙ出力ｴﾗｰ3",
      [](StatementFileSource* s, std::vector<TotalsLine>* l) { return s->ReadTotalsLines(l); }, MaterialTotalsText);
}

// ---- the spreadsheet forms ----------------------------------------------------------------------
void CMituPrnDlg::RunExcelOutput() {
  const int group = GetLayoutGroup();
  char cwd[1024] = {};
  GetCurrentDirectory(sizeof cwd, cwd);
  // Set before WriteQvData, whose head takes its dateCut from this box.
  SetCheckOf(IDC_MP_DATECUT, 1);
  // Continuous printing widens the range to all pages, which must happen before the files are
  // written.
  if (Checked(IDC_MP_RENZOKU)) {
    m_AllPages = 1;
    ResetPageRange();
    PostPreview();
  }
  std::string path;
  WriteQvData(&path);
  WriteQvSonota(&path);

  const int kind = CheckedKind();
  if (kind == 5008) {
    MessageBox(m_hWnd, "原価計算書はエクセルに変換出来ません。", "確認", MB_OK);
    return;
  }
  ExcelFormInput in;
  in.folder = cwd;
  if (!in.folder.empty() && in.folder.back() != '\\') in.folder += '\\';
  in.kind = kind;
  in.hasFormB = m_HasExcelFormB;
  in.group = group;
  in.isEstimate = m_IsEstimate;
  in.formId = 0;
  for (int f : {5234, 5235, 5236, 5237})
    if (Checked(f)) in.formId = f;
  in.a4 = Checked(IDC_MP_A4);
  // Mode 0 of _access tests only that the file exists, not that it can be read.
  const std::string form = ExcelFormPath(in, [](const std::string& p) { return _access(p.c_str(), 0) == 0; });
  if (form.empty()) return;
  const HINSTANCE r = ShellExecute(m_hWnd, "open", form.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecute reports success by a value above 32; the result is not a real handle.
  if ((intptr_t)r <= 32)
    AfxMessageBox("エクセルがインストールされていないか、\n形式ファイルが存在しません。", MB_OK);
}

// ---- addressee, envelope and postcard exchanges ----------------------------------------------
namespace {

// Text 0 is the postal code, 1 to 5 the address parts, 6 and 7 the first customer and department,
// 8 and 9 telephone and fax. TakeAtena must mirror this order, as must kAtenaEdits.
template <class Dlg>
void GiveAtena(CMituPrnDlg& p, Dlg& d) {
  d.m_Texts[0] = p.m_AtePost;
  for (int i = 0; i < 5; ++i) d.m_Texts[1 + i] = p.m_AteAddr[i];
  d.m_Texts[6] = p.m_Torihikisaki[0];
  d.m_Texts[7] = p.m_Busho[0];
  d.m_Texts[8] = p.m_AteTel;
  d.m_Texts[9] = p.m_AteFax;
}
template <class Dlg>
void TakeAtena(CMituPrnDlg& p, const Dlg& d) {
  p.m_AtePost = d.m_Texts[0];
  for (int i = 0; i < 5; ++i) p.m_AteAddr[i] = d.m_Texts[1 + i];
  p.m_Torihikisaki[0] = d.m_Texts[6];
  p.m_Busho[0] = d.m_Texts[7];
  p.m_AteTel = d.m_Texts[8];
  p.m_AteFax = d.m_Texts[9];
}
ZaichuuState ZaichuuOf(const CMituPrnDlg& p) {
  ZaichuuState z;
  z.text = p.m_ZaichuuText;
  z.frame = p.m_ZaichuuFrame;
  z.on = p.m_ZaichuuOn;
  z.choice = p.m_ZaichuuChoice;
  return z;
}
void TakeZaichuu(CMituPrnDlg& p, const ZaichuuState& z) {
  p.m_ZaichuuText = z.text;
  p.m_ZaichuuFrame = z.frame;
  p.m_ZaichuuOn = z.on;
  p.m_ZaichuuChoice = z.choice;
}

// The dialog works on copies, so a cancel leaves the print dialog untouched. labels must not
// exceed the 14 entries of m_Flags.
template <class Dlg>
void RunSealExchange(CMituPrnDlg& p, int labels) {
  Dlg d(&p);
  GiveAtena(p, d);
  d.m_Zaichuu = ZaichuuOf(p);
  for (int i = 0; i < labels; ++i) d.m_Flags[i] = p.m_AtenaValues[i];
  if (d.DoModal() != IDOK) return;
  TakeAtena(p, d);
  TakeZaichuu(p, d.m_Zaichuu);
  for (int i = 0; i < labels; ++i) p.m_AtenaValues[i] = d.m_Flags[i];
}

}  // namespace

void CMituPrnDlg::EditSheetAtena() { RunSealExchange<CAdressSealDlg>(*this, 14); }
// Shares m_AtenaValues with the 14-label dialog but exchanges only the first 12, so entries 12 and
// 13 keep their values.
void CMituPrnDlg::EditSealAtena() { RunSealExchange<CAdressSeal12Dlg>(*this, 12); }

// TRUE means the click was handled here, even if the user cancelled; FALSE leaves the command to
// the caller.
BOOL CMituPrnDlg::OnOutputCommand(UINT id, UINT code) {
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case IDC_MP_EXCEL:
      RunExcelOutput();
      return TRUE;
    case 5010:
      CheckRadioButton(5234, 5237, 5234);
      if (CWnd* excel = GetDlgItem(IDC_MP_EXCEL)) excel->EnableWindow(FALSE);
      ChooseSealPositions();
      PostPreview();
      return TRUE;
    case 5011: {
      if (CWnd* excel = GetDlgItem(IDC_MP_EXCEL)) excel->EnableWindow(FALSE);
      // The answer is read however the notice was closed. The stored setting has the opposite
      // sense: m_FuutouNotice 0 goes with a stored 1.
      if (m_FuutouNotice == 1) {
        CFuutouNoticeDlg notice(this);
        notice.DoModal();
        if (notice.m_Show == 0) {
          m_FuutouNotice = 0;
          SetAddPrnFuutouChuui(1);
        }
      }
      CFuutouShubetuDlg d(this);
      d.m_Side = m_FuutouFace;
      d.m_Kind = m_FuutouKind;
      d.m_Form = Checked(5234) || Checked(5235) ? 1 : 0;
      GiveAtena(*this, d);
      d.m_Zaichuu = ZaichuuOf(*this);
      d.m_DeviceMode = m_PrnDeviceMode;
      d.m_PrinterSlot = m_PrinterSlot;
      // A cancel keeps the old envelope data, but the spreadsheet button stays disabled and a
      // dismissed notice stays dismissed.
      if (d.DoModal() != IDOK) return TRUE;
      m_FuutouFace = d.m_Side;
      m_FuutouKind = d.m_Kind;
      TakeAtena(*this, d);
      TakeZaichuu(*this, d.m_Zaichuu);
      m_PrnDeviceMode = d.m_DeviceMode;
      // The paper size returns through the settings, not a member of the dialog, so it is read
      // again before the preview is requested.
      m_FuutouPaper = GetFuutouPaperSizeIni();
      PostPreview();
      return TRUE;
    }
    case 5012: {
      if (CWnd* excel = GetDlgItem(IDC_MP_EXCEL)) excel->EnableWindow(FALSE);
      CHagakiDlg d(this);
      if (d.DoModal() != IDOK) return TRUE;
      m_HagakiSide = d.m_Side;
      PostPreview();
      return TRUE;
    }
    default:
      return FALSE;
  }
}
