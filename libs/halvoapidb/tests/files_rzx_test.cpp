// RZX drawing files: a drawing with every kind, pages, view record and links saved and
// loaded field by field; the older form, versions and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "halvoapidb/qorvdrawparam.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/qorvoldfiles.h"
#include "halvoapidb/qorvraster.h"
#include "halvoapidb/testing/picture.h"
#include "plat/files.h"
#include "plat/gmem.h"
#include "plat/msgbox.h"
#include "plat/riff.h"
#include "uldratest/testsupport.h"
#include "file_drawing.h"
#include "qorv_fixture.h"
#include "raster_fixture.h"

using namespace qtest;
using namespace rtest;

namespace {

using Db = FileDrawing;

// The offsets are those of the picture record: two doubles at 33 and 57, the handle of the data
// block as 32 bits at 113 and the block's length in bytes at 125. The tests read the block back
// through BlockBytes.
QorvElement Picture50(const std::vector<uint8_t>& bytes) {
  QorvElement e = OfKind(QORV_PICTURE);
  SetF64(e, 33, 1);
  SetF64(e, 57, 20);
  SetU32(e, 113, (uint32_t)(uintptr_t)Block(bytes));
  SetU32(e, 125, (uint32_t)bytes.size());
  return e;
}

// Fills one drawing, saves it, loads the file into a second, empty drawing and compares the two.
// The elements added below come back in the order they were added, so n[0] to n[7] near the end
// depend on that order; a new element in between shifts those indexes.
TEST(RzxFile, DrawingComesBackFieldByField) {
  plat::test::TempSuite suite;
  Db db;
  QorvDbInfo* info = db.info();
  std::strcpy(info->text1[0], "\x90\x7d\x96\xca title");
  std::strcpy(info->text8[6], "last text");
  info->paperWidth = 594;
  info->scale = 50;
  info->originAtZero = 1;
  std::strcpy(info->layers.code[3], "E1");
  info->layers.lock[2] = 0x1234;
  QorvSetLayerName(0, 3, "\x93\x64\x8b\x43", &db.h);
  std::strcpy(info->colors[5].name, "orange");
  info->colors[5].red = 255;
  std::strcpy(info->styles[2].name, "dash");
  info->styles[2].count = 2;
  info->styles[2].dash[1] = 1.5;
  info->penWidth[15] = 0.7;
  // A page with a layer name of its own.
  auto page = std::make_unique<QorvPageRec>();
  // The page starts as a copy of the drawing's info, then its layer names are cleared so that the
  // name just given to layer 3 is not carried along. The page's own name is set by page number
  // once the page has been added.
  std::memcpy(&page->info, info, sizeof page->info);
  std::memset(page->info.layers.name, 0, sizeof page->info.layers.name);
  page->carried24 = 2;
  std::strcpy(page->text, "second sheet");
  ASSERT_EQ(QorvAddPage(2, page.get(), &db.h), 1);
  QorvSetLayerName(2, 7, "page layer", &db.h);
  // The view record of the window showing the drawing.
  auto view = std::make_unique<QorvDrawParam>();
  std::memset(view.get(), 0, sizeof *view);
  view->size = sizeof *view;
  view->viewPageMode = 1;
  // Bytes 40 to 87 get the values 1 to 48, all different, so a block written at the wrong place or
  // cut short shows up in the memcmp after loading.
  for (int i = 0; i < 48; ++i) reinterpret_cast<uint8_t*>(view.get())[40 + i] = (uint8_t)(i + 1);
  db.h.view = QorvRefRegister(view.get(), QORV_REF_CALLER, &db.h);
  QorvDbLink link{};
  link.type = 8;
  link.key = 42;
  ASSERT_EQ(QorvDbAddData(&db.h, &link), 1);
  link.type = 210;
  link.key = 7;
  QorvDbAddData(&db.h, &link);
  db.h.drawTransOn = 1;
  db.h.drawTrans.scale = 2;
  db.h.pageShow[3] = 0xABCD;

  QorvElemNode* l = db.Add(Line(1, 2, 3, 4));
  QorvSetTag(l, 99, 5);
  QorvSetTagString(l, "line tag");
  // Longer than a stored text can be: the 300 characters come back as 256.
  std::string long300(300, 'b');
  db.Add(Text(5, 6, 2, QorvRefRegister(long300.c_str(), QORV_REF_CALLER, &db.h)));
  // A negative radius goes in on purpose; the loaded circle has radius 0.
  db.Add(Circle(0, 0, -5));
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElement m1 = Line(0, 0, 1, 1), m2 = Circle(2, 2, 1);
  QorvAppendMemberElement(&m1, g, &db.h);
  QorvAppendMemberElement(&m2, g, &db.h);
  // A picture inside a group carries its own data block, so this member checks that attached data
  // is handled for members as well as for top-level elements.
  QorvElement m3 = Picture50(std::vector<uint8_t>(64, 3));
  QorvAppendMemberElement(&m3, g, &db.h);
  QorvElement def = OfKind(QORV_FIGDEF);
  std::memcpy(def.b + 35, "UNUSED", 6);
  QorvCreateFgroupHead(&def, &db.h);  // referred to by nothing: not saved
  // The fifth byte is the terminator. Without it the name would run on into what is left of
  // "UNUSED" in the same record.
  std::memcpy(def.b + 35, "USED", 5);
  QorvElemNode* used = QorvCreateFgroupHead(&def, &db.h);
  QorvElement dm = Line(0, 0, 0, 5);
  QorvAppendMemberElement(&dm, used, &db.h);
  std::memcpy(def.b + 35, "KEPT", 5);
  def.b[67] = 4;
  QorvCreateFgroupHead(&def, &db.h);  // byte 67 = 4: always saved
  QorvElement ref = OfKind(QORV_FIGREF);
  SetF64(ref, QE_FIG_SCALE, 1);
  SetF64(ref, QE_FIG_X, 10);
  // This reference is what gets the "USED" definition into the file; its byte 67 is still 0,
  // unlike that of "KEPT".
  QorvAppendFgroup(used, &ref, &db.h);
  // A long run of one value and a short block of random bytes are opposite cases for any packing
  // of the data. The fixed seed gives the same noise on every run.
  std::vector<uint8_t> flat(4000, 0x11), noisy(300);
  std::mt19937 rng(1);
  for (auto& x : noisy) x = (uint8_t)rng();
  db.Add(Picture50(flat));
  db.Add(Picture50(noisy));
  Picture pic(40, 30, [](uint32_t x, uint32_t y) { return (x + y) % 7 == 0; });
  QorvElement raster = ElementWithBitmap(pic);
  SetF64(raster, QR_CX, 12);
  db.Add(raster);

  // Starts at -1 so that the 0 expected below must have been written by the save.
  int32_t st = -1;
  ASSERT_EQ(QorvSaveFileOfRZX("C:\\all.rzx", &db.h, &st), 1);
  EXPECT_EQ(st, 0);
  // In a RIFF file the form type follows the four-byte id and the four-byte length, hence offset
  // 8. The saver writes "QVC " here, not "RZX "; the next test shows that the loader takes both.
  EXPECT_EQ(suite.Read("C:\\all.rzx").substr(8, 4), "QVC ");

  Db back;
  auto view2 = std::make_unique<QorvDrawParam>();
  std::memset(view2.get(), 0, sizeof *view2);
  // The loader puts the view record into the memory registered here, so this has to happen before
  // the load.
  back.h.view = QorvRefRegister(view2.get(), QORV_REF_CALLER, &back.h);
  ASSERT_EQ(QorvLoadFileOfRZX("C:\\all.rzx", &back.h, &st), 1);
  EXPECT_EQ(st, 0);
  QorvDbInfo* bi = back.info();
  EXPECT_STREQ(bi->text1[0], info->text1[0]);
  EXPECT_STREQ(bi->text8[6], "last text");
  EXPECT_EQ(bi->paperWidth, 594);
  EXPECT_EQ(bi->scale, 50);
  EXPECT_EQ(bi->originAtZero, 1);
  EXPECT_EQ(0, std::memcmp(bi->created, info->created, 14));
  EXPECT_STREQ(bi->layers.code[3], "E1");
  EXPECT_EQ(bi->layers.lock[2], 0x1234);
  char name[300];
  QorvGetLayerName(0, 3, 0, name, &back.h);
  EXPECT_STREQ(name, "\x93\x64\x8b\x43");
  EXPECT_STREQ(bi->colors[5].name, "orange");
  EXPECT_EQ(bi->colors[5].red, 255);
  EXPECT_STREQ(bi->styles[2].name, "dash");
  EXPECT_EQ(bi->styles[2].dash[1], 1.5);
  EXPECT_EQ(bi->penWidth[15], 0.7);
  EXPECT_STREQ(bi->ext, "rzx");
  EXPECT_EQ(bi->elementCount, db.h.elemCount);
  // Page, handle fields, view record and drawing-level links.
  auto pageBack = std::make_unique<QorvPageRec>();
  ASSERT_EQ(QorvGetPage(2, pageBack.get(), &back.h), 1);
  EXPECT_STREQ(pageBack->text, "second sheet");
  QorvGetLayerName(2, 7, 0, name, &back.h);
  EXPECT_STREQ(name, "page layer");
  EXPECT_EQ(back.h.drawTransOn, 1);
  EXPECT_EQ(back.h.drawTrans.scale, 2);
  EXPECT_EQ(back.h.pageShow[3], 0xABCDu);
  EXPECT_EQ(view2->viewPageMode, 1u);
  EXPECT_EQ(0, std::memcmp(reinterpret_cast<uint8_t*>(view2.get()) + 40, reinterpret_cast<uint8_t*>(view.get()) + 40, 48));
  QorvDbLink got{};
  ASSERT_NE(QorvDbGetData(&back.h, 8, nullptr, &got), nullptr);
  EXPECT_EQ(got.key, 42);
  ASSERT_NE(QorvDbGetData(&back.h, 210, nullptr, &got), nullptr);
  EXPECT_EQ(got.key, 7);

  std::vector<QorvElemNode*> n = back.Nodes();
  // Line, text, circle, group, figure reference, two pictures and the raster. Group members and
  // figure definitions are not counted among the nodes.
  ASSERT_EQ(n.size(), 8u);
  QorvElement e = back.Rec(n[0]);
  EXPECT_EQ(F64(e, QE_Y2), 4);
  EXPECT_EQ(QorvGetTag(n[0], 99), 5);  // every link survives
  char tag[300];
  QorvGetTagString(n[0], tag);
  EXPECT_STREQ(tag, "line tag");
  EXPECT_EQ(back.Text(back.Rec(n[1])), std::string(256, 'b'));
  EXPECT_EQ(F64(back.Rec(n[2]), QE_RADIUS), 0);
  EXPECT_EQ(QorvGetMemberNum(n[3], &back.h), 3);  // a picture member too
  QorvElement fr = back.Rec(n[4]);
  EXPECT_EQ(Kind(fr), QORV_FIGREF);
  EXPECT_EQ(F64(fr, QE_FIG_X), 10);
  QorvElement d;
  // Goes from the loaded reference to its definition, which proves that the link between them was
  // rebuilt and not just that both records exist.
  QorvElemNode* dn = QorvGetFgroupHeaderIdx(n[4], &back.h);
  ASSERT_NE(dn, nullptr);
  QorvReadFgroupElement(dn, 0, &d, &back.h);
  EXPECT_STREQ((const char*)d.b + 35, "USED");
  EXPECT_EQ(QorvGetMemberNum(dn, &back.h), 1);
  EXPECT_EQ(QorvGetFgrpElmNum(&back.h), 2);  // USED and KEPT
  QorvElement p1 = back.Rec(n[5]), p2 = back.Rec(n[6]);
  EXPECT_EQ(BlockBytes(p1), flat);
  EXPECT_EQ(p1.b[141], 0);
  EXPECT_EQ(BlockBytes(p2), noisy);
  QorvElement r = back.Rec(n[7]);
  EXPECT_EQ(Kind(r), QORV_CPICTURE);
  EXPECT_EQ(F64(r, QR_CX), 12);
  EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(r, QR_BITMAP)), 40, 30), pic), "");
  // The view records are declared after their drawings and so are destroyed first. Clearing both
  // fields keeps the drawings from holding a reference to memory that is already gone when they
  // are torn down.
  back.h.view = 0;
  db.h.view = 0;
}

