// The undo journal, stepped through by the test as the outside CAD program does it: it
// reads the records through the handle, applies the primitives and moves the position.
#include <gtest/gtest.h>

#include <vector>

#include "qorv_fixture.h"

using namespace qtest;

namespace {
// Switches recording on at construction, so the edits of a test land in the journal unless the
// test switches it off. undoPos refers to the last record still in force and is 0 when everything
// is taken back; undoFirst refers to the oldest record. A record with key 1 closes a step, so a
// step runs from just after one such record to the next.
struct UndoDb : Db {
  UndoDb() { QorvUndoFgSet(&h, 1); }
  QorvDbLink* Rec(QorvRef r) { return (QorvDbLink*)QorvRefAddress(r, &h); }
  QorvElemNode* Node(QorvRef r) { return (QorvElemNode*)QorvRefAddress(r, &h); }
  QorvElemNode* Node(int32_t r) { return Node((QorvRef)r); }

  // Takes back the step that ends at the position.
  void Undo() {
    // ASSERT_NE leaves only this helper when it fails; the calling test runs on.
    QorvDbLink* r = Rec(h.undoPos);
    ASSERT_NE(r, nullptr);
    // The body runs before the test because the record at the position may itself carry key 1.
    // With records A(1), B, C(1) and the position at C, C and B are taken back and the loop stops
    // at A, which closes the step before.
    do {
      QorvElemNode* e = Node(r->data);
      // Each record gets the inverse primitive: an append (300) is unlinked, a delete (301) is
      // linked in again at the place given by v[0], and a member append (304) is removed from the
      // group in v[5].
      switch (r->type) {
        case 300: QorvUndoDelElement(e, &h); break;
        case 301: QorvUndoAddElement(e, &h, 1, Node(r->v[0])); break;
        // The primitive exchanges the contents of the two nodes, so the same call serves Undo and
        // Redo.
        case 302: QorvUndoChgElement(e, Node(r->v[4])); break;
        case 304: QorvUndoDelMemberElement(e, 0, 1, 0, Node(r->v[5])); break;
      }
      // The position moves with each record, so it ends at the closing record of the step before,
      // or at 0 when the oldest record is taken back.
      h.undoPos = r->prev;
      r = Rec(r->prev);
    } while (r && r->key != 1);
  }

  // Repeats the step after the position.
  void Redo() {
    // Without a position everything has been taken back, so repeating starts at the oldest record
    // instead of the one after the position.
    QorvDbLink* r = h.undoPos ? Rec(Rec(h.undoPos)->next) : Rec(h.undoFirst);
    ASSERT_NE(r, nullptr);
    for (;;) {
      QorvElemNode* e = Node(r->data);
      switch (r->type) {
        case 300: QorvUndoAddElement(e, &h, 1, Node(r->v[0])); break;
        case 301: QorvUndoDelElement(e, &h); break;
        case 302: QorvUndoChgElement(e, Node(r->v[4])); break;
        // v[2] is the predecessor in the member chain; for a first member that is the group
        // itself, as ListPrimitives shows.
        case 304: QorvUndoAddMemberElement(e, Node(r->v[2]), 1, 0, Node(r->v[5])); break;
      }
      // Set after the record is applied, so that a following Undo starts with this record.
      h.undoPos = QorvRefOf(r, &h);
      // A step not yet closed has no record with key 1, so the end of the journal must stop the
      // loop too.
      if (r->key == 1 || !r->next) break;
      r = Rec(r->next);
    }
  }

  // Walks the top-level list in drawing order. The test lines start at 0,0 and differ in their end
  // x, so this value identifies each line and shows its place.
  std::vector<double> Xs() {
    std::vector<double> xs;
    QorvElement out;
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, &out, &h); n; n = QorvReadElement(n, 1, &out, &h))
      xs.push_back(F64(out, QE_X2));
    return xs;
  }
};
using V = std::vector<double>;
}  // namespace

