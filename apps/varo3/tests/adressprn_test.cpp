// The address printing dialog and the construction-item list as a user reaches them: from
// the shelf screen's 住所印刷 and the ledger's 印刷, 工事項目一覧 toolbar button and menu
// command; picking names into labels and the single address, the honorific, 在中, the
// device-dependent envelopes and the envelope notice, 終了 and Esc, the two lists with
// their pages and files, and the jobs on the test printer.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "adressprndlg.h"
#include "addressprint/zaichuu.h"
#include "koujilistdlg.h"
#include "addressprint/dialogs.h"
#include "addressprint/previewwnd.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paint.h"
#include "uldratest/uitest.h"
#include "plat/paths.h"
#include "plat/printers.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/testsupport.h"
#include "tirnel3/settings_print.h"
#include "varo3winfixture.h"
#include "plat/testprinters.h"

// MFC needs one application object, constructed before any window code runs; the tests drive the
// program through it.
CVaro3App theApp;

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;

namespace {

class AdressPrnTest : public Varo3WindowTest {
 protected:
  // The base fixture goes first, because the printer settings are written into the environment it
  // prepares. Printers and jobs left by an earlier test are dropped before the one test printer is
  // added, so that job counts start from zero. The printer text is name, driver and port; slot 1
  // is then made the standard printer.
  void SetUp() override {
    Varo3WindowTest::SetUp();
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    plat::test::TestPrinterSpec spec;
    plat::test::AddTestPrinter(spec);
    SetPrnDrvIni(1, "TESTPRN,winspool,TEST:");
    SetStdPrnIni(1, 1);
  }
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    Varo3WindowTest::TearDown();
  }
  // The fixture cabinet with a customer name in each estimate of 山田設備 (the names of
  // the ledger's pick list) and a third group customer.
  void MakeNamedCabinet() {
    MakeCabinet();
    OpenYear(8);
    AddCustomer(1, 0, "佐藤電気");
    OpenCustomer(0, 3);
    for (int i = 0; i < 2; ++i) {
      cabinet::HikRecord& r = S().hik.rec[i];
      cabinet::PutText(r.cust.name, "山田設備");
      cabinet::PutText(r.date, "2005/04/01");
      // Only record 0 has an amount, so a test can tell which of two estimates with the same name
      // was taken.
      r.kingaku = i == 0 ? 1234567 : 0;
    }
    // ASSERT leaves only this helper, not the calling test, which would go on with an unfinished
    // cabinet.
    ASSERT_EQ(1, WriteHikTable(8, 0, 3));
    // Empties the state in memory, so the program opened afterwards has to read the tables back
    // from the files just written.
    ResetCabinet();
  }
  // Sends a command id of the resources to the frame, as its menu item or button does.
  void FrameCommand(UINT id) {
    // A command that no menu or toolbar offers would still be handled when sent directly; this
    // check keeps the tests to what a user can reach.
    const std::vector<UINT> ids = plat::test::ResourceCommandIds();
    ASSERT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << " is on no menu or toolbar";
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    plat::PumpMessages(20);
  }
  // The cast to a reference throws when another dialog came up, so a wrong dialog fails at once.
  static CAdressPrnDlg& Dlg(CDialog& d) { return dynamic_cast<CAdressPrnDlg&>(d); }
  // GetText copies a line without a length limit: the fixture's names have to stay under 256
  // bytes.
  static std::vector<std::string> Lines(CDialog& d, int id) {
    auto* l = static_cast<CListBox*>(d.GetDlgItem(id));
    std::vector<std::string> out;
    for (int i = 0; i < l->GetCount(); ++i) {
      char buf[256] = {};
      l->GetText(i, buf);
      out.push_back(buf);
    }
    return out;
  }
  static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  static bool Checked(CDialog& d, int id) { return d.IsDlgButtonChecked(id) == BST_CHECKED; }
  // Counts the messages for an unavailable function; 0 after a command shows that the command is
  // wired to its dialog.
  int NotAvailable() {
    int n = 0;
    for (const plat::MessageBoxRecord& b : boxes_->boxes()) n += b.text == "この機能は使用できません。";
    return n;
  }
  // Saves a picture for a person to look at. Only the saving is checked, not the contents.
  static void Shot(CDialog& d, const std::string& name) {
    d.ShowWindow(SW_SHOW);
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, plat::test::RunOutputFolder("varo3-dialogs") + "/" + name));
  }
};

