// Marks: element marks over the lists and member chains, and undo-record marks.
#include <gtest/gtest.h>

#include <vector>

#include "qorv_fixture.h"

using namespace qtest;

namespace {
// The access mode is set without naming a drawing, so it would carry over into the next test. The
// destructor puts it back to 0 even when an ASSERT leaves the test early, and its body runs before
// the Db base is torn down.
struct MarkDb : Db {
  ~MarkDb() { QorvSetMarkAccessMode(0); }
};
}  // namespace

// Element marks and link marks draw on the same 32 bits of the drawing's markBits, so one kind
// uses up room for the other.
TEST(Marks, BitsAreHandedOutFromTheTop) {
  MarkDb db;
  QorvMark* m1 = QorvCreateMark(&db.h);
  QorvMark* m2 = QorvCreateLinkMark(&db.h);
  ASSERT_TRUE(m1 && m2);
  EXPECT_EQ(m1->bit, 1u << 31);
  EXPECT_EQ(m2->bit, 1u << 30);
  EXPECT_EQ(m2->kind, 1);
  EXPECT_EQ(db.h.markBits, (1u << 31) | (1u << 30));
  EXPECT_EQ(QorvDestroyMark(m1), 1);
  // Bit 31 is free again while bit 30 is still held: the new mark takes the highest free bit, not
  // the next one down, 29.
  QorvMark* m3 = QorvCreateMark(&db.h);
  EXPECT_EQ(m3->bit, 1u << 31);
  std::vector<QorvMark*> more;
  // With bits 31 and 30 held by m3 and m2, these 30 marks take bits 29 down to 0, so the last one
  // has the value 1.
  for (int i = 0; i < 30; ++i) more.push_back(QorvCreateMark(&db.h));
  EXPECT_NE(more.back(), nullptr);
  EXPECT_EQ(more.back()->bit, 1u);
  EXPECT_EQ(QorvCreateMark(&db.h), nullptr);  // the 33rd
  for (QorvMark* m : more) QorvDestroyMark(m);
  QorvDestroyMark(m2);
  QorvDestroyMark(m3);
  EXPECT_EQ(db.h.markBits, 0u);
  EXPECT_EQ(QorvCreateMark(nullptr), nullptr);
  EXPECT_EQ(QorvDestroyMark(nullptr), 0);
}

TEST(Marks, SetDeleteCheckAndCount) {
  MarkDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  QorvMark* m = QorvCreateMark(&db.h);
  EXPECT_EQ(QorvSetMark(a, m), 1);
  EXPECT_EQ(QorvSetMark(a, m), 1);
  EXPECT_EQ(m->count, 1);  // set twice, counted once
  EXPECT_EQ(QorvChkMark(a, m), 1);
  EXPECT_EQ(QorvChkMark(b, m), 0);
  // Taking a mark off an element that never had it still returns 1, but the count must not drop.
  EXPECT_EQ(QorvDelMark(b, m), 1);
  EXPECT_EQ(m->count, 1);
  EXPECT_EQ(QorvSetMark(b, m), 1);
  EXPECT_EQ(QorvGetMarkNum(m), 2);
  EXPECT_EQ(QorvDelMark(a, m), 1);
  EXPECT_EQ(QorvGetMarkNum(m), 1);
  EXPECT_EQ(QorvSetMark(nullptr, m), 0);
  EXPECT_EQ(QorvSetMark(a, nullptr), 0);
  EXPECT_EQ(QorvAllMarkClear(m), 1);
  EXPECT_EQ(QorvChkMark(b, m), 0);
  EXPECT_EQ(m->count, 0);
  QorvDestroyMark(m);
}

TEST(Marks, WalksSkipOrVisitMembers) {
  MarkDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElement l = Line(0, 0, 5, 0);
  QorvElemNode* m1 = QorvAppendMemberElement(&l, g, &db.h);
  QorvElemNode* m2 = QorvAppendMemberElement(&l, g, &db.h);
  QorvElemNode* c = db.Add(Line(0, 0, 3, 0));
  QorvMark* m = QorvCreateMark(&db.h);
  // The marking order differs from the list order a, g, c on purpose: the walks must follow the
  // list. m1 stays unmarked.
  for (QorvElemNode* n : {a, m2, c, g}) QorvSetMark(n, m);
  // Element walks visit the element list only.
  EXPECT_EQ(QorvGetNextMark(nullptr, m), a);
  EXPECT_EQ(QorvGetNextMark(a, m), g);
  EXPECT_EQ(QorvGetNextMark(g, m), c);
  EXPECT_EQ(QorvGetNextMark(c, m), nullptr);
  EXPECT_EQ(QorvGetBackMark(nullptr, m), c);
  EXPECT_EQ(QorvGetBackMark(c, m), g);
  EXPECT_EQ(QorvGetBackMark(g, m), a);
  EXPECT_EQ(QorvGetBackMark(a, m), nullptr);
  // The extended walk returns members in chain order, right after their head.
  EXPECT_EQ(QorvGetExtNextMark(nullptr, m), a);
  EXPECT_EQ(QorvGetExtNextMark(a, m), g);
  EXPECT_EQ(QorvGetExtNextMark(g, m), m2);
  EXPECT_EQ(QorvGetExtNextMark(m2, m), c);
  EXPECT_EQ(QorvGetExtNextMark(c, m), nullptr);
  // The starting node need not carry the mark itself; the walk goes on from its place in the
  // chain.
  EXPECT_EQ(QorvGetExtNextMark(m1, m), m2);
  EXPECT_EQ(QorvGetMarkNum(m), 4);  // members count too
  QorvDestroyMark(m);
}

