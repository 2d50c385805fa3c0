// RZU drawing files saved and loaded: the file's bytes, every stored kind with its clamps
// and repairs, tags and data, groups and figures, versions, missing chunks and damage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/qorvraster.h"
#include "halvoapidb/testing/picture.h"
#include "plat/files.h"
#include "plat/gmem.h"
#include "plat/library.h"
#include "plat/riff.h"
#include "uldratest/testsupport.h"
#include "file_drawing.h"
#include "qorv_fixture.h"
#include "raster_fixture.h"

using namespace qtest;
using plat::RiffChunk;
using plat::RiffFile;
using plat::RiffFourCC;

namespace {

using Db = FileDrawing;

// Checks RZU drawing files from both ends: saved bytes are compared with bytes composed by hand,
// and files composed by hand are given to the loader. Put, Head and LineRecord make the raw
// records and FileBuilder wraps them in chunks, which allows versions, kinds and damage the saver
// does not write. Other tests save a drawing, load it into a second one and compare the elements,
// which keep the order of adding, less those not written. The loaders read the status as well as
// set it, so it needs a known value before a call.
uint32_t Rd32(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
void Wr16(std::string& s, size_t at, uint16_t v) { std::memcpy(&s[at], &v, 2); }
// Appends the value's bytes as they lie in memory. Callers name the type, because it decides how
// many bytes go in: Put<uint16_t>(s, 1) adds two, while the bare literal would be an int and add
// four.
template <class T>
void Put(std::string& s, T v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); }

int Save(Db& db, const char* path) {
  int32_t st = -1;
  int r = QorvSaveFileOfRZU(path, &db.h, &st);
  EXPECT_EQ(st, 0);
  return r;
}

// 12 bytes of RIFF header, 8 of chunk header, 11206 of picture and 8 for the head chunk's own
// header make 11234.
constexpr size_t kHeadData = 11234;  // where the head record starts in a file with a preview

TEST(RzuFile, OneLineDrawingHasTheLayoutOfTheTables) {
  plat::test::TempSuite suite;
  Db db;
  db.Add(Line(1, 2, 3, 4));
  int32_t st = -1;
  ASSERT_EQ(QorvSaveFileOfRZU("C:\\one.otcf", &db.h, &st), 1);
  EXPECT_EQ(st, 0);
  std::string f = suite.Read("C:\\one.otcf");
  // The sum of 11234 bytes before the head data, 38131 of head, one of padding, 12 for the fgrp
  // chunk and 78 for the elem chunk. The RIFF length below leaves out its own first 8 bytes, hence
  // 49448.
  ASSERT_EQ(f.size(), 49456u);

  std::string want;
  want += "RIFF";
  Put<uint32_t>(want, 49448);
  want += "RZU bmp ";
  // 14 bytes of file header, 40 of info header, 64 of colours and 126 rows of 88 bytes. The bits
  // start after the first three, at 118.
  Put<uint32_t>(want, 11206);
  EXPECT_EQ(f.substr(0, 20), want);
  EXPECT_EQ(f.substr(20, 2), "BM");
  EXPECT_EQ(Rd32(f, 22), 11206u);  // file size field of the picture
  EXPECT_EQ(Rd32(f, 30), 118u);    // offset of the bits
  EXPECT_EQ(Rd32(f, 38), 176u);
  EXPECT_EQ(Rd32(f, 42), 126u);
  EXPECT_EQ(Rd32(f, 54), 11088u);  // 88-byte rows

  // The head as the conversion makes it, with the saver's version, count and stamps.
  auto rec = std::make_unique<DrawingHeadRecord>();
  // Made after the save, because saving sets colour 0 to black in the same info the record is
  // taken from.
  Hv_DbInfoToHeadRecord(db.info(), rec.get(), &db.h);
  rec->version = 101;
  rec->elementCount = 1;
  // The creation stamp cannot be known beforehand, so its eight bytes are taken from the file and
  // only checked not to be zero.
  std::memcpy(&rec->created, f.data() + kHeadData + 1826, 8);
  EXPECT_NE(rec->created, 0u);
  std::string head = "head";
  Put<uint32_t>(head, 38131);
  head.append(reinterpret_cast<const char*>(rec.get()), sizeof *rec);
  head += '\0';  // odd chunk padded
  EXPECT_EQ(f.substr(kHeadData - 8, head.size()) == head, true);

  std::string rest = "fgrp";
  Put<uint32_t>(rest, 4);
  Put<uint32_t>(rest, 0xFFFFFFFFu);
  rest += "elem";
  // Two words of 4 bytes, the kind in 2, 10 zero bytes, six doubles in 48 and the closing 2-byte
  // mark make 70.
  Put<uint32_t>(rest, 70);
  Put<uint32_t>(rest, 0);  // marker, no tags, no data
  Put<uint32_t>(rest, 0);  // member count
  Put<uint16_t>(rest, 1);  // kind
  rest.append(10, '\0');   // zero word, layer, colour, line type, widths
  for (double v : {1.0, 2.0, 0.0, 3.0, 4.0, 0.0}) Put<double>(rest, v);
  Put<uint16_t>(rest, 0xFFFF);
  EXPECT_EQ(f.substr(kHeadData + 38132), rest);

  // The save rendered a preview and made colour 0 black; the handle keeps none.
  EXPECT_EQ(db.h.preview, 0u);
  EXPECT_EQ(db.info()->colors[0].red + db.info()->colors[0].green + db.info()->colors[0].blue, 0);
}

// A drawing with every kind the format stores, the clamps and repairs applied on the way.
TEST(RzuFile, DrawingComesBackWhole) {
  plat::test::TempSuite suite;
  Db db;
  QorvElement clamped = Line(0, 0, 10, 0);
  // Values out of range are repaired in different ways: layer 1000 is cut to 255, colour 20
  // becomes 7 and line type 9 falls back to 0. The width of 2 comes back unchanged.
  SetI16(clamped, QE_LAYER, 1000);
  clamped.b[QE_COLOR] = 20;
  clamped.b[QE_LTYPE] = 9;
  clamped.b[QE_WIDTH] = 2;
  QorvElemNode* l1 = db.Add(clamped);
  QorvSetTag(l1, 8, 5);
  // Tag 99 is not stored and reads back as 0, unlike 8 and 212.
  QorvSetTag(l1, 99, 7);
  QorvSetTag(l1, 212, 3);
  uint8_t user[256];
  for (int i = 0; i < 256; ++i) user[i] = (uint8_t)i;
  QorvSet256UserData(l1, user);
  // Comes back as a line from 0 to 100 on all three axes.
  db.Add(Line(5, 5, 5, 5));  // zero length
  QorvElement pt = OfKind(QORV_POINT);
  SetF64(pt, QE_X1, 7);
  SetF64(pt, QE_Y1, 8);
  db.Add(pt);
  db.Add(Circle(10, 20, 5));
  QorvElement arc = Arc(1, 2, 3, 0.5, 1.5);
  SetI16(arc, QE_DIR, 1);
  db.Add(arc);
  QorvElement ell = OfKind(QORV_ELLIPSE);
  for (int i = 0; i < 7; ++i) SetF64(ell, 33 + 8 * i, i + 1.5);
  db.Add(ell);
  QorvElement ea = OfKind(QORV_ELLARC);
  for (int i = 0; i < 7; ++i) SetF64(ea, 33 + 8 * i, i + 2.5);
  SetF64(ea, QE_ELL_START, 0.25);
  SetF64(ea, QE_ELL_END, 0.75);
  SetI16(ea, QE_ELL_DIR, 1);
  db.Add(ea);
  std::string long300(300, 'a');
  // Only the first 255 of the 300 characters come back.
  QorvElemNode* t1 = db.Add(Text(3, 4, 2.5, QorvRefRegister(long300.c_str(), QORV_REF_CALLER, &db.h)));
  // The test sets nothing but the string here, yet the loaded text also answers 1 for tag 210.
  QorvSetTagString(t1, "VESKO marks");
  QorvElement t2 = Text(6, 7, 3, QorvRefRegister("\x93\xfa\x96\x7b", QORV_REF_CALLER, &db.h));
  // Of the sixteen bits set, 0x00BF is left: the upper byte and the 0x40 bit are dropped. The font
  // name below is not kept either.
  SetI16(t2, QE_TEXT_FLAGS, (int16_t)0xFFFF);
  std::memcpy(t2.b + QE_TEXT_FONT, "System", 6);
  db.Add(t2);
  // A group with a nested group, and a group without members (not written).
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElement m1 = Line(0, 0, 1, 1);
  QorvAppendMemberElement(&m1, g, &db.h);
  QorvElement gsub = OfKind(QORV_GROUP);
  QorvElemNode* g2 = QorvAppendMemberElement(&gsub, g, &db.h);
  QorvElement m2 = Circle(1, 1, 1);
  QorvAppendMemberElement(&m2, g2, &db.h);
  QorvElement m3 = Line(2, 2, 3, 3);
  QorvAppendMemberElement(&m3, g, &db.h);
  db.Add(OfKind(QORV_GROUP));
  // A figure definition with a member, and a reference to it.
  QorvElement def = OfKind(QORV_FIGDEF);
  SetF64(def, 11, 1.25);
  std::memcpy(def.b + 35, "FIGNAME", 7);
  QorvElemNode* d = QorvCreateFgroupHead(&def, &db.h);
  QorvElement dm = Line(0, 0, 0, 9);
  QorvAppendMemberElement(&dm, d, &db.h);
  QorvElement ref = OfKind(QORV_FIGREF);
  SetF64(ref, QE_FIG_SCALE, 2);
  SetF64(ref, QE_FIG_ANGLE, 0.5);
  SetF64(ref, QE_FIG_X, 30);
  SetF64(ref, QE_FIG_Y, 40);
  QorvAppendFgroup(d, &ref, &db.h);
  // A picture with its bytes.
  QorvElement pic = OfKind(QORV_PICTURE);
  SetF64(pic, 33, 1);
  SetF64(pic, 57, 20);
  HGLOBAL block = GlobalAlloc(GHND, 100);
  std::memset(GlobalLock(block), 0x5A, 100);
  GlobalUnlock(block);
  SetU32(pic, 113, (uint32_t)(uintptr_t)block);
  SetU32(pic, 125, 100);
  SetU32(pic, 85, 64);
  db.Add(pic);

  ASSERT_EQ(Save(db, "C:\\all.otcf"), 1);
  Db back;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfRZU("C:\\all.otcf", &back.h, &st), 1);
  EXPECT_EQ(st, 0);
  std::vector<QorvElement> e = back.Elements();
  // Thirteen were added at the top level. The group without members is the one not written, so the
  // reference and the picture after it move up to 10 and 11.
  ASSERT_EQ(e.size(), 12u);
  EXPECT_EQ(I16(e[0], QE_LAYER), 255);
  EXPECT_EQ(e[0].b[QE_COLOR], 7);
  EXPECT_EQ(e[0].b[QE_LTYPE], 0);
  EXPECT_EQ(e[0].b[QE_WIDTH], 2);
  std::vector<QorvElemNode*> n = back.Nodes();
  EXPECT_EQ(QorvGetTag(n[0], 8), 5);
  EXPECT_EQ(QorvGetTag(n[0], 212), 3);
  EXPECT_EQ(QorvGetTag(n[0], 99), 0);
  uint8_t userBack[256];
  ASSERT_EQ(QorvGet256UserData(n[0], userBack), 1);
  EXPECT_EQ(0, std::memcmp(user, userBack, 256));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(F64(e[1], QE_X1 + 8 * i), 0);
    EXPECT_EQ(F64(e[1], QE_X2 + 8 * i), 100);
  }
  EXPECT_EQ(Kind(e[2]), QORV_POINT);
  EXPECT_EQ(F64(e[2], QE_Y1), 8);
  EXPECT_EQ(F64(e[3], QE_RADIUS), 5);
  EXPECT_EQ(F64(e[3], 81), 1.0);
  EXPECT_EQ(F64(e[4], QE_END), 1.5);
  EXPECT_EQ(I16(e[4], QE_DIR), 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(F64(e[5], 33 + 8 * i), i + 1.5);
  EXPECT_EQ(F64(e[6], QE_ELL_END), 0.75);
  EXPECT_EQ(I16(e[6], QE_ELL_DIR), 1);
  EXPECT_EQ(back.Text(e[7]), std::string(255, 'a'));
  EXPECT_EQ(QorvGetTag(n[7], 210), 1);  // the "VESKO" text tag
  char tagText[300];
  QorvGetTagString(n[7], tagText);
  EXPECT_STREQ(tagText, "VESKO marks");
  EXPECT_EQ(back.Text(e[8]), "\x93\xfa\x96\x7b");
  EXPECT_EQ((uint16_t)I16(e[8], QE_TEXT_FLAGS), 0x00BF);
  EXPECT_EQ(e[8].b[QE_TEXT_FONT], 0);
  EXPECT_EQ(F64(e[8], QE_TEXT_Y), 7);
  EXPECT_EQ(Kind(e[9]), QORV_GROUP);
  EXPECT_EQ(QorvGetMemberNum(n[9], &back.h), 3);
  QorvElement m;
  // QorvReadNextMember goes into nested groups: after the inner group comes its circle, and only
  // then the last line of the outer one. The count above takes in direct members alone, so a count
  // of three goes with four reads.
  QorvElemNode* x = QorvReadFirstMember(n[9], &m, &back.h);
  EXPECT_EQ(F64(m, QE_X2), 1);
  x = QorvReadNextMember(x, &m, &back.h);
  EXPECT_EQ(Kind(m), QORV_GROUP);
  x = QorvReadNextMember(x, &m, &back.h);
  EXPECT_EQ(Kind(m), QORV_CIRCLE);
  x = QorvReadNextMember(x, &m, &back.h);
  EXPECT_EQ(F64(m, QE_X2), 3);
  EXPECT_EQ(Kind(e[10]), QORV_FIGREF);
  EXPECT_EQ(F64(e[10], QE_FIG_X), 30);
  EXPECT_EQ(F64(e[10], QE_FIG_SCALE2), 2);
  QorvElement defBack;
  QorvElemNode* dn = QorvReadFgroupElement(nullptr, 0, &defBack, &back.h);
  ASSERT_NE(dn, nullptr);
  EXPECT_EQ(F64(defBack, 11), 1.25);
  EXPECT_STREQ((const char*)defBack.b + 35, "FIGNAME");
  EXPECT_EQ(QorvGetMemberNum(dn, &back.h), 1);
  // The loaded reference has to lead to the very node found by walking the definitions, not to a
  // second copy.
  EXPECT_EQ(QorvGetFgroupHeaderIdx(n[10], &back.h), dn);
  EXPECT_EQ(Kind(e[11]), QORV_PICTURE);
  EXPECT_EQ(U32(e[11], 85), 64u);
  HGLOBAL bb = (HGLOBAL)(uintptr_t)U32(e[11], 113);
  ASSERT_EQ(U32(e[11], 125), 100u);
  ASSERT_NE(bb, nullptr);
  // Both drawings are still alive, so an equal handle would mean that they share one block.
  EXPECT_NE(bb, block);
  EXPECT_EQ(((const uint8_t*)GlobalLock(bb))[99], 0x5A);
  GlobalUnlock(bb);
}

