// The two publishers' price data without windows: the conversion of the price files, the
// intermediates built from them (byte for byte), the refusal of malformed lines and the
// masters written from the intermediates, with cancel and failed writes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "gaibu1data.h"
#include "gaibu2data.h"
#include "mstwritefailed.h"
#include "plat/crt.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/stagedreplace.h"
#include "quenzapp.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

CQuenzApp theApp;

namespace {

// Widths count bytes, not characters, so Japanese text fills its column by its encoded length.
// Text already as wide as the column comes back uncut, which is why the tests also assert the
// length of a whole record.
std::string Pad(const std::string& s, size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }

// The result of the read is dropped, so an unreadable file is not reported here. Where a file must
// exist and be empty, the test asks FileExists as well.
std::string Read(const std::string& path) {
  std::string s;
  plat::ReadWholeFile(path, s);
  return s;
}
// The path needs a backslash, since the part before the last one is created as the folder.
// ASSERT_TRUE leaves only this helper: after a failed write the calling test runs on, with the
// failure recorded.
void Write(const std::string& path, const std::string& s) {
  plat::MakeDirs(path.substr(0, path.rfind('\\')));
  ASSERT_TRUE(plat::WriteWholeFile(path, s));
}

// Lines joined with CR LF, as the text files hold them.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

struct Progress : GaibuProgress {
  std::vector<std::string> texts;
  std::vector<int> percents;
  int cancelAt = -1;  // the nth cancel test answers yes
  int tests = 0;
  void Text(const char* t) override { texts.push_back(t); }
  void Percent(int p) override { percents.push_back(p); }
  // The count starts at 0, so cancelAt = 0 cancels at the first question and the default -1 never
  // matches. The counter runs on across calls, so a test that sets cancelAt sets tests back to 0
  // first.
  bool Cancelled() override { return tests++ == cancelAt; }
};

class GaibuData : public tirnel3::test::InstallationTest {
 protected:
  // The script of message boxes is created after the installation is set up and is released before
  // it is torn down, so boxes shown during the test body are recorded in boxes_ instead of waiting
  // for an answer.
  void SetUp() override {
    InstallationTest::SetUp();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
  }
  void TearDown() override {
    boxes_.reset();
    InstallationTest::TearDown();
  }
  // The pattern is appended directly, so the folder has to end with a backslash. Tests compare the
  // result with a fixed list, so the order in which ListFiles gives the names matters too.
  std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> v;
    for (const auto& f : plat::ListFiles(folder + "*.*")) v.push_back(f.name);
    return v;
  }
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};

// ---- 積算資料 ---------------------------------------------------------------------------

// A price-file line: fields 3-7 and 16-19 as given, the others small.
std::string PriceLine(const std::string& item, const std::string& price, const std::string& cls,
                      const std::string& sub, const std::string& type, const std::string& spec = "S") {
  // The item goes in unquoted, so a name with a comma must bring its own quotes, as "\"管, 継手\""
  // does. Counted from 1, the name is field 4, the price field 7, and class, sub-class and type
  // are fields 17 to 19.
  return "a,b,C1," + item + "," + spec + ",m," + price + ",8,9,10,11,12,13,14,15,K," + cls + "," + sub + "," + type + ",20";
}
// A CLASS.TXT line and a CLASS2.TXT line.
std::string ClassLine(const char* cls, const char* sub, const std::string& name) {
  // Three digits of class, four of sub-class and three blanks put the name at byte 10.
  return std::string(cls) + sub + "   " + name;
}
// The sub-class has seven digits here and four in CLASS.TXT, so 0001001 belongs to 1001 and
// 0000012 to 0012. With the ten-byte type code and one blank, the name starts at byte 21.
std::string TypeLine(const char* cls, const char* sub7, const char* type10, const std::string& name) {
  return std::string(cls) + sub7 + type10 + " " + name;
}

// Holds one converter with its work folder and recorder. A test writes its sources, calls
// ConvertCsvFile and then MakeChuukanFiles, which reads the work file the first call left in the
// folder.
class Gaibu2Data : public GaibuData {
 protected:
  void SetUp() override {
    GaibuData::SetUp();
    folder_ = GaibuFolder("GAIBU2");
    bunrui_.m_folder = folder_;
    bunrui_.m_progress = &progress_;
  }
  // The class files lie in the work folder itself and go when a refusal empties it. The price file
  // lies outside and survives, so a test that builds again after a refusal has to write the class
  // files anew.
  void Classes(const std::vector<std::string>& lines) { Write(folder_ + "CLASS.TXT", Crlf(lines)); }
  void Types(const std::vector<std::string>& lines) { Write(folder_ + "CLASS2.TXT", Crlf(lines)); }
  void Prices(const std::vector<std::string>& lines) { Write("C:\\src\\price.txt", Crlf(lines)); }
  std::string folder_;
  CGaibu2Bunrui bunrui_;
  Progress progress_;
};

TEST_F(Gaibu2Data, ConvertsPriceLinesIntoFixedColumns) {
  // The heading is dropped, the quotes come off and the comma inside them stays. The second line
  // has codes narrower than their columns: they are padded on the right with blanks, not filled
  // with zeros.
  Prices({"heading", PriceLine("\"管, 継手\"", "1234.5", "100", "1001", "00011", "\"SGP 15A\""),
          PriceLine("電線", "80", "5", "12", "7")});
  ASSERT_EQ(bunrui_.ConvertCsvFile("C:\\src\\price.txt"), 1);
  // The blank stretches of 26, 76 and 46 bytes show that fields 1, 2, 8 to 15 and 20 are not
  // copied. The sum is 26 + 12 + 48 + 48 + 8 + 11 + 76 + 1 + 7 + 5 + 46 = 288 bytes.
  const std::string first = std::string(26, ' ') + Pad("C1", 12) + Pad("管, 継手", 48) + Pad("SGP 15A", 48) +
                            Pad("m", 8) + Pad("1234.5", 11) + std::string(76, ' ') + "K" + "1001001" + "00011" +
                            std::string(46, ' ');
  ASSERT_EQ(first.size(), 288u);
  const std::string second = std::string(26, ' ') + Pad("C1", 12) + Pad("電線", 48) + Pad("S", 48) + Pad("m", 8) +
                             Pad("80", 11) + std::string(76, ' ') + "K" + Pad("5", 3) + Pad("12", 4) + Pad("7", 5) +
                             std::string(46, ' ');
  EXPECT_EQ(Read(folder_ + "積算資料.TXT"), Crlf({first, second}));

  // Only the heading: an empty work file, then empty item files.
  Prices({"heading"});
  ASSERT_EQ(bunrui_.ConvertCsvFile("C:\\src\\price.txt"), 1);
  EXPECT_EQ(Read(folder_ + "積算資料.TXT"), "");
  Classes({ClassLine("100", "1001", "幹線")});
  ASSERT_EQ(bunrui_.MakeChuukanFiles(), 1);
  EXPECT_TRUE(plat::FileExists(folder_ + "1001001.txt"));
  EXPECT_EQ(Read(folder_ + "1001001.txt"), "");
}

