// The section coder: the bytes of small inputs, round trips over the shapes that steer it
// (runs, the first byte 0, block edges, model resets), and damaged packed data.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/coder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const Bytes& in) {
  Bytes out;
  EXPECT_TRUE(qorv::PackPayload(in.data(), in.size(), out));
  return out;
}

TEST(SectionCoder, SmallInputsPackToTheirCodes) {
  EXPECT_EQ(Pack({}), (Bytes{0x00, 0x80}));
  EXPECT_EQ(Pack({'A'}), (Bytes{0x42, 0x00, 0x80}));
  Bytes raw;
  ASSERT_TRUE(qorv::UnpackPayload(Pack({}).data(), 2, raw));
  EXPECT_TRUE(raw.empty());
}

TEST(SectionCoder, RoundTrips) {
  std::mt19937 rng(7);
  auto random = [&](size_t n, int range) {
    Bytes b(n);
    for (auto& x : b) x = (uint8_t)(rng() % range);
    return b;
  };
  struct Case {
    const char* what;
    Bytes in;
  } cases[] = {
      {"run of 2", {'x', 'x', 'y'}},
      {"run of 33", Bytes(33, 'z')},
      {"run of 34", Bytes(34, 'z')},
      {"first byte 0", {0, 0, 0, 1, 0}},
      {"block edge", Bytes(15386, 7)},
      {"block edge plus one", random(15387, 3)},
      {"random text", random(50000, 40)},
      {"random bytes (model resets)", random(300000, 256)},
      {"runs across blocks", [] {
         Bytes b;
         for (int i = 0; i < 4000; ++i) b.insert(b.end(), (size_t)(i % 70), (uint8_t)i);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes packed = Pack(c.in), back;
    ASSERT_TRUE(qorv::UnpackPayload(packed.data(), packed.size(), back));
    EXPECT_EQ(back, c.in);
  }
  // Runs cost little: 33 equal bytes are two symbols and two run lengths.
  EXPECT_LT(Pack(Bytes(33, 'z')).size(), 6u);
  EXPECT_LT(Pack(Bytes(100000, 0)).size(), 2000u);
}

TEST(SectionCoder, DamagedStreams) {
  Bytes in(5000);
  for (size_t i = 0; i < in.size(); ++i) in[i] = (uint8_t)(i * 7 % 251);
  Bytes packed = Pack(in), back;
  // Cut short: the end symbol never comes.
  EXPECT_FALSE(qorv::UnpackPayload(packed.data(), packed.size() / 2, back));
  EXPECT_FALSE(qorv::UnpackPayload(packed.data(), 0, back));
  // Bytes after the end symbol are ignored.
  Bytes longer = packed;
  longer.insert(longer.end(), 100, 0xAB);
  ASSERT_TRUE(qorv::UnpackPayload(longer.data(), longer.size(), back));
  EXPECT_EQ(back, in);
  // Random data either fails or gives some bytes; it never runs past the cap.
  std::mt19937 rng(3);
  for (int round = 0; round < 50; ++round) {
    Bytes junk(200);
    for (auto& x : junk) x = (uint8_t)rng();
    qorv::UnpackPayload(junk.data(), junk.size(), back);
  }
}

// The staging files are private to the call and gone afterwards, also after a failure.
TEST(SectionCoder, StagingLeavesNoFiles) {
  char dir[] = "/tmp/codertmpXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const char* old = getenv("TMPDIR");
  std::string saved = old ? old : "";
  setenv("TMPDIR", dir, 1);
  Bytes in(1000, 5), packed, back;
  ASSERT_TRUE(qorv::PackPayload(in.data(), in.size(), packed));
  ASSERT_TRUE(qorv::UnpackPayload(packed.data(), packed.size(), back));
  EXPECT_FALSE(qorv::UnpackPayload(packed.data(), 1, back));
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  int entries = 0;
  DIR* d = opendir(dir);
  while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(entries, 0);
  rmdir(dir);
}

}  // namespace