// A file as the savers never write it: built chunk by chunk.
struct FileBuilder {
  std::unique_ptr<RiffFile> w = RiffFile::CreateInMemory();
  RiffChunk form;
  explicit FileBuilder(const char* formName = "RZU ") {
    // The form stays open while chunks are added, so they all lie inside it.
    w->CreateRiff(&form, RiffFourCC(formName[0], formName[1], formName[2], formName[3]));
  }
  void Chunk(const char* id, const std::string& data) {
    RiffChunk ck;
    w->CreateChunk(&ck, RiffFourCC(id[0], id[1], id[2], id[3]));
    w->Write(data.data(), data.size());
    w->Ascend(&ck);
  }
  // Closes the form, which fills in its length, and so belongs after the last Chunk call.
  std::string Done() {
    w->Ascend(&form);
    return w->Bytes();
  }
};

// Takes the head of an empty drawing through Hv_DbInfoToHeadRecord and changes only the version,
// so heads of two versions differ in nothing else that matters to the cases. The string is 38131
// bytes long.
std::string Head(uint16_t version) {
  Db db;
  auto rec = std::make_unique<DrawingHeadRecord>();
  Hv_DbInfoToHeadRecord(db.info(), rec.get(), &db.h);
  rec->version = version;
  return std::string(reinterpret_cast<const char*>(rec.get()), sizeof *rec);
}

