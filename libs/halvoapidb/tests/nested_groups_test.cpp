// Groups nested in groups, and figure references inside groups: the box of a group and the
// walk over its direct members at every depth, the definition a member reference draws,
// and the drawing files keeping references (and the definitions they reach) at every depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/qorvoldfiles.h"
#include "uldratest/testsupport.h"
#include "render_fixture.h"

using namespace qtest;

namespace {

// Adds to head a block nested `depth` groups deep: [c] at depth 1, [[c], d] at depth 2,
// [[[c], e], d] at depth 3; line c itself at depth 0.
void AddNested(Db& db, QorvElemNode* head, int depth) {
  if (depth == 0) {
    ASSERT_NE(db.Member(head, Line(1, 1, 2, 2)), nullptr);
    return;
  }
  QorvElemNode* g = db.Member(head, OfKind(QORV_GROUP));
  ASSERT_NE(g, nullptr);
  AddNested(db, g, depth - 1);
  if (depth >= 2) {
    ASSERT_NE(db.Member(g, Line(5.0 + depth, 5, 6.0 + depth, 6)), nullptr);
  }
}

TEST(NestedGroups, AGroupsBoxAndWalkTakeItsDirectMembersAtEveryDepth) {
  for (int depth = 0; depth <= 3; ++depth) {
    SCOPED_TRACE(depth);
    Db db;
    QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
    AddNested(db, g, depth);
    QorvElemNode* x = db.Member(g, Line(20, 30, 25, 40));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(QorvGetMemberNum(g, &db.h), 2);

    QorvRect box{};
    ASSERT_EQ(QorvCalcElemRect(&box, g, &db.h), 1);
    // A nested group adds nothing: x alone, or x with line c when c is a direct member.
    const QorvRect want = depth == 0 ? QorvRect{1, 40, 25, 1} : QorvRect{20, 40, 25, 30};
    EXPECT_EQ(box.x1, want.x1);
    EXPECT_EQ(box.y1, want.y1);
    EXPECT_EQ(box.x2, want.x2);
    EXPECT_EQ(box.y2, want.y2);

    // The next member after the first is x, whatever the first holds.
    QorvElement m;
    QorvElemNode* first = QorvReadFirstMember(g, &m, &db.h);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Kind(m), depth == 0 ? QORV_LINE : QORV_GROUP);
    EXPECT_EQ(QorvReadNextMember2(g, first, &m, &db.h), x);
    EXPECT_EQ(QorvReadNextMember2(g, x, &m, &db.h), nullptr);

    // A member appended now lands after x, the end of the whole block.
    QorvElemNode* y = db.Member(g, Line(50, 50, 60, 60));
    EXPECT_EQ(QorvReadNextMember2(g, x, &m, &db.h), y);
    ASSERT_EQ(QorvCalcElemRect(&box, g, &db.h), 1);
    EXPECT_EQ(box.x2, 60);
  }
}

// A figure definition with base point (bx, by) holding one line from the base point ten
// units to the right.
QorvElemNode* Definition(Db& db, double bx, double by) {
  QorvElement d = OfKind(QORV_FIGDEF);
  SetF64(d, 11, bx);
  SetF64(d, 19, by);
  QorvElemNode* def = QorvCreateFgroupHead(&d, &db.h);
  if (def) db.Member(def, ColouredLine(bx, by, bx + 10, by, 7));
  return def;
}

QorvElement Reference(double x, double y) {
  QorvElement r = OfKind(QORV_FIGREF);
  SetF64(r, QE_FIG_SCALE, 1);
  SetF64(r, QE_FIG_SCALE2, 1);
  SetF64(r, QE_FIG_X, x);
  SetF64(r, QE_FIG_Y, y);
  SetI16(r, QE_COLOR, -1);
  r.b[QE_LTYPE] = 255, r.b[QE_WIDTH] = 255;
  return r;
}

// The elements of the main list given, in list order, made one group (at the list's end).
QorvElemNode* GroupOf(Db& db, std::initializer_list<QorvElemNode*> nodes) {
  QorvMark* mark = QorvCreateMark(&db.h);
  for (QorvElemNode* n : nodes) QorvSetMark(n, mark);
  QorvElemNode* g = QorvMakeGroupExtr(mark);
  QorvDestroyMark(mark);
  return g;
}

// A reference to def at (x, y), inside `depth` groups (each with a line of its own after
// the block it holds); depth 0 leaves it in the main list. The outermost element is returned.
QorvElemNode* ReferenceAtDepth(Db& db, QorvElemNode* def, double x, double y, int depth, QorvElemNode** ref) {
  QorvElement r = Reference(x, y);
  QorvElemNode* inner = *ref = QorvAppendFgroup(def, &r, &db.h);
  for (int level = 1; level <= depth && inner; ++level)
    inner = GroupOf(db, {inner, db.Add(ColouredLine(100 + level, 100, 110 + level, 100, 7))});
  return inner;
}

