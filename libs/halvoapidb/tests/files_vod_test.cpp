// VOD element records and the VOD and FDAF drawing files: the conversions of the records,
// the bytes of a saved file, a drawing saved and read back (in a second process too), the
// framing rules of groups and texts, the reading options, and compact files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "halvoapidb/qorvoldfiles.h"
#include "uldratest/testsupport.h"
#include "file_drawing.h"
#include "qorv_fixture.h"

using namespace qtest;

namespace {

using Drawing = FileDrawing;

template <class T>
void Put(std::string& s, T v) {
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

VodElementRecord VodOf(const QorvElement& e) {
  RzuElementRecord r;
  Hv_ElementToRzuRecord(&e, &r);
  VodElementRecord v;
  Hv_RzuRecordToVodRecord(&v, &r);
  return v;
}
QorvElement Back(const VodElementRecord& v) {
  QorvElement e;
  Hv_VodRecordToElement(&e, &v);
  return e;
}
double F(const VodElementRecord& v, int at) {
  double d;
  std::memcpy(&d, reinterpret_cast<const uint8_t*>(&v) + at, 8);
  return d;
}

TEST(VodRecord, AnglesCoordinatesAndFlags) {
  // An arc from 0 to a quarter turn: cosine and sine pairs, read back exactly.
  QorvElement arc = Arc(1, 2, 3, 0.0, M_PI / 2);
  VodElementRecord v = VodOf(arc);
  EXPECT_EQ(v.kind, 4);
  EXPECT_EQ(F(v, 58), 1.0);
  EXPECT_EQ(F(v, 66), 0.0);
  EXPECT_NEAR(F(v, 74), 0.0, 1e-15);
  EXPECT_EQ(F(v, 82), 1.0);
  QorvElement a = Back(v);
  EXPECT_EQ(F64(a, QE_START), 0.0);
  EXPECT_EQ(F64(a, QE_END), M_PI / 2);
  EXPECT_EQ(F64(a, QE_RADIUS), 3.0);

  // A line keeps no third coordinates.
  QorvElement line = Line(1, 2, 3, 4);
  SetF64(line, QE_Z1, 5);
  SetF64(line, QE_Z2, 6);
  QorvElement l = Back(VodOf(line));
  EXPECT_EQ(F64(l, QE_X2), 3.0);
  EXPECT_EQ(F64(l, QE_Y2), 4.0);
  EXPECT_EQ(F64(l, QE_Z1), 0.0);
  EXPECT_EQ(F64(l, QE_Z2), 0.0);

  // Flag bit 7 of a text is lost, bits 0 to 5 survive; the angle comes back.
  QorvElement text = Text(1, 2, 3, 0);
  SetI16(text, QE_TEXT_FLAGS, 0xBF);
  SetF64(text, QE_TEXT_ANGLE, 0.5);
  QorvElement t = Back(VodOf(text));
  EXPECT_EQ(I16(t, QE_TEXT_FLAGS), 0x3F);
  EXPECT_NEAR(F64(t, QE_TEXT_ANGLE), 0.5, 1e-15);
  EXPECT_EQ(F64(t, QE_TEXT_X), 1.0);

  // A figure reference's second scale is its first.
  QorvElement ref = OfKind(QORV_FIGREF);
  SetF64(ref, QE_FIG_SCALE, 2.5);
  SetF64(ref, QE_FIG_SCALE2, 9);
  SetF64(ref, QE_FIG_X, 7);
  QorvElement r = Back(VodOf(ref));
  EXPECT_EQ(F64(r, QE_FIG_SCALE2), 2.5);
  EXPECT_EQ(F64(r, QE_FIG_X), 7.0);
}

TEST(VodRecord, DirectionAngleNearZero) {
  struct Case {
    double c, s, want;
  } cases[] = {
      {0, 0, -M_PI / 2}, {5e-9, -5e-9, -M_PI / 2}, {0, 1, M_PI / 2}, {-1, 5e-9, M_PI},
      {1, -5e-9, 0},     {1, 1, M_PI / 4},        {-1, -1, -3 * M_PI / 4},
  };
  for (const Case& c : cases) EXPECT_EQ(Hv_DirectionAngle(c.c, c.s), c.want) << c.c << " " << c.s;
}

TEST(VodRecord, CompactBodiesConvertBothWays) {
  QorvElement line = Line(1, 2, 3, 4, 0, 7);
  SetI16(line, QE_COLOR, 5);
  line.b[QE_LTYPE] = 3;
  line.b[15] = 2;
  QorvElement circle = Circle(5, 6, 7);
  circle.b[QE_WIDTH] = 1;
  QorvElement arc = Arc(1, 1, 2, 0.3, 2.0);
  SetI16(arc, QE_DIR, 1);

  VodElementRecord full = VodOf(line), widened{};
  VodCompactLine cl, cl2;
  Hv_VodToCompactLine(&cl, &full);
  widened.kind = 1;  // the line's conversion leaves the kind word to the caller
  Hv_CompactLineToVod(&widened, &cl);
  EXPECT_EQ(std::memcmp(&full, &widened, sizeof full), 0);
  Hv_VodToCompactLine(&cl2, &widened);
  EXPECT_EQ(std::memcmp(&cl, &cl2, sizeof cl), 0);
  EXPECT_EQ(cl.kind, 1);
  EXPECT_EQ(cl.x2, 3.0);

  full = VodOf(circle);
  widened = VodElementRecord{};
  VodCompactCircle cc, cc2;
  Hv_VodToCompactCircle(&cc, &full);
  Hv_CompactCircleToVod(&widened, &cc);
  EXPECT_EQ(std::memcmp(&full, &widened, sizeof full), 0);
  Hv_VodToCompactCircle(&cc2, &widened);
  EXPECT_EQ(std::memcmp(&cc, &cc2, sizeof cc), 0);
  EXPECT_EQ(cc.widthCode, 1);

  full = VodOf(arc);
  widened = VodElementRecord{};
  VodCompactArc ca, ca2;
  Hv_VodToCompactArc(&ca, &full);
  Hv_CompactArcToVod(&widened, &ca);
  EXPECT_EQ(std::memcmp(&full, &widened, sizeof full), 0);
  Hv_VodToCompactArc(&ca2, &widened);
  EXPECT_EQ(std::memcmp(&ca, &ca2, sizeof ca), 0);
  EXPECT_EQ(ca.direction, 1);
}

// ---- files --------------------------------------------------------------------------------------

TEST(VodFile, OneLineDrawingHasTheLayoutOfTheTables) {
  plat::test::TempSuite suite;
  Drawing db;
  db.Add(Line(1, 2, 3, 4));
  ASSERT_EQ(QorvSaveFileOfVOD("C:\\one.vod", &db.h), 1);
  std::string f = suite.Read("C:\\one.vod");
  ASSERT_EQ(f.size(), 38250u);

  auto rec = std::make_unique<DrawingHeadRecord>();
  Hv_DbInfoToVodHead(db.info(), rec.get(), &db.h);
  rec->version = 180;
  rec->elementCount = 1;
  std::memcpy(&rec->created, f.data() + 20 + 1826, 8);  // the stamps
  EXPECT_NE(rec->created, 0u);
  std::string want = "RIFF";
  Put<uint32_t>(want, 38242);
  want += "VOD head";
  Put<uint32_t>(want, 38131);
  want.append(reinterpret_cast<const char*>(rec.get()), sizeof *rec);
  want += '\0';
  want += "fgrp";
  Put<uint32_t>(want, 2);
  Put<uint16_t>(want, 0xFFFF);
  want += "elem";
  Put<uint32_t>(want, 80);
  want.append(10, '\0');  // marker, tag and data counts, member count
  want.append(16, '\0');  // prefix
  Put<uint16_t>(want, 1);
  want.append(14, '\0');  // words 18 to 26, codes
  Put<double>(want, 1);
  Put<double>(want, 2);
  want.append(2, '\0');
  Put<double>(want, 3);
  Put<double>(want, 4);
  want.append(2, '\0');
  Put<uint16_t>(want, 0xFFFF);
  ASSERT_EQ(want.size(), f.size());
  EXPECT_TRUE(want == f);

  // The same drawing as "FDAF": another form and head version, the same records.
  ASSERT_EQ(QorvSaveFileOfFDA("C:\\one.fda", &db.h), 1);
  std::string g = suite.Read("C:\\one.fda");
  ASSERT_EQ(g.size(), f.size());
  EXPECT_EQ(g.substr(8, 4), "FDAF");
  uint16_t version;
  std::memcpy(&version, g.data() + 20, 2);
  EXPECT_EQ(version, 170);
  EXPECT_EQ(g.substr(38152), f.substr(38152));
}

// Every kind the files keep, with groups, a figure, tags, a text tag and user data.
void BuildWhole(Drawing& db) {
  uint8_t user[256];
  for (int i = 0; i < 256; ++i) user[i] = (uint8_t)(255 - i);
  QorvElemNode* l = db.Add(Line(1, 2, 3, 4, 0, 5));
  QorvSetTag(l, 8, 11);
  QorvSetTag(l, 210, 1);
  QorvSetTag(l, 212, 4);
  QorvSetTagString(l, "tagged line");
  QorvSet256UserData(l, user);
  QorvElement pt = OfKind(QORV_POINT);
  SetF64(pt, QE_X1, 7);
  SetF64(pt, QE_Y1, 8);
  db.Add(pt);
  db.Add(Circle(5, 5, 2));
  db.Add(Arc(1, 1, 3, 0.25, 1.5));
  QorvElement ell = OfKind(QORV_ELLIPSE);
  SetF64(ell, QE_X1, 10);
  SetF64(ell, QE_Y1, 11);
  SetF64(ell, QE_X2, 4);
  SetF64(ell, QE_Y2, 1);
  SetF64(ell, QE_ELL_RATIO, 0.5);
  db.Add(ell);
  QorvElement earc = ell;
  SetKind(earc, QORV_ELLARC);
  SetF64(earc, QE_ELL_START, 0.5);
  SetF64(earc, QE_ELL_END, 2.5);
  db.Add(earc);
  QorvRef ref = QorvRefRegister("\x83\x65\x83\x4c\x83\x58\x83\x67 text", QORV_REF_CALLER, &db.h);
  QorvElement text = Text(20, 30, 3.5, ref);
  SetI16(text, QE_TEXT_FLAGS, 0x21);
  SetF64(text, QE_TEXT_ANGLE, 0.75);
  SetF64(text, QE_TEXT_ANGLE2, 0.3);
  QorvSetTagString(db.Add(text), "text tag");
  QorvRefRelease(ref, &db.h);
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  db.Add(OfKind(QORV_GROUP));  // no members: not written
  QorvElement gl = Line(9, 9, 10, 10);
  QorvAppendMemberElement(&pt, g, &db.h);
  QorvAppendMemberElement(&gl, g, &db.h);
  QorvElement def = OfKind(QORV_FIGDEF);
  SetF64(def, 11, 1.5);
  QorvElemNode* d = QorvCreateFgroupHead(&def, &db.h);
  QorvElement m1 = Line(0, 0, 1, 1), m2 = Circle(0, 0, 1);
  QorvSetTag(QorvAppendMemberElement(&m1, d, &db.h), 8, 3);
  QorvAppendMemberElement(&m2, d, &db.h);
  QorvElement fr = OfKind(QORV_FIGREF);
  SetF64(fr, QE_FIG_SCALE, 2);
  SetF64(fr, QE_FIG_SCALE2, 2);
  SetF64(fr, QE_FIG_ANGLE, 0.5);
  SetF64(fr, QE_FIG_X, 40);
  SetF64(fr, QE_FIG_Y, 50);
  QorvSet256UserData(QorvAppendFgroup(d, &fr, &db.h), user);
}

TEST(VodFile, FdafDrawingComesBackInAnotherProcess) {
  plat::test::TempSuite suite;
  Drawing db;
  BuildWhole(db);
  ASSERT_EQ(QorvSaveFileOfFDA("C:\\whole.fda", &db.h), 1);

  // A second process reads the file and saves what it read.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Drawing back;
    int32_t st = 0;
    int ok = QorvLoadFileOfFDA("C:\\whole.fda", &back.h, &st) && st == 0 &&
             QorvSaveFileOfFDA("C:\\again.fda", &back.h);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  Drawing back;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfFDA("C:\\whole.fda", &back.h, &st), 1);
  EXPECT_EQ(st, 0);
  std::vector<QorvElement> before = db.Elements(), after = back.Elements();
  before.erase(before.begin() + 8);  // the group without members stays behind
  ASSERT_EQ(after.size(), before.size());
  std::vector<QorvElemNode*> nodes = back.Nodes();
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    const QorvElement& a = after[i];
    const QorvElement& b = before[i];
    ASSERT_EQ(Kind(a), Kind(b));
    for (int at : {33, 41, 57, 65}) EXPECT_NEAR(F64(a, at), F64(b, at), 1e-12);
  }
  EXPECT_NEAR(F64(after[3], QE_END), 1.5, 1e-12);
  EXPECT_NEAR(F64(after[5], QE_ELL_END), 2.5, 1e-12);
  EXPECT_NEAR(F64(after[5], QE_ELL_RATIO), 0.5, 1e-12);
  // The text: its text, the first angle, bit 0 cleared and the second angle 0.
  EXPECT_EQ(back.Text(after[6]), "\x83\x65\x83\x4c\x83\x58\x83\x67 text");
  EXPECT_EQ(I16(after[6], QE_TEXT_FLAGS), 0x20);
  EXPECT_NEAR(F64(after[6], QE_TEXT_ANGLE), 0.75, 1e-12);
  EXPECT_EQ(F64(after[6], QE_TEXT_ANGLE2), 0.0);
  EXPECT_EQ(F64(after[6], QE_TEXT_HEIGHT), 3.5);
  char tag[257];
  ASSERT_TRUE(QorvGetTagString(nodes[6], tag));
  EXPECT_STREQ(tag, "text tag");
  // Tags and data of the first line.
  EXPECT_EQ(QorvGetTag(nodes[0], 8), 11);
  EXPECT_EQ(QorvGetTag(nodes[0], 210), 1);
  EXPECT_EQ(QorvGetTag(nodes[0], 212), 4);
  ASSERT_TRUE(QorvGetTagString(nodes[0], tag));
  EXPECT_STREQ(tag, "tagged line");
  uint8_t user[256];
  ASSERT_TRUE(QorvGet256UserData(nodes[0], user));
  EXPECT_EQ(user[0], 255);
  EXPECT_EQ(user[255], 0);
  // The group with its two members, the figure with its members and its reference.
  EXPECT_EQ(back.Members(nodes[7]).size(), 2u);
  QorvElemNode* def = QorvReadFgroupElement(nullptr, 0, nullptr, &back.h);
  ASSERT_NE(def, nullptr);
  std::vector<QorvElement> members = back.Members(def);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(Kind(members[0]), QORV_LINE);
  EXPECT_EQ(Kind(members[1]), QORV_CIRCLE);
  EXPECT_EQ(QorvGetTag(QorvReadFirstMember(def, nullptr, &back.h), 8), 3);
  EXPECT_EQ(Kind(after[8]), QORV_FIGREF);
  EXPECT_EQ(QorvGetFgroupHeaderIdx(nodes[8], &back.h), def);
  EXPECT_EQ(F64(after[8], QE_FIG_X), 40.0);
  ASSERT_TRUE(QorvGet256UserData(nodes[8], user));

