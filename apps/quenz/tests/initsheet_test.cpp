// The sheet 動作環境 as the user drives it from the command 初期設定: its pages with their
// defaults and rules, the printer page with its test pages, and the label dialog.
#include <map>

#include "folderref/testing/cases.h"
#include "initsheet.h"
#include "plat/controls.h"
#include "plat/faultinject.h"
#include "plat/gdi.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"
#include "tirnel3/ime.h"
#include "plat/testprinters.h"

// The application object lies outside the unnamed namespace, so it has external linkage and other
// units can refer to it by this name.
CQuenzApp theApp;

namespace {

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;
using plat::test::SetControlText;

// Fixture for tests that work the property sheet through the running main window. A test usually
// puts settings in the ini file, calls Open, and hands RunSheet an action that fills in pages and
// presses OK or 取消; afterwards it compares the ini file and the message texts. In the page indexes
// 1 is 動作環境, 2 tax, 3 the other values, 4 printers, 5 numbering, 6 glue flaps, 7 labels, 8 groups
// and 9 the CAD folders, which need the CAD link.
class InitSheet : public QuenzWindow {
 protected:
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    QuenzWindow::TearDown();
  }
  std::string Key(const char* section, const char* key) {
    char buf[256] = {};
    GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, kIni);
    return buf;
  }
  // The driver hands over the first page, not the sheet, so the sheet is reached through the page.
  // A dialog that is no property page makes the reference cast throw.
  static CInitPage& Sheet(CDialog& page) { return *dynamic_cast<CInitPage*>(dynamic_cast<CPropertyPage&>(page).GetSheet()); }
  static CDialog& Page(CInitPage& sheet, int index) {
    // A page with a bad entry can refuse to be left. The check then fails the test, and the caller
    // gets the page that is still active.
    EXPECT_TRUE(plat::test::SelectSheetPage(sheet, index));
    return *sheet.GetActivePage();
  }
  static std::string Text(CWnd& d, int id) {
    char buf[256] = {};
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
  static bool On(CWnd& d, int id) { return d.IsDlgButtonChecked(id) != 0; }
  // Runs the command from the menu with the sheet driven by action.
  void RunSheet(std::function<void(CInitPage&)> action) {
    // The handler hangs on the first page's template and has to be in place before the command is
    // sent, since the sheet is worked and closed inside Cmd.
    driver_->On(IDD_INIT_DRIVE, [action](CDialog& d) { action(Sheet(d)); });
    Cmd(ID_SHOKI);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes_->boxes()) t.push_back(b.text);
    return t;
  }
};

