// Log lines reach a viewer window of this program found by its title: at start-up, on
// request, and at unload; a viewer that went away is forgotten.
#include <gtest/gtest.h>

#include "uldratest/testsupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "loaded_copy.h"
#include "plat/atoms.h"
#include "plat/frame.h"
#include "plat/window.h"
#include "qorv_fixture.h"

using namespace qtest;

namespace {

// A viewer as the outside program is one: it reads the atom in the second parameter of
// the registered message and deletes it.
class Viewer : public CFrameWnd {
 public:
  std::vector<std::string> lines;
  BOOL OnMessage(UINT msg, WPARAM, LPARAM l, LRESULT* r) override {
    if (msg != RegisterWindowMessage("RzVoLogMsg")) return FALSE;
    char buf[256] = {};
    GlobalGetAtomName((ATOM)l, buf, sizeof buf);
    GlobalDeleteAtom((ATOM)l);
    lines.push_back(buf);
    *r = 0;
    return TRUE;
  }
  bool Saw(const std::string& prefix) const {
    for (const std::string& s : lines)
      if (s.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

::testing::Environment* const g_env = plat::test::PrivateWindowRegistry();

TEST(LogViewer, StartUpRequestAndUnloadLinesArriveAsAtoms) {
  plat::EnsureApplication();
  auto* viewer = new Viewer;
  ASSERT_TRUE(viewer->Create(nullptr, "QORV_LOGVIEWER", WS_OVERLAPPEDWINDOW));

  plat::test::TempSuite suite;
  LoadedCopy copy(suite, "QL");
  ASSERT_NE(copy.so, nullptr) << dlerror();
  plat::PumpMessages(100);
  ASSERT_GE(viewer->lines.size(), 8u);
  EXPECT_EQ(viewer->lines[0], "INIT      qorvex.dll  version 1.0001.006 0x0( 0 )");
  EXPECT_EQ(viewer->lines[1].rfind("INIT      ---インスタンス--- 0x", 0), 0u) << viewer->lines[1];
  EXPECT_EQ(viewer->lines[2], "INIT      size 1          0xee( 238 )");
  EXPECT_EQ(viewer->lines[3], "INIT      size 2          0x18d( 397 )");
  EXPECT_EQ(viewer->lines[4], "INIT      C:\\QL\\libHalvoApiDb.so 0x0( 0 )");
  EXPECT_EQ(viewer->lines[5], "          -------------------------- 0x0( 0 )");
  EXPECT_TRUE(viewer->Saw("WINFONT-S ＭＳ ゴシック   0x"));  // 13 bytes padded to 15
  EXPECT_TRUE(viewer->Saw("WINFONT-S @ＭＳ ゴシック  0x"));
  EXPECT_TRUE(viewer->Saw("WINFONT-L @ＭＳ 明朝"));

  // A line on request; the viewer took its atom.
  viewer->lines.clear();
  auto log = copy.Fn<decltype(QorvLog)>("QorvLog");
  EXPECT_NE(log("API_ELM", "abc", -1), 0);
  plat::PumpMessages(100);
  ASSERT_EQ(viewer->lines.size(), 1u);
  EXPECT_EQ(viewer->lines[0], "API_ELM   abc             0xffffffff( -1 )");
  EXPECT_EQ(GlobalFindAtom(viewer->lines[0].c_str()), 0);

  // A line longer than an atom holds arrives cut.
  const std::string longText(300, 'x');
  EXPECT_NE(log("INIT", longText.c_str(), 0), 0);
  plat::PumpMessages(100);
  ASSERT_EQ(viewer->lines.size(), 2u);
  EXPECT_EQ(viewer->lines[1], "INIT      " + std::string(245, 'x'));

  viewer->lines.clear();
  copy.Unload();
  plat::PumpMessages(100);
  ASSERT_EQ(viewer->lines.size(), 1u);
  EXPECT_EQ(viewer->lines[0].rfind("DEL       ---インスタンス--- 0x", 0), 0u) << viewer->lines[0];
  viewer->DestroyWindow();
}

TEST(LogViewer, AViewerThatWentIsForgottenUntilTheNextLookUp) {
  plat::EnsureApplication();
  EXPECT_EQ(QorvLog("API_ELM", "nobody", 1), 0);  // none yet: nothing is posted

  auto* viewer = new Viewer;
  ASSERT_TRUE(viewer->Create(nullptr, "QORV_LOGVIEWER", WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(QorvLog("API_ELM", "not looked for", 1), 0);
  { Db db; }  // creating a drawing looks for the viewer
  EXPECT_NE(QorvLog("API_ELM", "found", 2), 0);
  plat::PumpMessages(100);
  ASSERT_FALSE(viewer->lines.empty());
  EXPECT_EQ(viewer->lines.back(), "API_ELM   found           0x2( 2 )");
  viewer->DestroyWindow();
  plat::PumpMessages(50);

  EXPECT_EQ(QorvLog("API_ELM", "gone", 3), 0);
  auto* again = new Viewer;
  ASSERT_TRUE(again->Create(nullptr, "QORV_LOGVIEWER", WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(QorvLog("API_ELM", "still forgotten", 4), 0);
  { Db db; }
  EXPECT_NE(QorvLog("API_ELM", "back", 5), 0);
  plat::PumpMessages(100);
  ASSERT_EQ(again->lines.size(), 1u);
  EXPECT_EQ(again->lines[0], "API_ELM   back            0x5( 5 )");
  again->DestroyWindow();
  plat::PumpMessages(50);
}

TEST(LogViewer, RecordAndBlockChunksAreLoggedAsTheyComeAndGo) {
  plat::EnsureApplication();
  QorvLog("API_ELM", "forget a viewer that went", 0);
  auto* viewer = new Viewer;
  ASSERT_TRUE(viewer->Create(nullptr, "QORV_LOGVIEWER", WS_OVERLAPPEDWINDOW));
  auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const std::string& s : viewer->lines) n += s.rfind(prefix, 0) == 0;
    return n;
  };
  {
    Db db;  // looks for the viewer
    plat::PumpMessages(50);
    viewer->lines.clear();
    ASSERT_EQ(QorvSetLayerName(0, 5, "A", &db.h), 1);  // the first block makes a chunk
    ASSERT_EQ(QorvSetLayerName(0, 6, "B", &db.h), 1);
    ASSERT_EQ(QorvSetLayerName(0, 5, nullptr, &db.h), 1);  // given back: one block still in use
    QorvPageRec* page = NewPage(0, 1, 0, 0, 0, 0, 0);
    ASSERT_EQ(QorvAddPage(7, page, &db.h), 1);  // a record chunk and a page block
    delete page;
    plat::PumpMessages(100);
    EXPECT_EQ(count("Virtual   256BLK 確保     0x"), 1);
    EXPECT_EQ(count("256Buffer ■■            0x1( 1 )"), 1);
    EXPECT_EQ(count("Virtual   確保            0x"), 2);
    EXPECT_EQ(count("Virtual   確保            0x19f6d( 106349 )"), 1);
    viewer->lines.clear();
  }
  plat::PumpMessages(100);  // the drawing went with its chunks
  EXPECT_EQ(count("Virtual   開放            0x19f6d( 106349 )"), 1);  // the page
  EXPECT_EQ(count("Virtual   開放            0x"), 2);                    // and the record chunk
  EXPECT_EQ(count("Virtual   256BLK 開放     0x"), 1);
  viewer->DestroyWindow();
  plat::PumpMessages(50);
}

TEST(LogViewer, EmptyChunksStayUntilTheDrawingGoes) {
  plat::EnsureApplication();
  QorvLog("API_ELM", "forget a viewer that went", 0);
  auto* viewer = new Viewer;
  ASSERT_TRUE(viewer->Create(nullptr, "QORV_LOGVIEWER", WS_OVERLAPPEDWINDOW));
  auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const std::string& s : viewer->lines) n += s.rfind(prefix, 0) == 0;
    return n;
  };
  {
    Db db;
    // 230 names fill the first block chunk and start a second; the second empties again.
    for (int layer = 0; layer < 230; ++layer) ASSERT_EQ(QorvSetLayerName(0, layer, "L", &db.h), 1);
    plat::PumpMessages(50);
    viewer->lines.clear();
    for (int layer = 224; layer < 230; ++layer) ASSERT_EQ(QorvSetLayerName(0, layer, nullptr, &db.h), 1);
    // Tag records: a second record chunk that empties again.
    std::vector<QorvElemNode*> lines;
    for (int i = 0; i < 900; ++i) {
      QorvElemNode* e = db.Add(Line(0, 0, i, 1));
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(QorvSetTag(e, 8, i + 1), 1);
      lines.push_back(e);
    }
    for (int i = 890; i < 900; ++i) ASSERT_EQ(QorvSetTag(lines[(size_t)i], 8, 0), 1);
    plat::PumpMessages(100);
    EXPECT_EQ(count("256Buffer ■■"), 6);
    EXPECT_EQ(count("Virtual   256BLK 確保"), 0);
    EXPECT_EQ(count("Virtual   確保"), 2);  // two record chunks
    EXPECT_EQ(count("Virtual   256BLK 開放"), 0);
    EXPECT_EQ(count("Virtual   開放"), 0);
    // Taken again, the kept chunk serves without a new one.
    ASSERT_EQ(QorvSetLayerName(0, 224, "again", &db.h), 1);
    ASSERT_EQ(QorvSetTag(lines[895], 8, 7), 1);
    plat::PumpMessages(50);
    EXPECT_EQ(count("Virtual   256BLK 確保"), 0);
    EXPECT_EQ(count("Virtual   確保"), 2);
    viewer->lines.clear();
  }
  plat::PumpMessages(100);  // the drawing goes with all its chunks, each logged once
  EXPECT_EQ(count("Virtual   256BLK 開放"), 2);
  EXPECT_EQ(count("Virtual   開放"), 2);
  viewer->DestroyWindow();
  plat::PumpMessages(50);
}

}  // namespace