// 68 bytes for a line from (x, 0, 0) to (x + 1, 1, 0), without the closing mark, so that several
// records can follow each other. The x tells them apart after loading.
std::string LineRecord(double x) {
  std::string r;
  Put<uint32_t>(r, 0);
  Put<uint32_t>(r, 0);
  Put<uint16_t>(r, 1);
  r.append(10, '\0');
  for (double v : {x, 0.0, 0.0, x + 1, 1.0, 0.0}) Put<double>(r, v);
  return r;
}

TEST(RzuFile, VersionsChunksAndDamage) {
  plat::test::TempSuite suite;
  // The status on entry comes first, then result and status of the head-only load, then those of
  // the full load. The two differ where the fault lies behind the head, which the head-only load
  // does not report.
  struct Case {
    const char* what;
    std::string file;
    int32_t in;
    int info, infoStatus, full, fullStatus;
  };
  auto only = [](std::initializer_list<std::pair<const char*, std::string>> chunks, const char* form = "RZU ") {
    FileBuilder b(form);
    for (auto& c : chunks) b.Chunk(c.first, c.second);
    return b.Done();
  };
  // The element list ends with a 2-byte mark, the definition list with a 4-byte one. A chunk
  // holding nothing but its mark is an empty list.
  std::string elemEnd;
  Put<uint16_t>(elemEnd, 0xFFFF);
  std::string fgrpEnd;
  Put<uint32_t>(fgrpEnd, 0xFFFFFFFFu);
  Case cases[] = {
      {"version 110", only({{"head", Head(110)}, {"fgrp", fgrpEnd}, {"elem", elemEnd}}), 0, 1, 0, 1, 0},
      {"version 111", only({{"head", Head(111)}, {"fgrp", fgrpEnd}, {"elem", elemEnd}}), 0, 0, 1, 0, 1},
      {"version 111 allowed", only({{"head", Head(111)}, {"fgrp", fgrpEnd}, {"elem", elemEnd}}), 1, 1, 0, 1, 0},
      {"no fgrp", only({{"head", Head(101)}, {"elem", elemEnd}}), 0, 1, 0, 1, 0x100},
      {"no elem", only({{"head", Head(101)}, {"fgrp", fgrpEnd}}), 0, 1, 0, 1, 2},
      {"no head", only({{"fgrp", fgrpEnd}, {"elem", elemEnd}}), 0, 0, 0x80, 0, 0x80},
      {"short head", only({{"head", Head(101).substr(0, 38130)}}), 0, 0, 0x80, 0, 0x80},
      {"other form", only({{"head", Head(101)}}, "RZX "), 0, 0, 0x10, 0, 0x10},
      {"not RIFF", std::string(100, 'x'), 0, 0, 0x10, 0, 0x10},
      {"short raster", only({{"head", Head(101)}, {"rstr", std::string(50, '\1')}}), 0, 1, 0, 0, 0x102 | 0x80},
  };
  // Status bits add up: the short raster file also lacks fgrp and elem, which gives 0x100 and 2,
  // and its 50 bytes, fewer than the 112 of a raster header, add 0x80. A missing list alone does
  // not fail the load; the raster does.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    suite.Write("C:\\case.otcf", c.file);
    Db a, b;
    int32_t st = c.in;
    EXPECT_EQ(QorvLoadInfoOfRZU("C:\\case.otcf", &a.h, &st), c.info);
    EXPECT_EQ(st, c.infoStatus);
    // The first load has written to the status, so the entry value is set again.
    st = c.in;
    EXPECT_EQ(QorvLoadFileOfRZU("C:\\case.otcf", &b.h, &st), c.full);
    EXPECT_EQ(st, c.fullStatus);
  }
  Db none;
  int32_t st = 0;
  EXPECT_EQ(QorvLoadFileOfRZU("C:\\missing.otcf", &none.h, &st), 0);
  EXPECT_EQ(st, 8);
}

