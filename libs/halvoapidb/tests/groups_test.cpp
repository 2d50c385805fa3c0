// Groups, figures, tags and attached data.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qorv_fixture.h"

using namespace qtest;

// The tree is outer{a, b{c, d}}, stored as one chain in depth-first order: a, b, c, d.
// QorvReadNextMember walks that chain and so enters nested groups, while QorvReadNextMember2 stays
// on one level. Appending must keep each subtree contiguous, or both walks would return members of
// the wrong group.
TEST(Groups, NestedChainsReadInOrderAndNewMembersLandAfterTheSubtree) {
  Db db;
  QorvElemNode* outer = db.Add(OfKind(QORV_GROUP));
  QorvElemNode* a = db.Member(outer, Line(0, 0, 1, 0));
  QorvElemNode* b = db.Member(outer, OfKind(QORV_GROUP));
  QorvElemNode* c = db.Member(b, Line(0, 0, 2, 0));
  QorvElemNode* d = db.Member(b, Line(0, 0, 3, 0));
  ASSERT_TRUE(a && b && c && d);
  // Counts cover direct members: a and b for the outer group, although its subtree holds four
  // nodes.
  EXPECT_EQ(QorvGetMemberNum(outer, &db.h), 2);
  EXPECT_EQ(QorvGetMemberNum(b, &db.h), 2);
  EXPECT_EQ(QorvGetElmNum(&db.h), 1);  // members are not in the element list

  QorvElement out;
  EXPECT_EQ(QorvReadFirstMember(outer, &out, &db.h), a);
  EXPECT_EQ(F64(out, QE_X2), 1.0);
  EXPECT_EQ(QorvReadNextMember(a, nullptr, &db.h), b);
  // Stepping on from an inner head goes down to its first member. The walk ends after d because
  // nothing follows the outer subtree yet.
  EXPECT_EQ(QorvReadNextMember(b, nullptr, &db.h), c);
  EXPECT_EQ(QorvReadNextMember(c, nullptr, &db.h), d);
  EXPECT_EQ(QorvReadNextMember(d, nullptr, &db.h), nullptr);
  EXPECT_EQ(Hv_QorvReadNextMember(outer, nullptr, &db.h), a);
  EXPECT_EQ(Hv_QorvReadFirstMember(outer, nullptr, &db.h), a);

  // The second argument is the member to continue after; null or the head itself means start at
  // the first member. After b the result is null, although c and d follow b in the chain, because
  // they belong to the inner group.
  EXPECT_EQ(QorvReadNextMember2(outer, nullptr, nullptr, &db.h), a);
  EXPECT_EQ(QorvReadNextMember2(outer, outer, nullptr, &db.h), a);
  EXPECT_EQ(QorvReadNextMember2(outer, a, nullptr, &db.h), b);
  EXPECT_EQ(QorvReadNextMember2(outer, b, nullptr, &db.h), nullptr);
  EXPECT_EQ(QorvReadNextMember2(b, nullptr, nullptr, &db.h), c);
  EXPECT_EQ(QorvReadNextMember2(b, c, nullptr, &db.h), d);

  // The new member goes behind the whole subtree of b, so the chain becomes a, b, c, d, e. Linking
  // it directly behind b would put it among the inner members.
  QorvElemNode* e = db.Member(outer, Line(0, 0, 4, 0));
  EXPECT_EQ(QorvReadNextMember(d, nullptr, &db.h), e);
  EXPECT_EQ(QorvReadNextMember2(outer, b, nullptr, &db.h), e);
  EXPECT_EQ(QorvGetMemberNum(outer, &db.h), 3);

  // A member appended to the inner group after the outer one grew stays inside it.
  QorvElemNode* f = db.Member(b, Line(0, 0, 5, 0));
  // The chain is now a, b, c, d, f, e: f joins the inner group, and the level walk of the outer
  // group still steps from b to e.
  EXPECT_EQ(QorvReadNextMember(d, nullptr, &db.h), f);
  EXPECT_EQ(QorvReadNextMember(f, nullptr, &db.h), e);
  EXPECT_EQ(QorvReadNextMember2(outer, b, nullptr, &db.h), e);
}

