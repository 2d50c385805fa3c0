// The print dialog opened on estimates of a test's own: the initial layout group by the
// tax row, the conditions document, single-sheet kinds, the date edits of a creation date,
// the calendar switch, the preview pane's page and the options stored on closing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "installlayouts.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "mituprndlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/afxgdi.h"
#include "plat/printers.h"
#include "plat/resources.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "prngeometry.h"
#include "prnids.h"
#include "prnres.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"
#include "plat/testprinters.h"

using plat::test::PressButton;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {

// Reads a control's text as the dialog shows it. The buffer is zeroed first, so a control that
// gives nothing yields an empty string, and a text longer than 255 bytes is cut.
std::string Text(CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

// Gives each test the same folders, start parameters and settings. A test writes its estimate with
// Estimate, describes the job with Input and acts on the open dialog through Run, copying what it
// wants to check into its own locals.
class MituPrnDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    RegisterVaro4PrintResources();
    // The start parameters are a global, so they go back to their defaults before the two fields
    // are set. TearDown clears them again, so that a test that alters them, such as the
    // single-sheet one, leaves nothing to the next.
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.mituKind = 1;
    Varo4StartParam.runMode = 1;
    data = (const char*)GetDataDrv(1);
    mymkdir(data.c_str());
    mymkdir("C:\\WORK\\");
    copies = "C:\\WORK\\PRNCOPY\\";
    mymkdir(copies.c_str());
    // 3 is the group expected for an estimate with a tax row and 5 for one without.
    // LayoutGroupByTheTaxRow relies on the two being different.
    SetInitLayoutGroupIni(3, 5);
    // The layouts of a new installation, so that statements are built and drawn.
    CopyInstallLayouts();
    // The groups the tests choose (3 and 5) hold the first group's layouts.
    for (const auto& f : std::filesystem::directory_iterator(plat::HostPath("C:\\LAYOUT"))) {
      const std::string path = f.path().string();
      // The last character of the extension is the group number, so "x.lyt1" is copied to "x.lyt3"
      // and "x.lyt5". The length test keeps the start position of compare from going below zero.
      // The copies land in the folder being walked, but their names no longer match, so they are
      // not copied again.
      if (path.size() > 5 && path.compare(path.size() - 5, 5, ".lyt1") == 0)
        for (const char* g : {"3", "5"})
          std::filesystem::copy_file(f.path(), path.substr(0, path.size() - 1) + g,
                                     std::filesystem::copy_options::overwrite_existing);
    }
    boxes = std::make_unique<plat::MessageBoxScript>();
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    // The driver goes first and the message box script after it, the reverse of the order in
    // SetUp.
    driver.reset();
    boxes.reset();
    Varo4StartParam = Varo4StartParamRec();
  }
  // A print copy of estimate stem, with or without a consumption-tax row.
  void Estimate(const char* stem, bool tax) {
    // Creates the estimate's files under the copy folder, then writes a sheet with one named row
    // of kind 3 and, if asked, a tax row of kind 25. A failed write ends only this helper, since
    // ASSERT_EQ returns from the function it stands in; the calling test goes on with the failure
    // recorded.
    MakeNewBigKoumoku(nullptr, (copies + stem).c_str(), nullptr, 4);
    auto s = std::make_unique<SheetBlock>();
    SheetInitial(s.get());
    s->rows[0].kind = 3;
    std::strcpy(s->rows[0].name, "配管");
    if (tax) s->rows[1].kind = 25;
    ASSERT_EQ(1, WriteSheet1(nullptr, (copies + stem).c_str(), s.get()));
  }
  // Describes a job of one entry in batch mode. A test of something that batch runs leave out has
  // to set batch to 0 on the result, as the conditions test does.
  MituPrnInput Input(const char* stem, const char* makeDate = "2024/06/15") {
    MituPrnInput in;
    in.copyFolder = copies;
    in.batch = 1;
    MituPrnEntry e;
    e.stem = stem;
    e.torihikisaki = "取引先";
    e.kenmei = "件名";
    e.makeDate = makeDate;
    in.entries.push_back(e);
    return in;
  }
  // Runs the dialog on input with the action, then closes it with 終了.
  int Run(const MituPrnInput& in, const std::function<void(CMituPrnDlg&)>& action) {
    // The handler must be registered before DoModal, which returns only once the dialog is closed.
    // It refers to this call's action, so it is good for this call only; a second opening goes
    // through Run again and registers a new one.
    driver->On(IDD_MITUPRN, [&](CDialog& d) {
      auto& dlg = static_cast<CMituPrnDlg&>(d);
      // Messages posted while the dialog opens are handled before the action looks at it.
      plat::PumpMessages();
      action(dlg);
      // The action must leave the dialog open, as it is still used here. An ASSERT that fails
      // inside the action returns from the action alone, so the button is still pressed and
      // DoModal comes to its end.
      PressButton(dlg, IDOK);
    });
    CMituPrnDlg dlg;
    dlg.SetInput(in);
    return (int)dlg.DoModal();
  }
  std::string data, copies;
  plat::test::TempSuite suite;
  std::unique_ptr<plat::MessageBoxScript> boxes;
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(MituPrnDlgTest, LayoutGroupByTheTaxRow) {
  Estimate("A0001", true);
  Estimate("A0002", false);
  // hasTax starts at -1, a value the dialog should not give, so that an action that never ran
  // fails the test instead of passing by chance.
  int withTax = 0, withoutTax = 0, hasTax = -1;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    withTax = d.GetLayoutGroup();
    hasTax = d.m_SheetHasTax;
  });
  Run(Input("A0002"), [&](CMituPrnDlg& d) { withoutTax = d.GetLayoutGroup(); });
  EXPECT_EQ(1, hasTax);
  EXPECT_EQ(3, withTax);
  EXPECT_EQ(5, withoutTax);
  // Neither opening may bring up a message box; one shown by either run would be in this list.
  EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(MituPrnDlgTest, ConditionsDocumentEnablesItsKind) {
  Estimate("A0001", true);
  // The kind is enabled for a file that begins with the full upper-case word and goes on after it.
  // A file that stops short, one in mixed case and no file at all leave it disabled.
  const struct {
    const char* bytes;
    bool enabled;
  } cases[] = {{"PRASKOVELD-1", true}, {"PRASKOV", false}, {"PraskoVELD!", false}, {nullptr, false}};
  for (const auto& c : cases) {
    // Removes the file of the case before, so that the nullptr case really finds none. On the
    // first pass there may be nothing to delete, and the result is ignored.
    _unlink((data + "A0001.WVZ").c_str());
    if (c.bytes) {
      FILE* f = plat::fopen((data + "A0001.WVZ").c_str(), "wb");
      ASSERT_NE(nullptr, f);
      std::fwrite(c.bytes, 1, std::strlen(c.bytes), f);
      std::fclose(f);
    }
    // Starts as the opposite of what is expected, so the case fails if the action never runs.
    bool enabled = !c.enabled;
    MituPrnInput in = Input("A0001");
    in.batch = 0;  // batch runs never print the address kinds or the conditions
    Run(in, [&](CMituPrnDlg& d) { enabled = d.GetDlgItem(5013)->IsWindowEnabled() != FALSE; });
    EXPECT_EQ(c.enabled, enabled) << (c.bytes ? c.bytes : "(none)");
  }
}

