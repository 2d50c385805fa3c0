// The conversion of an older installation's masters (commands 40090, 40077, 40068) on old
// installations the tests lay out in the three folder layouts, through the three reader
// libraries.
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "dlg_zaihenkan.h"
#include "folderref/folderrefdlg.h"
#include "loadids.h"
#include "oldmstconv.h"
#include "plat/controls.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"
#include "plat/dialogdriver.h"
#include "mstlines.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

CQuenzApp theApp;

namespace {

// Trades count from 1, so trade t has its folder at index t - 1: trade 2 is 水道.
const char* const kTradeFolders[] = {"電気", "水道", "設備", "建築"};

// A names line with distinct prices and labour factors, class A and flag Z.
std::string ItemLine(int group, int kind, int no, const char* name) {
  // The values within each group differ, so a reader that mixes up columns or repeats one is
  // noticed: two of the layouts turn the sale prices 1200, 1300, 1400 into three times 1200.
  ZaiItemRec r{};
  r.cadCode1 = 123;
  r.cadCode2 = 4567;
  r.itemNo = no;
  r.classLetter = 'A';
  r.linkLetter = 'Z';
  std::strcpy(r.name, name);
  std::strcpy(r.subText, "SYM");
  std::strcpy(r.spec, "600V");
  std::strcpy(r.unit, "m");
  r.salePrices[0] = 1200;
  r.salePrices[1] = 1300;
  r.salePrices[2] = 1400;
  r.costPrices[0] = 800;
  r.costPrices[1] = 900;
  r.costPrices[2] = 1000;
  r.laborRates1[0] = 0.15f;
  r.laborRates1[1] = 0.25f;
  r.laborRates1[2] = 0.35f;
  r.laborRates1[3] = 0.45f;
  r.laborRate2 = 0.055f;
  char out[400] = {};
  return FormatMst3(out, &r, group, kind);
}

// A line as a text-mode write puts it into a file.
std::string Crlf(std::string line) {
  // Handles a single line: the carriage return goes before a line feed at the very end, and a text
  // without one comes back unchanged.
  if (!line.empty() && line.back() == '\n') line.insert(line.size() - 1, "\r");
  return line;
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const plat::FileInfo& f : plat::ListFiles(folder + "*")) {
    if (f.isDir) {
      // Goes into subfolders and puts their name before the keys, as in "1\zairyou1.mst". A folder
      // without files leaves no trace in the result.
      for (auto& [k, v] : Snapshot(folder + f.name + "\\")) files[f.name + "\\" + k] = v;
    } else {
      std::string bytes;
      plat::ReadWholeFile(folder + f.name, bytes);
      files[f.name] = bytes;
    }
  }
  return files;
}

