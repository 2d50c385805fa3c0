// Archives written the way other archivers write them: header levels 0, 1 and 2 and the
// methods -lh0-, -lh5-, -lh6- and -lh7-, made by a small writer here that shares no code
// with ours (lhasa, when installed, vouches for them); and archives that claim more than
// they hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "crc16.h"
#include "lzh_archive.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "unlha32/unlha32.h"

namespace {

class Bits {
 public:
  void Put(int n, uint32_t v) {
    for (int i = n - 1; i >= 0; --i) {
      acc_ = (acc_ << 1) | ((v >> i) & 1);
      if (++count_ == 8) {
        out.push_back(static_cast<char>(acc_));
        acc_ = 0;
        count_ = 0;
      }
    }
  }
  std::string Done() {
    while (count_) Put(1, 0);
    return out;
  }
  std::string out;

 private:
  uint32_t acc_ = 0;
  int count_ = 0;
};

// Canonical codes of a length table: shorter first, by symbol within a length.
std::vector<uint32_t> Codes(const std::vector<int>& len) {
  std::vector<uint32_t> code(len.size());
  uint32_t next = 0;
  for (int l = 1; l <= 16; ++l) {
    for (size_t s = 0; s < len.size(); ++s)
      if (len[s] == l) code[s] = next++;
    next <<= 1;
  }
  return code;
}

// One block of literals followed by one match of 256 bytes at `distance`, for a
// dictionary of 2^dicBits: every literal spends 9 bits, the match symbol 1, and the
// position class is the only one of its code.
std::string CodeLiteralsAndMatch(const std::string& literals, uint32_t distance, int dicBits) {
  const int pbit = dicBits <= 14 ? 4 : 5;
  Bits b;
  b.Put(16, static_cast<uint32_t>(literals.size() + 1));
  // The code of the code lengths: 11 (length 9) in 1 bit, 2 (a long run of zeros) and 3
  // (length 1) in 2 bits.
  std::vector<int> tlen(12, 0);
  tlen[11] = 1;
  tlen[2] = tlen[3] = 2;
  std::vector<uint32_t> tcode = Codes(tlen);
  b.Put(5, 12);
  for (int i = 0; i < 12; ++i) {
    b.Put(3, static_cast<uint32_t>(tlen[i] <= 6 ? tlen[i] : 7));  // all are below 7 here
    if (i == 2) b.Put(2, 0);  // no zeros after the third length
  }
  // Literals 0..255 of length 9, symbol 509 (a match of 256) of length 1.
  b.Put(9, 510);
  for (int i = 0; i < 256; ++i) b.Put(1, tcode[11]);
  b.Put(2, tcode[2]);
  b.Put(9, 253 - 20);
  b.Put(2, tcode[3]);
  std::vector<int> clen(510, 0);
  for (int i = 0; i < 256; ++i) clen[i] = 9;
  clen[509] = 1;
  std::vector<uint32_t> ccode = Codes(clen);
  // The position code: one class, given alone.
  uint32_t p = distance - 1;
  int pc = 0;
  while ((p >> pc) != 0) ++pc;
  b.Put(pbit, 0);
  b.Put(pbit, static_cast<uint32_t>(pc));
  for (unsigned char c : literals) b.Put(9, ccode[c]);
  b.Put(1, ccode[509]);
  if (pc > 1) b.Put(pc - 1, p & ((1u << (pc - 1)) - 1));
  return b.Done();
}

void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A member with a header of the level, the name "dir\file" given as that level keeps it.
std::string Member(int level, const std::string& method, const std::string& dir, const std::string& file,
                   const std::string& original, const std::string& packed, const std::string& extra = "") {
  const uint16_t crc = unlha::Crc16(reinterpret_cast<const uint8_t*>(original.data()), original.size());
  std::string h;
  if (level == 0 || level == 1) {
    std::string name = level == 0 ? dir + "\\" + file : file;
    std::string ext;  // level 1: the folder in an extended header after the base one
    if (level == 1) {
      std::string d = dir + "\xFF";
      Put16(ext, static_cast<uint32_t>(d.size() + 3));
      ext.push_back('\x02');
      ext += d;
      Put16(ext, 0);
    }
    std::string body = method;
    Put32(body, static_cast<uint32_t>(packed.size() + (ext.empty() ? 0 : ext.size() - 2)));
    Put32(body, static_cast<uint32_t>(original.size()));
    Put32(body, (44u << 25) | (5u << 21) | (1u << 16));  // 2024-05-01 00:00
    body.push_back('\x20');
    body.push_back(static_cast<char>(level));
    body.push_back(static_cast<char>(name.size()));
    body += name;
    Put16(body, crc);
    if (level == 1) {
      body.push_back('U');
      body += ext.substr(0, 2);  // the size of the first extended header
      ext.erase(0, 2);
    }
    uint8_t sum = 0;
    for (char c : body) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    h.push_back(static_cast<char>(body.size()));
    h.push_back(static_cast<char>(sum));
    h += body + ext;
  } else {
    h = "..";
    h += method;
    Put32(h, static_cast<uint32_t>(packed.size()));
    Put32(h, static_cast<uint32_t>(original.size()));
    Put32(h, 1714521600u);
    h.push_back('\x20');
    h.push_back('\x02');
    Put16(h, crc);
    h.push_back('U');
    std::string d = dir + "\xFF";
    if (!extra.empty()) {  // an extended header of the caller's first (type and body)
      Put16(h, static_cast<uint32_t>(extra.size() + 2));
      h += extra;
    }
    Put16(h, static_cast<uint32_t>(file.size() + 3));
    h.push_back('\x01');
    h += file;
    Put16(h, static_cast<uint32_t>(d.size() + 3));
    h.push_back('\x02');
    h += d;
    Put16(h, 0);
    h[0] = static_cast<char>(h.size());
    h[1] = static_cast<char>(h.size() >> 8);
  }
  return h + packed;
}

std::string Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(ForeignArchives, EveryLevelAndMethodExtracts) {
  plat::test::TempSuite suite;
  struct Case {
    int level;
    const char* method;
    int dicBits;
    uint32_t distance;  // of the one match, near the top of the dictionary (one block: below 65235)
  };
  const Case cases[] = {
      {0, "-lh0-", 0, 0},       {1, "-lh0-", 0, 0},       {2, "-lh0-", 0, 0},       {0, "-lh5-", 13, 8000},
      {1, "-lh5-", 13, 8100},   {2, "-lh5-", 13, 8192},   {2, "-lh6-", 15, 32000},  {1, "-lh6-", 15, 32768},
      {2, "-lh7-", 16, 65000},  {0, "-lh7-", 16, 65200},
  };
  std::string archive;
  std::vector<std::pair<std::string, std::string>> want;  // stored path, bytes
  int k = 0;
  for (const Case& c : cases) {
    std::string lit = Random(c.dicBits ? c.distance + 300 : 5000, static_cast<uint32_t>(k + 1));
    std::string original = lit, packed = lit;
    if (c.dicBits) {
      const size_t from = lit.size() - c.distance;
      original = lit + lit.substr(from, 256);
      packed = CodeLiteralsAndMatch(lit, c.distance, c.dicBits);
    }
    std::string file = "m" + std::to_string(k++) + c.method + std::to_string(c.level) + ".bin";
    archive += Member(c.level, c.method, "lv", file, original, packed);
    want.push_back({"lv\\" + file, original});
  }
  archive.push_back('\0');
  suite.Write("C:\\F.lzh", archive);

  if (std::system("command -v lha > /dev/null 2>&1") == 0) {
    // The writer here is sound: lhasa tests the archive whole.
    std::string cmd = "lha tq '" + suite.host("C:\\F.lzh") + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  char out[256];
  ASSERT_EQ(ArcCommand(nullptr, "x C:\\F.lzh C:\\OUT\\", out, sizeof out), 0) << out;
  for (const auto& [path, bytes] : want) EXPECT_TRUE(suite.Read("C:\\OUT\\" + path) == bytes) << path;
}

// A block that codes a 256-byte match at distance 1 in no bits at all: `blocks` of them
// make 16 MiB each (of the blanks the dictionary starts with) from a few bytes.
std::string ZeroBlocks(int blocks) {
  Bits b;
  for (int i = 0; i < blocks; ++i) {
    b.Put(16, 65535);
    b.Put(5, 0);
    b.Put(5, 0);  // the code-length code: one symbol, no bits
    b.Put(9, 0);
    b.Put(9, 509);  // the only symbol: a match of 256
    b.Put(4, 0);
    b.Put(4, 0);  // the only position class: distance 1
  }
  return b.Done();
}

TEST(ForeignArchives, ClaimsBeyondTheDataAreRefusedWithoutFollowingThem) {
  plat::test::TempSuite suite;
  // 32 MiB from a few bytes, with a check sum that does not match.
  std::string zeros = ZeroBlocks(2);
  std::string a = Member(2, "-lh5-", "d", "zeros.bin", "", zeros);
  const uint32_t claim = 2u * 65535u * 256u;
  a[11] = static_cast<char>(claim);
  a[12] = static_cast<char>(claim >> 8);
  a[13] = static_cast<char>(claim >> 16);
  a[14] = static_cast<char>(claim >> 24);
  a[21] = 0x34;  // a check sum of other bytes
  a.push_back('\0');
  suite.Write("C:\\Z.lzh", a);
  char out[256];
  EXPECT_EQ(ArcCommand(nullptr, "x C:\\Z.lzh C:\\OUT\\", out, sizeof out), UNLHA_ERROR_DAMAGED);
  // Nothing is left behind, not even the staged file.
  EXPECT_TRUE(plat::ListFiles("C:\\OUT\\d\\*").empty());

  // A level-2 header whose 64-bit sizes claim 100 GB is refused at the size check.
  std::string sizes = "\x42";
  Put32(sizes, static_cast<uint32_t>(zeros.size()));
  Put32(sizes, 0);
  Put32(sizes, 0x4876E800u);  // 100,000,000,000: low and high words
  Put32(sizes, 0x17u);
  std::string big = Member(2, "-lh5-", "d", "huge.bin", "", zeros, sizes);
  big.push_back('\0');
  std::vector<unlha::Member> members;
  std::string error;
  ASSERT_TRUE(unlha::ReadMembers(big, members, error)) << error;
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].originalSize, 100000000000ull);
  suite.Write("C:\\H.lzh", big);
  EXPECT_EQ(ArcCommand(nullptr, "x C:\\H.lzh C:\\OUT\\", out, sizeof out), UNLHA_ERROR_DAMAGED);
  EXPECT_TRUE(plat::ListFiles("C:\\OUT\\d\\*").empty());
}