TEST(Groups, MemberAppendChecksTheHeadKind) {
  Db db;
  QorvElemNode* line = db.Add(Line(0, 0, 1, 1));
  QorvElement l = Line(0, 0, 2, 2);
  // A plain line cannot be a head, so both append calls return null for it.
  EXPECT_EQ(QorvAppendMemberElement(&l, line, &db.h), nullptr);
  EXPECT_EQ(QorvAppendMemberElementExt(&l, line, &db.h, nullptr), nullptr);
  QorvElemNode* g22 = db.Add(OfKind(QORV_GROUP22));
  EXPECT_NE(QorvAppendMemberElement(&l, g22, &db.h), nullptr);
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElemNode* m1 = QorvAppendMemberElementExt(&l, g, &db.h, nullptr);
  // Passing the member appended last gives the same result as passing null: m2 follows m1 and both
  // are counted.
  QorvElemNode* m2 = QorvAppendMemberElementExt(&l, g, &db.h, m1);
  EXPECT_EQ(QorvReadNextMember(m1, nullptr, &db.h), m2);
  EXPECT_EQ(QorvGetMemberNum(g, &db.h), 2);
}

TEST(Groups, DrawGroupsAndBatchGroups) {
  Db db;
  QorvElemNode* owner = db.Add(Line(0, 0, 1, 1));
  QorvElement dg = OfKind(QORV_DRAWGROUP);
  // A draw group hangs on an existing element, here a line, which an ordinary group append would
  // refuse as head.
  QorvElemNode* head = QorvAppendDrawGroup(owner, &dg, &db.h);
  ASSERT_NE(head, nullptr);
  QorvElement l = Line(0, 0, 1, 0);
  // Here it is the record that must be of the draw group kind; for the member append below it is
  // the head.
  EXPECT_EQ(QorvAppendDrawGroup(owner, &l, &db.h), nullptr);
  QorvElemNode* m = QorvAppendDrawGroupMember(head, nullptr, &l, &db.h);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(QorvReadFirstMember(head, nullptr, &db.h), m);
  EXPECT_EQ(QorvAppendDrawGroupMember(owner, nullptr, &l, &db.h), nullptr);

  std::vector<QorvElement> recs = {Line(0, 0, 1, 0), Line(0, 0, 2, 0), Line(0, 0, 3, 0)};
  std::vector<QorvElemNode*> nodes(3);
  // One call creates the head and its members, and fills nodes in record order, so nodes[i]
  // belongs to recs[i].
  QorvElemNode* g = QorvAppendElementEx3(3, recs.data(), nodes.data(), &db.h);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(QorvGetMemberNum(g, &db.h), 3);
  EXPECT_EQ(QorvReadFirstMember(g, nullptr, &db.h), nodes[0]);
  EXPECT_EQ(QorvReadNextMember2(g, nodes[1], nullptr, &db.h), nodes[2]);
  EXPECT_EQ(QorvReadNextMember2(g, nodes[2], nullptr, &db.h), nullptr);
  // Positions count from 0 when the start is null. The owner is at 0 and the new group at 2, so
  // the draw group made in between takes one position, and the batch members take none before
  // their head.
  EXPECT_EQ(QorvReadElement(nullptr, 2, nullptr, &db.h), g);
}

TEST(Groups, MarkedElementsBecomeAGroupInListOrder) {
  Db db;
  std::vector<QorvElemNode*> n;
  for (int i = 0; i < 6; ++i) n.push_back(db.Add(Line(0, 0, i, 0)));
  QorvMark* mark = QorvCreateMark(&db.h);
  ASSERT_NE(mark, nullptr);
  // Marked as 4, 1, 2 on purpose, so that the checks below can tell list order from marking order.
  QorvSetMark(n[4], mark);
  QorvSetMark(n[1], mark);
  QorvSetMark(n[2], mark);
  EXPECT_EQ(mark->count, 3);
  QorvElemNode* head = QorvMakeGroupExtr(mark);
  ASSERT_NE(head, nullptr);
  // Three lines leave the element list and one head joins it, which leaves four entries.
  EXPECT_EQ(QorvGetElmNum(&db.h), 6 - 3 + 1);
  EXPECT_EQ(QorvGetMemberNum(head, &db.h), 3);
  EXPECT_EQ(QorvReadFirstMember(head, nullptr, &db.h), n[1]);
  EXPECT_EQ(QorvReadNextMember(n[1], nullptr, &db.h), n[2]);
  EXPECT_EQ(QorvReadNextMember(n[2], nullptr, &db.h), n[4]);
  EXPECT_EQ(QorvReadNextMember(n[4], nullptr, &db.h), nullptr);
  // Grouping empties the mark, so it no longer refers to nodes that have become members.
  EXPECT_EQ(QorvChkMark(n[1], mark), 0);
  EXPECT_EQ(mark->count, 0);
  // The list is now n[0], n[3], n[5], head: the group goes to the end, not to the place of its
  // first member.
  EXPECT_EQ(QorvReadElement(nullptr, 0, nullptr, &db.h), n[0]);
  EXPECT_EQ(QorvReadElement(nullptr, 1, nullptr, &db.h), n[3]);
  EXPECT_EQ(QorvReadElement(nullptr, 3, nullptr, &db.h), head);
  QorvDestroyMark(mark);
  // A zeroed mark has no elements to group, and the call returns null.
  QorvMark none{};
  EXPECT_EQ(QorvMakeGroupExtr(&none), nullptr);
}