  // The other process read the same: saved again, its drawing gives the bytes of ours.
  ASSERT_EQ(QorvSaveFileOfFDA("C:\\here.fda", &back.h), 1);
  std::string first = suite.Read("C:\\here.fda"), second = suite.Read("C:\\again.fda");
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first.substr(20 + 38132) == second.substr(20 + 38132));
}

// Where the first element record of a saved file starts (no preview, no figures).
constexpr size_t kFirstRecord = 20 + 38132 + 10 + 8;

TEST(VodFile, GroupsAndTextsKeepTheirFraming) {
  plat::test::TempSuite suite;
  {
    // A member the files do not frame goes as an error text, so the count holds.
    Drawing db;
    QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
    QorvElement line = Line(1, 1, 2, 2), odd = OfKind(8);
    QorvAppendMemberElement(&line, g, &db.h);
    ASSERT_NE(QorvAppendMemberElement(&odd, g, &db.h), nullptr);
    ASSERT_EQ(QorvSaveFileOfVOD("C:\\odd.vod", &db.h), 1);
    Drawing back;
    int32_t st = 0;
    ASSERT_EQ(QorvLoadFileOfVOD("C:\\odd.vod", &back.h, &st), 1);
    std::vector<QorvElemNode*> nodes = back.Nodes();
    ASSERT_EQ(nodes.size(), 1u);
    std::vector<QorvElement> members = back.Members(nodes[0]);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(Kind(members[1]), QORV_TEXT);
    EXPECT_EQ(back.Text(members[1]), "ERROR ELEMENT! ( ID = 8 )");
    EXPECT_EQ(I16(members[1], QE_LAYER), 255);
    EXPECT_EQ(F64(members[1], QE_TEXT_HEIGHT), 50.0);
    EXPECT_EQ(members[1].b[QE_TEXT_ALIGN], 2);

    // A group record read with no members fails the reading of the elements.
    std::string f = suite.Read("C:\\odd.vod");
    uint32_t count;
    std::memcpy(&count, f.data() + kFirstRecord + 6, 4);
    ASSERT_EQ(count, 2u);
    std::memset(&f[kFirstRecord + 6], 0, 4);
    suite.Write("C:\\none.vod", f);
    Drawing bad;
    st = 0;
    EXPECT_EQ(QorvLoadFileOfVOD("C:\\none.vod", &bad.h, &st), 0);
    EXPECT_EQ(st, 2);
  }
  {
    // A text of 300 bytes is stored with length 256 and read back as 255 bytes.
    Drawing db;
    std::string long300(300, 'x');
    QorvRef ref = QorvRefRegister(long300.c_str(), QORV_REF_CALLER, &db.h);
    db.Add(Text(0, 0, 2, ref));
    QorvRefRelease(ref, &db.h);
    ASSERT_EQ(QorvSaveFileOfFDA("C:\\long.fda", &db.h), 1);
    std::string f = suite.Read("C:\\long.fda");
    uint16_t len;
    std::memcpy(&len, f.data() + kFirstRecord + 10 + 16 + 2 + 206, 2);
    EXPECT_EQ(len, 256);
    Drawing back;
    int32_t st = 0;
    ASSERT_EQ(QorvLoadFileOfFDA("C:\\long.fda", &back.h, &st), 1);
    std::vector<QorvElement> e = back.Elements();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(back.Text(e[0]), std::string(255, 'x'));
  }
}