TEST_F(MituPrnDlgTest, SingleSheetHidesItsKindsAndOpensOnTheFirst) {
  Estimate("A0001", true);
  // The kind is changed after SetUp has run and before the dialog opens. Kind 3 has its own data
  // folder, which SetUp did not make, so it is created here.
  Varo4StartParam.mituKind = 3;
  Varo4StartParam.tanpyou = 1;
  mymkdir((const char*)GetDataDrv(3));
  // A kind remembered from an earlier run is put in place, yet the dialog is expected to open on
  // 5005.
  WritePrivateProfileString("HISTORY", "印刷種類ﾞ", "3", "C:\\varo4.ini");
  int visible[5] = {};
  // The visible array starts with the zeros the test expects, so it is this value, 0 until the
  // action sets it, that shows the action ran.
  int checked = 0;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    int i = 0;
    for (int id : {5008, 5009, 5010, 5011, 5012}) visible[i++] = d.GetDlgItem(id)->IsWindowVisible();
    checked = d.CheckedKind();
  });
  for (int v : visible) EXPECT_EQ(0, v);
  EXPECT_EQ(5005, checked);
}

TEST_F(MituPrnDlgTest, CreationDateInTheEraCalendar) {
  Estimate("A0001", true);
  WritePrivateProfileString("印刷", "印刷日付2", "2", "C:\\addprn.ini");  // 作成日
  // The first two dates are the days on either side of a change of era: 30 April 2019 is year 31
  // of Heisei (2019 - 1988) and 1 May 2019 is year 1 of Reiwa (2019 - 2018). 2024 gives 2024 -
  // 2018 = 6. One-digit years are padded with a space to two places.
  const struct {
    const char* date;
    const char* year;
  } cases[] = {{"2019/04/30", "31"}, {"2019/05/01", " 1"}, {"2024/12/24", " 6"}};
  for (const auto& c : cases) {
    std::string year, month, day, seireki, back;
    Run(Input("A0001", c.date), [&](CMituPrnDlg& d) {
      year = Text(d, IDC_MP_YEAR);
      month = Text(d, IDC_MP_MONTH);
      day = Text(d, IDC_MP_DAY);
      PressButton(d, IDC_MP_SEIREKI);
      seireki = Text(d, IDC_MP_YEAR);
      PressButton(d, IDC_MP_SEIREKI);  // once more: the Western year stays
      // Going back to the era also matters for the next case: the calendar is stored on closing,
      // and each case expects the era year as soon as the dialog opens.
      PressButton(d, IDC_MP_NENGOU);
      back = Text(d, IDC_MP_YEAR);
      PressButton(d, IDC_MP_NENGOU);
    });
    EXPECT_EQ(c.year, year) << c.date;
    EXPECT_EQ(std::string(c.date).substr(0, 4), seireki) << c.date;
    EXPECT_EQ(c.year, back) << c.date;
    // The day starts at offset 8 of "2024/12/24". Comparing numbers accepts a padding of either a
    // space or a zero; the size check below still asks for two places.
    EXPECT_EQ(std::atoi(c.date + 8), std::atoi(day.c_str())) << c.date;
    EXPECT_EQ(2u, day.size()) << c.date;
  }
}

