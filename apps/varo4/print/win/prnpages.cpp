// Statements of the print dialog: the preview rebuild of every option change, the page
// layouts, paging, the print command with its batch loop, and the drawing of one page
// with every layout key filled from the estimate and the options.
#include <algorithm>
#include <cstring>
#include <memory>

#include "mituprndlg.h"
#include "output.h"
#include "plat/app.h"
#include "plat/crt.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/profile.h"
#include "prnids.h"
#include "prnlines.h"
#include "progressbox/longwork.h"
#include "startparam.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "varo4doc.h"

// ---- layouts --------------------------------------------------------------------------------
int CMituPrnDlg::GetPageCode(int page) { return ReadPageCode(page); }

// Picks the layout reader by the checked kind and, for 5005 and 5006, by the code of the current
// page. 1 means the layout was read; a kind or page code without a case leaves 0, which
// ShowLoadedPage reports as a missing layout.
int CMituPrnDlg::LoadPageLayout() {
  const int group = GetLayoutGroup(), portrait = IsPortrait() ? 1 : 0, doc = GetDocCode();
  const int type = IsFormA() ? 1 : 2;
  int r = 0;
  switch (CheckedKind()) {
    case 5005:
    case 5006:
      switch (GetPageCode(m_CurPage)) {
        case 2: r = ReadKagamiLayout(group, portrait, doc, type, m_LevelForm, m_SuuTankaOrder); break;
        case 3: r = ReadKoumokuLayout(group, portrait, doc, type, m_LevelForm, m_SuuTankaOrder); break;
        case 4: r = ReadMeisaiLayout(group, portrait, doc, type, 0, 1, m_SuuTankaOrder); break;
        default: r = 0; break;
      }
      break;
    case 5007: r = ReadHyoushiLayout(group, portrait, m_SuuTankaOrder); break;
    // The built-in pages have no layout contents. Clearing the count keeps loops over contents
    // from walking the items of the layout read before.
    case 5008: contentCount = 0; r = SetWorkLayout(1, m_CurPage > 1 ? 2 : 1); break;
    case 5009: contentCount = 0; r = SetWorkLayout(2, 1); break;
    case 5010: r = ReadAdressLayout(group); break;
    case 5011: r = ReadFuutouLayout(group, portrait, m_FuutouKind, m_FuutouFace == 1 ? 1 : 0); break;
    case 5012: r = ReadHagakiLayout(group, m_HagakiSide == 1 ? 1 : 0); break;
    case 5013: r = ReadJoukenLayout(group, portrait, 0); break;
    default: break;
  }
  // Kept for DrawPage, which runs later and draws layout contents just when this is 1.
  m_LayoutResult = r;
  return r;
}

// Each reader replaces the one current layout and GetTableRowCount counts that one, so each count
// is taken right after its read. Afterwards the current layout is no longer that of the page: call
// LoadPageLayout before drawing, as OnPreview does.
void CMituPrnDlg::CountLayoutRows() {
  const int group = GetLayoutGroup(), portrait = IsPortrait() ? 1 : 0, doc = GetDocCode();
  const int type = IsFormA() ? 1 : 2;
  // A layout that could not be read counts -1, so that the builders tell it.
  auto rows = [&](int read) { return read == 1 ? GetTableRowCount() : -1; };
  m_RowsMeisai = rows(ReadMeisaiLayout(group, portrait, doc, type, 0, 1, m_SuuTankaOrder));
  m_RowsKoumoku = rows(ReadKoumokuLayout(group, portrait, doc, type, m_LevelForm, m_SuuTankaOrder));
  m_RowsKagami = rows(ReadKagamiLayout(group, portrait, doc, type, m_LevelForm, m_SuuTankaOrder));
}

