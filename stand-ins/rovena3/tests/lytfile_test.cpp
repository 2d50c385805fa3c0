// Layout files: the names of the keys, every key written and read back unchanged, the
// exact bytes of a file, and damaged, oversized and foreign files refused.
#include <memory>
#include <vector>

#include "lyt_fixture.h"

namespace {

// The members stand in the order in which the library functions take them; the brace lists in the
// tests depend on it.
struct Key {
  int group, orientation, page, doc, type, detail, ex;
};

// Every key that names a layout, for one group and extended option.
std::vector<Key> AllKeys(int group, int ex) {
  // Each orientation gives 2 keys for pages 1 and 6, 30 for pages 2 to 4 (3 documents, 2 types, 5
  // keys each) and 28 envelope sides. Twice 60 and the three keys at the end make 123.
  std::vector<Key> keys;
  for (int o = 1; o <= 2; ++o) {
    keys.push_back({group, o, 1, 0, 0, 1, ex});
    keys.push_back({group, o, 6, 0, 0, 1, ex});
    for (int d = 1; d <= 3; ++d)
      for (int t = 1; t <= 2; ++t) {
        keys.push_back({group, o, 4, d, t, 1, ex});
        for (int detail = 1; detail <= 2; ++detail) {
          keys.push_back({group, o, 2, d, t, detail, ex});
          keys.push_back({group, o, 3, d, t, detail, ex});
        }
      }
    for (int kind = 1; kind <= 14; ++kind)
      for (int side = 0; side <= 1; ++side) keys.push_back({group, o, GetFuutouLayut(kind, side), 0, 0, 1, ex});
  }
  // The names of pages 5, 40 and 41 do not depend on the orientation, so one key each is enough.
  keys.push_back({group, 2, 5, 0, 0, 1, ex});
  keys.push_back({group, 2, 40, 0, 0, 1, ex});
  keys.push_back({group, 2, 41, 0, 0, 1, ex});
  return keys;
}

// The result of GetLayoutFile is dropped, since it is 0 while the file does not exist. The name is
// filled in either case, and is empty for a key that names no layout.
std::string NameOf(const Key& k) {
  CString name;
  GetLayoutFile(0, &name, k.group, k.orientation, k.page, k.doc, k.type, k.detail, 1, k.ex);
  return name.str();
}

class LayoutFiles : public LytTest {
 protected:
  // Arrays as big as the callers' (200 contents), on the heap.
  std::unique_ptr<LytContent[]> contents{new LytContent[LYT_MAX_CONTENTS]};
  LytSheetBlock sheet;
  // A value no successful read gives, so an untouched count can be told apart.
  int count = -7;