// Files the savers never write: compact records, kind-22 groups, layer-group scales.
TEST(VodFile, GeneratedFilesAndReadingOptions) {
  plat::test::TempSuite suite;
  std::string cmd = std::string("python3 ") + ULDRA_SOURCE_DIR + "/scripts/make-drawing-samples " +
                    suite.host("C:\\samples");
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  Drawing full, compact, as21;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfVOD("C:\\samples\\vod-full.vod", &full.h, &st), 1);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(QorvLoadFileOfVOD("C:\\samples\\vod-compact.vod", &compact.h, &st), 1);
  EXPECT_EQ(st, 0);
  std::vector<QorvElement> a = full.Elements(), b = compact.Elements();
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), a.size());  // the raster records are read through
  EXPECT_EQ(full.Text(a[4]), "note");
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(full.Text(a[i]), compact.Text(b[i]));
    SetU32(a[i], QE_TEXT_REF, 0);
    SetU32(b[i], QE_TEXT_REF, 0);
    EXPECT_TRUE(SameRecord(a[i], b[i]));
  }
  EXPECT_EQ(F64(a[3], QE_END), M_PI / 2);
  EXPECT_EQ(I16(a[0], QE_COLOR), 3);
  EXPECT_EQ(Kind(a[5]), QORV_GROUP22);
  EXPECT_EQ(full.Members(full.Nodes()[5]).size(), 2u);
  st = 2;
  ASSERT_EQ(QorvLoadFileOfVOD("C:\\samples\\vod-full.vod", &as21.h, &st), 1);
  EXPECT_EQ(Kind(as21.Elements()[5]), QORV_GROUP);

  // Layer group 1 at twice the scale of group 0; texts carry flag bit 0.
  for (int32_t option : {0, 4}) {
    SCOPED_TRACE(option);
    Drawing db;
    st = option;
    ASSERT_EQ(QorvLoadFileOfFDA("C:\\samples\\fdaf-scales.fdaf", &db.h, &st), 1);
    EXPECT_EQ(st, 0);
    std::vector<QorvElement> e = db.Elements();
    ASSERT_EQ(e.size(), 4u);
    double k = option ? 2.0 : 1.0;
    EXPECT_EQ(F64(e[0], QE_X2), 3.0);
    EXPECT_EQ(F64(e[2], QE_X2), 3.0 * k);
    EXPECT_EQ(F64(e[2], QE_Y1), 2.0 * k);
    EXPECT_EQ(F64(e[1], QE_TEXT_HEIGHT), 10.0);
    EXPECT_EQ(F64(e[3], QE_TEXT_HEIGHT), 10.0 * k / 2.0);
    EXPECT_EQ(F64(e[3], QE_TEXT_X), 11.0 * k);
    EXPECT_EQ(I16(e[3], QE_TEXT_FLAGS) & 1, 0);
  }
}