// ---- the preview rebuild (command 5678) -------------------------------------------------------
void CMituPrnDlg::OnPreview() {
  plat::ProfileReadCache settings;
  ++m_PreviewRebuilds;
  // The build below rewrites temp.txt and the print copy: nothing read before it holds.
  HoldPageData(false);
  // The build starts again from page 1, and these members are set before the calls below, which
  // may depend on them.
  m_DataOwner = m_hWnd;
  m_FormIsA = IsFormA();
  m_NoKingaku = IsNoAmount();
  m_CurPage = 1;
  const int kind = CheckedKind();
  const std::string stem = m_MituCount > 0 ? m_MituStem[m_MituCur] : std::string();
  int result = 0;
  if (kind == 5005 || kind == 5006 || kind == 5007) {
    LoadBikouTexts();
    CountLayoutRows();
    if (kind != 5007 && !stem.empty()) {
      // The tax row is prepared before the print data is built from the same estimate. The cover,
      // kind 5007, skips this step.
      if (DocTaxMode() == 1) PrepareTaxRowMode1(stem.c_str());
      else PrepareTaxRow(stem.c_str());
    }
    m_LevelForm = stem.empty() ? 1 : GetLevelForm(stem.c_str());
    // Without the total line the table has one more row to fill: a layout of 20 rows is built with
    // 21. An unread layout stays -1 and must not become 0 through this addition.
    const int extra = m_NoGedanGoukei ? 1 : 0;
    if (!stem.empty()) {
      if (m_PrnType[0] >= 1 && m_PrnType[0] <= 3) {
        BuildPrintData(stem.c_str(), m_RowsKagami < 0 ? -1 : m_RowsKagami + extra,
                       m_RowsKoumoku < 0 ? -1 : m_RowsKoumoku + extra, m_RowsMeisai < 0 ? -1 : m_RowsMeisai + extra);
      } else {
        // Print types outside 1 to 3 replace the level form found above by 2, in time for
        // LoadPageLayout below. Their row counts grow by one whatever m_NoGedanGoukei says, but a
        // first layout with 0 rows stays at 0: 20 gives 21, 0 gives 0, -1 gives -1.
        m_LevelForm = 2;
        const int first = m_RowsKagami < 0 ? -1 : m_RowsKagami == 0 ? 0 : m_RowsKagami + 1;
        BuildPrintDataRenzoku(stem.c_str(), first, m_RowsKoumoku < 0 ? -1 : m_RowsKoumoku + 1, m_PrnType[0]);
      }
    }
    if (kind == 5007) {
      m_PageCount = 1;
    } else if (m_AllPages == 1) {
      // The range can be set only now, as the build above may change m_PageCount. With m_AllPages
      // off the range the user has stays as it is.
      m_PageFrom = 1;
      m_PageTo = m_PageCount;
    }
    result = LoadPageLayout();
  } else if (kind == 5008 || kind == 5009) {
    // These kinds get their pages from their own builders, not from BuildPrintData; RefreshTotals
    // sets m_PageCount itself. Without an estimate neither runs and the old count stays.
    if (kind == 5008 && !stem.empty()) MakePageTable(stem.c_str());
    if (kind == 5009 && !stem.empty()) RefreshTotals(stem.c_str());
    if (m_AllPages == 1) {
      m_PageFrom = 1;
      m_PageTo = m_PageCount;
    }
    result = LoadPageLayout();
  } else {
    CountLayoutRows();
    result = LoadPageLayout();
  }
  // The pages of this build are drawn from one reading of its data.
  HoldPageData(true);
  SetPreviewPageRect();
  ShowLoadedPage(result);
}

// A page whose layout could not be read is told and drawn without layout contents.
void CMituPrnDlg::ShowLoadedPage(int result) {
  // After the message the preview is still invalidated, so that the page of the failed layout
  // replaces the one on screen.
  if (result != 1) MessageBox(m_hWnd, "形式ﾌｧｲﾙがありません。", "印刷ﾍﾟｰｼﾞ", MB_OK | MB_ICONERROR);
  if (m_Preview && m_Preview->m_hWnd) m_Preview->Invalidate();
}

void CMituPrnDlg::OnNextPage() {
  // Paging does not rebuild the print data. It moves within the page count of the last OnPreview
  // and loads the layout of the new page, since neighbouring pages can have different page codes.
  if (m_CurPage >= m_PageCount || IsHakushi()) return;
  ++m_CurPage;
  ShowLoadedPage(LoadPageLayout());
}

void CMituPrnDlg::OnPrevPage() {
  if (m_CurPage < 2 || IsHakushi()) return;
  --m_CurPage;
  ShowLoadedPage(LoadPageLayout());
}

