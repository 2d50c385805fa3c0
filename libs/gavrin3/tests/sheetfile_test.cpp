// The files of an estimate: creation, sheets and blocks, slot maps, item lists, deletion.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "gavrin_fixture.h"
#include "plat/faultinject.h"

namespace {

// Runs the estimate's file functions against real files in the test suite's directory and compares
// the results byte by byte. Most tests create an estimate first, because the writers need files
// that already exist, then write patterned sheets and read them back through the library or as raw
// bytes. Sheets live in .dt1, .dt2 and .dt3, the last two as arrays of equal blocks, and .loc1 and
// .loc2 hold one byte per block slot telling whether it is in use. Message boxes are collected by
// the fixture, so a test that provokes one must consume it before it can expect the next or none.
class SheetFiles : public GavrinTest {
 protected:
  std::string File(const char* ext) { return std::string(kStem) + ext; }
  std::string Bytes(const char* ext) { return suite().Read(File(ext)); }

  // A sheet whose every byte says where it came from.
  static std::unique_ptr<SheetBlock> Marked(int mark) {
    auto s = NewSheet();
    unsigned char* b = reinterpret_cast<unsigned char*>(s.get());
    // The value wraps at 256, so mark 1 gives 1, 8, 15 and so on. Two marks below 256 differ in
    // every byte, which makes any stale or misplaced byte visible.
    for (int i = 0; i < kSheetBlockSize; ++i) b[i] = (unsigned char)(i * 7 + mark);
    return s;
  }
  static bool Same(const SheetBlock& a, const SheetBlock& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  static bool Zero(const SheetBlock& a) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&a);
    for (int i = 0; i < kSheetBlockSize; ++i)
      if (b[i]) return false;
    return true;
  }
  void ExpectBox(const std::string& text) {
    // Exactly one box must have appeared since the last clearing. The assertion leaves only this
    // helper, so the calling test goes on after a failure.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, text);
    EXPECT_EQ(boxes()[0].caption, "ERR");
    EXPECT_EQ(boxes()[0].type, (UINT)MB_OK);
    // Clearing lets the next call count from zero again.
    ClearBoxes();
  }
};

TEST_F(SheetFiles, NewEstimateFilesByteByByte) {
  Setting("端数", "工事項目合計", "3");
  Setting("端数", "ｵﾌﾟｼｮﾝ", "1");
  Setting("SYSTEM", "初期拾数", "4");
  Setting("SYSTEM", "初期補給率", "0");
  Setting("SYSTEM", "初期労務費", "0");
  EXPECT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);

  std::string dt1 = Bytes(".dt1");
  ASSERT_EQ(dt1.size(), 200727u);
  std::string want(200727, '\0');
  // These 11 bytes fill offsets 16 to 26, right up to the first row at 27. The first one joins two
  // settings: rounding 3 plus 16 for the option gives 19.
  const unsigned char header[] = {3 + 16, 255, 255, 255, 255, 100, 4, 0x0F, 0, 1, 0};
  for (int i = 0; i < 11; ++i) want[16 + i] = (char)header[i];
  EXPECT_EQ(dt1, want);

  std::string atr = Bytes(".atr");
  std::string wantAtr(3698, '\0');
  for (int i : {68, 69, 70, 71, 80, 81}) wantAtr[i] = (char)255;
  EXPECT_EQ(atr, wantAtr);

  EXPECT_EQ(Bytes(".dt2"), "");
  EXPECT_EQ(Bytes(".dt3"), "");
  // An empty read alone would not prove that the file is there, and the block writers refuse a
  // missing one.
  EXPECT_TRUE(suite().Exists(File(".dt2")));
  EXPECT_EQ(Bytes(".loc1"), std::string(100, '\0'));
  EXPECT_EQ(Bytes(".loc2"), std::string(100, '\0'));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SheetFiles, SingleSheetEstimateAndDefaults) {
  EXPECT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 5), 1);
  EXPECT_TRUE(suite().Exists(File(".atr")));
  // Type 5 gets no block files and no slot maps, unlike type 4 in the test above.
  EXPECT_FALSE(suite().Exists(File(".dt2")));
  EXPECT_FALSE(suite().Exists(File(".loc1")));
  // With no settings stored: rounding "5" (none), quantity mode 1, supply rate and labour 1.
  std::string dt1 = Bytes(".dt1");
  ASSERT_EQ(dt1.size(), 200727u);
  const unsigned char header[] = {5, 255, 255, 255, 255, 100, 1, 0x0F, 1, 1, 1};
  for (int i = 0; i < 11; ++i) EXPECT_EQ((unsigned char)dt1[16 + i], header[i]) << i;
}