// A preview goes to "img " with its file header in VOD files, to "bmp " without in FDAF
// files; the head-only readers bring it back, the whole-file readers leave it.
TEST(VodFile, PreviewPictures) {
  plat::test::TempSuite suite;
  Drawing db;
  db.Add(Line(0, 0, 100, 100));
  for (bool fdaf : {false, true}) {
    SCOPED_TRACE(fdaf);
    void* bitmap = Hv_RenderPreviewBitmap(&db.h);
    ASSERT_NE(bitmap, nullptr);
    db.h.preview = QorvRefRegister(bitmap, QORV_REF_BITMAP, &db.h);
    const char* path = fdaf ? "C:\\p.fda" : "C:\\p.vod";
    ASSERT_EQ(fdaf ? QorvSaveFileOfFDA(path, &db.h) : QorvSaveFileOfVOD(path, &db.h), 1);
    std::string f = suite.Read(path);
    EXPECT_EQ(f.substr(12, 4), fdaf ? "bmp " : "img ");
    EXPECT_EQ(f.substr(20, 2) == "BM", !fdaf);
    Drawing head, whole;
    int32_t st = 0;
    ASSERT_EQ(fdaf ? QorvLoadInfoOfFDA(path, &head.h, &st) : QorvLoadInfoOfVOD(path, &head.h, &st), 1);
    EXPECT_EQ(st, 0);
    EXPECT_NE(head.h.preview, 0u);
    EXPECT_TRUE(head.Nodes().empty());
    ASSERT_EQ(fdaf ? QorvLoadFileOfFDA(path, &whole.h, &st) : QorvLoadFileOfVOD(path, &whole.h, &st), 1);
    EXPECT_EQ(whole.h.preview, 0u);
    EXPECT_EQ(whole.Nodes().size(), 1u);
    // The wrong form is told as such.
    Drawing other;
    EXPECT_EQ(fdaf ? QorvLoadFileOfVOD(path, &other.h, &st) : QorvLoadFileOfFDA(path, &other.h, &st), 0);
    EXPECT_EQ(st, 0x10);
    QorvRefRelease(db.h.preview, &db.h);
    db.h.preview = 0;
  }
  Drawing none;
  int32_t st = 0;
  EXPECT_EQ(QorvLoadFileOfVOD("C:\\missing.vod", &none.h, &st), 0);
  EXPECT_EQ(st, 8);
}