class OldMstConv : public QuenzWindow {
 protected:
  static constexpr const char* kOld = "C:\\OLD\\";
  std::string Trade(int t) { return std::string(kSys) + "MASTER\\" + kTradeFolders[t - 1] + "\\"; }
  // The material masters of one old folder: one construction material, one type and
  // names file 1 with two names.
  void OldMaterials(const std::string& folder, const char* tag) {
    Put(folder + "zairyou1.mst", GroupLine(1, tag, 1));
    // Supply rate 5, support rate 4 and mark-up 30 are the values the tests look for again after
    // the conversion.
    Put(folder + "zairyou2.mst", KindLine(1, 1, "ケーブル", 5, 4, 30));
    Put(folder + "zai001-3.mst", ItemLine(1, 1, 1, tag) + ItemLine(1, 1, 2, "ＩＶ電線"));
  }
  // The old installation of an entry's layout for trade t.
  void OldInstallation(OldMstEntry entry, int t) {
    const std::string other = OldOtherFolder(entry, kOld, t);
    // Each layout has a user side, folder 1; only ByTrade2 brings a standard side, folder 2, as
    // well. The different group names show which side ended up where.
    OldMaterials(OldMaterialFolder(entry, kOld, t, 1), "旧ユーザ");
    if (entry == OldMstEntry::ByTrade2) OldMaterials(OldMaterialFolder(entry, kOld, t, 2), "旧標準");
    if (entry == OldMstEntry::ByNumber) {
      Put(other + "kouji.mst", "old kouji\r\n");
      // This layout has expense lines of three fields with codes from 0. The second amount,
      // 3000000000, is above 2147483647 and would not survive a signed 32-bit integer.
      Put(other + "keihi.mst", "0,雑材料,120\r\n3,運搬費,3000000000\r\n");
    } else {
      Put(other + "kouji1.mst", "old kouji1\r\n");
      Put(other + "kouji2.mst", "old kouji2\r\n");
      Put(other + "keihi.mst", "1,雑材料,5,1,0,0,0,0,0\r\n");
    }
    for (const char* f : {"bikou.mst", "hokyu.mst", "tanni.mst"}) Put(other + f, std::string("old ") + f + "\r\n");
    // The folder check looks for the electrical folder of the layout.
    plat::MakeDirs(entry == OldMstEntry::ByNumber ? std::string(kOld) + "Master\\1" : std::string(kOld) + "Master\\電気\\1");
  }
  // What the installation holds before.
  void CurrentInstallation(int t) {
    // Uses group 7 and names file 7, which the old installation does not have, so anything of the
    // present masters that survives a conversion can be recognised.
    for (int s : {1, 2}) {
      const std::string f = Trade(t) + std::to_string(s) + "\\";
      Put(f + "zairyou1.mst", GroupLine(7, "現行", 7));
      Put(f + "zairyou2.mst", KindLine(7, 1, "現行種類"));
      Put(f + "zai007-3.mst", ItemLine(7, 1, 1, "現行"));
    }
    Put(Trade(t) + "kouji1.mst", "current kouji1\r\n");
    Put(Trade(t) + "hokyu.mst", "current hokyu\r\n");
  }
  // Runs a command: the warning, the browser (folder or cancel), dialog 136 (trade or cancel).
  void Run(UINT cmd, const char* folder, int tradeRadio) {
    // The answers are set up before the command is sent, because its dialogs come up while Cmd is
    // still running. A null folder, or a radio button of 0, leaves the dialog without an answer,
    // which stands for a cancel.
    driver_->On(IDD_FOLDERREF, [folder](CDialog& d) {
      if (!folder) return;
      auto& f = dynamic_cast<CFolderRefDlg&>(d);
      f.m_strFolder = folder;
      f.EndDialog(IDOK);
    });
    driver_->On(IDD_ZAIHENKAN, [tradeRadio](CDialog& d) {
      if (!tradeRadio) return;
      d.CheckRadioButton(IDC_TRADE_DENKI, IDC_TRADE_KENCHIKU, tradeRadio);
      plat::test::PressButton(d, IDOK);
    });
    Cmd(cmd);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> v;
    for (const auto& b : boxes_->boxes()) {
      // Checks the caption of each box on the way, so the callers compare only the texts.
      EXPECT_EQ(b.caption, "材料変換") << b.text;
      v.push_back(b.text);
    }
    return v;
  }
  std::vector<ZaiItemRec> Items(int t, int set) {
    // The reader fills an array of full size, which is then cut to the number it returns. A
    // negative return counts as 0 and gives an empty vector.
    std::vector<ZaiItemRec> items(kZaiItemMax);
    items.resize((size_t)std::max(0, GetZaiMst3(items.data(), 1, 1, 1, nullptr, t, set)));
    return items;
  }
};

