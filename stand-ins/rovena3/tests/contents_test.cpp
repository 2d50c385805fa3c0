// Contents files: what WriteLayoutFileContents writes into a text file reads back
// unchanged, within the caller's capacity; anything else is refused.
#include "lyt_fixture.h"
#include "plat/files.h"

namespace {

// The tests share one path. Each helper opens it, hands the stream to the library, closes it again
// and returns the library's result unchanged.
class ContentsFiles : public LytTest {
 protected:
  const std::string path = "C:\\ULDRA\\WORK\\原価計算2.lyt";
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LytTest::SetUp());
    plat::MakeDirs("C:\\ULDRA\\WORK");
  }
  int WriteFile(int n, const LytContent* c) {
    FILE* f = plat::fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    const int r = WriteLayoutFileContents(f, n, c);
    fclose(f);
    return r;
  }
  int ReadFile(int* n, LytContent* c, int capacity) {
    FILE* f = plat::fopen(path.c_str(), "r");
    EXPECT_NE(f, nullptr);
    const int r = ReadLayoutFileContents(f, n, c, capacity);
    fclose(f);
    return r;
  }
};

TEST_F(ContentsFiles, FreeFramesReadBackUnchanged) {
  LytContent frames[10];
  for (int i = 0; i < 10; ++i) frames[i] = Sample(i);
  // In 表 the trail byte is 0x5C, so this picture path also holds a backslash code that is no
  // separator.
  frames[3].key = "F_PICT";
  frames[3].text = "D:\\写真\\表.bmp";
  ASSERT_EQ(1, WriteFile(10, frames));
  const std::string bytes = Get(path);
  // Nine bytes: the version line with its CR LF, then at once the first content, with no key line
  // between.
  EXPECT_EQ(bytes.substr(0, 9), "LYT\t1\r\nC\t");
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\r\nE\r\n");
  // The leading line feed ties the search to the start of a line, so a letter inside a text cannot
  // match.
  EXPECT_EQ(std::string::npos, bytes.find("\nK\t"));
  EXPECT_EQ(std::string::npos, bytes.find("\nT\t"));

  LytContent back[10];
  int n = -1;
  ASSERT_EQ(1, ReadFile(&n, back, 10));
  ASSERT_EQ(10, n);
  for (int i = 0; i < 10; ++i) ExpectSame(frames[i], back[i]);

  // No contents still make a valid file; n starts at 4 to show that the read sets it to 0.
  ASSERT_EQ(1, WriteFile(0, frames));
  n = 4;
  EXPECT_EQ(1, ReadFile(&n, back, 10));
  EXPECT_EQ(0, n);
}

TEST_F(ContentsFiles, LongerThanTheCallersArrayOrDamagedIsRefused) {
  LytContent many[11];
  for (int i = 0; i < 11; ++i) many[i] = Sample(i);
  ASSERT_EQ(1, WriteFile(11, many));
  LytContent ten[10];
  ten[0] = Sample(5);
  int n = 3;
  // Eleven contents for ten places: the result is -1, and the values set beforehand show that
  // neither the count nor the array was touched.
  EXPECT_EQ(-1, ReadFile(&n, ten, 10));
  EXPECT_EQ(3, n);
  ExpectSame(Sample(5), ten[0]);
  // the same file fits a layout's 200
  LytContent big[LYT_MAX_CONTENTS];
  EXPECT_EQ(1, ReadFile(&n, big, LYT_MAX_CONTENTS));
  EXPECT_EQ(11, n);

  const std::string good = Get(path);
  // Half of the good file has lost its end line, and 300 tabs make 301 fields where a content has
  // 19.
  const std::string bad[] = {
      "",
      "LYT\t1\r\n",                                             // no end
      "LYT\t2\r\nE\r\n",                                        // another version
      "LYT\t1\r\nK\t1\t2\t1\t0\t0\t1\t0\r\nE\r\n",              // a layout file's key line
      "LYT\t1\r\nT\t0\t0\r\nE\r\n",
      good.substr(0, good.size() / 2),
      std::string("LYT\t1\r\nC") + std::string(300, '\t') + "\r\nE\r\n",
  };
  for (const auto& b : bad) {
    Put(path, b);
    // Set anew for each case, so a count changed by one refusal cannot hide in the next.
    n = 3;
    EXPECT_EQ(-1, ReadFile(&n, big, LYT_MAX_CONTENTS)) << b.substr(0, 30);
    EXPECT_EQ(3, n);
  }
  // Nothing after the end line is read.
  Put(path, "LYT\t1\r\nE\r\nrest");
  EXPECT_EQ(1, ReadFile(&n, big, 10));
  EXPECT_EQ(0, n);
  // A null stream gives 0, unlike the -1 of a refused file.
  EXPECT_EQ(0, ReadLayoutFileContents(nullptr, &n, big, 10));
  EXPECT_EQ(0, WriteLayoutFileContents(nullptr, 1, big));
}

}  // namespace
