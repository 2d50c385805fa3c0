// A member of 1.2 GB both ways, kept cheap: the file is sparse, the archive a few hundred
// bytes or a few megabytes, and the extracted file comes out sparse again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lzh_archive.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "unlha32/unlha32.h"

namespace {

constexpr uint64_t kBig = 1200000000ull;

bool HaveLhasa() { return std::system("command -v lha > /dev/null 2>&1") == 0; }

TEST(BigMember, ASparseMemberOf1200MBGoesBothWays) {
  // Half a minute of processor time: run where ULDRA_BIG_TESTS is set.
  if (!std::getenv("ULDRA_BIG_TESTS")) GTEST_SKIP() << "set ULDRA_BIG_TESTS=1 to run";
  plat::test::TempSuite suite;
  // Ours archives a sparse file of 1.2 GB of zeros; lhasa checks the archive.
  suite.Write("C:\\IN\\zeros.bin", "");
  std::filesystem::resize_file(suite.host("C:\\IN\\zeros.bin"), kBig);
  char out[256];
  ASSERT_EQ(ArcCommand(nullptr, "a C:\\Z.lzh C:\\IN\\zeros.bin", out, sizeof out), 0) << out;
  EXPECT_LT(plat::FileSize("C:\\Z.lzh"), int64_t(16) << 20);
  if (HaveLhasa()) {
    std::string cmd = "lha tq '" + suite.host("C:\\Z.lzh") + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  // And extracts it again: all 1.2 GB, checked by size and check sum on the way.
  std::filesystem::remove(suite.host("C:\\IN\\zeros.bin"));
  ASSERT_EQ(ArcCommand(nullptr, "x C:\\Z.lzh C:\\OUT\\", out, sizeof out), 0) << out;
  EXPECT_EQ(plat::FileSize("C:\\OUT\\zeros.bin"), int64_t(kBig));
  std::filesystem::remove(suite.host("C:\\OUT\\zeros.bin"));
}

// The bytes this process has read so far (/proc/self/io rchar).
uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// What the watcher saw: the bytes done at each call; it stops the command at the first
// call at or past stopAt.
struct StopWatch {
  uint64_t stopAt = 0;
  std::vector<uint64_t> seen;
  static int Watch(void* self, const char*, unsigned, unsigned, unsigned long long done, unsigned long long) {
    auto* w = static_cast<StopWatch*>(self);
    w->seen.push_back(done);
    return done >= w->stopAt ? 1 : 0;
  }
};

// Files whose name starts with the stem in the host folder dir, hidden temporaries included.
std::vector<std::string> FilesLike(const std::string& dir, const std::string& stem) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.find(stem) != std::string::npos) names.push_back(n);
  }
  return names;
}

// An archive file that leaves runs of zeros as holes, for a stored member of a size the
// disk need not hold.
class SparseSink : public unlha::Sink {
 public:
  explicit SparseSink(const std::string& host) : f_(std::fopen(host.c_str(), "wb")) {}
  ~SparseSink() override {
    if (f_) {
      std::fflush(f_);
      if (ftruncate(fileno(f_), (off_t)size_) != 0) std::perror("ftruncate");
      std::fclose(f_);
    }
  }
  bool Write(const void* data, size_t n) override {
    const auto* p = static_cast<const uint8_t*>(data);
    const bool zeros = n > 0 && p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0;
    if (zeros) {
      if (std::fseek(f_, (long)n, SEEK_CUR) != 0) return false;
    } else if (std::fwrite(data, 1, n, f_) != n) {
      return false;
    }
    pos_ += n;
    if (pos_ > size_) size_ = pos_;
    return true;
  }
  uint64_t Tell() const override { return pos_; }
  bool WriteAt(uint64_t at, const void* data, size_t n) override {
    return std::fseek(f_, (long)at, SEEK_SET) == 0 && std::fwrite(data, 1, n, f_) == n &&
           std::fseek(f_, (long)pos_, SEEK_SET) == 0;
  }
  bool Truncate(uint64_t size) override {
    std::fflush(f_);
    size_ = pos_ = size;
    return ftruncate(fileno(f_), (off_t)size) == 0 && std::fseek(f_, (long)size, SEEK_SET) == 0;
  }

 private:
  FILE* f_;
  uint64_t pos_ = 0, size_ = 0;
};

constexpr uint64_t kLarge = uint64_t(384) << 20;
constexpr uint64_t kStopAt = uint64_t(24) << 20;
// What the archiver may take past the watcher's last word: a block or two and the headers.
constexpr uint64_t kSlack = uint64_t(4) << 20;

// Between two words to the watcher lie no more than a megabyte and a read block.
void ExpectToldByTheMegabyte(const StopWatch& w) {
  ASSERT_GE(w.seen.size(), 3u);
  for (size_t i = 1; i < w.seen.size(); ++i) EXPECT_LE(w.seen[i] - w.seen[i - 1], (uint64_t(5) << 20) / 4) << i;
  EXPECT_GE(w.seen.back(), kStopAt);
  EXPECT_LT(w.seen.back(), kStopAt + kSlack);
}

