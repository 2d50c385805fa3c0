// RZ2 drawing files: a drawing with every stored kind, pages, view record and pictures
// saved and loaded, the conversions on the way (groups, radii, layer codes), and heads
// that are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "halvoapidb/qorvdrawparam.h"
#include "halvoapidb/qorvoldfiles.h"
#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"
#include "uldratest/testsupport.h"
#include "file_drawing.h"
#include "qorv_fixture.h"
#include "raster_fixture.h"

using namespace qtest;
using namespace rtest;

namespace {

using Drawing = FileDrawing;

// Saves drawings as RZ2, loads them into fresh ones and compares field by field, then gives the
// loader heads it has to judge. The round trip sets values that must survive beside values that
// are dropped or converted. Its later checks depend on the order of adding: n[0] to n[11] follow
// it, with the draw group left out. The head tests patch or cut a saved one-line file, or take
// files from a script. The status goes both ways there: on entry it can admit a newer format, on
// return it holds the outcome.
TEST(Rz2File, DrawingComesBackWhole) {
  plat::test::TempSuite suite;
  Drawing db;
  QorvDbInfo* info = db.info();
  std::strcpy(info->text1[3], "fourth text");
  std::strcpy(info->text1[0], "not kept");
  std::strcpy(info->text8[6], "last text");
  info->paperWidth = 594;
  info->areaWidth = 600;
  info->scale = 50;
  info->paperCode = 18;
  QorvSetLayerName(0, 3, "E-POWER-01-\x93\x64\x8b\x43", &db.h);  // ten characters, a minus, a name
  // No ten-character code with a minus behind it here, so the whole string stays the name and the
  // code reads back empty.
  QorvSetLayerName(0, 4, "plain", &db.h);
  // A page kept under its own number.
  auto page = std::make_unique<QorvPageRec>();
  std::memcpy(&page->info, info, sizeof page->info);
  // The copied info brings the drawing's own layer name references along. Clearing them leaves the
  // page none to share, and its layer 7 gets a name of its own below.
  std::memset(page->info.layers.name, 0, sizeof page->info.layers.name);
  page->carried24 = 5;
  std::strcpy(page->text, "fifth sheet");
  page->trans.scale = 2;
  page->trans.x1 = 100;
  ASSERT_EQ(QorvAddPage(5, page.get(), &db.h), 1);
  QorvSetLayerName(5, 7, "page layer", &db.h);
  auto view = std::make_unique<QorvDrawParam>();
  std::memset(view.get(), 0, sizeof *view);
  view->size = sizeof *view;
  view->viewPageMode = 1;
  // Bytes 40 to 87 get the values 1 to 48, all different, so a byte lost or moved on the way shows
  // in the comparison.
  for (int i = 0; i < 48; ++i) reinterpret_cast<uint8_t*>(view.get())[40 + i] = (uint8_t)(i + 1);
  db.h.view = QorvRefRegister(view.get(), QORV_REF_CALLER, &db.h);
  QorvDbLink link{};
  link.type = 8;
  link.key = 42;
  ASSERT_EQ(QorvDbAddData(&db.h, &link), 1);  // written, never read back
  db.h.drawTransOn = 1;
  db.h.drawTrans.scale = 2;
  db.h.drawTrans.carried8 = 9;  // not stored
  db.h.pageShow[3] = 0xABCD;
  db.h.pageShow[9] = 0x1234;  // beyond the eight words kept

  QorvElemNode* l = db.Add(Line(1, 2, 3, 4));
  QorvSetTag(l, 8, 5);
  QorvSetTag(l, 212, 6);
  QorvSetTagString(l, "line tag");
  uint8_t user[256];
  for (int i = 0; i < 256; ++i) user[i] = (uint8_t)i;
  QorvSet256UserData(l, user);
  QorvRef tref = QorvRefRegister("\x83\x65\x83\x4c\x83\x58\x83\x67", QORV_REF_CALLER, &db.h);
  QorvElement text = Text(5, 6, 2, tref);
  SetF64(text, QE_TEXT_ANGLE, 0.5);
  SetF64(text, QE_TEXT_ANGLE2, 0.25);
  // 0xC1 loses its 0x40 bit on the way and reads back as 0x81; the second angle set above comes
  // back as 0.
  SetI16(text, QE_TEXT_FLAGS, 0xC1);
  db.Add(text);
  // The test gives up its own reference before saving, and the text still has to reach the file.
  QorvRefRelease(tref, &db.h);
  // A radius of -1 comes back as 10.
  db.Add(Circle(0, 0, -1));
  db.Add(Arc(1, 1, 2, 0.5, 1.5));
  QorvElement ell = OfKind(QORV_ELLARC);
  SetF64(ell, QE_X1, 10);
  SetF64(ell, QE_ELL_RATIO, 0.5);
  SetF64(ell, QE_ELL_END, 2.0);
  db.Add(ell);
  // Changes its kind on the way: it reads back as QORV_GROUP, with both members.
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP22));
  QorvElement m1 = Line(0, 0, 1, 1), m2 = Circle(2, 2, 1);
  QorvAppendMemberElement(&m1, g, &db.h);
  QorvAppendMemberElement(&m2, g, &db.h);
  QorvElement def = OfKind(QORV_FIGDEF);
  std::memcpy(def.b + 35, "USED", 5);
  QorvElemNode* used = QorvCreateFgroupHead(&def, &db.h);
  QorvElement dm = Line(0, 0, 0, 5);
  QorvAppendMemberElement(&dm, used, &db.h);
  // The same record serves for the second definition; six bytes replace the old name together with
  // its terminator.
  std::memcpy(def.b + 35, "ALONE", 6);
  QorvElemNode* alone = QorvCreateFgroupHead(&def, &db.h);  // referred to by a draw group only
  QorvElement ref = OfKind(QORV_FIGREF);
  SetF64(ref, QE_FIG_SCALE, 3);
  SetF64(ref, QE_FIG_X, 10);
  // This reference is what keeps the first definition in the file. The other one is reached only
  // from the draw group, which is not saved, so a single definition comes back.
  QorvAppendFgroup(used, &ref, &db.h);
  QorvElement drawGroup = OfKind(QORV_DRAWGROUP);
  ASSERT_NE(QorvAppendDrawGroup(alone, &drawGroup, &db.h), nullptr);
  std::vector<uint8_t> flat(4000, 0x11);
  QorvElement pic50 = OfKind(QORV_PICTURE);
  SetF64(pic50, 33, 1);
  // The block's handle goes into 32 bits of the record at 113, and its byte count has to be given
  // separately at 125.
  SetU32(pic50, 113, (uint32_t)(uintptr_t)Block(flat));
  SetU32(pic50, 125, (uint32_t)flat.size());
  db.Add(pic50);
  Picture pic(40, 30, [](uint32_t x, uint32_t y) { return (x + y) % 5 == 0; });
  QorvElement raster = ElementWithBitmap(pic);
  SetF64(raster, QR_CX, 12);
  db.Add(raster);
  QorvElement pt = OfKind(QORV_POINT);
  SetF64(pt, QE_X1, 7);
  SetF64(pt, QE_Z1, 8);
  db.Add(pt);
  QorvElement el = OfKind(QORV_ELLIPSE);
  SetF64(el, QE_X1, 3);
  SetF64(el, QE_ELL_RATIO, 0.25);
  SetF64(el, 105, 5);  // not stored: reads 1
  db.Add(el);
  QorvElement k60 = OfKind(60);
  SetF64(k60, 33, 1);
  SetF64(k60, 81, 2);
  SetF64(k60, 89, 3);  // not stored: reads as the value at 81
  SetF64(k60, 121, 4);
  db.Add(k60);

  // Starting from -1 shows that the saver itself sets the status to 0.
  int32_t st = -1;
  ASSERT_EQ(QorvSaveFileOfRZ2("C:\\all.rz2", &db.h, &st), 1);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(suite.Read("C:\\all.rz2").substr(8, 4), "RZ2 ");

  Drawing back;
  auto view2 = std::make_unique<QorvDrawParam>();
  std::memset(view2.get(), 0, sizeof *view2);
  // The loader fills the view record that the handle refers to, so the new drawing needs one
  // before loading. It starts zeroed, and values found in it later come from the file.
  back.h.view = QorvRefRegister(view2.get(), QORV_REF_CALLER, &back.h);
  ASSERT_EQ(QorvLoadFileOfRZ2("C:\\all.rz2", &back.h, &st), 1);
  EXPECT_EQ(st, 0);
  QorvDbInfo* bi = back.info();
  EXPECT_STREQ(bi->text1[3], "fourth text");
  EXPECT_STREQ(bi->text1[0], "");
  EXPECT_STREQ(bi->text8[6], "last text");
  EXPECT_EQ(bi->paperWidth, 594);
  EXPECT_EQ(bi->areaWidth, 600);
  EXPECT_EQ(bi->scale, 50);
  EXPECT_EQ(bi->paperCode, 18);
  EXPECT_EQ(bi->format, 101);
  EXPECT_EQ(0, std::memcmp(bi->created, info->created, 14));
  EXPECT_STREQ(bi->ext, "rz2");
  char name[300];
  QorvGetLayerName(0, 3, 0, name, &back.h);
  EXPECT_STREQ(name, "\x93\x64\x8b\x43");
  EXPECT_STREQ(bi->layers.code[3], "E-POWER-01");
  QorvGetLayerName(0, 4, 0, name, &back.h);
  EXPECT_STREQ(name, "plain");
  EXPECT_STREQ(bi->layers.code[4], "");
  EXPECT_NE(bi->layers.name[100], 0u);  // every layer has its name block
  auto pageBack = std::make_unique<QorvPageRec>();
  ASSERT_EQ(QorvGetPage(5, pageBack.get(), &back.h), 1);
  EXPECT_STREQ(pageBack->text, "fifth sheet");
  EXPECT_EQ(pageBack->trans.scale, 2);
  EXPECT_EQ(pageBack->trans.x1, 100);
  QorvGetLayerName(5, 7, 0, name, &back.h);
  EXPECT_STREQ(name, "page layer");
  EXPECT_EQ(back.h.drawTransOn, 0);  // the switch is not read back
  EXPECT_EQ(back.h.drawTrans.scale, 2);
  EXPECT_EQ(back.h.drawTrans.carried8, 0);
  EXPECT_EQ(back.h.pageShow[3], 0xABCDu);
  EXPECT_EQ(back.h.pageShow[9], 0u);
  EXPECT_EQ(view2->viewPageMode, 1u);
  EXPECT_EQ(0, std::memcmp(reinterpret_cast<uint8_t*>(view2.get()) + 40, reinterpret_cast<uint8_t*>(view.get()) + 40, 48));
  QorvDbLink got{};
  EXPECT_EQ(QorvDbGetData(&back.h, 8, nullptr, &got), nullptr);

  std::vector<QorvElemNode*> n = back.Nodes();
  // Thirteen elements were added at the top level. Group members and figure definitions are not in
  // this list.
  ASSERT_EQ(n.size(), 12u);  // the draw group stays behind
  QorvElement e = back.Rec(n[0]);
  EXPECT_EQ(F64(e, QE_Y2), 4);
  EXPECT_EQ(QorvGetTag(n[0], 8), 5);
  EXPECT_EQ(QorvGetTag(n[0], 212), 6);
  char tag[300];
  ASSERT_TRUE(QorvGetTagString(n[0], tag));
  EXPECT_STREQ(tag, "line tag");
  uint8_t userBack[256];
  ASSERT_TRUE(QorvGet256UserData(n[0], userBack));
  EXPECT_EQ(0, std::memcmp(userBack, user, 256));
  QorvElement t = back.Rec(n[1]);
  EXPECT_EQ(back.Text(t), "\x83\x65\x83\x4c\x83\x58\x83\x67");
  EXPECT_EQ(F64(t, QE_TEXT_ANGLE), 0.5);
  EXPECT_EQ(F64(t, QE_TEXT_ANGLE2), 0.0);
  EXPECT_EQ(I16(t, QE_TEXT_FLAGS), 0x81);
  EXPECT_EQ(F64(back.Rec(n[2]), QE_RADIUS), 10.0);
  QorvElement a = back.Rec(n[3]);
  EXPECT_EQ(F64(a, QE_END), 1.5);
  EXPECT_EQ(F64(a, 99), 1.0);
  QorvElement ea = back.Rec(n[4]);
  EXPECT_EQ(Kind(ea), QORV_ELLARC);
  EXPECT_EQ(F64(ea, QE_ELL_END), 2.0);
  EXPECT_EQ(F64(ea, QE_ELL_RATIO), 0.5);
  EXPECT_EQ(Kind(back.Rec(n[5])), QORV_GROUP);
  EXPECT_EQ(QorvGetMemberNum(n[5], &back.h), 2);
  QorvElement fr = back.Rec(n[6]);
  EXPECT_EQ(Kind(fr), QORV_FIGREF);
  // The test set only the first scale; the second one reads back with the same value.
  EXPECT_EQ(F64(fr, QE_FIG_SCALE2), 3);
  QorvElemNode* dn = QorvGetFgroupHeaderIdx(n[6], &back.h);
  ASSERT_NE(dn, nullptr);
  QorvElement d;
  QorvReadFgroupElement(dn, 0, &d, &back.h);
  EXPECT_STREQ((const char*)d.b + 35, "USED");
  EXPECT_EQ(QorvGetMemberNum(dn, &back.h), 1);
  EXPECT_EQ(QorvGetFgrpElmNum(&back.h), 1);
  EXPECT_EQ(BlockBytes(back.Rec(n[7])), flat);
  QorvElement r = back.Rec(n[8]);
  EXPECT_EQ(Kind(r), QORV_CPICTURE);
  EXPECT_EQ(F64(r, QR_CX), 12);
  EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(r, QR_BITMAP)), 40, 30), pic), "");
  QorvElement p2 = back.Rec(n[9]);
  EXPECT_EQ(Kind(p2), QORV_POINT);
  EXPECT_EQ(F64(p2, QE_X1), 7);
  EXPECT_EQ(F64(p2, QE_Z1), 8);
  QorvElement e6 = back.Rec(n[10]);
  EXPECT_EQ(F64(e6, QE_X1), 3);
  EXPECT_EQ(F64(e6, QE_ELL_RATIO), 0.25);
  EXPECT_EQ(F64(e6, 105), 1.0);
  QorvElement e60 = back.Rec(n[11]);
  EXPECT_EQ(Kind(e60), 60);
  EXPECT_EQ(F64(e60, 33), 1);
  EXPECT_EQ(F64(e60, 89), 2);
  EXPECT_EQ(F64(e60, 121), 4);

  // The head alone, in a drawing of its own.
  Drawing info2;
  st = 0;
  ASSERT_EQ(QorvLoadInfoOfRZ2("C:\\all.rz2", &info2.h, &st), 1);
  EXPECT_STREQ(info2.info()->text1[3], "fourth text");
  EXPECT_TRUE(info2.Nodes().empty());
  // The view records belong to unique_ptrs declared after their drawings, so they are freed before
  // the drawings are torn down. Clearing the references leaves no handle pointing at a freed
  // record.
  back.h.view = 0;
  db.h.view = 0;
}

