// The CAD stand-in: totals counted from tagged figures and lines of saved drawings, and
// the program itself started on a CAD folder, answering and closing by its timer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "cadmain_core.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/testing/drawing.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

namespace {
using namespace qorv_rec;
using plat::test::TempSuite;

// A drawing at 1:50 with two tagged instances of a figure, a tagged line of 100 mm, an
// untagged line and a line whose tag is no material.
void SaveDrawing(const char* path) {
  qorv_rec::TestDrawing d(50);
  ASSERT_TRUE(d.ok());
  d.Figure(8, 1);
  for (int i = 0; i < 2; ++i) ASSERT_NE(d.Instance(30.0 * i, "C1,照明器具,FL40,台"), nullptr);
  d.Line(0, 100, -40, 2, "W2,電線,VVF2.0,m");
  d.Line(0, 30, -40, 2, nullptr);
  d.Line(0, 30, -40, 2, "just a note");
  ASSERT_TRUE(plat::MakeDirs("C:\\D"));
  int32_t status = 0;
  ASSERT_EQ(1, QorvSaveFileOfRZU(path, d.handle(), &status));
}

TEST(CadMainTotals, FiguresCountOneAndLinesTheirLengthAtScale) {
  TempSuite suite;
  SaveDrawing("C:\\D\\est-1.otcf");
  SaveDrawing("C:\\D\\est-2.otcf");
  ASSERT_EQ(1, WriteCadTotals("C:\\CAD\\", 2, {"C:\\D\\est-1.otcf", "C:\\D\\est-2.otcf", "C:\\D\\none.otcf"}));
  RzfShuukeiRec recs[4]{};
  int trade = 0, kind2 = 0;
  GetShuukeiShubetu("C:\\CAD\\", &trade, &kind2);
  EXPECT_EQ(trade, 1) << "a session code writes the first trade";
  auto all = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  ASSERT_EQ(2, RzfShuukei(all.get(), "C:\\CAD\\", trade, kind2));
  EXPECT_STREQ(all[0].cadCode, "C1");
  EXPECT_STREQ(all[0].name, "照明器具");
  EXPECT_DOUBLE_EQ(all[0].quantity, 4);
  EXPECT_STREQ(all[1].cadCode, "W2");
  EXPECT_STREQ(all[1].unit, "m");
  EXPECT_DOUBLE_EQ(all[1].quantity, 10) << "2 x 100 mm at 1:50";
  (void)recs;
}

// The sample drawing of a new installation: its figures total 4 base lights, 6 down
// lights and 2 floodlights, each under a code that the standard electrical masters (user
// and standard side) give to that material with a link letter the CAD-code table takes.
TEST(CadMainTotals, TheSampleDrawingsFiguresAreMaterialsOfTheStandardMasters) {
  const char* suiteDir = getenv("ULDRA_SUITE_DIR");
  const std::string cad = (suiteDir ? std::string(suiteDir) : plat::test::TestBinFolder() + "/../suite") + "/cad";
  TempSuite suite;
  plat::SetDrive('S', cad);
  plat::SetDrive('M', std::string(ULDRA_SOURCE_DIR) + "/data/install/MASTER");
  if (!plat::FileExists("S:\\図面\\サンプル.rzf")) GTEST_SKIP() << "the sample drawing is not built";
  ASSERT_EQ(1, WriteCadTotals("C:\\CAD\\", 3, {"S:\\図面\\サンプル.rzf"}));
  auto all = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  ASSERT_EQ(3, RzfShuukei(all.get(), "C:\\CAD\\", 1, 0));
  struct Row {
    const char *code, *name, *spec;
    double quantity;
  } rows[] = {
      {"001010000001", "ＬＥＤベースライト", "40形 直付", 4},
      {"001010000002", "ＬＥＤダウンライト", "φ100 昼白色", 6},
      {"001020000001", "ＬＥＤ投光器", "50W 防雨形", 2},
  };
  for (int i = 0; i < 3; ++i) {
    const Row& r = rows[i];
    EXPECT_STREQ(all[i].cadCode, r.code);
    EXPECT_STREQ(all[i].name, r.name);
    EXPECT_STREQ(all[i].spec, r.spec);
    EXPECT_STREQ(all[i].unit, "台");
    EXPECT_DOUBLE_EQ(all[i].quantity, r.quantity) << r.code;
    for (const char* side : {"1", "2"}) {
      // A master line: the code, a blank, the link letter (A, Z or a blank for a material
      // the CAD program counts), then the numbers and the name.
      const std::string master = suite.Read(std::string("M:\\電気\\") + side + "\\zai003-3.mst");
      const size_t at = master.find(std::string(r.code) + " ");
      ASSERT_NE(at, std::string::npos) << r.code << " in side " << side;
      const char link = master[at + 14];
      EXPECT_TRUE(link == 'A' || link == 'Z' || link == ' ') << r.code;
      const size_t end = master.find('\n', at);
      EXPECT_NE(master.substr(at, end - at).find(r.name), std::string::npos) << r.code;
    }
  }
}

TEST(CadMainProgram, AnswersTheHandShakeAndClosesByItsTimer) {
  TempSuite suite;
  SaveDrawing("C:\\D\\est-1.otcf");
  suite.Write("C:\\CAD\\SETTEI\\to_cad.atr", "5\r\n");
  suite.Write("C:\\CAD\\CadWindow.mnu", "menu line\r\nmore\r\n");
  suite.Write("C:\\CAD\\CmdPanel.def", "panel line\r\n");
  const std::string program = plat::test::CadStandIn();
  ASSERT_EQ(0, symlink(program.c_str(), suite.host("C:\\CAD\\main").c_str()));
  plat::test::ProgramOwner owner;
  const int pid = owner.Start({suite.host("C:\\CAD\\main"), "C:\\D\\est-1.otcf"},
                              {"ULDRA_CAD_CLOSE_MS=300", "QT_QPA_PLATFORM=offscreen",
                               "ULDRA_CAD_SHOT=" + plat::test::RunOutputFolder("cadmain-shots") + "/main.png"});
  ASSERT_GT(pid, 0);
  ASSERT_EQ(0, owner.WaitForExit(pid, 60000));
  const std::string answer = suite.Read("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(answer.find("argc=1\r\narg1=C:\\D\\est-1.otcf\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("code=5\r\nmenu=menu line\r\npanel=panel line\r\n"), std::string::npos) << answer;
  int trade = 0, kind2 = 0;
  EXPECT_EQ(1, GetShuukeiShubetu("C:\\CAD\\", &trade, &kind2));
  EXPECT_EQ(trade, 2);
  EXPECT_EQ(kind2, 2);
}
}  // namespace

namespace {
// The drawing reaches the device: the paper frame, the two figures and the tagged lines.
TEST(CadMainDraw, DrawingReachesTheDevice) {
  TempSuite suite;
  SaveDrawing("C:\\D\\est-1.otcf");
  auto h = std::make_unique<QorvDbHandle>();
  ASSERT_EQ(1, LoadCadDrawing("C:\\D\\est-1.otcf", h.get()));
  HDC dc = plat::CreateRecordingDC(400, 300);
  DrawFitted(dc, h.get(), RECT{0, 0, 400, 300});
  int polylines = 0;
  for (auto& c : plat::RecordedCalls(dc)) polylines += c.name == "Polyline";
  EXPECT_GE(polylines, 8);
  plat::SaveDCImagePng(dc, plat::test::RunOutputFolder("cadmain-shots") + "/drawing.png");
  DeleteDC(dc);
  QorvDeleteDB(h.get());
}
}  // namespace
