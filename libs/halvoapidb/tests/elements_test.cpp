// The element store: reading, walking, writing through the page and drawing transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "qorv_fixture.h"

using namespace qtest;

namespace {
// QorvSetTransFg takes no drawing handle, so its setting outlives any one drawing. It is switched
// on both before and after each test, so that a test that stops with it off cannot change what the
// next one reads.
struct ElemDb : Db {
  ElemDb() { QorvSetTransFg(1); }
  ~ElemDb() { QorvSetTransFg(1); }
  // The record as stored (page coordinates).
  QorvElement Stored(QorvElemNode* n) {
    // With the switch off, the read skips the page and drawing transforms. The switch is left on
    // afterwards whatever it was before, so a test working with it off must turn it off again
    // after this call.
    QorvSetTransFg(0);
    QorvElement out{};
    QorvReadElement(n, 0, &out, &h);
    QorvSetTransFg(1);
    return out;
  }
};

// The offset is a byte position in the record. The small tolerance absorbs the rounding of a value
// that went through a transform and its inverse.
void ExpectNear(const QorvElement& e, int off, double v) { EXPECT_NEAR(F64(e, off), v, 1e-9) << "offset " << off; }
}  // namespace

// With no node to start from and nothing in the list, the answer is null, and a null handle is
// answered the same way instead of being followed.
TEST(Elements, ReadingAnEmptyDrawingGivesNull) {
  ElemDb db;
  QorvElement out;
  EXPECT_EQ(QorvReadElement(nullptr, 0, &out, &db.h), nullptr);
  EXPECT_EQ(QorvReadElement(nullptr, 0, &out, nullptr), nullptr);
}

// From a null node the step counts from the head, so 0 is the first element and 2 the third. From
// a real node it is relative and may be negative. A step past either end gives null.
TEST(Elements, StepsWalkTheListBothWays) {
  ElemDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  QorvElemNode* c = db.Add(Line(0, 0, 3, 0));
  EXPECT_EQ(QorvGetElmNum(&db.h), 3);
  QorvElement out;
  EXPECT_EQ(QorvReadElement(nullptr, 0, &out, &db.h), a);
  // The record pointer may be null when just the node is wanted.
  EXPECT_EQ(QorvReadElement(nullptr, 2, nullptr, &db.h), c);
  EXPECT_EQ(QorvReadElement(nullptr, 3, &out, &db.h), nullptr);
  EXPECT_EQ(QorvReadElement(c, -2, &out, &db.h), a);
  EXPECT_EQ(QorvReadElement(a, -1, &out, &db.h), nullptr);
  EXPECT_EQ(QorvReadElement(a, 1, &out, &db.h), b);
  EXPECT_EQ(F64(out, QE_X2), 2.0);
}

// Figure definitions and references cannot enter the list through these two calls. The final count
// of 1 shows that the refused calls left nothing linked.
TEST(Elements, FigureKindsAreRefusedByAppendAndInsert) {
  ElemDb db;
  QorvElement f31 = OfKind(QORV_FIGDEF), f32 = OfKind(QORV_FIGREF);
  EXPECT_EQ(QorvAppendElement(&f31, &db.h), nullptr);
  EXPECT_EQ(QorvAppendElement(&f32, &db.h), nullptr);
  QorvElemNode* a = db.Add(Line(0, 0, 1, 1));
  EXPECT_EQ(QorvInsertElement(a, &f32, &db.h), nullptr);
  EXPECT_EQ(QorvAppendElement(nullptr, &db.h), nullptr);
  EXPECT_EQ(QorvGetElmNum(&db.h), 1);
}

TEST(Elements, InsertAfterTheLastThenAppendStillLandsAtTheEnd) {
  ElemDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  QorvElement l3 = Line(0, 0, 3, 0), l4 = Line(0, 0, 4, 0), l5 = Line(0, 0, 5, 0);
  // Inserting behind the last node has to move the end of the list too. If the end still named b,
  // the append of l4 below would not land behind c.
  QorvElemNode* c = QorvInsertElement(b, &l3, &db.h);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(QorvReadElement(nullptr, 2, nullptr, &db.h), c);
  QorvElemNode* d = QorvAppendElement(&l4, &db.h);
  EXPECT_EQ(QorvReadElement(nullptr, 3, nullptr, &db.h), d);
  // The order is now a, e, b, c, d, so e is found at step 1 and d stays last.
  QorvElemNode* e = QorvInsertElement(a, &l5, &db.h);
  EXPECT_EQ(QorvReadElement(nullptr, 1, nullptr, &db.h), e);
  EXPECT_EQ(QorvReadElement(d, 0, nullptr, &db.h), d);
  EXPECT_EQ(QorvReadElement(d, 1, nullptr, &db.h), nullptr);
  EXPECT_EQ(QorvGetElmNum(&db.h), 5);
}