TEST_F(Gaibu2Data, BuildsTheIntermediatesByteForByte) {
  // The second line repeats the pair directly above it and is dropped. The last has the same pair
  // after two other classes and counts as a class of its own, so repeats are found by comparing
  // neighbours.
  Classes({ClassLine("100", "1001", "幹線"), ClassLine("100", "1001", "幹線"), ClassLine("005", "0012", "照明"),
           ClassLine("200", "0001", "空調"), ClassLine("100", "1001", "幹線again")});
  // For class 100 the line of class 300 ends the run, so type 13 behind it is never reached. Class
  // 5 stands further down still and is found, so its search is not held back by where that of
  // class 100 ended.
  Types({"heading", TypeLine("100", "0001001", "11        ", "ケーブル"), TypeLine("100", "0001001", "11        ", "dup"),
         TypeLine("100", "0002000", "99        ", "other sub, same class: skipped"),
         TypeLine("100", "0001001", "12        ", "電線管"), TypeLine("300", "0000001", "1         ", "stop"),
         TypeLine("100", "0001001", "13        ", "after the stop"), TypeLine("005", "0000012", "7         ", "器具")});
  // The LED line ends the run of 100/1001, so "apart", though it has the same codes, must not
  // reach 1001001.txt.
  Prices({"heading", PriceLine("CV 5.5", "100", "100", "1001", "11"), PriceLine("CV 8", "120.25", "100", "1001", "11"),
          PriceLine("PF 16", "300", "100", "1001", "12"), PriceLine("LED", "5000", "5", "12", "7"),
          PriceLine("apart", "1", "100", "1001", "11")});
  ASSERT_EQ(bunrui_.ConvertCsvFile("C:\\src\\price.txt"), 1);
  ASSERT_EQ(bunrui_.MakeChuukanFiles(), 1);
  EXPECT_TRUE(boxes_->boxes().empty());
  // Four classes: the repeated pair once, the returning pair again; class 5 with its "0".
  EXPECT_EQ(Read(folder_ + "積算資料1.txt"),
            Crlf({"1001001   " + Pad("幹線", 80) + "1001001   ", "050012    " + Pad("照明", 80) + "050012    ",
                  "2000001   " + Pad("空調", 80) + "2000001   ", "1001001   " + Pad("幹線again", 80) + "1001001   "}));
  // A repeated type once; lines of the class's code with another sub-class skipped; the
  // returning class writes its types again; 空調 has none.
  const std::vector<std::string> kanTypes = {"1001001   11        " + Pad("ケーブル", 80),
                                             "1001001   12        " + Pad("電線管", 80)};
  std::vector<std::string> types = kanTypes;
  types.push_back("050012    7         " + Pad("器具", 80));
  types.insert(types.end(), kanTypes.begin(), kanTypes.end());
  EXPECT_EQ(Read(folder_ + "積算資料2.txt"), Crlf(types));
  // The first run of a class's items only.
  auto item = [](const char* code, const char* type, const char* name, const char* price) {
    // The record is 10 + 10 + 80 + 80 + 10 + 10 + 40 = 240 bytes before the line end.
    return Pad(code, 10) + Pad(type, 10) + Pad(name, 80) + Pad("S", 80) + Pad("m", 10) + Pad(price, 10) + std::string(40, ' ');
  };
  // Prices are kept with one decimal. 120.25 is exact in binary and so a true tie, which must go
  // up to 120.3; a plain "%.1f" under round-half-even would give 120.2.
  EXPECT_EQ(Read(folder_ + "1001001.txt"), Crlf({item("1001001", "11", "CV 5.5", "100.0"), item("1001001", "11", "CV 8", "120.3"),
                                                 item("1001001", "12", "PF 16", "300.0")}));
  EXPECT_EQ(Read(folder_ + "050012.txt"), Crlf({item("050012", "7", "LED", "5000.0")}));
  EXPECT_EQ(Read(folder_ + "2000001.txt"), "");
  // Two passes over the four classes, first the types and then the item files, each show i * 100 /
  // 3 for i = 0 to 3, cut to whole numbers: 0, 33, 66, 100.
  EXPECT_EQ(progress_.percents, (std::vector<int>{0, 33, 66, 100, 0, 33, 66, 100}));

  // What the reader shows.
  const auto classes = LoadGaibu2Classes(folder_);
  ASSERT_EQ(classes.size(), 4u);
  EXPECT_EQ(classes[1].code, 50012);
  EXPECT_EQ(classes[1].name, "照明");
  const auto kinds = LoadGaibu2Types(folder_, 1001001);
  // Two types, twice: the returning class has written them a second time under the same code, and
  // this reader does not merge them.
  ASSERT_EQ(kinds.size(), 4u);
  // The code keeps its blanks up to ten bytes. It can be passed on to LoadGaibu2Items as it
  // stands; another test passes the bare "A1", so padding does not decide the match.
  EXPECT_EQ(kinds[1].typeCode, "12        ");
  const auto items = LoadGaibu2Items(folder_, 1001001, kinds[0].typeCode);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].name, "CV 8");
  EXPECT_DOUBLE_EQ(items[1].price, 120.3);
}