// The dialog fills the screen, and its preview what the controls leave of it.
TEST_F(AdressPrnTest, TheDialogFillsTheScreen) {
  MakeNamedCabinet();
  Open();
  // Declared outside the callback because the dialog is gone by the time they are compared.
  RECT window{}, client{}, preview{};
  driver_->On(IDD_ADRESSPRN, [&](CDialog& d) {
    CAdressPrnDlg& a = Dlg(d);
    // The dialog may reach its full size only after some messages have run. The wait ends at the
    // first match or after 100 rounds; in the second case the comparison below fails with the last
    // size seen.
    for (int i = 0; i < 100; ++i) {
      plat::PumpMessages(20);
      d.GetWindowRect(&window);
      if (window.right - window.left == GetSystemMetrics(SM_CXSCREEN)) break;
    }
    d.GetClientRect(&client);
    a.m_Preview->GetWindowRect(&preview);
    // GetWindowRect gives screen coordinates, while the client area starts at 0,0; without the
    // conversion the edges could not be compared.
    d.ScreenToClient(&preview);
    PressButton(d, IDOK);
  });
  FrameCommand(ID_TANA_ADDRPRN);
  EXPECT_EQ(window.right - window.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(window.bottom - window.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(preview.right, client.right);
  EXPECT_EQ(preview.bottom, client.bottom);
}

TEST_F(AdressPrnTest, FromTheShelfScreen) {
  MakeNamedCabinet();
  // Settings are stored before the dialog opens, since it takes them over at its start. Honorific
  // 2 is the 様 button checked below.
  SetPrnKeishouV3(2);
  SetPrnZaichuuV3(1, 5, "請求書在中");
  Open();
  // The checks live in a callback. If the dialog never opened they would not run and the test
  // would pass unseen, so the flag is tested afterwards.
  bool ran = false;
  driver_->On(IDD_ADRESSPRN, [&](CDialog& d) {
    ran = true;
    CAdressPrnDlg& a = Dlg(d);
    plat::PumpMessages(20);
    EXPECT_EQ(1, a.m_Source);
    EXPECT_EQ((std::vector<std::string>{"印刷取消", "山田設備", "鈴木工業"}), Lines(d, IDC_AP_NAMES));
    EXPECT_EQ((std::vector<std::string>{"東", "西"}), Lines(d, IDC_AP_GROUPS));
    EXPECT_TRUE(Checked(d, IDC_AP_SEAL));
    EXPECT_TRUE(Checked(d, IDC_AP_A4));
    EXPECT_TRUE(Checked(d, IDC_AP_SAMA));
    EXPECT_TRUE(Checked(d, IDC_AP_ZAICHUU));
    EXPECT_TRUE(Checked(d, IDC_AP_JISHA));
    EXPECT_EQ("請求書在中", a.m_ZaichuuText);
    EXPECT_EQ(1, a.m_ZaichuuOn);
    EXPECT_EQ(0, a.m_ZaichuuFramed) << "kind 5 is one without a frame";
    // Envelope kinds, file output and paging belong to other modes than the label sheet, so they
    // start disabled.
    EXPECT_FALSE(Enabled(d, IDC_AP_KIND1));
    EXPECT_FALSE(Enabled(d, IDC_AP_TOFILE));
    EXPECT_FALSE(Enabled(d, IDC_AP_PREV));
    EXPECT_FALSE(Enabled(d, IDC_AP_GROUPS));
    EXPECT_NE(nullptr, a.m_Preview);
    Shot(d, "4455-seal.png");
    // A name with no label position selected changes nothing.
    SelectItem(d, IDC_AP_NAMES, 1);
    for (int i = 0; i < addressprint::kLabelPositions; ++i) EXPECT_NE(addressprint::kLabelFilled, a.m_LabelState[i]);
    // Into position 5 with 様; the honorific changed afterwards leaves it.
    a.m_Selected = 5;
    SelectItem(d, IDC_AP_NAMES, 2);
    EXPECT_EQ(addressprint::kLabelFilled, a.m_LabelState[5]);
    EXPECT_EQ("鈴木工業 様", a.m_Labels[5][addressprint::kTextName]);
    EXPECT_EQ("1000001", a.m_Labels[5][addressprint::kTextPost]);
    // Filling a position drops the selection, so a second click on a name cannot overwrite it. The
    // test therefore sets m_Selected again before each further pick.
    EXPECT_EQ(-1, a.m_Selected);
    PressButton(d, IDC_AP_DONO);
    // The honorific is joined to the name when the label is filled; a later change of the button
    // reaches later labels only.
    EXPECT_EQ("鈴木工業 様", a.m_Labels[5][addressprint::kTextName]);
    a.m_Selected = 0;
    SelectItem(d, IDC_AP_NAMES, 1);
    EXPECT_EQ("山田設備 殿", a.m_Labels[0][addressprint::kTextName]);
    // 印刷取消 empties the selected position.
    a.m_Selected = 5;
    SelectItem(d, IDC_AP_NAMES, 0);
    EXPECT_EQ(addressprint::kLabelEmpty, a.m_LabelState[5]);
    // Cancelling empties the selected position alone; the other filled label stays.
    EXPECT_EQ(addressprint::kLabelFilled, a.m_LabelState[0]);
    // 在中 off disables its kind and text.
    PressButton(d, IDC_AP_ZAICHUU);
    EXPECT_FALSE(Enabled(d, IDC_AP_ZAIKIND));
    EXPECT_EQ(0, a.m_ZaichuuOn);
    PressButton(d, IDC_AP_ZAICHUU);
    // Choosing a kind also puts its default text in the edit field, in place of the stored text.
    // Kind 0 has a frame, unlike kind 5 from the start.
    SelectItem(d, IDC_AP_ZAIKIND, 0);
    EXPECT_EQ(1, a.m_ZaichuuFramed);
    char text[64] = {};
    d.GetDlgItemText(IDC_AP_ZAITEXT, text, sizeof text);
    EXPECT_EQ(std::string(addressprint::DefaultZaichuuText(0)), text);
    PressButton(d, IDOK);
  });
  FrameCommand(ID_TANA_ADDRPRN);
  EXPECT_TRUE(ran);
  EXPECT_EQ(0, NotAvailable());
  // 終了 saved the honorific and 在中.
  EXPECT_EQ(3, GetPrnKeishouV3());
  int on = 0, kind = 0;
  char text[256] = {};
  GetPrnZaichuuV3(&on, &kind, text);
  EXPECT_EQ(1, on);
  EXPECT_EQ(0, kind);
  EXPECT_EQ(std::string(addressprint::DefaultZaichuuText(0)), text);
  EXPECT_EQ(0, GetPrnDevModeV3());
}

TEST_F(AdressPrnTest, EscapeSavesNothing) {
  MakeNamedCabinet();
  SetPrnKeishouV3(4);
  Open();
  driver_->On(IDD_ADRESSPRN, [&](CDialog& d) {
    PressButton(d, IDC_AP_NASHI);
    PressButton(d, IDC_AP_DEVICE);
    PressButton(d, IDCANCEL);
  });
  FrameCommand(ID_TANA_ADDRPRN);
  // Esc leaves without writing, although two buttons were pressed before it.
  EXPECT_EQ(4, GetPrnKeishouV3());
  EXPECT_EQ(0, GetPrnDevModeV3());
}

TEST_F(AdressPrnTest, EnvelopesPostcardsNoticeAndDeviceKinds) {
  MakeNamedCabinet();
  // Opens the dialog with the printer's own papers in force and the envelope notice still wanted.
  SetPrnDevModeV3(1);
  SetFuutouChuuiV3(0);
  // A printer that lists 長形3号 by its code and 角形2号 by code 71.
  plat::test::RemoveTestPrinters();
  plat::test::TestPrinterSpec spec;
  // Each paper is code, name, width and length in tenths of a millimetre, so 1200 by 2350 is 120
  // by 235 mm. Among the envelopes, only these two can be enabled later.
  spec.papers = {{9, "A4", 2100, 2970}, {73, "長3", 1200, 2350}, {71, "角2", 2400, 3320}};
  plat::test::AddTestPrinter(spec);
  Open();
  ClickTan(3);
  // The later commands belong to the ledger, so the test stops here if the click did not open it.
  ASSERT_EQ(2, view_->m_active);
  // Registered ahead because the notice opens from inside the address dialog, while that dialog's
  // callback is still running.
  driver_->On(addressprint::IDD_FUUTOUCHUUI, [](CDialog& d) { PressButton(d, IDOK); });
  driver_->On(IDD_ADRESSPRN, [&](CDialog& d) {
    CAdressPrnDlg& a = Dlg(d);
    EXPECT_EQ(2, a.m_Source);
    // The drawer's two estimates of one customer: the name once.
    EXPECT_EQ((std::vector<std::string>{"印刷取消", "山田設備"}), Lines(d, IDC_AP_NAMES));
    EXPECT_TRUE(Checked(d, IDC_AP_DEVICE));
    PressButton(d, IDC_AP_FUUTOU);
    // Choosing 封筒 enables every kind whatever 276 shows.
    for (int id = IDC_AP_KIND1; id <= IDC_AP_KIND14; ++id) EXPECT_TRUE(Enabled(d, id)) << id;
    EXPECT_EQ(1, a.m_FuutouKind);
    PressButton(d, IDC_AP_HAGAKI);
    PressButton(d, IDC_AP_FUUTOU);  // no second notice
    // 276 clicked twice: off (all kinds), on (those of the printer); no kind stays checked.
    PressButton(d, IDC_AP_DEVICE);
    // Kind 6 is not among the printer's papers; that it is enabled shows the limit is lifted.
    EXPECT_TRUE(Enabled(d, IDC_AP_KIND1 + 5));
    PressButton(d, IDC_AP_DEVICE);
    for (int k = 1; k <= 14; ++k) {
      // Kind 3 matches the paper with code 73 and kind 8 the one with code 71; the other twelve
      // have no paper on this printer.
      EXPECT_EQ(k == 3 || k == 8, Enabled(d, IDC_AP_KIND1 + k - 1)) << k;
      EXPECT_FALSE(Checked(d, IDC_AP_KIND1 + k - 1));
    }
    EXPECT_FALSE(Enabled(d, IDC_AP_POSITION));
    // Switching the device box drops the chosen kind, so a kind now disabled cannot remain in
    // force.
    EXPECT_EQ(-1, a.m_FuutouKind);
    PressButton(d, IDC_AP_PRINT);
    // Printing without a kind is refused with a message and makes no job, which the job count at
    // the end confirms.
    EXPECT_EQ("封筒種別を選択して下さい。", LastText());
    // The estimate's texts into the single address.
    PressButton(d, IDC_AP_KIND1 + 2);
    EXPECT_EQ(3, a.m_FuutouKind);
    SelectItem(d, IDC_AP_NAMES, 1);
    // The one name stands for two estimates and brings the texts of the first, record 0; the
    // second has an amount of 0.
    EXPECT_EQ("\\1,234,567-", a.m_Single[addressprint::kTextKingaku]);
    EXPECT_EQ("平成17年04月01日", a.m_Single[addressprint::kTextDate]);
    Shot(d, "4455-fuutou.png");
    // First job: kind 3 with the device box on, so on the envelope's own paper.
    PressButton(d, IDC_AP_PRINT);
    PressButton(d, IDC_AP_DEVICE);
    // Kind 8 with the device box off: the second job goes onto A4, turned sideways by the button
    // that follows.
    PressButton(d, IDC_AP_KIND1 + 7);
    PressButton(d, IDC_AP_YOKO);
    PressButton(d, IDC_AP_PRINT);
    // 印刷取消 clears the whole single address.
    SelectItem(d, IDC_AP_NAMES, 0);
    // Unlike the label sheet, where one position is emptied, the single address loses every text.
    for (int i = 0; i < addressprint::kAdressTextCount; ++i) EXPECT_EQ("", a.m_Single[i]);
    PressButton(d, IDC_AP_HAGAKI);
    SelectItem(d, IDC_AP_NAMES, 1);
    EXPECT_EQ("山田設備 様", a.m_Single[addressprint::kTextName]);
    Shot(d, "4455-hagaki.png");
    PressButton(d, IDC_AP_PRINT);
    PressButton(d, IDC_AP_SEAL);
    PressButton(d, IDC_AP_PRINT);
    PressButton(d, IDOK);
  });
  // Still in time: the callback above runs only when the next line opens the dialog. This is where
  // the 様 of the postcard comes from.
  SetPrnKeishouV3(2);
  FrameCommand(ID_DAI_PRINT);
  EXPECT_EQ(0, NotAvailable());
  const std::vector<int>& opened = driver_->opened();
  EXPECT_EQ(1, std::count(opened.begin(), opened.end(), (int)addressprint::IDD_FUUTOUCHUUI)) << "once per opening";
  // Envelope on its own paper (長3, code 73), then on A4 turned, the postcard, the sheet.
  const std::vector<plat::test::TestPrintJob> jobs = plat::test::TestPrintJobs();
  // Five presses of the print button, of which the first was refused.
  ASSERT_EQ(4u, jobs.size());
  EXPECT_EQ(73, jobs[0].devmode.dmPaperSize);
  EXPECT_EQ(9, jobs[1].devmode.dmPaperSize);
  // Orientation 2 is landscape in the Windows device settings.
  EXPECT_EQ(2, jobs[1].devmode.dmOrientation);
  EXPECT_EQ(9, jobs[3].devmode.dmPaperSize);
  for (const plat::test::TestPrintJob& j : jobs) {
    EXPECT_EQ(1, j.pages);
    EXPECT_TRUE(j.ended);
  }
  // The box started on and was pressed three times: off, on, off.
  EXPECT_EQ(0, GetPrnDevModeV3()) << "276 was left unchecked";
}

TEST_F(AdressPrnTest, ListsFromTheLedgerPagesFilesAndJobs) {
  MakeNamedCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  // With 27 rows a page, 28 estimates are the smallest number that needs a second page.
  FillDrawer(28);
  ResetCabinet();
  Open();
  ClickTan(3);
  const std::string file = "C:\\ULDRA\\一覧.csv";
  // Answers the file dialog with a fixed name and checks that the dialog does not insist on an
  // existing file.
  driver_->OnFileDialog([&](CFileDialog& f) {
    EXPECT_EQ(0u, f.m_ofn.Flags & OFN_FILEMUSTEXIST) << "a new name can be typed";
    return file;
  });
  driver_->On(IDD_ADRESSPRN, [&](CDialog& d) {
    CAdressPrnDlg& a = Dlg(d);
    // Nothing chosen: an empty list of one page.
    PressButton(d, IDC_AP_MITU);
    EXPECT_TRUE(Enabled(d, IDC_AP_TOFILE));
    EXPECT_TRUE(Enabled(d, IDC_AP_NEXT));
    EXPECT_TRUE(Checked(d, IDC_AP_YOKO));
    // An empty list still counts as a page and can be printed; it becomes the first job.
    EXPECT_EQ(0u, a.m_MituPage.m_Rows.size());
    PressButton(d, IDC_AP_PRINT);
    // 全ON from the ledger: the current group's customers only.
    PressButton(d, IDC_AP_ALLON);
    // All 21 places of the group are switched on, used or not; only the used ones yield rows.
    EXPECT_EQ(21, a.m_ListSel.Count());
    EXPECT_EQ(28u, a.m_MituPage.m_Rows.size());
    PressButton(d, IDC_AP_NEXT);
    PressButton(d, IDC_AP_NEXT);
    // Two presses of next from page 0 end on page 1, because the second finds no further page. The
    // two presses back stop at page 0 in the same way.
    EXPECT_EQ(1, a.m_MituPage.m_Page) << "28 rows: two pages";
    Shot(d, "4455-mitu.png");
    PressButton(d, IDC_AP_PREV);
    PressButton(d, IDC_AP_PREV);
    EXPECT_EQ(0, a.m_MituPage.m_Page);
    PressButton(d, IDC_AP_PRINT);
    // The customers: group 東 chosen through the lists, 鈴木工業 clicked twice.
    PressButton(d, IDC_AP_ALLOFF);
    PressButton(d, IDC_AP_TORIHIKI);
    EXPECT_EQ(0u, a.m_TorihikiPage.m_Rows.size());
    SelectItem(d, IDC_AP_GROUPS, 0);
    EXPECT_EQ((std::vector<std::string>{"山田設備", "鈴木工業"}), Lines(d, IDC_AP_CUSTOMERS));
    SelectItem(d, IDC_AP_CUSTOMERS, 1);
    // The list follows the choice at once, without a further button.
    ASSERT_EQ(1u, a.m_TorihikiPage.m_Rows.size());
    EXPECT_EQ("鈴木工業", a.m_TorihikiPage.m_Rows[0].name);
    SelectItem(d, IDC_AP_CUSTOMERS, 1);
    // A second click takes the customer out again, so the two clicks that follow start from
    // nothing chosen.
    EXPECT_EQ(0u, a.m_TorihikiPage.m_Rows.size());
    SelectItem(d, IDC_AP_CUSTOMERS, 0);
    SelectItem(d, IDC_AP_CUSTOMERS, 1);
    EXPECT_EQ(2u, a.m_TorihikiPage.m_Rows.size());
    // The line shows selected while its flag is 1.
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_AP_CUSTOMERS));
    EXPECT_EQ(1, list->GetSel(0));
    Shot(d, "4455-torihiki.png");
    // To a file.
    PressButton(d, IDC_AP_MITU);
    // From here the print button writes the file instead of making a job, so three presses leave
    // two jobs.
    SetCheck(d, IDC_AP_TOFILE, 1);
    PressButton(d, IDC_AP_PRINT);
    PressButton(d, IDOK);
  });
  FrameCommand(ID_DAI_PRINT);
  const std::vector<plat::test::TestPrintJob> jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(2u, jobs.size());
  EXPECT_EQ(1, jobs[0].pages) << "an empty list prints one page";
  EXPECT_EQ(2, jobs[1].pages) << "pages 0 to the last in one document";
  EXPECT_EQ(2, jobs[1].devmode.dmOrientation);
  EXPECT_EQ(9, jobs[1].devmode.dmPaperSize);
  std::string text;
  ASSERT_TRUE(plat::ReadWholeFile(file, text));
  // The title has the year of the cabinet on screen, index 8, which is 1997 + 8 = 2005.
  EXPECT_EQ(0u, text.find("2005年 見積先一覧\r\n見積No,"));
  // Two customers' drawers: 山田設備 28 estimates, 鈴木工業 none.
  EXPECT_EQ(1 + 2 + 28, (int)std::count(text.begin(), text.end(), '\n'));
}