TEST(ForeignArchives, FilesOfFourGibibytesOrMoreAreRefusedWhenArchiving) {
  plat::test::TempSuite suite;
  suite.Write("C:\\IN\\small.txt", "small");
  // A sparse file of 5 GB: nothing of it is written or read.
  suite.Write("C:\\IN\\huge.bin", "");
  std::filesystem::resize_file(suite.host("C:\\IN") + "/huge.bin", 5000000000ull);
  char out[256];
  EXPECT_EQ(ArcCommand(nullptr, "a C:\\A.lzh C:\\IN\\*.*", out, sizeof out), UNLHA_ERROR_TOO_LARGE);
  EXPECT_NE(std::string(out).find("huge.bin"), std::string::npos) << out;
  EXPECT_FALSE(suite.Exists("C:\\A.lzh"));
}

// One extraction syncs once and renames its files into place together: with any of its
// file steps failing, the target holds all the members or none of them, and nothing else.
TEST(Extraction, SyncsOnceAndPlacesAllMembersOrNone) {
  plat::test::TempSuite suite;
  suite.Write("C:\\IN\\a.dt1", Random(3000, 7));
  suite.Write("C:\\IN\\b.dt2", std::string(200000, 'b'));
  suite.Write("C:\\IN\\c.atr", "attributes");
  char out[256];
  ASSERT_EQ(ArcCommand(nullptr, "a C:\\S.lzh C:\\IN\\*.*", out, sizeof out), 0) << out;
  auto placed = [&]() {
    std::vector<std::string> names;
    for (const plat::FileInfo& f : plat::ListFiles("C:\\OUT\\*")) names.push_back(f.name);
    return names;
  };
  plat::MakeDirs("C:\\OUT");
  const auto steps = plat::test::FileStepsOf([&] { ArcCommand(nullptr, "x C:\\S.lzh C:\\OUT\\", out, sizeof out); });
  int syncs = 0;
  for (const auto& st : steps) syncs += st.first == plat::test::FileStep::Sync;
  EXPECT_EQ(syncs, 1);
  ASSERT_EQ(placed().size(), 3u);
  for (const auto& [step, n] : steps) {
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
    plat::RemoveTree("C:\\OUT");
    plat::MakeDirs("C:\\OUT");
    int r;
    {
      plat::test::FileFault fault(step, n);
      r = ArcCommand(nullptr, "x C:\\S.lzh C:\\OUT\\", out, sizeof out);
    }
    if (step == plat::test::FileStep::Rename && n > 1) continue;  // the renames themselves: some placed
    if (r == 0) {  // a step whose failure the stream got over: every member whole
      EXPECT_EQ(placed().size(), 3u);
      EXPECT_EQ(suite.Read("C:\\OUT\\b.dt2"), std::string(200000, 'b'));
      EXPECT_EQ(suite.Read("C:\\OUT\\a.dt1"), Random(3000, 7));
    } else {
      EXPECT_TRUE(placed().empty()) << placed().size();
    }
  }
  plat::RemoveTree("C:\\OUT");
  ASSERT_EQ(ArcCommand(nullptr, "x C:\\S.lzh C:\\OUT\\", out, sizeof out), 0) << out;
  EXPECT_EQ(suite.Read("C:\\OUT\\b.dt2"), std::string(200000, 'b'));
}

}  // namespace