// Gives the bytes of a valid file with a single line, the base that the tests below patch.
std::string SavedLine(plat::test::TempSuite& suite) {
  Db db;
  db.Add(Line(1, 1, 2, 2));
  int32_t st = 0;
  EXPECT_EQ(QorvSaveFileOfRZX("C:\\one.rzx", &db.h, &st), 1);
  return suite.Read("C:\\one.rzx");
}

// Offset of the data of the "head" chunk: the id and the length before it take four bytes each.
// The id must be present, as it is in the files from SavedLine.
size_t HeadAt(const std::string& f) {
  size_t at = f.find("head");
  return at + 8;
}

// Each case changes one thing in a good file. The patches keep the file's size, so the chunk
// lengths stay right and the loader gets as far as the changed field; the cut file is the
// exception.
TEST(RzxFile, FormsVersionsAndDamage) {
  plat::test::TempSuite suite;
  std::string good = SavedLine(suite);
  size_t head = HeadAt(good);
  struct Case {
    const char* what;
    std::string file;
    int result;
    int32_t status;
    size_t elements;
  };
  std::string rzx = good;
  std::memcpy(&rzx[8], "RZX ", 4);
  std::string v102 = good;
  // The head starts with a four-byte layout number, followed by the format version, so the
  // version's low byte is at offset 4.
  v102[head + 4] = 102;
  std::string layout0 = good;
  std::memset(&layout0[head], 0, 4);
  std::string other = good;
  std::memcpy(&other[8], "ABCD", 4);
  // Leaves 2000 bytes of a head that is more than 11652 bytes long, while the chunk length still
  // states the full size.
  std::string cut = good.substr(0, head + 2000);
  Case cases[] = {
      {"form RZX", rzx, 1, 0, 1},           {"format 102", v102, 0, 1, 0},
      {"layout number 0", layout0, 0, 1, 0}, {"another form", other, 0, 0x10, 0},
      {"head cut short", cut, 0, 0x80, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    suite.Write("C:\\case.rzx", c.file);
    // A fresh drawing for each case, so that the element count shows what this load alone added; a
    // refused file must leave it empty.
    Db db;
    int32_t st = 0;
    EXPECT_EQ(QorvLoadFileOfRZX("C:\\case.rzx", &db.h, &st), c.result);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(db.Nodes().size(), c.elements);
  }
  Db none;
  int32_t st = 0;
  EXPECT_EQ(QorvLoadFileOfRZX("C:\\missing.rzx", &none.h, &st), 0);
  EXPECT_EQ(st, 8);
}

TEST(RzxFile, ARecordWithANonZeroLeadByteIsPassedOverAndTheRestRead) {
  plat::test::TempSuite suite;
  {
    Db db;
    // The first x of each line is its index, which later tells which records were read.
    for (int i = 0; i < 4; ++i) db.Add(Line(i, 0, i, 10));
    int32_t st = 0;
    ASSERT_EQ(QorvSaveFileOfRZX("C:\\four.rzx", &db.h, &st), 1);
  }
  std::string f = suite.Read("C:\\four.rzx");
  // The records of "elem": lead byte, length, record, then the attached data (none here).
  size_t at = f.rfind("elem");
  ASSERT_NE(at, std::string::npos);
  at += 8;
  // Copies the value out because the one-byte lead puts the lengths at unaligned offsets.
  auto u32 = [&](size_t p) {
    uint32_t v;
    std::memcpy(&v, &f[p], 4);
    return v;
  };
  std::vector<size_t> leads;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(f[at], 0);
    leads.push_back(at);
    uint32_t length = u32(at + 1);
    ASSERT_EQ(u32(at + 5 + length), 0u);
    ASSERT_EQ(u32(at + 9 + length), 0u);
    // One lead byte, four for the length, the record, then two four-byte counts that are zero
    // here: 1 + 4 + length + 4 + 4. A record of 100 bytes would put the next lead byte 113 bytes
    // further on.
    at += 13 + length;
  }
  // The first, a middle and the last record in turn. With record 1 marked, the lines starting at x
  // = 0, 2 and 3 must remain, and the load still reports success with status 0.
  for (size_t which : {0u, 1u, 3u}) {
    SCOPED_TRACE(which);
    std::string changed = f;
    changed[leads[which]] = 1;
    suite.Write("C:\\lead.rzx", changed);
    Db back;
    int32_t st = 0;
    ASSERT_EQ(QorvLoadFileOfRZX("C:\\lead.rzx", &back.h, &st), 1);
    EXPECT_EQ(st, 0);
    std::vector<double> xs;
    for (const QorvElement& e : back.Elements()) xs.push_back(F64(e, QE_X1));
    std::vector<double> want;
    for (size_t i = 0; i < 4; ++i)
      if (i != which) want.push_back((double)i);
    EXPECT_EQ(xs, want);
  }
}

