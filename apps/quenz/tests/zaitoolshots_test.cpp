// Pictures of the material tools' dialogs, of the search window beside a window in the
// names editor's place, and of a names print on the PDF printer turned into PNG pages.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "chousei.h"
#include "dlg_chousei.h"
#include "dlg_kubunset.h"
#include "dlg_zaifind.h"
#include "dlg_zainameprn.h"
#include "lumbra3/lumbra3.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "zaitoolids.h"

// Global, so it is constructed before any test runs and both tests share the one object.
CQuenzApp theApp;

namespace {

// Stands in for the names editor as the search window's target. The empty overrides let the search
// be opened and pictured without anything reacting to its choices.
struct QuietEditor : ZaiFindTarget {
  void FindSetTrade(int) override {}
  void FindSetKind(int) override {}
  void FindSelectGroup(int) override {}
  void FindSelectType(int) override {}
  void FindScrollTo(int) override {}
  void FindClosed() override {}
};

// Each test starts from the same small material master written in SetUp. A test registers what to
// do with a dialog first and then runs the call that opens it, as the handlers close the dialogs
// by themselves.
class ZaiToolShots : public QuenzShotWindow {
 protected:
  void SetUp() override {
    QuenzShotWindow::SetUp();
    plat::MakeDirs(GetMstDrv(1, 0).c_str());
    ZaiGroupRec g[2] = {};
    g[0].groupCode = 1, g[0].fileNo = 1;
    std::snprintf(g[0].name, sizeof g[0].name, "電線・ケーブル");
    g[1].groupCode = 2, g[1].fileNo = 2;
    std::snprintf(g[1].name, sizeof g[1].name, "電線管");
    ZaiKindRec k[3] = {};
    const char* kinds[3] = {"IV", "VVF", "CV"};
    for (int i = 0; i < 3; ++i) {
      k[i].kindCode = i + 1;
      std::snprintf(k[i].name, sizeof k[i].name, "%s", kinds[i]);
    }
    // A failed ASSERT here ends SetUp, and the test body is then not run, so no picture is taken
    // of a half-written master.
    ASSERT_EQ(UpdateZaiMst2_1(k, 1, 3, 1, 0), 1);
    ASSERT_EQ(UpdateZaiMst1(g, 2, 1, 0), 1);
    std::vector<ZaiItemRec> items(30);
    // For example i = 12 gives item 13, class A (12 % 3 = 0), the size 2.2mm, cost price 1234579
    // and sale price 2000120.
    for (int i = 0; i < 30; ++i) {
      ZaiItemRec& r = items[(size_t)i];
      r.itemNo = i + 1;
      r.classLetter = "ABC"[i % 3];
      std::snprintf(r.name, sizeof r.name, "ＩＶ電線 %d.%dmm", 1 + i / 10, i % 10);
      std::snprintf(r.spec, sizeof r.spec, "600V ビニル絶縁電線");
      std::snprintf(r.unit, sizeof r.unit, "m");
      // Prices from two to eight digits, so that the pictures show short and long amounts in the
      // same columns.
      r.costPrices[0] = 1234567 + i, r.costPrices[1] = 98765, r.costPrices[2] = 12;
      r.salePrices[0] = 2000000 + i * 10, r.salePrices[1] = 150, r.salePrices[2] = 99999999;
      r.laborRates1[0] = 0.5f, r.laborRates1[1] = 0.025f, r.laborRate2 = 1.25f;
    }
    ASSERT_EQ(UpdateZaiMst3(items.data(), 1, 1, 1, 30, 1, 0), 1);
    SetPrnDrvIni(1, "(null)");
    SetPrnDrvIni(2, "PDF,winspool,PDF:");
  }
  // Must be called before the dialog opens. The handler runs after this method has returned, so it
  // keeps its own copy of name. It cancels the dialog once the picture is taken, which lets the
  // modal call return to the test.
  void Picture(int id, const std::string& name) {
    driver_->On(id, [this, name](CDialog& d) {
      HWND top = ::GetTopLevelWindow(d.m_hWnd);
      Shot(top ? top : d.m_hWnd, name);
      ::SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
  }
};

TEST_F(ZaiToolShots, DialogsAndTheSearchBesideTheEditor) {
  Open();
  CWnd editor;
  RECT r{40, 40, 680, 520};
  ASSERT_TRUE(editor.CreateEx(0, nullptr, "材料名称", WS_OVERLAPPEDWINDOW, r, nullptr, 0));
  Picture(IDD_KUBUNSET, "quenz-4159.png");
  RunKubunSetDialog(&editor, 1, 1, 1);
  ChouseiState state;
  std::vector<ZaiItemRec> rows(kZaiItemMax);
  std::vector<double> bases(kZaiItemMax * kChouseiBaseCount);
  // Views the flat vector as rows of kChouseiBaseCount doubles: base j of item i is element i *
  // kChouseiBaseCount + j. The vector must stay alive and unresized while b is in use.
  const auto* b = reinterpret_cast<const double(*)[kChouseiBaseCount]>(bases.data());
  Picture(IDD_TANKACHOUSEI, "quenz-1023.png");
  AdjustNamesPrices(&editor, 0, kChouseiSale, &state, rows.data(), b);
  Picture(IDD_GENKACHOUSEI, "quenz-121.png");
  AdjustNamesPrices(&editor, 0, kChouseiCost, &state, rows.data(), b);
  // The chooser with an empty slot 1 before the PDF printer in slot 2.
  driver_->On(IDD_ZAINAMEPRN, [this](CDialog& d) {
    Shot(::GetTopLevelWindow(d.m_hWnd) ? ::GetTopLevelWindow(d.m_hWnd) : d.m_hWnd, "quenz-1030.png");
    // Registered inside the outer handler, before the button press that brings up the chooser. The
    // chooser is cancelled by its own handler, and the next press closes the names dialog.
    Picture(IDD_PRINTERSEL, "quenz-21003.png");
    plat::test::PressButton(d, IDC_NP_PRINTER);
    plat::test::PressButton(d, IDC_NP_CANCEL);
  });
  RunZaiNamePrintDialog(&editor, 1, 0, 0, 0);
  driver_->On(IDD_ZAILISTPRN, [this](CDialog& d) {
    plat::test::SelectItem(d, IDC_LP_GROUPS, 0);
    plat::test::PressButton(d, IDC_LP_ALL);
    Shot(::GetTopLevelWindow(d.m_hWnd) ? ::GetTopLevelWindow(d.m_hWnd) : d.m_hWnd, "quenz-1029.png");
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(7030);
  editor.ShowWindow(SW_SHOW);
  QuietEditor quiet;
  // The search gets a pointer to quiet, which therefore has to outlive it; CloseZaiFind below
  // comes before quiet leaves scope.
  CZaiFindDlg* find = OpenZaiFind(&editor, &quiet, 1, 0, nullptr);
  ASSERT_NE(find, nullptr);
  plat::test::SetControlText(*find, IDC_ZF_KEY, "ｲﾝﾁ");
  RECT er{}, fr{};
  editor.GetWindowRect(&er);
  find->GetWindowRect(&fr);
  // MoveWindow takes a width and height, hence the differences, which keep the size. With the
  // editor's right edge at 680 the search starts at 688, level with its top.
  find->MoveWindow(er.right + 8, er.top, fr.right - fr.left, fr.bottom - fr.top);
  Shot(find->m_hWnd, "quenz-171.png");
  Shot(editor.m_hWnd, "quenz-171-editor.png");
  // Under an X server with a window manager, the whole screen: the search beside its editor.
  if (std::getenv("DISPLAY") && std::system("command -v import >/dev/null 2>&1") == 0) {
    // The capture is made by another program and gets only what is already on the screen, so
    // pending paint messages are handled first.
    plat::PumpMessages(200);
    const std::string cmd = "import -window root '" + QuenzShotDir() + "/quenz-171-beside.png'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  CloseZaiFind(find);
  editor.DestroyWindow();
}

// 30 names (two pages) on the PDF printer, made into pictures to look at.
TEST_F(ZaiToolShots, NamesOnThePdfPrinter) {
  const std::string folder = QuenzShotDir() + "/names-pdf";
  // Pages left by an earlier run would be counted below as pages of this one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  plat::SetPdfFolder(folder);
  Open();
  driver_->On(IDD_ZAINAMEPRN, [](CDialog& d) { plat::test::PressButton(d, IDC_NP_PRINT); });
  SetStdPrnIni(2, 1);
  EXPECT_EQ(RunZaiNamePrintDialog(nullptr, 1, 0, 0, 0), IDOK);
  EXPECT_TRUE(boxes_->boxes().empty());
  const std::string pdf = plat::LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // Without pdftoppm the test ends with the check that the PDF exists, and the pages go uncounted.
  if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
    const std::string cmd = "pdftoppm -r 60 -png '" + pdf + "' '" + folder + "/names'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int pngs = 0;
    // The comparison adds 1 for a PNG and 0 for any other file, such as the PDF itself.
    for (const auto& f : std::filesystem::directory_iterator(folder)) pngs += f.path().extension() == ".png";
    EXPECT_EQ(pngs, 2);
  }
}

}  // namespace
