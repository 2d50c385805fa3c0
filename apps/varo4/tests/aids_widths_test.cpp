// The width file of the material-item list and the boundary geometry.
#include <cstring>

#include "docfixture.h"
#include "zaiwidths.h"

namespace {
// Checks how column widths are kept per pair of numbers and how a dragged boundary changes them.
// Select fetches the widths of a pair, StoreCurrent records changed ones for the pair selected
// last, and Save writes the recorded pairs to the file.
class WidthsTest : public DocTest {
 protected:
  std::string Bytes(const std::string& path) {
    std::string s;
    plat::ReadWholeFile(path, s);
    return s;
  }
};


TEST_F(WidthsTest, OnlyDraggedPairsReachTheFile) {
  ZaiWidthTable t;
  ASSERT_TRUE(t.Load(data, 2, 1));
  std::string path = ZaiWidthTable::FileName(data, 2, 1);
  EXPECT_EQ(data + "meishoulistsize21.idx", path);
  EXPECT_EQ(0, _access(path.c_str(), 0));
  EXPECT_EQ("", Bytes(path));
  int w[5];
  t.Select(10, 20, w);  // not dragged: never written
  EXPECT_EQ(35, w[0]);
  t.Select(12345, 7, w);
  // Of 400 pixels, 120 is 30 percent; the 5 percent taken from column 0 goes to column 1, 27 + 5 =
  // 32.
  ZaiDragWidths(0, 400, w, 0, 120);  // boundary 0 from 140 to 120
  EXPECT_EQ(30, w[0]);
  EXPECT_EQ(32, w[1]);
  t.StoreCurrent(w);
  ASSERT_TRUE(t.Save());
  // A record has 20 digits: two numbers of five digits, then five widths of two.
  EXPECT_EQ("1234500007303214141" "0", Bytes(path));

  ASSERT_TRUE(t.Load(data, 2, 1));
  ASSERT_EQ(1u, t.Entries().size());
  t.Select(12345, 7, w);
  EXPECT_EQ(0, t.Current());
  w[4] = 150;  // widths stay two digits
  t.StoreCurrent(w);
  t.Select(1, 2, w);
  w[0] = 5;
  t.StoreCurrent(w);
  ASSERT_TRUE(t.Save());
  EXPECT_EQ("12345000073032141499" "00001000020527141410", Bytes(path));
}

TEST(ZaiWidthGeometry, EdgesAndBoundaryHits) {
  const int w[5] = {35, 27, 14, 14, 10};
  EXPECT_EQ(10, ZaiColumnEdge(10, 210, w, -1));
  EXPECT_EQ(80, ZaiColumnEdge(10, 210, w, 0));
  EXPECT_EQ(134, ZaiColumnEdge(10, 210, w, 1));
  EXPECT_EQ(210, ZaiColumnEdge(10, 210, w, 5));
  struct Case { int x, hit; };
  // A hit allows one pixel either side of an edge, and the outer right border at 210 does not
  // count.
  const Case cases[] = {{78, -1}, {79, 0}, {81, 0}, {82, -1}, {133, 1}, {190, 3}, {209, -1}};
  for (const auto& c : cases) EXPECT_EQ(c.hit, ZaiHitColumnEdge(10, 210, w, c.x)) << c.x;
  EXPECT_TRUE(ZaiDragInRange(10, 210, w, 0, 21));
  // Edge 0 must stay more than 10 pixels from its neighbours at 10 and 134, so 20 and 124 both
  // fail.
  EXPECT_FALSE(ZaiDragInRange(10, 210, w, 0, 20));
  EXPECT_FALSE(ZaiDragInRange(10, 210, w, 0, 124));
}
}  // namespace
