// The print jobs of the print dialog: the printer of the chosen slot set up for the print
// kind (colour, orientation, paper), one document of the kind's pages drawn through the
// dialog's page drawing, every failed printer call told, and a printed estimate marked in
// its drawer record or ledger entry.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/estimate.h"
#include "lumbra3/lumbra3.h"
#include "mituprndlg.h"
#include "plat/gdi.h"
#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/printers.h"
#include "prnids.h"
#include "rovena3/rovena3.h"
#include "ownrecord.h"
#include "startparam.h"
#include "tirnel3/format.h"
#include "tirnel3/ledger.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {
// What a print kind puts on paper, as a job's document name says it.
const char* KindDocName(int kind, int estimate) {
  // The kinds are the ids of the dialog's kind buttons. Only 5005 depends on the estimate flag,
  // and an unknown kind gets a general name.
  switch (kind) {
    case 5005: return estimate == 1 ? "見積書" : "請求書";
    case 5006: return "納品書";
    case 5007: return "表紙";
    case 5008: return "原価計算書";
    case 5009: return "材料集計表";
    case 5010: return "住所ｼｰﾙ";
    case 5011: return "封筒";
    case 5012: return "はがき";
    case 5013: return "条件書";
    default: return "印刷";
  }
}

// Removes plain spaces at both ends. A text of spaces alone becomes empty, which lets JobDocName
// leave that part out.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

std::string CMituPrnDlg::JobDocName() {
  std::string name = KindDocName(CheckedKind(), m_IsEstimate);
  const std::string no = Trimmed(EditText(IDC_MP_NUMTEXT)), kouji = Trimmed(EditText(IDC_MP_KOUJI));
  if (!no.empty()) name += " No." + no;
  if (!kouji.empty()) name += " " + kouji;
  return name;
}