TEST_F(InitSheet, MenuCommandOpensTheSheetAndOKWritesBackWhatItLoaded) {
  Settings("[SYSTEM]\r\nﾊﾞｯｸｱｯﾌﾟINFO=Q:,2001,1,30,1\r\n[TAX]\r\nFORM=7\r\n");
  Open();
  ASSERT_TRUE(MenuHas(frame_->GetMenu(), ID_SHOKI));
  // Events from opening the window are dropped, so the counts below cover the command alone.
  Events().clear();
  std::vector<UINT> pages;
  RunSheet([&](CInitPage& sheet) {
    for (int i = 0; i < sheet.GetPageCount(); ++i) pages.push_back(sheet.GetPage(i)->TemplateId());
    // This edit is on the first page, so OK has something to save although 動作環境 is not visited;
    // the empty message list below depends on that.
    SetControlText(*sheet.GetActivePage(), 1006, "E:");
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(pages, (std::vector<UINT>{102, 103, 107, 163, 109, 111, 1026, 1028, 1031})) << "no CAD page without the CAD link";
  EXPECT_TRUE(Texts().empty()) << "no restart notice when 動作環境 was never shown";
  EXPECT_EQ(Key("DIR", "CD-ROM"), "E:");
  EXPECT_EQ(Key("DIR", "DATA"), "C:\\ULDRA\\DATA\\");
  EXPECT_EQ(Key("DIR", "PIRSEL"), "C:\\ULDRA\\");
  EXPECT_EQ(Key("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO"), "Q:,2001,1,30,1");
  EXPECT_EQ(Key("TAX", "FORM"), "7");
  EXPECT_EQ(Key("封筒のりしろ", "長40"), "260");
  EXPECT_TRUE(Has("C:\\ULDRA\\MASTER\\設備\\2"));
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "running 482,0"), 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "running -1,0"), 1);

  // With the CAD link the tenth page is there; 取消 writes nothing.
  WritePrivateProfileString("SYSTEM", "DESIGNER", "1", kIni);
  const std::string before = Get(kIni);
  RunSheet([&](CInitPage& sheet) {
    EXPECT_EQ(sheet.GetPageCount(), 10);
    CDialog& cad = Page(sheet, 9);
    EXPECT_EQ(cad.TemplateId(), (UINT)IDD_INIT_CAD);
    SetControlText(cad, 297, "C:\\CAD\\");
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_EQ(Get(kIni), before);
}

// Each drive list opens on the drive its field names, in the lists' own spelling.
TEST_F(InitSheet, DriveListsShowTheDriveTheirFieldNames) {
  // A fatal failure inside a helper ends just the helper, so the macro is needed to stop the test
  // here.
  ASSERT_NO_FATAL_FAILURE(MapBuildMediumAsQ());
  plat::SetDrive('A', plat::HostPath(kStart).c_str());
  Open();
  WritePrivateProfileString("DIR", "FD", "A:", kIni);
  WritePrivateProfileString("DIR", "CD-ROM", "Q:", kIni);
  struct Case {
    int page, field, list;
    const char* shown;   // the field's text
    const char* chosen;  // the list's choice, "" none
  };
  const Case cases[] = {{0, 1007, 2902, "A:", "[-a-]"}, {0, 1006, 1026, "Q:", "[-q-]"}, {1, 2901, 254, "C:", "[-c-]"}};
  std::vector<std::string> got, want;
  RunSheet([&](CInitPage& sheet) {
    for (const Case& c : cases) {
      CDialog& p = Page(sheet, c.page);
      auto* list = static_cast<CListBox*>(p.GetDlgItem(c.list));
      CString text;
      // GetCurSel gives -1 without a choice; text then stays empty and the pair reads "A: "
      // instead of "A: [-a-]".
      if (list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), text);
      got.push_back(Text(p, c.field) + " " + text.c_str());
      want.push_back(std::string(c.shown) + " " + c.chosen);
    }
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_EQ(got, want);
}

TEST_F(InitSheet, EnvironmentPageDefaultsYearsAndTheRestartNotice) {
  // The year box has 2001 as its sixth entry, and its first entry stands for 0. A year that the
  // list lacks, such as 1990 or 2097, leaves the box without a choice, and OK then stores 0.
  struct Case {
    int storedYear;
    int shownIndex;   // -1 none
    const char* storedAfter;
  } cases[] = {{0, 0, "0"}, {2001, 5, "2001"}, {1990, -1, "0"}, {2097, -1, "0"}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedYear);
    WritePrivateProfileString("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO", ("0:," + std::to_string(c.storedYear) + ",0,14").c_str(), kIni);
    WritePrivateProfileString("SYSTEM", "形式ﾒﾓ", "1", kIni);
    boxes_->Clear();
    std::map<int, bool> checks;
    // -1 is a valid result here, so the start value -2 gives away a sheet that was not worked at
    // all.
    int year = -2;
    RunSheet([&](CInitPage& sheet) {
      CDialog& p = Page(sheet, 1);
      for (int id : {1169, 1061, 1170, 1065, 1066, 1067, 1068, 1167, 1168, 1063, 1171, 1064, 1172}) checks[id] = On(p, id);
      year = static_cast<CComboBox*>(p.GetDlgItem(1182))->GetCurSel();
      EXPECT_FALSE(p.GetDlgItem(1062)->IsWindowVisible());
      plat::test::PressSheetOK(sheet);
    });
    const std::map<int, bool> defaults = {{1169, true},  {1061, false}, {1170, true},  {1065, false}, {1066, false},
                                          {1067, false}, {1068, false}, {1167, false}, {1168, true},  {1063, true},
                                          {1171, true},  {1064, false}, {1172, false}};
    EXPECT_EQ(checks, defaults);
    EXPECT_EQ(year, c.shownIndex);
    const std::string backup = Key("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO");
    const size_t comma = backup.find(',');
    // The year is the text between the first two commas: in "0:,2001,0,14" they are at 2 and 7, so
    // four characters from position 3 are taken.
    EXPECT_EQ(backup.substr(comma + 1, backup.find(',', comma + 1) - comma - 1), c.storedAfter) << backup;
    EXPECT_EQ(Key("SYSTEM", "形式ﾒﾓ"), "1") << "the hidden memo box keeps its value";
    EXPECT_EQ(Key("SYSTEM", "SOUND"), "0");
    // The notice comes although no field was changed; showing the page is enough.
    EXPECT_EQ(Texts(), std::vector<std::string>{"動作環境を変更された場合,最初から起動させて下さい。"});
  }
}

// A stored backup drive that the drive box does not list (the new installation's "0:")
// leaves the box without a choice; OK keeps the stored drive, so the backup's other values
// read back as they were on the next opening and survive a second OK. A drive chosen in
// the box replaces it.
TEST_F(InitSheet, BackupSettingsSurviveOKWhenTheDriveBoxHasNoChoice) {
  Open();
  std::vector<std::string> periods;
  // The second round starts from what the first one wrote, so a save that lost or shifted a value
  // would show in the period or in the stored text.
  for (int run = 0; run < 2; ++run) {
    RunSheet([&](CInitPage& sheet) {
      CDialog& p = Page(sheet, 1);
      char buf[16] = {};
      p.GetDlgItemText(1080, buf, sizeof buf);
      periods.push_back(buf);
      plat::test::PressSheetOK(sheet);
    });
    EXPECT_EQ(Key("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO"), "0:,0,0,14,0") << run;
  }
  EXPECT_EQ(periods, (std::vector<std::string>{"14", "14"}));
  std::string chosen;
  RunSheet([&](CInitPage& sheet) {
    CDialog& p = Page(sheet, 1);
    auto* drives = static_cast<CComboBox*>(p.GetDlgItem(1181));
    ASSERT_GT(drives->GetCount(), 0);
    // The first listed drive is taken whatever it is, and its text is kept for the comparison, so
    // the test does not depend on which drives the box offers.
    drives->SetCurSel(0);
    CString text;
    drives->GetLBText(0, text);
    chosen = text.c_str();
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(Key("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO"), chosen + ",0,0,14,0");
}

TEST_F(InitSheet, WithoutSystemFolderTheSheetOpensByItselfAndReopensAfterTheTreeMessage) {
  int runs = 0;
  // Builds a handler that fills in drive and folder and presses OK. The folder pointer is copied
  // into the handler, while runs is shared by reference and counts the openings.
  auto enter = [&](const char* folder) {
    return [&runs, folder](CDialog& d) {
      ++runs;
      CDialog& p = Page(Sheet(d), 1);
      SetControlText(p, 2901, "C:");
      SetControlText(p, 297, folder);
      plat::test::PressSheetOK(Sheet(d));
    };
  };
  driver_->On(IDD_INIT_DRIVE, enter(""));
  // Two handlers are queued for two openings: the empty folder is refused, which makes the sheet
  // come back, and the second opening gets "\NEW".
  driver_->On(IDD_INIT_DRIVE, enter("\\NEW"));
  Put(kIni, "[SYSTEM]\r\nGENGOU=令和\r\n");
  Open();
  // No command opens the sheet here, so the test has to pump messages until it has come up twice.
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return runs == 2;
  }));
  // runs goes up as the handler starts, before OK is pressed. More pumping lets what follows the
  // second OK finish.
  plat::PumpMessages(50);
  const std::vector<std::string> texts = Texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
            (std::vector<std::string>{"見積データ動作環境は絶対パスで指定して下さい",
                                      "動作環境を変更された場合,最初から起動させて下さい。"}));
  EXPECT_EQ(Key("DIR", "PIRSEL"), "C:\\NEW\\");
  EXPECT_EQ(Key("DIR", "LOGO"), "C:\\NEW\\LOGO\\");
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積"));
  EXPECT_EQ(Key("SYSTEM", "GENGOU"), "令和");
}