TEST(Elements, ScaledPageReadsWithAndWithoutTheTransform) {
  ElemDb db;
  // Page 1 hangs directly under the drawing, with scale 2, no turn, and its origin placed at (10,
  // 0).
  std::unique_ptr<QorvPageRec> page(NewPage(0, 2, 0, 0, 0, 10, 0));
  ASSERT_EQ(QorvAddPage(1, page.get(), &db.h), 1);
  // Stored as given while the switch is off; read back doubled and moved by 10 in x.
  QorvSetTransFg(0);
  QorvElemNode* n = db.Add(Line(1, 2, 3, 4, 1));
  QorvSetTransFg(1);
  QorvElement out;
  // Each point is doubled, then moved: (1, 2) gives (1*2+10, 2*2) = (12, 4), and (3, 4) gives (16,
  // 8).
  ASSERT_EQ(QorvReadElement(n, 0, &out, &db.h), n);
  ExpectNear(out, QE_X1, 12);
  ExpectNear(out, QE_Y1, 4);
  ExpectNear(out, QE_X2, 16);
  ExpectNear(out, QE_Y2, 8);
  QorvElement first = db.Stored(n);
  ExpectNear(first, QE_X1, 1);
  ExpectNear(first, QE_Y2, 4);
  // Written back unchanged, the stored record is the one first written.
  ASSERT_EQ(QorvChangeElement(n, &out, &db.h), n);
  // Scale 2 and offset 10 undo without rounding, as in (12-10)/2 = 1, so whole records can be
  // compared here instead of using a tolerance.
  EXPECT_TRUE(SameRecord(db.Stored(n), first));
  // Appended in drawing coordinates, stored in page coordinates.
  QorvElemNode* m = db.Add(Line(12, 4, 16, 8, 1));
  EXPECT_TRUE(SameRecord(db.Stored(m), first));
  // With the switch off, reads give the stored page coordinates.
  QorvSetTransFg(0);
  ASSERT_EQ(QorvReadElement(m, 0, &out, &db.h), m);
  ExpectNear(out, QE_X1, 1);
  ExpectNear(out, QE_Y1, 2);
  QorvSetTransFg(1);
}

TEST(Elements, NestedRotatedPagesAndTheDrawingTransformRoundTrip) {
  ElemDb db;
  const double pi = 3.14159265358979323846;
  std::unique_ptr<QorvPageRec> p1(NewPage(0, 2, 0, 1, 1, 5, 5));
  // Page 2 lies on page 1, so its elements pass through both pages: half size, a quarter turn,
  // placed at (3, 0) of page 1.
  std::unique_ptr<QorvPageRec> p2(NewPage(1, 0.5, pi / 2, 0, 0, 3, 0));
  ASSERT_EQ(QorvAddPage(1, p1.get(), &db.h), 1);
  ASSERT_EQ(QorvAddPage(2, p2.get(), &db.h), 1);
  // The drawing transform is applied outside the pages, so storing undoes it first and reading
  // applies it last.
  db.h.drawTransOn = 1;
  db.h.drawTrans.scale = 3;
  db.h.drawTrans.x1 = 100;

  QorvElement arc = Arc(2, 0, 4, 0.25, 1.0, 2);
  QorvElemNode* n = db.Add(arc);
  ASSERT_NE(n, nullptr);
  QorvElement stored = db.Stored(n);
  // Drawing -> page 1 -> page 2: undo x*3+100, then (p-(5,5))/2+(1,1), then turn back 90 degrees and /0.5.
  double x = (2 - 100) / 3.0, y = 0 / 3.0;
  // With numbers: x = -98/3 = -32.667 becomes -17.833 on page 1, and y = 0 becomes -1.5. Page 2
  // then gives px = -41.667 and py = -3, so the stored centre is (-3, 41.667).
  x = (x - 5) / 2 + 1;
  y = (y - 5) / 2 + 1;
  double px = (x - 3) / 0.5, py = (y - 0) / 0.5;
  ExpectNear(stored, QE_X1, py);   // turned by -90 degrees: (x, y) -> (y, -x)
  ExpectNear(stored, QE_Y1, -px);
  // A radius takes the scales but no offsets or turns: 4/3/2/0.5 = 1.333.
  ExpectNear(stored, QE_RADIUS, 4 / 3.0 / 2 / 0.5);
  // An angle takes just the turn. The result, about -1.32, is stored negative and not brought into
  // the range 0 to 2 pi.
  ExpectNear(stored, QE_START, 0.25 - pi / 2);
  QorvElement back;
  QorvReadElement(n, 0, &back, &db.h);
  ExpectNear(back, QE_X1, 2);
  ExpectNear(back, QE_Y1, 0);
  ExpectNear(back, QE_RADIUS, 4);
  ExpectNear(back, QE_START, 0.25);
  ExpectNear(back, QE_END, 1.0);

  // A page-0 element goes through the drawing transform alone.
  QorvElemNode* l = db.Add(Line(100, 0, 106, 3));
  QorvElement ls = db.Stored(l);
  // Undoing x*3+100 takes 100 to 0 and 106 to 2, and y = 3 to 1.
  ExpectNear(ls, QE_X1, 0);
  ExpectNear(ls, QE_X2, 2);
  ExpectNear(ls, QE_Y2, 1);
  QorvReadElement(l, 0, &back, &db.h);
  ExpectNear(back, QE_X2, 106);
}