TEST(RzuFile, RecordsOfKindsNotKeptArePassedOver) {
  plat::test::TempSuite suite;
  std::string elem;
  // A kind-26 record, read through.
  Put<uint32_t>(elem, 0);
  Put<uint32_t>(elem, 0);
  Put<uint16_t>(elem, 26);
  // The body that has to be consumed exactly: one byte more or less, and the line after it would
  // not be found at its place.
  elem.append(147, '\0');
  elem += LineRecord(1);
  // A group whose members are a kind 53 and a kind 51, passed over, and a line.
  Put<uint32_t>(elem, 0);
  // Three members are announced and three records follow, of which one is kept. If the records
  // passed over did not count, the line at 7 would end up in the group.
  Put<uint32_t>(elem, 3);
  Put<uint16_t>(elem, 21);
  Put<uint32_t>(elem, 0);
  Put<uint32_t>(elem, 0);
  Put<uint32_t>(elem, 0);
  Put<uint16_t>(elem, 53);
  // This kind states the length of its data, 3, in front of it; the kind 51 that follows has no
  // body at all.
  Put<uint32_t>(elem, 3);
  elem += "abc";
  Put<uint32_t>(elem, 0);
  Put<uint32_t>(elem, 0);
  Put<uint16_t>(elem, 51);
  elem += LineRecord(5);
  elem += LineRecord(7);
  // A text of an older file (version 100): third coordinate 0, alignment 0 becomes 10.
  Put<uint32_t>(elem, 0);
  Put<uint32_t>(elem, 0);
  Put<uint16_t>(elem, 5);
  std::string body(149, '\0');
  double z = 9;
  std::memcpy(&body[113], &z, 8);
  elem += body;
  // The stored length counts the terminating zero, so it is 3 for two letters.
  Put<uint16_t>(elem, 3);
  elem += std::string("hi\0", 3);
  Put<uint16_t>(elem, 0xFFFF);
  std::string fgrpEnd;
  Put<uint32_t>(fgrpEnd, 0xFFFFFFFFu);
  FileBuilder b;
  b.Chunk("head", Head(100));
  b.Chunk("fgrp", fgrpEnd);
  b.Chunk("elem", elem);
  suite.Write("C:\\k.otcf", b.Done());
  Db db;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfRZU("C:\\k.otcf", &db.h, &st), 1);
  EXPECT_EQ(st, 0);
  std::vector<QorvElement> e = db.Elements();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(F64(e[0], QE_X1), 1);
  EXPECT_EQ(Kind(e[1]), QORV_GROUP);
  EXPECT_EQ(QorvGetMemberNum(db.Nodes()[1], &db.h), 1);
  EXPECT_EQ(F64(e[2], QE_X1), 7);
  EXPECT_EQ(Kind(e[3]), QORV_TEXT);
  EXPECT_EQ(e[3].b[QE_TEXT_ALIGN], 10);
  EXPECT_EQ(F64(e[3], QE_TEXT_X + 16), 0);
  EXPECT_EQ(db.Text(e[3]), "hi");
}