TEST(RzxFile, OtherDataBlockVersionIsToldAndTheFileStillLoads) {
  plat::test::TempSuite suite;
  std::string f = SavedLine(suite);
  // Item 14 follows the layer names (none here): u16 0, then u32 100, u32 0.
  size_t at = f.find(std::string("\0\0\x64\0\0\0\0\0\0\0", 10), HeadAt(f) + 11652);
  ASSERT_NE(at, std::string::npos);
  // Turns the 100 into 99 by its low byte, which follows the two-byte zero at the start of the
  // pattern found.
  f[at + 2] = 99;
  suite.Write("C:\\v.rzx", f);
  // Has to exist before the load, since it catches the message box that the load puts up.
  plat::MessageBoxScript boxes;
  Db db;
  int32_t st = 0;
  EXPECT_EQ(QorvLoadFileOfRZX("C:\\v.rzx", &db.h, &st), 1);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7\x81\x42");
  EXPECT_EQ(boxes.boxes()[0].caption, "\x83\x47\x83\x89\x81\x5b");
  EXPECT_EQ(db.Nodes().size(), 1u);
}

// A draw group (kind 70) keeps its figure definition (saved for it alone) and its members.
TEST(RzxFile, DrawGroupsComeBackWithTheirFigure) {
  plat::test::TempSuite suite;
  {
    Db db;
    QorvElement def = OfKind(QORV_FIGDEF);
    std::memcpy(def.b + 35, "DRAWN", 6);
    QorvElemNode* d = QorvCreateFgroupHead(&def, &db.h);
    QorvElement dm = Line(0, 0, 0, 5);
    QorvAppendMemberElement(&dm, d, &db.h);
    std::memcpy(def.b + 35, "IDLE", 5);
    QorvCreateFgroupHead(&def, &db.h);  // referred to by nothing: not saved
    QorvElement dg = OfKind(QORV_DRAWGROUP);
    SetI16(dg, QE_LAYER, 3);
    // Ties the group to definition d. That link is the reason "DRAWN" is saved while "IDLE" is
    // dropped.
    QorvElemNode* g = QorvAppendDrawGroup(d, &dg, &db.h);
    ASSERT_NE(g, nullptr);
    QorvElement a = Line(1, 1, 2, 2), b = Circle(4, 4, 1);
    ASSERT_NE(QorvAppendDrawGroupMember(g, nullptr, &a, &db.h), nullptr);
    ASSERT_NE(QorvAppendDrawGroupMember(g, nullptr, &b, &db.h), nullptr);
    db.Add(Line(7, 7, 8, 8));
    int32_t st = 0;
    ASSERT_EQ(QorvSaveFileOfRZX("C:\\drawn.rzx", &db.h, &st), 1);
  }
  Db back;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfRZX("C:\\drawn.rzx", &back.h, &st), 1);
  EXPECT_EQ(st, 0);
  std::vector<QorvElemNode*> n = back.Nodes();
  // The draw group and the line after it; the group's two members are reached through the group.
  ASSERT_EQ(n.size(), 2u);
  QorvElement g = back.Rec(n[0]);
  EXPECT_EQ(Kind(g), QORV_DRAWGROUP);
  EXPECT_EQ(I16(g, QE_LAYER), 3);
  EXPECT_EQ(QorvGetMemberNum(n[0], &back.h), 2);
  QorvElement m;
  // The returned node is the position from which the next call goes on to the second member.
  QorvElemNode* first = QorvReadFirstMember(n[0], &m, &back.h);
  EXPECT_EQ(F64(m, QE_X2), 2);
  QorvReadNextMember2(n[0], first, &m, &back.h);
  EXPECT_EQ(Kind(m), QORV_CIRCLE);
  QorvElemNode* d = QorvGetFgroupHeaderIdx(n[0], &back.h);
  ASSERT_NE(d, nullptr);
  QorvElement de;
  QorvReadFgroupElement(d, 0, &de, &back.h);
  EXPECT_STREQ((const char*)de.b + 35, "DRAWN");
  EXPECT_EQ(QorvGetMemberNum(d, &back.h), 1);
  EXPECT_EQ(QorvGetFgrpElmNum(&back.h), 1);
  EXPECT_EQ(F64(back.Rec(n[1]), QE_X1), 7);
}