// What the reader mends: lines without length, radii of 0, texts without alignment or
// with the "System" face, codes beyond their tables (patched into a saved file).
TEST(VodFile, ReaderRepairs) {
  plat::test::TempSuite suite;
  Drawing db;
  db.Add(Line(5, 6, 5, 6));
  db.Add(Circle(1, 2, 0));
  QorvRef ref = QorvRefRegister("t", QORV_REF_CALLER, &db.h);
  QorvElement text = Text(1, 2, 3, ref);
  text.b[QE_TEXT_ALIGN] = 0;
  std::memcpy(text.b + QE_TEXT_FONT, "System", 7);
  db.Add(text);
  QorvRefRelease(ref, &db.h);
  db.Add(Line(0, 0, 1, 1));
  ASSERT_EQ(QorvSaveFileOfVOD("C:\\mend.vod", &db.h), 1);
  std::string f = suite.Read("C:\\mend.vod");
  // The last line: colour 300, line type 40, width code 20 (record offsets 26, 28, 29).
  size_t last = f.size() - 2 - 68;  // its 224-byte record starts after the 10 framing bytes
  uint16_t colour = 300;
  std::memcpy(&f[last + 26], &colour, 2);
  f[last + 28] = 40;
  f[last + 29] = 20;
  suite.Write("C:\\mend.vod", f);
  Drawing back;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadFileOfVOD("C:\\mend.vod", &back.h, &st), 1);
  std::vector<QorvElement> e = back.Elements();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(F64(e[0], QE_X1), 0.0);
  EXPECT_EQ(F64(e[0], QE_X2), 10.0);
  EXPECT_EQ(F64(e[0], QE_Y2), 6.0);
  EXPECT_EQ(F64(e[1], QE_RADIUS), 10.0);
  EXPECT_EQ(e[2].b[QE_TEXT_ALIGN], 10);
  EXPECT_EQ(e[2].b[QE_TEXT_FONT], 0);
  EXPECT_EQ(I16(e[3], QE_COLOR), 4);
  EXPECT_EQ(e[3].b[QE_LTYPE], 0);
  EXPECT_EQ(e[3].b[QE_WIDTH], 0);
  EXPECT_EQ(F64(e[3], QE_X2), 1.0);
}

}  // namespace