TEST_F(SheetFiles, SheetsAndAttributesReadBackByteIdentical) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  auto s = Marked(1);
  EXPECT_EQ(WriteSheet1(nullptr, kStem, s.get()), 1);
  // The target starts with another pattern, so bytes the read fails to fill show up in the
  // comparison. The 0x55 fill below does the same for the attributes.
  auto back = Marked(9);
  EXPECT_EQ(ReadSheet1(nullptr, kStem, back.get()), 1);
  EXPECT_TRUE(Same(*s, *back));

  SheetAtr atr{};
  std::strcpy(atr.labour1Caption, "電工費");
  atr.labour1Price = 12345.5f;
  atr.labour2Rounding = 3;
  EXPECT_EQ(WriteSheetAtr(nullptr, kStem, &atr), 1);
  SheetAtr atrBack;
  std::memset(&atrBack, 0x55, sizeof atrBack);
  EXPECT_EQ(ReadSheetAtr(nullptr, kStem, &atrBack), 1);
  EXPECT_EQ(std::memcmp(&atr, &atrBack, sizeof atr), 0);
  EXPECT_EQ(Bytes(".atr").size(), 3698u);

  // Blocks sit at b x 200,727; the file grows with the highest block written.
  auto b2 = Marked(2), b100 = Marked(100);
  EXPECT_EQ(WriteSheet2(nullptr, kStem, b2.get(), 2), 1);
  EXPECT_EQ(WriteSheet2(nullptr, kStem, b100.get(), 100), 1);
  // Writing block 100 makes the file 101 blocks long, 20,273,427 bytes, even though only two
  // blocks were written.
  EXPECT_EQ(Bytes(".dt2").size(), 101u * 200727);
  EXPECT_EQ(Bytes(".dt2").substr(2 * 200727, 200727), std::string(reinterpret_cast<char*>(b2.get()), 200727));
  EXPECT_EQ(ReadSheet2(nullptr, kStem, back.get(), 100), 1);
  EXPECT_TRUE(Same(*b100, *back));
  // Block 1 lies in the gap before block 2 and was never written, so it reads as zeros and still
  // counts as success.
  EXPECT_EQ(ReadSheet2(nullptr, kStem, back.get(), 1), 1);
  EXPECT_TRUE(Zero(*back));
  EXPECT_EQ(WriteSheet3(nullptr, kStem, b2.get(), 0), 1);
  EXPECT_EQ(ReadSheet3(nullptr, kStem, back.get(), 0), 1);
  EXPECT_TRUE(Same(*b2, *back));
  EXPECT_TRUE(boxes().empty());
}

// A saved estimate saved again with one changed sheet: each file is what the writer made
// the first time with only that sheet's bytes replaced, built here from the sheets alone.
TEST_F(SheetFiles, ASecondSaveRewritesOnlyTheChangedSheetInPlace) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  auto raw = [](const SheetBlock& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof s); };
  std::vector<std::unique_ptr<SheetBlock>> two, three;
  for (int b = 0; b < 3; ++b) two.push_back(Marked(10 + b));
  for (int b = 0; b < 4; ++b) three.push_back(Marked(20 + b));
  unsigned char loc[kLocTableSize] = {1, 1, 1};
  // The sheets are captured by reference, so the second call writes whatever the vectors hold by
  // then.
  auto save = [&] {
    EXPECT_EQ(WriteSheet1(nullptr, kStem, Marked(1).get()), 1);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(WriteSheet2(nullptr, kStem, two[b].get(), b), 1);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(WriteSheet3(nullptr, kStem, three[b].get(), b), 1);
    EXPECT_EQ(WriteLoc1(nullptr, kStem, loc), 1);
  };
  save();
  // Block 2 has neighbours on both sides, so a write at a wrong offset or a file cut short after
  // it would show in the comparison.
  three[2] = Marked(77);
  save();
  std::string dt3;
  for (int b = 0; b < 4; ++b) dt3 += raw(*three[b]);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 802,908 bytes each.
  EXPECT_TRUE(Bytes(".dt3") == dt3);
  EXPECT_TRUE(Bytes(".dt2") == raw(*two[0]) + raw(*two[1]) + raw(*two[2]));
  EXPECT_TRUE(Bytes(".dt1") == raw(*Marked(1)));
  EXPECT_EQ(Bytes(".loc1"), std::string(reinterpret_cast<char*>(loc), kLocTableSize));
  EXPECT_TRUE(boxes().empty());
}

