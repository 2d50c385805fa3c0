// The stand-in in drawing mode: answers over its drawing and its CAD folder in-process,
// and the program itself running a command plug-in that logs and writes a setting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "cadhost.h"
#include "cadmain/cadprotocol.h"
#include "cadmain_core.h"
#include "halvoapi/halvoapi.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/qorvraster.h"
#include "halvoapidb/testing/picture.h"
#include "plat/files.h"
#include "plat/gmem.h"
#include "plat/library.h"
#include "plat/profile.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"

namespace {
using plat::test::TempSuite;

// Copies the bytes instead of casting a pointer, because offsets such as 57 and 65 are not aligned
// for a double. The offset is not checked, so the caller must keep at + 8 within b.
double F64(const QorvElement& e, int at) {
  double v;
  std::memcpy(&v, e.b + at, 8);
  return v;
}

TEST(CadHostDrawing, AnswersFromItsDrawingAndFolder) {
  TempSuite suite;
  suite.Write("C:\\CAD\\SETTEI\\cad.ini", "[SYSTEM]\r\nTT=設備図 第2版\r\nN=42\r\n");
  CadHostWindow cad(CadHost::kDrawing, "C:\\CAD\\");
  CadHost& host = cad.host();
  // The library calls below mostly name no window, so they go to the one bound here. The null call
  // at the end unbinds it while the window still exists.
  VoSetPara2(cad.hwnd(), nullptr);

  char title[256];
  EXPECT_EQ(VoGetCadTitle(0, title), 1);
  // The title is cut at the first space: TT holds 設備図 第2版 and only 設備図 comes back.
  EXPECT_STREQ(title, "設備図");
  EXPECT_EQ(VoGetSysIniKey("N", "SYSTEM"), 42);
  EXPECT_EQ(VoSetSysIni("USER", "A", "1"), 1);
  // Read back through the profile API with a default of 0, so 1 shows that VoSetSysIni wrote into
  // this same cad.ini.
  EXPECT_EQ(GetPrivateProfileInt("USER", "A", 0, "C:\\CAD\\SETTEI\\cad.ini"), 1u);
  char path[256];
  EXPECT_EQ(VoGetConfigPath(path, "x.ini"), 1);
  EXPECT_STREQ(path, "C:\\CAD\\SETTEI\\x.ini");
  EXPECT_EQ(VoGetActiveCadWnd(), cad.hwnd());

  EXPECT_EQ(VoLanguage(), 0);
  EXPECT_STREQ(VoGetMsgDB(7003), "全選択");
  host.SetLanguage(1);
  EXPECT_EQ(VoLanguage(), 1);
  EXPECT_STREQ(VoGetMsgDB(7003), "Select all");
  EXPECT_STREQ(VoGetMsgDB(5744), "Line type 32");
  // A number without a text gives null, not an empty string, so a caller must test the result
  // before using it.
  EXPECT_EQ(VoGetMsgDB(1), nullptr);

  EXPECT_EQ(VoDSP_MSG("点を指示"), 1);
  EXPECT_EQ(host.status(), "点を指示");
  host.SetLogLevel(2);
  EXPECT_EQ(VoLog(2, "値 %.2f", 2.675), 1);
  // A log line is the level, a space, the text and CR LF. The value 2.675 must come out as 2.68:
  // the nearest double lies just below 2.675, so the C library's own %.2f would give 2.67.
  EXPECT_EQ(suite.Read("C:\\CAD\\temp\\cad.log"), "2 値 2.68\r\n");

  // Numbers: digits and zero suppression set through the library, read by it.
  EXPECT_EQ(VoSetDigit(2), 1);
  // With two digits set, 1 drops trailing zeros, so 1.5 prints as 1.5; 0 keeps them and gives
  // 1.50.
  EXPECT_EQ(VoSetZero(1), 1);
  char out[32];
  VoMakeStrByDouble(out, 1.5);
  EXPECT_STREQ(out, "1.5");
  VoSetZero(0);
  VoMakeStrByDouble(out, 1.5);
  EXPECT_STREQ(out, "1.50");
  EXPECT_EQ(VoSetEPS(0.25), 1);
  // Starts at 0 so that a call that writes nothing fails the check. 0.25 has an exact binary form,
  // so plain equality is enough.
  double eps = 0;
  VoGetEPS(&eps);
  EXPECT_EQ(eps, 0.25);
  host.SetCurrentPage(7), host.SetSpace(1);
  EXPECT_EQ(VoGetCurrentPage(), 7);
  EXPECT_EQ(VoGetSpace(), 1);
  EXPECT_EQ(VoDSP_ALL(), 0) << "a message the stand-in does not serve answers 0";
  // The log records a message even when it gets no answer, so a test can still see that the
  // library sent it.
  EXPECT_EQ(host.log().back().msg, 2374u);
  VoSetPara2(nullptr, nullptr);
}

TEST(CadHostDrawing, ConvertsUnitsAndReadsAndPatchesNodes) {
  TempSuite suite;
  CadHostWindow cad(CadHost::kDrawing);
  CadHost& host = cad.host();
  VoSetPara2(cad.hwnd(), nullptr);
  // The factor turns drawing units into input units, and its inverse turns them back. With 2.0,
  // the point (1, 2, 3) becomes (2, 4, 6) in place and then returns to (1, 2, 3).
  host.SetFactor(2.0);
  EXPECT_EQ(VoGetInputScaleDb2Inp(), 2.0);
  EXPECT_EQ(VoGetInputScaleInp2Db(), 0.5);
  VoPoint3 p{1, 2, 3};
  VoCalcPosInputScaleDb2Inp(&p);
  EXPECT_EQ(p.x, 2.0);
  EXPECT_EQ(p.z, 6.0);
  VoCalcPosInputScaleInp2Db(&p);
  EXPECT_EQ(p.y, 2.0);
  // One double in an element record: the element's kind, the byte offset of the value, and whether
  // unit conversion may change it.
  struct Case {
    uint16_t kind;
    int at;
    bool scaled;
  } cases[] = {{1, 65, true}, {2, 49, true}, {2, 57, false}, {3, 57, true}, {3, 65, false},
               {4, 73, false}, {5, 112, true}, {5, 70, false}, {21, 33, false}};
  // Each case uses a zeroed record holding just its kind and 3.0 at the offset. For kind 2 the
  // value at 49 becomes 6.0 while the one at 57 stays 3.0. The way back, through the variant that
  // names its window, must give 3.0 in both cases.
  for (const Case& c : cases) {
    VoElement e{};
    std::memcpy(e.b, &c.kind, 2);
    const double v = 3.0;
    std::memcpy(e.b + c.at, &v, 8);
    VoCalcElmInputScaleDb2Inp(&e);
    EXPECT_EQ(F64(e, c.at), c.scaled ? 6.0 : 3.0) << c.kind << " at " << c.at;
    VoCalcElmInputScaleInp2DbByWnd(cad.hwnd(), &e);
    EXPECT_EQ(F64(e, c.at), 3.0) << c.kind << " at " << c.at;
  }

  // Two elements of the drawing: the first is a member of a group under the second.
  QorvElement rec{};
  // The kind is a 16-bit number at the start of the record; its low byte is set here and the high
  // byte stays 0, which makes kind 1.
  rec.b[0] = 1;
  const double x2 = 40;
  std::memcpy(rec.b + 57, &x2, 8);
  QorvElemNode* line = QorvAppendElement(&rec, host.drawing());
  ASSERT_NE(line, nullptr);
  const int32_t h = host.ElementHandle(line);
  uint8_t node[kCadNodeBytes];
  // The handle passes through uint32_t so that widening it to WPARAM cannot extend a sign bit.
  ASSERT_EQ(SendMessage(cad.hwnd(), kCadNodeRead, (WPARAM)(uint32_t)h, (LPARAM)node), 1);
  EXPECT_EQ(node[0], 1);
  EXPECT_EQ(std::memcmp(node, line, kCadNodeBytes), 0);
  // A patch is an offset, a length and the new bytes. This one replaces the 40 at offset 57 with
  // 55, and the change shows through line itself because the host edits the node in place.
  CadNodePatch patch{57, 8, {}};
  const double x3 = 55;
  std::memcpy(patch.bytes, &x3, 8);
  ASSERT_EQ(SendMessage(cad.hwnd(), kCadNodePatch, (WPARAM)(uint32_t)h, (LPARAM)&patch), 1);
  EXPECT_EQ(F64(*(const QorvElement*)line, 57), 55.0);
  // Bytes 170 to 177 are not open to patching, so the request is refused with 0.
  CadNodePatch outside{170, 8, {}};
  EXPECT_EQ(SendMessage(cad.hwnd(), kCadNodePatch, (WPARAM)(uint32_t)h, (LPARAM)&outside), 0);
  EXPECT_EQ(SendMessage(cad.hwnd(), kCadNodeRead, 0x40000001u, (LPARAM)node), 0) << "not an element handle";
  EXPECT_EQ(SendMessage(cad.hwnd(), kCadNodeRead, 0x1FFFFFFFu, (LPARAM)node), 0) << "no such element";
  VoSetPara2(nullptr, nullptr);
}

TEST(CadMainCommand, RunsAPluginThatLogsAndWritesASetting) {
  TempSuite suite;
  suite.Write("C:\\CAD\\SETTEI\\cad.ini", "[SYSTEM]\r\nTT=STANDIN CAD\r\n");
  // Starting the program through a link in C:\CAD makes that its own folder: the plug-in's
  // %EXE_DIR%SETTEI\plugin.ini then lands in C:\CAD\SETTEI.
  ASSERT_EQ(0, symlink(plat::test::CadStandIn().c_str(), suite.host("C:\\CAD\\main").c_str()));
  plat::test::ProgramOwner owner;
  const int pid = owner.Start({suite.host("C:\\CAD\\main"), "-cmd", "cadtestcmd", "-cmdargs", "a b"},
                              {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_GT(pid, 0);
  // The plug-in's last step is the setting: wait for it, generously.
  for (int i = 0; i < 600 && !suite.Exists("C:\\CAD\\SETTEI\\plugin.ini"); ++i) usleep(100 * 1000);
  // The loop also ends after 600 waits of 100 ms, one minute, so this tells a finished plug-in
  // from a timeout.
  ASSERT_TRUE(suite.Exists("C:\\CAD\\SETTEI\\plugin.ini"));
  owner.EndAll();
  // The plug-in logs before it writes its setting, so the line is complete by now. The argument "a
  // b" arrives as one string, space included.
  EXPECT_EQ(suite.Read("C:\\CAD\\temp\\cad.log"), "1 title=STANDIN language=0 args=a b value=2.68\r\n");
  char title[64];
  GetPrivateProfileString("PLUGIN", "TITLE", "", title, sizeof title, "C:\\CAD\\SETTEI\\plugin.ini");
  EXPECT_STREQ(title, "STANDIN");
}
}  // namespace

namespace {
// A plug-in that draws, groups, copies and plots in the stand-in: the drawing it leaves
// holds what it made, the window shows it, and the plot is a PDF page.
TEST(CadMainCommand, DrawsGroupsCopiesAndPlotsThroughTheLibrary) {
  TempSuite suite;
  plat::MakeDirs("C:\\CAD");
  ASSERT_EQ(0, symlink(plat::test::CadStandIn().c_str(), suite.host("C:\\CAD\\main").c_str()));
  for (const char* lib : {"cadplot", "cadraster"})
    ASSERT_EQ(0, symlink((plat::LibraryFolder() + "/lib" + lib + ".so").c_str(),
                         suite.host(std::string("C:\\CAD\\lib") + lib + ".so").c_str()));
  const std::string shot = plat::test::RunOutputFolder("cadmain") + "/drawn.png";
  const std::string pdfDir = suite.host("C:\\PDF");
  plat::MakeDirs("C:\\PDF");
  plat::test::ProgramOwner owner;
  const int pid = owner.Start({suite.host("C:\\CAD\\main"), "-cmd", "cadtestdraw"},
                              {"QT_QPA_PLATFORM=offscreen", "ULDRA_CAD_CLOSE_MS=3000", "ULDRA_CAD_SAVE=C:\\OUT.rzx",
                               "ULDRA_CAD_SHOT=" + shot, "ULDRA_PDF_DIR=" + pdfDir});
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 600 && !suite.Exists("C:\\OUT.rzx"); ++i) usleep(100 * 1000);
  ASSERT_TRUE(suite.Exists("C:\\OUT.rzx"));
  owner.EndAll();
  EXPECT_TRUE(suite.Exists("C:\\CAD\\plotapi.ini"));
  EXPECT_TRUE(suite.Exists("C:\\PDF\\plot.pdf")) << "the plot library printed one page";
  if (suite.Exists("C:\\PDF\\plot.pdf")) {  // kept to be looked at
    std::ofstream(plat::test::RunOutputFolder("cadmain") + "/plot.pdf", std::ios::binary) << suite.Read("C:\\PDF\\plot.pdf");
  }

  QorvDbHandle h{};
  ASSERT_EQ(LoadCadDrawing("C:\\OUT.rzx", &h), 1);
  // Two groups: the rectangle with its text, and its copy with a diagonal.
  std::vector<QorvElemNode*> heads;
  QorvElement e{};
  // A null node with 0 reads the first element, and a node with 1 reads the one after it. Kind 21
  // is the head of a group.
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, &h); n; n = QorvReadElement(n, 1, &e, &h))
    if (qorv_rec::Kind(e) == 21) heads.push_back(n);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(QorvGetElmNum(&h), 2) << "the temporary line stays out of the drawing";
  for (int i = 0; i < 2; ++i) {
    // Four lines and the text make five members, yet the count above is 2, because members are not
    // counted as elements of their own.
    EXPECT_EQ(QorvGetMemberNum(heads[i], &h), 5) << i;
    QorvElemNode* m = QorvReadFirstMember(heads[i], &e, &h);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(qorv_rec::Kind(e), 1);
    // Offset 65 holds the y of the line's end. The original top line ends at (100, 60); the
    // plug-in overwrote that y with -60 for the copy, so the copy's line ends at (100, -60).
    EXPECT_EQ(qorv_rec::F64(e, 65), i == 0 ? 60.0 : -60.0) << "the copy's first line is the diagonal";
    EXPECT_EQ(qorv_rec::I16(e, 11), 1) << "the CAD's current colour";
  }
  QorvDeleteDB(&h);
}
}  // namespace

