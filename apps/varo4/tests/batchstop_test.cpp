// 中止 of the batch print in the real varo4 on a private X server under a window manager
// (scripts/with-wm; headless it is skipped). varo4 starts as the cabinet's 印刷見積 starts it,
// with a list of many estimates; its print dialog comes up by itself, and 印刷 is clicked
// once varo4 shows the arrow over it (the preview is drawn under the wait cursor). Once the
// progress box is drawn the user clicks 中止 once, held as a user holds it: the question
// must come, and はい ends the batch with whole PDF files of the estimates printed before it
// and no more. The time from the release of the button to the question on the
// screen is printed (and recorded as a test property); run alone, as ctest runs it, it
// must be under half a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../print/tests/installlayouts.h"
#include "../print/tests/prndata_fixture.h"
#include "cabinet/identity.h"
#include "cabinet/cabinetfile.h"
#include "plat/crt.h"
#include "plat/dialog.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "uldratest/xdotest.h"
#include "prnfile/prnfile.h"
#include "prnids.h"
#include "prnres.h"
#include "tirnel3/param.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"

namespace {

namespace fs = std::filesystem;

// Estimates in the batch: enough that it runs well past the box's delay.
constexpr int kEstimates = 150;

struct Point {
  int x = 0, y = 0;
};

class BatchStopTest : public PrnDataTest {
 protected:
  void SetUp() override {
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    if (plat::test::FindOnPath("import").empty()) GTEST_SKIP() << "no import to see the box drawn";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    program_ = std::string(dir) + "/varo4/varo4";
    if (!fs::exists(program_)) GTEST_SKIP() << "varo4 is not built";
    // The start folder names the system folder, as an installation does.
    suite_.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    PrnDataTest::SetUp();
    fs::copy(fs::path(ULDRA_SOURCE_DIR) / "apps/varo4/res/bmp", suite_.host("C:\\bmp"), fs::copy_options::recursive);
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    CopyInstallLayouts();
    pdfDir_ = plat::HostPath("C:\\PDF");
    fs::create_directories(pdfDir_);
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    SetStdPrnIni(1, 1);
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    PrnDataTest::TearDown();
  }

  // The estimates in the data folder, the customer's drawer with a record for each, the
  // list the cabinet hands over and the start block of a batch print (kind 8).
  void WriteBatch() {
    auto block = std::make_unique<cabinet::HikBlock>();
    std::memset(block.get(), 0, sizeof *block);
    std::vector<prnfile::PrnEntry> list;
    const std::string data = (const char*)GetDataDrv(1);
    for (int i = 1; i <= kEstimates; ++i) {
      const std::string stem = crt_format("E%03d", i);
      WriteItemEstimate(stem.c_str());
      for (const auto& e : fs::directory_iterator(plat::HostPath(copies)))
        if (e.path().stem().string() == stem)
          fs::rename(e.path(), plat::HostPath(data) + "/" + e.path().filename().string());
      block->rec[i - 1].flag = 1;
      std::snprintf(block->rec[i - 1].mituNo, sizeof block->rec[i - 1].mituNo, "M-%d", i);
      block->rec[i - 1].kind = 0x11;
      cabinet::PutField(block->rec[i - 1].stem, stem);
      cabinet::PutField(block->rec[i - 1].kouji, "本社ビル空調設備工事");
      cabinet::PutField(block->rec[i - 1].kenmei, "第1期");
      cabinet::PutField(block->rec[i - 1].date, "2024/06/15");
      prnfile::PrnEntry e;
      e.index = i - 1;
      e.stem = stem;
      e.texts[0] = "山田設備工業";
      e.texts[2] = "本社ビル空調設備工事";
      e.texts[3] = "第1期";
      e.texts[4] = crt_format("M-%d", i);
      e.texts[5] = "2024/06/15";
      e.identity = cabinet::HandedHikText(block->rec[i - 1]);   // as the cabinet lists it
      list.push_back(e);
    }
    ASSERT_EQ(1, cabinet::WriteHikBlock((data + "240101.hik").c_str(), *block));
    ASSERT_TRUE(prnfile::WritePrnFile(std::string((const char*)GetWorkDrv()) + "prnfile.txt", list));
    char start[PARAM_LINES][PARAM_SLOT] = {};
    std::strcpy(start[0], "8");
    std::strcpy(start[1], "1,100,100");
    std::strcpy(start[2], "0,T0001,240101,E001");
    std::strcpy(start[3], "M-1");
    std::strcpy(start[5], "山田設備工業");
    std::strcpy(start[7], "本社ビル空調設備工事");
    std::strcpy(start[8], "第1期");
    ParamFileWrite(start);
  }