TEST(Figures, DefinitionsReferencesAndTheirWalks) {
  Db db;
  QorvElement def = OfKind(QORV_FIGDEF);
  QorvElemNode* d0 = QorvCreateFgroupHead(&def, &db.h);
  QorvElemNode* d1 = QorvCreateFgroupHead(&def, &db.h);
  QorvElemNode* d2 = QorvCreateFgroupHead(&def, &db.h);
  ASSERT_TRUE(d0 && d1 && d2);
  QorvElement l = Line(0, 0, 1, 0);
  EXPECT_EQ(QorvCreateFgroupHead(&l, &db.h), nullptr);
  // Definitions are kept in a list of their own, so three of them leave the element count at 0.
  EXPECT_EQ(QorvGetFgrpElmNum(&db.h), 3);
  EXPECT_EQ(QorvGetElmNum(&db.h), 0);
  EXPECT_EQ(QorvReadFgroupElement(nullptr, 0, nullptr, &db.h), d0);
  EXPECT_EQ(QorvReadFgroupElement(nullptr, -1, nullptr, &db.h), d1);  // second-to-last
  // With a start node the index is relative to it: two steps from d0 reach d2.
  EXPECT_EQ(QorvReadFgroupElement(d0, 2, nullptr, &db.h), d2);

  // Members of a definition keep their own coordinates on reads, even on a transformed drawing.
  db.h.drawTransOn = 1;
  // With scale 1, x0 at 0 and x1 at 50, an x of 0 passed to the append is stored as 0 - 50 = -50.
  db.h.drawTrans.scale = 1;
  db.h.drawTrans.x0 = 0;
  db.h.drawTrans.x1 = 50;
  QorvElemNode* shape = QorvAppendMemberElement(&l, d1, &db.h);
  ASSERT_NE(shape, nullptr);
  QorvElement out;
  QorvReadFirstMember(d1, &out, &db.h);
  EXPECT_EQ(F64(out, QE_X1), -50.0);  // written through the transform, read without it
  db.h.drawTransOn = 0;

  QorvElement ref = OfKind(QORV_FIGREF);
  SetF64(ref, QE_FIG_SCALE, 1);
  SetF64(ref, QE_FIG_X, 7);
  // The reference goes into the element list and remembers its definition, which
  // QorvGetFgroupHeaderIdx returns.
  QorvElemNode* r = QorvAppendFgroup(d2, &ref, &db.h);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(QorvGetElmNum(&db.h), 1);
  EXPECT_EQ(QorvGetFgroupHeaderIdx(r, &db.h), d2);
  // Both arguments are checked: the record must be a figure reference, and the first node must be
  // a definition, not another reference.
  EXPECT_EQ(QorvAppendFgroup(d2, &l, &db.h), nullptr);
  EXPECT_EQ(QorvAppendFgroup(r, &ref, &db.h), nullptr);
  QorvElemNode* r2 = QorvInsertFgroup(r, d0, &ref, &db.h);
  ASSERT_NE(r2, nullptr);
  EXPECT_EQ(QorvReadElement(r, 1, nullptr, &db.h), r2);
  EXPECT_EQ(QorvGetFgroupHeaderIdx(r2, &db.h), d0);
  EXPECT_EQ(QorvInsertFgroup(shape, d0, &ref, &db.h), nullptr);  // after a member: refused
}

