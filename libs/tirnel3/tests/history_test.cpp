// The history file histry.mst of the system folder.
#include "tirnel3/history.h"

#include <cstring>
#include <string>
#include <vector>

#include "data_fixture.h"

namespace {

class HistoryTest : public DataTest {
 protected:
  const std::string kFile = "C:\\ULDRA\\histry.mst";
  // Reads one list back through ReadHist, as many entries as it reports.
  std::vector<std::string> List(int list) {
    char slots[HIST_ENTRIES][HIST_SLOT];
    const int n = ReadHist(list, slots);
    return std::vector<std::string>(slots, slots + n);
  }
};

using V = std::vector<std::string>;

TEST_F(HistoryTest, NoFileReadsEmpty) {
  char slots[HIST_ENTRIES][HIST_SLOT];
  // The buffer is filled with x so that the empty first slot can only come from ReadHist itself.
  std::memset(slots, 'x', sizeof slots);
  EXPECT_EQ(ReadHist(3, slots), 0);
  EXPECT_STREQ(slots[0], "");
  EXPECT_FALSE(Has(kFile));
}

TEST_F(HistoryTest, FirstUpdateCreatesTheFile) {
  EXPECT_EQ(UpdateHist(5, "abc"), 1);
  const std::string image = Get(kFile);
  // The file starts with 100 bytes of counts, one byte per list, followed by 3000 bytes per list:
  // 30 slots of 100. List 5 starts at 100 + 5 * 3000 = 15100, and the file ends after its first
  // slot.
  ASSERT_EQ(image.size(), 15200u);
  std::string want(15100, '\0');
  want[5] = 1;
  want += "abc" + std::string(97, ' ');
  EXPECT_EQ(image, want);
  EXPECT_EQ(List(5), V{"abc"});
  EXPECT_EQ(List(4), V{});
}

// A text already in the list moves to the front instead of appearing twice; the others keep their
// order.
TEST_F(HistoryTest, MostRecentFirst) {
  UpdateHist(7, "C");
  UpdateHist(7, "B");
  UpdateHist(7, "A");
  EXPECT_EQ(List(7), (V{"A", "B", "C"}));
  UpdateHist(7, "B");
  EXPECT_EQ(List(7), (V{"B", "A", "C"}));
  UpdateHist(7, "D");
  EXPECT_EQ(List(7), (V{"D", "B", "A", "C"}));
  UpdateHist(0, "other");
  EXPECT_EQ(List(7), (V{"D", "B", "A", "C"}));
  EXPECT_EQ(List(0), V{"other"});
}

TEST_F(HistoryTest, AFullListDropsTheOldest) {
  // Counting down puts t29 in first and t0 last, so t0 leads the list and t29 is the one that
  // drops out.
  for (int i = 29; i >= 0; --i) UpdateHist(1, ("t" + std::to_string(i)).c_str());
  V before = List(1);
  ASSERT_EQ(before.size(), 30u);
  EXPECT_EQ(before[0], "t0");
  UpdateHist(1, "new");
  V after = List(1);
  ASSERT_EQ(after.size(), 30u);
  EXPECT_EQ(after[0], "new");
  EXPECT_EQ(V(after.begin() + 1, after.end()), V(before.begin(), before.end() - 1));
}

// Slots are padded with blanks, so blanks at the end of a text cannot be told from padding and are
// lost on reading. An empty text still counts as an entry.
TEST_F(HistoryTest, BlanksAndEmptyTexts) {
  UpdateHist(2, "abc  ");
  EXPECT_EQ(List(2), V{"abc"});
  UpdateHist(2, "");
  EXPECT_EQ(List(2), (V{"", "abc"}));
  const std::string image = Get(kFile);
  EXPECT_EQ(image.substr(100 + 2 * 3000, 100), std::string(100, ' '));
}

TEST_F(HistoryTest, WriteHistStoresRawSlots) {
  char slots[HIST_ENTRIES][HIST_SLOT];
  std::memset(slots, 0, sizeof slots);
  std::strcpy(slots[0], "x");
  std::strcpy(slots[1], "y");
  WriteHist(4, 2, slots);  // no file: nothing happens
  EXPECT_FALSE(Has(kFile));
  UpdateHist(9, "keep");
  EXPECT_EQ(WriteHist(4, 2, slots), 1);
  EXPECT_EQ(List(4), (V{"x", "y"}));
  EXPECT_EQ(List(9), V{"keep"});
  const std::string image = Get(kFile);
  // The slots go to disk with their NUL bytes, without the blank padding UpdateHist gives.
  EXPECT_EQ(image.substr(100 + 4 * 3000, 200), std::string(slots[0], 200));
}

TEST_F(HistoryTest, CountsAreClampedToTheListSize) {
  std::string image(100 + 3000, '\0');
  image[0] = 120;                       // more than a list holds
  for (int i = 0; i < 30; ++i) image.replace(100 + i * 100, 1, 1, (char)('a' + i % 26));
  Put(kFile, image);
  EXPECT_EQ(List(0).size(), 30u);
  // The count byte is read as signed, so values from 128 up are negative.
  image[0] = (char)-3;                  // a negative count reads as empty
  Put(kFile, image);
  EXPECT_EQ(List(0).size(), 0u);
  char slots[HIST_ENTRIES][HIST_SLOT] = {};
  // The buffer has just 30 slots, so the count of 45 must be cut before anything is copied from
  // it.
  EXPECT_EQ(WriteHist(0, 45, slots), 1);
  EXPECT_EQ((unsigned char)Get(kFile)[0], 30);
}

// The count promises three entries, but the third slot has only 3 of its 100 bytes and is left
// out.
TEST_F(HistoryTest, AShortFileEndsTheList) {
  std::string image(100, '\0');
  image[0] = 3;
  image += "one" + std::string(97, ' ') + "two" + std::string(97, ' ') + "thr";
  Put(kFile, image);
  EXPECT_EQ(List(0), (V{"one", "two"}));
}

TEST_F(HistoryTest, AnOverLongTextIsCutBetweenCharacters) {
  // 98 single bytes and a double-byte character: 100 bytes, one past the limit of 99. The
  // character does not fit whole and goes.
  const std::string text = std::string(98, 'a') + "字";
  EXPECT_EQ(UpdateHist(2, text.c_str()), 1);
  EXPECT_EQ(List(2), V{std::string(98, 'a')});
  // The 98 bytes left are padded with two blanks to the full slot.
  EXPECT_EQ(Get(kFile).substr(100 + 2 * 3000, 100), std::string(98, 'a') + "  ");
  // A text of 99 bytes that ends on a whole character is kept.
  const std::string fits = std::string(97, 'b') + "字";
  EXPECT_EQ(UpdateHist(2, fits.c_str()), 1);
  EXPECT_EQ(List(2)[0], fits);
}

}  // namespace
