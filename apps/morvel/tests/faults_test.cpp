// A run that fails at any file write, sync or rename leaves the target byte for byte as it
// was and says so; every such step of a small conversion is made to fail once.
#include <gtest/gtest.h>

#include "convver6.h"
#include "morvelfixture.h"
#include "plat/faultinject.h"

using morveltest::MorvelTest;

namespace {

class FaultsTest : public MorvelTest {
 protected:
  void Restore(const morveltest::Tree& tree) {
    plat::RemoveTree("C:\\NEW");
    plat::MakeDirs("C:\\NEW\\");
    for (const auto& [rel, bytes] : tree) {
      std::string path = "C:\\NEW\\" + plat::Utf8ToSjis(rel);
      for (char& c : path)
        if (c == '/') c = '\\';
      if (path.back() == '\\') plat::MakeDirs(path);
      else Put(path, bytes);
    }
  }
};

TEST_F(FaultsTest, EveryFailedWriteSyncOrRenameLeavesTheTargetAsItWas) {
  MakeOld(R"(
    "jisha": {"lines": {"1": {"0": "新会社"}}},
    "data_files": ["cabinet.dat"],
    "estimates": [{"holder": "見積", "stem": "a001", "children": 1}],
    "sheets": ["c003"],
    "layouts": {"groups": ["本社"], "files": ["A見積.lyt", "封筒長3.lyt"]},
    "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 2},
    "program_inis": ["varo3.ini"])");
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  Put("C:\\NEW\\LAYOUT\\A古い.lyt", "old layout");
  Put("C:\\NEW\\MASTER\\電気\\1\\zairyou1.mst", "target groups\r\n");
  Put("C:\\NEW\\varo3.ini", "[X]\r\nY=target\r\n");
  const morveltest::Tree before = Snapshot(kTarget);

  const auto steps = plat::test::FileStepsOf([&] { ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource), 1); });
  ASSERT_NE(Snapshot(kTarget), before);
  int tried = 0;
  for (const auto& [step, n] : steps) {
    if (step != plat::test::FileStep::Write && step != plat::test::FileStep::Sync &&
        step != plat::test::FileStep::Rename)
      continue;
    Restore(before);
    ASSERT_EQ(Snapshot(kTarget), before);
    boxes.Clear();
    int result = -1;
    bool fired = false;
    {
      plat::test::FileFault fault(step, n);
      result = ConvertVer6(nullptr, nullptr, kTarget, kSource);
      fired = fault.Fired();
    }
    if (!fired) continue;
    ++tried;
    const std::string where = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
    EXPECT_EQ(result, 0) << where;
    EXPECT_EQ(Snapshot(kTarget), before) << where;
    ASSERT_EQ(boxes.boxes().size(), 1u) << where;
    EXPECT_EQ(boxes.boxes()[0].caption, "エラー") << where;
    EXPECT_EQ(boxes.boxes()[0].text.rfind("変換できませんでした。", 0), 0u) << where;
  }
  EXPECT_GT(tried, 20);
}

}  // namespace
