// Older installations of versions 2 to 5, written by the generator, converted and then
// used as a user would: the cabinet (varo3's windows, in this program) opens the converted
// years and shows their groups, customers and estimates. An estimate's child sheets are
// opened and left again by the estimating editor's document (linked in), which carries
// their recalculated totals up; then the cabinet hands the estimate over to the editor
// (varo4, a program of its own), which opens it, recalculates it and writes its total into
// the drawer when it is closed. The totals are worked out by hand from the generated rows.
// The source installation stays byte for byte as it was through all of it. Pictures of
// both programs on the converted data go to the run's morvel-shots folder (varo4's only
// under Xvfb).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cabinet/cabinetfile.h"
#include "cabinetstate.h"
#include "convver2.h"
#include "convver345.h"
#include "daichouwnd.h"
#include "mainfrm.h"
#include "morvelfixture.h"
#include "gavrin3/sheetfile.h"
#include "plat/cp932.h"
#include "plat/paint.h"
#include "plat/profile.h"
#include "plat/windowpictures.h"
#include "startparam.h"
#include "tanaframe.h"
#include "tirnel3/startup.h"
#include "varo3app.h"
#include "varo3ini.h"
#include "varo3start.h"
#include "varo3view.h"
#include "varo4doc.h"
#include "varo4ini.h"

CVaro3App theApp;

using morveltest::MorvelTest;

namespace {

// What the cabinet shows of one customer: its name and the 工事名 of its estimates.
struct Customer {
  const char* name;
  std::vector<std::string> kouji;
};

// An estimate handed to varo4: drawer slot and the window title the hand-over gives.
struct Handed {
  int slot;
  const char* title;
};

class OldProgramsTest : public MorvelTest {
 protected:
  void SetUp() override {
    MorvelTest::SetUp();
    varo4_ = morveltest::SuiteProgram("varo4/varo4");
    if (varo4_.empty()) GTEST_SKIP() << "no suite folder";
    // The screens' pictures, as a new installation has them.
    std::filesystem::copy(std::string(ULDRA_SOURCE_DIR) + "/data/install/BMP", Host("C:\\NEW\\BMP"),
                          std::filesystem::copy_options::recursive);
    WritePrivateProfileString("DIR", "BMP", "C:\\NEW\\BMP\\", "C:\\NEW\\pirsel1.ini");
  }
  void TearDown() override {
    CloseCabinet();
    programs_.EndAll(HasFailure());
    MorvelTest::TearDown();
  }

  // Writes the old installation, converts it through the version's converter and checks
  // that the source did not change.
  void Convert(int version, const std::string& spec) {
    ASSERT_NO_FATAL_FAILURE(MakeOld(spec, version));
    source_ = Snapshot("D:\\OLD\\");
    ConvReport report;
    int ok = 0;
    switch (version) {
      case 2: ok = ConvertVer2(nullptr, nullptr, kTarget, kSource, &report); break;
      case 3: ok = ConvertVer3(nullptr, nullptr, kTarget, kSource, &report); break;
      case 4: ok = ConvertVer4(nullptr, nullptr, kTarget, kSource, &report); break;
      case 5: ok = ConvertVer5(nullptr, nullptr, kTarget, kSource, &report); break;
    }
    ASSERT_EQ(ok, 1);
    EXPECT_TRUE(report.failures.empty()) << report.failures[0];
    EXPECT_EQ(Snapshot("D:\\OLD\\"), source_);
  }

