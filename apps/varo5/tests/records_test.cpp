// Records, their small operations, the numbering of new entries and varo5.ini.
#include <cstdlib>

#include "gavrin3/sheetfile.h"
#include "tirnel3/settings_calc.h"
#include "varo5fixture.h"

using RecordsTest = Varo5Fixture;

// The ledger decides which of a pair an entry kind becomes: 1 and 2 turn into 1 in an invoice
// ledger (1) and 2 in an estimate ledger (2), 3 and 4 likewise into 3 or 4. So entry kind 2 gives
// 1 in an invoice ledger, and kinds outside 1 to 4 give 0.
TEST_F(RecordsTest, EntryKindsInEachLedgerKindAndTradeNames) {
  struct Case {
    int entry, inInvoice, inEstimate;
  } cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 3, 4}, {4, 3, 4}, {5, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertEntryKind(1, c.entry), c.inInvoice) << c.entry;
    EXPECT_EQ(ConvertEntryKind(2, c.entry), c.inEstimate) << c.entry;
  }
  char buf[16];
  EXPECT_STREQ(GetTradeName(buf, 3), "設備");
  EXPECT_STREQ(GetTradeName(buf, 0), "");
  EXPECT_STREQ(GetTradeName(buf, 5), "");
}

TEST_F(RecordsTest, ReadEntrySheetRepairsTheHeader) {
  const std::string base = std::string(kData) + "ta001001";
  auto sheet = std::make_unique<SheetBlock>();
  // All zero first, so that the bytes set to 255 below are the only ones that differ.
  std::memset(sheet.get(), 0, sizeof(SheetBlock));
  uint8_t* h = reinterpret_cast<uint8_t*>(&sheet->header);
  for (int i : {16, 17, 18, 20, 22, 24}) h[i] = 255;
  h[19] = 255;  // not one of the repaired bytes
  ASSERT_EQ(MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 5), 1);
  ASSERT_EQ(WriteSheet1(nullptr, base.c_str(), sheet.get()), 1);
  auto back = std::make_unique<SheetBlock>();
  ASSERT_EQ(ReadEntrySheet(base.c_str(), back.get()), 1);
  // b points into back, so it also shows the result of the second read further down.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&back->header);
  EXPECT_EQ(b[16], 0);
  EXPECT_EQ(b[17], 0);
  EXPECT_EQ(b[18], 0);
  EXPECT_EQ(b[19], 255);
  EXPECT_EQ(b[20], 100);
  EXPECT_EQ(b[22], 0);
  EXPECT_EQ(b[24], 0);
  // 0xE5 is 1110 0101, and losing its top three bits leaves 5. The 255 above came back as 0
  // instead, not as its remaining low bits.
  h[16] = 0xE5;  // the high bits go: 0x05
  ASSERT_EQ(WriteSheet1(nullptr, base.c_str(), sheet.get()), 1);
  ASSERT_EQ(ReadEntrySheet(base.c_str(), back.get()), 1);
  EXPECT_EQ(b[16], 0x05);
}

TEST_F(RecordsTest, NumberingProposesAndStores) {
  // The last argument picks the part: 1 is the text before the number, 2 the last number used.
  SetMituNoIni("A-", 1, 1);
  struct Case {
    const char* last;
    int advance;
    const char* text;
    long proposed;
  } cases[] = {{"41", 1, "A-42", 42}, {"41", 0, "A-41", 41}, {"9999", 1, "A-9999", 9999}, {"0", 1, "A-1", 1}};
  // With advance 1 the stored number goes up by one, 41 to 42; with 0 it is proposed as it stands.
  // 9999 is the ceiling and stays 9999.
  for (const Case& c : cases) {
    SetMituNoIni(c.last, 1, 2);
    const EntryNumber n = ProposeEntryNumber(1, c.advance);
    EXPECT_EQ(n.Text(), c.text) << c.last << "/" << c.advance;
    EXPECT_EQ(n.proposed, c.proposed);
  }
  // The invoice numbering is its own; storing writes the proposed number.
  SetMituNoIni("7", 2, 2);
  // No leading text was set for numbering 2, so the proposal is a bare 8 without the "A-" of
  // numbering 1.
  const EntryNumber inv = ProposeEntryNumber(2, 1);
  EXPECT_EQ(inv.Text(), "8");
  StoreEntryNumber(2, inv);
  char buf[32];
  EXPECT_STREQ(GetMituNoIni(buf, 2, 2), "8");
  // The two run crosswise: ledger kind 2 (estimate) counts with numbering 1, ledger kind 1
  // (invoice) with numbering 2.
  EXPECT_EQ(NumberingOfLedger(2), 1);
  EXPECT_EQ(NumberingOfLedger(1), 2);
}

