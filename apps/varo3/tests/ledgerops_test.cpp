// The ledger's drawer operations: busy texts, the customer block, the batch-printing
// list, the sort, the find with its way back and the numbering of a new document.
#include <gtest/gtest.h>

#include <cstring>

#include "cabinet/identity.h"
#include "cabinetfixture.h"
#include "ledgerops.h"
#include "tirnel3/settings_calc.h"

using cabinet::FieldText;
using cabinet::HikBlock;
using cabinet::PutText;

namespace {

// Checks the ledger's drawer functions on a HikBlock held in memory, without a window; the batch
// list and the numbering also go through files and settings, so those tests use the cabinet
// fixture. Drawer zeroes the block, which makes every slot unused and its texts empty, then fills
// slots from 0 in the order given. Tests set further fields or slots by hand, run one operation
// and look at slot positions. Numbers turns the used slots back into one string, so a whole order
// can be compared at once.
std::unique_ptr<HikBlock> Drawer(std::initializer_list<const char*> numbers) {
  auto h = std::make_unique<HikBlock>();
  std::memset(h.get(), 0, sizeof *h);
  int i = 0;
  for (const char* n : numbers) {
    h->rec[i].flag = 1;
    PutText(h->rec[i].mituNo, n);
    ++i;
  }
  return h;
}

// Each number is followed by a space, the last one too, so expected strings end in a space.
std::string Numbers(const HikBlock& h) {
  std::string out;
  for (const auto& r : h.rec)
    if (r.flag) out += FieldText(r.mituNo) + " ";
  return out;
}

}  // namespace

