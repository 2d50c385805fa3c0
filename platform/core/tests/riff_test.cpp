/*
 * Builds a small RIFF form in memory, compares it byte for byte, then reads it back whole, damaged
 * and cut short. Writing nests CreateRiff, CreateChunk and Ascend, and reading mirrors this with
 * DescendRiff, Descend and Ascend. The last tests cover writing to disk, where Commit decides
 * whether the target changes, and temporary files.
 */
#include "plat/riff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "plat/files.h"

using plat::RiffChunk;
using plat::RiffFile;
using plat::RiffFourCC;

namespace {

// The checks are EXPECT because ASSERT returns without a value and cannot be used in a function
// returning a string.
std::string Sample() {
  auto w = RiffFile::CreateInMemory();
  RiffChunk form, a, b;
  EXPECT_TRUE(w->CreateRiff(&form, RiffFourCC('T', 'E', 'S', 'T')));
  EXPECT_TRUE(w->CreateChunk(&a, RiffFourCC('a', 'a', 'a', 'a')));
  EXPECT_TRUE(w->Write("xyz", 3));  // odd: padded
  EXPECT_TRUE(w->Ascend(&a));
  EXPECT_TRUE(w->CreateChunk(&b, RiffFourCC('b', 'b', 'b', 'b')));
  EXPECT_TRUE(w->Write("0123", 4));
  EXPECT_TRUE(w->Ascend(&b));
  EXPECT_TRUE(w->Ascend(&form));
  return w->Bytes();
}

TEST(Riff, WriterSetsSizesAndPadsOddChunks) {
  std::string s = Sample();
  // The form size is 36 - 8 = 28, or 0x1C, pad included, while "aaaa" records 3 without it. The
  // literal is split before "0123" because \0 followed by digits would read as one octal escape.
  const std::string want("RIFF\x1C\0\0\0" "TESTaaaa\3\0\0\0" "xyz\0" "bbbb\4\0\0\0" "0123", 36);
  EXPECT_EQ(s, want);
}

TEST(Riff, ChunksFoundForwardAndReadsBoundedByTheChunk) {
  auto r = RiffFile::FromBytes(Sample());
  RiffChunk form, ck;
  ASSERT_TRUE(r->DescendRiff(&form, RiffFourCC('T', 'E', 'S', 'T')));
  uint64_t data = r->Tell();
  ASSERT_TRUE(r->Descend(&ck, RiffFourCC('b', 'b', 'b', 'b')));
  char buf[16] = {};
  EXPECT_EQ(r->Read(buf, sizeof buf), 4u);  // not past the chunk
  EXPECT_EQ(std::string(buf), "0123");
  r->Ascend(&ck);
  // Searching forward from after "bbbb" finds no "aaaa"; from the form's start it does.
  EXPECT_FALSE(r->Descend(&ck, RiffFourCC('a', 'a', 'a', 'a')));
  r->Seek(data);
  ASSERT_TRUE(r->Descend(&ck, RiffFourCC('a', 'a', 'a', 'a')));
  EXPECT_EQ(ck.size, 3u);
  EXPECT_EQ(r->Read(buf, sizeof buf), 3u);
  // The read stopped at offset 23; Ascend must also skip the pad byte to 24, where the "bbbb"
  // header starts.
  r->Ascend(&ck);
  ASSERT_TRUE(r->Descend(&ck, RiffFourCC('b', 'b', 'b', 'b')));
}

TEST(Riff, DamagedSizesStayInsideTheParentAndTheFile) {
  std::string s = Sample();
  // Bytes 16 to 19 hold the size of "aaaa", low byte first, so 3 becomes 0xFFFF03.
  s[17] = '\xFF';  // "aaaa" claims more than its form holds
  s[18] = '\xFF';
  auto r = RiffFile::FromBytes(s);
  RiffChunk form, ck;
  ASSERT_TRUE(r->DescendRiff(&form, RiffFourCC('T', 'E', 'S', 'T')));
  ASSERT_TRUE(r->Descend(&ck, RiffFourCC('a', 'a', 'a', 'a')));
  std::string buf(100000, 0);
  EXPECT_EQ(r->Read(&buf[0], buf.size()), 36u - 20u);
  // The oversized chunk now reaches the form's end, so ascending leaves no room for "bbbb" to be
  // found.
  r->Ascend(&ck);
  EXPECT_FALSE(r->Descend(&ck, RiffFourCC('b', 'b', 'b', 'b')));
  // A cut file and a wrong form.
  auto cut = RiffFile::FromBytes(s.substr(0, 10));
  EXPECT_FALSE(cut->DescendRiff(&form, RiffFourCC('T', 'E', 'S', 'T')));
  auto other = RiffFile::FromBytes(Sample());
  EXPECT_FALSE(other->DescendRiff(&form, RiffFourCC('R', 'Z', 'U', ' ')));
}

TEST(Riff, FileWriterReplacesTheTargetOnlyOnCommit) {
  char dir[] = "/tmp/rifftestXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string path = std::string(dir) + "/a.bin";
  ASSERT_TRUE(plat::WriteWholeFile(path, "old"));
  {
    // The inner scope destroys the writer before the target is read again.
    auto w = RiffFile::Create(path.c_str());
    ASSERT_TRUE(w);
    RiffChunk form;
    w->CreateRiff(&form, RiffFourCC('T', 'E', 'S', 'T'));
    w->Ascend(&form);  // not committed
  }
  std::string got;
  ASSERT_TRUE(plat::ReadWholeFile(path, got));
  EXPECT_EQ(got, "old");
  {
    auto w = RiffFile::Create(path.c_str());
    RiffChunk form;
    w->CreateRiff(&form, RiffFourCC('T', 'E', 'S', 'T'));
    w->Ascend(&form);
    EXPECT_TRUE(w->Commit());
  }
  ASSERT_TRUE(plat::ReadWholeFile(path, got));
  // An empty form has size 4, the form type alone, and takes 12 bytes.
  EXPECT_EQ(got, std::string("RIFF\4\0\0\0TEST", 12));
  auto r = RiffFile::OpenRead(path.c_str());
  RiffChunk form;
  EXPECT_TRUE(r->DescendRiff(&form, RiffFourCC('T', 'E', 'S', 'T')));
  EXPECT_FALSE(RiffFile::OpenRead((std::string(dir) + "/none").c_str()));
  plat::RemoveTree(dir);
}

TEST(Riff, UniqueTempFilesArePrivateAndDistinct) {
  std::string a = plat::UniqueTempFile("rz"), b = plat::UniqueTempFile("rz");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  struct stat st;
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  unlink(a.c_str());
  unlink(b.c_str());
}

}  // namespace