TEST(NestedGroups, AReferenceInsideGroupsDrawsItsDefinition) {
  for (int depth = 0; depth <= 3; ++depth) {
    SCOPED_TRACE(depth);
    Paint t;
    QorvElemNode* other = Definition(t.db, 7, 7);  // listed first: the index of def is 1
    QorvElemNode* def = Definition(t.db, 0, 0);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(def, nullptr);
    QorvElemNode* ref = nullptr;
    ASSERT_NE(ReferenceAtDepth(t.db, def, 50, 60, depth, &ref), nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(QorvGetFgroupHeaderIdx(ref, &t.db.h), def);
    EXPECT_EQ(QorvGetFgroupHeaderIdx(ref, &t.db.h), def) << "and again, from what it kept";

    t.Draw();
    std::vector<std::vector<long>> lines;
    for (auto l : t.Args("Polyline")) {
      if (l.size() == 4 && (l[0] > l[2])) std::swap(l[0], l[2]), std::swap(l[1], l[3]);
      lines.push_back(l);
    }
    std::sort(lines.begin(), lines.end());
    // The definition's line placed at (50, 60) (device y = 200 - 60), and the groups' own
    // lines where they are.
    std::vector<std::vector<long>> want{{50, 140, 60, 140}};
    for (int level = 1; level <= depth; ++level) want.push_back({100 + level, 100, 110 + level, 100});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(lines, want);
  }
}

// ---- the drawing files ----------------------------------------------------------------------

struct Format {
  const char* name;
  const char* path;
  int (*save)(const char*, QorvDbHandle*, int32_t*);
  int (*load)(const char*, QorvDbHandle*, int32_t*);
  bool keepsUnreferenced;  // every definition is saved, referenced or not
};

// The references of a drawing, outermost first, with the depth of grouping they lie at.
void CollectReferences(QorvDbHandle* h, QorvElemNode* n, int depth, std::vector<std::pair<QorvElemNode*, int>>& out) {
  QorvElement e;
  QorvReadElement(n, 0, &e, h);
  if (Kind(e) == QORV_FIGREF) out.push_back({n, depth});
  if (Kind(e) != QORV_GROUP) return;
  for (QorvElemNode* m = QorvReadFirstMember(n, nullptr, h); m; m = QorvReadNextMember2(n, m, nullptr, h))
    CollectReferences(h, m, depth + 1, out);
}

std::vector<std::pair<QorvElemNode*, int>> References(QorvDbHandle* h) {
  std::vector<std::pair<QorvElemNode*, int>> out;
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, nullptr, h); n; n = QorvReadElement(n, 1, nullptr, h))
    CollectReferences(h, n, 0, out);
  return out;
}

int Definitions(QorvDbHandle* h) {
  int n = 0;
  for (QorvElemNode* d = QorvReadFgroupElement(nullptr, 0, nullptr, h); d; d = QorvReadFgroupElement(d, 1, nullptr, h))
    ++n;
  return n;
}

TEST(NestedGroups, DrawingFilesKeepReferencesAndTheirDefinitionsAtEveryDepth) {
  const Format formats[] = {
      {"RZX", "C:\\refs.rzx", QorvSaveFileOfRZX, QorvLoadFileOfRZX, false},
      {"RZU", "C:\\refs.otcf", QorvSaveFileOfRZU, QorvLoadFileOfRZU, true},
      {"RZ2", "C:\\refs.rz2", QorvSaveFileOfRZ2, QorvLoadFileOfRZ2, false},
  };
  plat::test::TempSuite suite;
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    {
      Db db;
      // Four definitions told apart by their base points; the last one is referenced by
      // nothing, and each of the others only at its own depth.
      QorvElemNode* defs[4];
      for (int i = 0; i < 4; ++i) ASSERT_NE(defs[i] = Definition(db, i + 1, 2 * (i + 1)), nullptr);
      for (int depth = 0; depth <= 2; ++depth) {
        QorvElemNode* ref = nullptr;
        ASSERT_NE(ReferenceAtDepth(db, defs[depth], 10.0 * (depth + 1), 20.0 * (depth + 1), depth, &ref), nullptr);
      }
      int32_t st = 0;
      ASSERT_EQ(f.save(f.path, &db.h, &st), 1) << st;
    }
    Db back;
    int32_t st = 0;
    ASSERT_EQ(f.load(f.path, &back.h, &st), 1);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Definitions(&back.h), f.keepsUnreferenced ? 4 : 3);
    auto refs = References(&back.h);
    ASSERT_EQ(refs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      auto [n, depth] = refs[(size_t)i];
      EXPECT_EQ(depth, i);
      QorvElement r;
      QorvReadElement(n, 0, &r, &back.h);
      EXPECT_EQ(F64(r, QE_FIG_X), 10.0 * (depth + 1));
      EXPECT_EQ(F64(r, QE_FIG_Y), 20.0 * (depth + 1));
      EXPECT_EQ(F64(r, QE_FIG_SCALE), 1);
      EXPECT_EQ(F64(r, QE_FIG_ANGLE), 0);
      QorvElemNode* def = QorvGetFgroupHeaderIdx(n, &back.h);
      ASSERT_NE(def, nullptr);
      QorvElement d;
      QorvReadFgroupElement(def, 0, &d, &back.h);
      EXPECT_EQ(Kind(d), QORV_FIGDEF);
      EXPECT_EQ(F64(d, 11), depth + 1.0) << "the definition it was saved with";
      EXPECT_EQ(F64(d, 19), 2.0 * (depth + 1));
      EXPECT_EQ(QorvGetMemberNum(def, &back.h), 1);
    }
  }
}

}  // namespace