TEST(RzuFile, FailedSaveLeavesTheOldFile) {
  plat::test::TempSuite suite;
  suite.Write("C:\\keep.otcf", "old");
  Db db;
  db.Add(Line(0, 0, 1, 1));
  int32_t st = 0;
  // The folder does not exist, so the save returns 0 with status 8, the same status as loading a
  // missing file.
  EXPECT_EQ(QorvSaveFileOfRZU("C:\\nofolder\\x.otcf", &db.h, &st), 0);
  EXPECT_EQ(st, 8);
  EXPECT_EQ(suite.Read("C:\\keep.otcf"), "old");
  ASSERT_EQ(QorvSaveFileOfRZU("C:\\keep.otcf", &db.h, &st), 1);
  EXPECT_NE(suite.Read("C:\\keep.otcf"), "old");
}

// The drawing-file library loads HalvoApiDb by name for the loader, unloads it, and reads
// and deletes the drawing through Qorvex.
TEST(RzuFile, LoadedThroughTheOtherCopyByName) {
  plat::test::TempSuite suite;
  {
    Db db;
    db.Add(Line(1, 1, 2, 2));
    db.Add(Circle(3, 3, 1));
    ASSERT_EQ(Save(db, "C:\\byname.otcf"), 1);
  }
  QorvDbHandle h{};
  ASSERT_EQ(QorvCreateDB(&h), 1);
  HMODULE m = LoadLibrary("HalvoApiDb.dll");
  ASSERT_NE(m, nullptr);
  auto load = reinterpret_cast<decltype(&QorvLoadFileOfRZU)>(GetProcAddress(m, "Hv_QorvLoadFileOfRZU"));
  ASSERT_NE(load, nullptr);
  // Different addresses show that the call goes to the copy inside the library and not to the one
  // linked into the test.
  EXPECT_NE((void*)load, (void*)&QorvLoadFileOfRZU);
  int32_t st = 0;
  EXPECT_EQ(load("C:\\byname.otcf", &h, &st), 1);
  EXPECT_EQ(st, 0);
  // Unloaded before the drawing is read: from here on nothing in the drawing may depend on the
  // module's code or memory.
  EXPECT_TRUE(FreeLibrary(m));
  QorvElement e;
  QorvElemNode* n = QorvReadElement(nullptr, 0, &e, &h);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(F64(e, QE_X2), 2);
  ASSERT_NE(QorvReadElement(n, 1, &e, &h), nullptr);
  EXPECT_EQ(F64(e, QE_RADIUS), 1);
  EXPECT_EQ(QorvGetElmNum(&h), 2);
  QorvDeleteDB(&h);
  EXPECT_EQ(QorvGetElmNum(&h), 0);
}