TEST_F(AdressPrnTest, ConstructionItemListFromToolbarAndMenu) {
  MakeNamedCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  FillDrawer(26);
  // The drawer holds the newest estimate first: record 0 is k26 and record 5 is 26 - 5 = k21. The
  // changes give one combined, one printed and one missing record, and record 30 lies beyond a run
  // of unused ones. 26 - 1 + 1 leaves 26 records to print.
  S().hik.rec[0].flag = 2;
  S().hik.rec[1].printed = 1;
  S().hik.rec[1].kind = 0x12;
  S().hik.rec[5].flag = 0;  // a gap
  S().hik.rec[30].flag = 1;
  cabinet::PutText(S().hik.rec[30].kouji, "k31");
  ASSERT_EQ(1, WriteHikTable(8, 0, 3));
  ResetCabinet();
  // Paper 2 is B5, so the first opening has to come up with B5 checked.
  SetPrnIchiranV3(2);
  Open();
  ClickTan(3);
  // 開始 on B5 (the stored paper), then 終了 with Ａ４ chosen, then 開始 on A4.
  driver_->On(IDD_KOUJILIST, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_KL_B5));
    EXPECT_FALSE(d.GetDlgItem(IDC_KL_BUTTON1)->IsWindowVisible());
    Shot(d, "116-koujilist.png");
    PressButton(d, IDC_KL_START);
  });
  // The callback is set before the command because the dialog opens and ends within it. The same
  // dialog is then reached by its second command number.
  FrameCommand(ID_DAI_256);
  driver_->On(IDD_KOUJILIST, [&](CDialog& d) {
    PressButton(d, IDC_KL_A4);
    PressButton(d, IDC_KL_END);
  });
  FrameCommand(ID_DAI2_256);
  // 終了 stores the paper chosen even though nothing was printed, and the next opening shows it.
  EXPECT_EQ(1, GetPrnIchiranV3());
  driver_->On(IDD_KOUJILIST, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_KL_A4));
    PressButton(d, IDC_KL_START);
  });
  FrameCommand(ID_DAI_256);
  EXPECT_EQ(0, NotAvailable());
  const std::vector<plat::test::TestPrintJob> jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(2u, jobs.size());
  // 13 and 9 are the Windows paper codes of B5 and A4, in the order of the two prints.
  EXPECT_EQ(13, jobs[0].devmode.dmPaperSize);
  EXPECT_EQ(9, jobs[1].devmode.dmPaperSize);
  for (const plat::test::TestPrintJob& j : jobs) {
    EXPECT_EQ(2, j.devmode.dmOrientation);
    EXPECT_EQ(2, j.pages) << "26 records: 25 and 1";
    std::vector<std::string> texts;
    // Gathers the texts drawn on all pages of the job, so the checks below say that a text was
    // printed, not where.
    for (const plat::GdiCall& c : j.calls)
      if (!c.text.empty()) texts.push_back(c.text);
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("山田設備：見積工事項目一覧"));
    EXPECT_TRUE(has("P- 1"));
    EXPECT_TRUE(has("P- 2"));
    EXPECT_TRUE(has("*k26")) << "a combined estimate";
    EXPECT_TRUE(has("済"));
    EXPECT_TRUE(has("未"));
    EXPECT_TRUE(has("k31"));
    // The list must pass over an unused record and still go on to record 30 behind it.
    EXPECT_FALSE(has("k21")) << "the record of the gap";
    char kind[64] = {};
    // The expected name is looked up for kind 0x12 as set above, so the test does not depend on
    // its wording.
    GetTankaKindName(kind, 0x12);
    EXPECT_TRUE(has(kind)) << kind;
  }
}

