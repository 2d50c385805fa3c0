// "編集" of the picture dialog: the paint program named in form.ini (a recording program
// here) gets the bitmap of the layout folder as its one argument; a missing program or
// Shift leads to the choice of another, and a bitmap that cannot be made starts nothing.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "formaterfixture.h"
#include "plat/faultinject.h"
#include "plat/keys.h"
#include "plat/messages.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "propids.h"

// Presses the edit button of the picture dialog and checks which program starts, with which
// argument, and which bitmap it finds. The paint program is replaced by one that writes its
// arguments to a record file named in the environment, so the record tells whether and how it was
// started. PressEdit stores a page with one picture, opens its dialog, presses the button and
// cancels, which keeps the layout itself out of the result. The remaining tests cover the cases
// where no program may start.
CFormaterApp theApp;

namespace {

constexpr const char* kPaint = "C:\\ULDRA\\start\\paint";

class PaintProgramTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Open();
    plat::test::InstallChildProgram(Host(kPaint));
    record_ = Host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
    // New bitmaps are made from this file, and its odd contents let a copy be recognised.
    Put(std::string(kLayouts) + "logo.bmp", "BM-logo");
    ASSERT_TRUE(SetLogoEditIni(kPaint));
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    // Programs still running are ended before the base class takes its own set-up down.
    programs_.EndAll();
    FormaterWindowTest::TearDown();
  }
  // A picture content named name, its dialog opened from the menu; "編集" pressed with
  // the name typed (and Shift held when asked); the dialog is then cancelled.
  void PressEdit(const char* name, bool shift = false, const std::function<void()>& beforePress = {}) {
    EditTarget t;
    t.orientCmd = ID_ORIENT_TATE;
    t.pageCmd = ID_PAGE_HYOUSHI;
    auto m = std::make_unique<LayoutModel>();
    m->count = 1;
    m->contents[0].key = "PICT";
    m->contents[0].text = "before.bmp";
    m->contents[0].width = m->contents[0].height = 10;
    // Stored on disk first, because the target commands below load the page from its file.
    ASSERT_EQ(m->Save(kLayouts, ToLayoutKey(t), 0), 1);
    Target(ID_ORIENT_TATE);
    Target(ID_PAGE_HYOUSHI);
    // The property command opens the dialog of the current content, so the picture has to be
    // chosen.
    Model().current = 0;
    boxes_->Clear();
    driver_->On(IDD_PROP_PICT, [&](CDialog& d) {
      plat::test::SetControlText(d, IDC_PF_NAME, name);
      // The key message goes to the dialog before the button is pressed and its release follows at
      // once, so Shift does not stay held for what comes after.
      if (shift) ::SendMessage(d.m_hWnd, WM_KEYDOWN, VK_SHIFT, 0);
      // Runs with the dialog open and the name typed, so a fault set here meets only the file
      // steps of the button.
      if (beforePress) beforePress();
      plat::test::PressButton(d, IDC_PICT_EDIT);
      if (shift) ::SendMessage(d.m_hWnd, WM_KEYUP, VK_SHIFT, 0);
      char shown[256] = {};
      GetDlgItemText(d.m_hWnd, IDC_PF_NAME, shown, sizeof shown);
      EXPECT_STREQ(shown, name) << "the button changes no name";
      plat::test::PressButton(d, IDCANCEL);
    });
    Menu(ID_PROPERTY);
    EXPECT_EQ(Model().contents[0].text, "before.bmp");
  }
  std::string Logo() {
    char buf[128] = {};
    // The returned string is built before buf goes out of scope.
    return GetLogoEditIni(buf);
  }
  std::string record_;
  plat::test::ProgramOwner programs_;
};