// The TIFF bytes of the drawing's only picture, as the element holds them.
std::vector<uint8_t> PictureTiff(Db& d) {
  // Takes the first picture found. Without one the result is empty, so a comparison with the
  // expected bytes fails instead of passing unnoticed.
  for (const QorvElement& e : d.Elements())
    if (Kind(e) == QORV_CPICTURE) return FromGlobal(Handle(U32At(e, QR_TIFF)), U32At(e, QR_TIFF_LEN));
  return {};
}

// A picture of 16,000 x 190,000 pixels held in a few hundred bytes goes back as the bytes
// read when nothing was drawn on it, without reading its rows again; in either form that
// keeps the TIFF data read.
TEST(RzxFile, AnUnchangedPictureIsSavedAsItWasRead) {
  plat::test::TempSuite suite;
  const std::vector<uint8_t> tiff =
      qorv_rec::LargestEmptySheetTiff();
  ASSERT_EQ(tiff.size(), 348u);
  using Io = int (*)(const char*, QorvDbHandle*, int32_t*);
  struct Form {
    const char* name;
    Io load, save;
  };
  for (Form f : {Form{"RZX", QorvLoadFileOfRZX, QorvSaveFileOfRZX}, Form{"RZ2", QorvLoadFileOfRZ2, QorvSaveFileOfRZ2}}) {
    SCOPED_TRACE(f.name);
    {
      Db db;
      db.Add(ElementWithTiff(tiff));
      int32_t st = 0;
      ASSERT_EQ(f.save("C:\\big.drw", &db.h, &st), 1);
    }
    // Started after the first file is written, so the limit below covers one load and one save. At
    // one bit per pixel the rows come to 2,000 x 190,000 bytes, 380 MB, and the time limit is how
    // the test notices that they were coded again.
    const DWORD start = GetTickCount();
    {
      Db opened;
      int32_t st = 0;
      ASSERT_EQ(f.load("C:\\big.drw", &opened.h, &st), 1);
      ASSERT_EQ(U32At(opened.Elements()[0], QR_IMAGE_LENGTH), 190000u);
      ASSERT_EQ(f.save("C:\\again.drw", &opened.h, &st), 1);
    }
    EXPECT_LT(GetTickCount() - start, 3000u);
    Db back;
    int32_t st = 0;
    ASSERT_EQ(f.load("C:\\again.drw", &back.h, &st), 1);
    EXPECT_EQ(PictureTiff(back), tiff);
  }
}

