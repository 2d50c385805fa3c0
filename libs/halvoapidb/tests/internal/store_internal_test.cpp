// The per-drawing pools: first fit, references that name slots, chunks given back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

// A big drawing's later chunks lie in arenas: they are named, found, reused and zeroed as
// the first ones are, in two drawings at once.
TEST(Store, ManyChunksAcrossArenas) {
  Store a, b;
  constexpr int kNodes = 256 * 100;
  std::vector<QorvElemNode*> na, nb;
  for (int i = 0; i < kNodes; ++i) {
    na.push_back(a.NewNode());
    nb.push_back(b.NewNode());
    ASSERT_NE(na.back(), nullptr);
    ASSERT_NE(nb.back(), nullptr);
    na.back()->count = i;
    nb.back()->count = -i;
  }
  EXPECT_EQ(a.nodes.Chunks(), 100u);
  for (int i = 0; i < kNodes; i += 97) {
    EXPECT_EQ(a.Node(na[i]->self), na[i]);
    EXPECT_EQ(a.RefOf(na[i]), na[i]->self);
    EXPECT_EQ(b.Node(nb[i]->self)->count, -i);
  }
  std::memset(na[kNodes - 5]->rec.b, 0xAB, sizeof na[kNodes - 5]->rec.b);
  QorvRef gone = na[kNodes - 5]->self;
  a.FreeNode(na[kNodes - 5]);
  // The first free slot is in the last chunk: it comes back zero-filled.
  for (int i = 0; i < 300; ++i) a.FreeNode(na[i]);
  for (int i = 0; i < 300; ++i) ASSERT_NE(a.NewNode(), nullptr);
  QorvElemNode* again = a.NewNode();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->self, gone);
  EXPECT_EQ(again->rec.b[40], 0);
  EXPECT_EQ(a.nodes.Chunks(), 100u);
  a.nodes.Clear();
  EXPECT_EQ(a.nodes.Chunks(), 0u);
  EXPECT_EQ(b.Node(nb[kNodes - 1]->self)->count, -(kNodes - 1));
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

// A drawing whose blocks or objects outgrow one number takes another; every reference
// keeps naming its own slot.
TEST(Store, ADrawingThatOutgrowsItsNumberTakesAnother) {
  Store s;
  ASSERT_EQ(s.numbers.size(), 1u);
  std::vector<std::pair<QorvRef, char*>> blocks;
  for (int i = 0; i < 224 * 256 + 10; ++i) {
    QorvRef r;
    char* b = s.NewBlock(&r);
    ASSERT_NE(b, nullptr) << i;
    b[0] = (char)i;
    blocks.emplace_back(r, b);
  }
  EXPECT_EQ(s.numbers.size(), 2u);
  std::set<QorvRef> refs;
  for (auto& [r, b] : blocks) {
    EXPECT_EQ(s.Block(r), b);
    EXPECT_TRUE(s.Owns(r));
    refs.insert(r);
  }
  EXPECT_EQ(refs.size(), blocks.size());
  EXPECT_EQ(RefNumber(blocks.back().first), s.numbers[1]);
  EXPECT_EQ(s.RefOf(blocks.back().second), blocks.back().first);

  static int anchor;
  QorvRef last = 0;
  for (int i = 0; i < 65536; ++i) last = s.AddObject(&anchor, 0, Obj::Caller);
  ASSERT_NE(last, 0u);
  EXPECT_EQ(RefNumber(last), s.numbers[1]);
  EXPECT_EQ(s.Address(last), &anchor);
  EXPECT_EQ(s.objects.At(kHeaderRef), &anchor);  // the first entry, named without a number
}

// Drawings of one registry have numbers of their own: each reference is found in the
// drawing it belongs to, and a number goes with its drawing.
TEST(Store, ReferencesAreResolvedInTheDrawingTheyBelongTo) {
  auto a = std::make_unique<Store>();
  auto b = std::make_unique<Store>();
  ASSERT_NE(a->numbers[0], b->numbers[0]);
  QorvRef ra, rb;
  std::strcpy(a->NewBlock(&ra), "in a");
  std::strcpy(b->NewBlock(&rb), "in b");
  EXPECT_EQ(ra & 0xFFFF, rb & 0xFFFF);  // the same slot of either drawing
  EXPECT_FALSE(b->Owns(ra));
  EXPECT_EQ(b->Address(ra), nullptr);
  EXPECT_EQ(OwnerOf(ra, b.get()), a.get());
  EXPECT_STREQ((const char*)Resolve(ra, b.get()), "in a");
  EXPECT_STREQ((const char*)Resolve(rb, nullptr), "in b");
  QorvRef copy = OwnTextRef(b.get(), ra);
  ASSERT_NE(copy, ra);
  EXPECT_TRUE(b->Owns(copy));
  EXPECT_STREQ(b->Block(copy), "in a");
  b->ReleaseRef(ra);  // another drawing's block is left alone
  EXPECT_STREQ(a->Block(ra), "in a");
  uint16_t gone = a->numbers[0];
  a.reset();
  EXPECT_EQ(Resolve(ra, b.get()), nullptr);
  Store c;  // the next drawing does not take the number that went with a
  QorvRef rc;
  std::strcpy(c.NewBlock(&rc), "in c");
  EXPECT_NE(c.numbers[0], gone);
  EXPECT_EQ(Resolve(ra, nullptr), nullptr);
}