// The first compressed picture goes to the "rstr" chunk and comes back after the elements;
// a second one is not kept. A picture longer than its chunk fails the load.
TEST(RzuFile, FirstCompressedPictureInItsOwnChunk) {
  plat::test::TempSuite suite;
  rtest::Picture pic(48, 20, [](uint32_t x, uint32_t y) { return (x * y) % 3 == 0; });
  rtest::Picture other(16, 16, [](uint32_t x, uint32_t) { return x % 2 == 0; });
  {
    Db db;
    db.Add(Line(1, 1, 2, 2));
    QorvElement r1 = rtest::ElementWithBitmap(pic), r2 = rtest::ElementWithBitmap(other);
    SetF64(r1, QR_WIDTH_MM, 120);
    SetF64(r1, QR_HEIGHT_MM, 50);
    SetF64(r1, QR_FACTOR_X, 2.5);
    SetF64(r1, QR_FACTOR_Y, 1.5);
    db.Add(r1);
    db.Add(r2);
    ASSERT_EQ(Save(db, "C:\\raster.otcf"), 1);
  }
  std::string f = suite.Read("C:\\raster.otcf");
  size_t at = f.find("rstr");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(f.find("rstr", at + 1), std::string::npos);
  size_t head = at + 8;
  EXPECT_EQ(Rd32(f, head), 1u);
  // A raster header of 112 bytes stands before the picture, with the picture's length at 20 and
  // its width and height in pixels at 48 and 52.
  uint32_t len = Rd32(f, head + 20);
  EXPECT_EQ(Rd32(f, at + 4), 112 + len);
  EXPECT_EQ(Rd32(f, head + 48), 48u);
  EXPECT_EQ(Rd32(f, head + 52), 20u);

  Db back;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfRZU("C:\\raster.otcf", &back.h, &st), 1);
  EXPECT_EQ(st, 0);
  std::vector<QorvElement> e = back.Elements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(Kind(e[0]), QORV_LINE);
  ASSERT_EQ(Kind(e[1]), QORV_CPICTURE);
  EXPECT_EQ(F64(e[1], QR_WIDTH_MM), 120);
  EXPECT_EQ(F64(e[1], QR_HEIGHT_MM), 50);
  EXPECT_EQ(F64(e[1], QR_FACTOR_X), 2.5);
  EXPECT_EQ(F64(e[1], QR_FACTOR_Y), 1.5);
  EXPECT_EQ(rtest::Difference(rtest::PictureOfBitmap(rtest::Handle(rtest::U32At(e[1], QR_BITMAP)), 48, 20), pic), "");

  // The picture's length running past its chunk.
  std::string bad = f;
  uint32_t tooLong = len + 1000;
  std::memcpy(&bad[head + 20], &tooLong, 4);
  suite.Write("C:\\bad.otcf", bad);
  Db damaged;
  st = 0;
  EXPECT_EQ(QorvLoadFileOfRZU("C:\\bad.otcf", &damaged.h, &st), 0);
  EXPECT_EQ(st, 0x80);
  // The raster is read after the elements, so a load that fails on it still leaves the line in the
  // drawing. A failed load is not the same as an empty drawing.
  EXPECT_EQ(damaged.Elements().size(), 1u);
}

