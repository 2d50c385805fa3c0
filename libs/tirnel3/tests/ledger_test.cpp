// Block storage of the single-sheet ledger files.
#include "tirnel3/ledger.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "plat/faultinject.h"
#include "plat/msgbox.h"

namespace {

// Fixture for the ledger list daichou.tnp and the entry files beside it. Expected contents are
// given as raw byte offsets, so a moved or resized record field fails here even if reading and
// writing still agree with each other.
class LedgerTest : public DataTest {
 protected:
  // The folder that a null folder argument stands for. It ends in a backslash because file names
  // are appended directly.
  const std::string kFolder = "C:\\ULDRA\\DATA\\単票\\";
};

TEST_F(LedgerTest, LedgerListIsCreatedZeroFilled) {
  // Filled with 'x' so that the zeros found afterwards must have come from the read.
  std::vector<char> block(TANP1_BLOCK, 'x');
  EXPECT_EQ(Tanpyou1Read(nullptr, block.data(), 3), 1);
  // 31950 bytes are 150 records of 213 bytes.
  EXPECT_EQ(Get(kFolder + "daichou.tnp"), std::string(31950, '\0'));
  EXPECT_EQ(std::string(block.begin(), block.end()), std::string(31950, '\0'));
  EXPECT_EQ(WhatIsTanp1FileID(block.data()), 1);
}

TEST_F(LedgerTest, LedgerListRoundTrip) {
  std::vector<TanpLedgerRecord> recs(TANP_LEDGERS);
  std::memset(recs.data(), 0, TANP1_BLOCK);
  for (int id : {1, 2, 4}) {
    // Ids 1, 2 and 4 go to records 10, 20 and 40, so nothing can pass by taking a record's
    // position for its id.
    TanpLedgerRecord& r = recs[(size_t)id * 10];
    r.id = (uint16_t)id;
    std::snprintf(r.fileName, sizeof r.fileName, "ta%03d", id);
  }
  EXPECT_EQ(Tanpyou1Write("D:\\L\\", recs.data(), 3), 0);  // the folder is missing
  EXPECT_EQ(Tanpyou1Write(nullptr, recs.data(), 4), 1);
  const std::string image = Get(kFolder + "daichou.tnp");
  ASSERT_EQ(image.size(), 31950u);
  // The id starts at byte 201 of a record, low byte first, and the file name at byte 203.
  EXPECT_EQ((unsigned char)image[10 * 213 + 201], 1);
  EXPECT_EQ(image.substr(40 * 213 + 203, 6), std::string("ta004\0", 6));
  std::vector<TanpLedgerRecord> back(TANP_LEDGERS);
  EXPECT_EQ(Tanpyou1Read(kFolder.c_str(), back.data(), 0), 1);
  EXPECT_EQ(std::memcmp(back.data(), recs.data(), TANP1_BLOCK), 0);
  // With 1, 2 and 4 in use the lowest unused id is 3, not one past the highest.
  EXPECT_EQ(WhatIsTanp1FileID(back.data()), 3);
  // Ids 1 to 150 are now all taken, which gives -1.
  for (int i = 0; i < TANP_LEDGERS; ++i) back[(size_t)i].id = (uint16_t)(i + 1);
  EXPECT_EQ(WhatIsTanp1FileID(back.data()), -1);
}

TEST_F(LedgerTest, EntryFileIsCreatedWithItsNumberFile) {
  std::vector<char> block(TANP2_BLOCK, 'x');
  // Reading a missing entry file creates it, zero-filled, together with a 20-byte number file
  // holding "1" and blanks.
  EXPECT_EQ(Tanpyou2Read(nullptr, "ta001", block.data(), 3), 1);
  EXPECT_EQ(Get(kFolder + "ta001"), std::string(37500, '\0'));
  EXPECT_EQ(Get(kFolder + "ta001.no"), "1" + std::string(19, ' '));
  EXPECT_EQ(std::string(block.begin(), block.end()), std::string(37500, '\0'));
  EXPECT_EQ(WhatIsTanp2Index(block.data()), 0);
  EXPECT_EQ(WhatIsTanp2FileID(block.data()), 1);
}

TEST_F(LedgerTest, EntryIdsAndFreeRecords) {
  std::vector<TanpEntryRecord> recs(TANP_ENTRIES);
  std::memset(recs.data(), 0, TANP2_BLOCK);
  // Records 0 to 2 get ids 1, 2 and 5. The two answers below are both 3 for different reasons:
  // record 3 is the first free one, and 3 is the lowest unused id.
  for (int i = 0; i < 3; ++i) {
    recs[(size_t)i].kind = 1;
    recs[(size_t)i].id = (uint16_t)(i == 2 ? 5 : i + 1);
  }
  EXPECT_EQ(WhatIsTanp2Index(recs.data()), 3);
  EXPECT_EQ(WhatIsTanp2FileID(recs.data()), 3);
  // Only kind is set here; most ids are still 0. That is enough to make every record count as
  // taken.
  for (auto& r : recs) r.kind = 1;
  EXPECT_EQ(WhatIsTanp2Index(recs.data()), -1);

  const double amount = 123456.0;
  recs[0].total = amount;
  EXPECT_EQ(Tanpyou2Write(kFolder.c_str(), "ta007", recs.data(), 3), 1);
  const std::string image = Get(kFolder + "ta007");
  ASSERT_EQ(image.size(), 37500u);
  // The total is stored as the raw eight bytes of a double at offset 225 of the record.
  EXPECT_EQ(image.substr(225, 8), std::string((const char*)&amount, 8));
  EXPECT_FALSE(Has(kFolder + "ta007.no"));  // only a new file made by a read has one
}

TEST_F(LedgerTest, AShortFileReadsAsZerosBeyondItsEnd) {
  // Exactly one 375-byte record, out of the 100 that a full file holds.
  Put(kFolder + "ta002", std::string(375, '\x01'));
  std::vector<char> block(TANP2_BLOCK, 'x');
  EXPECT_EQ(Tanpyou2Read(nullptr, "ta002", block.data(), 4), 1);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 375), std::string(375, '\x01'));
  EXPECT_EQ(std::string(block.begin() + 375, block.end()), std::string(37500 - 375, '\0'));
  EXPECT_EQ(Get(kFolder + "ta002").size(), 375u);  // the file itself is left alone
}

