// The -lh5- coder: what it codes decodes to the same bytes, whatever their shape, and
// damaged or cut data is refused without reading past it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "crc16.h"
#include "lh5_codec.h"

namespace {

std::string RoundTrip(const std::string& data) {
  std::string packed, back;
  unlha::CompressLh5(reinterpret_cast<const uint8_t*>(data.data()), data.size(), packed);
  EXPECT_TRUE(unlha::DecompressLh(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), data.size(), 13, back));
  return back;
}

std::string Random(size_t n, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() % alphabet);
  return s;
}

TEST(Lh5Codec, ShapesOfDataComeBackWhole) {
  std::string sheet;  // record-like data: fixed fields, many zeros, repeated texts
  for (int i = 0; i < 3000; ++i) {
    sheet += "電気配線工事 VVF2.0-3C";
    sheet.append(40, '\0');
    sheet += std::to_string(i * 37);
  }
  std::string longRuns(200000, 'A');
  longRuns += std::string(70000, '\0');
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"one byte", "x"},
      {"two bytes", "xy"},
      {"run of 2", "aa"},
      {"run of 33", std::string(33, 'b')},
      {"run of 34", std::string(34, 'b')},
      {"run of 300", std::string(300, 'c')},
      {"sheet records", sheet},
      {"random bytes", Random(100000, 1)},
      {"four letters", Random(150000, 2, 4)},
      {"long runs", longRuns},
      {"past several blocks", Random(400000, 3, 3)},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RoundTrip(data), data);
  }
}

// One coder codes member after member: each stream codes as a coder of its own codes it,
// never reaching back into the stream before (the same bytes again, which would match).
TEST(Lh5Codec, ACoderUsedAgainCodesEachStreamOnItsOwn) {
  const std::string records = Random(20000, 6, 8);
  const std::vector<std::string> streams = {records, records, "x", records.substr(0, 5000) + records, "", records};
  std::string packed;
  unlha::Lh5Encoder reused([](const uint8_t*, size_t) { return true; });
  for (size_t i = 0; i < streams.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& data = streams[i];
    packed.clear();
    reused.Reset([&](const uint8_t* p, size_t n) {
      packed.append(reinterpret_cast<const char*>(p), n);
      return true;
    });
    ASSERT_TRUE(reused.Feed(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    ASSERT_TRUE(reused.Finish());
    std::string alone, back;
    unlha::CompressLh5(reinterpret_cast<const uint8_t*>(data.data()), data.size(), alone);
    EXPECT_TRUE(packed == alone);
    EXPECT_TRUE(unlha::DecompressLh(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), data.size(), 13, back));
    EXPECT_TRUE(back == data);
  }
}

TEST(Lh5Codec, RecordDataShrinks) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "ケーブルラック 200W 支持金物共 " + std::to_string(i % 17) + "\r\n";
  std::string packed;
  unlha::CompressLh5(reinterpret_cast<const uint8_t*>(text.data()), text.size(), packed);
  EXPECT_LT(packed.size(), text.size() / 5);
}

TEST(Lh5Codec, CutAndDamagedStreamsAreRefused) {
  std::string data = Random(50000, 4, 16);
  std::string packed;
  unlha::CompressLh5(reinterpret_cast<const uint8_t*>(data.data()), data.size(), packed);
  std::string out;
  // Cut short: the decoder must stop without reading past the data.
  std::string cut = packed.substr(0, packed.size() / 2);
  EXPECT_FALSE(unlha::DecompressLh(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), data.size(), 13, out));
  EXPECT_LE(out.size(), data.size());
  // Damaged bytes either fail or give other bytes, which the check sum then finds.
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    std::string bad = packed;
    for (int k = 0; k < 3; ++k) bad[rng() % bad.size()] ^= static_cast<char>(1 + rng() % 255);
    out.clear();
    bool ok = unlha::DecompressLh(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), data.size(), 13, out);
    EXPECT_LE(out.size(), data.size());
    if (ok) {
      EXPECT_EQ(out.size(), data.size());
    }
  }
  // A block claiming no symbols is not a stream.
  const uint8_t zeros[8] = {};
  EXPECT_FALSE(unlha::DecompressLh(zeros, sizeof zeros, 10, 13, out));
}

// The check sum a bit at a time, as the polynomial defines it.
uint16_t BitwiseCrc(const std::string& s, uint16_t crc = 0) {
  for (unsigned char c : s) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

TEST(Crc16, KnownValueAndEveryLengthAndStart) {
  const char* s = "123456789";
  EXPECT_EQ(unlha::Crc16(reinterpret_cast<const uint8_t*>(s), 9), 0xBB3D);
  // Eight bytes are taken at a time: every length and start around that, and a sum carried
  // over from piece to piece.
  const std::string data = Random(300, 9);
  for (size_t start = 0; start < 9; ++start) {
    for (size_t len = 0; start + len <= 80; ++len) {
      const std::string piece = data.substr(start, len);
      ASSERT_EQ(unlha::Crc16(reinterpret_cast<const uint8_t*>(piece.data()), len), BitwiseCrc(piece))
          << start << "+" << len;
    }
  }
  uint16_t carried = 0;
  for (size_t at = 0, step = 1; at < data.size(); at += step, step = step % 13 + 1) {
    const size_t n = std::min(step, data.size() - at);
    carried = unlha::Crc16(reinterpret_cast<const uint8_t*>(data.data()) + at, n, carried);
  }
  EXPECT_EQ(carried, BitwiseCrc(data));
}

}  // namespace