TEST_F(OldMstConv, EachCommandConvertsItsLayoutFromTheMenu) {
  Settings("");
  Open();
  const char* const kFirstWarning = "本ｼｽﾃﾑのﾕｰｻﾞ材料は、変換元の材料に全て置き換わります。\n";
  struct Case {
    UINT cmd;
    OldMstEntry entry;
    int trade, radio;
  } cases[] = {{ID_OLDMST_TRADE, OldMstEntry::ByTrade, 2, IDC_TRADE_SUIDOU},
               {ID_OLDMST_TRADE2, OldMstEntry::ByTrade2, 3, IDC_TRADE_SETUBI},
               {ID_OLDMST_NUMBER, OldMstEntry::ByNumber, 4, IDC_TRADE_KENCHIKU}};
  // Each case uses a trade of its own, so no result of the case before can pass for its own. The
  // old installation shares one folder and is laid out anew.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    plat::RemoveTree(kOld);
    OldInstallation(c.entry, c.trade);
    CurrentInstallation(c.trade);
    boxes_->Clear();
    Run(c.cmd, kOld, c.radio);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Compares only the beginning of the warning, which is where it says whether the standard
    // materials are replaced as well.
    EXPECT_EQ(texts[0].rfind(c.entry == OldMstEntry::ByTrade2 ? "本ｼｽﾃﾑのﾕｰｻﾞ材料、標準材料は" : kFirstWarning, 0), 0u);
    EXPECT_EQ(texts[1], "変換が終了しました。");
    const std::string t = Trade(c.trade);
    // The user materials are the old ones; the target's names file 7 is gone.
    EXPECT_EQ(Get(t + "1\\zairyou1.mst"), Crlf(GroupLine(1, "旧ユーザ", 1)));
    EXPECT_EQ(Get(t + "1\\zairyou2.mst"), Crlf(KindLine(1, 1, "ケーブル", 5, 4, 30)));
    EXPECT_FALSE(Has(t + "1\\zai007-3.mst"));
    ASSERT_EQ(Items(c.trade, 0).size(), 2u);
    // Only 40077 replaces the standard side.
    if (c.entry == OldMstEntry::ByTrade2) {
      EXPECT_EQ(Get(t + "2\\zairyou1.mst"), Crlf(GroupLine(1, "旧標準", 1)));
      EXPECT_FALSE(Has(t + "2\\zai007-3.mst"));
    } else {
      // Compared without the added carriage return: the file must still have the bytes the test
      // put there, while a converted one has been written anew with CR LF.
      EXPECT_EQ(Get(t + "2\\zairyou1.mst"), GroupLine(7, "現行", 7));
    }
    if (c.entry == OldMstEntry::ByNumber) {
      EXPECT_EQ(Get(t + "kouji1.mst"), "old kouji\r\n");
      // This layout has a single kouji.mst, whose content goes into both kouji files.
      EXPECT_EQ(Get(t + "kouji2.mst"), "old kouji\r\n");
      // Codes move up by one, 0 to 1 and 3 to 4, and each line is filled up to nine fields, with 1
      // after the amount and zeros behind it.
      EXPECT_EQ(Get(t + "keihi.mst"), "1,雑材料,120,1,0,0,0,0,0\r\n4,運搬費,3000000000,1,0,0,0,0,0\r\n");
      EXPECT_EQ(Get(t + "hokyu.mst"), "current hokyu\r\n");   // no supply rates from this layout
    } else {
      EXPECT_EQ(Get(t + "kouji1.mst"), "old kouji1\r\n");
      EXPECT_EQ(Get(t + "keihi.mst"), "1,雑材料,5,1,0,0,0,0,0\r\n");
      EXPECT_EQ(Get(t + "hokyu.mst"), "old hokyu.mst\r\n");
    }
    EXPECT_EQ(Get(t + "tanni.mst"), "old tanni.mst\r\n");
    // A finished conversion must not leave its staging folder behind.
    EXPECT_FALSE(Has(plat::StagingFolderFor(std::string(kSys) + "MASTER\\" + kTradeFolders[c.trade - 1])));
  }
}