TEST_F(LedgerTest, EntryNamesMustBePlainNames) {
  std::vector<char> block(TANP2_BLOCK, 'x');
  // Empty, parent folder, path separators, drive prefix and quotes: each is refused with 0 by both
  // reading and writing.
  for (const char* bad : {"", "..", "..\\x", "a/b", "C:x", "\"q\""}) {
    EXPECT_EQ(Tanpyou2Read(nullptr, bad, block.data(), 3), 0) << bad;
    EXPECT_EQ(Tanpyou2Write(nullptr, bad, block.data(), 3), 0) << bad;
  }
  // A refused read leaves the caller's buffer as it was, with no clearing.
  EXPECT_EQ(block[0], 'x');
}

// varo4's total and print mark go to the entry that carries the stem, wherever it lies in
// the entry file now; only that field of it changes. An entry or a file that went gets
// nothing, and no file is made for it.
TEST_F(LedgerTest, TotalAndPrintMarkFollowTheEntryStem) {
  std::vector<TanpEntryRecord> v(TANP_ENTRIES);
  std::memset(v.data(), 0, TANP2_BLOCK);
  for (int i = 0; i < 3; ++i) {
    v[(size_t)i].kind = 2;
    v[(size_t)i].id = (uint16_t)(i + 1);
    v[(size_t)i].total = 100.0 * (i + 1);
    // The stems run against the record order: record 0 has ta001003, record 1 has ta001002 and
    // record 2 has ta001001.
    std::snprintf(v[(size_t)i].stem, sizeof v[(size_t)i].stem, "ta001%03d", 3 - i);
  }
  v[3].kind = 0;   // a free record that once named the stem names nothing
  std::snprintf(v[3].stem, sizeof v[3].stem, "ta001009");
  ASSERT_EQ(Tanpyou2Write(nullptr, "ta001", v.data(), 3), 1);
  const std::string image = Get(kFolder + "ta001");

  EXPECT_EQ(Tanpyou2SetTotal(nullptr, "ta001", "ta001002", 3, 2500.0), 1);
  EXPECT_EQ(Tanpyou2SetPrinted(nullptr, "ta001", "ta001002", 4), 1);
  std::string want = image;
  const double total = 2500.0;
  // The stem ta001002 is in record 1, which starts at byte 375. Its total is at offset 225 and its
  // print mark at 211; comparing the whole file shows that no other byte moved.
  want.replace(375 + 225, 8, reinterpret_cast<const char*>(&total), 8);
  want[375 + 211] = 1;
  EXPECT_EQ(Get(kFolder + "ta001"), want);

  // In turn: a stem found only in a free record, one that no record has, a mere prefix of real
  // stems, and an empty one. The first three give -1, entry not found; the empty stem is refused
  // with 0.
  for (const char* stem : {"ta001009", "ta001004", "ta00100", ""})
    EXPECT_EQ(Tanpyou2SetTotal(nullptr, "ta001", stem, 3, 1.0), stem[0] ? -1 : 0) << stem;
  EXPECT_EQ(Get(kFolder + "ta001"), want);
  // Unlike Tanpyou2Read, setting a field does not create a missing file.
  EXPECT_EQ(Tanpyou2SetPrinted(nullptr, "ta002", "ta002001", 3), -1);
  EXPECT_FALSE(Has(kFolder + "ta002"));
  EXPECT_EQ(Tanpyou2SetTotal(nullptr, "..", "ta001001", 3, 1.0), 0);
}

// varo4's write-back into an entry file: a ledger lock the system refuses (ENOLCK, EBADF)
// is said once, naming the lock, and the entry file stays as it was.
TEST_F(LedgerTest, ARefusedLedgerLockIsSaidOnceAndWritesNothing) {
  std::vector<TanpEntryRecord> v(TANP_ENTRIES);
  std::memset(v.data(), 0, TANP2_BLOCK);
  v[0].kind = 2;
  v[0].id = 1;
  // The entry exists, so the 0 below comes from the lock and not from a stem that was not found.
  std::snprintf(v[0].stem, sizeof v[0].stem, "ta001001");
  ASSERT_EQ(Tanpyou2Write(nullptr, "ta001", v.data(), 3), 1);
  const std::string image = Get(kFolder + "ta001");
  for (int err : {ENOLCK, EBADF}) {
    SCOPED_TRACE(strerror(err));
    // A new script for each error, so the count of one box below holds for that error alone.
    plat::MessageBoxScript boxes;
    {
      // The fault ends with this block, so just the call under test runs with it.
      plat::test::LockFault fault(err);
      EXPECT_EQ(Tanpyou2SetTotal(nullptr, "ta001", "ta001001", 3, 2500.0), 0);
    }
    EXPECT_EQ(Get(kFolder + "ta001"), image);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("daichou.lck"), std::string::npos) << boxes.boxes()[0].text;
  }
}

}  // namespace