TEST(Tags, TagsTextsAndUserData) {
  Db db;
  QorvElemNode* e = db.Add(Line(0, 0, 1, 1));
  EXPECT_EQ(QorvGetTag(e, 8), 0);
  EXPECT_EQ(QorvSetTag(e, 8, 42), 1);
  EXPECT_EQ(QorvGetTag(e, 8), 42);
  // Reading with type 0 also finds the tag that was set under type 8.
  EXPECT_EQ(QorvGetTag(e, 0), 42);
  // Setting 0 succeeds and leaves the element reading as untagged.
  EXPECT_EQ(QorvSetTag(e, 8, 0), 1);
  EXPECT_EQ(QorvGetTag(e, 8), 0);
  EXPECT_EQ(QorvSetTag(nullptr, 8, 1), 0);

  char buf[300];
  // The buffer becomes an empty string even when there is no text, so a caller may use it without
  // testing the result.
  EXPECT_EQ(QorvGetTagString(e, buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(QorvSetTagString(e, "配管"), 1);
  EXPECT_EQ(QorvGetTagString(e, buf), 1);
  EXPECT_STREQ(buf, "配管");
  // The limit is 255 bytes plus the terminator. A text of 256 is refused and the earlier one stays
  // in place.
  std::string tooLong(256, 'x');
  EXPECT_EQ(QorvSetTagString(e, tooLong.c_str()), 0);
  EXPECT_EQ(QorvGetTagString(e, buf), 1);
  EXPECT_STREQ(buf, "配管");
  std::string longest(255, 'y');
  EXPECT_EQ(QorvSetTagString(e, longest.c_str()), 1);
  EXPECT_EQ(QorvGetTagString(e, buf), 1);
  EXPECT_EQ(std::string(buf), longest);
  // Null removes the text, and the next read returns 0.
  EXPECT_EQ(QorvSetTagString(e, nullptr), 1);
  EXPECT_EQ(QorvGetTagString(e, buf), 0);

  uint8_t data[256], back[256];
  for (int i = 0; i < 256; ++i) data[i] = (uint8_t)i;
  EXPECT_EQ(QorvGet256UserData(e, back), 0);
  EXPECT_EQ(QorvSet256UserData(e, data), 1);
  EXPECT_EQ(QorvGet256UserData(e, back), 1);
  EXPECT_EQ(std::memcmp(back, data, 256), 0);
  EXPECT_EQ(QorvSet256UserData(e, nullptr), 1);
  // A failed read still clears the buffer: back[5] held 5 from the read before and is now 0.
  EXPECT_EQ(QorvGet256UserData(e, back), 0);
  EXPECT_EQ(back[5], 0);
}

TEST(Tags, ExtraDataByTypeAndNumber) {
  Db db;
  QorvElemNode* e = db.Add(Line(0, 0, 1, 1));
  int len = -1;
  int32_t v = 1234;
  EXPECT_EQ(QorvSetExtrData(e, 6, 0, 4, &v), 0);  // not a data type
  EXPECT_EQ(QorvGetExtrData(e, 6, 0, &len, nullptr), 0);
  // The return value does not tell a stored block from a refused one, so the read that follows is
  // the real check.
  EXPECT_EQ(QorvSetExtrData(e, 1, 3, 4, &v), 0);  // stored, and 0 as it has always been
  int32_t got = 0;
  EXPECT_EQ(QorvGetExtrData(e, 1, 3, &len, &got), 1);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(got, 1234);
  // Type and number together form the key, so number 4 finds nothing although number 3 is stored.
  EXPECT_EQ(QorvGetExtrData(e, 1, 4, &len, &got), 0);

  // Type 36 is the tag text under another name: the given length of 0 does not matter, the read
  // reports 256 rather than the 8 characters stored, and QorvGetTagString sees the same text.
  EXPECT_EQ(QorvSetExtrData(e, 36, 9, 0, "tag text"), 0);
  char text[300] = {};
  EXPECT_EQ(QorvGetExtrData(e, 36, 77, &len, text), 1);  // the number is not used for type 36
  EXPECT_STREQ(text, "tag text");
  EXPECT_EQ(len, 256);
  EXPECT_EQ(QorvGetTagString(e, text), 1);

  std::vector<uint8_t> big(1000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = (uint8_t)(i * 7);
  // Blocks of this type may exceed 256 bytes; the length comes back as it was given.
  EXPECT_EQ(QorvSetExtrData(e, 5, 1, (int)big.size(), big.data()), 0);
  std::vector<uint8_t> bigBack(1000);
  EXPECT_EQ(QorvGetExtrData(e, 5, 1, &len, bigBack.data()), 1);
  EXPECT_EQ(len, 1000);
  EXPECT_EQ(bigBack, big);
  EXPECT_EQ(QorvSetExtrData(e, 5, 1, -5, big.data()), 0);  // refused: the old data stays
  // A null buffer asks for the length alone.
  EXPECT_EQ(QorvGetExtrData(e, 5, 1, &len, nullptr), 1);
  EXPECT_EQ(len, 1000);
  // Length 0 with null data deletes the block, and this call returns 1, unlike the storing calls.
  EXPECT_EQ(QorvSetExtrData(e, 5, 1, 0, nullptr), 1);
  EXPECT_EQ(QorvGetExtrData(e, 5, 1, &len, nullptr), 0);

  int32_t pair[2] = {5, 6}, pairBack[2] = {};
  QorvSetExtrData(e, 2, 0, 8, pair);
  EXPECT_EQ(QorvGetExtrData(e, 2, 0, &len, pairBack), 1);
  EXPECT_EQ(pairBack[1], 6);

  // Copies of the data go with a parameter copy.
  QorvElemNode* other = db.Add(Line(0, 0, 2, 2));
  // The source comes first and the target second. Both the numbered data and the tag text arrive
  // at the target.
  EXPECT_EQ(QorvElementParamCopy(e, other), 1);
  EXPECT_EQ(QorvGetExtrData(other, 1, 3, &len, &got), 1);
  EXPECT_EQ(got, 1234);
  EXPECT_EQ(QorvGetTagString(other, text), 1);
  EXPECT_STREQ(text, "tag text");
  EXPECT_EQ(QorvElemParaCpy(e, nullptr, 0), 0);
}

TEST(Tags, FirstTaggedElementSearches) {
  Db db;
  QorvElemNode* a = db.Add(Line(0, 0, 1, 1));
  QorvElemNode* b = db.Add(Line(0, 0, 2, 2));
  QorvElemNode* c = db.Add(Line(0, 0, 3, 3));
  QorvSetTag(b, 8, 1);
  QorvSetTag(c, 8, 2);
  // A null start searches from the beginning and passes over the untagged a. A given start is
  // itself excluded, so searching from b finds c.
  EXPECT_EQ(QorvFFTagElement(nullptr, 0, &db.h), b);
  EXPECT_EQ(QorvFFTagElement(b, 0, &db.h), c);
  EXPECT_EQ(QorvFFTagElement(c, 0, &db.h), nullptr);
  (void)a;
  QorvElement def = OfKind(QORV_FIGDEF);
  QorvElemNode* d = QorvCreateFgroupHead(&def, &db.h);
  // Definitions have their own search, which ignores the tagged elements b and c and returns null
  // until d is tagged.
  EXPECT_EQ(QorvFFTagFasHeader(nullptr, 0, &db.h), nullptr);
  QorvSetTag(d, 8, 3);
  EXPECT_EQ(QorvFFTagFasHeader(nullptr, 0, &db.h), d);
}

TEST(HandleData, AddGetAndDelete) {
  Db db;
  QorvDbLink image{};
  image.type = 77;
  image.key = 5;
  EXPECT_EQ(QorvDbAddData(&db.h, &image), 1);
  // The record is copied when added, so the same variable can be changed and added again; the
  // first entry still reads as type 77 with key 5.
  image.type = 78;
  char* block = QorvGet256Mem();
  std::strcpy(block, "handle data");
  // The entry holds a registered reference instead of the pointer, and QorvRefAddress turns it
  // back into an address.
  image.data = QorvRefRegister(block, QORV_REF_BLOCK256, nullptr);
  EXPECT_EQ(QorvDbAddData(&db.h, &image), 1);
  EXPECT_EQ(QorvDbAddData(&db.h, nullptr), 0);
  EXPECT_EQ(QorvDbAddData(nullptr, &image), 0);
  QorvDbLink out;
  QorvDbLink* first = QorvDbGetData(&db.h, 77, nullptr, &out);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(out.key, 5);
  // Type 0 matches any type, and the search continues after the given entry.
  QorvDbLink* second = QorvDbGetData(&db.h, 0, first, &out);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(out.type, 78);
  EXPECT_STREQ((const char*)QorvRefAddress(out.data, &db.h), "handle data");
  EXPECT_EQ(QorvDbGetData(&db.h, 0, second, &out), nullptr);
  // When the search runs out, the output record is cleared rather than left with the last match.
  EXPECT_EQ(out.type, 0);
  // Pages live in the same list.
  std::unique_ptr<QorvPageRec> p(NewPage(0, 1, 0, 0, 0, 0, 0));
  QorvAddPage(2, p.get(), &db.h);
  // A page is stored as type 250 with its page number as the key.
  EXPECT_NE(QorvDbGetData(&db.h, 250, nullptr, &out), nullptr);
  EXPECT_EQ(out.key, 2);
  // Deletion takes the entry pointer returned by the search, not the copy in out.
  EXPECT_EQ(QorvDbDelData(&db.h, first), 1);
  EXPECT_EQ(QorvDbGetData(&db.h, 77, nullptr, &out), nullptr);
  EXPECT_EQ(QorvDbDelData(&db.h, nullptr), 0);
}