// Records rewritten whole (level-1 sheet, attributes, slot maps) that the file already
// holds are not written again: no temporary, no sync, no rename, the same file. A changed
// record, or one whose file is shorter, is replaced and what follows it is kept.
TEST_F(SheetFiles, ARecordTheFileAlreadyHoldsIsNotRewritten) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  auto s = Marked(3);
  // These bytes lie beyond the record, so the comparison with the file must cover the record's
  // length and not the file's.
  const std::string rest = "after the sheet";
  suite().Write(File(".dt1"), std::string(reinterpret_cast<char*>(s.get()), sizeof *s) + rest);
  unsigned char loc[kLocTableSize] = {1, 0, 1};
  ASSERT_EQ(WriteLoc1(nullptr, kStem, loc), 1);
  // A file replaced through a temporary and a rename gets a new inode number, so an equal number
  // means the file itself was left in place.
  auto inode = [&](const char* ext) {
    struct stat st {};
    EXPECT_EQ(stat(suite().host(File(ext)).c_str(), &st), 0);
    return st.st_ino;
  };
  const auto dt1Ino = inode(".dt1"), locIno = inode(".loc1");
  using plat::test::FileStep;
  // Both writers get exactly what the files hold, so opening and reading to compare is all they
  // may do.
  const auto steps = plat::test::FileStepsOf([&] {
    EXPECT_EQ(WriteSheet1(nullptr, kStem, s.get()), 1);
    EXPECT_EQ(WriteLoc1(nullptr, kStem, loc), 1);
  });
  for (auto [step, n] : steps)
    EXPECT_TRUE(step == FileStep::Open || step == FileStep::Read) << plat::test::FileStepName(step);
  EXPECT_EQ(inode(".dt1"), dt1Ino);
  EXPECT_EQ(inode(".loc1"), locIno);

  // One byte changed at the very end of the record.
  reinterpret_cast<unsigned char*>(s.get())[kSheetBlockSize - 1] ^= 1;
  // The last map byte changes too, so a comparison that stops early would take either record for
  // unchanged.
  loc[99] = 1;
  EXPECT_EQ(WriteSheet1(nullptr, kStem, s.get()), 1);
  EXPECT_EQ(WriteLoc1(nullptr, kStem, loc), 1);
  EXPECT_TRUE(Bytes(".dt1") == std::string(reinterpret_cast<char*>(s.get()), sizeof *s) + rest);
  EXPECT_EQ(Bytes(".loc1"), std::string(reinterpret_cast<char*>(loc), kLocTableSize));
  EXPECT_NE(inode(".dt1"), dt1Ino);

  // A file holding only the first part of the record.
  suite().Write(File(".loc1"), std::string(reinterpret_cast<char*>(loc), 50));
  // The 50 bytes present all match, but a short file does not hold the record and must be
  // completed to 100 bytes.
  EXPECT_EQ(WriteLoc1(nullptr, kStem, loc), 1);
  EXPECT_EQ(Bytes(".loc1"), std::string(reinterpret_cast<char*>(loc), kLocTableSize));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SheetFiles, BlockPastTheEndIsAnEmptySheet) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  for (int b = 0; b < 4; ++b) WriteSheet2(nullptr, kStem, Marked(b).get(), b);
  auto back = Marked(5);
  // The file ends after block 3. Reading far past that is no error: the call returns 1, clears the
  // old pattern and shows no box.
  EXPECT_EQ(ReadSheet2(nullptr, kStem, back.get(), 57), 1);
  EXPECT_TRUE(Zero(*back));
  EXPECT_TRUE(boxes().empty());
}

