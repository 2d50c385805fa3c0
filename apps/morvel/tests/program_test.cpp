// The converter and the cabinet as two programs: the launcher's installation is converted
// from an older one through dialog 135 while no other program runs; then the cabinet
// (varo3, a program of its own) starts on it and reaches its customer screen, and its
// record readers take the converted years. Under Xvfb (DISPLAY set, not offscreen) the
// screen is pictured for a look.
#include <gtest/gtest.h>

#include "cabinet/cabinetfile.h"
#include "convver345.h"
#include "morvelfixture.h"
#include "morvelids.h"
#include "morvelwin.h"
#include "plat/dialog.h"
#include "plat/stagedfaults.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "tirnel3/param.h"

using morveltest::MorvelTest;

namespace {

class TwoProgramTest : public MorvelTest {};

TEST_F(TwoProgramTest, CabinetOpensTheConvertedYears) {
  const std::string varo3 = morveltest::SuiteProgram("varo3/varo3");
  if (varo3.empty()) GTEST_SKIP() << "no suite folder";
  MakeOld(R"("cabinet": [
      {"year": 2023, "groups": [{"name": "旧年度", "customers": [{"name": "田中設備", "estimates": [{"kouji": "給水工事"}]}]}]},
      {"year": 2024, "groups": [{"name": "本社", "customers": [{"name": "山田商店",
          "estimates": [{"kouji": "電気工事", "children": 1}, {"kouji": "照明工事"}]}]},
        {"name": "支店", "customers": []}]}],
      "program_inis": [{"name": "varo3.ini", "sections": {"HISTORY": {"年": "27", "グループ": "0"}}}])");
  // The launcher's installation: its start folder holds the settings file.
  Put("C:\\ULDRA\\start\\pirsel1.ini",
      "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\nDATA=C:\\ULDRA\\DATA\\\r\nLAYOUT=C:\\ULDRA\\LAYOUT\\\r\n"
      "MASTER=C:\\ULDRA\\MASTER\\\r\n");
  plat::MakeDirs("C:\\ULDRA\\DATA\\見積\\");
  Put("C:\\ULDRA\\DATA\\見積\\old.atr", "gone after the run");
  ASSERT_EQ(_chdir("C:\\ULDRA\\start"), 0);

  plat::test::DialogDriver driver;
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    auto* drives = static_cast<CListBox*>(d.GetDlgItem(IDC_MV_DRIVES));
    plat::test::SelectItem(d, IDC_MV_DRIVES, drives->FindStringExact(-1, "[-d-]"));
    auto* folders = static_cast<CListBox*>(d.GetDlgItem(IDC_MV_FOLDERS));
    plat::test::SelectItem(d, IDC_MV_FOLDERS, folders->FindStringExact(-1, "OLD"));
    plat::test::PressButton(d, IDOK);
  });
  CMorvelDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(Has("C:\\ULDRA\\DATA\\見積\\old.atr"));

  // The cabinet's own readers take the converted records.
  cabinet::GrpBlock grp{};
  ASSERT_EQ(cabinet::ReadGrpBlock("C:\\ULDRA\\DATA\\24.grp", &grp), cabinet::kRead);
  EXPECT_STREQ(grp.rec[0].name, "本社");
  EXPECT_STREQ(grp.rec[1].name, "支店");
  ASSERT_EQ(cabinet::ReadGrpBlock("C:\\ULDRA\\DATA\\23.grp", &grp), cabinet::kRead);
  EXPECT_STREQ(grp.rec[0].name, "旧年度");
  cabinet::TanBlock tan{};
  ASSERT_EQ(cabinet::ReadTanBlock("C:\\ULDRA\\DATA\\2401.tan", &tan), cabinet::kRead);
  EXPECT_STREQ(tan.rec[0].name, "山田商店");
  cabinet::HikBlock hik{};
  ASSERT_EQ(cabinet::ReadHikBlock("C:\\ULDRA\\DATA\\見積\\240101.hik", &hik), cabinet::kRead);
  EXPECT_STREQ(hik.rec[1].kouji, "照明工事");
  EXPECT_TRUE(Has(std::string("C:\\ULDRA\\DATA\\見積\\") + cabinet::FieldText(hik.rec[0].stem, sizeof hik.rec[0].stem) + ".dt2"));

  // The cabinet as a program on the converted installation, started as for 見積書作成 and
  // reopening the year and group its converted settings file names (2024, 本社).
  SetExecType(11);
  plat::test::ProgramOwner owner;
  const int pid = owner.Start({varo3}, {"ULDRA_CWD=C:\\ULDRA\\start"});
  ASSERT_GT(pid, 0);
  HWND frame = morveltest::WaitForTitle("見積書作成「取引先選択」");
  EXPECT_NE(frame, nullptr) << plat::test::RegisteredTitles();
  if (frame) morveltest::ShootScreen(owner, "varo3-after-conversion.png");
}

// A conversion cut short in its swap (the program ended between two renames) leaves the
// data half old, half new; the next start of a suite program puts the old data back
// before it reads anything, without a further conversion.
TEST_F(TwoProgramTest, TheNextProgramStartPutsBackAConversionCutShort) {
  const std::string morvel = morveltest::SuiteProgram("morvel/morvel");
  if (morvel.empty()) GTEST_SKIP() << "no suite folder";
  MakeOld(R"("cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事"}]}]}]}],
             "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})",
          5);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  Put("C:\\NEW\\LAYOUT\\A古い.lyt", "old layout");
  const morveltest::Tree data = Snapshot("C:\\NEW\\DATA\\"), layouts = Snapshot("C:\\NEW\\LAYOUT\\");
  plat::test::StopStagedSwapAfter(3);
  const int result = ConvertVer5(nullptr, nullptr, kTarget, kSource);
  plat::test::StopStagedSwapAfter(0);
  ASSERT_EQ(result, 0);
  ASSERT_TRUE(Has(Staging() + "journal"));
  ASSERT_FALSE(Snapshot("C:\\NEW\\DATA\\") == data && Snapshot("C:\\NEW\\LAYOUT\\") == layouts);

  plat::test::ProgramOwner owner;
  const int pid = owner.Start({morvel}, {"ULDRA_CWD=C:\\NEW"});
  ASSERT_GT(pid, 0);
  EXPECT_NE(morveltest::WaitForTitle("積算V8データコンバート"), nullptr) << plat::test::RegisteredTitles();
  EXPECT_FALSE(Has(Staging() + "journal"));
  EXPECT_TRUE(Snapshot("C:\\NEW\\DATA\\") == data);
  EXPECT_TRUE(Snapshot("C:\\NEW\\LAYOUT\\") == layouts);
}

}  // namespace