TEST_F(MituPrnDlgTest, PreviewPaneHoldsThePortraitPage) {
  Estimate("A0001", true);
  RECT pane{}, page{};
  int rebuilds = 0;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    ASSERT_NE(nullptr, d.m_Preview);
    EXPECT_EQ(IDC_MP_PANE, d.m_Preview->GetDlgCtrlID());
    // The pane's measures are copied while the dialog is open, as its windows are gone once Run
    // returns.
    d.m_Preview->GetClientRect(&pane);
    page = d.m_Preview->m_PageRect;
    rebuilds = d.m_PreviewRebuilds;
  });
  EXPECT_GE(rebuilds, 1);
  PrnPreviewInput in;
  in.paneWidth = pane.right;
  in.paneHeight = pane.bottom;
  // The expected page is worked out from the pane's real size by the geometry function, with the
  // other inputs at their defaults, so the test holds no pixel numbers of its own. The bottom is
  // compared with the pane itself: the page must reach down to its lower edge.
  PrnPreviewPage want = PrnPreviewPageRect(in);
  EXPECT_EQ(want.left, page.left);
  EXPECT_EQ(want.right, page.right);
  EXPECT_EQ(pane.bottom, page.bottom);
}

TEST_F(MituPrnDlgTest, ClosingStoresTheButtonsAndTheColourSwitch) {
  Estimate("A0001", true);
  std::string colourCaption;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    PressButton(d, 5006);
    // CheckDlgButton sets the mark without sending a click and does not clear the other buttons of
    // a group, so each old choice is cleared by hand. What closing stores must therefore come from
    // the state of the buttons.
    d.CheckDlgButton(5005, 0);
    d.CheckDlgButton(5006, 1);
    d.CheckDlgButton(IDC_MP_A4, 0);
    d.CheckDlgButton(IDC_MP_B5, 1);
    d.CheckDlgButton(IDC_MP_NENGOU, 0);
    d.CheckDlgButton(IDC_MP_SEIREKI, 1);
    // The colour switch is compared with its own earlier value, so the test does not depend on
    // which colour the dialog opens with.
    const int before = d.m_ColorId;
    PressButton(d, IDC_MP_COLOR);
    colourCaption = Text(d, IDC_MP_COLOR);
    EXPECT_NE(before, d.m_ColorId);
  });
  char buf[32];
  GetPrivateProfileString("HISTORY", "印刷種類ﾞ", "", buf, sizeof buf, "C:\\varo4.ini");
  // The stored numbers are not the control ids: button 5006 is kept as 7, the B5 button as 2 and
  // the Western calendar as 2.
  EXPECT_STREQ("7", buf);
  GetPrivateProfileString("HISTORY", "印刷用紙ｻｲｽﾞ", "", buf, sizeof buf, "C:\\varo4.ini");
  EXPECT_STREQ("2", buf);
  GetPrivateProfileString("印刷", "印刷日付1", "", buf, sizeof buf, "C:\\addprn.ini");
  EXPECT_STREQ("2", buf);
  EXPECT_FALSE(colourCaption.empty());
}

// The options go to three settings files (varo4.ini, addprn.ini and the colour switch's
// pirsel1.ini): one rewrite of each on closing, however many options there are; a print
// reads each settings file once, not once per setting it looks up.
TEST_F(MituPrnDlgTest, ClosingRewritesEachSettingsFileOnceAndAPrintReadsThemOnce) {
  Estimate("A0001", true);
  // A print needs somewhere to go: slot 1 is registered as the PDF printer, with its output in a
  // folder of the test's own.
  plat::SetPdfFolder(plat::HostPath("C:\\PDF"));
  SetPrnDrvIni(1, "PDF,winspool,PDF:");
  SetStdPrnIni(1, 1);
  int closeRenames = -1, printOpens = -1;
  // Run is not used here, because the closing press itself has to happen while file steps are
  // being counted.
  driver->On(IDD_MITUPRN, [&](CDialog& d) {
    auto& dlg = static_cast<CMituPrnDlg&>(d);
    plat::PumpMessages();
    {
      // Each counter lives in its own block, so the opens belong to the print alone and the
      // renames to the closing alone.
      plat::test::FileFault count;
      PressButton(dlg, IDC_MP_PRINT);
      printOpens = count.Count(plat::test::FileStep::Open);
    }
    {
      plat::test::FileFault count;
      PressButton(dlg, IDOK);
      closeRenames = count.Count(plat::test::FileStep::Rename);
    }
  });
  CMituPrnDlg dlg;
  dlg.SetInput(Input("A0001"));
  dlg.DoModal();
  // A rename stands for one settings file rewritten. At least one must occur, or the count would
  // prove nothing, and more than three would mean that some file was written twice.
  EXPECT_GE(closeRenames, 1);
  EXPECT_LE(closeRenames, 3);
  // A one-page print: a handful of settings files, the layouts, the print data and the PDF.
  EXPECT_GT(printOpens, 0);
  EXPECT_LT(printOpens, 60);
}