// ﾌﾟﾘﾝﾀ of the list dialog opens the chooser on varo3's template: 開始 prints on the slot
// taken there, for this print only.
TEST_F(AdressPrnTest, ConstructionItemListOnThePrinterChosen) {
  MakeNamedCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  plat::test::TestPrinterSpec second;
  second.name = "SECOND";
  plat::test::AddTestPrinter(second);
  // Leaves slot 2 empty between two used slots, so a line's place in the chooser differs from its
  // slot number.
  SetPrnDrvIni(2, "(null)");
  SetPrnDrvIni(3, "SECOND,winspool,TEST:");
  Open();
  ClickTan(3);
  const int list = addressprint::Varo3Variant().idPrnList;
  int listed = -1;
  driver_->On(addressprint::IDD_PRNSEL, [&](CDialog& d) {
    listed = static_cast<CListBox*>(d.GetDlgItem(list))->GetCount();
    SelectItem(d, list, 1);
    PressButton(d, IDOK);
  });
  driver_->On(IDD_KOUJILIST, [&](CDialog& d) {
    PressButton(d, IDC_KL_PRINTER);
    PressButton(d, IDC_KL_START);
  });
  FrameCommand(ID_DAI_256);
  // Slots 1 and 3 are listed, the empty slot 2 is not.
  EXPECT_EQ(2, listed);
  // The choice holds for this print only: slot 1 is still the standard printer.
  EXPECT_EQ(1, GetStdPrnIni(-1));
  const std::vector<plat::test::TestPrintJob> jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(1u, jobs.size());
  EXPECT_EQ("SECOND", jobs[0].printer);
  // Searching backwards from position 0 can match only at the start, so this tests how the
  // document name begins.
  EXPECT_EQ(0u, jobs[0].docName.rfind("工事一覧", 0)) << jobs[0].docName;   // named after the list
}