  // Where 印刷 lies in the print dialog, from its corner: the dialog's template laid out
  // here (its buttons keep their places when the dialog is maximised).
  void MeasurePrintButton() {
    RegisterVaro4PrintResources();
    CDialog probe(IDD_MITUPRN, nullptr);
    ASSERT_TRUE(probe.Create(IDD_MITUPRN, nullptr));
    RECT r{};
    ASSERT_TRUE(::GetWindowRect(::GetDlgItem(probe.m_hWnd, IDC_MP_PRINT), &r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ScreenToClient(probe.m_hWnd, &p);
    print_ = {(int)p.x, (int)p.y};
    probe.DestroyWindow();
  }

  // The X id of the visible window of this title, "" when there is none now.
  std::string Visible(const std::string& title) {
    const std::vector<unsigned long> ids = xdo_.Shown(title);
    return ids.empty() ? std::string() : std::to_string(ids.front());
  }
  std::vector<std::string> VisibleWindowsOfVaro4() {
    std::vector<std::string> ids;
    for (unsigned long id : xdo_.ShownOf(varo4_)) ids.push_back(std::to_string(id));
    return ids;
  }
  std::string NameOf(const std::string& id) { return xdo_.NameOf(std::strtoul(id.c_str(), nullptr, 10)); }
  Point SizeOf(const std::string& id) {
    Point size;
    if (!xdo_.SizeOf(std::strtoul(id.c_str(), nullptr, 10), &size.x, &size.y)) return {};
    return size;
  }
  // The files of the PDF folder, each a whole PDF.
  std::vector<std::string> WholePdfs() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(pdfDir_)) {
      names.push_back(e.path().filename().string());
      std::ifstream f(e.path(), std::ios::binary);
      const std::string all((std::istreambuf_iterator<char>(f)), {});
      EXPECT_EQ(0u, all.rfind("%PDF-", 0)) << e.path();
      EXPECT_NE(std::string::npos, all.find("%%EOF", all.size() > 32 ? all.size() - 32 : 0)) << e.path();
    }
    return names;
  }

  plat::test::TempSuite suite_;
  std::string program_, pdfDir_;
  Point print_;
  int varo4_ = -1;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(BatchStopTest, OneClickOnStopEndsTheBatch) {
  ASSERT_NO_FATAL_FAILURE(MeasurePrintButton());
  ASSERT_NO_FATAL_FAILURE(WriteBatch());
  varo4_ = programs_.Start({program_}, {"ULDRA_CWD=C:\\", "ULDRA_PDF_DIR=" + pdfDir_});
  ASSERT_GT(varo4_, 0);
  std::string dialog;
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !(dialog = Visible("印刷")).empty(); }, 90000))
      << "the print dialog did not come";
  // The dialog maximised and settled before the click on 印刷.
  Point size, last{-1, -1};
  int same = 0;
  plat::test::WaitUntil([&] {
    size = SizeOf(dialog);
    same = size.x == last.x && size.y == last.y ? same + 1 : 0;
    last = size;
    return same >= 5;
  }, 30000);
  // The preview is drawn under the wait cursor: the user clicks once the arrow is back.
  ASSERT_TRUE(xdo_.WaitForArrowAt(std::stoul(dialog), print_.x, print_.y, "印刷 of the print dialog"))
      << "varo4 stayed busy" << (xdo_.Look(plat::test::RunOutputFolder("varo4-batchstop"), "busy"), "");
  ASSERT_TRUE(xdo_.ClickAt(std::stoul(dialog), print_.x, print_.y));

  // The progress box: varo4's window without a caption of its own, named by the program, with
  // its bar drawn (white or blue).
  std::string box;
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    for (const std::string& id : VisibleWindowsOfVaro4()) {
      const std::string name = NameOf(id);
      if (id != dialog && name == "varo4") box = id;
    }
    return !box.empty();
  }, 60000)) << "no progress box" << (xdo_.Look(plat::test::RunOutputFolder("varo4-batchstop"), "no-box"), "");
  const Point boxSize = SizeOf(box);
  // The box of 164 x 64: the bar at 8, 28 (148 x 10), 中止 at 57, 44 (50 x 14).
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    unsigned rgb = 0;
    return plat::test::ScreenPixel(std::stoul(box), boxSize.x * 45 / 164, boxSize.y * 33 / 64, &rgb) &&
           (rgb == RGB(255, 255, 255) || rgb == RGB(0, 0, 255));
  }, 60000)) << "the box's bar was not drawn";
  ASSERT_TRUE(Visible("警告").empty()) << "a question came before 中止 was clicked";
  const plat::test::AloneStretch alone;
  ASSERT_TRUE(xdo_.Run({"mousemove", "--window", box, std::to_string(boxSize.x * 82 / 164),
                        std::to_string(boxSize.y * 51 / 64), "mousedown", "1", "sleep", "0.15", "mouseup", "1"}));
  const DWORD released = GetTickCount();
  DWORD shown = 0;
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    if (Visible("警告").empty()) return false;
    shown = GetTickCount();
    return true;
  }, 60000)) << "the one click on 中止 was not taken";
  const long ms = (long)(shown - released);
  std::printf("[ latency ] batch print: from the click on the stop button to its question %ld ms\n", ms);
  std::fflush(stdout);
  RecordProperty("batch_click_to_question_ms", (int)ms);
  if (alone.Held()) {
    EXPECT_LT(ms, 500) << "the question came late";
  }
  xdo_.Look(plat::test::RunOutputFolder("varo4-batchstop"), "question");
  // The estimate whose page was printing goes on to its end once answered.
  size_t printedWhenAsked = 0;
  for (const auto& e : fs::directory_iterator(pdfDir_)) printedWhenAsked += e.path().extension() == ".pdf";
  ASSERT_TRUE(xdo_.Activate("警告"));
  ASSERT_TRUE(xdo_.Key("Return"));

  // The batch ends, and the estimates printed are whole, none begun after the answer.
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    for (const std::string& id : VisibleWindowsOfVaro4())
      if (id == box) return false;
    return true;
  }, 120000)) << "the box did not go";
  const std::vector<std::string> pdfs = WholePdfs();
  EXPECT_GE(pdfs.size(), 1u);
  EXPECT_LE(pdfs.size(), printedWhenAsked + 1) << "the batch went on after 中止";
  EXPECT_LT(pdfs.size(), (size_t)kEstimates) << "every estimate was printed";
}

}  // namespace