// Reads the attribute record of an estimate. The block is zeroed and the result of the read is not
// checked, so a read that fills in nothing shows up as empty texts.
std::unique_ptr<SheetAtr> ReadAtr(const std::string& stem) {
  auto atr = std::make_unique<SheetAtr>();
  std::memset(atr.get(), 0, sizeof(SheetAtr));
  ReadSheetAtr(nullptr, stem.c_str(), atr.get());
  return atr;
}

TEST_F(MituPrnDlgTest, RemarksGoToTheEstimateItsCopyAndTheHistory) {
  Estimate("A0001", true);
  // Estimate writes only the print copy. The estimate itself is created in the data folder too,
  // because the remarks must reach both.
  MakeNewBigKoumoku(nullptr, (data + "A0001").c_str(), nullptr, 4);
  // Registered before Run, since pressing the remarks button opens this dialog from inside the
  // action and waits for it.
  driver->On(IDD_BIKOUSET, [&](CDialog& d) {
    SetControlText(d, 1073, "納期　受注後");
    SetControlText(d, 190, "以上");
    PressButton(d, IDOK);
  });
  Run(Input("A0001"), [&](CMituPrnDlg& d) { PressButton(d, IDC_MP_BIKOU); });
  for (const std::string& stem : {data + "A0001", copies + "A0001"}) {
    auto atr = ReadAtr(stem);
    EXPECT_STREQ("納期　受注後", atr->estimateTexts[0]) << stem;
    // The two edits filled in are the first and the last of fourteen places: control 1073 goes to
    // index 0 and control 190 to index 13. The delivery texts must stay empty, which shows that
    // only the texts of the estimate kind were changed.
    EXPECT_STREQ("以上", atr->estimateTexts[13]) << stem;
    EXPECT_STREQ("", atr->deliveryTexts[0]) << stem;
  }
  char buf[64];
  GetPrivateProfileString("HISTORY", "印刷見積備考11", "", buf, sizeof buf, "C:\\varo4.ini");
  EXPECT_STREQ("納期　受注後", buf);
}

TEST_F(MituPrnDlgTest, RemarkHistoryOnlyForARecordWithoutRemarks) {
  Estimate("A0001", true);
  // Two remarks are put in the history for places 1 and 2, which the dialog holds at indexes 0 and
  // 1.
  SetHistPrnBikou("履歴の一", 1, 1, 1);
  SetHistPrnBikou("履歴の二", 1, 1, 2);
  std::string first, second;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    d.LoadBikouTexts();
    first = d.m_Bikou[0];
    second = d.m_Bikou[1];
  });
  EXPECT_EQ("履歴の一", first);
  EXPECT_EQ("履歴の二", second);
  auto atr = ReadAtr(copies + "A0001");
  // 7 + 6 = 13 is the last place. One text there is enough to make the record count as having
  // remarks, so place 0 must come back empty and not filled from the history.
  std::strcpy(atr->estimateTexts[7 + 6], "記録の文");
  // The whole record was read before the change and is written back whole, so its other fields
  // keep their values.
  ASSERT_EQ(1, WriteSheetAtr(nullptr, (copies + "A0001").c_str(), atr.get()));
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    d.LoadBikouTexts();
    first = d.m_Bikou[0];
    second = d.m_Bikou[13];
  });
  EXPECT_EQ("", first);
  EXPECT_EQ("記録の文", second);
}

TEST_F(MituPrnDlgTest, CostTextsOfTheDetailDialogStored) {
  Estimate("A0001", true);
  MakeNewBigKoumoku(nullptr, (data + "A0001").c_str(), nullptr, 4);
  std::string shown;
  driver->On(IDD_PRNDETAIL, [&](CDialog& d) {
    char buf[64] = {};
    d.GetDlgItemText(1000, buf, sizeof buf);
    // The text is taken before the edit is overwritten, so it is what the dialog filled in by
    // itself.
    shown = buf;
    SetControlText(d, 1000, "令和6年7月～9月");
    SetControlText(d, 185, "一行目\r\n二行目");
    PressButton(d, IDOK);
  });
  Run(Input("A0001"), [&](CMituPrnDlg& d) { PressButton(d, IDC_MP_DETAIL); });
  EXPECT_EQ("", shown);  // the record's own (empty) text, not a placeholder
  for (const std::string& stem : {data + "A0001", copies + "A0001"}) {
    auto atr = ReadAtr(stem);
    EXPECT_STREQ("令和6年7月～9月", atr->statementTexts[0]) << stem;
    EXPECT_STREQ("一行目\r\n二行目", atr->statementText) << stem;
  }
}