TEST_F(Gaibu2Data, ASingleClassShowsAFullBarAnd501ClassesWarnOnce) {
  Classes({ClassLine("100", "0001", "one")});
  ASSERT_EQ(bunrui_.MakeChuukanFiles(), 1);
  // With one class, the formula used for several would divide by zero (number of classes less
  // one), so the bar goes straight to 100 in both passes.
  EXPECT_EQ(progress_.percents, (std::vector<int>{100, 100}));
  EXPECT_EQ(Read(folder_ + "積算資料2.txt"), "");  // no CLASS2.TXT

  std::vector<std::string> many;
  // The sub-classes run from 0001 to 0501, so no line repeats its neighbour and 501 classes are
  // really counted.
  for (int i = 1; i <= 501; ++i) many.push_back(ClassLine("100", crt_format("%04d", i).c_str(), "c"));
  Classes(many);
  // Too many classes is a warning, not a refusal: the first 500 are kept and the build still
  // returns 1. The box list covers both builds of this test, so the first one must have shown
  // nothing.
  ASSERT_EQ(bunrui_.MakeChuukanFiles(), 1);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "大分類が５００を超えました。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "警告");
  EXPECT_EQ(bunrui_.m_classes.size(), 500u);
  // A class line is 10 + 80 + 10 bytes and a line end of 2, hence 102.
  EXPECT_EQ(Read(folder_ + "積算資料1.txt").size(), 500u * 102);
}

TEST_F(Gaibu2Data, RefusesMalformedLinesAndLeavesTheFolderEmpty) {
  struct Case {
    const char* what;
    std::vector<std::string> classes, types, prices;
    const char* message;
  };
  const std::string good = ClassLine("100", "1001", "幹線");
  const std::vector<std::string> goodTypes = {"h", TypeLine("100", "0001001", "11        ", "t")};
  const std::vector<std::string> goodPrices = {"h", PriceLine("x", "1", "100", "1001", "11")};
  const Case cases[] = {
      {"class code not a number", {good, ClassLine("1x0", "1001", "n")}, goodTypes, goodPrices, "CLASS.TXTの2行目が正しくありません。"},
      {"short class line", {"10"}, goodTypes, goodPrices, "CLASS.TXTの1行目が正しくありません。"},
      {"long class line", {good + std::string(990, 'x')}, goodTypes, goodPrices, "CLASS.TXTの1行目が正しくありません。"},
      {"type sub-class not a number", {good}, {"h", TypeLine("100", "00a1001", "11        ", "t")}, goodPrices,
       "CLASS2.TXTの2行目が正しくありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh script for each case, so the count of exactly one box below is not mixed with the
    // boxes of earlier cases.
    plat::MessageBoxScript boxes;
    Classes(c.classes);
    Types(c.types);
    Prices(c.prices);
    const int converted = bunrui_.ConvertCsvFile("C:\\src\\price.txt");
    // The build runs only after a successful conversion, as in the program's own order, so a
    // refusal at either stage ends as 0 here.
    const int built = converted ? bunrui_.MakeChuukanFiles() : 0;
    EXPECT_EQ(built, 0);
    // Also gone are the source files CLASS.TXT and CLASS2.TXT and the work file that had been
    // converted correctly: nothing half-built is left for a reader to show.
    EXPECT_TRUE(Files(folder_).empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.message);
    EXPECT_EQ(boxes.boxes()[0].caption, "積算資料読み込みｴﾗｰ");
  }
  // No CLASS.TXT at all.
  plat::MessageBoxScript boxes;
  // The last refusal has emptied the folder, so CLASS.TXT is absent without being deleted here.
  // The conversion does not need it and succeeds; the build is what asks for it.
  Prices(goodPrices);
  ASSERT_EQ(bunrui_.ConvertCsvFile("C:\\src\\price.txt"), 1);
  EXPECT_EQ(bunrui_.MakeChuukanFiles(), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "積算資料ＣＤがありません。");
  EXPECT_TRUE(Files(folder_).empty());
}

TEST_F(Gaibu2Data, TypeCodesAreTextAndMalformedPriceLinesAreLeftOut) {
  Classes({ClassLine("100", "1001", "幹線")});
  Types({"h", TypeLine("100", "0001001", "A1        ", "文字の種類"), TypeLine("100", "0001001", "11        ", "t")});
  // Four lines are left out: the price 12a, the class 1000 (four digits for a column of three),
  // the type 123456 (six for five) and the overlong line. The empty line is passed over without
  // being counted, and the lines after a bad one are still read.
  Prices({"h", PriceLine("x", "12a", "100", "1001", "11"), PriceLine("letters", "10", "100", "1001", "A1"),
          PriceLine("x", "1", "1000", "1001", "11"), PriceLine("x", "1", "100", "1001", "123456"),
          PriceLine(std::string(990, 'x'), "1", "100", "1001", "11"), "", PriceLine("digits", "20", "100", "1001", "11")});
  plat::MessageBoxScript boxes;
  ASSERT_EQ(bunrui_.ConvertCsvFile("C:\\src\\price.txt"), 1);
  EXPECT_EQ(bunrui_.m_skipped, 4);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "price.txtの正しくない4行は読み込んでいません。");
  EXPECT_EQ(boxes.boxes()[0].caption, "積算資料読み込みｴﾗｰ");
  // Unlike a bad class or type line, a bad price line does not stop the work: the conversion
  // returned 1 with a notice, and the build goes on with the two good lines.
  ASSERT_EQ(bunrui_.MakeChuukanFiles(), 1);
  const auto a1 = LoadGaibu2Items(folder_, 1001001, "A1");
  ASSERT_EQ(a1.size(), 1u);
  EXPECT_EQ(a1[0].name, "letters");
  EXPECT_EQ(a1[0].price, 10);
  const auto digits = LoadGaibu2Items(folder_, 1001001, "11");
  ASSERT_EQ(digits.size(), 1u);
  EXPECT_EQ(digits[0].name, "digits");
}