TEST(Elements, PicturesKeepTheirFirstCornerAboveAndTextsScale) {
  ElemDb db;
  std::unique_ptr<QorvPageRec> p(NewPage(0, 2, 0, 0, 0, 0, 0));
  ASSERT_EQ(QorvAddPage(1, p.get(), &db.h), 1);
  QorvElement pic = OfKind(QORV_PICTURE);
  SetPage(pic, 1);
  SetF64(pic, QE_X1, 0);
  SetF64(pic, QE_Y1, 10);
  SetF64(pic, QE_X2, 20);
  SetF64(pic, QE_Y2, 0);
  QorvElemNode* n = db.Add(pic);
  // The corners are halved in place and not reordered: the first keeps the larger y (5) and the
  // second the smaller (0).
  QorvElement s = db.Stored(n);
  ExpectNear(s, QE_X1, 0);
  ExpectNear(s, QE_Y1, 5);
  ExpectNear(s, QE_X2, 10);
  ExpectNear(s, QE_Y2, 0);

  // Static storage keeps the characters valid until db is gone, since db is declared earlier and
  // therefore destroyed later.
  static char text[] = "ABC";
  QorvRef r = QorvRefRegister(text, QORV_REF_CALLER, &db.h);
  QorvElement t = Text(4, 6, 3, r, 1);
  SetF64(t, QE_TEXT_SPACING, 1);
  QorvElemNode* tn = db.Add(t);
  QorvElement ts = db.Stored(tn);
  ExpectNear(ts, QE_TEXT_X, 2);
  // Height and spacing are lengths, so they shrink with the page just as the position does.
  ExpectNear(ts, QE_TEXT_HEIGHT, 1.5);
  ExpectNear(ts, QE_TEXT_SPACING, 0.5);
  // The element owns a copy of the text, under its own reference.
  QorvRef stored = U32(ts, QE_TEXT_REF);
  EXPECT_NE(stored, r);
  EXPECT_STREQ((const char*)QorvRefAddress(stored, &db.h), "ABC");
}

TEST(Elements, DeleteWithoutRecordingGivesTheTextBackAtOnce) {
  ElemDb db;
  static char text[] = "gone";
  QorvElement t = Text(0, 0, 3, QorvRefRegister(text, QORV_REF_CALLER, &db.h));
  QorvElemNode* n = db.Add(t);
  QorvElement out;
  QorvReadElement(n, 0, &out, &db.h);
  // The reference comes from the record read back, because the appended element holds its own and
  // not the one registered above.
  QorvRef r = U32(out, QE_TEXT_REF);
  ASSERT_NE(QorvRefAddress(r, &db.h), nullptr);
  EXPECT_EQ(QorvDeleteElement(n, &db.h), 1);
  EXPECT_EQ(QorvRefAddress(r, &db.h), nullptr);
  EXPECT_EQ(QorvGetElmNum(&db.h), 0);
  EXPECT_EQ(QorvDeleteElement(nullptr, &db.h), 0);
}

TEST(Elements, ChangeKeepsLinksAndData) {
  ElemDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  QorvElemNode* c = db.Add(Line(0, 0, 3, 0));
  ASSERT_EQ(QorvSetTag(b, 8, 77), 1);
  QorvElement l = Circle(5, 5, 1);
  // The node pointer stays the same even though a line becomes a circle, so pointers held by
  // callers, neighbour links and the tag under number 8 remain valid.
  EXPECT_EQ(QorvChangeElement(b, &l, &db.h), b);
  EXPECT_EQ(QorvReadElement(a, 1, nullptr, &db.h), b);
  EXPECT_EQ(QorvReadElement(b, 1, nullptr, &db.h), c);
  EXPECT_EQ(QorvGetTag(b, 8), 77);
  QorvElement out;
  QorvReadElement(b, 0, &out, &db.h);
  EXPECT_EQ(Kind(out), QORV_CIRCLE);
  EXPECT_EQ(QorvChangeElement(nullptr, &l, &db.h), nullptr);
}