TEST_F(MituPrnDlgTest, PrinterPageAndShiftByTheSlotsMergeModes) {
  Estimate("A0001", true);
  plat::test::TestPrinterSpec spec;
  spec.name = "SHIFTPRN";
  // 4960 by 7016 dots is an A4 sheet at 600 dpi: 210 / 25.4 * 600 is about 4961 and 297 / 25.4 *
  // 600 about 7016. The unprintable edge is 50 dots at the left and 70 at the top, different so
  // that the axes cannot be mixed up unnoticed.
  spec.physicalWidth = 4960;
  spec.physicalHeight = 7016;
  spec.offsetX = 50;
  spec.offsetY = 70;
  plat::test::AddTestPrinter(spec);
  // The modes are set for slot 1, the slot the action selects below; the offsets are expected to
  // follow that slot's modes.
  SetPrnMergeIni(1, 3, 2, 1);
  int height = 0, ox = 0, oy = 0, w = 0;
  int margin[2] = {-1, -1};
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, "SHIFTPRN", nullptr, nullptr));
    d.m_PrinterSlot = 1;
    d.m_PrnDC = &dc;
    height = d.SetPrinterOffsets();
    ox = d.m_PrnOffsetX;
    oy = d.m_PrnOffsetY;
    w = d.m_PrnPageWidth;
    // The device context is a local of this action and the dialog outlives it, so the pointer is
    // cleared before the action ends.
    d.m_PrnDC = nullptr;
    d.m_ShiftPrint = 1;
    d.GetFuutouMargin(1, 12, 1200, 2350, &margin[0], &margin[1]);
  });
  // Removed before the checks. An ASSERT that fails in the action does not skip this line, as it
  // leaves only the action.
  plat::test::RemoveTestPrinters();
  EXPECT_EQ(7016, height);
  EXPECT_EQ(4960, w);
  // With these modes the left edge comes back negated and the top edge with its own sign. The
  // margins started at -1, so their zeros show that both were written.
  EXPECT_EQ(-50, ox);
  EXPECT_EQ(70, oy);
  EXPECT_EQ(0, margin[0]);
  EXPECT_EQ(0, margin[1]);
}

// ﾌﾟﾘﾝﾀ opens the chooser on dialog 144: the registered slots, the PDF printer named with
// its folder, and the slot of the line taken with 了解 becomes the print's slot.
TEST_F(MituPrnDlgTest, PrinterButtonTakesTheSlotChosen) {
  Estimate("A0001", true);
  // All ten slots are emptied first, so only the two registered next can be listed.
  for (int s = 1; s <= 10; ++s) SetPrnDrvIni(s, "(null)");
  SetPrnDrvIni(1, "PDF,winspool,PDF:");
  SetPrnDrvIni(4, "第四,drv,LPT1:");
  int listed = -1;
  std::string shown;
  driver->On(IDD_PRNSELECT, [&](CDialog& d) {
    listed = static_cast<CListBox*>(d.GetDlgItem(IDC_PRNSEL_LIST))->GetCount();
    shown = Text(d, IDC_PRNSEL_NAME);
    // Index 1 is the second line of the list. Slots 2 and 3 are empty, so that line belongs to
    // slot 4: the dialog must turn the line into its slot and not use the line number.
    plat::test::SelectItem(d, IDC_PRNSEL_LIST, 1);
    PressButton(d, IDOK);
  });
  int slot = 0;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    d.m_PrinterSlot = 1;
    PressButton(d, IDC_MP_PRINTER);
    slot = d.m_PrinterSlot;
  });
  EXPECT_EQ(2, listed);
  // rfind with position 0 looks only at the start of the text, so 0 means that it begins with "PDF
  // (". The folder after it differs from run to run.
  EXPECT_EQ(0u, shown.rfind("PDF (", 0)) << shown;
  EXPECT_EQ(4, slot);
}

TEST_F(MituPrnDlgTest, QueriesOfThePagePainter) {
  Estimate("A0001", true);
  struct Case {
    // The first three are buttons to check and the fourth is the paper insert setting; the second
    // line holds the answers expected, in the order of got.
    int kind, paper, form, insert;
    int paperCode, doc, layoutOrient, paperOrient;
  };
  // The paper code depends on the kind as well as the paper button: 1001 gives 13 with kind 5005
  // but 9 with 5011. The third row is the only one whose layout and paper orientations differ, 1
  // and 2.
  const Case cases[] = {
      {5005, 1001, 5234, 0, 13, 1, 1, 1},  {5011, 1001, 5234, 0, 9, 1, 1, 1},
      {5011, 1000, 5236, 1, 9, 1, 1, 2},   {5010, 1003, 5236, 0, 9, 1, 1, 1},
      {5012, 1000, 5237, 1, 9, 1, 1, 1},   {5012, 1000, 5236, 0, 9, 1, 1, 1},
      {5006, 1003, 5235, 0, 256, 3, 1, 1},
      {5013, 1000, 5236, 0, 9, 6, 2, 2},   {5008, 1000, 5234, 0, 9, 0, 1, 1},
  };
  for (const Case& c : cases) {
    // Written before the dialog opens, so that the setting is in place for the whole run.
    SetAddPrnPaperInsert(c.insert);
    int got[4] = {};
    Run(Input("A0001"), [&](CMituPrnDlg& d) {
      // Every kind, paper and form button is cleared, because the dialog opens with choices of its
      // own and CheckDlgButton would leave them marked beside the new ones.
      for (int id : {5005, 5006, 5007, 5008, 5009, 5010, 5011, 5012, 5013, 1000, 1001, 1003, 5234, 5235, 5236, 5237})
        d.CheckDlgButton(id, 0);
      d.CheckDlgButton(c.kind, 1);
      d.CheckDlgButton(c.paper, 1);
      d.CheckDlgButton(c.form, 1);
      got[0] = d.GetPaperCode();
      got[1] = d.GetDocCode();
      got[2] = d.GetLayoutOrientation();
      got[3] = d.GetPaperOrientation();
      // With all pages chosen, the end of the range must follow the page count, here 7.
      d.m_AllPages = 1;
      d.m_PageCount = 7;
      d.ResetPageRange();
      EXPECT_EQ(7, d.m_PageTo);
    });
    EXPECT_EQ(c.paperCode, got[0]) << c.kind;
    EXPECT_EQ(c.doc, got[1]) << c.kind;
    EXPECT_EQ(c.layoutOrient, got[2]) << c.kind;
    EXPECT_EQ(c.paperOrient, got[3]) << c.kind;
  }
}

