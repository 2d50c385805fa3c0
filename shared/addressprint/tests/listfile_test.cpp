// A list to a file: the save dialog's name, "～その%d" for a name already taken, the pages
// written by the list's text writer, and no partial file after a failed write or rename.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addressprint/listfile.h"
#include "demohost.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "tirnel3/testing/installation.h"

namespace ap = addressprint;

namespace {

class ListFileTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    plat::MakeDirs("C:\\OUT\\");
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    InstallationTest::TearDown();
  }
  // The customer list of two pages to the file the save dialog gives.
  bool Save(const std::string& chosen, int dataKind = 1, int kind = ap::kKindTorihiki) {
    driver->OnFileDialog([chosen](CFileDialog&) { return chosen; });
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_Kind = kind;
    d.m_DataKind = dataKind;
    d.m_ListToFile = 1;
    d.m_ListHooks.lastPage = [](int) { return 1; };
    d.m_ListHooks.setPage = [&](int, int p) { page = p; };
    d.m_ListHooks.writePage = [&](int, int p, std::string* out) {
      EXPECT_EQ(p, page);
      *out += "山田設備工業,03-1234-5678," + std::to_string(p) + "\n";
      return true;
    };
    return d.RunPrintJob();
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
  plat::MessageBoxScript boxes;
  int page = -1;
};

TEST_F(ListFileTest, ExistingNamesGetANumber) {
  ASSERT_TRUE(Save("C:\\OUT\\取引一覧.csv"));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ("山田設備工業,03-1234-5678,0\r\n山田設備工業,03-1234-5678,1\r\n", Get("C:\\OUT\\取引一覧.csv"));
  ASSERT_TRUE(Save("C:\\OUT\\取引一覧.csv"));
  ASSERT_TRUE(Save("C:\\OUT\\取引一覧.csv"));
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_EQ("ﾌｧｲﾙ名はC:\\OUT\\取引一覧～その1.csvとします。", boxes.boxes()[0].text);
  EXPECT_EQ("ﾌｧｲﾙ名はC:\\OUT\\取引一覧～その2.csvとします。", boxes.boxes()[1].text);
  EXPECT_EQ("印刷", boxes.boxes()[1].caption);
  EXPECT_TRUE(Has("C:\\OUT\\取引一覧～その2.csv"));
  // A name whose trail byte is a backslash keeps its characters.
  bool renamed = false;
  EXPECT_EQ("C:\\OUT\\表.txt", ap::UniqueListPath("C:\\OUT\\表.txt", &renamed));
  EXPECT_FALSE(renamed);
  Put("C:\\OUT\\表.txt", "x");
  EXPECT_EQ("C:\\OUT\\表～その1.txt", ap::UniqueListPath("C:\\OUT\\表.txt", &renamed));
  EXPECT_TRUE(renamed);
  // Cancelling writes nothing.
  EXPECT_FALSE(Save("", 2, ap::kKindMitu));
}

// The proposed name taken as it is gets the default extension, whatever the page kind.
TEST_F(ListFileTest, TheProposedNameTakesTheCsvExtension) {
  const struct {
    int kind, dataKind;
    const char* name;
  } cases[] = {{ap::kKindMitu, 1, "見積一覧"}, {ap::kKindMitu, 2, "請求一覧"}, {ap::kKindTorihiki, 1, "取引一覧"}};
  for (const auto& c : cases) {
    driver->OnFileDialog([&](CFileDialog&) { return std::string("C:\\OUT\\") + c.name; });
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_Kind = c.kind;
    d.m_DataKind = c.dataKind;
    d.m_ListToFile = 1;
    d.m_ListHooks.lastPage = [](int) { return 0; };
    d.m_ListHooks.writePage = [](int, int, std::string* out) {
      *out += "x\n";
      return true;
    };
    ASSERT_TRUE(d.RunPrintJob()) << c.name;
    EXPECT_EQ("x\r\n", Get(std::string("C:\\OUT\\") + c.name + ".csv")) << c.name;
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ListFileTest, FailedWriteOrRenameLeavesNoFile) {
  for (plat::test::FileStep step : {plat::test::FileStep::Write, plat::test::FileStep::Rename}) {
    const size_t before = boxes.boxes().size();
    {
      plat::test::FileFault fault(step, 1, ENOSPC);
      EXPECT_FALSE(Save("C:\\OUT\\一覧.txt"));
      EXPECT_TRUE(fault.Fired());
    }
    ASSERT_EQ(before + 1, boxes.boxes().size()) << plat::test::FileStepName(step);
    EXPECT_EQ("ファイルの書き込みに失敗しました。", boxes.boxes().back().text);
    EXPECT_EQ("印刷", boxes.boxes().back().caption);
    EXPECT_FALSE(Has("C:\\OUT\\一覧.txt"));
    EXPECT_TRUE(plat::ListFiles("C:\\OUT\\*").empty());
  }
  // A file that cannot be made at all (its open follows the two looks at the name).
  const size_t before = boxes.boxes().size();
  {
    plat::test::FileFault fault(plat::test::FileStep::Open, 3, EACCES);
    EXPECT_FALSE(Save("C:\\OUT\\一覧.txt"));
  }
  ASSERT_EQ(before + 1, boxes.boxes().size());
  EXPECT_EQ("確認", boxes.boxes().back().caption);
}

}  // namespace
