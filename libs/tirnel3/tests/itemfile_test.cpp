// The item-file writers and reader against the reference that takes every line in pieces
// through a text stream: the same bytes on the disk and the same records, for files of
// whole lines (copied as they stand) and for files that are not (a bare line feed, a line
// longer than the line buffer, a Ctrl-Z, no line feed at the end), over several blocks
// of the reader. Failed steps leave the file as it was.
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data_fixture.h"
#include "itemfile_oracle.h"
#include "plat/faultinject.h"
#include "tirnel3/master.h"

namespace {

namespace oracle = itemfile_oracle;
using tirnel3::mst::ItemLineGroup;
using tirnel3::mst::ItemLineKind;
using tirnel3::mst::ItemLineNo;

// A names line of group g, type k, item n as the editor writes it, with CR LF.
std::string Line(int g, int k, int n, const char* name = nullptr) {
  ZaiItemRec item{};
  item.itemNo = n;
  std::snprintf(item.name, sizeof item.name, "%s%d-%d", name ? name : "材料", k, n);
  std::strcpy(item.unit, "m");
  item.salePrices[0] = 1000 + n;
  char line[4096];
  std::string s = FormatMst3(line, &item, g, k);
  s.pop_back();
  return s + "\r\n";
}

// Types 1..types of group 1 with `names` lines each, in order: 2,400 lines (607 kB, a few
// blocks of the reader) by default. Group 2 shares the file with type 3.
std::string Names(int types = 24, int names = 100) {
  std::string s;
  for (int k = 1; k <= types; ++k) {
    for (int n = 1; n <= names; ++n) s += Line(1, k, n);
    if (k == 3) s += Line(2, 3, 1);
  }
  return s;
}

// Records of type k as the editor holds them before a save.
std::vector<ZaiItemRec> Records(int k, int count) {
  std::vector<ZaiItemRec> items((size_t)count);
  for (int i = 0; i < count; ++i) {
    std::memset(&items[(size_t)i], 0, sizeof(ZaiItemRec));
    items[(size_t)i].itemNo = i + 1;
    std::snprintf(items[(size_t)i].name, sizeof items[0].name, "新%d-%d", k, i + 1);
    items[(size_t)i].salePrices[0] = 77;
  }
  return items;
}

class ItemFileTest : public DataTest {
 protected:
  // File 1 is rewritten by the library, file 2 by the reference.
  std::string Item(int fileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "zai%03d-3.mst", fileNo);
    return std::string(kMst) + name;
  }
};

// One rewrite by the library (on file 1) and by the reference (on file 2).
struct Op {
  const char* what;
  std::function<int()> library;
  std::function<int()> reference;
};

std::string Path(int fileNo) { return tirnel3::mst::ItemFile(tirnel3::mst::Folder(1, 0), fileNo); }

template <class Drop>
Op Removal(const char* what, std::function<int()> library, Drop drop) {
  return Op{what, std::move(library), [drop] { return oracle::RewriteWithout(Path(2), drop); }};
}

std::vector<Op> Ops() {
  static std::vector<ZaiItemRec> same = Records(0, 100), grown = Records(0, 103), shrunk = Records(0, 40), none;
  const auto update = [](const char* what, int g, int k, std::vector<ZaiItemRec>* items) {
    return Op{what, [=] { return UpdateZaiMst3(items->data(), 1, g, k, (int)items->size(), 1, 0); },
              [=] { return oracle::UpdateZaiMst3(items->data(), 2, g, k, (int)items->size(), 1, 0); }};
  };
  return {
      update("first type saved", 1, 1, &same),
      update("type across the first block's end grown", 1, 11, &grown),
      update("middle type shrunk", 1, 12, &shrunk),
      update("last type saved", 1, 24, &same),
      update("new type", 1, 30, &grown),
      update("type emptied", 1, 5, &none),
      update("type shared with another group", 2, 3, &shrunk),
      Removal("type removed", [] { return DelZaiMst3_1(1, 1, 11, 1, 0); },
              [](const std::string& l) { return ItemLineGroup(l) == 1 && ItemLineKind(l) == 11; }),
      Removal("one name removed", [] { return DelZaiMst3_2(1, 1, 11, 37, 1, 0); },
              [](const std::string& l) { return ItemLineGroup(l) == 1 && ItemLineKind(l) == 11 && ItemLineNo(l) == 37; }),
      Removal("group removed", [] { return DelZaiMst3Group(1, 2, 1, 0); },
              [](const std::string& l) { return ItemLineGroup(l) == 2; }),
  };
}

// Files of whole lines and files that are not, each with the place of its oddity.
struct Fixture {
  const char* what;
  std::string bytes;
};