TEST(Elements, BatchAppendsTakeTextsOver) {
  ElemDb db;
  std::vector<QorvElement> recs;
  for (int i = 0; i < 300; ++i) recs.push_back(Line(i, 0, i, 1));
  char* block = QorvGet256Mem();
  std::strcpy(block, "batch text");
  // The block is handed over with its reference. The test never frees it, and the text is later
  // found through the drawing's handle.
  recs[7] = Text(1, 1, 2, QorvRefRegister(block, QORV_REF_BLOCK256, nullptr));
  std::vector<QorvElemNode*> nodes(recs.size());
  // The node array is filled by record index, so it needs room for as many entries as there are
  // records.
  ASSERT_EQ(QorvAppendElementEx2((int)recs.size(), recs.data(), nodes.data(), &db.h), 1);
  EXPECT_EQ(QorvGetElmNum(&db.h), 300);
  EXPECT_EQ(QorvReadElement(nullptr, 299, nullptr, &db.h), nodes[299]);
  QorvElement out;
  QorvReadElement(nodes[7], 0, &out, &db.h);
  EXPECT_STREQ((const char*)QorvRefAddress(U32(out, QE_TEXT_REF), &db.h), "batch text");
  EXPECT_EQ(QorvAppendElementEx2(-1, recs.data(), nodes.data(), &db.h), 0);

  static char t2[] = "ex1";
  QorvElement one = Text(0, 0, 1, QorvRefRegister(t2, QORV_REF_CALLER, &db.h));
  QorvElemNode* n = QorvAppendElementEx1(&one, &db.h);
  ASSERT_NE(n, nullptr);
  QorvReadElement(n, 0, &out, &db.h);
  EXPECT_STREQ((const char*)QorvRefAddress(U32(out, QE_TEXT_REF), &db.h), "ex1");
  // This call answers 0 even though it empties the list, unlike QorvDeleteElement, where 1 means
  // deleted.
  EXPECT_EQ(QorvAllDeleteElement(&db.h), 0);
  EXPECT_EQ(QorvGetElmNum(&db.h), 0);
  EXPECT_EQ(QorvReadElement(nullptr, 0, nullptr, &db.h), nullptr);
}

TEST(Elements, CopyStringAndMemoryRelease) {
  ElemDb db;
  static char text[] = "copied";
  QorvElement t = Text(0, 0, 1, QorvRefRegister(text, QORV_REF_CALLER, &db.h));
  QorvElemNode* n = db.Add(t);
  QorvElement src, dst{};
  QorvReadElement(n, 0, &src, &db.h);
  // The copied text gets a reference that resolves without a drawing, so the caller has to release
  // it, as done below.
  ASSERT_EQ(QorvCopyString(&src, &dst), 1);
  QorvRef r = U32(dst, QE_TEXT_REF);
  EXPECT_STREQ((const char*)QorvRefAddress(r, nullptr), "copied");
  EXPECT_EQ(QorvRefRelease(r, nullptr), 1);
  QorvElement line = Line(0, 0, 1, 1);
  // A record without text also answers 1, so the result does not tell whether a text was copied.
  EXPECT_EQ(QorvCopyString(&line, &dst), 1);
  QorvElement copy{};
  // This copies the record as it is, text reference included, so both records name the same text.
  EXPECT_EQ(QorvMemChangeElement(&copy, &src), &copy);
  EXPECT_TRUE(SameRecord(copy, src));
  QorvSetTag(n, 1, 5);
  // The node's tags and text are released but the node can still be asked for a tag. The records
  // src and copy now hold a reference that resolves to null.
  EXPECT_EQ(QorvElemLinkMemFree(n), 1);
  EXPECT_EQ(QorvGetTag(n, 1), 0);
  EXPECT_EQ(QorvRefAddress(U32(src, QE_TEXT_REF), &db.h), nullptr);
  EXPECT_EQ(QorvElemLinkMemFree(nullptr), 0);
}

TEST(Elements, DeletingAMemberIsRefused) {
  ElemDb db;
  QorvElemNode* head = db.Add(OfKind(QORV_GROUP));
  QorvElement l = Line(0, 0, 1, 1);
  QorvElemNode* m = QorvAppendMemberElement(&l, head, &db.h);
  ASSERT_NE(m, nullptr);
  // A member has to go through its group: the direct delete answers 0 and leaves it linked, while
  // deleting the head takes it along.
  EXPECT_EQ(QorvDeleteElement(m, &db.h), 0);
  EXPECT_EQ(QorvReadFirstMember(head, nullptr, &db.h), m);
  EXPECT_EQ(QorvDeleteElement(head, &db.h), 1);  // with its members
  EXPECT_EQ(QorvGetElmNum(&db.h), 0);
}