// ---- printing -----------------------------------------------------------------------------------
void CMituPrnDlg::OnPrint() {
  // The settings the build and the pages read hundreds of times are read once a command.
  plat::ProfileReadCache settings;
  // Sampled once, before any build or job, so the key's state at the start of the command is what
  // counts for a whole batch.
  m_ShiftPrint = IsShiftKeyDown() ? 1 : 0;
  if (!Varo4StartParam.tanpyou && Varo4StartParam.runMode != 1) {
    // A batch runs for minutes: the wait cursor, then the progress box with the estimate
    // being printed; 中止 ends the batch after the estimate whose job is running. The
    // dialog's buttons wait meanwhile.
    const int buttons[] = {IDC_MP_PRINT, IDC_MP_STOP, IDC_MP_PREV, IDC_MP_NEXT, IDC_MP_TOFILE};
    for (int id : buttons)
      if (HWND b = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(b, FALSE);
    CLongWork work(this, CLongWork::Box{127, 123, 125}, "一括印刷中", true);
    // m_BatchWork points to a local object. It has to be cleared before this block is left, on a
    // cancelled batch too, which is why the loop ends with break and not with return.
    m_BatchWork = &work;
    for (int i = 0; i < m_MituCount; ++i) {
      // Step gets the number of finished estimates, while the text counts from 1: the first of
      // three shows 1/3 with 0 done. A true result ends the batch before this estimate is touched.
      if (work.Step(crt_format("見積 %d/%d を印刷しています。", i + 1, m_MituCount).c_str(), i, m_MituCount)) break;
      // OnPreview and AmountInput find the estimate through m_MituCur, while the page contents
      // read names and number back from the dialog's edits. Both must therefore be switched to
      // estimate i before the preview is built; an edit left out here would print the text of the
      // estimate before.
      m_MituCur = i;
      SetDlgItemText(IDC_MP_TORIHIKI, m_Torihikisaki[i].c_str());
      SetDlgItemText(IDC_MP_KENMEI, m_Kenmei[i].c_str());
      SetDlgItemText(IDC_MP_KOUJI, m_Koujimei[i].c_str());
      SetDlgItemText(IDC_MP_BUSHO, m_Busho[i].c_str());
      SetDlgItemText(IDC_MP_NUMTEXT, m_MituNo[i].c_str());
      ShowEstimateTitle(i);
      SetDateEdits(i);
      // Must precede OnPreview, which asks DocTaxMode how to prepare the tax row.
      TakeEstimateTaxSettings(i);
      OnPreview();
      // 中止 given while the preview was built is asked now; the estimate is still printed.
      work.Step(nullptr, i, m_MituCount);
      RunPrintJob();
    }
    m_BatchWork = nullptr;
    // Brings the progress to its full count, also after a cancelled batch.
    work.Step(nullptr, m_MituCount, m_MituCount);
    for (int id : buttons)
      if (HWND b = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(b, TRUE);
    return;
  }
  // Set before OnPreview: with m_AllPages at 1 the rebuild would stretch the range to all pages
  // again. m_PageFrom is not changed here.
  if (!Varo4StartParam.tanpyou && Checked(kPrnPaperRenzoku)) {
    m_AllPages = 0;
    m_PageTo = 1;
  }
  // The data is rebuilt from the present options before the job, even if the preview is already on
  // screen.
  OnPreview();
  RunPrintJob();
}

// ---- amounts --------------------------------------------------------------------------------------
int CMituPrnDlg::IsNoAmount() { return Checked(IDC_MP_NOKINGAKU); }
std::string CMituPrnDlg::GetMituNoText() { return EditText(IDC_MP_NUMTEXT); }

// Collects what KingakuRule, Kingaku2Rule and TaxRule work on. It is not a pure getter: a rate
// found in the estimate is stored in m_TaxRate. Without an estimate, total and tax keep the
// defaults of PrnAmountInput.
PrnAmountInput CMituPrnDlg::AmountInput() {
  PrnAmountInput in;
  const std::string stem = m_MituCount > 0 ? StemPath(m_MituStem[m_MituCur].c_str()) : std::string();
  EstimateFigures figures;
  if (!stem.empty()) {
    figures = GetEstimateFigures(stem);
    in.A = figures.total;
    in.T = figures.tax;
  }
  const TaxBlockRec& tax = Doc()->TaxBlock;
  in.R = tax.rate;
  in.M = DocTaxMode();
  in.Q = tax.mode5;
  in.D = tax.disp;
  // The rate of the estimate's tax row, whether or not this preview had to move the row.
  if (!stem.empty() && figures.rate >= 0) m_TaxRate = figures.rate;
  // A negative rate in the figures means there is none to take, so m_TaxRate keeps its earlier
  // value and that value is passed on.
  in.Rp = m_TaxRate;
  in.sheetHasTax = m_SheetHasTax;
  in.kagamiTax = m_KagamiTax;
  in.hasUchizei = GetUchizeiAmount() == 1 ? 1 : 0;
  in.suffix = m_KingakuSuffix;
  CString inside;
  GetInsideTaxNameIni(&inside);
  in.insideTaxName = (const char*)inside;
  return in;
}

// The document's tax mode: as handed in, else that of the estimate kind's settings.
int CMituPrnDlg::DocTaxMode() { return m_TaxMode ? m_TaxMode : Doc()->TaxBlock.kindMode; }

// Every page derives its tax text anew: nothing is carried over from an earlier page or
// estimate.
void CMituPrnDlg::DeriveTaxText() { m_TaxText = KingakuRule(AmountInput()).taxText; }

// Joins customer and title with one space. Option 0 takes the title from the dialog, 1 to 3 use a
// fixed one, and any other value gives the customer alone. The result is empty when the part is
// unchecked, and the caller then draws nothing.
std::string CMituPrnDlg::GetAtenaText(int option) {
  if (!IsAtenaPartChecked(1)) return std::string();
  // The address kinds take the first entry of the list, independent of m_MituCur; the others take
  // the edit, with whatever the user typed.
  const std::string who = IsAddressKind() ? m_Torihikisaki[0] : EditText(IDC_MP_TORIHIKI);
  if (option > 4) return who;   // no title: the customer alone
  std::string title;
  switch (option) {
    case 0: {
      CString t;
      GetDlgItemText(IDC_MP_KEISHOU, t);
      title = (const char*)t;
      // This entry of the title field stands for no title and must not be printed as one.
      if (title == "無し") title.clear();
      break;
    }
    case 1: title = "様"; break;
    case 2: title = "御中"; break;
    case 3: title = "殿"; break;
    default: break;
  }
  return title.empty() ? who : who + " " + title;
}

// Gives the largest height among the remark contents that have text, or 0 if there is none. Pairs
// with both lines empty do not count, just as FillLayoutItems does not draw them.
int CMituPrnDlg::GetBikouHeight(CDC*, double) {
  int high = 0;
  for (int i = 0; i < contentCount; ++i) {
    const LytContent& c = contents[i];
    if (std::strcmp(c.key, "@BIKOU") != 0) continue;
    // The low three bits of the option name the pair, and 0 is taken as 1. Pair 3 uses m_Bikou[4]
    // and m_Bikou[5]. The @BIKOU branch of FillLayoutItems decodes it the same way; change both
    // together, or the height belongs to other texts than those drawn.
    int pair = c.option & 7;
    if (pair < 1 || pair > 7) pair = 1;
    if (m_Bikou[(pair - 1) * 2].empty() && m_Bikou[(pair - 1) * 2 + 1].empty()) continue;
    high = std::max(high, (int)(contentRects[i][1] - contentRects[i][0]));
  }
  return high;
}

// ---- one page ----------------------------------------------------------------------------------------
void CMituPrnDlg::DrawPage(int mode, CDC* dc, int x, int y, double scale, int colour) {
  dc->SetBkMode(TRANSPARENT);
  // The magnified preview is drawn around its anchor; the built-in pages take it themselves.
  const int fx = x, fy = y;
  if (mode == 1 && scale == 2 && m_Preview) {
    x -= m_Preview->m_ScrollX;
    y -= m_Preview->m_ScrollY;
  }
  // Mode 1 computes the page rectangle anew for each drawing; the other modes use m_PageRect as it
  // stands, so it must be set before the call.
  if (mode == 1) SetPreviewPageRect();
  SetDrawMode(mode);
  if (mode == 1) {
    UsePanePaper();
  } else {
    // m_PageRect is held as left, top, right, bottom, as the RECT below shows, but SetPaperRect
    // gets top, bottom, right, left.
    const double rect[4] = {(double)m_PageRect[1], (double)m_PageRect[3], (double)m_PageRect[2],
                            (double)m_PageRect[0]};
    const std::string sys = (const char*)systemFolder, bmp = (const char*)bitmapFolder;
    SetPaperRect(rect, 1, sys.c_str(), bmp.c_str());
  }
  if (mode == 1) DrawPaperFrame(dc, x, y, scale);
  const RECT pane{m_PageRect[0], m_PageRect[1], m_PageRect[2], m_PageRect[3]};
  // The free frames are drawn once per page: before the contents as a background, or after them
  // and so on top.
  const int back = IsHaikei();
  if (back) DrawFreeFrames(dc, mode, x, y, pane, scale);
  // A blank page skips all contents but still gets its free frames.
  if (!IsHakushi()) {
    const int kind = CheckedKind();
    if (kind != 5008 && kind != 5009) {
      // A layout that was not read leaves the contents of another page: nothing is drawn.
      if (m_LayoutResult == 1) {
        FillLayoutItems(dc, mode, x, y, POINT{0, 0}, scale, colour);
        if ((kind == 5005 || kind == 5006) && m_Hikae) DrawHikaeMark(dc, x, y, scale);
      }
    } else if (kind == 5008) {
      DrawGenkaPage(dc, fx, fy, scale);   // drawn by program code, not from a layout
    } else {
      DrawMaterialTotalsPage(dc, fx, fy, scale);
    }
  }
  if (!back) DrawFreeFrames(dc, mode, x, y, pane, scale);
}

// Walks the contents of the current layout in their order and draws each by its key; a key without
// a branch is passed over. Later contents lie over earlier ones, and values such as m_TaxText can
// change on the way, so the order of the layout matters.
void CMituPrnDlg::FillLayoutItems(CDC* dc, int, int x, int y, POINT origin, double scale, int colour) {
  x -= origin.x;
  y -= origin.y;
  m_BikouHeight = GetBikouHeight(dc, scale);
  // These settings are handed over before the loop, because the drawing calls in it do not receive
  // them as arguments.
  SetTitleSeparators(uchiwakeTitleSep);
  SetTitleFullRow(m_UchiwakeTitle2Line);
  SetItemsLeft(m_KoumokuLeft);
  const int kind = CheckedKind();
  const int noAmount = IsNoAmount();
  m_NoKingaku = noAmount;
  const bool addressKind = kind >= 5010 && kind <= 5012;
  // The envelope and postcard frames come first so that the texts are drawn over them.
  if (kind == 5011) DrawFuutouFrame(dc, IsPortrait(), m_FuutouFace == 1, m_FuutouNorisiro, x, y, scale);
  if (kind == 5012 && m_HagakiSide == 1) DrawHagakiFrame(dc, x, y, m_PostcardScale, scale);
  // Done before the loop so that @TAX has a text for this page even if no @KINGAKU stands before
  // it, or if there is none at all.
  DeriveTaxText();
  PrnAmountInput amounts;
  bool amountsRead = false;
  // Reads the figures at the first content that needs them and shares that copy with the rest of
  // the page, so the amounts on one page agree and the estimate is not read again for each.
  auto needAmounts = [&]() -> const PrnAmountInput& {
    if (!amountsRead) amounts = AmountInput();
    amountsRead = true;
    return amounts;
  };
  // The page's amount content limits the remark underlines.
  int kingakuWidth = 0;
  // A pass of its own, because a remark may stand before the amount in the layout. The first
  // @KINGAKU decides; without one the width stays 0.
  for (int i = 0; i < contentCount; ++i)
    if (std::strcmp(contents[i].key, "@KINGAKU") == 0) {
      const PrnAmountResult k = KingakuRule(needAmounts());
      kingakuWidth = GetKingakuWidth(dc, &contents[i], contents[i].text, (k.amount + k.second).c_str(), scale);
      break;
    }
  const int first = m_PrnType[0];
  for (int i = 0; i < contentCount; ++i) {
    LytContent* c = &contents[i];
    const std::string key = (const char*)c->key;
    const char* text = c->text;
    const int opt = c->option;
    if (key == "@TORIHIKISAKI") {
      const std::string t = GetAtenaText(opt);
      if (!t.empty()) DrawItemText(dc, -1, 0, c, t.c_str(), x, y, scale);
    } else if (key == "@DATE") {
      std::string t;
      // With the date switched off, m_DateNonNum can still ask for a blank date form; otherwise
      // nothing is drawn.
      if (IsDatePrinted()) t = GetDateText(opt);
      else if (m_DateNonNum == 1) t = GetBlankDateText();
      if (!t.empty()) DrawItemText(dc, -1, 0, c, t.c_str(), x, y, scale);
    } else if (key == "@BUSHO") {
      if (!IsAtenaPartChecked(2)) continue;
      const std::string t = addressKind ? m_Busho[0] : EditText(IDC_MP_BUSHO);
      if (!IsAllSpace(t.c_str())) DrawItemText(dc, -1, 0, c, t.c_str(), x, y, scale);
    } else if (key == "@NO") {
      if (m_NoHidden != 0) continue;
      const std::string no = addressKind ? m_MituNo[0] : GetMituNoText();
      // The layout text 99999999 is a placeholder and is replaced by a prefix: number 123 prints
      // as No.123. Any other layout text is itself the prefix.
      const std::string t = std::strcmp(text, "99999999") == 0 ? "No." + no : std::string(text) + no;
      DrawItemText(dc, -1, 0, c, t.c_str(), x, y, scale);
    } else if (key == "@KINGAKU" || key == "@KINGAKU1") {
      if (noAmount) continue;
      const PrnAmountResult k = KingakuRule(needAmounts());
      m_TaxText = k.taxText;
      // @KINGAKU draws both parts as one string, @KINGAKU1 hands them over separately.
      if (key == "@KINGAKU") DrawKingaku(dc, -1, 0, c, text, (k.amount + k.second).c_str(), x, y, scale);
      else DrawKingakuEx(dc, -1, 0, c, text, k.amount.c_str(), k.second.c_str(), x, y, scale);
    } else if (key == "@KINGAKU2") {
      if (noAmount) continue;
      const PrnAmountResult k = Kingaku2Rule(needAmounts());
      DrawKingakuEx(dc, -1, 0, c, text, k.amount.c_str(), "", x, y, scale);
    } else if (key == "@KOUJIMEI" || key == "@KENMEI") {
      const bool on = key == "@KOUJIMEI" ? IsAtenaPartChecked(3) : IsAtenaPartChecked(4);
      if (!on) continue;
      const std::string t = EditText(key == "@KOUJIMEI" ? IDC_MP_KOUJI : IDC_MP_KENMEI);
      if (!IsAllSpace(t.c_str())) DrawTitleText(dc, -1, 0, c, text, t.c_str(), x, y, scale);
    } else if (key == "@TAX") {
      if (noAmount) continue;
      char name[100] = "";
      int rate = 0, form = 0, disp = 0;
      GetTaxIni(name, &rate, &form, &disp);
      // TaxRule gets the rate by pointer and may change it; what it leaves becomes m_TaxRate.
      double rp = m_TaxRate;
      const PrnAmountResult t = TaxRule(needAmounts(), m_TaxText, &rp);
      m_TaxRate = rp;
      DrawKingaku(dc, -1, 0, c, name, t.amount.c_str(), x, y, scale);
    } else if (key == "@BIKOU") {
      int pair = opt & 7;
      if (pair < 1 || pair > 7) pair = 1;
      const std::string& l1 = m_Bikou[(pair - 1) * 2];
      const std::string& l2 = m_Bikou[(pair - 1) * 2 + 1];
      if (!l1.empty() || !l2.empty()) DrawBikou(dc, c, l1.c_str(), l2.c_str(), x, y, kingakuWidth, scale);
    } else if (key == "@LINENO") {
      DrawLineNumbers(dc, i, GetPageFirstLineNo(m_CurPage), first, x, y);
    } else if (key == "@SHEET") {
      if (kind == 5013) {
        ReadJoukenTable(m_MituCount > 0 ? m_MituStem[m_MituCur].c_str() : "");
        // The 100 by 10 cells are laid out flat, row after row: row 2, column 3 is texts[23]. The
        // array is freed when the branch is left.
        auto texts = std::make_unique<CString[]>(1000);
        for (int r = 0; r < 100; ++r)
          for (int k = 0; k < 10; ++k) texts[r * 10 + k] = m_JoukenTable[r][k].c_str();
        DrawTextTable(dc, i, texts.get(), x, y);
        continue;
      }
      // A reference to the shared tableOptions: these fields have to be set before
      // DrawStatementTable, which is not given them as arguments.
      MituTableOptions& o = tableOptions;
      o.drawSymbols = m_NoSymbol != 1 ? 1 : 0;
      o.symbolSpace = IsSymbolWidth();
      o.yenMark = m_YenMark;
      o.hideDiscount = m_NoNebiki;
      o.noTotalLine = m_NoGedanGoukei;
      o.firstSepToBottom = m_GedanKeisen;
      o.expenseWidth = m_KeihiWidth;
      double d = 1.0;
      const char* mark = "1";
      double total = 0;
      if ((first >= 1 && first <= 3)) {
        // ReadPageRows has to run first: it fills m_PageRows, whose first row names the group to
        // total, and sets d. When it returns 1 the mark becomes 2 and the total stays 0.
        if (ReadPageRows(m_CurPage, &d, 0) == 1) {
          mark = "2";
        } else if (!noAmount) {
          total = GetGroupAmount(m_PageRows[0].keep13);
          // With m_NoSoukatsu the factor goes into the total: 1000 with d at 0.9 gives 900.
          if (m_NoSoukatsu) total *= d;
        }
        DrawStatementTable(dc, i, m_PageRows, first, mark, total, d, x, y, colour);
      } else {
        // The other print types show the total of the whole estimate instead of a group, and the
        // table gets the fixed factor 1.0.
        if (ReadPageRows(m_CurPage, &d, 1) == 1) mark = "2";
        else if (!noAmount) total = needAmounts().A;
        DrawStatementTable(dc, i, m_PageRows, first, mark, total, 1.0, x, y, colour);
      }
      if (m_UchiwakeTitleOut && m_PageRows[0].lineNo == 1) {
        char title[160];
        GetTitleLine(m_PageRows[0].keep13, title);
        if (title[0]) DrawTableCaption(dc, i, title, x, y);
      }
    } else if (key == "@PAGE") {
      if (!m_PageFlag) continue;
      std::string t;
      if (m_PageOption || m_PageUchiwake) {
        // The page count of the part the page belongs to (the highest number of all parts
        // of the kind would print "1/3" on a part of one page).
        int part = PartPageCountOf(m_CurPage);
        // Falls back to the count kept for the kind of page: index 1 for page code 4, index 0 for
        // the others.
        if (part <= 0) part = m_PartPageCount[m_CurPageCode == 4 ? 1 : 0];
        // A page of no part (an estimate without rows) has no number.
        if (part < 1 || m_CurPartPage < 1) continue;
        // The offset is added to both numbers: part page 1 of 3 with offset 2 prints 3/5, or just
        // 3 when the option is not 1.
        t = opt == 1 ? crt_format("%d/%d", m_PageNoOffset + m_CurPartPage, m_PageNoOffset + part)
                     : crt_format("%d", m_PageNoOffset + m_CurPartPage);
      } else {
        // The A forms start counting on the page after the cover: the cover itself (and an
        // estimate that is only a cover, or has no rows) has no number, never a "0" or "0/0".
        const int less = IsFormA() ? 1 : 0;
        // With an A form of five pages and no offset, page 1 gives 0 and is skipped, and page 2
        // prints 1/4.
        if (m_CurPage + m_PageNoOffset - less < 1 || m_PageCount - less < 1) continue;
        t = opt == 1 ? crt_format("%d/%d", m_CurPage + m_PageNoOffset - less, m_PageCount + m_PageNoOffset - less)
                     : crt_format("%d", m_CurPage + m_PageNoOffset - less);
      }
      DrawItemText(dc, -1, 0, c, t.c_str(), x, y, scale);
    } else if (key == "@MAIL") {
      DrawMail(dc, -1, 0, c, m_AtePost.c_str(), x, y, scale);
    } else if (key == "@ADD1") {
      std::string t;
      // Bits 0 to 4 each add one piece of the address, with no separator between them: option 5
      // joins pieces 0 and 2.
      for (int b = 0; b < 5; ++b)
        if (opt & (1 << b)) t += m_AteAddr[b];
      DrawItemText(dc, -1, 0, c, t.c_str(), x, y, scale);
    } else if (key == "@ADD2") {
      char buf[256] = "";
      GetJishaInfoIni(opt, buf, m_JishaName);
      DrawItemText(dc, -1, 0, c, buf, x, y, scale);
    } else if (key == "@ADD3") {
      DrawJishaInfo(dc, -1, 0, c, m_JishaName, x, y, scale);
    } else if (key == "@FOOTER") {
      DrawFooter(dc, c, m_JishaName, x, y, scale);
    } else if (key == "@TELFAX") {
      DrawItemText(dc, -1, 0, c, (opt == 0 ? m_AteTel : m_AteFax).c_str(), x, y, scale);
    } else if (key == "STATIC") {
      // Bit 1 of the option, value 2, keeps a fixed text from being drawn.
      if (!(opt & 2)) DrawItemText(dc, -1, 0, c, text, x, y, scale);
    } else if (key == "STATIC3") {
      if (kind == 5010 || kind == 5011) {
        if (m_ZaichuuOn != 1) continue;
        if (m_ZaichuuFrame == 1) DrawFrameText(dc, -1, 0, c, m_ZaichuuText.c_str(), x, y, scale);
        else DrawItemText(dc, -1, 0, c, m_ZaichuuText.c_str(), x, y, scale);
      } else {
        // Document code 3 wins over m_IsEstimate; otherwise an estimate takes variant 0 and the
        // rest variant 1.
        const int variant = GetDocCode() == 3 ? 2 : m_IsEstimate == 1 ? 0 : 1;
        DrawSplit3Text(dc, -1, 0, c, variant, text, x, y, scale);
      }
    } else if (key == "STATICTAX") {
      if (noAmount) continue;
      int sw = 0;
      // Mode 3 keeps 0. In other modes the switch is 1 unless GetUchizeiAmount gives 1, and the
      // next test sets it back to 0 when sheet and cover both carry tax.
      if (needAmounts().M != 3) sw = GetUchizeiAmount() == 1 ? 0 : 1;
      if (m_SheetHasTax == 1 && m_KagamiTax == 1) sw = 0;
      DrawSplit2Text(dc, -1, 0, c, sw, text, x, y, scale);
    } else if (key == "LINE1") {
      DrawYokoLine(dc, -1, 0, c, c->format, x, y, scale);
    } else if (key == "LINE2") {
      DrawTateLine(dc, -1, 0, c, c->format, x, y, scale);
    } else if (key == "RECT") {
      DrawRect(dc, -1, 0, c, c->format, x, y, scale);
    } else if (key == "PICT") {
      DrawPict(dc, -1, 0, c, text, x, y, scale);
    }
  }
}

// The file twin of the statement table.
void CMituPrnDlg::WriteSheetRows(CStdioFile* out, const char* fileName) {
  // Reads the rows of m_CurPage itself, so it does not depend on the page having been drawn;
  // m_CurPage must already name the page to write.
  const int first = m_PrnType[0];
  double d = 1.0, total = 0;
  const char* mark = "1";
  if ((first >= 1 && first <= 3)) {
    if (ReadPageRows(m_CurPage, &d, 0) == 1) mark = "2";
    else if (!IsNoAmount()) total = GetGroupAmount(m_PageRows[0].keep13);
    // No total is passed on for a sheet without its total line.
    if (m_NoGedanGoukei) total = 0;
  } else {
    if (ReadPageRows(m_CurPage, &d, 1) == 1) mark = "2";
    else if (!IsNoAmount()) total = AmountInput().A;
  }
  WriteSheetTable(out, m_PageRows, first, mark, total, 1, GetOutputSeparator(fileName), m_NoGedanGoukei);
}