  // The cabinet's window on the converted installation at a year (0 = 1997) and its first
  // group, as the estimate side starts it.
  void OpenCabinet(int yearIndex) {
    SetCwd();
    char path[256] = {};
    SetSystemDrv(GetPathIni(path));
    SetVaro3IniFolder("C:\\NEW");
    Varo3Program() = Varo3Values();
    Varo3Program().help = 1;
    // Started for estimates (見積書作成).
    Put(std::string(GetWorkDrv().c_str()) + "param.txt", "1\r\n");
    ResetCabinet();
    WriteLastYearV3(yearIndex);
    WriteLastGroupV3(0);
    yearIndex_ = yearIndex;
    const size_t shown = boxes.boxes().size();
    ASSERT_TRUE(theApp.OpenCabinetWindow());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame_ = frame->m_hWnd;
    view_ = dynamic_cast<CVaro3View*>(frame->GetActiveView());
    ASSERT_NE(view_, nullptr);
    plat::PumpMessages(100);
    // Nothing of the converted data is refused on the way.
    EXPECT_EQ(boxes.boxes().size(), shown) << boxes.boxes().back().text;
  }
  void CloseCabinet() {
    if (frame_ && IsWindow(frame_)) ::SendMessage(frame_, WM_CLOSE, 0, 0);
    frame_ = nullptr;
    view_ = nullptr;
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  void Picture(const std::string& name) {
    ::InvalidateRect(frame_, nullptr, TRUE);
    ::UpdateWindow(frame_);
    plat::PumpMessages(50);
    EXPECT_TRUE(plat::test::SaveWindowPng(frame_, plat::test::RunOutputFolder("morvel-shots") + "/" + name)) << name;
  }

  // The open year's group names as the cabinet loaded them (up to the first free slot).
  std::vector<std::string> Groups() {
    std::vector<std::string> out;
    for (const cabinet::GrpRecord& g : Cabinet().grp.rec) {
      if (!g.flag) break;
      out.push_back(g.name);
    }
    return out;
  }

  // Clicks the customer of shelf slot `slot` of the shown group: its ledger opens with the
  // customer's estimates, which are compared with `want`.
  void OpenCustomer(int slot, const Customer& want) {
    CTanaFrame* tana = view_->m_tana.get();
    ASSERT_NE(tana, nullptr);
    EXPECT_STREQ(Cabinet().tan.rec[slot].name, want.name);
    const size_t shown = boxes.boxes().size();
    ::SendMessage(tana->m_tans[slot].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(50);
    ASSERT_EQ(view_->m_active, 2) << "the ledger did not open";
    EXPECT_EQ(boxes.boxes().size(), shown) << boxes.boxes().back().text;
    EXPECT_EQ(view_->m_daichou->m_name, want.name);
    std::vector<std::string> kouji;
    for (const cabinet::HikRecord& r : Cabinet().hik.rec)
      if (r.flag) kouji.push_back(r.kouji);
    EXPECT_EQ(kouji, want.kouji);
  }

  // The cabinet opened again on the same year, and the customer of shelf slot `slot` in it:
  // the amount its ledger shows for the estimate of drawer slot `hik`.
  double AmountShownAgain(int slot, int hik) {
    CloseCabinet();
    OpenCabinet(yearIndex_);
    if (!view_) return -1;
    ::SendMessage(view_->m_tana->m_tans[slot].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(50);
    EXPECT_EQ(view_->m_active, 2) << "the ledger did not open";
    return Cabinet().hik.rec[hik].kingaku;
  }

  // varo4's document on the estimate of drawer slot `slot` of the open customer: every
  // child sheet in use opened and left again as the editor does when the user moves
  // between items, which recalculates the child, carries its total into its item row and
  // recalculates level 1. Returns how many child sheets were opened.
  int RecalculateChildren(int slot) {
    const std::string stem = cabinet::FieldText(Cabinet().hik.rec[slot].stem, 10);
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.runMode = 1;
    Varo4StartParam.mituKind = 1;
    SetIniFolder();
    CVaro4Doc doc;
    doc.m_fileName = stem.c_str();
    unsigned char used[kLocTableSize] = {};
    EXPECT_EQ(ReadLoc1(nullptr, ("C:\\NEW\\DATA\\見積\\" + stem).c_str(), used), 1) << stem;
    int opened = 0;
    for (int block = 0; block < kLocTableSize; ++block) {
      if (!used[block]) continue;
      doc.m_level = 2;
      doc.m_curBlock = block;
      EXPECT_EQ(doc.LoadSheets(nullptr), 1) << stem << " " << block;
      EXPECT_EQ(doc.SaveSheets(nullptr, 2), 1) << stem << " " << block;
      ++opened;
    }
    Varo4StartParam = Varo4StartParamRec();
    return opened;
  }

  // Hands the estimate of drawer slot e.slot of the open customer to varo4 as the cabinet
  // does (param.txt in the work folder), and runs varo4 on it: its window with the title
  // the hand-over gives, the item choice answered with 全項目 (the whole estimate, level
  // 1), a picture, then the window closed as the user closes it, which saves the estimate
  // recalculated and puts its total into the drawer. Returns that total (-1 when varo4
  // did not get that far).
  double RunVaro4(const Handed& e, const std::string& shot) {
    Cabinet().hikSlot = e.slot;
    const std::string drawer = std::string("C:\\NEW\\DATA\\見積\\") +
                               cabinet::FieldText(Cabinet().tan.rec[Cabinet().tanSlot].hikStem, 10) + ".hik";
    EXPECT_EQ(WriteVaro4Param(), 1);
    const int pid = programs_.Start({varo4_}, {"ULDRA_CWD=C:\\NEW"});
    EXPECT_GT(pid, 0);
    HWND frame = morveltest::WaitForTitle(e.title);
    EXPECT_NE(frame, nullptr) << plat::test::RegisteredTitles();
    if (!frame) return -1;
    HWND choice = morveltest::WaitForTitle("編集項目選択");
    EXPECT_NE(choice, nullptr) << plat::test::RegisteredTitles();
    if (choice) {
      morveltest::ShootScreen(programs_, shot + "-choice.png");
      PostMessage(choice, WM_COMMAND, IDCANCEL, 0);
      EXPECT_TRUE(plat::test::WaitUntil([&] {
        plat::PumpMessages(20);
        return !IsWindow(choice);
      }, 60000));
    }
    morveltest::ShootScreen(programs_, shot + ".png");
    PostMessage(frame, WM_CLOSE, 0, 0);
    int status = -1;
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return (status = programs_.WaitForExit(pid, 20)) != -1;
    }, 90000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    cabinet::HikBlock hik{};
    EXPECT_EQ(cabinet::ReadHikBlock(drawer.c_str(), &hik), cabinet::kRead) << drawer;
    return hik.rec[e.slot].kingaku;
  }

  std::string varo4_;
  morveltest::Tree source_;
  HWND frame_ = nullptr;
  CVaro3View* view_ = nullptr;
  int yearIndex_ = -1;
  plat::test::ProgramOwner programs_;
};

// Version 2: two year letters (a = 1997, c = 1999). Every estimate's level-1 sheet ".00"
// has one item row per child (detail 0: 2 x 1,000 = 2,000) and an expense row, which
// becomes an amount expense of detail 0's 2,000; every child sheet has one material row
// (detail 1: 3 x 250 = 750). The conversion recalculates every estimate, so an item row
// over a child is 2 x 750 = 1,500 before the editor opens anything.
TEST_F(OldProgramsTest, Version2) {
  ASSERT_NO_FATAL_FAILURE(Convert(2, R"(
    "v2cabinet": [
      {"letter": "a", "groups": [{"name": "一課", "customers": [
         {"name": "顧客Ａ", "estimates": [{"kouji": "給水工事", "customer": "顧客Ａ", "children": 2},
                                         {"kouji": "排水工事", "customer": "顧客Ａ", "children": 1}]},
         {"name": "顧客Ｂ", "estimates": [{"kouji": "空調工事", "customer": "顧客Ｂ"}]}]},
                                 {"name": "二課"}]},
      {"letter": "c", "groups": [{"name": "九九年", "customers": [
         {"name": "顧客Ｃ", "estimates": [{"kouji": "電気工事", "customer": "顧客Ｃ", "children": 3}]}]}]}])"));

  ASSERT_NO_FATAL_FAILURE(OpenCabinet(0));
  EXPECT_EQ(Cabinet().yearIndex, 0);
  EXPECT_EQ(Groups(), (std::vector<std::string>{"一課", "二課"}));
  EXPECT_STREQ(Cabinet().tan.rec[1].name, "顧客Ｂ");
  Picture("v2-varo3-1997.png");
  ASSERT_NO_FATAL_FAILURE(OpenCustomer(0, {"顧客Ａ", {"給水工事", "排水工事"}}));
  Picture("v2-varo3-1997-ledger.png");
  // Both children recalculated: 1,500 + 1,500 + 2,000.
  EXPECT_EQ(RecalculateChildren(0), 2);
  EXPECT_EQ(RunVaro4({0, "顧客Ａ- No.No1 - 給水工事()"}, "v2-varo4-1997"), 5000);
  // Its child never opened in the editor, the item row has the total the conversion gave
  // it: 1,500 + 2,000.
  EXPECT_EQ(RunVaro4({1, "顧客Ａ- No.No1 - 排水工事()"}, "v2-varo4-1997-2"), 3500);
  // The cabinet shows both totals.
  EXPECT_EQ(AmountShownAgain(0, 0), 5000);
  EXPECT_EQ(Cabinet().hik.rec[1].kingaku, 3500);
  Picture("v2-varo3-1997-ledger-after.png");
  CloseCabinet();

  ASSERT_NO_FATAL_FAILURE(OpenCabinet(2));
  EXPECT_EQ(Cabinet().yearIndex, 2);
  EXPECT_EQ(Groups(), (std::vector<std::string>{"九九年"}));
  Picture("v2-varo3-1999.png");
  ASSERT_NO_FATAL_FAILURE(OpenCustomer(0, {"顧客Ｃ", {"電気工事"}}));
  // 3 x 1,500 + 2,000.
  EXPECT_EQ(RecalculateChildren(0), 3);
  EXPECT_EQ(RunVaro4({0, "顧客Ｃ- No.No1 - 電気工事()"}, "v2-varo4-1999"), 6500);
  EXPECT_EQ(Snapshot("D:\\OLD\\"), source_);
}

// Versions 3 to 5: the same cabinet of year 1998 (version 5: 1997) whose first estimate
// has priced rows and an item row over child sheet 0, its child priced too; the second
// has no rows at all, and the third the generator's sample rows, whose number fields hold
// a text pattern (amounts such as 7.4e221 in version 4).
struct Later {
  int version;
  int yearIndex;
  const char* spec;
};

// Level 1: 2 x 1,500 + 4 x 250 + an item row over child sheet 0 converted as 1 x 5,000;
// the subtotal and the note add nothing. The child sheet: 3 x 400 = 1,200, so that the
// item row becomes 1,200 once the child is recalculated: 3,000 + 1,000 + 1,200 = 5,200.
const char* kRows = R"("rows": [[1, "配管", 2, 1500], [1, "継手", 4, 250], [21, "給水設備", 1, 5000, 0],
                                 [55, "小計", 0, 0], [16, "注記", 0, 0]],
                       "child_rows": [[1, "子配管", 3, 400], [16, "子注記", 0, 0]])";

class LaterVersions : public OldProgramsTest, public ::testing::WithParamInterface<Later> {};

TEST_P(LaterVersions, CabinetAndEstimate) {
  const Later& v = GetParam();
  ASSERT_NO_FATAL_FAILURE(Convert(v.version, v.spec));
  ASSERT_NO_FATAL_FAILURE(OpenCabinet(v.yearIndex));
  EXPECT_EQ(Cabinet().yearIndex, v.yearIndex);
  EXPECT_EQ(Groups(), (std::vector<std::string>{"本社", "支店"}));
  const std::string prefix = "v" + std::to_string(v.version);
  Picture(prefix + "-varo3.png");
  ASSERT_NO_FATAL_FAILURE(OpenCustomer(0, {"山田設備", {"給水工事", "照明工事", "空調工事"}}));
  // The estimate without rows comes over with a total of exactly 0.
  EXPECT_EQ(Cabinet().hik.rec[1].kingaku, 0);
  Picture(prefix + "-varo3-ledger.png");
  EXPECT_EQ(RecalculateChildren(0), 1);
  EXPECT_EQ(RunVaro4({0, "- No.1 - 給水工事()"}, prefix + "-varo4"), 5200);
  // varo4 opens it as an empty estimate and closes it as one.
  EXPECT_EQ(RunVaro4({1, "- No.2 - 照明工事()"}, prefix + "-varo4-empty"), 0);
  auto sheet = std::make_unique<SheetBlock>();
  const std::string empty = "C:\\NEW\\DATA\\見積\\" + cabinet::FieldText(Cabinet().hik.rec[1].stem, 10);
  ASSERT_EQ(ReadSheet1(nullptr, empty.c_str(), sheet.get()), 1);
  for (const SheetRow& r : sheet->rows) EXPECT_EQ(r.kind, 0);
  // Whatever its numbers hold, an estimate opens, shows and closes without taking varo4
  // down (RunVaro4 checks that it ended normally).
  RunVaro4({2, "- No.3 - 空調工事()"}, prefix + "-varo4-pattern");
  EXPECT_EQ(AmountShownAgain(0, 0), 5200);
  EXPECT_EQ(Cabinet().hik.rec[1].kingaku, 0);
  Picture(prefix + "-varo3-ledger-after.png");
  EXPECT_EQ(Snapshot("D:\\OLD\\"), source_);
}

std::string LaterSpec(const char* year, const char* children) {
  return std::string(R"("cabinet": [{"year": )") + year + R"(, "groups": [
      {"name": "本社", "customers": [{"name": "山田設備", "estimates": [
         {"kouji": "給水工事", )" + children + ", " + kRows + R"(}, {"kouji": "照明工事", "rows": []},
         {"kouji": "空調工事"}]}]},
      {"name": "支店"}]}])";
}