// A block the file holds only the first part of reads the rest as zeros; a read that fails
// leaves the whole sheet zero and is reported; what another writer put into the file
// between two reads is what the second read gives.
TEST_F(SheetFiles, BlocksAreReadAsTheFileHoldsThemNow) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  const auto first = Marked(1), second = Marked(2);
  const std::string whole(reinterpret_cast<const char*>(first.get()), sizeof *first);
  // Block 0 is whole and block 1 has only its first 1000 bytes, so the file is 201,727 bytes long.
  suite().Write(File(".dt2"), whole + whole.substr(0, 1000));
  auto back = Marked(5);
  EXPECT_EQ(ReadSheet2(nullptr, kStem, back.get(), 1), 1);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(back.get());
  EXPECT_EQ(std::memcmp(b, first.get(), 1000), 0);
  for (int i = 1000; i < kSheetBlockSize; ++i) ASSERT_EQ(b[i], 0) << i;

  {
    // The fault lasts only to the end of this scope, so the same read succeeds again below.
    plat::test::FileFault fault(plat::test::FileStep::Read, 1);
    // The pattern is put back so that the zeros checked afterwards must come from the failed read.
    back = Marked(5);
    EXPECT_EQ(ReadSheet2(nullptr, kStem, back.get(), 0), 0);
  }
  EXPECT_TRUE(Zero(*back));
  ExpectBox(std::string(kStem) + " Open Err");

  EXPECT_EQ(ReadSheet2(nullptr, kStem, back.get(), 0), 1);
  EXPECT_TRUE(Same(*back, *first));
  // The file is changed without going through the library, so a sheet remembered from the read
  // above would give the wrong pattern.
  suite().Write(File(".dt2"), std::string(reinterpret_cast<const char*>(second.get()), sizeof *second));
  EXPECT_EQ(ReadSheet2(nullptr, kStem, back.get(), 0), 1);
  EXPECT_TRUE(Same(*back, *second));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SheetFiles, ReadersFallBackToTheStemWithoutItsLastCharacter) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  auto s1 = Marked(1), s2 = Marked(2);
  WriteSheet1(nullptr, kStem, s1.get());
  WriteSheet2(nullptr, kStem, s2.get(), 3);
  // No file carries this longer name, so the readers must drop the last character and try again.
  std::string longer = std::string(kStem) + "A";
  auto back = NewSheet();
  EXPECT_EQ(ReadSheet1(nullptr, longer.c_str(), back.get()), 1);
  EXPECT_TRUE(Same(*s1, *back));
  // Block 3 is not the first, so a retry that lost the block number would read zeros from the gap
  // before it.
  EXPECT_EQ(ReadSheet2(nullptr, longer.c_str(), back.get(), 3), 1);  // the block asked for
  EXPECT_TRUE(Same(*s2, *back));
  // A double-byte last character goes whole.
  std::string kanji = std::string(kStem) + "表";
  EXPECT_EQ(ReadSheet1(nullptr, kanji.c_str(), back.get()), 1);
  EXPECT_TRUE(Same(*s1, *back));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SheetFiles, FailuresAreBoxedAndReported) {
  // The pattern makes the clearing visible: a sheet left untouched by the failed read would not be
  // zero.
  auto s = Marked(3);
  // No files at all: the sheet is cleared and the caller told.
  EXPECT_EQ(ReadSheet1(nullptr, kStem, s.get()), 0);
  EXPECT_TRUE(Zero(*s));
  ExpectBox(std::string(kStem) + " Open Err");
  s = Marked(3);
  EXPECT_EQ(ReadSheet2(nullptr, kStem, s.get(), 0), 0);
  ExpectBox(std::string(kStem) + " Open Err");
  SheetAtr atr;
  EXPECT_EQ(ReadSheetAtr(nullptr, kStem, &atr), 0);
  ExpectBox(std::string(kStem) + " Open Err");
  // Writers never create a missing file.
  EXPECT_EQ(WriteSheet1(nullptr, kStem, s.get()), 0);
  ExpectBox(std::string(kStem) + " Open Err");
  EXPECT_FALSE(suite().Exists(File(".dt1")));
  EXPECT_EQ(WriteSheet3(nullptr, kStem, s.get(), 4), 0);
  ExpectBox(std::string(kStem) + " Open Err");
  EXPECT_FALSE(suite().Exists(File(".dt3")));

  // Block numbers 0-100 only; the sheet stays as it was.
  s = Marked(3);
  auto copy = Marked(3);
  // 101 and -1 are the nearest numbers outside the range. The result is -1 here, which tells a bad
  // block number from the 0 of a file that can't be opened or written.
  for (int b : {101, -1}) {
    EXPECT_EQ(ReadSheet2(nullptr, kStem, s.get(), b), -1);
    ExpectBox("BLOCK err");
    EXPECT_EQ(WriteSheet3(nullptr, kStem, s.get(), b), -1);
    ExpectBox("BLOCK err");
  }
  EXPECT_TRUE(Same(*s, *copy));
}