TEST(Undo, RecordingSwitchAndTheUndoRedoTests) {
  UndoDb db;
  EXPECT_EQ(QorvUndoFgGet(&db.h), 1);
  EXPECT_EQ(QorvIsRedo(&db.h), 0);
  EXPECT_EQ(QorvIsUndo(&db.h), 0);
  // No pass is made here: an open step can be taken back as well.
  db.Add(Line(0, 0, 1, 0));
  EXPECT_EQ(QorvIsUndo(&db.h), 1);
  EXPECT_EQ(QorvIsRedo(&db.h), 0);
  db.Undo();
  EXPECT_EQ(db.h.undoPos, 0u);
  EXPECT_EQ(QorvIsUndo(&db.h), 0);
  EXPECT_EQ(QorvIsRedo(&db.h), 1);
  EXPECT_EQ(QorvUndoFgSet(nullptr, 1), 0);
  EXPECT_EQ(QorvUndoFgGet(nullptr), 0);
}

TEST(Undo, StepsAreTakenBackAndRepeatedByTheCaller) {
  UndoDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvMakUndoPass(&db.h);
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  // The second step holds two records, the append of b and the change of a, so one Undo must
  // reverse both, the change first.
  QorvElement changed = Line(0, 0, 10, 0);
  ASSERT_EQ(QorvChangeElement(a, &changed, &db.h), a);
  QorvMakUndoPass(&db.h);
  ASSERT_EQ(QorvDeleteElement(b, &db.h), 1);
  QorvMakUndoPass(&db.h);
  EXPECT_EQ(db.Xs(), V({10}));

  db.Undo();  // the delete
  EXPECT_EQ(db.Xs(), V({10, 2}));
  db.Undo();  // the change and the append of b
  EXPECT_EQ(db.Xs(), V({1}));
  EXPECT_EQ(QorvGetElmNum(&db.h), 1);
  db.Redo();
  EXPECT_EQ(db.Xs(), V({10, 2}));
  db.Undo();
  db.Undo();  // the first append
  EXPECT_EQ(db.Xs(), V({}));
  EXPECT_EQ(QorvGetElmNum(&db.h), 0);
  // Three steps are repeated: the append of a, then b with the change, then the delete, which
  // leaves only the line ending at 10.
  db.Redo();
  db.Redo();
  db.Redo();
  EXPECT_EQ(db.Xs(), V({10}));
  EXPECT_EQ(QorvIsRedo(&db.h), 0);

  // A new edit after taking one back drops what could have been repeated.
  db.Undo();
  EXPECT_EQ(QorvIsRedo(&db.h), 1);
  db.Add(Line(0, 0, 3, 0));
  EXPECT_EQ(QorvIsRedo(&db.h), 0);
  EXPECT_EQ(db.Xs(), V({10, 2, 3}));
}

TEST(Undo, MemberAppendsAreTakenBackInTheirChain) {
  UndoDb db;
  // The group and m1 share the first step, so the Undo below takes back m2 alone.
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElement l1 = Line(0, 0, 1, 0), l2 = Line(0, 0, 2, 0);
  QorvElemNode* m1 = QorvAppendMemberElement(&l1, g, &db.h);
  QorvMakUndoPass(&db.h);
  QorvElemNode* m2 = QorvAppendMemberElement(&l2, g, &db.h);
  QorvMakUndoPass(&db.h);
  EXPECT_EQ(QorvGetMemberNum(g, &db.h), 2);
  db.Undo();
  EXPECT_EQ(QorvGetMemberNum(g, &db.h), 1);
  EXPECT_EQ(QorvReadNextMember(m1, nullptr, &db.h), nullptr);
  db.Redo();
  EXPECT_EQ(QorvGetMemberNum(g, &db.h), 2);
  // Comparing node addresses proves that the same node is linked in again, not a copy.
  EXPECT_EQ(QorvReadNextMember(m1, nullptr, &db.h), m2);
}

TEST(Undo, DeletedGroupComesBackWithItsMembers) {
  UndoDb db;
  QorvElemNode* first = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElement l = Line(0, 0, 5, 0);
  QorvElemNode* m = QorvAppendMemberElement(&l, g, &db.h);
  QorvElemNode* last = db.Add(Line(0, 0, 3, 0));
  QorvMakUndoPass(&db.h);
  ASSERT_EQ(QorvDeleteElement(g, &db.h), 1);
  QorvMakUndoPass(&db.h);
  EXPECT_EQ(QorvGetElmNum(&db.h), 2);
  db.Undo();
  // Members are not in this count: first, g and last make 3, though the group holds m.
  EXPECT_EQ(QorvGetElmNum(&db.h), 3);
  EXPECT_EQ(QorvReadElement(first, 1, nullptr, &db.h), g);
  EXPECT_EQ(QorvReadElement(g, 1, nullptr, &db.h), last);
  EXPECT_EQ(QorvReadFirstMember(g, nullptr, &db.h), m);
}