TEST_F(OldMstConv, EachReaderFillsTheNamesAsItsLayoutGivesThem) {
  Settings("");
  Open();
  struct Case {
    OldMstEntry entry;
    double sale[3];
    char classLetter;
    float labor[5];
  } cases[] = {
      {OldMstEntry::ByTrade, {1200, 1300, 1400}, 'A', {0.15f, 0.25f, 0.35f, 0.45f, 0.055f}},
      {OldMstEntry::ByTrade2, {1200, 1200, 1200}, 'A', {0.15f, 0.25f, 0.35f, 0.45f, 0.055f}},
      {OldMstEntry::ByNumber, {1200, 1200, 1200}, ' ', {0.15f, 0.25f, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OldMstReaderName(c.entry));
    plat::RemoveTree(kOld);
    OldInstallation(c.entry, 1);
    ASSERT_TRUE(ConvertOldTrade(nullptr, c.entry, kOld, 1)) << boxes_->boxes().back().text;
    const auto items = Items(1, 0);
    ASSERT_EQ(items.size(), 2u);
    const ZaiItemRec& r = items[0];
    EXPECT_EQ(r.cadCode1, 123);
    EXPECT_EQ(r.cadCode2, 4567);
    EXPECT_EQ(r.itemNo, 1);
    EXPECT_EQ(r.classLetter, c.classLetter);
    EXPECT_EQ(r.linkLetter, 'Z');
    EXPECT_STREQ(r.name, "旧ユーザ");
    EXPECT_STREQ(r.subText, "SYM");
    EXPECT_STREQ(r.spec, "600V");
    EXPECT_STREQ(r.unit, "m");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.salePrices[i], c.sale[i]) << i;
    EXPECT_EQ(r.costPrices[0], 800);
    EXPECT_EQ(r.costPrices[1], 900);
    EXPECT_EQ(r.costPrices[2], 1000);
    // The factors have been through decimal text, so they are compared as floats with a small
    // tolerance, while the whole-number prices must match exactly.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.laborRates1[i], c.labor[i]) << i;
    EXPECT_FLOAT_EQ(r.laborRate2, c.labor[4]);
    ZaiKindRec kinds[kZaiKindMax];
    ASSERT_EQ(GetZaiMst2_1(kinds, 1, nullptr, 1, 0), 1);
    EXPECT_EQ(kinds[0].supplyRate, 5);
    EXPECT_EQ(kinds[0].supportRates[3], 4);
    EXPECT_EQ(kinds[0].markupRates[2], 30);
  }
}