TEST_F(SheetFiles, AFailedBlockWriteIsReported) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  // A file that opens but takes no bytes.
  std::filesystem::remove(suite().host(File(".dt2")));
  // On Linux this device opens normally but fails each write for lack of space, so the error
  // arises after the open and the box says Write instead of Open.
  std::filesystem::create_symlink("/dev/full", suite().host(File(".dt2")));
  EXPECT_EQ(WriteSheet2(nullptr, kStem, Marked(1).get(), 0), 0);
  ExpectBox(std::string(kStem) + " Write Err");
}

TEST_F(SheetFiles, RewritingTheLevelOneSheetKeepsWhatFollowsIt) {
  suite().Write(File(".dt1"), std::string(200727, 'x') + "tail");
  EXPECT_EQ(WriteSheet1(nullptr, kStem, Marked(1).get()), 1);
  std::string dt1 = Bytes(".dt1");
  EXPECT_EQ(dt1.size(), 200731u);
  EXPECT_EQ(dt1.substr(200727), "tail");
  // The sheet must be replaced in full while the four bytes after it stay, giving 200,727 + 4 =
  // 200,731.
  EXPECT_EQ(dt1.substr(0, 200727), std::string(reinterpret_cast<char*>(Marked(1).get()), 200727));
}

TEST_F(SheetFiles, SlotMapsAreRebuiltFromTheSheets) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  auto s1 = NewSheet();
  // Rows of kind 21 in the level-1 sheet name the level-2 blocks in use, here 4 and 9. Those
  // blocks in turn name the level-3 slots through rows of kind 31.
  Put(*s1, 0, 21).childSlot = 4;
  Put(*s1, 1, 1).childSlot = 7;     // not an item row
  Put(*s1, 2, 21).childSlot = 9;
  Put(*s1, 3, 21).childSlot = 150;  // no such slot: never stored
  WriteSheet1(nullptr, kStem, s1.get());
  auto s2 = NewSheet();
  Put(*s2, 0, 31).childSlot = 1;
  Put(*s2, 5, 31).childSlot = 99;
  WriteSheet2(nullptr, kStem, s2.get(), 4);
  s2 = NewSheet();
  Put(*s2, 0, 31).childSlot = 2;
  WriteSheet2(nullptr, kStem, s2.get(), 9);
  s2 = NewSheet();
  Put(*s2, 0, 31).childSlot = 50;  // block 5 is not in use: not looked at
  WriteSheet2(nullptr, kStem, s2.get(), 5);
  // With both maps gone, reading has to rebuild them from the sheets.
  DeleteFile(File(".loc1").c_str());
  DeleteFile(File(".loc2").c_str());

  unsigned char t[100];
  // Only the second map is asked for, but finding the level-2 blocks in use needs the first, so
  // both files are back afterwards.
  EXPECT_EQ(ReadLoc2(nullptr, kStem, t), 1);
  std::string want2(100, '\0');
  // Slots 1 and 99 come from block 4 and slot 2 from block 9. Slot 50 stays free because no item
  // row points to block 5.
  want2[1] = want2[2] = want2[99] = 1;
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t), 100), want2);
  EXPECT_EQ(Bytes(".loc2"), want2);
  std::string want1(100, '\0');
  want1[4] = want1[9] = 1;
  EXPECT_EQ(Bytes(".loc1"), want1);
  // 100 slots less the two in use. The second map has three in use, which leaves 97.
  EXPECT_EQ(CountEmptyLoc1(nullptr, kStem), 98);
  EXPECT_EQ(CountEmptyLoc2(nullptr, kStem), 97);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SheetFiles, AnUnreadableSheetIsNotMadeIntoASlotMap) {
  unsigned char t[100];
  std::memset(t, 7, sizeof t);
  EXPECT_EQ(ReadLoc1(nullptr, kStem, t), 0);
  // A map saved here would be empty and would offer slots as free although nothing is known about
  // them.
  EXPECT_FALSE(suite().Exists(File(".loc1")));
  ClearBoxes();
  EXPECT_EQ(ReadLoc2(nullptr, kStem, t), 0);
  EXPECT_FALSE(suite().Exists(File(".loc2")));
  // Without a readable map the count is 0, not 100, so the caller sees no room instead of a full
  // set of free slots.
  EXPECT_EQ(CountEmptyLoc1(nullptr, kStem), 0);
}