std::vector<Fixture> Fixtures() {
  const std::string names = Names();
  const size_t deep = 2000 * Line(1, 1, 1).size();  // past the reader's first blocks
  std::string bareLf = names, noEnd = names, ctrlZ = names, cr = names, crcr = names;
  bareLf.erase(deep + 251, 1);                 // a line ending in LF alone
  noEnd.resize(noEnd.size() - 2);              // the last line without its CR LF
  ctrlZ[deep + 40] = '\x1A';
  cr[deep + 100] = '\r';                       // a CR inside a line stays as it is
  crcr.insert(deep + 251, "\r");               // a line ending CR CR LF
  // Longest whole line: 253 bytes and its line feed fill the rewrite's line buffer; one
  // byte more and the line is read in two pieces.
  std::string longest = names, tooLong = names;
  longest.insert(deep + 251, 2, 'x');
  tooLong.insert(deep + 251, 3, 'x');
  // The same at a type that goes, for the piece left over.
  std::string tooLongDropped = names;
  tooLongDropped.insert(1050 * Line(1, 1, 1).size() + 251, 3, 'x');
  return {
      {"whole lines", names},
      {"small file", Names(5, 3)},
      {"empty file", ""},
      {"blank lines", "\r\n\r\n"},
      {"bare line feed", bareLf},
      {"no line feed at the end", noEnd},
      {"ctrl-z", ctrlZ},
      {"carriage return inside a line", cr},
      {"CR CR LF", crcr},
      {"longest whole line", longest},
      {"line longer than the buffer", tooLong},
      {"long line of a type that goes", tooLongDropped},
  };
}

TEST_F(ItemFileTest, WritersGiveTheReferenceBytes) {
  for (const Fixture& f : Fixtures()) {
    for (const Op& op : Ops()) {
      SCOPED_TRACE(std::string(f.what) + ": " + op.what);
      Put(Item(1), f.bytes);
      Put(Item(2), f.bytes);
      ASSERT_EQ(op.library(), 1);
      ASSERT_EQ(op.reference(), 1);
      const std::string got = Get(Item(1)), want = Get(Item(2));
      ASSERT_EQ(got.size(), want.size());
      ASSERT_TRUE(got == want) << "first difference at byte " << std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
    }
  }
}

TEST_F(ItemFileTest, ReaderGivesTheReferenceRecords) {
  // A type of more names than the table takes, then a line the reader takes in pieces.
  std::string over = Names(3, 5);
  for (int n = 1; n <= 301; ++n) over += Line(1, 9, n);
  over += std::string(400, 'y') + "\r\n";
  std::vector<Fixture> fixtures = Fixtures();
  fixtures.push_back({"more than 300 names", over});
  static ZaiItemRec got[kZaiItemMax], want[kZaiItemMax];
  struct Select { int group, kind; } selects[] = {{1, 1}, {1, 11}, {1, 24}, {-1, 3}, {2, 3}, {1, 9}, {1, 30}, {0, 0}};
  for (const Fixture& f : fixtures) {
    Put(Item(1), f.bytes);
    for (const Select& s : selects) {
      SCOPED_TRACE(std::string(f.what) + ": group " + std::to_string(s.group) + " type " + std::to_string(s.kind));
      std::memset(got, 0, sizeof got);
      std::memset(want, 0, sizeof want);
      const int n = GetZaiMst3(got, 1, s.group, s.kind, nullptr, 1, 0);
      ASSERT_EQ(n, oracle::GetZaiMst3(want, Item(1), s.group, s.kind));
      for (int i = 0; i < kZaiItemMax; ++i) ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof got[i]), 0) << "record " << i;
    }
  }
}

TEST_F(ItemFileTest, AFailedStepLeavesTheFile) {
  static std::vector<ZaiItemRec> items = Records(0, 103);
  const auto save = [] { return UpdateZaiMst3(items.data(), 1, 1, 11, (int)items.size(), 1, 0); };
  const std::string names = Names();
  std::string bareLf = names;
  bareLf.erase(2000 * Line(1, 1, 1).size() + 251, 1);
  for (const std::string& before : {names, bareLf}) {
    const bool whole = before == names;
    SCOPED_TRACE(whole ? "whole lines" : "bare line feed");
    Put(Item(1), before);
    const auto steps = plat::test::FileStepsOf(save);
    const std::string after = Get(Item(1));
    ASSERT_NE(after, before);
    for (auto [step, n] : steps) {
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      Put(Item(1), before);
      int result;
      {
        plat::test::FileFault fault(step, n);
        result = save();
      }
      const std::string now = Get(Item(1));
      // A file that is not of whole lines is written again piece by piece: a failed step
      // of the first, abandoned attempt may leave the second to go through.
      if (!whole && result == 1) {
        EXPECT_TRUE(now == after) << "a save that went through is whole";
        continue;
      }
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(now == before) << "the old file stays byte for byte";
    }
  }
}

}  // namespace