// A picture of 16,000 x 190,000 pixels held in a few hundred bytes goes back as the bytes
// read when nothing was drawn on it, without coding its 190,000 rows again.
TEST(RzuFile, AnUnchangedPictureIsSavedAsItWasRead) {
  plat::test::TempSuite suite;
  const std::vector<uint8_t> tiff =
      qorv_rec::LargestEmptySheetTiff();
  ASSERT_EQ(tiff.size(), 348u);
  RzuRasterHeader head{};
  head.present = 1;
  head.length = (uint32_t)tiff.size();
  head.width = 16000;
  head.height = 190000;
  // 16000 pixels over 2032 mm and 190000 over 24130 mm both come to 200 pixels per inch.
  head.widthMm = 2032;
  head.heightMm = 24130;
  head.factorX = 1;
  head.factorY = 1;
  std::string rstr(reinterpret_cast<const char*>(&head), sizeof head);
  rstr.append(tiff.begin(), tiff.end());
  std::string elemEnd, fgrpEnd;
  Put<uint16_t>(elemEnd, 0xFFFF);
  Put<uint32_t>(fgrpEnd, 0xFFFFFFFFu);
  FileBuilder b;
  b.Chunk("head", Head(101));
  b.Chunk("fgrp", fgrpEnd);
  b.Chunk("elem", elemEnd);
  b.Chunk("rstr", rstr);
  suite.Write("C:\\big.otcf", b.Done());

  // The time in milliseconds covers load, checks and save together. The difference is unsigned and
  // stays right if the tick counter wraps in between.
  const DWORD start = GetTickCount();
  {
    Db opened;
    int32_t st = 0;
    ASSERT_EQ(QorvLoadFileOfRZU("C:\\big.otcf", &opened.h, &st), 1);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(opened.Elements().size(), 1u);
    ASSERT_EQ(rtest::U32At(opened.Elements()[0], QR_IMAGE_LENGTH), 190000u);
    ASSERT_EQ(Save(opened, "C:\\again.otcf"), 1);
  }
  EXPECT_LT(GetTickCount() - start, 3000u);
  const std::string again = suite.Read("C:\\again.otcf");
  const size_t at = again.find("rstr");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(Rd32(again, at + 4), rstr.size());
  EXPECT_EQ(again.substr(at + 8, rstr.size()) == rstr, true);
}

