// Pictures of the printing dialogs as a user sees them, left in the run's output folder
// ("varo5-print-shots", or $ULDRA_SHOT_DIR): 住所印刷 with a label sheet, an envelope and
// a postcard on the installed layouts, the postal-code lookup and the list dialog.
#include <cstdlib>
#include <filesystem>

#include "addressprint/previewwnd.h"
#include "daichoulistprn.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/testsupport.h"
#include "tanpadressprn.h"
#include "varo5winfixture.h"

CVaro5App theApp;

namespace {

// A set but empty ULDRA_SHOT_DIR counts as unset and falls through to the run's output folder. The
// named folder is made on demand, and calling this again for each picture is harmless because
// create_directories accepts a folder that exists.
std::string ShotDir() {
  if (const char* dir = std::getenv("ULDRA_SHOT_DIR"); dir && *dir) {
    std::filesystem::create_directories(dir);
    return dir;
  }
  return plat::test::RunOutputFolder("varo5-print-shots");
}

class PrintShotsTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    namespace fs = std::filesystem;
    // The copy has no overwrite or skip option, so it throws if a file of the same name is already
    // in the target folder.
    for (const char* folder : {"LAYOUT", "MAIL"})
      fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data/install" / folder, Host(std::string(kSys) + folder),
               fs::copy_options::recursive);
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "本社ビル");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> e(TANP_ENTRIES);
    for (int i = 0; i < 3; ++i) e[(size_t)i] = Entry(1, i + 1, 2, "空調設備工事", false);
    PutText(e[1].customer, "東邦空調サービス");
    WriteEntryFile(1, e);
    SetDaichouV5(0);
    SetFuutouChuuiV5(1);
  }
  // Messages are pumped first so that pending painting gets done before the picture is taken. A
  // picture that cannot be saved is reported under its name and the remaining ones are still made.
  static void Shot(CWnd& w, const char* name) {
    plat::PumpMessages(50);
    EXPECT_TRUE(plat::test::SaveWindowPng(w.m_hWnd, ShotDir() + "/" + name + ".png")) << name;
  }
  static void Type(CDialog& d) {
    const std::pair<int, const char*> fields[] = {
        {IDC_TA_NAME, "山田設備工業"}, {IDC_TA_BUSHO, "工務部"},      {IDC_TA_POST, "100-0005"},
        {IDC_TA_KEN, "東京都"},        {IDC_TA_CITY, "千代田区"},     {IDC_TA_TOWN, "丸の内"},
        {IDC_TA_BANCHI, "1丁目1番"},   {IDC_TA_APART, "中央ビル３階"}, {IDC_TA_TEL, "03-1234-5678"},
        {IDC_TA_FAX, "03-1234-5679"}};
    for (const auto& f : fields) plat::test::SetControlText(d, f.first, f.second);
  }
};

TEST_F(PrintShotsTest, PrintingDialogs) {
  Open();
  bool shown = false;
  // Registered before the command that opens the dialog; the handler then works on the open dialog
  // and has to close it itself, here with IDOK at its end.
  driver_->On(IDD_TANPADRESSPRN, [&](CDialog& dd) {
    auto& d = dynamic_cast<CTanpAdressPrnDlg&>(dd);
    plat::PumpMessages(20);
    Type(d);
    plat::test::PressButton(d, IDC_TA_SAMA);
    // The preview is scanned every 4 pixels until HitTestLabel answers the wanted label, and the
    // click goes to that point. This keeps the test free of fixed coordinates; clicked ends both
    // loops at the first hit.
    for (int target : {0, 3}) {
      addressprint::CAdressPreviewWnd* p = d.m_Preview;
      bool clicked = false;
      for (int y = 1; y < p->m_ClientH && !clicked; y += 4)
        for (int x = 1; x < p->m_ClientW && !clicked; x += 4)
          if (p->HitTestLabel(x, y) == target) {
            ::SendMessage(p->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            clicked = true;
          }
      EXPECT_TRUE(clicked) << target;
      plat::test::PressButton(d, IDC_TA_PLACE);
    }
    Shot(d, "dialog4455-labels");
    plat::test::PressButton(d, IDC_TA_FUUTOU);
    plat::test::PressButton(d, IDC_TA_KIND1 + 2);
    plat::test::PressButton(d, IDC_TA_PLACE);
    Shot(d, "dialog4455-envelope");
    plat::test::PressButton(d, IDC_TA_HAGAKI);
    plat::test::PressButton(d, IDC_TA_PLACE);
    Shot(d, "dialog4455-postcard");
    // This handler must be in place before IDC_TA_YUUBIN is pressed below, since the lookup opens
    // on top of the address dialog, while the outer handler is still running.
    driver_->On(125, [&](CDialog& y) {
      plat::test::SelectItem(y, 193, 12);
      plat::test::SelectItem(y, 194, 0);
      Shot(y, "dialog125");
      plat::test::PressButton(y, IDCANCEL);
    });
    plat::test::PressButton(d, IDC_TA_YUUBIN);
    shown = true;
    plat::test::PressButton(d, IDOK);

  });
  Tool(ID_V5_ADDRESS);
  EXPECT_TRUE(shown);
  driver_->On(IDD_DAICHOULISTPRN, [&](CDialog& d) {
    Shot(d, "dialog123");
    plat::test::PressButton(d, IDCANCEL);
  });
  Menu(ID_V5_PRINT);
  // The address dialog, the lookup inside it and the list dialog make three. Any message box that
  // came up on the way fails the test with its text.
  EXPECT_EQ(driver_->opened().size(), 3u);
  for (const auto& b : boxes_->boxes()) ADD_FAILURE() << b.text;
}

}  // namespace