TEST_F(SheetFiles, FirstFreeSlot) {
  unsigned char t[100];
  std::memset(t, 1, sizeof t);
  // -1 means no slot is free. It can't be 0, which is a real slot.
  EXPECT_EQ(GetEmptyIDFromLoc1(t), -1);
  EXPECT_EQ(GetEmptyIDFromLoc2(t), -1);
  t[63] = 0;
  t[80] = 0;
  EXPECT_EQ(GetEmptyIDFromLoc1(t), 63);
  EXPECT_EQ(GetEmptyIDFromLoc2(t), 63);
}

TEST_F(SheetFiles, ItemLists) {
  auto s = NewSheet();
  SheetRow& a = Put(*s, 2, 21);
  std::strcpy(a.name, "幹線工事");
  std::strcpy(a.spec, "1F");
  a.childSlot = 5;
  a.estimateQty = 2.5f;
  Put(*s, 4, 31).childSlot = 6;
  // Kind 97 appears in both lists, after the item of kind 21 in the first and after the one of
  // kind 31 in the second.
  SheetRow& b = Put(*s, 9, 97);
  std::strcpy(b.name, "+++");
  b.childSlot = 0;
  b.estimateQty = 1;

  // The lists use a fixed stride of 61 bytes per entry, so the second name starts at names + 61.
  // There is room for all 300 rows.
  char names[300 * 61] = {}, specs[300 * 61] = {};
  int slots[40];
  // 42 marks the entries that the call must leave alone.
  for (int& v : slots) v = 42;
  double qty[300];
  EXPECT_EQ(ExtractBigKoumoku(s.get(), names, specs, slots, qty), 2);
  EXPECT_STREQ(names, "幹線工事");
  EXPECT_STREQ(specs, "1F");
  EXPECT_STREQ(names + 61, "+++");
  EXPECT_EQ(slots[0], 5);
  EXPECT_EQ(slots[1], 0);
  // 100 bytes are 25 ints, so entries 0 to 24 are set to -1 before the found slots go in, and
  // entry 25 keeps its 42. Callers need room for at least 25 ints even when few items are found.
  EXPECT_EQ(slots[2], -1);   // the first 100 bytes are 0xFF
  EXPECT_EQ(slots[24], -1);
  EXPECT_EQ(slots[25], 42);
  EXPECT_EQ(qty[0], 2.5);
  // Null skips a list the caller doesn't want, and the items are still counted.
  EXPECT_EQ(ExtractSmallKoumoku(s.get(), nullptr, nullptr, slots, nullptr), 2);
  EXPECT_EQ(slots[0], 6);
  EXPECT_EQ(slots[1], 0);
}