// Reads a price file of 48 MiB of line feeds with both readers in a child process whose
// address space may grow by only 64 MiB: the readers keep one line at a time.
TEST_F(Gaibu2Data, APriceFileOfLineFeedsIsReadInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
#endif
  {
    // 48 MiB of line feeds are 50,331,648 empty lines. Even one 8-byte pointer for each would take
    // 384 MiB, far beyond the 64 MiB the child may add. The braces end the string's life before
    // the fork, so the child does not start with it.
    const std::string feeds((size_t)48 << 20, '\n');
    Write("C:\\src\\feeds.txt", feeds);
  }
  const std::string folder1 = GaibuFolder("GAIBU1");
  // Buffered output is written out first; otherwise the child would inherit a copy of it and could
  // print it a second time.
  std::fflush(nullptr);
  // The limit is set in a child because it would otherwise bind the rest of the test program too.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // VmSize is given in kB and is what the process has mapped already. The limit is that plus the
    // allowance: with 100,000 kB it is 102,400,000 + 67,108,864 = 169,508,864 bytes. A fixed limit
    // would depend on the size of the program.
    long vm = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
      char l[256];
      while (std::fgets(l, sizeof l, f))
        if (std::strncmp(l, "VmSize:", 7) == 0) vm = std::atol(l + 7);
      std::fclose(f);
    }
    // The child leaves by _exit, which runs no destructors and no exit handlers, so the fixture is
    // torn down by the parent alone. The codes tell the cases apart: 3 for no VmSize, 4 for a
    // limit that could not be set, 5 for a reader that failed.
    if (vm <= 0) _exit(3);
    const rlim_t limit = (rlim_t)vm * 1024 + ((rlim_t)64 << 20);
    const struct rlimit r{limit, limit};
    if (setrlimit(RLIMIT_AS, &r) != 0) _exit(4);
    CGaibu1Bunrui one;
    one.m_folder = folder1;
    const int first = one.ConvertCsvFile("C:\\src\\feeds.txt");
    const int second = bunrui_.ConvertCsvFile("C:\\src\\feeds.txt");
    // m_skipped has to be judged here: the child changes its own copy of bunrui_, and the parent
    // sees no more than the exit code and the files on disk.
    _exit(first == 1 && second == 1 && bunrui_.m_skipped == 0 ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status has a meaning only after a normal exit, so a child killed by a signal is
  // reported first, with the signal's number.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(folder_ + "積算資料.TXT"), "");
  EXPECT_EQ(Read(folder1 + "全日.TXT"), "");
}

TEST_F(Gaibu2Data, CancelEmptiesTheFolder) {
  Classes({ClassLine("100", "0001", "a"), ClassLine("100", "0002", "b")});
  for (int at : {1, 3}) {  // while the types are written, while the item files are
    progress_.tests = 0;
    progress_.cancelAt = at;
    EXPECT_EQ(bunrui_.MakeChuukanFiles(), 0);
    EXPECT_TRUE(Files(folder_).empty()) << at;
  }
}

// The masters written from a small set of intermediates.
class Gaibu2Write : public Gaibu2Data {
 protected:
  // Type 11 comes back after type 12 and the class 100/1001 after 005/0012, so the intermediates
  // hold keys twice that the masters must hold once. Type 55 has an item but no line in
  // CLASS2.TXT.
  void Build() {
    Classes({ClassLine("100", "1001", "幹線"), ClassLine("005", "0012", "照明"), ClassLine("100", "1001", "again")});
    Types({"h", TypeLine("100", "0001001", "11        ", "ケーブル"), TypeLine("100", "0001001", "12        ", "電線管"),
           TypeLine("100", "0001001", "11        ", "ケーブル2"), TypeLine("005", "0000012", "7         ", "器具")});
    Prices({"h", PriceLine("CV 5.5", "100", "100", "1001", "11"), PriceLine("PF 16", "300", "100", "1001", "12"),
            PriceLine("CV 8", "120", "100", "1001", "11"), PriceLine("no type", "5", "100", "1001", "55"),
            PriceLine("LED", "5000", "5", "12", "7")});
    ASSERT_EQ(bunrui_.ConvertCsvFile("C:\\src\\price.txt"), 1);
    ASSERT_EQ(bunrui_.MakeChuukanFiles(), 1);
  }
  // Set while the fixture is constructed, thus before SetUp runs.
  std::string master_ = std::string(GetMstDrv(1, 3).c_str());
};

TEST_F(Gaibu2Write, WritesUniqueKeysAndTheChosenPrices) {
  Build();
  // Stands for a group file of an earlier, larger write. The listing below shows it gone: the
  // masters are replaced as a set, not merged with what was there.
  Write(master_ + "zai009-3.mst", "old\r\n");
  int leftOut = -1;
  ASSERT_EQ(WriteGaibu2Masters(folder_, master_, false, &progress_, &leftOut), 1);
  // The repeated class and the item without a type are not counted as left out. The -1 set
  // beforehand shows that the call really stores a result.
  EXPECT_EQ(leftOut, 0);
  EXPECT_EQ(Files(master_), (std::vector<std::string>{"zai001-3.mst", "zai002-3.mst", "zairyou1.mst", "zairyou2.mst"}));
  ZaiGroupRec groups[kZaiGroupMax] = {};
  ASSERT_EQ(GetZaiMst1_1(groups, master_.c_str()), 2);  // the returning class is left out
  EXPECT_STREQ(groups[0].name, "幹線");
  EXPECT_EQ(groups[1].fileNo, 2);
  std::vector<ZaiKindRec> kinds(kZaiKindMax);
  // The returning class doubles the type lines to six, but the group gets three kinds. Their codes
  // are places, not the publisher's codes: 11, 12, 11 become 1, 2, 3.
  ASSERT_EQ(GetZaiMst2_1(kinds.data(), 1, master_.c_str(), 1, 3), 3);
  EXPECT_EQ(kinds[2].kindCode, 3);
  EXPECT_STREQ(kinds[2].name, "ケーブル2");
  std::vector<ZaiItemRec> items(kZaiItemMax);
  // Type 11 is at place 1: both its items there, numbered 1 and 2; "no type" left out.
  ASSERT_EQ(GetZaiMst3(items.data(), 1, 1, 1, nullptr, 1, 3), 2);
  EXPECT_STREQ(items[1].name, "CV 8");
  EXPECT_EQ(items[1].itemNo, 2);
  EXPECT_DOUBLE_EQ(items[1].costPrices[0], 120);
  EXPECT_DOUBLE_EQ(items[1].costPrices[2], 120);
  EXPECT_DOUBLE_EQ(items[1].salePrices[0], 0);
  ASSERT_EQ(GetZaiMst3(items.data(), 1, 1, 2, nullptr, 1, 3), 1);
  // Place 3 also has type 11 but stays without items: an item goes to the first place that has its
  // type.
  EXPECT_EQ(GetZaiMst3(items.data(), 1, 1, 3, nullptr, 1, 3), 0);

  // 単価に書込: 単価1, 単価2 and 定価 carry the price, the cost prices 0.
  ASSERT_EQ(WriteGaibu2Masters(folder_, master_, true, &progress_, &leftOut), 1);
  ASSERT_EQ(GetZaiMst3(items.data(), 2, 2, 1, nullptr, 1, 3), 1);
  EXPECT_DOUBLE_EQ(items[0].salePrices[0], 5000);
  EXPECT_DOUBLE_EQ(items[0].salePrices[2], 5000);
  EXPECT_DOUBLE_EQ(items[0].costPrices[0], 0);
}