TEST_F(InitSheet, AFailedSaveIsReportedInsteadOfTheRestartNotice) {
  Open();
  const std::string before = Get(kIni);
  {
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    RunSheet([&](CInitPage& sheet) {
      SetControlText(Page(sheet, 1), 1212, "令和");
      plat::test::PressSheetOK(sheet);
    });
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{"動作環境の保存に失敗しました。"});
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_EQ(Get(kIni), before) << "the file as it was, never half written";
}

TEST_F(InitSheet, TaxAndOtherPagesDefaultsAndHiddenMiddleLevel) {
  struct Case {
    const char* kaisou;
    bool middleShown;
  } cases[] = {{"3", true}, {"2", false}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kaisou);
    // KAISOU decides whether the middle boxes 1172 and 1169 are shown, while MODE is the same in
    // both rounds, so a difference in the results comes from KAISOU.
    WritePrivateProfileString("SYSTEM", "KAISOU", c.kaisou, kIni);
    WritePrivateProfileString("TAX", "MODE", "1,0,0,1,0,1,1", kIni);
    std::vector<int> taxChecked, otherChecked;
    std::string name, rate;
    bool shown1172 = false, shown1169 = false;
    RunSheet([&](CInitPage& sheet) {
      CDialog& tax = Page(sheet, 2);
      for (int id : {1170, 1172, 1169, 1173, 1174, 1190, 1191, 1192, 291, 293, 294, 295, 296, 297})
        if (On(tax, id)) taxChecked.push_back(id);
      name = Text(tax, 283);
      rate = Text(tax, 282);
      // Visibility is read while the tax page is in front, since the windows of a page that is
      // left are hidden with it.
      shown1172 = tax.GetDlgItem(1172)->IsWindowVisible() != FALSE;
      shown1169 = tax.GetDlgItem(1169)->IsWindowVisible() != FALSE;
      CDialog& other = Page(sheet, 3);
      for (int id : {1185, 1186, 1187, 1188, 1189, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 159, 163, 165, 169, 173,
                     1203, 1204, 1208, 1209})
        if (On(other, id)) otherChecked.push_back(id);
      plat::test::PressSheetOK(sheet);
    });
    EXPECT_EQ(name, "消費税");
    EXPECT_EQ(rate, "5");
    // In the hidden case the two boxes read as unchecked, yet MODE must be stored unchanged, so
    // the save cannot simply copy the boxes.
    if (c.middleShown) EXPECT_EQ(taxChecked, (std::vector<int>{1172, 1169, 1190, 291, 295}));
    else EXPECT_EQ(taxChecked, (std::vector<int>{1190, 291, 295}));
    EXPECT_EQ(shown1172, c.middleShown);
    EXPECT_EQ(shown1169, c.middleShown);
    EXPECT_EQ(otherChecked, (std::vector<int>{1185, 1197, 173, 1209}));
    EXPECT_EQ(Key("TAX", "MODE"), "1,0,0,1,0,1,1") << "hidden boxes keep their values";
    EXPECT_EQ(Key("端数", "工事項目合計"), "0") << "無し is stored as 0";
    EXPECT_EQ(Key("端数", "ｵﾌﾟｼｮﾝ"), "5") << "no direction picked keeps 5";
  }
  // Clicks toggle the flags; radios give their codes.
  RunSheet([&](CInitPage& sheet) {
    CDialog& tax = Page(sheet, 2);
    // The stored MODE is 1,0,0,1,0,1,1 at this point. Box 1173 sets the second number, radio 1192
    // turns the fifth from 0 to 2, and radio 297 turns the seventh from 1 to 3, which gives
    // 1,1,0,1,2,1,3.
    PressButton(tax, 1173);
    SetCheck(tax, 1192, 1);
    SetCheck(tax, 1190, 0);
    SetCheck(tax, 297, 1);
    SetCheck(tax, 295, 0);
    CDialog& other = Page(sheet, 3);
    SetCheck(other, 1188, 1);
    SetCheck(other, 1185, 0);
    SetCheck(other, 1203, 1);
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(Key("TAX", "MODE"), "1,1,0,1,2,1,3");
  EXPECT_EQ(Key("ﾏｲﾅｽ記号", "default"), "3");
  EXPECT_EQ(Key("端数", "ｵﾌﾟｼｮﾝ"), "0");
}

TEST_F(InitSheet, NumberingGroupGlueFlapAndLabelPages) {
  Open();
  Put("C:\\ULDRA\\LAYOUT\\layout.ini", "[ｸﾞﾙｰﾌﾟ]\r\n1=標準\r\n2=税なし\r\n3=簡易\r\n");
  std::map<int, bool> numbering;
  std::string prefix, next, withTax, withoutTax;
  int entries = 0;
  RunSheet([&](CInitPage& sheet) {
    CDialog& no = Page(sheet, 5);
    for (int id : {1172, 1173, 1181, 1182}) numbering[id] = On(no, id);
    prefix = Text(no, 1082);
    next = Text(no, 1008);
    PressButton(no, 1182);
    SetControlText(no, 1082, "M-");
    SetControlText(no, 1008, "120");
    CDialog& group = Page(sheet, 8);
    withTax = Text(group, 1057);
    withoutTax = Text(group, 148);
    entries = static_cast<CListBox*>(group.GetDlgItem(1058))->GetCount();
    SetCheck(group, 291, 0);
    // With radio 293 on, the list choice goes to the second group number. Entry 5 counts from 0
    // and is stored as 6, so the pair 1 and 2 shown at the start is saved as "1,6".
    SetCheck(group, 293, 1);
    SelectItem(group, 1058, 5);             // an empty name still counts
    SetControlText(group, 1057, "7");       // typed numbers are not read
    CDialog& flaps = Page(sheet, 6);
    SetControlText(flaps, 159, "abc");      // 長40
    SetControlText(flaps, 160, "２７１");   // 長4, as an input method left on types it
    EXPECT_FALSE(plat::test::SelectSheetPage(sheet, 7)) << "a text that is no number keeps the page";
    EXPECT_EQ(LastBox(), "整数を入力してください。");
    // The bad text is replaced before the next page change, which would be refused otherwise. 0 is
    // a valid width and is stored as such.
    SetControlText(flaps, 159, "0");
    CDialog& label = Page(sheet, 7);
    EXPECT_TRUE(On(label, 291));
    SetCheck(label, 293, 1);
    PressButton(label, 293);
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(numbering, (std::map<int, bool>{{1172, true}, {1173, true}, {1181, true}, {1182, false}}));
  EXPECT_EQ(prefix, "");
  EXPECT_EQ(next, "0");
  EXPECT_EQ(withTax, "1");
  EXPECT_EQ(withoutTax, "2");
  EXPECT_EQ(entries, 10);
  EXPECT_EQ(Key("SYSTEM", "初期ｸﾞﾙｰﾌﾟ"), "1,6");
  EXPECT_EQ(Key("見積No", "見積1"), "M-");
  EXPECT_EQ(Key("見積No", "見積2"), "120");
  EXPECT_EQ(Key("SYSTEM", "見積複写ｵﾌﾟｼｮﾝ2"), "1");
  EXPECT_EQ(Key("封筒のりしろ", "長40"), "0");
  EXPECT_EQ(Key("封筒のりしろ", "長4"), "271");
  EXPECT_EQ(Key("SYSTEM", "住所ｼｰﾙ"), "2");

  // A number outside 0..9999 keeps the sheet on its page.
  RunSheet([&](CInitPage& sheet) {
    CDialog& no = Page(sheet, 5);
    SetControlText(no, 1008, "10000");
    EXPECT_FALSE(plat::test::SelectSheetPage(sheet, 0));
    SetControlText(no, 1008, "9999");
    PressButton(sheet, IDCANCEL);
  });
}

// The arrows of 見積No and 請求No step from the number their field shows, also when it
// was pasted in full width.
TEST_F(InitSheet, TheNumberArrowsStepFromAPastedFullWidthNumber) {
  Open();
  RunSheet([&](CInitPage& sheet) {
    CDialog& no = Page(sheet, 5);
    for (const auto& [edit, spin] : {std::pair{1008, 1009}, std::pair{1010, 1011}}) {
      SCOPED_TRACE(edit);
      ::SendDlgItemMessage(no.m_hWnd, edit, EM_SETSEL, 0, -1);
      ::SendDlgItemMessage(no.m_hWnd, edit, EM_REPLACESEL, TRUE, (LPARAM)"１２３");
      // Where an arrow steps from (the arrow's click itself is the platform's).
      auto* arrows = static_cast<CSpinButtonCtrl*>(no.GetDlgItem(spin));
      // The position must come from the full-width text in the field; arrows that kept a value of
      // their own would give the old number.
      EXPECT_EQ(arrows->GetPos32(), 123);
      // Setting the position also writes the field, in half width: 123 + 1 shows as "124".
      arrows->SetPos(arrows->GetPos32() + 1);
      EXPECT_EQ(Text(no, edit), "124");
    }
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(Key("見積No", "見積2"), "124");
}

TEST_F(InitSheet, LabelAttributesAreWrittenAtOnce) {
  // Sizes are stored in tenths. attr1 holds the fields 142/603, 144/604 and 137/601, then the sum
  // of the first, the third and 141/602, then 135/600. By default that sum is 830 + 210 + 20 =
  // 1060; with left 21.7 it is 830 + 217 + 20 = 1067.
  struct Case {
    std::function<void(CDialog&)> edit;
    const char* attr1;
    const char* attr2;
  } cases[] = {
      {[](CDialog&) {}, "830,360,210,1060,250", "840,420,200,1060,230"},
      {[](CDialog& d) {
         SetControlText(d, 600, "3");   // top 25.3
         SetControlText(d, 601, "7");   // left 21.7
       },
       "830,360,217,1067,253", "840,420,200,1060,230"},
      {[](CDialog& d) { SetControlText(d, 603, "12"); }, "842,360,210,1072,250", "840,420,200,1060,230"},
  };
  Open();
  for (const Case& c : cases) {
    // Without the section the dialog shows its default sizes, so each row starts from the same
    // numbers.
    WritePrivateProfileSection("住所ｼｰﾙ", nullptr, kIni);
    std::vector<std::string> shown;
    driver_->On(IDD_LABEL_ATTR, [&](CDialog& d) {
      // The identifiers go in pairs of whole number and tenths, five pairs for 属性1 and then five
      // for 属性2.
      for (int id : {142, 603, 144, 604, 135, 600, 137, 601, 141, 602, 598, 608, 599, 609, 150, 605, 151, 606, 152, 607})
        shown.push_back(Text(d, id));
      // A tenths field may hold more than 9: "12" in 603 turns 83.0 into 84.2, so the last row
      // expects 842 and, for the sum, 842 + 210 + 20 = 1072.
      c.edit(d);
      PressButton(d, IDOK);
    });
    RunSheet([&](CInitPage& sheet) {
      CDialog& label = Page(sheet, 7);
      SetCheck(label, 293, 1);
      PressButton(label, 293);
      PressButton(label, 410);
      PressButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"83", "0", "36", "0", "25", "0", "21", "0", "2", "0",
                                               "84", "0", "42", "0", "23", "0", "20", "0", "2", "0"}));
    EXPECT_EQ(Key("住所ｼｰﾙ", "属性1"), c.attr1);
    EXPECT_EQ(Key("住所ｼｰﾙ", "属性2"), c.attr2);
    EXPECT_EQ(Key("SYSTEM", "住所ｼｰﾙ"), "<none>") << "the cancelled sheet keeps the sheet type";
  }
  // A left click on the page with Shift held opens the dialog too.
  bool opened = false;
  driver_->On(IDD_LABEL_ATTR, [&](CDialog& d) {
    opened = true;
    PressButton(d, IDCANCEL);
  });
  RunSheet([&](CInitPage& sheet) {
    CDialog& label = Page(sheet, 7);
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(opened) << "not without Shift";
    // Shift is held down as a key and also passed as a flag in the message, so the page finds it
    // whichever way it looks. It is released right after the click, so that later input is not
    // affected.
    Shift(true);
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 5));
    Shift(false);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_TRUE(opened);
}

TEST_F(InitSheet, CadFoldersAreChosenWithTheFolderDialog) {
  Settings("[SYSTEM]\r\nDESIGNER=1\r\nVESKO=C:\\CAD\\\r\n");
  plat::MakeDirs("C:\\CAD\\BIN\\");
  plat::MakeDirs("C:\\CAD\\DOC\\");
  Put("C:\\CAD\\BIN\\main.exe", "x");
  Open();
  std::string initial, shown;
  // Handlers for one template are used in the order they were added: the first opening is
  // cancelled, the second one tries two folders.
  driver_->On(IDD_FOLDERREF, [&](CDialog& d) {
    initial = folderref_testing::Edit(d, IDC_FR_FOLDER);
    plat::test::PressButton(d, IDCANCEL);
  });
  driver_->On(IDD_FOLDERREF, [&](CDialog& d) {
    folderref_testing::Pick(d, IDC_FR_FOLDERS, "DOC");
    plat::test::PressButton(d, IDOK);   // no main.exe there: refused
    folderref_testing::Pick(d, IDC_FR_FOLDERS, "BIN");
    plat::test::PressButton(d, IDOK);
  });
  // The folder name is 80 characters long, so a restore that cuts the path short would be noticed
  // at the end.
  const std::string deep = "C:\\" + std::string(80, 'F');
  ASSERT_TRUE(plat::MakeDirs(deep + "\\"));
  ASSERT_EQ(_chdir(deep.c_str()), 0);
  const int drive = _getdrive();
  RunSheet([&](CInitPage& sheet) {
    Page(sheet, 1);           // 動作環境: its drive list moves to the root
    // _chdrive counts from A as 1, so this asks for D. The sheet has to bring back both the drive
    // and the folder.
    _chdrive(4);              // and browsing may leave another drive current
    CDialog& cad = Page(sheet, 9);
    PressButton(cad, 1126);   // 取消: nothing changes
    PressButton(cad, 1126);
    shown = Text(cad, 297);
    plat::test::PressSheetOK(sheet);
  });
  char cwd[300] = {};
  _getcwd(cwd, sizeof cwd);
  EXPECT_EQ(_getdrive(), drive);
  EXPECT_EQ(std::string(cwd), deep) << "the drive and the whole folder of before the sheet";
  EXPECT_EQ(initial, "\\CAD\\") << "the dialog starts at the page's folder";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"図面ｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。",
                                               "動作環境を変更された場合,最初から起動させて下さい。"}));
  EXPECT_EQ(shown, "C:\\CAD\\BIN\\");
  EXPECT_EQ(Key("SYSTEM", "VESKO"), "C:\\CAD\\BIN\\");
}

// The CAD program is installed as the suite installs its programs, without ".exe": its
// folder is taken by 参照 as the folder of the CAD program; a folder without it is not.
TEST_F(InitSheet, TheInstalledCadProgramsFolderIsTaken) {
  Settings("[SYSTEM]\r\nDESIGNER=1\r\nVESKO=C:\\APPS\\\r\n");
  plat::MakeDirs("C:\\APPS\\cad\\");
  plat::MakeDirs("C:\\APPS\\other\\");
  Put("C:\\APPS\\cad\\main", "x");
  // A name that merely begins with "main" must not pass for the program, so the folder with
  // "mainframe" is refused.
  Put("C:\\APPS\\other\\mainframe", "x");
  Open();
  driver_->On(IDD_FOLDERREF, [&](CDialog& d) {
    folderref_testing::Pick(d, IDC_FR_FOLDERS, "other");
    plat::test::PressButton(d, IDOK);   // refused
    folderref_testing::Pick(d, IDC_FR_FOLDERS, "cad");
    plat::test::PressButton(d, IDOK);
  });
  std::string shown;
  RunSheet([&](CInitPage& sheet) {
    CDialog& cad = Page(sheet, 9);
    PressButton(cad, 1126);
    shown = Text(cad, 297);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_EQ(Texts(), std::vector<std::string>{"図面ｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。"});
  EXPECT_EQ(shown, "C:\\APPS\\cad\\");
}

TEST_F(InitSheet, InputMethodFollowsTheFocusedEdit) {
  struct Case {
    int page, edit, state;
  } cases[] = {{0, 1006, 0}, {1, 2901, 0}, {1, 297, 0}, {1, 1212, 1}, {2, 283, 1}, {2, 282, 0},
               {2, 1195, 1}, {5, 1082, 0}, {5, 1008, 0}};
  Open();
  std::vector<int> seen;
  RunSheet([&](CInitPage& sheet) {
    for (const Case& c : cases) {
      CDialog& p = Page(sheet, c.page);
      // The input method is first set to the opposite of the expected state, so a field that does
      // nothing on focus fails.
      IMEopen(p.m_hWnd, c.state ? 0 : 1);
      p.SendMessage(WM_COMMAND, MAKEWPARAM(c.edit, EN_SETFOCUS), (LPARAM)p.GetDlgItem(c.edit)->m_hWnd);
      seen.push_back(IMEstate(p.m_hWnd));
    }
    PressButton(sheet, IDCANCEL);
  });
  std::vector<int> expected;
  for (const Case& c : cases) expected.push_back(c.state);
  EXPECT_EQ(seen, expected);
}

TEST_F(InitSheet, FolderDialogEdgeCases) {
  Open();
  folderref_testing::RunFolderRefEdgeCases(*driver_, *boxes_);
}

// The printer page on two test printers with set offsets.
class InitPrinters : public InitSheet {
 protected:
  // Adds two printers that differ, apart from the name, in one point: starting a document fails on
  // PRN-B. Size and offsets are fixed, because the expected lines of the test page follow from
  // them.
  void SetUp() override {
    InitSheet::SetUp();
    for (const char* name : {"PRN-A", "PRN-B"}) {
      plat::test::TestPrinterSpec spec;
      spec.name = name;
      spec.physicalWidth = 4800;
      spec.physicalHeight = 6800;
      spec.offsetX = 100;
      spec.offsetY = 80;
      spec.failStartDoc = std::string(name) == "PRN-B";
      plat::test::AddTestPrinter(spec);
    }
  }
  static int Index(CDialog& p, int list, const char* name) {
    return static_cast<CListBox*>(p.GetDlgItem(list))->FindStringExact(-1, name);
  }
  // Registers a printer as a user would: choose it in the list of available ones, 1175, then press
  // 1176. The page itself picks the slot.
  static void Add(CDialog& p, const char* name) {
    SelectItem(p, 1175, Index(p, 1175, name));
    PressButton(p, 1176);
  }
};

TEST_F(InitPrinters, RegisterDeleteAndStandardFlag) {
  Open();
  RunSheet([&](CInitPage& sheet) {
    CDialog& p = Page(sheet, 4);
    auto* reg = static_cast<CListBox*>(p.GetDlgItem(1002));
    EXPECT_EQ(reg->GetCount(), 0);
    Add(p, "PRN-A");
    Add(p, "PRN-B");
    Add(p, "PRN-A");
    // Slot 2 gets codes and the standard flag; a radio without a selection changes nothing.
    SelectItem(p, 1002, 1);
    SetCheck(p, 103, 1);
    PressButton(p, 103);
    SetCheck(p, 1179, 1);
    PressButton(p, 1179);
    SelectItem(p, 1002, 0);
    SetCheck(p, 1179, 1);
    PressButton(p, 1179);   // the standard flag moves to slot 1
    // Going back to slot 2 shows that its standard flag is gone while its code 3 is still there.
    SelectItem(p, 1002, 1);
    EXPECT_FALSE(On(p, 1179));
    EXPECT_TRUE(On(p, 103));
    reg->SetCurSel(-1);
    SetCheck(p, 1027, 1);
    PressButton(p, 1027);
    // Deleting the first of three moves the others up with their codes and flags.
    SelectItem(p, 1002, 0);
    // Slot 1 goes together with the standard flag it had taken over. PRN-B moves up with code 3
    // and no flag, and the second PRN-A follows into slot 2.
    PressButton(p, 1178);
    EXPECT_EQ(reg->GetCount(), 2);
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(Key("PRINTER1", "DRV"), "PRN-B,winspool,TEST:");
  EXPECT_EQ(Key("PRINTER1", "MERGETATEX"), "3");
  EXPECT_EQ(Key("PRINTER1", "MERGEYOKOY"), "1");
  EXPECT_EQ(Key("PRINTER1", "STDPRN"), "0");
  EXPECT_EQ(Key("PRINTER2", "DRV"), "PRN-A,winspool,TEST:");
  EXPECT_EQ(Key("PRINTER3", "DRV"), "(null),(null),(null)") << "the emptied slot";

  // Ten slots: the eleventh is refused; deleting the tenth empties it.
  RunSheet([&](CInitPage& sheet) {
    CDialog& p = Page(sheet, 4);
    auto* reg = static_cast<CListBox*>(p.GetDlgItem(1002));
    while (reg->GetCount() < 10) Add(p, "PRN-A");
    boxes_->Clear();
    Add(p, "PRN-B");
    EXPECT_EQ(Texts(), std::vector<std::string>{"これ以上できません。"});
    EXPECT_EQ(reg->GetCount(), 10);
    // Entry 9 is the tenth slot; nothing lies behind it to move up, so it must be emptied in
    // place.
    SelectItem(p, 1002, 9);
    PressButton(p, 1178);
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(Key("PRINTER9", "DRV"), "PRN-A,winspool,TEST:");
  EXPECT_EQ(Key("PRINTER10", "DRV"), "(null),(null),(null)");
}

TEST_F(InitPrinters, AnEmptySlotBetweenPrintersKeepsEachEntryOnItsSlot) {
  Settings("[PRINTER1]\r\nDRV=(null)\r\n[PRINTER2]\r\nDRV=PRN-A,winspool,TEST:\r\n");
  Open();
  RunSheet([&](CInitPage& sheet) {
    CDialog& p = Page(sheet, 4);
    // The list leaves out empty slots, so entry 0 is slot 2 here and a list index is not a slot
    // number.
    SelectItem(p, 1002, 0);                 // PRN-A of slot 2
    SetCheck(p, 102, 1);
    PressButton(p, 102);
    Add(p, "PRN-B");                        // the free slot 1, not slot 2 over PRN-A
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(Key("PRINTER1", "DRV"), "PRN-B,winspool,TEST:");
  EXPECT_EQ(Key("PRINTER1", "MERGETATEX"), "1");
  EXPECT_EQ(Key("PRINTER2", "DRV"), "PRN-A,winspool,TEST:");
  EXPECT_EQ(Key("PRINTER2", "MERGETATEX"), "2");
}

TEST_F(InitPrinters, TestPagesDrawTheCrossWithTheSlotsCompensation) {
  // The cross runs from a quarter to three quarters of the paper, 1200 to 3600 of 4800 and 1700 to
  // 5100 of 6800; the arrow head reaches a twelfth of each side, 400 and 566. Code 1 leaves it
  // there, code 2 adds the printer's offsets and code 3 takes them off: 1200 + 100 = 1300, 1200 -
  // 100 = 1100. In landscape the sides and offsets change places, so x moves by 80 and y by 100.
  struct Case {
    int orientation;   // 1 portrait (1068), 2 landscape (1069)
    int code;          // the same code in X and Y
    bool b5;
    std::vector<long> lines;   // four lines: x1 y1 x2 y2 each
  } cases[] = {
      {1, 1, false, {1200, 3400, 3600, 3400, 2400, 1700, 2400, 5100, 2400, 1700, 2000, 2266, 2400, 1700, 2800, 2266}},
      {1, 2, true, {1300, 3480, 3700, 3480, 2500, 1780, 2500, 5180, 2500, 1780, 2100, 2346, 2500, 1780, 2900, 2346}},
      {1, 3, false, {1100, 3320, 3500, 3320, 2300, 1620, 2300, 5020, 2300, 1620, 1900, 2186, 2300, 1620, 2700, 2186}},
      {2, 1, false, {1700, 2400, 5100, 2400, 3400, 1200, 3400, 3600, 3400, 1200, 2834, 1600, 3400, 1200, 3966, 1600}},
      {2, 2, false, {1780, 2500, 5180, 2500, 3480, 1300, 3480, 3700, 3480, 1300, 2914, 1700, 3480, 1300, 4046, 1700}},
      {2, 3, true, {1620, 2300, 5020, 2300, 3320, 1100, 3320, 3500, 3320, 1100, 2754, 1500, 3320, 1100, 3886, 1500}},
  };
  Open();
  WritePrivateProfileString("PRINTER1", "DRV", "PRN-A,x,y", kIni);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.orientation) + "/" + std::to_string(c.code));
    plat::test::ClearTestPrintJobs();
    // The entry is written again in each round, as the test print of the round before has replaced
    // "x,y" by the real driver and port.
    WritePrivateProfileString("PRINTER1", "DRV", "PRN-A,x,y", kIni);
    driver_->On(IDD_PAPER_SIZE, [&](CDialog& d) {
      // 278 is the size chosen at the start and gives paper size 9, A4 in the Windows constants;
      // 280 gives 13, B5.
      EXPECT_TRUE(On(d, 278));
      if (c.b5) {
        SetCheck(d, 278, 0);
        SetCheck(d, 280, 1);
      }
      PressButton(d, IDOK);
    });
    RunSheet([&](CInitPage& sheet) {
      CDialog& p = Page(sheet, 4);
      SelectItem(p, 1002, 0);
      // Radio identifiers run on by code from these bases, so portrait code 3 is 103 for X and
      // 1025 for Y.
      const int base = c.orientation == 1 ? 101 : 104, baseY = c.orientation == 1 ? 1023 : 1026;
      SetCheck(p, base + c.code - 1, 1);
      PressButton(p, base + c.code - 1);
      SetCheck(p, baseY + c.code - 1, 1);
      PressButton(p, baseY + c.code - 1);
      PressButton(p, c.orientation == 1 ? 1068 : 1069);
      PressButton(sheet, IDCANCEL);
    });
    EXPECT_TRUE(Texts().empty());
    const auto jobs = plat::test::TestPrintJobs("PRN-A");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].docName, "テスト印刷");
    EXPECT_EQ(jobs[0].pages, 1);
    EXPECT_EQ(jobs[0].devmode.dmOrientation, c.orientation);
    EXPECT_EQ(jobs[0].devmode.dmPaperSize, c.b5 ? 13 : 9);
    std::vector<long> lines;
    for (const auto& call : jobs[0].calls) {
      // MoveToEx logs the point, LineTo the current point and then its end.
      if (call.name == "MoveToEx" || call.name == "LineTo") {
        // LineTo also logs where it starts. Taking the last two arguments leaves one point per
        // call, so a MoveToEx and a LineTo give the four numbers of a line.
        lines.push_back(call.args.at(call.args.size() - 2));
        lines.push_back(call.args.at(call.args.size() - 1));
      }
      if (call.name == "LineTo") {
        EXPECT_EQ(call.penWidth, 2);
        EXPECT_EQ(call.penColor, RGB(0, 0, 0));
      }
    }
    EXPECT_EQ(lines, c.lines);
    // The tested slot's printer was stored at once and stays after 取消.
    EXPECT_EQ(Key("PRINTER1", "DRV"), "PRN-A,winspool,TEST:");
    // 取消 drops the codes, although the page just printed used them.
    EXPECT_EQ(Key("PRINTER1", "MERGETATEX"), "<none>");
  }
}

TEST_F(InitPrinters, AFailedStartStopsTheTestPage) {
  Open();
  WritePrivateProfileString("PRINTER1", "DRV", "PRN-B,winspool,TEST:", kIni);
  WritePrivateProfileString("PRINTER2", "DRV", "NOSUCH,winspool,TEST:", kIni);
  // Slot 0 names a printer whose StartDoc fails; slot 1 names one that is not in the device list.
  for (int slot : {0, 1}) {
    boxes_->Clear();
    driver_->On(IDD_PAPER_SIZE, [](CDialog& d) { PressButton(d, IDOK); });
    RunSheet([&](CInitPage& sheet) {
      CDialog& p = Page(sheet, 4);
      SelectItem(p, 1002, slot);
      PressButton(p, 1068);
      PressButton(sheet, IDCANCEL);
    });
    if (slot == 0) {
      EXPECT_EQ(Texts(), std::vector<std::string>{"StartDoc ERR"});
      for (const auto& job : plat::test::TestPrintJobs("PRN-B")) EXPECT_EQ(job.pages, 0);
    } else {
      EXPECT_EQ(Texts(), (std::vector<std::string>{"プリンタードライバーが正しくインストールされていません。",
                                                   "プリンタードライバーが正しくインストールされていません"}));
      EXPECT_EQ(boxes_->boxes()[0].caption, "印刷ﾍﾟｰｼﾞ");
      EXPECT_EQ(Key("PRINTER2", "DRV"), "NOSUCH,(null),(null)");
    }
  }
  // Without a selection, and after a cancelled paper choice, nothing is printed.
  boxes_->Clear();
  // One handler is enough for two presses: without a selection the page stops at its message and
  // does not ask for the paper. The second press gets to the dialog, which is cancelled without a
  // further text.
  driver_->On(IDD_PAPER_SIZE, [](CDialog& d) { PressButton(d, IDCANCEL); });
  RunSheet([&](CInitPage& sheet) {
    CDialog& p = Page(sheet, 4);
    PressButton(p, 1069);
    SelectItem(p, 1002, 0);
    PressButton(p, 1069);
    PressButton(sheet, IDCANCEL);
  });
  EXPECT_EQ(Texts(), std::vector<std::string>{"ﾃｽﾄするﾌﾟﾘﾝﾀを指定して下さい。"});
}

}  // namespace