const std::string kV3 = LaterSpec("1998", R"("slots": [0])");
const std::string kV45Of1998 = LaterSpec("1998", R"("children": 1)");
const std::string kV5 = LaterSpec("1997", R"("children": 1)");

INSTANTIATE_TEST_SUITE_P(Converted, LaterVersions,
                         ::testing::Values(Later{3, 1, kV3.c_str()}, Later{4, 1, kV45Of1998.c_str()},
                                           Later{5, 0, kV5.c_str()}),
                         [](const ::testing::TestParamInfo<Later>& i) { return "Version" + std::to_string(i.param.version); });

// A target whose data folder the disk spells as the cabinet names it (data\, while the
// settings name DATA\), holding a year of its own: the converted year lands in that one
// folder, no second spelling is made, and the cabinet shows what the source held and
// nothing of the target's old year.
TEST_F(OldProgramsTest, ConvertedIntoADataFolderSpelledAsTheCabinetNamesIt) {
  ASSERT_TRUE(plat::RemoveTree("C:\\NEW\\DATA"));
  for (const char* h : {"見積", "請求", "単票"}) ASSERT_TRUE(plat::MakeDirs(std::string("C:\\NEW\\data\\") + h + "\\"));
  cabinet::GrpBlock old{};
  old.rec[0].flag = 1;
  std::strcpy(old.rec[0].name, "古い組");
  old.rec[0].grpNo = 1;
  std::strcpy(old.rec[0].tanStem, "2601");
  ASSERT_EQ(cabinet::WriteGrpBlock("C:\\NEW\\data\\26.grp", old), 1);
  ASSERT_NO_FATAL_FAILURE(Convert(5, kV5));

  std::vector<std::string> spellings;
  for (const auto& e : std::filesystem::directory_iterator(Host("C:\\NEW"))) {
    const std::string name = e.path().filename().string();
    if (name.size() == 4 && plat::SjisFoldAscii(name) == "data") spellings.push_back(name);
  }
  EXPECT_EQ(spellings, std::vector<std::string>{"data"});
  EXPECT_FALSE(Has("C:\\NEW\\data\\26.grp")) << "the target's old year is gone with its drawers";
  EXPECT_TRUE(std::filesystem::exists(Host("C:\\NEW") + "/data/97.grp"));

  ASSERT_NO_FATAL_FAILURE(OpenCabinet(0));
  EXPECT_EQ(Groups(), (std::vector<std::string>{"本社", "支店"}));
  ASSERT_NO_FATAL_FAILURE(OpenCustomer(0, {"山田設備", {"給水工事", "照明工事", "空調工事"}}));
}

}  // namespace