TEST(Marks, FigureDefinitionsAreClearedButNeverCountedNorWalked) {
  MarkDb db;
  QorvElement def = OfKind(QORV_FIGDEF);
  QorvElemNode* d = QorvCreateFgroupHead(&def, &db.h);
  QorvMark* m = QorvCreateMark(&db.h);
  QorvSetMark(d, m);
  // Setting the mark raises the kept count, while QorvGetMarkNum below counts again without
  // definitions and gives 0.
  EXPECT_EQ(m->count, 1);
  EXPECT_EQ(QorvGetNextMark(nullptr, m), nullptr);
  EXPECT_EQ(QorvGetMarkNum(m), 0);
  EXPECT_EQ(QorvAllMarkClear(m), 1);
  EXPECT_EQ(QorvChkMark(d, m), 0);
  QorvDestroyMark(m);
}

TEST(Marks, AccessModeTrustsTheKeptCount) {
  MarkDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  QorvMark* m = QorvCreateMark(&db.h);
  QorvSetMark(a, m);
  QorvSetMark(b, m);
  EXPECT_EQ(QorvSetMarkAccessMode(1), 1);
  // Under mode 1 the deletes leave the kept count at 2, and QorvGetMarkNum returns it as it
  // stands. Back in mode 0 it counts the marked elements still there and finds none.
  QorvDeleteElement(a, &db.h);
  QorvDeleteElement(b, &db.h);
  EXPECT_EQ(QorvGetMarkNum(m), 2);
  EXPECT_EQ(QorvSetMarkAccessMode(0), 0);
  EXPECT_EQ(QorvGetMarkNum(m), 0);
  // Bits left behind under the access mode are cleared when the bit is handed out again.
  QorvElemNode* c = db.Add(Line(0, 0, 3, 0));
  QorvSetMark(c, m);
  QorvSetMarkAccessMode(1);
  QorvDestroyMark(m);
  QorvSetMarkAccessMode(0);
  // No other mark is held, so this one gets the same top bit that c still carries. Without the
  // clearing, c would look marked from the start.
  QorvMark* again = QorvCreateMark(&db.h);
  EXPECT_EQ(QorvChkMark(c, again), 0);
  QorvDestroyMark(again);
}

TEST(Marks, UndoRecordMarksWalkTheJournal) {
  MarkDb db;
  // Undo recording has to be on before the elements are added, since the test needs one journal
  // record for each of them.
  QorvUndoFgSet(&db.h, 1);
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  QorvElemNode* c = db.Add(Line(0, 0, 3, 0));
  QorvMark* m = QorvCreateLinkMark(&db.h);
  auto* r1 = (QorvDbLink*)QorvRefAddress(db.h.undoFirst, &db.h);
  auto* r2 = (QorvDbLink*)QorvRefAddress(r1->next, &db.h);
  auto* r3 = (QorvDbLink*)QorvRefAddress(r2->next, &db.h);
  // The mark goes on the journal records, not on the elements. The walks return the element of a
  // marked record and leave the record itself in m->cursor.
  QorvSetMark(r1, m);
  QorvSetMark(r3, m);
  EXPECT_EQ(QorvChkMark(r2, m), 0);
  EXPECT_EQ(QorvGetMarkNum(m), 2);
  EXPECT_EQ(QorvGetNextMark(nullptr, m), a);
  EXPECT_EQ(m->cursor, r1);
  EXPECT_EQ(QorvGetBackMark(a, m), c);  // walks forward like the next walk
  EXPECT_EQ(QorvGetExtNextMark(c, m), nullptr);
  // Reaching the end returns null but leaves the cursor on the last record found.
  EXPECT_EQ(m->cursor, r3);
  (void)b;
  // Marked records turn their elements into a group.
  QorvElemNode* head = QorvMakeGroupExtr(m);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(QorvGetMemberNum(head, &db.h), 2);
  EXPECT_EQ(QorvReadFirstMember(head, nullptr, &db.h), a);
  EXPECT_EQ(QorvReadNextMember(a, nullptr, &db.h), c);
  EXPECT_EQ(QorvGetMarkNum(m), 0);
  QorvDestroyMark(m);
}

TEST(Marks, LinkMaskIsAndedIntoAWholeList) {
  MarkDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElement l = Line(0, 0, 5, 0);
  QorvElemNode* mem = QorvAppendMemberElement(&l, g, &db.h);
  QorvMark* m1 = QorvCreateMark(&db.h);
  QorvMark* m2 = QorvCreateMark(&db.h);
  for (QorvElemNode* n : {a, g, mem}) {
    QorvSetMark(n, m1);
    QorvSetMark(n, m2);
  }
  // m1 holds bit 31, so the mask is 0x7fffffff: it clears that bit and keeps m2's bit 30. Starting
  // at a, the call also reaches g and its member.
  EXPECT_EQ(QorvSetLinkMark(a, ~m1->bit), 1);
  for (QorvElemNode* n : {a, g, mem}) {
    EXPECT_EQ(QorvChkMark(n, m1), 0);
    EXPECT_EQ(QorvChkMark(n, m2), 1);
  }
  EXPECT_EQ(QorvSetLinkMark(nullptr, 0), 0);
  QorvDestroyMark(m1);
  QorvDestroyMark(m2);
}