TEST_F(Gaibu2Write, LimitsAreCountedAndNothingChangesOnCancelOrFailure) {
  // 301 items of one type, one price too wide for 原価2.
  std::vector<std::string> prices = {"h"};
  for (int i = 1; i <= 301; ++i) prices.push_back(PriceLine(crt_format("n%d", i), "10", "100", "0001", "1"));
  prices.push_back(PriceLine("wide", "99999999.9", "100", "0001", "2"));
  Classes({ClassLine("100", "0001", "a")});
  Types({"h", TypeLine("100", "0000001", "1         ", "t1"), TypeLine("100", "0000001", "2         ", "t2")});
  Prices(prices);
  ASSERT_EQ(bunrui_.ConvertCsvFile("C:\\src\\price.txt"), 1);
  ASSERT_EQ(bunrui_.MakeChuukanFiles(), 1);
  int leftOut = 0;
  ASSERT_EQ(WriteGaibu2Masters(folder_, master_, false, nullptr, &leftOut), 1);
  // One is the 301st item of type 1, beyond the 300 a kind takes; the other is "wide". Neither
  // stops the write, which still returns 1.
  EXPECT_EQ(leftOut, 2);

  const std::string old = Read(master_ + "zai001-3.mst");
  // Comparing the folder's listing as well as the content catches stray files that an interrupted
  // write could leave beside the masters.
  auto unchanged = [&] {
    EXPECT_EQ(Read(master_ + "zai001-3.mst"), old);
    EXPECT_EQ(Files(master_), (std::vector<std::string>{"zai001-3.mst", "zairyou1.mst", "zairyou2.mst"}));
  };
  progress_.tests = 0;
  progress_.cancelAt = 0;
  // This run asks for the other price target (true) than the masters hold (false), so a write that
  // slipped through would change the bytes of zai001-3.mst and be noticed.
  EXPECT_EQ(WriteGaibu2Masters(folder_, master_, true, &progress_, &leftOut), 0);
  unchanged();
  // A complete run is recorded to learn which file steps it takes; the loop then makes them fail
  // one at a time. The recording writes the masters with true, so the next line puts the false
  // version back for comparison.
  const auto steps = plat::test::FileStepsOf([&] { WriteGaibu2Masters(folder_, master_, true, nullptr, &leftOut); });
  ASSERT_EQ(WriteGaibu2Masters(folder_, master_, false, nullptr, &leftOut), 1);
  for (const auto& [step, nth] : steps) {
    if (step == plat::test::FileStep::Read) continue;
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(nth));
    plat::MessageBoxScript boxes;
    int r = 0;
    {
      // The fault ends with these braces, so neither the checks below nor the write that restores
      // the masters meets it.
      plat::test::FileFault fault(step, nth, EACCES);
      r = WriteGaibu2Masters(folder_, master_, true, nullptr, &leftOut);
      if (!fault.Fired()) continue;
    }
    if (r == 1) {
      // A step the new masters do not depend on (the staging folder's removal).
      ASSERT_EQ(WriteGaibu2Masters(folder_, master_, false, nullptr, &leftOut), 1);
      continue;
    }
    unchanged();
    ASSERT_FALSE(boxes.boxes().empty());
    // The first open is the read of the class lines: nothing to write.
    const std::string& text = boxes.boxes().back().text;
    if (r == -1) {
      EXPECT_EQ(text, "書き込みエラー。");
      continue;
    }
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the sentence; the detail follows it.
    EXPECT_EQ(text.rfind("マスタの書き込みに失敗しました。", 0), 0u) << text;
    // A failed write (not a read of the sources) names the file or folder it could not write
    // and why: one of the masters' folder or of the work folder where they were staged.
    if (step == plat::test::FileStep::Write || step == plat::test::FileStep::Sync ||
        step == plat::test::FileStep::Rename)
      ExpectNamesWhatFailed(text, {master_, plat::StagingFolderFor(master_)}, step == plat::test::FileStep::Write);
  }
  // Nothing to write.
  plat::MessageBoxScript boxes;
  // With the work folder emptied there are no classes to read: the result is -1 with a box, and
  // the masters are not replaced by an empty set.
  ClearGaibuFolder(folder_);
  EXPECT_EQ(WriteGaibu2Masters(folder_, master_, false, nullptr, &leftOut), -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "書き込みエラー。");
  unchanged();
}

// ---- 全日 -----------------------------------------------------------------------------