TEST(Rz2File, HeadsThatAreRefused) {
  plat::test::TempSuite suite;
  {
    Drawing db;
    db.Add(Line(1, 1, 2, 2));
    int32_t st = 0;
    ASSERT_EQ(QorvSaveFileOfRZ2("C:\\one.rz2", &db.h, &st), 1);
  }
  std::string f = suite.Read("C:\\one.rz2");
  // Skips the chunk id and its length, four bytes each, so the offsets in the table count from the
  // first byte of the head's data.
  size_t head = f.find("head") + 8;
  struct Case {
    size_t at;
    uint32_t value;
    int32_t in;
    int result;
    int32_t status;
  } cases[] = {
      {0, 1, 0, 0, 0x800},                // item 1
      {4, 1, 0, 0, 0x400},                // item 2
      {8, 100, 0, 0, 0x80},               // a header record shorter than ours
      {12, 111, 0, 0, 1},                 // a newer format ...
      {12, 111, 1, 1, 0},                 // ... taken when asked
      {8, 39342, 0, 1, 0},                // the length of our own record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    SCOPED_TRACE(c.value);
    std::string g = f;
    // The format is two bytes wide, so only two are written and the bytes behind it stay as saved.
    if (c.at == 12) {
      uint16_t v = (uint16_t)c.value;
      std::memcpy(&g[head + c.at], &v, 2);
    } else {
      std::memcpy(&g[head + c.at], &c.value, 4);
    }
    suite.Write("C:\\patched.rz2", g);
    Drawing db;
    int32_t st = c.in;
    EXPECT_EQ(QorvLoadFileOfRZ2("C:\\patched.rz2", &db.h, &st), c.result);
    EXPECT_EQ(st, c.status);
    // A refused head leaves the drawing without elements; an accepted one brings the single line.
    EXPECT_EQ(db.Nodes().size(), c.result ? 1u : 0u);
  }
  // Cut anywhere: the reader stops within the file.
  for (size_t cut : {size_t(30), head + 100, head + 39400, f.size() - 5}) {
    suite.Write("C:\\cut.rz2", f.substr(0, cut));
    Drawing db;
    int32_t st = 0;
    QorvLoadFileOfRZ2("C:\\cut.rz2", &db.h, &st);
    // The return value is not checked here; what these cuts have in common is a status other than
    // 0.
    EXPECT_NE(st, 0) << cut;
  }
  Drawing db;
  int32_t st = 0;
  EXPECT_EQ(QorvLoadFileOfRZ2("C:\\none.rz2", &db.h, &st), 0);
  EXPECT_EQ(st, 8);
}