// ---- set-up and release ------------------------------------------------------------------
int CMituPrnDlg::OpenJobPrinter(DOCINFO* info) {
  char printer[128] = {};
  GetPrnDrvIni(m_PrinterSlot, printer, 0);
  m_PrnDevBlock = nullptr;
  if (GetPrintDev(&m_PrnDevBlock, printer) != 1) {
    m_PrnDevBlock = nullptr;
    MessageBox(m_hWnd, "プリンタードライバーが正しくインストールされていません。", "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONERROR);
    return 0;
  }
  SetPrnDevColor(m_PrnDevBlock, m_ColorId2 == 1 ? 2 : 1);
  SetPrnDevOrientation(m_PrnDevBlock, GetPaperOrientation());
  const int kind = CheckedKind();
  if (kind == 5011) {
    // The sheet an envelope is laid out on. PrintEnvelopeSheet holds the matching sizes for the
    // same m_FuutouPaper values, so the two must agree.
    int code = m_FuutouPaper == 1 ? DMPAPER_B4 : m_FuutouPaper == 2 ? DMPAPER_A3 : DMPAPER_A4;
    if (m_PrnDeviceMode != 1) {
      SetPrnDevPaper(m_PrnDevBlock, code);
    } else {
      std::vector<WORD> codes(256);
      std::vector<POINT> sizes(256);
      // The lists have room for 256 papers, and the limit keeps the loop inside them whatever
      // count is reported.
      const int count = std::min(256, GetPrnEnvEnable(printer, codes.data(), nullptr, sizes.data()));
      // The last listed paper of the envelope's size wins.
      for (int i = 0; i < count; ++i) {
        const int w = sizes[i].x, l = sizes[i].y, c = codes[i];
        int skip = -1;
        bool match = false;
        // Sizes are in tenths of a millimetre, so 1200 by 2350 is an envelope of 120 by 235 mm.
        // The skip code is the standard Windows paper code for that size.
        switch (m_FuutouKind) {
          case 3: match = w == 1200 && l == 2350; skip = DMPAPER_JENV_CHOU3; break;
          case 5: match = w == 900 && l == 2050; skip = DMPAPER_JENV_CHOU4; break;
          case 4: match = w == 900 && l == 2250; break;
          case 8: match = w == 2400 && l == 3320; skip = DMPAPER_JENV_KAKU2; break;
          default: break;
        }
        if (!match) continue;
        SetPrnDevPaper(m_PrnDevBlock, c);
        // A standard code already stands for the size. Any other code of the same size also gets
        // its length and width written out; kind 4 has no skip code and so always does.
        if (c != skip) SetPrnDevPaperSize2(m_PrnDevBlock, 0, l, w, c);
      }
    }
  } else if (kind == 5012) {
    std::vector<WORD> codes(256);
    std::vector<POINT> sizes(256);
    const int count = std::min(256, GetPrnEnvEnable(printer, codes.data(), nullptr, sizes.data()));
    for (int i = 0; i < count; ++i) {
      SetPrnDevPaper(m_PrnDevBlock, DMPAPER_JAPANESE_POSTCARD);
      // The first listed paper of 100 by 148 mm replaces the standard postcard code and ends the
      // search.
      if (sizes[i].x == 1000 && sizes[i].y == 1480) {
        SetPrnDevPaper(m_PrnDevBlock, codes[i]);
        break;
      }
    }
  } else {
    SetPrnDevPaper(m_PrnDevBlock, GetPaperCode());
  }
  GetPrnDrvIni(m_PrinterSlot, printer, 0);
  // m_JobDC holds the context until ReleaseJobPrinter, and m_PrnDC only points at it.
  if (HDC dc = MakePrnDC(m_PrnDevBlock, printer)) {
    m_JobDC.Attach(dc);
    m_PrnDC = &m_JobDC;
  }
  std::memset(info, 0, sizeof *info);
  info->cbSize = sizeof *info;
  // The name is kept in a member because the info holds just a pointer to it, and the caller uses
  // that after this method has returned.
  m_JobDocName = JobDocName();
  info->lpszDocName = m_JobDocName.c_str();
  return 1;
}

// Undoes OpenJobPrinter. The context is detached before it is deleted, so m_JobDC keeps no dead
// handle, and the pointers are cleared, so a second call finds nothing to free.
void CMituPrnDlg::ReleaseJobPrinter() {
  if (HDC dc = m_JobDC.Detach()) DeleteDC(dc);
  m_PrnDC = nullptr;
  if (m_PrnDevBlock) GlobalFree(m_PrnDevBlock);
  m_PrnDevBlock = nullptr;
}

// When IsHakushi() holds, the page loops run once for each copy, whatever the end of the range.
int CMituPrnDlg::GetLastPrintPage() { return IsHakushi() ? m_PageFrom : m_PageTo; }

// Tells a failed printer call; 1 when the call went well.
int CMituPrnDlg::JobCall(int result, const char* failure) {
  // The spooler calls report success with a positive value. Nothing is released here: each caller
  // decides whether to stop.
  if (result > 0) return 1;
  MessageBox(m_hWnd, failure, nullptr, MB_OK);
  return 0;
}

// The printer's page, its offsets and the drawing rectangle.
static void JobGeometry(CMituPrnDlg& d) {
  // Needs the context from OpenJobPrinter. Both rectangles start as the whole printer page; the
  // envelope and label jobs then shrink m_PageRect and must copy it to m_DrawRect again.
  d.SetPrinterOffsets();
  d.m_PageRect[0] = 0;
  d.m_PageRect[1] = 0;
  d.m_PageRect[2] = d.m_PrnPageWidth;
  d.m_PageRect[3] = d.m_PrnPageHeight;
  std::memcpy(d.m_DrawRect, d.m_PageRect, sizeof d.m_DrawRect);
}

// ---- statements ---------------------------------------------------------------------------
void CMituPrnDlg::PrintStatement(int colour) {
  DOCINFO info;
  if (!OpenJobPrinter(&info)) return;
  // A document that could not be started prints nothing more.
  if (!JobCall(StartDoc(m_JobDC.m_hDC, &info), "StartDoc ERR")) {
    ReleaseJobPrinter();
    return;
  }
  JobGeometry(*this);
  // With the duplicate option on there are two passes, the first drawn with m_Hikae set and the
  // second with it cleared. The drawing reads the member, so its value is kept here and put back
  // on every way out after this point.
  const int hikae = m_Hikae;
  if (hikae == 1) m_Copies = 2;
  // A failed page ends the whole job, and the return skips the printed mark at the end.
  auto fail = [&](const char* what) {
    MessageBox(m_hWnd, what, nullptr, MB_OK);
    ReleaseJobPrinter();
    m_Hikae = hikae;
  };
  for (int copy = 0; copy < m_Copies; ++copy) {
    if (hikae == 1 && copy == 1) m_Hikae = 0;
    for (int p = m_PageFrom; p <= GetLastPrintPage(); ++p) {
      // The page number must be set before LoadPageLayout and DrawPage, which take no page
      // argument.
      m_CurPage = p;
      if (StartPage(m_JobDC.m_hDC) <= 0) return fail("StartPage ERR");
      LoadPageLayout();
      DrawPage(2, &m_JobDC, m_PrnOffsetX, m_PrnOffsetY, 1.0, colour);
      if (EndPage(m_JobDC.m_hDC) <= 0) return fail("EndPage ERR");
      // The answer is taken here; the estimate is printed whole before the batch ends.
      if (m_BatchWork) m_BatchWork->Step(nullptr, m_MituCur, m_MituCount);
    }
  }
  m_Hikae = hikae;
  if (!JobCall(EndDoc(m_JobDC.m_hDC), "EndDoc ERR")) {
    ReleaseJobPrinter();
    return;
  }
  ReleaseJobPrinter();
  // Reached only when every page and EndDoc went well, so a broken job is not marked. In a batch
  // the stem is the current estimate's, otherwise that of the estimate the program was started
  // with.
  MarkEstimatePrinted(m_MituCount > 0 ? m_MituStem[m_MituCur] : std::string(Varo4StartParam.mituStem));
}

// ---- cost statement, material totals ---------------------------------------------------
void CMituPrnDlg::PrintTablePages() {
  DOCINFO info;
  if (!OpenJobPrinter(&info)) return;
  if (!JobCall(StartDoc(m_JobDC.m_hDC, &info), "StartDoc ERR")) {
    ReleaseJobPrinter();
    return;
  }
  JobGeometry(*this);
  for (int copy = 0; copy < m_Copies; ++copy)
    for (int p = m_PageFrom; p <= GetLastPrintPage(); ++p) {
      m_CurPage = p;
      JobCall(StartPage(m_JobDC.m_hDC), "StartPage ERR");
      DrawPage(2, &m_JobDC, m_PrnOffsetX, m_PrnOffsetY, 1.0, 1);
      JobCall(EndPage(m_JobDC.m_hDC), "EndPage ERR");
    }
  JobCall(EndDoc(m_JobDC.m_hDC), "EndDoc ERR");
  ReleaseJobPrinter();
}

// ---- cover, conditions document --------------------------------------------------------
void CMituPrnDlg::PrintSinglePage() {
  DOCINFO info;
  if (!OpenJobPrinter(&info)) return;
  if (!JobCall(StartDoc(m_JobDC.m_hDC, &info), "StartDoc ERR")) {
    ReleaseJobPrinter();
    return;
  }
  JobGeometry(*this);
  for (int copy = 0; copy < m_Copies; ++copy) {
    JobCall(StartPage(m_JobDC.m_hDC), "StartPage ERR");
    DrawPage(2, &m_JobDC, m_PrnOffsetX, m_PrnOffsetY, 1.0, 1);
    JobCall(EndPage(m_JobDC.m_hDC), "EndPage ERR");
  }
  JobCall(EndDoc(m_JobDC.m_hDC), "EndDoc ERR");
  ReleaseJobPrinter();
}

// ---- postcards and envelopes -----------------------------------------------------------
void CMituPrnDlg::PrintPostcard() {
  DOCINFO info;
  if (!OpenJobPrinter(&info)) return;
  JobGeometry(*this);
  if (!JobCall(StartDoc(m_JobDC.m_hDC, &info), "StartDoc ERR")) {
    ReleaseJobPrinter();
    return;
  }
  JobCall(StartPage(m_JobDC.m_hDC), "StartPage ERR");
  DrawPage(2, &m_JobDC, m_PrnOffsetX, m_PrnOffsetY, 1.0, 1);
  JobCall(EndPage(m_JobDC.m_hDC), "EndPage ERR");
  JobCall(EndDoc(m_JobDC.m_hDC), "EndDoc ERR");
  ReleaseJobPrinter();
}

void CMituPrnDlg::PrintEnvelope() {
  if (m_PrnDeviceMode == 1) PrintEnvelopeDevice();
  else PrintEnvelopeSheet(GetAddPrnPaperInsert() != 0 ? 1 : 0);
}

void CMituPrnDlg::PrintEnvelopeDevice() {
  // The flag is put back to its earlier value and not to 0, because RunPrintJob has already set it
  // and clears it only when the whole job is over.
  const int busy = m_PrintBusy;
  m_PrintBusy = 1;
  PrintPostcard();
  m_PrintBusy = busy;
}

// An envelope laid out on a sheet: the page is the envelope's share of the sheet, moved by
// the glue flap and the address offset.
void CMituPrnDlg::PrintEnvelopeSheet(int inserted) {
  DOCINFO info;
  if (!OpenJobPrinter(&info)) return;
  const int busy = m_PrintBusy;
  m_PrintBusy = 1;
  // Without a context the resolution counts as 0, which makes the offsets 0; the missing printer
  // is then told by StartDoc below.
  const int dpiY = m_JobDC.m_hDC ? m_JobDC.GetDeviceCaps(LOGPIXELSY) : 0;
  const int dpiX = m_JobDC.m_hDC ? m_JobDC.GetDeviceCaps(LOGPIXELSX) : 0;
  JobGeometry(*this);
  const int Wp = m_PageRect[2], Hp = m_PageRect[3];
  const short page = GetFuutouLayut(m_FuutouKind, m_FuutouFace);
  SIZE size{0, 0};
  GetFuutouSize(page, &size);
  const int w = size.cx, h = size.cy;
  char key[16] = {};
  m_FuutouNorisiro = GetPrnFuutouNorisiroIni(GetFuutouIniKey(page, key));
  // The sheet in tenths of a millimetre: A4 unless B4 (1) or A3 (2) is chosen.
  int W = 2100, H = 2970;
  if (m_FuutouPaper == 1) W = 2570, H = 3640;
  else if (m_FuutouPaper == 2) W = 2970, H = 4200;
  const bool portrait = IsPortrait();
  if (!inserted) {
    // The page shrinks to the envelope's share of the sheet. A portrait A4 page 4800 dots wide
    // with an envelope of 1200 gives 4800 * 1200 / 2100 = 2742. Multiplying first matters, since
    // the whole-number quotient 1200 / 2100 would be 0. Landscape swaps the envelope's sides.
    m_PageRect[2] = portrait ? Wp * w / W : Wp * h / H;
    m_PageRect[3] = portrait ? Hp * h / H : Hp * w / W;
  } else {
    m_PageRect[2] = portrait ? Hp * w / W : Wp * h / W;
    m_PageRect[3] = portrait ? Wp * h / H : Hp * w / H;
  }
  // An inch is 254 tenths of a millimetre, so 100 units at 600 dpi make 236 dots.
  const int flapY = m_FuutouNorisiro * dpiY / 254;
  int ox = 0, oy = 0;
  GetFuutouMargin(portrait ? 1 : 2, GetFuutouLayut(m_FuutouKind, 1), w, h, &ox, &oy);
  const int offX = ox * dpiX / 254, offY = oy * dpiY / 254;
  std::memcpy(m_DrawRect, m_PageRect, sizeof m_DrawRect);
  if (!JobCall(StartDoc(m_JobDC.m_hDC, &info), "StartDoc ERR")) {
    ReleaseJobPrinter();
    m_PrintBusy = busy;
    return;
  }
  JobCall(StartPage(m_JobDC.m_hDC), "StartPage ERR");
  // The envelope is moved by the margins in both directions, and the glue flap pushes it down in
  // portrait only.
  DrawPage(2, &m_JobDC, m_PrnOffsetX + offX, m_PrnOffsetY + (portrait ? flapY : 0) + offY, 1.0, 1);
  JobCall(EndPage(m_JobDC.m_hDC), "EndPage ERR");
  JobCall(EndDoc(m_JobDC.m_hDC), "EndDoc ERR");
  ReleaseJobPrinter();
  m_PrintBusy = busy;
}

// ---- address seals ------------------------------------------------------------------------
bool CMituPrnDlg::CheckSealPositions() {
  // One label marked with 1 is enough; PrintAddressSeals refuses to start without it.
  for (int v : m_AtenaValues)
    if (v == 1) return true;
  return false;
}

// The addressee and the labels to print, in the dialog of the installation's label sheet:
// fourteen labels or twelve.
void CMituPrnDlg::ChooseSealPositions() {
  if (m_AdressSheet == 1) EditSheetAtena();
  else EditSealAtena();
}

void CMituPrnDlg::PrintAddressSeals(int type, int rows) {
  if (!CheckSealPositions()) {
    MessageBox(m_hWnd, "印刷する住所ｼｰﾙ位置が設定されていません。", "確認", MB_OK);
    // The click is posted and not sent, so it is handled only after RunPrintJob has finished and
    // cleared the busy flag.
    PostMessage(WM_COMMAND, MAKEWPARAM(5010, BN_CLICKED), 0);   // the position choice opens again
    return;
  }
  const int busy = m_PrintBusy;
  m_PrintBusy = 1;
  int sw = 0, sh = 0, left1 = 0, left2 = 0, top = 0;
  GetAdressSheetAttrIni(type, &sw, &sh, &left1, &left2, &top);
  DOCINFO info;
  if (!OpenJobPrinter(&info)) {
    m_PrintBusy = busy;
    return;
  }
  JobGeometry(*this);
  const int Wp = m_PageRect[2], Hp = m_PageRect[3];
  // The label measures are tenths of a millimetre on an A4 sheet of 2100 by 2970, here scaled to
  // the printer's page. Wp and Hp keep the full size, because m_PageRect is cut down to one label
  // next.
  const int x1 = Wp * left1 / 2100, x2 = Wp * left2 / 2100;
  m_PageRect[2] = Wp * sw / 2100;
  m_PageRect[3] = Hp * sh / 2970;
  std::memcpy(m_DrawRect, m_PageRect, sizeof m_DrawRect);
  if (!JobCall(StartDoc(m_JobDC.m_hDC, &info), "StartDoc ERR")) {
    ReleaseJobPrinter();
    m_PrintBusy = busy;
    return;
  }
  JobCall(StartPage(m_JobDC.m_hDC), "StartPage ERR");
  // All chosen labels go on one page. The positions run down the left column and then down the
  // right: with seven rows, k = 9 is the third label on the right, r = 2.
  for (int k = 0; k < 2 * rows; ++k) {
    if (m_AtenaValues[k] != 1) continue;
    const int r = k < rows ? k : k - rows;
    // With a label height of 400, a top of 100, r = 2 and a page of 5940 dots, this gives 900 *
    // 5940 / 2970 = 1800.
    const int y = (sh * r + top) * Hp / 2970;
    DrawPage(2, &m_JobDC, (k < rows ? x1 : x2) + m_PrnOffsetX, y + m_PrnOffsetY, 1.0, 1);
  }
  JobCall(EndPage(m_JobDC.m_hDC), "EndPage ERR");
  JobCall(EndDoc(m_JobDC.m_hDC), "EndDoc ERR");
  ReleaseJobPrinter();
  m_PrintBusy = busy;
}

// ---- the printed mark ---------------------------------------------------------------------
void CMituPrnDlg::MarkEstimatePrinted(const std::string& stem) {
  const int kind = Varo4StartParam.mituKind;
  const std::string folder = (const char*)GetDataDrv(kind);
  // The record varo4 opened is checked for its own estimate, under the same hold as the
  // mark; one of a batch by its stem.
  const bool own = stem == Varo4StartParam.mituStem;
  // A batch's estimate: the record its copy was made from, found when the batch began.
  const cabinet::HikRecord* listed = nullptr;
  // The listed record is used only if the stem really is the batch's current estimate and a record
  // was found for it; otherwise the pointer stays null.
  if (m_MituCount > 0 && m_MituCur < m_MituCount && m_MituStem[m_MituCur] == stem && m_MituHasRecord[m_MituCur])
    listed = &m_MituRecord[m_MituCur];
  // Kinds 3 and 4 are marked through Tanpyou2SetPrinted, the others in a .hik file with today's
  // date.
  const bool single = kind == 3 || kind == 4;
  const std::string file = folder + Varo4StartParam.hikStem + (single ? "" : ".hik");
  auto mark = [&] {
    if (single)
      return Tanpyou2SetPrinted(folder.c_str(), Varo4StartParam.hikStem, stem.c_str(), kind,
                                own ? OwnEntryRecord() : nullptr);
    char y[8] = {}, m[4] = {}, d[4] = {};
    GetDate(y, m, d);
    return UpdateSheetAttrPrinted(file.c_str(), stem.c_str(), std::atoi(y), std::atoi(m), std::atoi(d),
                                  listed ? listed : own ? OwnHikRecord() : nullptr);
  };
  // Only the program's own estimate goes through OwnRecordWrite. Others are marked directly,
  // checked against the listed record when there is one.
  const int done = own ? OwnRecordWrite(m_hWnd, "印刷済みを記録できませんでした", mark) : mark();
  // The print stands; only the mark is lost. A refusal, or a lock that could not be had,
  // was said once already.
  if (done == kOwnRecordRefused) return;
  // -1 and -2 say that the record no longer matches. For a batch estimate the message names its
  // number, so the user can tell which one of the run is meant.
  if ((done == -1 || done == -2) && listed && !own)
    MessageBox(m_hWnd, std::string(kind == 2 ? "請求 " : "見積 ").append(cabinet::FieldText(listed->mituNo))
                           .append(" は他で変更、移動または削除されているため、印刷済みを記録できませんでした。").c_str(),
               "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONEXCLAMATION);
  else if (done == -1 || done == -2)
    MessageBox(m_hWnd, OwnRecordRefusal(done, "印刷済みを記録できませんでした").c_str(), "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONEXCLAMATION);
  else if (done != 1)
    MessageBox(m_hWnd, (file + " に印刷済みを記録できませんでした。").c_str(), "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONEXCLAMATION);
}

// ---- the dispatcher ------------------------------------------------------------------------
void CMituPrnDlg::RunPrintJob() {
  // Runs the chosen job from start to finish. The jobs draw with the dialog's own page number,
  // rectangles and layout, so the preview's state is saved first and rebuilt afterwards. The busy
  // flag stays set throughout.
  m_PrintBusy = 1;
  const int page = m_CurPage;   // the preview stays on its page
  int view = 1, sx = 0, sy = 0;
  if (m_Preview) {
    view = m_Preview->m_ViewMode;
    sx = m_Preview->m_ScrollX;
    sy = m_Preview->m_ScrollY;
    // The view is set to neutral values, so that neither the view mode nor the scroll position
    // affects the printed page.
    m_Preview->m_ViewMode = 1;
    m_Preview->m_ScrollX = m_Preview->m_ScrollY = 0;
  }
  const int kind = CheckedKind();
  // Remembered before the job, so that a file name that differs afterwards shows this job made a
  // PDF.
  const std::string lastPdf = plat::LastPdfFile();
  // The statements, the cost statement and the material totals go to a file instead when
  // ﾌｧｲﾙへ is checked; a cancelled file choice does nothing.
  std::string file;
  // 1 means the printer and 2 a file. The other kinds cannot go to a file and count as 1 without
  // asking.
  const int output = kind == 5005 || kind == 5006 || kind == 5008 || kind == 5009 ? ChooseOutputFile(&file) : 1;
  // Any output but 1 becomes kind 0, which falls to the default and prints nothing.
  switch (output == 1 ? kind : 0) {
    case 5005:
    case 5006:
      if (Checked(kPrnPaperRenzoku)) PrintStatementContinuous(m_ColorId2 == 1 ? 1 : 4);
      else PrintStatement(m_ColorId2 == 1 ? 1 : 4);
      break;
    case 5007:
    case 5013: PrintSinglePage(); break;
    case 5008:
    case 5009: PrintTablePages(); break;
    case 5010:
      // Two columns of seven rows make the sheet of fourteen labels, and two of six the sheet of
      // twelve.
      if (m_AdressSheet == 1) PrintAddressSeals(1, 7);
      else PrintAddressSeals(2, 6);
      break;
    case 5011: PrintEnvelope(); break;
    case 5012: PrintPostcard(); break;
    default: break;
  }
  // A job of the PDF printer tells where its file went.
  const std::string pdf = plat::LastPdfFile();
  if (!pdf.empty() && pdf != lastPdf) SetDlgItemText(IDC_MP_STATUS, ("PDF: " + plat::Utf8ToSjis(pdf)).c_str());
  if (output == 2) {
    if (kind == 5008) WriteCostStatementFile(file.c_str());
    else if (kind == 5009) WriteMaterialTotalsFile(file.c_str());
    else WriteStatementFile(file.c_str());
  }
  if (m_Preview) {
    m_Preview->m_ViewMode = view;
    m_Preview->m_ScrollX = sx;
    m_Preview->m_ScrollY = sy;
  }
  // The page number goes back first, then the page rectangle, which the jobs set to printer dots,
  // and then the layout, which was last loaded for a printed page.
  m_CurPage = page;
  SetPreviewPageRect();
  LoadPageLayout();
  // The flag is cleared before the preview is told to redraw.
  m_PrintBusy = 0;
  if (m_Preview && m_Preview->m_hWnd) m_Preview->Invalidate();
}