TEST_F(SheetFiles, DeletingALevelOneItemTakesItsChildren) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  auto s1 = NewSheet();
  // The sheet is full and each amount is its row number, so the shift after the deletion can be
  // followed row by row.
  for (int i = 0; i < 300; ++i) Put(*s1, i, 1).amount = i;
  Put(*s1, 0, 21).childSlot = 3;
  auto s2 = NewSheet();
  Put(*s2, 0, 31).childSlot = 7;
  Put(*s2, 1, 31).childSlot = 8;
  WriteSheet2(nullptr, kStem, s2.get(), 3);
  WriteSheet3(nullptr, kStem, Marked(7).get(), 7);
  WriteSheet3(nullptr, kStem, Marked(8).get(), 8);
  WriteSheet3(nullptr, kStem, Marked(9).get(), 9);
  unsigned char loc[100] = {};
  // One buffer serves both maps, so slot 3 is taken back before the level-3 slots are marked.
  loc[3] = 1;
  WriteLoc1(nullptr, kStem, loc);
  loc[3] = 0;
  loc[7] = loc[8] = loc[9] = 1;
  WriteLoc2(nullptr, kStem, loc);

  // The 3 is the item's child slot, not a row number: the item itself sits in row 0.
  EXPECT_EQ(DeleteInSheet1(nullptr, kStem, s1.get(), 3), 1);
  EXPECT_EQ(s1->rows[0].kind, 1);
  EXPECT_EQ(s1->rows[0].amount, 1);
  // Each later row moves up by one, so old row 299 is now in 298 and the freed last row is
  // cleared.
  EXPECT_EQ(s1->rows[298].amount, 299);
  EXPECT_EQ(s1->rows[299].kind, 0);
  auto back = NewSheet();
  ReadSheet1(nullptr, kStem, back.get());
  // The level-1 sheet was not saved before the deletion, so the deletion itself must have written
  // it.
  EXPECT_TRUE(Same(*s1, *back));
  ReadSheet2(nullptr, kStem, back.get(), 3);
  // A deleted block is overwritten with zeros in place, so the blocks after it keep their
  // positions.
  EXPECT_TRUE(Zero(*back));
  ReadSheet3(nullptr, kStem, back.get(), 8);
  EXPECT_TRUE(Zero(*back));
  ReadSheet3(nullptr, kStem, back.get(), 9);
  // Block 9 is in use but belongs to no child of the deleted item, so both its content and its map
  // byte must survive.
  EXPECT_TRUE(Same(*Marked(9), *back));
  std::string want2(100, '\0');
  want2[9] = 1;
  EXPECT_EQ(Bytes(".loc1"), std::string(100, '\0'));
  EXPECT_EQ(Bytes(".loc2"), want2);
  EXPECT_TRUE(boxes().empty());

  EXPECT_EQ(DeleteInSheet1(nullptr, kStem, s1.get(), 3), 0);  // no such row: nothing happens
  EXPECT_EQ(s1->rows[0].amount, 1);
}

TEST_F(SheetFiles, DeletingALevelTwoItemFindsItsOwnSlot) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  auto s2 = NewSheet();
  // Searching by slot number alone would hit this row first when slot 0 is deleted. The row's kind
  // has to be checked as well.
  Material(*s2, 0, 100);  // child slot byte 0, not an item row
  Material(*s2, 1, 200);
  Put(*s2, 2, 31).childSlot = 4;
  Put(*s2, 3, 31).childSlot = 0;
  WriteSheet3(nullptr, kStem, Marked(0).get(), 0);
  unsigned char loc[100] = {};
  loc[0] = loc[4] = 1;
  WriteLoc2(nullptr, kStem, loc);

  // The sheet is block 6 and the item's child slot is 0. Row 3 matches and goes, and the rows
  // above it stay where they are.
  EXPECT_EQ(DeleteInSheet2(nullptr, kStem, s2.get(), 6, 0), 1);
  EXPECT_EQ(s2->rows[0].amount, 100);
  EXPECT_EQ(s2->rows[1].amount, 200);
  EXPECT_EQ(s2->rows[2].childSlot, 4);
  EXPECT_EQ(s2->rows[3].kind, 0);
  std::string want(100, '\0');
  want[4] = 1;
  EXPECT_EQ(Bytes(".loc2"), want);
  auto back = NewSheet();
  ReadSheet2(nullptr, kStem, back.get(), 6);
  EXPECT_TRUE(Same(*s2, *back));
  ReadSheet3(nullptr, kStem, back.get(), 0);
  EXPECT_TRUE(Zero(*back));
}

TEST_F(SheetFiles, SlotsPastTheMapAreRefused) {
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  std::string before = Bytes(".loc1");
  // 100 is still a valid block number for the sheet files, but the map has entries 0 to 99 only,
  // so the limit here has to be the map's.
  EXPECT_EQ(DeleteSheet2(nullptr, kStem, 100), 0);
  ExpectBox("BLOCK err");
  EXPECT_EQ(Bytes(".loc1"), before);
  EXPECT_EQ(Bytes(".dt2"), "");
}

}  // namespace
