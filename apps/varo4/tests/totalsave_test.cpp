// 保存 with the mouse, under a window manager (scripts/with-wm; headless it is skipped),
// after another cabinet put a new estimate on top of the drawer varo4 was started from:
// the estimate's total goes into its own record, now one slot down, and the other records
// keep theirs. After another cabinet deleted the estimate and made a new one, which took
// its number, 保存 writes nothing and says why.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cabinet/records.h"
#include "handover.h"
#include "plat/filelock.h"
#include "plat/menu.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"
#include "wmestwindow.h"

CVaro4App theApp;

namespace {

const char kPeerVar[] = "VARO4_TOP_PEER";
constexpr UINT kSave = 32868;

// The drawer of customer H0001: Ｘ (this window's estimate A0001) in slot 0 with 1,000 and
// Ｙ (B0001) in slot 1 with 2,000.
std::string Drawer() {
  std::vector<cabinet::HikRecord> recs(2);
  std::memset(recs.data(), 0, recs.size() * sizeof recs[0]);
  const char* const stems[] = {"A0001", "B0001"};
  const char* const kouji[] = {"Ｘ", "Ｙ"};
  for (int i = 0; i < 2; ++i) {
    recs[(size_t)i].flag = 1;
    cabinet::PutField(recs[(size_t)i].stem, stems[i]);
    cabinet::PutText(recs[(size_t)i].kouji, kouji[i]);
    recs[(size_t)i].kingaku = 1000.0 * (i + 1);
  }
  return std::string(reinterpret_cast<const char*>(recs.data()), recs.size() * sizeof recs[0]);
}

// The other cabinet, under the stem lock: a new estimate "上の見積" (C0001) into slot 0,
// the others one slot down, as the cabinet's new estimate does ("top"); or Ｘ deleted and
// a new estimate "新しい見積" made, which takes the number freed, A0001 ("replaced").
struct TopPeer : ::testing::Environment {
  void SetUp() override {
    const char* env = std::getenv(kPeerVar);
    if (!env) return;
    SetSystemDrv("C:\\");
    const std::string path = std::string((const char*)GetDataDrv(1)) + "H0001.hik";
    plat::FileLock lock(StemLockFile());
    if (!lock.Lock()) std::_Exit(3);
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) std::_Exit(4);
    cabinet::HikRecord top{};
    top.flag = 1;
    if (std::string(env) == "replaced") {
      const std::string base = std::string((const char*)GetDataDrv(1)) + "A0001";
      for (const char* ext : {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"})
        if (plat::FileExists(base + ext)) DeleteFile((base + ext).c_str());
      if (MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 4) != 1) std::_Exit(6);
      bytes.erase(0, sizeof top);
      cabinet::PutField(top.stem, "A0001");
      cabinet::PutText(top.mituNo, "9");
      cabinet::PutText(top.kouji, "新しい見積");
    } else {
      cabinet::PutField(top.stem, "C0001");
      cabinet::PutText(top.kouji, "上の見積");
    }
    bytes.insert(0, reinterpret_cast<const char*>(&top), sizeof top);
    std::_Exit(plat::WriteWholeFile(path, bytes) ? 0 : 5);
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new TopPeer);

class TotalSave : public WmEstWindow {
 protected:
  // varo4 started on Ｘ as the cabinet starts it (slot 0 of drawer H0001) and shown; then
  // the other cabinet's change.
  void OpenThenPeer(plat::test::ProgramOwner& programs, const char* change) {
    std::strcpy(Varo4StartParam.hikStem, "H0001");
    Varo4StartParam.hikIndex = 0;
    suite.Write(data + "H0001.hik", Drawer());
    cabinet::HikRecord x;
    std::memcpy(&x, Drawer().data(), sizeof x);
    HandOverRecord(x);
    auto s = Blank();
    s->rows[0] = VRow(3, "照明器具", 2, 1500);   // 3,000
    OpenWith(s.get());
    ASSERT_NE(view_, nullptr);
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const int peer = programs.StartSelf({std::string(kPeerVar) + "=" + change});
    ASSERT_GT(peer, 0);
    const int status = programs.WaitForExit(peer, 60000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // 編集 on the menu bar clicked, then 保存, the second entry from its end, by keys; waits
  // for the box that ends the save.
  void ClickSave(plat::test::XdoTool& xdo) {
    RECT item{};
    ASSERT_TRUE(MenuBarItemOf(kSave, &item));
    plat::PumpMessages(50);
    const std::vector<unsigned long> before = xdo.ShownOf(getpid());
    ASSERT_TRUE(xdo.Run({"mousemove", "--sync", std::to_string((item.left + item.right) / 2),
                         std::to_string((item.top + item.bottom) / 2), "click", "1"}));
    // The pop-up is up once a window of this program shows that was not there before.
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      for (unsigned long id : xdo.ShownOf(getpid()))
        if (std::find(before.begin(), before.end(), id) == before.end()) return true;
      return false;
    }, 20000)) << "編集 did not open" << (xdo.Look(plat::test::RunOutputFolder("varo4-totalsave"), "no-menu"), "");
    xdo.Look(plat::test::RunOutputFolder("varo4-totalsave"), "menu");
    ASSERT_TRUE(xdo.Run({"key", "--delay", "80", "Up", "Up", "Return"}));
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return !boxes.boxes().empty();
    }, 30000)) << "保存 was not taken";
  }
};

TEST_F(TotalSave, SavedTotalGoesToTheEstimateAfterAnotherWasPutOnTop) {
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "needs xdotool";
  OpenThenPeer(programs, "top");
  if (HasFatalFailure()) return;

  ClickSave(xdo);
  if (HasFatalFailure()) return;
  EXPECT_EQ("保存しました。", boxes.boxes().back().text);

  const std::string after = suite.Read(data + "H0001.hik");
  ASSERT_EQ(after.size(), 3 * sizeof(cabinet::HikRecord));
  const auto* recs = reinterpret_cast<const cabinet::HikRecord*>(after.data());
  EXPECT_EQ(cabinet::FieldText(recs[0].stem), "C0001");
  EXPECT_EQ(recs[0].kingaku, 0.0) << "the new estimate got the total";
  EXPECT_EQ(cabinet::FieldText(recs[1].stem), "A0001");
  EXPECT_EQ(recs[1].kingaku, 3000.0);
  EXPECT_EQ(cabinet::FieldText(recs[2].stem), "B0001");
  EXPECT_EQ(recs[2].kingaku, 2000.0);
}

TEST_F(TotalSave, SaveWritesNothingOverTheNewEstimateThatTookTheNumber) {
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "needs xdotool";
  OpenThenPeer(programs, "replaced");
  if (HasFatalFailure()) return;
  const std::string drawer = suite.Read(data + "H0001.hik"), sheet = suite.Read(data + "A0001.dt1");
  ClickSave(xdo);
  if (HasFatalFailure()) return;
  EXPECT_NE(boxes.boxes().back().text.find("同じ番号で別の"), std::string::npos) << boxes.boxes().back().text;
  EXPECT_EQ(suite.Read(data + "H0001.hik"), drawer) << "the new estimate's record";
  EXPECT_EQ(suite.Read(data + "A0001.dt1"), sheet) << "the new estimate's sheet";
}

}  // namespace