// A publisher's line: codes A, B, C, names, unit, 単 prices 100 + region, 複合 prices
// 200 + region, labour factors.
std::string ZenLine(const std::string& a, const std::string& b, const std::string& c, const std::string& name,
                    const std::string& f1 = "0.5", const std::string& price0 = "100") {
  // Indexes count from 0: codes at 2, 4 and 6, names at 5, 7 and 8, the first price block at 15 to
  // 24 and the second at 34 to 43. Region 3 therefore has 103 at index 18 and 203 at index 37.
  std::vector<std::string> f(45, "");
  f[2] = a;
  f[4] = b;
  f[6] = c;
  f[5] = "class" + a + "-" + b;
  f[7] = "type" + c;
  f[8] = name;
  f[9] = "spec";
  f[12] = "m";
  for (int r = 0; r < 10; ++r) {
    f[15 + r] = std::to_string(100 + r);
    f[34 + r] = std::to_string(200 + r);
  }
  // Must follow the loop, which has just filled region 0 with 100; this is how a case puts a
  // malformed price there.
  f[15] = price0;
  f[25] = f1;
  f[32] = "1.25";
  std::string line;
  for (size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
  return line;
}

class Gaibu1Data : public GaibuData {
 protected:
  void SetUp() override {
    GaibuData::SetUp();
    folder_ = GaibuFolder("GAIBU1");
    bunrui_.m_folder = folder_;
    bunrui_.m_progress = &progress_;
  }
  void Source(const std::vector<std::string>& lines) { Write("C:\\src\\zen.txt", Crlf(lines)); }
  // A refusal by the conversion and one by the build both give 0, so tests tell them apart by the
  // message box.
  int Read1(const std::vector<std::string>& lines) {
    Source(lines);
    return bunrui_.ConvertCsvFile("C:\\src\\zen.txt") ? bunrui_.MakeChuukanFiles() : 0;
  }
  std::string folder_;
  CGaibu1Bunrui bunrui_;
  Progress progress_;
  std::string master_ = std::string(GetMstDrv(1, 2).c_str());
};

TEST_F(Gaibu1Data, ConvertsAndBuildsTheIntermediates) {
  // A = 05 and A = 5 are the same class, because codes are compared as numbers; the class keeps
  // the name from its first line, class5-12.
  ASSERT_EQ(Read1({"heading", ZenLine("9", "9", "9", "second line never read"), ZenLine("5", "12", "1", "\"管, 継手\""),
                   ZenLine("05", "12", "1", "b"), ZenLine("5", "12", "2", "c"), ZenLine("5", "12", "2", "d"),
                   ZenLine("5", "12", "1", "e"), ZenLine("7", "1", "3", "f")}),
            1);
  // 全日.TXT: the second line of the publisher's file is its heading.
  std::string work = Read(folder_ + "全日.TXT");
  std::string third = Pad("5", 10) + Pad("12", 10) + Pad("1", 10) + Pad("class5-12", 80) + Pad("type1", 80) +
                      Pad("管, 継手", 80) + Pad("spec", 80) + Pad("m", 10);
  for (int r = 0; r < 10; ++r) third += Pad(std::to_string(r ? 100 + r : 100), 10);
  for (int r = 0; r < 10; ++r) third += Pad(std::to_string(200 + r), 10);
  third += Pad("0.5", 10) + Pad("1.25", 10);
  ASSERT_EQ(third.size(), 580u);
  // Only the first line of the source is dropped by the conversion. The second is copied to 全日.TXT
  // and passed over by the build, so class 9 appears in no intermediate. Both records share the
  // prices from byte 360 on, since both use the default values.
  EXPECT_EQ(work.substr(0, 580), Pad("9", 10) + Pad("9", 10) + Pad("9", 10) + Pad("class9-9", 80) + Pad("type9", 80) +
                                     Pad("second line never read", 80) + Pad("spec", 80) + Pad("m", 10) +
                                     third.substr(360));
  // A record is 580 bytes plus the line end, so the second starts at 582.
  EXPECT_EQ(work.substr(582, 580), third);
  // 5 and 12 make 512 and 0512.txt; C = 1, 1, 2, 2, 1 gives three type lines.
  EXPECT_EQ(Read(folder_ + "全日1.txt"),
            Crlf({Pad("512", 10) + Pad("class5-12", 80) + Pad("512", 10), Pad("701", 10) + Pad("class7-1", 80) + Pad("701", 10)}));
  EXPECT_EQ(Read(folder_ + "全日2.txt"), Crlf({Pad("512", 10) + Pad("1", 10) + Pad("type1", 80),
                                               Pad("512", 10) + Pad("2", 10) + Pad("type2", 80),
                                               Pad("512", 10) + Pad("1", 10) + Pad("type1", 80),
                                               Pad("701", 10) + Pad("3", 10) + Pad("type3", 80)}));
  std::string item = Pad("512", 10) + Pad("1", 10) + Pad("管, 継手", 80) + Pad("spec", 80) + Pad("m", 10);
  // Prices get one decimal and the labour factors three. The record is 190 + 200 + 20 = 410 bytes.
  for (int r = 0; r < 10; ++r) item += Pad(std::to_string(100 + r) + ".0", 10);
  for (int r = 0; r < 10; ++r) item += Pad(std::to_string(200 + r) + ".0", 10);
  item += Pad("0.500", 10) + Pad("1.250", 10);
  ASSERT_EQ(item.size(), 410u);
  const std::string items = Read(folder_ + "0512.txt");
  EXPECT_EQ(items.substr(0, 412), item + "\r\n");
  // The item file holds the class's five lines in source order, with C = 1 coming back at the end;
  // the type is picked out when the items are loaded, which gives three rows for C = 1.
  EXPECT_EQ(items.size(), 5u * 412);

  const auto classes = LoadGaibu1Classes(folder_);
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].id, 512);
  const auto types = LoadGaibu1Types(folder_, 512);
  ASSERT_EQ(types.size(), 3u);
  const auto rows = LoadGaibu1Items(folder_, 512, 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "管, 継手");
  EXPECT_DOUBLE_EQ(rows[0].tan[3], 103);
  EXPECT_DOUBLE_EQ(rows[0].fuku[9], 209);
  EXPECT_DOUBLE_EQ(rows[0].bugake2, 1.25);
  EXPECT_EQ(IsGaibu1ChuukanFile(folder_), 1);
}