TEST_F(AdressPrnTest, ConstructionItemFileTakesAFreeName) {
  MakeNamedCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  Open();
  ClickTan(3);
  // Both the typed name and the first numbered one are taken, so the next free one ends in 2.
  Put("C:\\ULDRA\\山田設備.csv", "old");
  Put("C:\\ULDRA\\山田設備～その1.csv", "old");
  driver_->OnFileDialog([&](CFileDialog& f) {
    EXPECT_EQ(0u, f.m_ofn.Flags & OFN_FILEMUSTEXIST) << "only the folder must exist";
    EXPECT_NE(0u, f.m_ofn.Flags & OFN_PATHMUSTEXIST);
    EXPECT_EQ(".txt|*.txt|.csv|*.csv|", std::string((const char*)f.Filter()));
    return std::string("C:\\ULDRA\\山田設備.csv");
  });
  driver_->On(IDD_KOUJILIST, [&](CDialog& d) {
    PressButton(d, IDC_KL_FILE);
    EXPECT_TRUE(::IsWindow(d.m_hWnd)) << "the dialog stays open";
    PressButton(d, IDC_KL_END);
  });
  FrameCommand(ID_DAI_256);
  std::string text;
  ASSERT_TRUE(plat::ReadWholeFile("C:\\ULDRA\\山田設備～その2.csv", text));
  // The first line is record 0, the estimate 二, with the amount given to it by the fixture.
  EXPECT_EQ(0u, text.find("M-二,山田設備,二,,2005/04/01,済,0,0,1234567\r\n"));
  EXPECT_EQ("ﾌｧｲﾙ名はC:\\ULDRA\\山田設備～その2.csvとします。", LastText());
  std::string old;
  // The file whose name was typed must keep its old contents.
  ASSERT_TRUE(plat::ReadWholeFile("C:\\ULDRA\\山田設備.csv", old));
  EXPECT_EQ("old", old);

  // A file that cannot be made, a write or the rename that fails: said, and no file left.
  for (plat::test::FileStep step :
       {plat::test::FileStep::Open, plat::test::FileStep::Write, plat::test::FileStep::Rename}) {
    // Without this, LastText could return the message of the round before.
    boxes_->Clear();
    driver_->OnFileDialog([&](CFileDialog&) { return std::string("C:\\ULDRA\\新規.csv"); });
    driver_->On(IDD_KOUJILIST, [&](CDialog& d) {
      // Makes the first use of the given step fail. It lives only inside the callback, so reading
      // and checking files afterwards is not disturbed.
      plat::test::FileFault fault(step, 1);
      PressButton(d, IDC_KL_FILE);
      // Proves that the export reached the step; otherwise a fault that never struck would look
      // like a handled one.
      EXPECT_TRUE(fault.Fired());
      PressButton(d, IDC_KL_END);
    });
    FrameCommand(ID_DAI_256);
    // A file that cannot be opened is reported as in use elsewhere; a failed write or rename gets
    // the general write message.
    EXPECT_EQ(step == plat::test::FileStep::Open
                  ? "他のｼｽﾃﾑで本データが開いています。\n本データを閉じてから操作を行って下さい。"
                  : "ファイルの書き込みに失敗しました。",
              LastText())
        << plat::test::FileStepName(step);
    // Holds for the failed write and rename too: no half-written file may stay under the chosen
    // name.
    EXPECT_FALSE(plat::FileExists("C:\\ULDRA\\新規.csv"));
  }
}

