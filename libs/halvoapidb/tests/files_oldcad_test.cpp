// Drawings of the older CAD program (made by scripts/make-drawing-samples): the header and
// its paper, the elements with their codes, tags and data, figures whose members leave the
// main list, references, and files that are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "halvoapidb/qorvoldfiles.h"
#include "uldratest/testsupport.h"
#include "file_drawing.h"
#include "qorv_fixture.h"

using namespace qtest;

namespace {

using Drawing = FileDrawing;

struct Samples : ::testing::Test {
  plat::test::TempSuite suite;
  void SetUp() override {
    std::string cmd = std::string("python3 ") + ULDRA_SOURCE_DIR + "/scripts/make-drawing-samples " +
                      suite.host("C:\\samples");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
};

TEST_F(Samples, ElementsFiguresAndReferences) {
  Drawing db;
  ASSERT_EQ(QorvLoadFileOfCAD("C:\\samples\\cad-plain.cad", &db.h), 1);
  QorvDbInfo* info = db.info();
  EXPECT_STREQ(info->ext, "cad");
  EXPECT_STREQ(info->text1[3], "title 01");
  EXPECT_STREQ(info->text8[2], "twenty bytes of tex");  // 19 of the 20 bytes
  EXPECT_STREQ(info->text8[3], "twenty bytes of tex");
  EXPECT_STREQ(info->text8[6], "thirty");
  // Paper code 20: a portrait A0 sheet; header width 0 gives the scale 1.
  EXPECT_EQ(info->paperWidth, 841.0);
  EXPECT_EQ(info->paperHeight, 1188.0);
  EXPECT_EQ((uint16_t)info->paperCode, 0x8010);
  EXPECT_EQ(info->scale, 1.0);
  EXPECT_EQ(info->areaHeight, 420.0);

  // The point and the circle went into the figure: line, arc, text and the reference stay.
  std::vector<QorvElemNode*> nodes = db.Nodes();
  ASSERT_EQ(nodes.size(), 4u);
  QorvElement line = db.Rec(nodes[0]);
  EXPECT_EQ(Kind(line), QORV_LINE);
  EXPECT_EQ(I16(line, QE_LAYER), 0);
  EXPECT_EQ(I16(line, QE_COLOR), 2);
  EXPECT_EQ(line.b[QE_LTYPE], 2);  // line code 1
  EXPECT_EQ(line.b[15], 2);        // end code 2: both ends
  EXPECT_EQ(line.b[16], 2);
  EXPECT_EQ(F64(line, QE_X2), 100.0);
  char tag[257];
  ASSERT_TRUE(QorvGetTagString(nodes[0], tag));
  EXPECT_STREQ(tag, "VESKO1 door");
  EXPECT_EQ(QorvGetTag(nodes[0], 210), 1);

  QorvElement arc = db.Rec(nodes[1]);
  EXPECT_EQ(Kind(arc), QORV_ARC);
  EXPECT_EQ(arc.b[QE_LTYPE], 5);  // line code 3
  EXPECT_EQ(F64(arc, QE_END), 1.5);

  QorvElement text = db.Rec(nodes[2]);
  EXPECT_EQ(Kind(text), QORV_TEXT);
  EXPECT_EQ(db.Text(text), "\x81\x7D" "A\x81\x68" "B");
  EXPECT_EQ(F64(text, QE_TEXT_HEIGHT), 3.5);
  EXPECT_EQ(F64(text, QE_TEXT_SPACING), 0.5);
  EXPECT_EQ(F64(text, QE_TEXT_WFACTOR), 0.8);
  EXPECT_EQ(text.b[QE_TEXT_ALIGN], 10);
  EXPECT_EQ(I16(text, QE_TEXT_FLAGS), 0x20);

  QorvElement ref = db.Rec(nodes[3]);
  EXPECT_EQ(Kind(ref), QORV_FIGREF);
  EXPECT_EQ(F64(ref, QE_FIG_X), 50.0);
  EXPECT_EQ(F64(ref, QE_FIG_SCALE), 2.0);
  EXPECT_EQ(F64(ref, QE_FIG_SCALE2), 2.0);
  EXPECT_EQ(F64(ref, QE_FIG_ANGLE), 0.5);
  EXPECT_EQ(I16(ref, QE_COLOR), 3);

  // The figure holds the point (a number tag) and the circle (its data).
  QorvElemNode* def = QorvReadFgroupElement(nullptr, 0, nullptr, &db.h);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(QorvGetFgroupHeaderIdx(nodes[3], &db.h), def);
  QorvElement d = db.Rec(def);
  EXPECT_EQ(F64(d, 11), 1.0);
  EXPECT_EQ(F64(d, 35), 0.0);
  EXPECT_EQ(F64(d, 43), 10.0);
  EXPECT_EQ(F64(d, 51), 20.0);
  ASSERT_TRUE(QorvGetTagString(def, tag));
  EXPECT_STREQ(tag, "fig");
  QorvElement m;
  QorvElemNode* point = QorvReadFirstMember(def, &m, &db.h);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(Kind(m), QORV_POINT);
  EXPECT_EQ(F64(m, QE_X1), 5.0);
  EXPECT_EQ(QorvGetTag(point, 8), 7);
  EXPECT_FALSE(QorvGetTagString(point, tag));
  QorvElemNode* circle = QorvReadNextMember2(def, point, &m, &db.h);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(Kind(m), QORV_CIRCLE);
  EXPECT_EQ(F64(m, QE_RADIUS), 4.0);
  uint8_t user[256];
  ASSERT_TRUE(QorvGet256UserData(circle, user));
  EXPECT_EQ(user[19], 19);
  EXPECT_EQ(user[20], 0);
}

TEST_F(Samples, PaperScaleAndRefusedFiles) {
  {
    Drawing db;
    ASSERT_EQ(QorvLoadFileOfCAD("C:\\samples\\cad-a0.cad", &db.h), 1);
    EXPECT_EQ(db.info()->paperWidth, 1188.0);
    EXPECT_EQ(db.info()->paperHeight, 841.0);
    EXPECT_EQ(db.info()->paperCode, 16);
    EXPECT_EQ(db.info()->scale, 1188.0 / 594.0);
  }
  {
    // A non-zero word at offset 4: nothing is read, not even the header.
    Drawing db;
    db.info()->scale = 3.0;
    EXPECT_EQ(QorvLoadFileOfCAD("C:\\samples\\cad-nonzero.cad", &db.h), 0);
    EXPECT_EQ(db.info()->scale, 3.0);
    EXPECT_TRUE(db.Nodes().empty());
  }
  {
    // A member number naming no element: the load fails and removes nothing.
    Drawing db;
    EXPECT_EQ(QorvLoadFileOfCAD("C:\\samples\\cad-badmember.cad", &db.h), 0);
    EXPECT_EQ(db.Nodes().size(), 5u);
  }
  {
    // Damage anywhere in a record: cut files fail, never read past their end.
    std::string whole = suite.Read("C:\\samples\\cad-plain.cad");
    for (size_t cut : {size_t(100), size_t(240), size_t(300), whole.size() - 1}) {
      SCOPED_TRACE(cut);
      suite.Write("C:\\cut.cad", whole.substr(0, cut));
      Drawing db;
      EXPECT_EQ(QorvLoadFileOfCAD("C:\\cut.cad", &db.h), 0);
    }
    Drawing db;
    EXPECT_EQ(QorvLoadFileOfCAD("C:\\missing.cad", &db.h), 0);
    EXPECT_EQ(QorvLoadFileOfCAD("C:\\samples\\cad-plain.cad", nullptr), 0);
  }
}

TEST(OldCad, TextConversionAndPaperTable) {
  char out[257];
  EXPECT_EQ(Hv_ConvertOldCadText("\x01\x22x\x02\x03", 5, out), 9);
  EXPECT_STREQ(out, "\x81\x7D\x81\x68x\x81\xA0\x83\xD3");
  // 200 marks make 400 bytes: cut at 256, on a character boundary.
  std::string marks(200, '\x01');
  EXPECT_EQ(Hv_ConvertOldCadText(marks.c_str(), 200, out), 256);
  std::string odd = "a" + marks;
  EXPECT_EQ(Hv_ConvertOldCadText(odd.c_str(), (int)odd.size(), out), 255);
  struct Case {
    int code;
    double w, h;
    uint16_t paper;
  } cases[] = {{1, 841, 594, 17}, {15, 257, 182, 37}, {20, 841, 1188, 0x8010}, {35, 182, 257, 0x8025},
               {0, 1188, 841, 16}, {99, 1188, 841, 16}};
  for (const Case& c : cases) {
    OldCadPaper p = Hv_OldCadPaperTable(c.code);
    EXPECT_EQ(p.width, c.w) << c.code;
    EXPECT_EQ(p.height, c.h) << c.code;
    EXPECT_EQ((uint16_t)p.code, c.paper) << c.code;
  }
}

}  // namespace