TEST_F(Gaibu1Data, OnlyAHeadingGivesNoClassAnd501ClassesWarnOnce) {
  ASSERT_EQ(Read1({"heading"}), 1);
  EXPECT_EQ(Read(folder_ + "全日1.txt"), "");
  EXPECT_TRUE(boxes_->boxes().empty());

  // The plain word "second" would be malformed as data and is accepted, because the second line is
  // not checked. The loop gives the class numbers 0 to 500, so class 0 is valid too.
  std::vector<std::string> lines = {"heading", "second"};
  for (int i = 0; i < 501; ++i) lines.push_back(ZenLine(std::to_string(i / 100), std::to_string(i % 100), "1", "x"));
  ASSERT_EQ(Read1(lines), 1);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "大分類が５００を超えました。");
  EXPECT_EQ(Read(folder_ + "全日1.txt").size(), 500u * 102);
}

TEST_F(Gaibu1Data, RefusesMalformedLinesAndLeavesTheFolderEmpty) {
  struct Case {
    const char* what;
    std::string line;
  };
  // B may not exceed 99, since A = 1 with B = 100 would give 200, the number of A = 2 with B = 0.
  // The price 123456789 is all digits, but with its decimal it would need 11 bytes in a column of
  // ten.
  const Case cases[] = {
      {"A not a number", ZenLine("x", "1", "1", "n")},
      {"B above 99", ZenLine("1", "100", "1", "n")},
      {"C too wide", ZenLine("1", "1", "12345678901", "n")},
      {"price not a number", ZenLine("1", "1", "1", "n", "0.5", "1x2")},
      {"price too wide", ZenLine("1", "1", "1", "n", "0.5", "123456789")},
      {"labour factor not a number", ZenLine("1", "1", "1", "n", "abc")},
      {"line too long", ZenLine("1", "1", "1", std::string(990, 'x'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::MessageBoxScript boxes;
    EXPECT_EQ(Read1({"heading", "second", ZenLine("1", "1", "1", "ok"), c.line}), 0);
    EXPECT_TRUE(Files(folder_).empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "zen.txtの4行目が正しくありません。");
    EXPECT_EQ(boxes.boxes()[0].caption, "全日読み込みｴﾗｰ");
  }
  // An extracted 全日.TXT is checked as well.
  plat::MessageBoxScript boxes;
  // Written straight into the work folder, so the conversion and its checks are bypassed and the
  // build has to find the bad line itself.
  Write(folder_ + "全日.TXT", Crlf({"heading", Pad("1", 10) + Pad("x", 10)}));
  EXPECT_EQ(bunrui_.MakeChuukanFiles(), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "全日.TXTの2行目が正しくありません。");
  EXPECT_TRUE(Files(folder_).empty());
  // The refusal has removed 全日.TXT with the rest, so the same call now reports that the material
  // is absent instead of a bad line.
  EXPECT_EQ(bunrui_.MakeChuukanFiles(), 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, "全日材料ＣＤがありません。");
}

TEST_F(Gaibu1Data, BunruiAtoiReadsCodesAsTheColumnsHoldThem) {
  // Quotes are skipped, leading zeros do not matter and reading stops at the first character that
  // is no digit, so 12ab gives 12 and text without leading digits gives 0.
  const std::pair<const char*, int> cases[] = {{"\"012\"", 12}, {"0005", 5}, {"00005", 5}, {"0000", 0}, {"12ab", 12}, {"", 0}, {"x", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(CGaibu1Bunrui::BunruiAtoi(text), value) << text;
  // BunruiAtol does not skip quotes: it meets one first and gives 0, so the two functions cannot
  // be exchanged.
  EXPECT_EQ(CGaibu1Bunrui::BunruiAtol("\"12\""), 0);
}

TEST_F(Gaibu1Data, WritesTheChosenRegionsWithUniqueKeys) {
  ASSERT_EQ(Read1({"heading", "second", ZenLine("1", "1", "3", "a"), ZenLine("1", "1", "3", "b"), ZenLine("1", "1", "5", "c"),
                   ZenLine("1", "1", "3", "d"), ZenLine("2", "0", "1", "e")}),
            1);
  const int regions[3] = {3, 0, 3};  // 北海道, 関東, 北海道
  int leftOut = -1;
  ASSERT_EQ(WriteGaibu1Masters(folder_, master_, regions, 2, &progress_, &leftOut), 1);
  EXPECT_EQ(leftOut, 0);
  std::vector<ZaiKindRec> kinds(kZaiKindMax);
  // The kind code is the publisher's C itself, not a place as for 積算資料, so the returning C = 3
  // must be merged into the first kind or the key would occur twice.
  ASSERT_EQ(GetZaiMst2_1(kinds.data(), 1, master_.c_str(), 1, 2), 2);  // C 3 once, then 5
  EXPECT_EQ(kinds[0].kindCode, 3);
  EXPECT_EQ(kinds[1].kindCode, 5);
  std::vector<ZaiItemRec> items(kZaiItemMax);
  ASSERT_EQ(GetZaiMst3(items.data(), 1, 1, 3, nullptr, 1, 2), 3);
  EXPECT_EQ(items[2].itemNo, 3);  // C = 3, 3, 5, 3 numbers 1, 2, 1, 3
  EXPECT_STREQ(items[2].name, "d");
  // Prices are 100 + region, so regions 3, 0, 3 give 103, 100, 103: each cost price follows its
  // own entry of the array, and a region may be chosen twice.
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(items[i].costPrices[0], 103);
    EXPECT_DOUBLE_EQ(items[i].costPrices[1], 100);
    EXPECT_DOUBLE_EQ(items[i].costPrices[2], 103);
    EXPECT_DOUBLE_EQ(items[i].salePrices[0] + items[i].salePrices[1] + items[i].salePrices[2], 0);
    EXPECT_FLOAT_EQ(items[i].laborRates1[0], 0.5f);
    EXPECT_FLOAT_EQ(items[i].laborRate2, 1.25f);
  }
  // Mode 1 takes the 複合 block.
  ASSERT_EQ(WriteGaibu1Masters(folder_, master_, regions, 1, nullptr, &leftOut), 1);
  ASSERT_EQ(GetZaiMst3(items.data(), 2, 2, 1, nullptr, 1, 2), 1);
  EXPECT_DOUBLE_EQ(items[0].costPrices[0], 203);
  EXPECT_DOUBLE_EQ(items[0].costPrices[1], 200);

  // Cancel and a failed write leave the masters as they were.
  const std::string old = Read(master_ + "zai001-3.mst");
  progress_.tests = 0;
  // The second question is answered yes, so the write has begun when it is cancelled. The masters
  // hold mode 1 prices and this run asks for mode 2, so a change would show.
  progress_.cancelAt = 1;
  EXPECT_EQ(WriteGaibu1Masters(folder_, master_, regions, 2, &progress_, &leftOut), 0);
  EXPECT_EQ(Read(master_ + "zai001-3.mst"), old);
  {
    // A later rename fails, not the first, so part of the replacement has already been made and
    // has to be undone for the old content to be there again.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 2);
    EXPECT_EQ(WriteGaibu1Masters(folder_, master_, regions, 2, nullptr, &leftOut), -2);
  }
  EXPECT_EQ(Read(master_ + "zai001-3.mst"), old);
}

// A read that fails half-way through a publisher's file is no end of the file: nothing is
// converted, the box says the file could not be read, and the masters written before stay
// as they were, through the whole of what the window does (convert, intermediates, write).
TEST_F(GaibuData, AReadErrorHalfWayRefusesTheFileAndKeepsTheMasters) {
  // One row for each publisher, so both readers pass through the same steps. The functions capture
  // by reference the converters and line lists declared below, which outlive the table.
  struct Reader {
    const char* what;
    const char* caption;
    const char* file;
    std::string master;
    // Writes the 3,000-line source and what comes with it; the conversion and, when it
    // succeeds, the intermediates and the write of the masters.
    std::function<void()> prepare;
    std::function<int()> convert;
    std::function<void()> rest;
  };
  CGaibu1Bunrui one;
  CGaibu2Bunrui two;
  one.m_folder = GaibuFolder("GAIBU1");
  two.m_folder = GaibuFolder("GAIBU2");
  std::vector<std::string> zen = {"heading", "second"}, prices = {"h"};
  // 3,000 long lines make the source big enough to need several reads, without which there would
  // be no middle at which to fail.
  for (int i = 0; i < 3000; ++i) {
    zen.push_back(ZenLine("1", "1", "3", crt_format("item %04d of a long enough name", i)));
    prices.push_back(PriceLine(crt_format("item %04d of a long enough name", i), "100", "100", "1001", "11"));
  }
  const Reader readers[] = {
      {"全日", "全日読み込みｴﾗｰ", "zen.txt", std::string(GetMstDrv(1, 2).c_str()),
       [&] { Write("C:\\src\\zen.txt", Crlf(zen)); },
       [&] { return one.ConvertCsvFile("C:\\src\\zen.txt"); },
       [&] {
         const int regions[3] = {0, 0, 0};
         int leftOut = 0;
         if (one.MakeChuukanFiles() == 1) WriteGaibu1Masters(one.m_folder, GetMstDrv(1, 2).c_str(), regions, 2, nullptr, &leftOut);
       }},
      {"積算資料", "積算資料読み込みｴﾗｰ", "price.txt", std::string(GetMstDrv(1, 3).c_str()),
       [&] {
         Write(two.m_folder + "CLASS.TXT", Crlf({ClassLine("100", "1001", "幹線")}));
         Write(two.m_folder + "CLASS2.TXT", Crlf({"h", TypeLine("100", "0001001", "11        ", "t")}));
         Write("C:\\src\\price.txt", Crlf(prices));
       },
       [&] { return two.ConvertCsvFile("C:\\src\\price.txt"); },
       [&] {
         int leftOut = 0;
         if (two.MakeChuukanFiles() == 1) WriteGaibu2Masters(two.m_folder, GetMstDrv(1, 3).c_str(), false, nullptr, &leftOut);
       }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.what);
    // Recognisable old contents that no writer would produce, so a replaced master shows at once
    // in the comparison of the two maps.
    Write(r.master + "zai001-3.mst", "the masters of an earlier write\r\n");
    Write(r.master + "zairyou1.mst", "groups\r\n");
    std::map<std::string, std::string> before;
    for (const std::string& f : Files(r.master)) before[f] = Read(r.master + f);
    r.prepare();
    int reads = 0;
    {
      // A fault without a step fails nothing and just counts. The run shows that the source
      // converts when reading works, and gives the number of reads from which the middle is
      // chosen.
      plat::test::FileFault count;
      ASSERT_EQ(r.convert(), 1);
      reads = count.Count(plat::test::FileStep::Read);
    }
    ASSERT_GE(reads, 4) << "the source is read in several pieces";
    // Sources are written anew outside the fault's braces, so their own file steps cannot set it
    // off.
    r.prepare();
    plat::MessageBoxScript boxes;
    {
      // With at least 4 reads, reads / 2 is 2 or more and below the last, so good lines have been
      // read before the error and more would follow. Taking the error for the end of the file
      // would yield a shortened but plausible list.
      plat::test::FileFault fault(plat::test::FileStep::Read, reads / 2, EIO);
      const int converted = r.convert();
      EXPECT_EQ(converted, 0);
      EXPECT_TRUE(fault.Fired());
      // Not reached when the conversion refuses. If a shortened file were accepted, this would go
      // on to write the masters, and the comparison below would show the damage.
      if (converted == 1) r.rest();
    }
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxes.boxes().back().text;
    EXPECT_EQ(boxes.boxes()[0].text, std::string(r.file) + "を読み込めません。");
    EXPECT_EQ(boxes.boxes()[0].caption, r.caption);
    std::map<std::string, std::string> after;
    for (const std::string& f : Files(r.master)) after[f] = Read(r.master + f);
    EXPECT_EQ(after, before);
  }
  // The work files of the successful counting run are gone too, so no older conversion can be
  // mistaken for the refused file.
  EXPECT_TRUE(Files(one.m_folder).empty());
  EXPECT_TRUE(Files(two.m_folder).empty());
}

}  // namespace