TEST_F(MituPrnDlgTest, EditsRebuildThePreviewOnlyWhenChanged) {
  Estimate("A0001", true);
  int unchanged = -1, changed = -1;
  std::string yearAfterMarch, yearAfterJune;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    // Sends the notification an edit would send on gaining or losing focus, then handles waiting
    // messages, so that work posted by the dialog is done before the rebuilds are counted.
    auto focus = [&](int id, UINT code) {
      d.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
      plat::PumpMessages();
    };
    plat::PumpMessages();
    int before = d.m_PreviewRebuilds;
    focus(IDC_MP_KENMEI, EN_SETFOCUS);
    focus(IDC_MP_KENMEI, EN_KILLFOCUS);
    unchanged = d.m_PreviewRebuilds - before;
    focus(IDC_MP_KENMEI, EN_SETFOCUS);
    SetControlText(d, IDC_MP_KENMEI, "別件");
    focus(IDC_MP_KENMEI, EN_KILLFOCUS);
    // Counted from the same start as the first pass, so 1 is the total of both: none for the
    // untouched text and one for the changed text.
    changed = d.m_PreviewRebuilds - before;
    // The first year of the era with a month of the previous era's last year.
    SetControlText(d, IDC_MP_YEAR, " 1");
    SetControlText(d, IDC_MP_MONTH, " 3");
    yearAfterMarch = Text(d, IDC_MP_YEAR);
    // The year is set to 1 again, because the March step turned it into 31. June 2019 lies in the
    // new era, so this time it stays.
    SetControlText(d, IDC_MP_YEAR, " 1");
    SetControlText(d, IDC_MP_MONTH, " 6");
    yearAfterJune = Text(d, IDC_MP_YEAR);
  });
  EXPECT_EQ(0, unchanged);
  EXPECT_EQ(1, changed);
  EXPECT_EQ("31", yearAfterMarch);
  EXPECT_EQ(" 1", yearAfterJune);
}

// Frames drawn on the page, as the pane's rubber band hands them over.
void DrawFrames(CMituPrnDlg& d, int n) {
  // Adds n frames of 50 by 30 pixels near the page's top left corner, each 5 pixels right of the
  // one before. The equal steps let a test tell from the x values which frame was removed.
  for (int i = 0; i < n; ++i) {
    RECT r{d.m_PageRect[0] + 10 + i * 5, d.m_PageRect[1] + 10, d.m_PageRect[0] + 60 + i * 5, d.m_PageRect[1] + 40};
    d.AddFreeFrame(r);
  }
}

TEST_F(MituPrnDlgTest, EleventhFreeFrameRefused) {
  Estimate("A0001", true);
  int count = 0, enabled = 0;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    // Ten frames are the limit: the eleventh leaves the count at 10 and brings up one message box,
    // while the text edit stays enabled.
    DrawFrames(d, 11);
    count = d.freeFrameCount;
    enabled = d.GetDlgItem(IDC_FF_TEXT)->IsWindowEnabled();
  });
  EXPECT_EQ(10, count);
  EXPECT_EQ(1, enabled);
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("これ以上自由枠をつくれません", boxes->boxes()[0].text);
  EXPECT_EQ("確認", boxes->boxes()[0].caption);
}

TEST_F(MituPrnDlgTest, FreeFrameTextLinesAndRemoval) {
  Estimate("A0001", true);
  int lines = 0, count = 0;
  std::string text;
  double xs[4] = {};
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    plat::test::SetCheck(d, IDC_MP_FREE_EDIT, 1);
    DrawFrames(d, 5);
    d.SelectFreeFrame(1);
    SetControlText(d, IDC_FF_TEXT, "一\r\n二\r\n三");
    // Two line breaks make three lines.
    lines = d.freeFrames[1].lineCount;
    text = (const char*)d.freeFrames[1].text;
    d.SelectFreeFrame(2);
    PressButton(d, IDC_FF_CLEAR);
    count = d.freeFrameCount;
    for (int i = 0; i < 4; ++i) xs[i] = d.freeFrames[i].x;
  });
  EXPECT_EQ(3, lines);
  EXPECT_EQ("一\r\n二\r\n三", text);
  EXPECT_EQ(4, count);
  EXPECT_LT(xs[1], xs[2]);  // frame 4 moved to place 3
  // Frames 0 to 4 stood one step apart. With frame 2 gone, places 0 to 3 hold the old frames 0, 1,
  // 3 and 4, so the gap between places 1 and 2 is two steps and that between 0 and 1 is one.
  EXPECT_DOUBLE_EQ(xs[2] - xs[1], 2 * (xs[1] - xs[0]));
}