// Drawing on a picture after it was opened, even one pixel, codes it again from its bitmap,
// in each form that keeps pictures.
TEST(RzxFile, APictureDrawnOnIsSavedFromItsBitmap) {
  plat::test::TempSuite suite;
  Picture pic(200, 120, [](uint32_t x, uint32_t y) { return x / 10 % 3 == 0 && y > 20; });
  using Io = int (*)(const char*, QorvDbHandle*, int32_t*);
  struct Form {
    const char* name;
    Io load, save;
  };
  struct Mark {
    uint32_t x, y;
  };
  for (Form f : {Form{"RZX", QorvLoadFileOfRZX, QorvSaveFileOfRZX}, Form{"RZ2", QorvLoadFileOfRZ2, QorvSaveFileOfRZ2},
                 Form{"RZU", QorvLoadFileOfRZU, QorvSaveFileOfRZU}}) {
    {
      Db db;
      db.Add(ElementWithBitmap(pic));
      int32_t st = 0;
      ASSERT_EQ(f.save("C:\\pic.drw", &db.h, &st), 1);
    }
    // The first pixel, the last pixel and one in the middle. All three are clear in the pattern,
    // for example 105 / 10 % 3 is 1, so each mark sets a pixel.
    for (Mark m : {Mark{0, 0}, Mark{199, 119}, Mark{105, 60}}) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(m.x) + "," + std::to_string(m.y));
      Picture drawn = pic;
      // The expected picture has one entry per pixel, row by row: the mark at 105,60 is entry 60 *
      // 200 + 105 = 12105.
      drawn.px[(size_t)m.y * drawn.width + m.x] ^= 1;
      {
        Db opened;
        int32_t st = 0;
        ASSERT_EQ(f.load("C:\\pic.drw", &opened.h, &st), 1);
        HGLOBAL bm = Handle(U32At(opened.Elements()[0], QR_BITMAP));
        // Makes sure the opened bitmap equals the original, so that a difference found at the end
        // can come from the mark or the second save alone.
        ASSERT_EQ(Difference(PictureOfBitmap(bm, 200, 120), pic), "");
        auto* bits = (uint8_t*)GlobalLock(bm);
        // The bitmap holds eight pixels to a byte, the leftmost in the highest bit. For x = 105
        // that is byte 13 of the row and mask 0x80 >> 1 = 0x40. No call reports the change, so the
        // save has to find it from the bits themselves.
        bits[(size_t)m.y * pic.Stride() + m.x / 8] ^= (uint8_t)(0x80 >> (m.x % 8));
        GlobalUnlock(bm);
        ASSERT_EQ(f.save("C:\\drawn.drw", &opened.h, &st), 1);
      }
      Db back;
      int32_t st = 0;
      ASSERT_EQ(f.load("C:\\drawn.drw", &back.h, &st), 1);
      ASSERT_EQ(back.Elements().size(), 1u);
      // Had the save written back the data it read, the mark would be missing here.
      EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(back.Elements()[0], QR_BITMAP)), 200, 120), drawn), "");
    }
  }
}

}  // namespace