TEST_F(OldMstConv, ARefusalOrACancelLeavesTheTradeAsItWas) {
  Settings("");
  Open();
  // Stays empty until the last case puts another library folder in force. The reset after each
  // conversion ends that again, so it holds for one call only.
  std::optional<plat::test::LibraryFolderAs> noLibraries;
  struct Case {
    const char* what;
    OldMstEntry entry;
    std::function<void()> spoil;
    std::string message;
  } cases[] = {
      {"no zairyou2.mst", OldMstEntry::ByTrade, [this] { plat::RemoveTree(std::string(kOld) + "Master\\電気\\1\\zairyou2.mst"); },
       "変換元の材料ﾏｽﾀ[C:\\OLD\\Master\\電気\\1\\zairyou2.mst]がありません。"},
      {"a folder for zairyou2.mst", OldMstEntry::ByTrade,
       [this] {
         const std::string kinds = std::string(kOld) + "Master\\電気\\1\\zairyou2.mst";
         plat::RemoveTree(kinds);
         plat::MakeDirs(kinds);
       },
       "変換元の材料ﾏｽﾀ[C:\\OLD\\Master\\電気\\1\\zairyou2.mst]がありません。"},
      {"no standard folder", OldMstEntry::ByTrade2, [this] { plat::RemoveTree(std::string(kOld) + "Master\\電気\\2"); },
       "変換元の材料ﾏｽﾀ[C:\\OLD\\Master\\電気\\2\\zairyou1.mst]がありません。"},
      {"expense code 9", OldMstEntry::ByNumber, [this] { Put(std::string(kOld) + "Master\\1\\keihi.mst", "0,a,1\r\n9,b,2\r\n"); },
       "[C:\\OLD\\Master\\1\\keihi.mst]の2行目を変換できません。"},
      {"expense amount not a number", OldMstEntry::ByNumber,
       [this] { Put(std::string(kOld) + "Master\\1\\keihi.mst", "0,a,12x\r\n"); },
       "[C:\\OLD\\Master\\1\\keihi.mst]の1行目を変換できません。"},
      {"no reader", OldMstEntry::ByTrade, [&] { noLibraries.emplace("/nonexistent"); },
       "材料変換ﾌﾟﾛｸﾞﾗﾑ[dralin500.dll]がありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RemoveTree(kOld);
    OldInstallation(c.entry, 1);
    CurrentInstallation(1);
    // Taken before the case spoils anything. The spoiling touches the old installation or the
    // library folder, so a difference afterwards comes from the conversion itself.
    const auto before = Snapshot(Trade(1));
    c.spoil();
    boxes_->Clear();
    EXPECT_FALSE(ConvertOldTrade(nullptr, c.entry, kOld, 1));
    noLibraries.reset();
    // Exactly one box, the one with the reason: ConvertOldTrade is called directly here, without
    // the command's warning before it.
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, c.message);
    EXPECT_EQ(boxes_->boxes()[0].caption, "材料変換");
    EXPECT_EQ(Snapshot(Trade(1)), before);
  }
  // A cancel in the browser or in dialog 136 shows only the warning and changes nothing.
  plat::RemoveTree(kOld);
  OldInstallation(OldMstEntry::ByTrade, 1);
  const auto before = Snapshot(Trade(1));
  for (bool browser : {true, false}) {
    boxes_->Clear();
    const size_t opened = driver_->opened().size();
    Run(ID_OLDMST_TRADE, browser ? nullptr : kOld, 0);
    EXPECT_EQ(boxes_->boxes().size(), 1u);
    // A cancel in the browser ends the command after one dialog. When the browser gives a folder,
    // the trade dialog follows and makes it two.
    EXPECT_EQ(driver_->opened().size(), opened + (browser ? 1 : 2));
    EXPECT_EQ(Snapshot(Trade(1)), before);
  }
}

// A failure at any file step leaves the trade byte-identical or converted whole.
TEST_F(OldMstConv, AFailingFileStepLeavesTheTradeWholeOldOrWholeNew) {
  Settings("");
  Open();
  OldInstallation(OldMstEntry::ByTrade2, 1);
  CurrentInstallation(1);
  const auto before = Snapshot(Trade(1));
  ASSERT_TRUE(ConvertOldTrade(nullptr, OldMstEntry::ByTrade2, kOld, 1));
  const auto after = Snapshot(Trade(1));
  // If both states were equal, the comparisons below could not tell an untouched trade from a
  // converted one.
  ASSERT_NE(before, after);
  plat::RemoveTree(Trade(1));
  CurrentInstallation(1);
  // Recording the steps runs the conversion in full, so the loop lays out the present installation
  // again before each run. The old installation is made once and serves them all as the source.
  const auto steps = plat::test::FileStepsOf([&] { ConvertOldTrade(nullptr, OldMstEntry::ByTrade2, kOld, 1); });
  for (const auto& [step, n] : steps) {
    // Every line read of a text stream is a step: the first reads of each file stand for them.
    if (step == plat::test::FileStep::Read && n > 24) continue;
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
    plat::RemoveTree(Trade(1));
    CurrentInstallation(1);
    boxes_->Clear();
    bool ok;
    {
      // The fault ends with this block, before Snapshot reads the files.
      plat::test::FileFault fault(step, n);
      ok = ConvertOldTrade(nullptr, OldMstEntry::ByTrade2, kOld, 1);
    }
    // The returned value decides which state is due: true needs the complete result, false the
    // bytes from before. A box must appear exactly when the conversion has failed.
    EXPECT_EQ(Snapshot(Trade(1)), ok ? after : before);
    EXPECT_EQ(boxes_->boxes().empty(), ok);
  }
}

}  // namespace
