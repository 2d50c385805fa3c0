// The one test of "the same estimate record": by its mark where the record seen had one,
// else by what was seen of it; and new marks that no record of the drawer carries.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <functional>
#include <memory>
#include <set>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinet/testing/markdraws.h"
#include "tirnel3/testing/installation.h"

using namespace cabinet;

namespace {
std::deque<uint16_t>& g_draws = cabinet::testing::QueuedMarkDraws();
}  // namespace

namespace {

HikRecord Estimate(uint16_t mark) {
  HikRecord r;
  std::memset(&r, 0, sizeof r);
  r.flag = 1;
  r.kind = 0x11;
  PutText(r.mituNo, "M-1");
  PutText(r.kouji, "工事");
  PutText(r.kenmei, "件名");
  PutText(r.date, "2026/ 1/ 2");
  PutField(r.stem, "030101011");
  r.mituIdx = 1;
  SetHikMark(r, mark);
  return r;
}

TEST(RecordIdentity, TheSameRecordByItsMarkOrWithoutOneByWhatWasSeen) {
  const struct {
    const char* name;
    uint16_t seenMark, nowMark;
    std::function<void(HikRecord&)> change;  // what happened to the record since
    bool same;
  } cases[] = {
      {"untouched", 7, 7, [](HikRecord&) {}, true},
      {"its header edited elsewhere", 7, 7, [](HikRecord& r) { PutText(r.kouji, "別工事"); }, true},
      {"its total and printed mark written", 7, 7, [](HikRecord& r) { r.kingaku = 5; r.printed = 1; }, true},
      {"taken into a combined estimate", 7, 7, [](HikRecord& r) { r.flag = 3; }, true},
      {"made anew, every field alike", 7, 8, [](HikRecord&) {}, false},
      {"made anew without a mark", 7, 0, [](HikRecord&) {}, false},
      {"its mark under another stem", 7, 7, [](HikRecord& r) { PutField(r.stem, "030101021"); }, false},
      {"deleted", 7, 7, [](HikRecord& r) { r.flag = 0; }, false},
      {"seen unmarked, marked since", 0, 9, [](HikRecord&) {}, true},
      {"seen unmarked, 工事名 changed", 0, 0, [](HikRecord& r) { PutText(r.kouji, "別工事"); }, false},
      {"seen unmarked, 件名 changed", 0, 0, [](HikRecord& r) { PutText(r.kenmei, "別"); }, false},
      {"seen unmarked, kind changed", 0, 0, [](HikRecord& r) { r.kind = 0x12; }, false},
      {"seen unmarked, 見積No changed", 0, 0, [](HikRecord& r) { PutText(r.mituNo, "M-2"); }, false},
      {"seen unmarked, date changed", 0, 0, [](HikRecord& r) { PutText(r.date, "2026/ 1/ 3"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HikRecord seen = Estimate(c.seenMark);
    HikRecord now = Estimate(c.nowMark);
    c.change(now);
    EXPECT_EQ(IsSameHikRecord(now, seen), c.same);
    auto drawer = std::make_unique<HikBlock>();
    std::memset(drawer.get(), 0, sizeof *drawer);
    drawer->rec[4] = Estimate(c.seenMark == 7 ? 8 : 0);  // another record, elsewhere
    PutField(drawer->rec[4].stem, "030101051");
    drawer->rec[9] = now;
    EXPECT_EQ(FindSameHikRecord(*drawer, seen), c.same ? 9 : -1);
  }
}

// A window's row is the record it showed only while its header is as shown: changed
// elsewhere, the row shows it no longer.
TEST(RecordIdentity, AShownRowIsTheSameRecordStillAsShown) {
  const HikRecord shown = Estimate(7);
  HikRecord now = Estimate(7);
  now.kingaku = 100;
  EXPECT_TRUE(IsShownHikRecord(now, shown));
  PutText(now.kouji, "別工事");
  EXPECT_TRUE(IsSameHikRecord(now, shown));
  EXPECT_FALSE(IsShownHikRecord(now, shown));
  EXPECT_FALSE(IsShownHikRecord(Estimate(8), shown));
}

TEST(RecordIdentity, NewMarksAreNeverZeroNorOneTheDrawerCarries) {
  auto drawer = std::make_unique<HikBlock>();
  std::memset(drawer.get(), 0, sizeof *drawer);
  for (int i = 0; i < kHikSlots; ++i) drawer->rec[i] = Estimate((uint16_t)(i + 1));
  // 3000 draws meet one of the 150 marks taken many times over, were they not avoided.
  for (int i = 0; i < 3000; ++i) {
    const uint16_t m = NewHikMark(drawer.get());
    ASSERT_NE(m, 0);
    ASSERT_GT(m, kHikSlots) << "a mark the drawer carries";
  }
  // A drawer copied whole: every record a mark of its own, none of the original's.
  auto copy = std::make_unique<HikBlock>(*drawer);
  for (int i = 0; i < kHikSlots; ++i) SetHikMark(copy->rec[i], 42);
  MarkCopiedDrawer(*copy, "");
  std::set<uint16_t> seen;
  for (const HikRecord& r : copy->rec) {
    if (r.flag == 0) continue;
    EXPECT_NE(HikMark(r), 42);
    EXPECT_NE(HikMark(r), 0);
    EXPECT_TRUE(seen.insert(HikMark(r)).second) << "two copies share a mark";
  }
}

// A record written into a drawer keeps its mark unless another record there carries it.
TEST(RecordIdentity, ARecordWrittenIntoADrawerNeverSharesAMarkThere) {
  auto drawer = std::make_unique<HikBlock>();
  std::memset(drawer.get(), 0, sizeof *drawer);
  drawer->rec[0] = Estimate(7);
  drawer->rec[1] = Estimate(9);
  const struct {
    const char* name;
    uint16_t mark;
    int self;
    bool markUnmarked;
    bool keeps;
  } cases[] = {
      {"a mark the drawer does not carry", 8, -1, false, true},
      {"a mark another record carries", 7, -1, false, false},
      {"its own mark, in its own place", 7, 0, false, true},
      {"unmarked, left so", 0, -1, false, true},
      {"unmarked, marked there", 0, -1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HikRecord r = Estimate(c.mark);
    MarkHikRecordIn(r, *drawer, c.self, c.markUnmarked, "");
    if (c.keeps) {
      EXPECT_EQ(HikMark(r), c.mark);
    } else {
      EXPECT_NE(HikMark(r), 0);
      EXPECT_NE(HikMark(r), 7);
      EXPECT_NE(HikMark(r), 9);
    }
  }
}

// What a hand-over carries of a record tells it as IsSameHikRecord does, and reads its
// texts whole: a text that fills its field, or holds a line end or a comma, is the text it
// is. A line that is not one an identity writes is refused as damaged.
TEST(RecordIdentity, AHandedRecordIsToldByItsIdentityLine) {
  const struct {
    const char* name;
    uint16_t seenMark, nowMark;
    std::function<void(HikRecord&)> texts;  // the record's texts, as handed
    std::function<void(HikRecord&)> change;  // what happened to it since
    bool same;
  } cases[] = {
      {"marked, untouched", 7, 7, [](HikRecord&) {}, [](HikRecord&) {}, true},
      {"marked, made anew alike", 7, 8, [](HikRecord&) {}, [](HikRecord&) {}, false},
      {"marked, header edited", 7, 7, [](HikRecord&) {}, [](HikRecord& r) { PutText(r.kouji, "別"); }, true},
      {"unmarked, marked since", 0, 9, [](HikRecord&) {}, [](HikRecord&) {}, true},
      {"unmarked, 件名 changed", 0, 0, [](HikRecord&) {}, [](HikRecord& r) { PutText(r.kenmei, "別"); }, false},
      {"unmarked, kind changed", 0, 0, [](HikRecord&) {}, [](HikRecord& r) { r.kind = 0x12; }, false},
      {"unmarked, under another stem", 0, 0, [](HikRecord&) {}, [](HikRecord& r) { PutField(r.stem, "030101021"); },
       false},
      {"unmarked, every text filling its field",
       0, 0,
       [](HikRecord& r) {
         PutField(r.mituNo, std::string(20, '9'));
         PutField(r.kouji, std::string(98, 'k') + "工");
         PutField(r.kenmei, std::string(100, 'n'));
         PutField(r.date, "2026/ 1/ 2x");
       },
       [](HikRecord&) {}, true},
      {"unmarked, the last byte of 工事名 changed",
       0, 0, [](HikRecord& r) { PutField(r.kouji, std::string(100, 'k')); },
       [](HikRecord& r) { r.kouji[99] = 'z'; }, false},
      {"unmarked, texts with line ends and commas",
       0, 0,
       [](HikRecord& r) {
         PutText(r.kouji, "一期\n二期");
         PutText(r.kenmei, "a,b\r\n");
         PutText(r.mituNo, "\n");
       },
       [](HikRecord&) {}, true},
      {"unmarked, a line end where a blank was",
       0, 0, [](HikRecord& r) { PutText(r.kouji, "一期 二期"); }, [](HikRecord& r) { PutText(r.kouji, "一期\n二期"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HikRecord seen = Estimate(c.seenMark);
    c.texts(seen);
    HikRecord now = seen;
    SetHikMark(now, c.nowMark);
    c.change(now);
    const std::string line = HandedHikText(seen);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    HandedHik handed;
    ASSERT_TRUE(ReadHandedHikText(line, &handed)) << line;
    EXPECT_EQ(IsHandedHikRecord(now, FieldText(seen.stem), handed), c.same) << line;
    EXPECT_EQ(IsSameHikRecord(now, seen), c.same);
    auto drawer = std::make_unique<HikBlock>();
    std::memset(drawer.get(), 0, sizeof *drawer);
    drawer->rec[3] = now;
    EXPECT_EQ(FindHandedHikRecord(*drawer, FieldText(seen.stem), handed), c.same ? 3 : -1);
  }
  HandedHik h;
  for (const char* damaged : {"", "7", "7,17", "x,17,00000000000000ff", "65536,17,00000000000000ff",
                              "7,256,00000000000000ff", "7,17,ff", "7,17,00000000000000fg", "7,17,00000000000000ff,",
                              " 7,17,00000000000000ff", "7,,00000000000000ff", "-7,17,00000000000000ff",
                              "7,17,000000000000000ff"}) {
    SCOPED_TRACE(damaged);
    EXPECT_FALSE(ReadHandedHikText(damaged, &h));
  }
  ASSERT_TRUE(ReadHandedHikText("65535,255,FFFFFFFFFFFFFFFF", &h));
  EXPECT_EQ(h.mark, 65535);
  EXPECT_EQ(h.kind, 255);
  EXPECT_EQ(h.digest, ~0ull);
}

// Records moved between drawers: one moved away and back keeps its mark whatever road brings
// it back (it is the record its holders hold); any other record that comes to a place with
// the mark of the one that left it, and any record made there, takes another. A new record
// is kept from the mark of one that held its stem even where the stem and the number of
// that record disagreed (a drawer from outside).
class MovedRecords : public tirnel3::test::InstallationTest {
 protected:
  static constexpr uint16_t kHeld = 0x1234;
  const std::string a = "C:\\ULDRA\\030101.hik", b = "C:\\ULDRA\\030102.hik";

  static HikRecord At(int number, const char* stem, uint16_t mark = kHeld) {
    HikRecord r = Estimate(mark);
    r.mituIdx = (uint16_t)number;
    PutField(r.stem, stem);
    return r;
  }
  // The record leaves drawer `from`: the drawer written without it, the move noted.
  void Leave(const std::string& drawer, const HikRecord& r, const std::string& to) {
    auto d = std::make_unique<HikBlock>();
    std::memset(d.get(), 0, sizeof *d);
    d->rec[0] = r;
    ASSERT_EQ(WriteHikBlock(drawer.c_str(), *d), 1);
    d->rec[0] = HikRecord{};
    ASSERT_EQ(WriteHikBlock(drawer.c_str(), *d), 1);
    if (!to.empty()) {
      ASSERT_TRUE(NoteMovedHikRecords(drawer, {{r, to}}));
    }
  }
  // The mark r takes when it is moved into drawer at its place from stem `from`; every draw
  // meets the held mark first.
  uint16_t Arrives(HikRecord r, const std::string& drawer, const std::string& from) {
    g_draws.assign(8, kHeld);
    HikBlock empty;
    std::memset(&empty, 0, sizeof empty);
    MarkHikRecordIn(r, empty, -1, false, drawer, from);
    g_draws.clear();
    return HikMark(r);
  }
};

TEST_F(MovedRecords, ARecordMovedAwayAndBackIsItselfAndNoOtherIs) {
  const HikRecord x = At(5, "0301010051");
  Leave(a, x, "0301020011");  // to customer 2 as its number 1
  EXPECT_EQ(Arrives(x, a, "0301020011"), kHeld) << "back from where it went";
  EXPECT_NE(Arrives(x, a, "0301030011"), kHeld) << "another record with the same mark";
  EXPECT_NE(Arrives(x, a, ""), kHeld) << "a record marked there for the first time";
  EXPECT_EQ(Arrives(At(6, "0301010061"), a, "0301020011"), kHeld) << "to another place: no one held that";

  Leave(b, At(1, "0301020011"), "0301030021");  // on to customer 3 as its number 2
  EXPECT_EQ(Arrives(x, a, "0301030021"), kHeld) << "back by way of a third drawer";
  EXPECT_NE(Arrives(x, a, "0301030011"), kHeld);

  auto d = std::make_unique<HikBlock>();
  std::memset(d.get(), 0, sizeof *d);
  HikRecord made = At(5, "0301010051", 0);
  g_draws.assign(8, kHeld);
  MarkNewHikRecord(made, d.get(), a);
  EXPECT_NE(HikMark(made), kHeld) << "a record made at the place";
  g_draws.clear();
}

TEST_F(MovedRecords, ARecordWhoseStemAndNumberDisagreeKeepsItsMarkFromBoth) {
  Leave(a, At(7, "0301010051"), "");  // number 7 under the stem of number 5
  auto d = std::make_unique<HikBlock>();
  std::memset(d.get(), 0, sizeof *d);
  for (const auto& [number, stem] : {std::pair{5, "0301010051"}, std::pair{7, "0301010071"}}) {
    SCOPED_TRACE(stem);
    HikRecord made = At(number, stem, 0);
    g_draws.assign(8, kHeld);
    MarkNewHikRecord(made, d.get(), a);
    EXPECT_NE(HikMark(made), kHeld);
    EXPECT_NE(HikMark(made), 0);
    g_draws.clear();
  }
}

}  // namespace
