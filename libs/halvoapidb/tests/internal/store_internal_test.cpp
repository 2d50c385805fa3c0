// The per-drawing pools: first fit, references that name slots, chunks given back.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/store.h"

using namespace qorv;

TEST(Store, NodesAreHandedOutFirstFitAndNamedByTheirReference) {
  Store s;
  std::vector<QorvElemNode*> nodes;
  for (int i = 0; i < 600; ++i) nodes.push_back(s.NewNode());
  EXPECT_EQ(s.nodes.Used(), 600u);
  EXPECT_EQ(s.nodes.Chunks(), 3u);
  std::set<QorvRef> refs;
  for (QorvElemNode* n : nodes) {
    EXPECT_EQ(s.Node(n->self), n);
    EXPECT_EQ(n->store, &s);
    EXPECT_EQ(RefTag(n->self), kTagNode);
    EXPECT_EQ(s.RefOf(n), n->self);
    refs.insert(n->self);
  }
  EXPECT_EQ(refs.size(), 600u);
  QorvRef gone = nodes[10]->self;
  s.FreeNode(nodes[10]);
  EXPECT_EQ(s.Node(gone), nullptr);
  QorvElemNode* again = s.NewNode();
  EXPECT_EQ(again->self, gone);  // the freed slot is the first free one
  // A chunk whose slots all go back stays until the drawing goes, and serves again.
  for (int i = 256; i < 512; ++i) s.FreeNode(nodes[i]);
  EXPECT_EQ(s.nodes.Chunks(), 3u);
  EXPECT_EQ(s.Node(nodes[300]->self), nullptr);
  int seen = 0;
  s.nodes.ForEach([&](QorvElemNode*) { ++seen; });
  EXPECT_EQ(seen, 600 - 256);
  for (int i = 0; i < 256; ++i) EXPECT_NE(s.NewNode(), nullptr);
  EXPECT_EQ(s.nodes.Chunks(), 3u);
}

TEST(Store, LinksBlocksAndObjects) {
  Store s;
  QorvRef r1, r2;
  QorvDbLink* l = s.NewLink(&r1);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(s.Link(r1), l);
  EXPECT_EQ(LinkRef(l), r1);
  char* b = s.NewBlock(&r2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(s.Block(r2), b);
  EXPECT_EQ(s.Address(r2), b);
  EXPECT_EQ(s.RefOf(b), r2);
  QorvRef big;
  void* p = s.NewData(1000, &big);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(RefTag(big), kTagObject);
  EXPECT_EQ(s.Address(big), p);
  s.ReleaseRef(big);
  EXPECT_EQ(s.Address(big), nullptr);
  s.ReleaseRef(r2);
  EXPECT_EQ(s.Block(r2), nullptr);
  s.ReleaseRef(r2);  // twice: nothing happens
  s.FreeLink(l);
  EXPECT_EQ(s.Link(r1), nullptr);
  EXPECT_EQ(s.Address(0), nullptr);
}