// The names follow from the ids in three digits each: ledger 12 has the file ta012 and its entry
// 15 the stem ta012015, so ta012016 is refused for that entry. An unsound ledger name makes its
// entries unsound too, and id 0 is refused whatever the name.
TEST_F(RecordsTest, NamesMustBeWhatTheIdsSay) {
  TanpLedgerRecord l = Ledger(12, 2, "台帳");
  EXPECT_TRUE(LedgerNamesSound(l));
  TanpEntryRecord e = Entry(12, 15, 2, "工事", false);
  EXPECT_TRUE(EntryNamesSound(l, e));
  TanpLedgerRecord bad = l;
  PutText(bad.fileName, "..\\ta012");
  EXPECT_FALSE(LedgerNamesSound(bad));
  EXPECT_FALSE(EntryNamesSound(bad, e));
  TanpEntryRecord badEntry = e;
  PutText(badEntry.stem, "ta012016");
  EXPECT_FALSE(EntryNamesSound(l, badEntry));
  l.id = 0;
  EXPECT_FALSE(LedgerNamesSound(l));
}

TEST_F(RecordsTest, FieldsCutWithoutSplittingACharacter) {
  char f[6];
  PutText(f, "ab漢字");  // 2 + 2 fits 5 bytes, the second kanji does not
  EXPECT_EQ(std::string(f), "ab漢");
  // The text and its end take up f[0] to f[4]. f starts uninitialised, so this asks PutText to
  // zero the rest of the field as well.
  EXPECT_EQ(f[5], 0);
}

using Varo5IniTest = Varo5Fixture;

TEST_F(Varo5IniTest, AFreshFileGivesTheDefaults) {
  EXPECT_EQ(GetDaichouV5(), -1);
  EXPECT_EQ(GetKoujiShubetuV5(), 1);
  EXPECT_EQ(GetDaichouListPaperV5(), 1);
  EXPECT_EQ(GetPrnDevModeV5(), 0);
  EXPECT_EQ(GetPrnKeishouV5(), 1);
  // Neither -1 is a default, so the checks below show that the getter really filled both in.
  int on = -1, kind = -1;
  char text[100];
  GetPrnZaichuuV5(&on, &kind, text);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(kind, 0);
  EXPECT_STREQ(text, "見積書在中");
  char ken[32];
  EXPECT_STREQ(GetYuubinKenV5(ken), "");
  EXPECT_EQ(GetCadModeV5(), 0);
  EXPECT_EQ(GetFuutouChuuiV5(), 0);
  EXPECT_EQ(GetYoushiSounyuuV5(), 0);
  // Checked last, after the getters: reading the defaults must not create the file.
  EXPECT_FALSE(Has(std::string(kStart) + "\\varo5.ini"));
}

TEST_F(Varo5IniTest, EnclosureTextsAndWrites) {
  SetPrnZaichuuV5(1, 2, "特別在中");
  // With the mark switched off only the flag and the kind are stored; the text given here is
  // dropped and the one from the call before remains.
  SetPrnZaichuuV5(0, 2, "書かれない");
  int on = -1, kind = -1;
  char text[100];
  GetPrnZaichuuV5(&on, &kind, text);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(kind, 2);
  EXPECT_STREQ(text, "特別在中");
  char small[20];
  EXPECT_STREQ(GetZaichuuTextV5(3, small), "");
  EXPECT_STREQ(GetZaichuuTextV5(7, small), "");
  EXPECT_STREQ(GetZaichuuTextV5(5, small), "請求書在中");
  SetDaichouV5(12);
  SetKoujiShubetuV5(4);
  SetCadModeV5(1);
  SetYuubinKenV5("北海道");
  SetFuutouChuuiV5(1);
  SetYoushiSounyuuV5(1);
  EXPECT_EQ(GetDaichouV5(), 12);
  EXPECT_EQ(GetKoujiShubetuV5(), 4);
  EXPECT_EQ(GetCadModeV5(), 1);
  char ken[32];
  EXPECT_STREQ(GetYuubinKenV5(ken), "北海道");
  EXPECT_EQ(GetFuutouChuuiV5(), 1);
  EXPECT_EQ(GetYoushiSounyuuV5(), 1);
  const std::string file = Get(std::string(kStart) + "\\varo5.ini");
  EXPECT_NE(file.find("印刷在中=0,2\r\n"), std::string::npos);
}

TEST_F(Varo5IniTest, ALongStartFolderIsNotCut) {
  // 9 characters plus 12 times 11 make 141, longer than the 100-byte buffer used below.
  std::string folder = "C:\\ULDRA\\";
  while (folder.size() < 140) folder += "longfolder\\";
  plat::MakeDirs(folder);
  SetIniDirV5(folder.c_str());
  SetDaichouV5(7);
  EXPECT_TRUE(Has(folder + "varo5.ini"));
  EXPECT_EQ(GetDaichouV5(), 7);
  char buf[100];
  // The settings go to the full path, while the copy handed to a caller has to fit 100 bytes with
  // its terminator.
  EXPECT_LT(std::strlen(GetIniPathV5(buf)), 100u);
}