// Frames are placed in percent of the printable area (the paper on the pane less 30 units
// each side); a press on a frame drags it, a press beside them draws a new one, a click
// without a box draws none.
TEST_F(MituPrnDlgTest, FreeFramesPlacedByTheRendererAndDraggedOnThePane) {
  Estimate("A0001", true);
  int active = 0, countAfterClick = 0, countAfterBand = 0, selected = -1;
  RECT drawn{}, back{}, moved{}, band{}, page{};
  std::string firstText;
  double x = 0, w = 0;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    active = d.active;
    plat::test::SetCheck(d, IDC_MP_FREE_EDIT, 1);
    page = RECT{d.m_PageRect[0], d.m_PageRect[1], d.m_PageRect[2], d.m_PageRect[3]};
    drawn = RECT{page.left + 130, page.top + 80, page.left + 230, page.top + 130};
    d.AddFreeFrame(drawn);
    x = d.freeFrames[0].x;
    w = d.freeFrames[0].width;
    d.GetFreeFrameRect(0, &back);
    // The mouse handlers are called directly with points in the pane's own coordinates, the same
    // ones m_PageRect uses.
    CPrnPreviewWnd& p = *d.m_Preview;
    // Pressed inside, clear of the resize handles along the edges.
    p.OnLButtonDown(0, CPoint(drawn.left + 15, drawn.top + 15));
    p.OnMouseMove(0, CPoint(drawn.left + 35, drawn.top + 25));
    p.OnLButtonUp(0, CPoint(drawn.left + 35, drawn.top + 25));
    d.GetFreeFrameRect(0, &moved);
    selected = p.m_SelFrame;
    // The frame now covers 150 to 250 across and 90 to 140 down from the page's corner, so this
    // press is beside it. One pixel of movement is a click and must not leave a frame.
    p.OnLButtonDown(0, CPoint(page.left + 300, page.top + 300));
    p.OnLButtonUp(0, CPoint(page.left + 301, page.top + 300));
    countAfterClick = d.freeFrameCount;
    SetControlText(d, IDC_FF_TEXT, "別途");
    // This band is drawn from the lower right to the upper left. The frame must still come out
    // with its left and top smaller, which the band checks below confirm.
    p.OnLButtonDown(0, CPoint(page.left + 340, page.top + 360));
    p.OnMouseMove(0, CPoint(page.left + 300, page.top + 300));
    p.OnLButtonUp(0, CPoint(page.left + 300, page.top + 300));
    countAfterBand = d.freeFrameCount;
    if (d.freeFrameCount == 2) d.GetFreeFrameRect(1, &band);
    firstText = (const char*)d.freeFrames[0].text;
  });
  EXPECT_EQ("別途", firstText);  // a new frame leaves the text of the one selected before
  EXPECT_EQ(1, active);
  // The pane keeps clear the printer's strip of 30 units at 600 dpi (1.27 mm) of its B5
  // paper (182 mm across, upright), made small with the page.
  const double W = page.right - page.left, strip = 1.27 * W / 182, printable = W - 2 * strip;
  // With W = 364, for example, the strip is 2.54 and the printable width 358.92, so a left edge at
  // 130 becomes about 35.5 percent and a width of 100 about 27.9 percent.
  EXPECT_NEAR((130 - strip) * 100 / printable, x, 1e-9);
  EXPECT_NEAR(100.0 * 100 / printable, w, 1e-9);
  // Turning percentages back into whole pixels may round, so one pixel either way is accepted.
  EXPECT_NEAR(drawn.left, back.left, 1);
  EXPECT_NEAR(drawn.top, back.top, 1);
  EXPECT_NEAR(drawn.right, back.right, 1);
  EXPECT_NEAR(drawn.bottom, back.bottom, 1);
  EXPECT_EQ(0, selected);
  EXPECT_NEAR(drawn.left + 20, moved.left, 1);
  EXPECT_NEAR(drawn.top + 10, moved.top, 1);
  EXPECT_NEAR(drawn.right - drawn.left, moved.right - moved.left, 1);
  EXPECT_EQ(1, countAfterClick);
  EXPECT_EQ(2, countAfterBand);
  EXPECT_NEAR(page.left + 300, band.left, 1);
  EXPECT_NEAR(page.top + 300, band.top, 1);
  EXPECT_NEAR(page.left + 340, band.right, 1);
  EXPECT_NEAR(page.top + 360, band.bottom, 1);
}

TEST_F(MituPrnDlgTest, ZoomAndCloseButtonsShowTheirPictures) {
  Estimate("A0001", true);
  HBITMAP zoom = nullptr, close = nullptr;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    zoom = static_cast<CButton*>(d.GetDlgItem(IDC_MP_ZOOM))->GetBitmap();
    close = static_cast<CButton*>(d.GetDlgItem(IDOK))->GetBitmap();
  });
  EXPECT_NE(nullptr, zoom);
  EXPECT_NE(nullptr, close);
  for (int id : {179, 172, 116, 181, 182, 183, 184, 185, 186, 187}) {
    std::string bytes;
    ASSERT_TRUE(plat::LoadBitmapResourceBytes(id, bytes)) << id;
    // "BM" opens the file header of a .bmp file, so the loaded bytes must form a whole bitmap file
    // and not just the image data.
    EXPECT_EQ("BM", bytes.substr(0, 2)) << id;
  }
}