  // Fills the members count, contents and sheet. With flag 1 a statement layout comes back with
  // its quantity and unit columns exchanged.
  int Read(const Key& k, int flag = 0) {
    return ReadLayoutFile(kLayoutDir, &count, contents.get(), &sheet, k.group, k.orientation, k.page, k.doc,
                          k.type, k.detail, k.ex, flag);
  }
  int Write(const Key& k, int n, const LytContent* c, const LytSheetBlock* s) {
    return WriteLayoutFile(kLayoutDir, n, c, s, k.group, k.orientation, k.page, k.doc, k.type, k.detail, k.ex);
  }
  // A small valid file of key k written by the library, as bytes.
  std::string ValidBytes(const Key& k) {
    // Sample(0) has the key "@KINGAKU" and Sample(1) "STATIC", so an edit that looks for "STATIC"
    // hits the second content line. The file also stays in the layout folder under the key's name.
    LytContent c[2] = {Sample(0), Sample(1)};
    LytSheetBlock s = SampleSheet();
    EXPECT_EQ(1, Write(k, 2, c, &s));
    return Get(std::string(kLayoutDir) + NameOf(k));
  }
};

TEST_F(LayoutFiles, NamesOfTheKeys) {
  // The third case is traced like this: page 2 is grouped whatever ex says, so document 1, type 1,
  // orientation 2 and detail 1 give 見積, A, 縦 and 1, then ".lyt3" for group 3. Page 17 is envelope
  // kind (17 - 8) / 2 = 4, which is 長40, and being odd it is the back. Page 4 accepts detail 9
  // because its name does not use the detail.
  struct Case {
    Key key;
    const char* name;  // empty: the key names no layout
  } cases[] = {
      {{1, 2, 1, 0, 0, 1, 0}, "表紙縦.lyt"},
      {{3, 1, 1, 0, 0, 1, 1}, "表紙横.lyt3"},
      {{3, 2, 2, 1, 1, 1, 0}, "見積A縦1.lyt3"},
      {{10, 1, 2, 2, 2, 2, 0}, "請求B横2.lyt10"},
      {{2, 2, 3, 3, 1, 2, 0}, "項目明細納品A縦2.lyt"},
      {{2, 2, 3, 3, 1, 2, 1}, "項目明細納品A縦2.lyt2"},
      {{2, 1, 4, 1, 2, 9, 0}, "内訳明細見積B横.lyt"},
      {{2, 1, 4, 1, 2, 9, 1}, "内訳明細見積B横.lyt2"},
      {{4, -1, 5, 0, 0, 1, 1}, "住所ｼｰﾙ.lyt"},
      {{4, 1, 6, 0, 0, 1, 0}, "条件書横.lyt4"},
      {{5, 2, 40, 0, 0, 1, 0}, "はがき表.lyt5"},
      {{5, 2, 41, 0, 0, 1, 0}, "はがき裏.lyt5"},
      {{5, 2, 14, 0, 0, 1, 1}, "封筒長3縦表.lyt"},
      {{5, 1, 17, 0, 0, 1, 0}, "封筒長40横裏.lyt"},
      {{5, 2, 37, 0, 0, 1, 0}, "封筒角8縦裏.lyt"},
      // keys that name nothing
      {{0, 2, 2, 1, 1, 1, 0}, ""},    // group outside 1..10
      {{11, 2, 6, 0, 0, 1, 0}, ""},   // the same
      {{1, 3, 1, 0, 0, 1, 0}, ""},    // orientation
      {{1, 2, 2, 4, 1, 1, 0}, ""},    // document kind
      {{1, 2, 2, 1, -1, 1, 0}, ""},   // type
      {{1, 2, 3, 1, 1, 3, 0}, ""},    // detail
      {{1, 2, 38, 0, 0, 1, 0}, ""},   // no envelope
      {{1, 2, 7, 0, 0, 1, 0}, ""},
  };
  for (const auto& c : cases) {
    // Starts with a text, so an empty name proves that the function cleared it.
    CString name("old");
    EXPECT_EQ(0, GetLayoutFile(0, &name, c.key.group, c.key.orientation, c.key.page, c.key.doc, c.key.type,
                               c.key.detail, 1, c.key.ex));
    EXPECT_EQ(name, c.name) << c.name;
    // A key without a name cannot be written either, even with no contents and no table.
    if (!*c.name) {
      EXPECT_EQ(0, Write(c.key, 0, nullptr, nullptr)) << c.key.page;
    }
  }
}

TEST_F(LayoutFiles, EveryKeyReadsBackWhatWasWritten) {
  LytContent written[3] = {Sample(0), Sample(1), Sample(2)};
  const LytSheetBlock table = SampleSheet();
  // Groups 1 and 10 are the ends of the allowed range. With ex 0 the common layouts have the same
  // name for both, so the second group overwrites the file of the first.
  for (int ex = 0; ex <= 1; ++ex)
    for (int group : {1, 10})
      for (const Key& k : AllKeys(group, ex)) {
        const std::string name = NameOf(k);
        ASSERT_FALSE(name.empty()) << k.page;
        ASSERT_EQ(1, Write(k, 3, written, &table)) << name;
        CString found;
        EXPECT_EQ(1, GetLayoutFile(0, &found, k.group, k.orientation, k.page, k.doc, k.type, k.detail, 1, k.ex));
        EXPECT_EQ(found, name.c_str());
        // Reset for each key, so the 3 below must come from this read and not from the one before.
        count = -1;
        ASSERT_EQ(1, Read(k)) << name;
        ASSERT_EQ(3, count);
        for (int i = 0; i < 3; ++i) ExpectSame(written[i], contents[i]);
        ExpectSame(table, sheet);
      }
}

TEST_F(LayoutFiles, TheFileIsShiftJisTextWithCrLfLines) {
  const Key k{1, 2, 1, 0, 0, 1, 0};
  LytContent c;
  c.key = "STATIC";
  c.x = 0.1;
  c.y = 50;
  c.width = 12.5;
  c.height = 1.0 / 3;
  c.fontName = "ＭＳ 明朝";
  c.weight = 400;
  c.text = "御見積書\r\n<済>\t表";
  c.option = 1;
  // A null table still yields a table line, with rows and cols 0, as the check of "T" below shows.
  ASSERT_EQ(1, Write(k, 1, &c, nullptr));
  const std::string bytes = Get(std::string(kLayoutDir) + "表紙縦.lyt");
  // The key line repeats the key: group 1, orientation 2, page 1, document 0, type 0, detail 1,
  // extended option 0.
  const std::string head = "LYT\t1\r\nK\t1\t2\t1\t0\t0\t1\t0\r\n";
  ASSERT_EQ(bytes.substr(0, head.size()), head);
  const std::string cline =
      "C\tSTATIC\t0.10000000000000001\t50\t12.5\t0.33333333333333331\t0\t0\tＭＳ 明朝\t0\t0\t400\t0\t0\t0\t0\t"
      "御見積書<CE><LT>済><TB>表\t0\t1\r\n";
  EXPECT_EQ(bytes.substr(head.size(), cline.size()), cline);
  const std::string rest = bytes.substr(head.size() + cline.size());
  EXPECT_EQ(rest.substr(0, 6), "T\t0\t0\t");
  EXPECT_EQ(rest.substr(rest.size() - 5), "\r\nE\r\n");
  // A doubled CR would appear if lines that already end in CR LF went through a stream that adds a
  // CR of its own.
  EXPECT_EQ(std::string::npos, bytes.find("\r\r"));
}

TEST_F(LayoutFiles, NoFileReadsAsAnEmptyLayout) {
  // Old values are put in first, to show that a read without a file empties count and sheet rather
  // than leaving them.
  contents[0] = Sample(0);
  sheet = SampleSheet();
  count = 5;
  EXPECT_EQ(0, Read({1, 2, 2, 1, 1, 1, 0}));
  EXPECT_EQ(0, count);
  EXPECT_EQ(0, sheet.rows);
  EXPECT_EQ(0, sheet.cols);
  // a key that names nothing reads the same way
  count = 5;
  // Document kind 9 does not exist, so no file name can be formed.
  EXPECT_EQ(0, Read({1, 2, 2, 9, 1, 1, 0}));
  EXPECT_EQ(0, count);
}

TEST_F(LayoutFiles, DamagedForeignAndOversizedFilesAreRefusedAndChangeNothing) {
  const Key k{2, 2, 6, 0, 0, 1, 0};
  const std::string path = std::string(kLayoutDir) + "条件書縦.lyt2";
  const std::string good = ValidBytes(k);
  // The 2 steps over the CR LF, so cpos stands on the "C" itself; tpos is found the same way.
  // cline and tline include their own line ends and can be inserted or exchanged whole.
  const size_t cpos = good.find("\r\nC\t") + 2;
  const size_t tpos = good.find("\r\nT\t") + 2;
  const std::string cline = good.substr(cpos, good.find("\r\n", cpos) + 2 - cpos);
  const std::string tline = good.substr(tpos, good.find("\r\n", tpos) + 2 - tpos);
  // Changes the first match in a fresh copy of the good bytes, so each case carries one damage.
  // The check catches a pattern that is no longer in the file.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  std::string many = good;
  for (int i = 0; i < 199; ++i) many.insert(tpos, cline);  // 201 contents
  std::string lfOnly;
  for (char ch : good)
    if (ch != '\r') lfOnly += ch;
  std::string tooWide = tline;
  // tline starts with "T", tab, "30", tab, "8". The search from index 2 finds the tab after 30,
  // and three characters, "8" with its tabs, are replaced. The number of fields stays right, so it
  // is the range check that must refuse the line.
  tooWide.replace(tooWide.find('\t', 2), 3, "\t11\t");  // cols 8 -> 11
  std::string tooLong = tline;
  tooLong.replace(1, 4, "\t302\t");  // rows 30 -> 302
  // The text holds a NUL, so its length comes from sizeof less the closing NUL; a string built
  // from the pointer alone would stop in the middle.
  static const char kNulFace[] = "\tＭＳ\0明朝\t";
  // "7O0" has a letter O, and 99999999999 has eleven digits where ParseInt takes ten. "<CX>" fails
  // because X is no hex digit. Where "<CE>" is cut to "<C", the fourth byte is the L of the next
  // escape instead of ">".
  const std::string bad[] = {
      "",
      replace("LYT\t1", "LYT\t2"),
      replace("LYT\t1", "LYZ\t1"),
      good.substr(0, good.size() - 3),      // no end line
      good.substr(0, tpos),                 // no table
      good + "E\r\n",                       // something after the end
      lfOnly,
      replace("\tSTATIC\t", "\tSTATIC\tx\t"),   // a field too many
      replace("\t700\t", "\t7O0\t"),           // not a number
      replace("\t700\t", "\t99999999999\t"),   // out of range
      replace("<CE>", "<CX>"),                 // unknown escape
      replace("<CE>", "<C"),
      replace("<CE>", std::string("\x01", 1)), // raw control byte
      replace("\tＭＳ 明朝\t", std::string(kNulFace, sizeof kNulFace - 1)),
      many,
      replace(tline, tooWide),
      replace(tline, tooLong),
      replace("K\t2\t2\t6", "K\t2\t2"),
  };
  for (const auto& b : bad) {
    Put(path, b);
    // Marks in all three outputs: a refused file must return -1 and leave each of them as set
    // here, unlike an absent file, which returns 0 and empties them.
    contents[0] = Sample(7);
    count = 99;
    sheet = LytSheetBlock();
    sheet.rows = 5;
    EXPECT_EQ(-1, Read(k)) << b.substr(0, 40);
    EXPECT_EQ(99, count);
    EXPECT_EQ(5, sheet.rows);
    ExpectSame(Sample(7), contents[0]);
  }
  // A file of more than 8 MB is refused unread, and so is a folder of the file's name.
  Put(path, replace("御見積書", std::string(9u << 20, 'x')));
  EXPECT_EQ(-1, Read(k));
  EXPECT_EQ(99, count);
  // 200 contents are still a layout
  std::string most = good;
  // 2 + 198 = 200, the largest number allowed; the case above with 199 more was one too many.
  for (int i = 0; i < 198; ++i) most.insert(tpos, cline);
  Put(path, most);
  EXPECT_EQ(1, Read(k));
  EXPECT_EQ(200, count);
}

TEST_F(LayoutFiles, StatementLayoutsCanExchangeQuantityAndUnit) {
  const Key k{1, 2, 4, 1, 1, 1, 0};
  LytSheetBlock s = SampleSheet();
  // The two columns get different alignments, so the checks can tell that these move along with
  // the keys.
  s.bodyAlign[3] = 2;
  s.bodyAlign[4] = 1;
  ASSERT_EQ(1, Write(k, 0, nullptr, &s));
  ASSERT_EQ(1, Read(k, 1));
  EXPECT_EQ(sheet.key[3], "単位");
  EXPECT_EQ(sheet.key[4], "数量");
  EXPECT_EQ(sheet.caption[3], "単位\t欄");
  // Column 4 was stored with width 10 + 4 = 14 and body size 70 + 4 = 74; after the exchange both
  // are found in column 3.
  EXPECT_EQ(sheet.colWidth[3], 14);
  EXPECT_EQ(sheet.colWidth[4], 13);
  EXPECT_EQ(sheet.bodyAlign[3], 1);
  EXPECT_EQ(sheet.bodyAlign[4], 2);
  EXPECT_EQ(sheet.bodySize[3], 74);
  EXPECT_EQ(sheet.lineWidth[10], 10);  // the rules stay
  EXPECT_EQ(3, GetPosByKey(&sheet, "単位"));
  // Read without the flag, the stored order is back: the exchange happens in the records read and
  // not in the file.
  ASSERT_EQ(1, Read(k, 0));
  EXPECT_EQ(sheet.key[3], "数量");
}

TEST_F(LayoutFiles, AFailedWriteLeavesTheOldFile) {
  const Key k{1, 2, 1, 0, 0, 1, 0};
  LytContent c = Sample(0);
  ASSERT_EQ(1, Write(k, 1, &c, nullptr));
  const std::string before = Get(std::string(kLayoutDir) + "表紙縦.lyt");
  LytSheetBlock wide;
  wide.cols = 11;
  EXPECT_EQ(0, Write(k, 1, &c, &wide));
  // c is a single record, so the count has to be refused before the array is walked.
  EXPECT_EQ(0, Write(k, 201, &c, nullptr));
  EXPECT_EQ(0, Write(k, -1, &c, nullptr));
  // After three refused writes the file is still the same byte for byte.
  EXPECT_EQ(before, Get(std::string(kLayoutDir) + "表紙縦.lyt"));
  // A folder standing where the file goes: the replace fails and says so.
  plat::MakeDirs(std::string(kLayoutDir) + "表紙横.lyt");
  EXPECT_EQ(0, Write({1, 1, 1, 0, 0, 1, 0}, 1, &c, nullptr));
  // A missing layout folder is made.
  EXPECT_EQ(1, WriteLayoutFile("C:\\NEW\\表\\", 1, &c, nullptr, 1, 2, 5, 0, 0, 1, 0));
  // The folder name 表 ends in the byte 0x5C just before the real backslash; splitting the path
  // byte by byte would make a wrong folder.
  EXPECT_TRUE(Has("C:\\NEW\\表\\住所ｼｰﾙ.lyt"));
}

}  // namespace