TEST(Undo, CheckKeepsOnlyTheLastSteps) {
  UndoDb db;
  for (int i = 1; i <= 4; ++i) {
    db.Add(Line(0, 0, i, 0));
    db.Add(Line(0, 0, i + 0.5, 0));
    QorvMakUndoPass(&db.h);
  }
  // Counts the whole journal from the oldest record, including records after the position that
  // wait to be repeated.
  auto records = [&] {
    int n = 0;
    for (QorvDbLink* r = db.Rec(db.h.undoFirst); r; r = db.Rec(r->next)) ++n;
    return n;
  };
  EXPECT_EQ(records(), 8);
  EXPECT_EQ(QorvCheckUndo(0, 0, &db.h), 0);
  // Four steps of two records make 8; keeping three drops the oldest step and leaves 6.
  EXPECT_EQ(QorvCheckUndo(3, 0, &db.h), 1);
  EXPECT_EQ(records(), 6);
  EXPECT_EQ(QorvCheckUndo(1, 0, &db.h), 1);
  EXPECT_EQ(records(), 2);  // the step that ends at the position
  // The oldest record kept must have no predecessor, or Undo would walk on into released records.
  EXPECT_EQ(db.Rec(db.h.undoFirst)->prev, 0u);
  db.Undo();
  EXPECT_EQ(QorvIsUndo(&db.h), 0);
  // Dropping steps does not touch the drawing: of the 8 lines only the two of the last step were
  // taken back.
  EXPECT_EQ(QorvGetElmNum(&db.h), 6);
  EXPECT_EQ(QorvCheckUndo(1, 0, &db.h), 1);  // without a position nothing happens
  EXPECT_EQ(records(), 2);
}

TEST(Undo, ClearingWithoutAPositionReleasesUndoneAppendsAndKeepsUndoneDeletes) {
  UndoDb db;
  // The line is added unrecorded, so the journal starts with its delete and no Undo can remove it.
  QorvUndoFgSet(&db.h, 0);
  QorvElemNode* keep = db.Add(Line(0, 0, 1, 0));
  QorvUndoFgSet(&db.h, 1);
  ASSERT_EQ(QorvDeleteElement(keep, &db.h), 1);
  QorvMakUndoPass(&db.h);
  static char text[] = "appended";
  QorvElement t = Text(0, 0, 1, QorvRefRegister(text, QORV_REF_CALLER, &db.h));
  QorvElemNode* added = db.Add(t);
  QorvElement out;
  QorvReadElement(added, 0, &out, &db.h);
  // Read back from the stored element, so the check after clearing follows the reference the
  // drawing really held.
  QorvRef textRef = U32(out, QE_TEXT_REF);
  QorvMakUndoPass(&db.h);
  EXPECT_EQ(QorvGetElmNum(&db.h), 1);
  db.Undo();
  db.Undo();
  EXPECT_EQ(db.h.undoPos, 0u);
  EXPECT_EQ(db.Xs(), V({1}));
  EXPECT_EQ(QorvClearUndoElement(&db.h), 1);
  EXPECT_EQ(db.h.undoFirst, 0u);
  EXPECT_EQ(db.h.undoPos, 0u);
  EXPECT_EQ(QorvUndoFgGet(&db.h), 1);
  EXPECT_EQ(QorvRefAddress(textRef, &db.h), nullptr);  // the undone append is gone
  EXPECT_EQ(db.Xs(), V({1}));                           // the undone delete stays
  EXPECT_EQ(QorvReadElement(nullptr, 0, nullptr, &db.h), keep);
  EXPECT_EQ(QorvClearUndoElement(&db.h), 1);
}