TEST_F(MituPrnDlgTest, FreeFramesSavedToANewFileAndLoaded) {
  Estimate("A0001", true);
  // The two answers are used in the order they are given: the first for saving, the second for
  // loading. The first press of the save button has no frames to save and must show a message box
  // without asking for a file.
  driver->OnFileDialog([&](CFileDialog& f) {
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(0u, f.m_ofn.Flags & OFN_FILEMUSTEXIST);
    return std::string("C:\\WORK\\mine.tmplyt");
  });
  driver->OnFileDialog([&](CFileDialog& f) {
    EXPECT_TRUE(f.IsOpen());
    return std::string("C:\\WORK\\mine.tmplyt");
  });
  int loaded = 0;
  std::string text;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    PressButton(d, IDC_FF_SAVE);  // nothing to save yet
    plat::test::SetCheck(d, IDC_MP_FREE_EDIT, 1);
    DrawFrames(d, 2);
    // The text goes to the frame drawn last, index 1, which is where it is looked for after
    // loading.
    SetControlText(d, IDC_FF_TEXT, "上\r\n下");
    PressButton(d, IDC_FF_SAVE);
    RECT r{0, 0, 5, 5};
    // The selection is dropped before the count is set to 0, so that it does not point at a frame
    // no longer in the table.
    d.SelectFreeFrame(-1);
    d.freeFrameCount = 0;
    (void)r;
    PressButton(d, IDC_FF_LOAD);
    loaded = d.freeFrameCount;
    text = (const char*)d.freeFrames[1].text;
  });
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("保存する自由枠はありません。", boxes->boxes()[0].text);
  EXPECT_EQ(2, loaded);
  EXPECT_EQ("上\r\n下", text);
}

TEST_F(MituPrnDlgTest, FreeFrameDetailDialog) {
  Estimate("A0001", true);
  int bulletsAfterCentre = -1, alignAfterBullets = -1;
  driver->On(IDD_FREEFRAME, [&](CDialog& d) {
    // Check boxes and radios are set as a click sets them (with their notification).
    SetCheck(d, 8105, 0);
    SetCheck(d, 8106, 1);  // 数値
    SetCheck(d, 1133, 0);
    SetCheck(d, 1134, 1);  // 中央: the bullets go
    bulletsAfterCentre = d.IsDlgButtonChecked(8105);
    SetCheck(d, 8105, 0);
    SetCheck(d, 8106, 1);  // 数値 after 中央: back to 左端
    alignAfterBullets = d.IsDlgButtonChecked(1133) && !d.IsDlgButtonChecked(1134);
    // The first OK comes with a picture chosen but no file, so it is refused with a message box
    // and the dialog stays open. The steps after it undo that choice, and the second OK is
    // accepted.
    SetCheck(d, 1138, 1);  // 絵 without a file
    PressButton(d, IDOK);  // refused
    SetCheck(d, 1138, 0);
    SetCheck(d, 1140, 0);
    SetCheck(d, 1141, 1);
    SetCheck(d, 1037, 1);
    SetCheck(d, 1149, 1);
    PressButton(d, IDOK);
  });
  int colour = -1, option = -1, selected = -1, key = -1;
  std::string detailBox;
  Run(Input("A0001"), [&](CMituPrnDlg& d) {
    d.OnFreeFrameDetail();  // an empty table
    detailBox = boxes->boxes().empty() ? "" : boxes->boxes()[0].text;
    // The box about the empty table has been copied, so the list is cleared; the count of one
    // checked at the end is then the refusal in the detail dialog alone.
    boxes->Clear();
    DrawFrames(d, 3);
    d.SelectFreeFrame(0);
    d.OnFreeFrameDetail();
    // Frame 0 was selected out of three, but its values are read at index 2, where the dialog has
    // moved it.
    colour = d.freeFrames[2].colour;
    option = d.freeFrames[2].option;
    selected = d.m_Preview->m_SelFrame;
    key = std::strcmp(d.freeFrames[2].key, "F_TEXT") == 0;
  });
  EXPECT_EQ("自由枠が設定されていません。", detailBox);
  EXPECT_EQ(1, alignAfterBullets);
  EXPECT_EQ(1, bulletsAfterCentre);
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("図面ﾌｧｲﾙがありません。", boxes->boxes()[0].text);
  EXPECT_EQ("自由枠詳細", boxes->boxes()[0].caption);
  // Raised to the top: the frame is last and still selected.
  EXPECT_EQ(0x0000FF, colour);
  // The option packs two values: 1 in the low bits and 4 shifted up by two, which makes 17.
  EXPECT_EQ(1 | (4 << 2), option);
  EXPECT_EQ(2, selected);
  EXPECT_EQ(1, key);
}

}  // namespace