// Heads our saver never writes (made by scripts/make-drawing-samples).
TEST(Rz2File, GeneratedHeadItems) {
  plat::test::TempSuite suite;
  // The script writes its samples to the host path behind C:\samples and needs python3 on the
  // search path. If it cannot start or exits with anything but 0, the test ends here.
  std::string cmd = std::string("python3 ") + ULDRA_SOURCE_DIR + "/scripts/make-drawing-samples " +
                    suite.host("C:\\samples");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The refused files give the same statuses as the patched heads above: 0x800, 0x400 and 0x80. An
  // item 3 is no reason to refuse, and the line behind it is still read.
  struct Case {
    const char* file;
    int result;
    int32_t status;
  } cases[] = {
      {"rz2-item1.rz2", 0, 0x800},
      {"rz2-item2.rz2", 0, 0x400},
      {"rz2-item3.rz2", 1, 0},
      {"rz2-short.rz2", 0, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Drawing db;
    int32_t st = 0;
    EXPECT_EQ(QorvLoadFileOfRZ2((std::string("C:\\samples\\") + c.file).c_str(), &db.h, &st), c.result);
    EXPECT_EQ(st, c.status);
    std::vector<QorvElemNode*> n = db.Nodes();
    ASSERT_EQ(n.size(), c.result ? 1u : 0u);
    if (c.result) {
      EXPECT_EQ(F64(db.Rec(n[0]), QE_Y2), 4.0);
    }
  }
}

}  // namespace