TEST_F(PaintProgramTest, ProgramGetsTheBitmapOfTheLayoutFolderAsOneArgument) {
  // Only the last part of the typed name counts, and its ending becomes .bmp: "D:\PIC\shasho.jpg"
  // gives shasho.bmp in the layout folder. An empty name gives temp.bmp. "my logo" shows that a
  // blank does not split the path into two arguments.
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {
      {"", "C:\\ULDRA\\LAYOUT\\temp.bmp"},
      {"my logo", "C:\\ULDRA\\LAYOUT\\my logo.bmp"},
      {"D:\\PIC\\shasho.jpg", "C:\\ULDRA\\LAYOUT\\shasho.bmp"},
      {"..\\..\\outside.bmp", "C:\\ULDRA\\LAYOUT\\outside.bmp"},
  };
  for (const Case& c : cases) {
    // Removed in each round, or the wait below could be satisfied by the record of the round
    // before.
    std::remove(record_.c_str());
    PressEdit(c.typed);
    const auto rec = plat::test::WaitForChildRecord(record_);
    ASSERT_FALSE(rec.empty()) << c.typed << ": the paint program was not started";
    EXPECT_EQ(rec.at("argc"), "1") << c.typed;
    EXPECT_EQ(rec.at("argv1"), c.path) << c.typed;
    EXPECT_EQ(Get(c.path), "BM-logo") << "made from logo.bmp";
    EXPECT_TRUE(boxes_->boxes().empty()) << c.typed;
  }
  // An existing bitmap is opened as it is.
  Put(std::string(kLayouts) + "own.bmp", "BM-own");
  std::remove(record_.c_str());
  PressEdit("own.bmp");
  ASSERT_FALSE(plat::test::WaitForChildRecord(record_).empty());
  // Had the copy from logo.bmp run here too, these bytes would now be "BM-logo".
  EXPECT_EQ(Get(std::string(kLayouts) + "own.bmp"), "BM-own");
}

TEST_F(PaintProgramTest, ShiftChoosesTheProgramWithoutStartingIt) {
  std::string filter, initial;
  int index = 0;
  driver_->OnFileDialog([&](CFileDialog& f) {
    filter = f.Filter().c_str();
    initial = f.m_ofn.lpstrInitialDir ? f.m_ofn.lpstrInitialDir : "";
    // Filter pairs are counted from 1, so 2 is the second pair, "全て".
    index = (int)f.m_ofn.nFilterIndex;
    EXPECT_FALSE(f.IsOpen()) << "the save kind";
    return std::string("C:\\ULDRA\\start\\other");
  });
  PressEdit("", true);
  EXPECT_EQ(filter, "*.exe|*.exe|全て|*.*|");
  EXPECT_EQ(index, 2) << "全て first";
  EXPECT_EQ(initial, plat::ProfileDefaultFolder()) << "the Windows folder";
  EXPECT_EQ(Logo(), "C:\\ULDRA\\start\\other");
  EXPECT_EQ(Get("C:\\ULDRA\\start\\form.ini"), "[HISTORY]\r\nLOGOEDIT=C:\\ULDRA\\start\\other\r\n");
  EXPECT_TRUE(programs_.Started().empty());
  // Not even the bitmap is made: with Shift the button only chooses the program.
  EXPECT_FALSE(plat::FileExists(std::string(kLayouts) + "temp.bmp"));
}

TEST_F(PaintProgramTest, MissingProgramIsReportedAndAnotherOneOffered) {
  ASSERT_TRUE(SetLogoEditIni("nosuchpaint.exe"));
  bool offered = false;
  driver_->OnFileDialog([&](CFileDialog&) {
    offered = true;
    // An empty name stands for a cancelled file dialog.
    return std::string();
  });
  PressEdit("logo");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "編集ﾂｰﾙが見つかりませんでした。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_TRUE(offered);
  // The old entry stays although its program was not found, since nothing else was chosen.
  EXPECT_EQ(Logo(), "nosuchpaint.exe") << "cancelled choice";
}

TEST_F(PaintProgramTest, ABitmapThatCannotBeMadeStartsNothing) {
  std::unique_ptr<plat::test::FileFault> fault;
  // The fault is set only at the press because PressEdit saves a layout first, and that save goes
  // through a rename too and would use the fault up. It is held outside the handler so that it can
  // still be asked whether it fired.
  PressEdit("new", false, [&] { fault = std::make_unique<plat::test::FileFault>(plat::test::FileStep::Rename, 1); });
  ASSERT_TRUE(fault && fault->Fired()) << "the copy goes through a rename";
  fault.reset();
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "C:\\ULDRA\\LAYOUT\\new.bmpを作成できませんでした。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_TRUE(programs_.Started().empty());
}

}  // namespace