// A figure definition whose member is a group holding a line and a group of its own.
TEST(RzuFile, NestedGroupsInFigureDefinitions) {
  plat::test::TempSuite suite;
  {
    Db db;
    QorvElement def = OfKind(QORV_FIGDEF);
    QorvElemNode* d = QorvCreateFgroupHead(&def, &db.h);
    // The one group record serves three times. The nodes returned by the appends are what members
    // are added to, not this record.
    QorvElement g = OfKind(QORV_GROUP), l1 = Line(1, 0, 2, 0), l2 = Line(3, 0, 4, 0), c = Circle(5, 5, 1);
    QorvElemNode* outer = QorvAppendMemberElement(&g, d, &db.h);
    QorvAppendMemberElement(&l1, outer, &db.h);
    QorvElemNode* inner = QorvAppendMemberElement(&g, outer, &db.h);
    QorvAppendMemberElement(&c, inner, &db.h);
    QorvAppendMemberElement(&l2, inner, &db.h);
    QorvAppendMemberElement(&g, d, &db.h);  // an empty group: not written
    QorvElement after = Line(9, 9, 10, 10);
    QorvAppendMemberElement(&after, d, &db.h);
    QorvElement ref = OfKind(QORV_FIGREF);
    SetF64(ref, QE_FIG_SCALE, 1);
    QorvAppendFgroup(d, &ref, &db.h);
    ASSERT_EQ(Save(db, "C:\\nested.otcf"), 1);
  }
  Db back;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfRZU("C:\\nested.otcf", &back.h, &st), 1);
  EXPECT_EQ(st, 0);
  QorvElemNode* d = QorvReadFgroupElement(nullptr, 0, nullptr, &back.h);
  ASSERT_NE(d, nullptr);
  // The outer group and the last line. The empty group is gone, and members of nested groups do
  // not count here.
  EXPECT_EQ(QorvGetMemberNum(d, &back.h), 2);
  QorvElement m;
  QorvElemNode* outer = QorvReadFirstMember(d, &m, &back.h);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(Kind(m), QORV_GROUP);
  EXPECT_EQ(QorvGetMemberNum(outer, &back.h), 2);
  QorvElemNode* first = QorvReadFirstMember(outer, &m, &back.h);
  EXPECT_EQ(F64(m, QE_X1), 1);
  // Given the group as well as the member, QorvReadNextMember2 stays on that group's level: called
  // for the outer group further down, it returns the line at 9 and not the members inside.
  QorvElemNode* inner = QorvReadNextMember2(outer, first, &m, &back.h);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(Kind(m), QORV_GROUP);
  EXPECT_EQ(QorvGetMemberNum(inner, &back.h), 2);
  QorvElemNode* ic = QorvReadFirstMember(inner, &m, &back.h);
  EXPECT_EQ(Kind(m), QORV_CIRCLE);
  QorvReadNextMember2(inner, ic, &m, &back.h);
  EXPECT_EQ(F64(m, QE_X1), 3);
  QorvReadNextMember2(d, outer, &m, &back.h);
  EXPECT_EQ(F64(m, QE_X1), 9);
  // The reference alone: a definition is not among the drawing's elements.
  EXPECT_EQ(back.Elements().size(), 1u);
}

}  // namespace
