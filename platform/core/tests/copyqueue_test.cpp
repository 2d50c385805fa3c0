// Copies made a few at once on threads of their own: each whole, the last to a file standing,
// a failure told as the first of the order they were handed in, a stop that begins nothing more,
// and no source left open.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plat/copyqueue.h"
#include "uldratest/testsupport.h"

namespace fs = std::filesystem;

namespace {

// The descriptors open on files below `folder` or on pipes (a copy's written file may stay open
// a moment longer on the thread that starts its way to the disk).
int OpenSources(const std::string& folder) {
  const std::string real = fs::canonical(folder).string();
  int n = 0;
  for (auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string to = fs::read_symlink(e.path(), ec).string();
    n += !ec && (to.rfind(real + "/", 0) == 0 || to.rfind("pipe:", 0) == 0) ? 1 : 0;
  }
  return n;
}

std::string Read(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CopyQueueTest : public ::testing::Test {
 protected:
  plat::test::TempSuite suite;
  std::string from = suite.root() + "/D", into = suite.root() + "/C";

  // A source file of `size` bytes that tell it from the others, opened as a copy takes it.
  std::string Source(int n, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = (char)(i * 13 + i / 4096 + n);
    std::ofstream(from + "/" + std::to_string(n) + ".dat", std::ios::binary) << bytes;
    return bytes;
  }
  int Open(int n, struct stat* st) {
    const int fd = open((from + "/" + std::to_string(n) + ".dat").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(fstat(fd, st), 0);
    return fd;
  }
};

// Sixty copies of files from a few bytes to a few megabytes, among them ten to one file, the
// biggest first: each copy is the bytes, mode and time of its source, and the file copied to
// ten times holds the last source handed in (a second copy to it never runs beside the first,
// which would leave the tail of a longer one).
TEST_F(CopyQueueTest, EveryCopyIsMadeWholeAndTheLastToAFileStands) {
  const int before = OpenSources(from);
  std::vector<std::string> bytes;
  for (int n = 0; n < 60; ++n) bytes.push_back(Source(n, n % 7 == 0 ? (size_t)(3 << 20) + (size_t)n : 1000u * (size_t)n));
  const struct timespec past[2] = {{1000000000, 0}, {1234567890, 500}};
  ASSERT_EQ(utimensat(AT_FDCWD, (from + "/5.dat").c_str(), past, 0), 0);
  ASSERT_EQ(chmod((from + "/5.dat").c_str(), 0640), 0);
  {
    plat::CopyQueue copies;
    for (int n = 0; n < 60; ++n) {
      struct stat st;
      const int fd = Open(n, &st);
      // 50..59 all go to one file, from big to small.
      const std::string name = n >= 50 ? "same.dat" : std::to_string(n) + ".out";
      ASSERT_TRUE(copies.Add(fd, st, into, name)) << n;
    }
    plat::CopyQueue::Failure failed;
    ASSERT_TRUE(copies.Finish(&failed)) << failed.index;
    EXPECT_FALSE(copies.stopped());
  }
  for (int n = 0; n < 50; ++n) EXPECT_EQ(Read(into + "/" + std::to_string(n) + ".out"), bytes[(size_t)n]) << n;
  EXPECT_EQ(Read(into + "/same.dat"), bytes[59]);
  struct stat st {};
  ASSERT_EQ(stat((into + "/5.out").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
  EXPECT_EQ(OpenSources(from), before);
}

// Copies 10 and 30 of forty go into a folder that is not there: the failure told is copy 10's,
// a target's, whichever thread met its failure first; the caller stops handing in at the first
// refusal, and no source is left open.
TEST_F(CopyQueueTest, AFailureIsTheFirstOfTheOrderHandedIn) {
  for (int n = 0; n < 40; ++n) Source(n, 200000);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const int before = OpenSources(from);
    plat::CopyQueue copies;
    int handed = 0;
    for (int n = 0; n < 40; ++n) {
      struct stat st;
      const int fd = Open(n, &st);
      const std::string folder = n == 10 || n == 30 ? into + "/missing" : into;
      ++handed;
      if (!copies.Add(fd, st, folder, std::to_string(n) + ".out")) break;
    }
    EXPECT_GT(handed, 10);
    plat::CopyQueue::Failure failed;
    EXPECT_FALSE(copies.Finish(&failed));
    EXPECT_EQ(failed.index, 10u);
    EXPECT_EQ(failed.what, plat::CopyInto::TargetFault);
    EXPECT_EQ(failed.err, ENOENT);
    EXPECT_EQ(OpenSources(from), before);
  }
}

// Sources that do not end until the test lets them (pipes): three copies read, the rest wait,
// and the caller handing in more waits too, asking whether to go on; told to stop, it gets
// false at once, the waiting copies are dropped with their sources closed, and once the
// copies begun end nothing else was made.
TEST_F(CopyQueueTest, AStopBeginsNothingMoreAndClosesWhatWaited) {
  const int before = OpenSources(from);
  std::vector<int> writers;
  int asked = 0;
  bool refused = false;
  {
    plat::CopyQueue copies([&] {
      ++asked;
      return false;
    });
    for (int n = 0; n < 40 && !refused; ++n) {
      int ends[2];
      ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
      writers.push_back(ends[1]);
      struct stat st;
      ASSERT_EQ(fstat(ends[0], &st), 0);
      refused = !copies.Add(ends[0], st, into, std::to_string(n) + ".out");
    }
    EXPECT_TRUE(refused);
    EXPECT_GE(asked, 1);
    // A dropped copy's pipe has no reader left: its write fails (EPIPE, the signal ignored).
    const auto kept = signal(SIGPIPE, SIG_IGN);
    for (const int w : writers) {
      (void)!write(w, "x", 1);
      close(w);
    }
    signal(SIGPIPE, kept);
    EXPECT_FALSE(copies.Finish());
    EXPECT_TRUE(copies.stopped());
  }
  size_t made = 0;
  for (auto& e : fs::directory_iterator(into)) {
    ++made;
    EXPECT_EQ(Read(e.path().string()), "x") << e.path();
  }
  EXPECT_LE(made, 3u);
  EXPECT_GE(made, 1u);
  EXPECT_EQ(OpenSources(from), before);
}

}  // namespace