namespace {
// A drawing holding a sheet-sized picture with little on it (16,000 x 190,000 pixels in a
// few hundred bytes), opened and shown by the stand-in and saved as it closes: the picture
// goes back as the bytes it was read from.
TEST(CadMainCommand, APictureOpenedAndSavedGoesBackAsItWasRead) {
  TempSuite suite;
  plat::MakeDirs("C:\\CAD");
  ASSERT_EQ(0, symlink(plat::test::CadStandIn().c_str(), suite.host("C:\\CAD\\main").c_str()));
  const std::vector<uint8_t> bytes = qorv_rec::LargestEmptySheetTiff();
  // Kept as a string of known length, so the comparison at the end covers zero bytes too.
  const std::string tiff(bytes.begin(), bytes.end());
  ASSERT_EQ(tiff.size(), 348u);
  {
    auto h = std::make_unique<QorvDbHandle>();
    QorvCreateDB(h.get());
    QorvElement e = qorv_rec::PictureOverTiff(tiff.data(), tiff.size());
    QorvAppendElement(&e, h.get());
    int32_t st = 0;
    ASSERT_EQ(QorvSaveFileOfRZX("C:\\CAD\\big.rzx", h.get(), &st), 1);
    QorvDeleteDB(h.get());
  }
  const std::string shot = plat::test::RunOutputFolder("cadmain") + "/bigpicture.png";
  plat::test::ProgramOwner owner;
  // Without -cmd, the path argument is the drawing to open.
  const int pid = owner.Start({suite.host("C:\\CAD\\main"), "C:\\CAD\\big.rzx"},
                              {"QT_QPA_PLATFORM=offscreen", "ULDRA_CAD_CLOSE_MS=1500", "ULDRA_CAD_SAVE=C:\\OUT.rzx",
                               "ULDRA_CAD_SHOT=" + shot});
  ASSERT_GT(pid, 0);
  // The save replaces its file only when complete: once it is there it is whole.
  for (int i = 0; i < 600 && !suite.Exists("C:\\OUT.rzx"); ++i) usleep(100 * 1000);
  ASSERT_TRUE(suite.Exists("C:\\OUT.rzx"));
  owner.EndAll();
  auto back = std::make_unique<QorvDbHandle>();
  QorvCreateDB(back.get());
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfRZX("C:\\OUT.rzx", back.get(), &st), 1);
  QorvElement r{};
  ASSERT_NE(QorvReadElement(nullptr, 0, &r, back.get()), nullptr);
  // The record stores the picture as a 32-bit handle to global memory, with its length in a
  // separate field. The bytes are reached by locking the handle, and this is done before the
  // database is deleted.
  HGLOBAL saved = (HGLOBAL)(uintptr_t)qorv_rec::U32(r, QR_TIFF);
  const uint32_t len = qorv_rec::U32(r, QR_TIFF_LEN);
  const char* p = (const char*)GlobalLock(saved);
  ASSERT_NE(p, nullptr);
  // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents; only the
  // length is reported.
  EXPECT_TRUE(std::string(p, len) == tiff) << "the picture was saved as " << len << " other bytes";
  GlobalUnlock(saved);
  QorvDeleteDB(back.get());
}
}  // namespace