TEST(Undo, ClearingKeepsWhatIsInTheDrawing) {
  UndoDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 0));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 0));
  QorvElement c = Line(0, 0, 7, 0);
  // The change and the delete are still in force when the journal is cleared, so the new contents
  // stay and the deleted node b goes.
  QorvChangeElement(a, &c, &db.h);
  QorvDeleteElement(b, &db.h);
  EXPECT_EQ(QorvClearUndoElement(&db.h), 1);
  EXPECT_EQ(db.Xs(), V({7}));
  EXPECT_EQ(QorvReadElement(nullptr, 0, nullptr, &db.h), a);
  EXPECT_EQ(QorvRefOf(b, &db.h), 0u);  // released with the journal
}

TEST(Undo, ListPrimitives) {
  UndoDb db;
  // With recording off the primitives are checked on the lists alone.
  QorvUndoFgSet(&db.h, 0);
  QorvElemNode* only = db.Add(Line(0, 0, 1, 0));
  EXPECT_EQ(QorvUndoDelElement(only, &db.h), 1);
  EXPECT_EQ(QorvGetElmNum(&db.h), 0);
  EXPECT_EQ(db.h.firstElem, 0u);
  EXPECT_EQ(db.h.lastElem, 0u);
  QorvElemNode* other = db.Add(Line(0, 0, 2, 0));
  EXPECT_EQ(QorvUndoAddElement(only, &db.h, 1, nullptr), 1);  // first
  EXPECT_EQ(QorvReadElement(nullptr, 0, nullptr, &db.h), only);
  // A null node with step 1 gives the second element, which shows the order of the two.
  EXPECT_EQ(QorvReadElement(nullptr, 1, nullptr, &db.h), other);
  EXPECT_EQ(QorvUndoDelElement(only, &db.h), 1);
  EXPECT_EQ(QorvUndoAddElement(only, &db.h, 2, nullptr), 1);  // at the end
  EXPECT_EQ(QorvReadElement(nullptr, 1, nullptr, &db.h), only);
  EXPECT_EQ(QorvUndoAddElement(nullptr, &db.h, 1, nullptr), 1);

  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElement l = Line(0, 0, 3, 0);
  QorvElemNode* m = QorvAppendMemberElement(&l, g, &db.h);
  // A group member is refused by the primitive for the top-level list.
  EXPECT_EQ(QorvUndoDelElement(m, &db.h), 0);
  EXPECT_EQ(QorvUndoDelMemberElement(m, 0, 0, 0, g), 0);  // switch off
  EXPECT_EQ(QorvUndoDelMemberElement(m, 0, 1, 0, g), 1);
  EXPECT_EQ(QorvGetMemberNum(g, &db.h), 0);
  EXPECT_EQ(QorvReadFirstMember(g, nullptr, &db.h), nullptr);
  EXPECT_EQ(QorvUndoAddMemberElement(m, nullptr, 1, 0, g), 1);  // no predecessor: nothing
  EXPECT_EQ(QorvUndoAddMemberElement(m, g, 1, 0, g), 1);
  EXPECT_EQ(QorvReadFirstMember(g, nullptr, &db.h), m);
  EXPECT_EQ(QorvGetMemberNum(g, &db.h), 1);

  QorvElemNode* x = db.Add(Line(0, 0, 8, 0));
  QorvElemNode* y = db.Add(Circle(1, 1, 9));
  // The tag is set on x only, so it shows which way the attached data moves in the exchange.
  QorvSetTag(x, 8, 1);
  QorvElement bx, by;
  QorvReadElement(x, 0, &bx, &db.h);
  QorvReadElement(y, 0, &by, &db.h);
  EXPECT_EQ(QorvUndoChgElement(x, y), 1);
  QorvElement ax;
  QorvReadElement(x, 0, &ax, &db.h);
  EXPECT_TRUE(SameRecord(ax, by));
  EXPECT_EQ(QorvGetTag(y, 8), 1);  // the data went with the contents
  EXPECT_EQ(QorvReadElement(x, 1, nullptr, &db.h), y);  // the links stayed
  // A second exchange restores both nodes, which is what lets Undo and Redo share the call.
  EXPECT_EQ(QorvUndoChgElement(x, y), 1);
  QorvReadElement(x, 0, &ax, &db.h);
  EXPECT_TRUE(SameRecord(ax, bx));
  EXPECT_EQ(QorvGetTag(x, 8), 1);
}