TEST(Varo3LedgerOps, BusyTextsByPendingCommand) {
  // 23 and 24 are the values a drawing move and copy leave pending in the ledger; like -1, no
  // command, they give a null pointer and not an empty text.
  const struct { int pending; const char* text; } cases[] = {
      {1, "削除中です。(取消を選択)"}, {3, "複写中です。(取消を選択)"}, {81, "移動中です。(取消を選択)"},
      {6, "挿入中です。(取消を選択)"}, {7, "変更中です。(取消を選択)"}, {14, "保管中です。(取消を選択)"},
      {15, "復元中です。(取消を選択)"}, {23, nullptr}, {24, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    const char* t = LedgerBusyText(c.pending);
    if (c.text) EXPECT_STREQ(t, c.text) << c.pending;
    else EXPECT_EQ(t, nullptr) << c.pending;
  }
}

TEST(Varo3LedgerOps, SortByNumberDateAndAmount) {
  // Numbers as integers: A42 and B7 count 0, 9 counts 9; as text, smallest first: 9 A42 B7.
  auto h = Drawer({"A42", "B7", "9"});
  // The arguments after the drawer are the order (0 greatest first, 1 smallest first), the key (0
  // number, 1 date, 2 amount) and, for numbers, 1 to compare as text.
  SortDrawer(*h, 0, 0, 0);
  EXPECT_EQ(FieldText(h->rec[0].mituNo), "9");
  h = Drawer({"A42", "B7", "9"});
  SortDrawer(*h, 1, 0, 1);
  EXPECT_EQ(Numbers(*h), "9 A42 B7 ");
  // Amounts: ascending order ("昇順") puts the greatest first, descending the smallest.
  h = Drawer({"a", "b", "c", "d"});
  const double amounts[] = {5, 5, 5, 9};
  for (int i = 0; i < 4; ++i) h->rec[i].kingaku = amounts[i];
  SortDrawer(*h, 0, 2, 0);
  EXPECT_EQ(h->rec[0].kingaku, 9);
  EXPECT_EQ(FieldText(h->rec[0].mituNo), "d");
  SortDrawer(*h, 1, 2, 0);
  EXPECT_EQ(h->rec[0].kingaku, 5);
  EXPECT_EQ(h->rec[3].kingaku, 9);
  // Dates compare as text; unused slots stay where they are.
  h = Drawer({"x", "y"});
  PutText(h->rec[0].date, "2008/ 1/ 9");
  PutText(h->rec[1].date, "2008/12/ 1");
  // Slots 2 to 4 stay unused between the used ones, so the sort has to step over a gap without
  // closing it.
  h->rec[5].flag = 1;
  PutText(h->rec[5].date, "2009/ 1/ 1");
  SortDrawer(*h, 1, 1, 0);
  // The sixth character decides: the blank in "2008/ 1" sorts before the 1 in "2008/12", so padded
  // months keep calendar order.
  EXPECT_EQ(FieldText(h->rec[0].date), "2008/ 1/ 9");
  EXPECT_EQ(FieldText(h->rec[1].date), "2008/12/ 1");
  EXPECT_EQ(FieldText(h->rec[5].date), "2009/ 1/ 1");
  EXPECT_EQ(h->rec[2].flag, 0);
}

TEST(Varo3LedgerOps, FindWalksForwardAndBack) {
  auto h = Drawer({});
  for (int s : {5, 20, 41}) {
    h->rec[s].flag = 1;
    PutText(h->rec[s].kouji, "本社ビル改修工事");
  }
  DrawerFinder f;
  // Field 3 is the one filled above; field 4, tried at the end, is empty in these slots.
  EXPECT_EQ(f.Start(*h, 3, "ビル"), 5);
  EXPECT_EQ(FindListPosition(5), 4);
  EXPECT_EQ(f.Next(*h), 20);
  // The list position is at or a little before the hit: 20 stays 20, 5 gives 4 and 41 gives 40.
  // The last slot, 149, gives 142.
  EXPECT_EQ(FindListPosition(20), 20);
  EXPECT_EQ(f.Next(*h), 41);
  EXPECT_EQ(FindListPosition(41), 40);
  EXPECT_EQ(f.Next(*h), -1) << "never wraps";
  // The failed Next did not move the finder off 41, so the way back starts with 20. Running out
  // backwards gives -2, distinct from the -1 of a forward search.
  EXPECT_EQ(f.Back(*h), 20);
  EXPECT_EQ(f.Back(*h), 5);
  EXPECT_EQ(f.Back(*h), -2);
  EXPECT_EQ(FindListPosition(149), 142);
  EXPECT_EQ(FindInDrawer(*h, 4, "ビル", 0), -1) << "件名 is another field";
}

class Varo3LedgerFiles : public CabinetFixture {};

TEST_F(Varo3LedgerFiles, PrnFileListsTheChosenUsedSlots) {
  auto h = Drawer({"A1", "A2", "A3", "A4"});
  for (int i = 0; i < 4; ++i) {
    PutText(h->rec[i].stem, "08010" + std::to_string(i) + "1");
    PutText(h->rec[i].cust.name, "山田");
    PutText(h->rec[i].kouji, "工事" + std::to_string(i));
    PutText(h->rec[i].kenmei, "件");
    PutText(h->rec[i].date, "2008/ 1/ 9");
  }
  // A comma inside a field would split the column, so the file gets the full-width one instead.
  PutText(h->rec[0].kouji, "東棟,西棟");
  // An empty field is written as a single blank, which keeps the column filled.
  std::memset(h->rec[2].kenmei, 0, sizeof h->rec[2].kenmei);
  h->rec[3].flag = 0;   // chosen, but no longer used
  int choice[150] = {};
  choice[0] = choice[2] = choice[3] = 1;
  const std::string path = std::string(GetWorkDrv().c_str()) + "prnfile.txt";
  // Three slots are chosen but slot 3 is unused, so two lines are written. The same count heads
  // the file, and each line starts with its slot index.
  EXPECT_EQ(WriteLedgerPrnFile(path, *h, choice), 2);
  EXPECT_EQ(Get(path),
            "2\r\n"
            "0,0801001,山田, ,東棟，西棟,件,A1,2008/ 1/ 9," + cabinet::HandedHikText(h->rec[0]) + "\r\n"
            "2,0801021,山田, ,工事2, ,A3,2008/ 1/ 9," + cabinet::HandedHikText(h->rec[2]) + "\r\n");
  int none[150] = {};
  // With nothing chosen no file is made at all.
  EXPECT_EQ(WriteLedgerPrnFile(path + "2", *h, none), 0);
  EXPECT_FALSE(Has(path + "2"));
}

TEST_F(Varo3LedgerFiles, NumberingProposesAndStores) {
  SetMituNoIni("A", 1, 1);
  // Item 1 is the prefix and item 2 the last number used: counting up gives 41 + 1 = 42, shown as
  // "A42".
  SetMituNoIni("41", 1, 2);
  MituNumber m = ProposeMituNumber(1, 1);
  EXPECT_EQ(m.Text(), "A42");
  StoreMituNumber(1, m);
  char buf[32] = {};
  EXPECT_STREQ(GetMituNoIni(buf, 1, 2), "42");
  // Without count-up the stored 42 is proposed again as it is, and the proposal remembers this, so
  // storing it later writes nothing even after n was changed.
  m = ProposeMituNumber(1, 0);
  EXPECT_EQ(m.Text(), "A42");
  m.n = 77;
  StoreMituNumber(1, m);
  EXPECT_STREQ(GetMituNoIni(buf, 1, 2), "42") << "count-up off stores nothing";
  SetMituNoIni("9999", 2, 2);
  // 9999 is the ceiling: counting up stays there and does not go on to 10000.
  EXPECT_EQ(ProposeMituNumber(2, 1).n, 9999);
}

TEST(Varo3LedgerOps, NewRecordGoesFirstAndCanBeTakenOut) {
  auto h = Drawer({"old"});
  NewMituValues v;
  PutText(v.customer.name, "山田設備");
  PutText(v.customer.shi, "");
  // 30 bytes go in and the record keeps 20, the length checked below.
  cabinet::PutField(v.customer.shi, std::string(30, 'c'));
  v.mituNo = "A42";
  v.kouji = "工事";
  v.trade = 2;
  v.priceKind = 5;
  InsertNewRecord(*h, v, "2009/ 3/ 5");
  EXPECT_EQ(FieldText(h->rec[0].mituNo), "A42");
  // Trade goes in the high four bits and price kind in the low four: 2 x 16 + 5 = 0x25.
  EXPECT_EQ(h->rec[0].kind, 0x25);
  EXPECT_EQ(FieldText(h->rec[0].cust.shi), std::string(20, 'c'));
  EXPECT_EQ(FieldText(h->rec[0].date), "2009/ 3/ 5");
  EXPECT_EQ(FieldText(h->rec[1].mituNo), "old");
  v.estimate = false;
  InsertNewRecord(*h, v, "2009/ 3/ 5");
  EXPECT_EQ(h->rec[0].kind, 0) << "invoices keep the kind byte 0";
  // Two records were put in front, so two removals bring "old" back to slot 0.
  RemoveFirstRecord(*h);
  RemoveFirstRecord(*h);
  EXPECT_EQ(FieldText(h->rec[0].mituNo), "old");
  EXPECT_EQ(h->rec[149].flag, 0);
  // The limit of 3 falls between the two bytes of a character, so the whole character is dropped
  // and not cut in half.
  EXPECT_EQ(CutSjis("ab\x93\x8c", 3), "ab");
}