// A two-page estimate list and the construction-item list on the PDF printer: the files
// are kept in the run's output folder to be looked at (pdftoppm turns them into pictures).
TEST_F(AdressPrnTest, ListsOnThePdfPrinter) {
  MakeNamedCabinet();
  OpenYear(8);
  OpenCustomer(0, 3);
  // More than 27 rows, so the estimate list runs onto a second page.
  FillDrawer(30);
  for (int i = 0; i < 30; ++i) {
    cabinet::HikRecord& r = S().hik.rec[i];
    cabinet::PutText(r.cust.name, "山田設備");
    cabinet::PutText(r.kenmei, "本社ビル空調設備更新");
    cabinet::PutText(r.date, "2005/04/01");
    r.kingaku = i == 0 ? 12345678 : 1234567;
    r.roumu1 = 123456;
    r.roumu2 = 654321;
    r.prnYear = 2005;
    r.prnMonth = 4;
    r.prnDay = 2;
  }
  ASSERT_EQ(1, WriteHikTable(8, 0, 3));
  ResetCabinet();
  const std::string out = plat::test::RunOutputFolder("varo3-lists");
  plat::SetPdfFolder(out);
  SetPrnDrvIni(3, "PDF,winspool,PDF:");
  // Slot 1 was made standard by SetUp. It is switched off before slot 3 is switched on, and the
  // check that follows confirms that 3 is now found.
  SetStdPrnIni(1, 0);
  SetStdPrnIni(3, 1);
  ASSERT_EQ(3, GetStdPrnIni(-1));
  Open();
  ClickTan(3);
  std::vector<std::string> pdfs;
  // Has to run directly after each print, since it takes the last PDF made. A failed ASSERT leaves
  // only this lambda and adds no name, which the count of three at the end shows.
  auto keep = [&](const std::string& name) {
    const std::string pdf = plat::LastPdfFile();
    ASSERT_FALSE(pdf.empty());
    std::filesystem::rename(pdf, out + "/" + name);
    // A size check only: it catches an empty or broken file, not a wrong picture.
    EXPECT_GT(std::filesystem::file_size(out + "/" + name), 1000u) << name;
    pdfs.push_back(name);
  };
  driver_->On(IDD_ADRESSPRN, [&](CDialog& d) {
    PressButton(d, IDC_AP_MITU);
    PressButton(d, IDC_AP_ALLON);
    PressButton(d, IDC_AP_PRINT);
    keep("mitulist.pdf");
    PressButton(d, IDC_AP_TORIHIKI);
    PressButton(d, IDC_AP_B5);
    PressButton(d, IDC_AP_PRINT);
    keep("torihikilist.pdf");
    PressButton(d, IDOK);
  });
  FrameCommand(ID_DAI_PRINT);
  driver_->On(IDD_KOUJILIST, [&](CDialog& d) {
    PressButton(d, IDC_KL_START);
    keep("koujilist.pdf");
  });
  FrameCommand(ID_DAI_256);
  EXPECT_EQ(3u, pdfs.size());
  // All three lists have to print without a single message box.
  EXPECT_TRUE(boxes_->boxes().empty());
}

}  // namespace