// C:\OUT\keep.lzh holding an older member (its bytes in *older) and C:\IN\<name>, `size`
// zero bytes, to be added to it.
void OlderArchiveAndNewFile(plat::test::TempSuite& suite, const char* name, uint64_t size, std::string* older) {
  const std::string file = std::string("C:\\IN\\") + name;
  suite.Write(file, "");
  std::filesystem::resize_file(suite.host(file), size);
  suite.Write("C:\\IN\\small.txt", "an older member");
  std::filesystem::create_directories(suite.host("C:\\OUT"));
  char out[256];
  ASSERT_EQ(ArcCommand(nullptr, "a C:\\OUT\\keep.lzh C:\\IN\\small.txt", out, sizeof out), 0) << out;
  *older = suite.Read("C:\\OUT\\keep.lzh");
}

TEST(BigMember, AStopWithinALargeMemberEndsThereAndLeavesNoHalfArchive) {
  plat::test::TempSuite suite;
  std::string older;
  ASSERT_NO_FATAL_FAILURE(OlderArchiveAndNewFile(suite, "big.bin", kLarge, &older));
  char out[256];
  StopWatch watch{kStopAt, {}};
  ArcSetProgress(&StopWatch::Watch, &watch);
  const uint64_t readBefore = BytesRead();
  const int result = ArcCommand(nullptr, "a C:\\OUT\\keep.lzh C:\\IN\\big.bin", out, sizeof out);
  const uint64_t read = BytesRead() - readBefore;
  ArcSetProgress(nullptr, nullptr);
  EXPECT_EQ(result, UNLHA_ERROR_STOPPED) << out;
  EXPECT_STREQ(out, "処理を中止しました。");
  ExpectToldByTheMegabyte(watch);
  EXPECT_LT(read, kStopAt + kSlack);
  // The older archive stands as it was, and no temporary file is left beside it.
  ASSERT_EQ(plat::FileSize("C:\\OUT\\keep.lzh"), int64_t(older.size()));
  EXPECT_EQ(suite.Read("C:\\OUT\\keep.lzh"), older);
  EXPECT_EQ(FilesLike(suite.host("C:\\OUT"), "keep"), std::vector<std::string>{"keep.lzh"});
}

// The watcher hears of the last byte of the last member, before the archive is made: a
// stop given after its last word within the member still leaves the older archive.
TEST(BigMember, AStopAtTheLastByteLeavesTheOlderArchive) {
  plat::test::TempSuite suite;
  constexpr uint64_t kSize = (uint64_t(5) << 20) / 2;
  std::string older;
  ASSERT_NO_FATAL_FAILURE(OlderArchiveAndNewFile(suite, "last.bin", kSize, &older));
  char out[256];
  StopWatch watch{kSize, {}};
  ArcSetProgress(&StopWatch::Watch, &watch);
  const int result = ArcCommand(nullptr, "a C:\\OUT\\keep.lzh C:\\IN\\last.bin", out, sizeof out);
  ArcSetProgress(nullptr, nullptr);
  EXPECT_EQ(result, UNLHA_ERROR_STOPPED) << out;
  ASSERT_FALSE(watch.seen.empty());
  EXPECT_EQ(watch.seen.back(), kSize);
  EXPECT_EQ(suite.Read("C:\\OUT\\keep.lzh"), older);
  EXPECT_EQ(FilesLike(suite.host("C:\\OUT"), "keep"), std::vector<std::string>{"keep.lzh"});
}

TEST(BigMember, AStopWithinALargeMemberLeavesNoHalfExtractedFile) {
  plat::test::TempSuite suite;
  {
    SparseSink sink(suite.host("C:\\big.lzh"));
    auto zeros = [](uint64_t, uint8_t* buf, size_t cap) -> long {
      std::memset(buf, 0, cap);
      return long(cap);
    };
    ASSERT_EQ(unlha::WriteMember(sink, "big.bin", kLarge, 0, zeros, true), unlha::WriteResult::Ok);
    const char end = 0;
    ASSERT_TRUE(sink.Write(&end, 1));
  }
  suite.Write("C:\\OUT\\big.bin", "the file before");
  StopWatch watch{kStopAt, {}};
  ArcSetProgress(&StopWatch::Watch, &watch);
  char out[256];
  const uint64_t readBefore = BytesRead();
  const int result = ArcCommand(nullptr, "x C:\\big.lzh C:\\OUT\\", out, sizeof out);
  const uint64_t read = BytesRead() - readBefore;
  ArcSetProgress(nullptr, nullptr);
  EXPECT_EQ(result, UNLHA_ERROR_STOPPED) << out;
  ExpectToldByTheMegabyte(watch);
  EXPECT_LT(read, kStopAt + kSlack);
  ASSERT_EQ(plat::FileSize("C:\\OUT\\big.bin"), 15);
  EXPECT_EQ(suite.Read("C:\\OUT\\big.bin"), "the file before");
  EXPECT_EQ(FilesLike(suite.host("C:\\OUT"), "big"), std::vector<std::string>{"big.bin"});
}

}  // namespace
