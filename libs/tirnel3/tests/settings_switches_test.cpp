// Integer settings of one key each (general, calculation and print): defaults on an empty
// file, leading digits, non-numeric text, values cut by the accessor's buffer, "%d"
// writes read back and byte-checked.
#include <functional>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace {

// Drives the single-key integer settings from one table. Each row ties a getter, and a setter
// where there is one, to its file, section, key, default and buffer size. The looping tests store
// a text or call the setter, then compare the number or the file bytes, so a new row is picked up
// by all of them. The tests after the loops cover what a row cannot express, such as arguments
// that select a key or a default.
struct IntSetting {
  const char* name;
  std::function<int()> get;
  std::function<void(int)> set;  // empty when the library has no setter
  const char* file;              // suite path of the file
  const char* section;
  const char* key;
  // Expected only while the key is absent. A key that is present but empty or not numeric reads as
  // 0 instead.
  int def;
  int buf;  // reading buffer, terminator included
};

// Wrapping the call in a lambda without captures gives every row the same callable shape, whatever
// the accessor's exact signature.
#define G(f) [] { return f(); }
// The setter's result is dropped here, so SettersReportTheirWrite checks it for a few setters
// directly.
#define S(f) [](int v) { f(v); }

// Section, key, default and buffer size must agree with the accessor, since the tests build both
// the file text and the expected number from them. Accessors with extra arguments get their own
// lambda with fixed values. The two MituCopyOption rows also check that the out parameter equals
// the result. ExOption is read with 99 and written with -5, yet both reach the same key. HasuuDec9
// shows that index 9 falls to 工事項目, the key that index 3 reads too.
std::vector<IntSetting> Table() {
  const char* ini = "C:\\ULDRA\\start\\pirsel1.ini";
  // Only the four rows whose names begin with Fuutou live in this second file; Norisiro, though
  // also about envelopes, is kept in the main one.
  const char* fu = "C:\\ULDRA\\start\\fuutou.ini";
  return {
      {"Debug", G(GetDebugIni), nullptr, ini, "SYSTEM", "DEBUG", 0, 100},
      {"CadNo", G(GetCadNoIni), nullptr, ini, "SYSTEM", "CADNO", 0, 100},
      {"Cad", G(GetCadIni), nullptr, ini, "SYSTEM", "DESIGNER", 0, 12},
      {"Prodact", G(GetProdactIni), nullptr, ini, "SYSTEM", "PRODACT", 0, 32},
      {"Maker", G(GetMakerIni), nullptr, ini, "SYSTEM", "MAKER", 1, 100},
      {"Version", G(GetVersionIni), nullptr, ini, "SYSTEM", "VERSION", 2, 100},
      {"Help", G(GetHelpIni), nullptr, ini, "SYSTEM", "HELP_FILE", 1, 32},
      {"Kaisou", G(GetKaisouIni), nullptr, ini, "SYSTEM", "KAISOU", 3, 100},
      {"Sysmenu", G(GetSysmenuIni), S(SetSysmenuIni), ini, "SYSTEM", "SYSTEMMENU", 0, 100},
      {"Sound", G(GetSoundIni), S(SetSoundIni), ini, "SYSTEM", "SOUND", 0, 100},
      {"PowerOff", G(GetPowerOffIni), S(SetPowerOffIni), ini, "SYSTEM", "電源断", 1, 100},
      {"StartCheck", G(GetStartCheckIni), nullptr, ini, "SYSTEM", "startcheck", 0, 8},
      {"Degitizer", G(GetDegitizerIni), S(SetDegitizerIni), ini, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ", 0, 100},
      {"DegiMst", G(GetDegiMstIni), S(SetDegiMstIni), ini, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞMST", 0, 100},
      {"DocExeMsg", G(GetDocExeMsgIni), S(SetDocExeMsgIni), ini, "SYSTEM", "DOCEXE_MSG", 0, 32},
      {"GijiCur", G(GetGijiCurIni), S(SetGijiCurIni), ini, "SYSTEM", "擬似ｶｰｿﾙ", 1, 12},
      {"InitZumensu", G(GetInitZumensuIni), S(SetInitZumensuIni), ini, "SYSTEM", "図面数非表示", 1, 12},
      {"InitNyuukin", G(GetInitNyuukinIni), S(SetInitNyuukinIni), ini, "SYSTEM", "入金結果表示", 1, 12},
      {"MituCopyOption", [] { int o = -9; int r = GetMituCopyOption(&o); EXPECT_EQ(o, r); return r; },
       S(SetMituCopyOption), ini, "SYSTEM", "見積複写ｵﾌﾟｼｮﾝ", 1, 12},
      {"MituCopyOption2", [] { int o = -9; int r = GetMituCopyOption2(&o); EXPECT_EQ(o, r); return r; },
       S(SetMituCopyOption2), ini, "SYSTEM", "見積複写ｵﾌﾟｼｮﾝ2", 0, 12},
      {"Shubetu", [] { return GetShubetuIni("種別水道"); }, nullptr, ini, "SYSTEM", "種別水道", 0, 100},
      {"VeskoVer", G(GetVeskoVerIni), nullptr, ini, "SYSTEM", "VESKO_VER", 0, 100},
      {"BackupDate", G(GetBackupDateIni), S(SetBackupDateIni), ini, "SYSTEM", "BKTIME", 0, 32},
      {"AnimeDisp", G(GetAnimeDispIni), S(SetAnimeDispIni), ini, "ANIME", "ｱﾆﾒ有り", 1, 100},
      {"KakuninMsg", [] { return GetKakuninMsgIni(1); }, [](int v) { SetKakuninMsgIni(1, v); }, ini,
       "確認ﾒｯｾｰｼﾞ", "一覧to棚", 1, 32},
      {"HaisenShuukei", G(GetHaisenShuukeiModeIni), S(SetHaisenShuukeiModeIni), ini, "図面集計",
       "配線種別", 0, 100},
      // Calculation settings
      {"Nebiki", G(GetNebikiIni), S(SetNebikiIni), ini, "NEBIKI", "FORM", 0, 100},
      {"Maekin", G(GetMaekinIni), S(SetMaekinIni), ini, "MAEKIN", "FORM", 0, 100},
      {"Keihi", G(GetKeihiIni), S(SetKeihiIni), ini, "KEIHI", "FORM", 0, 100},
      {"HasuuDec0", [] { return GetHasuuDecModeIni(0); }, [](int v) { SetHasuuDecModeIni(&v); }, ini,
       "端数", "工事項目合計", 1, 100},
      {"HasuuDec1", [] { return GetHasuuDecModeIni(1); }, nullptr, ini, "端数", "労務費", 5, 100},
      {"HasuuDec2", [] { return GetHasuuDecModeIni(2); }, nullptr, ini, "端数", "掛率指定経費", 5, 100},
      {"HasuuDec9", [] { return GetHasuuDecModeIni(9); }, nullptr, ini, "端数", "工事項目", 5, 100},
      {"Rieki", G(GetRiekiIni), S(SetRiekiIni), ini, "利益計算", "default", 0, 32},
      {"GenkaKeisan", G(GetGenkaKeisanIni), S(SetGenkaKeisanIni), ini, "原価計算", "default", 0, 32},
      {"MinusMark", G(GetMinusMarkIni), S(SetMinusMarkIni), ini, "ﾏｲﾅｽ記号", "default", 0, 32},
      {"InitRoumuhi", G(GetInitRoumuhiIni), S(SetInitRoumuhiIni), ini, "SYSTEM", "初期労務費", 1, 12},
      {"InitHokyuuritu", G(GetInitHokyuurituIni), S(SetInitHokyuurituIni), ini, "SYSTEM", "初期補給率", 1, 12},
      {"InitHiroi", G(GetInitHiroiIni), S(SetInitHiroiIni), ini, "SYSTEM", "初期拾数", 1, 12},
      {"GenkaByTanka", G(GetGenkaByTankaIni), S(SetGenkaByTankaIni), ini, "SYSTEM", "単価原価率", 0, 100},
      {"GenkaChg", G(GetGenkaChgIni), S(SetGenkaChgIni), ini, "SYSTEM", "原価調整率", 0, 100},
      // Print settings
      {"StdPrn3", [] { return GetStdPrnIni(3); }, [](int v) { SetStdPrnIni(3, v); }, ini, "PRINTER3",
       "STDPRN", 0, 100},
      {"FuutouPaperSize", G(GetFuutouPaperSizeIni), S(SetFuutouPaperSizeIni), fu, "印刷用紙ｻｲｽﾞ", "全て", 0, 100},
      {"FuutouType", [] { return GetFuutouMergenTypeIni(1, 14); },
       [](int v) { SetFuutouMergenTypeIni(1, 14, v); }, fu, "印刷ﾏｰｼﾞﾝﾀｲﾌﾟ", "長3縦", 1, 100},
      {"FuutouPrnPos", [] { return GetFuutouMergenPrnPosIni(2, 25); },
       [](int v) { SetFuutouMergenPrnPosIni(2, 25, v); }, fu, "印刷位置", "角2横", 0, 100},
      {"FuutouInsPos", [] { return GetFuutouMergenInsPosIni(1, 37); },
       [](int v) { SetFuutouMergenInsPosIni(1, 37, v); }, fu, "印刷挿入", "角8縦", 0, 100},
      {"Norisiro", [] { return GetPrnFuutouNorisiroIni("角2"); },
       [](int v) { SetPrnFuutouNorisiroIni("角2", v); }, ini, "封筒のりしろ", "角2", 420, 100},
      {"AdressSheet", G(GetAdressSheetIni), S(SetAdressSheetIni), ini, "SYSTEM", "住所ｼｰﾙ", 1, 12},
      {"ExOption", [] { return GetExOptionIni(99); }, [](int v) { SetExOptionIni(-5, v); }, ini,
       "拡張ｵﾌﾟｼｮﾝ", "形式ｸﾞﾙｰﾌﾟ", 0, 100},
      {"LayoutSaport", G(GetLayoutSaportIni), S(SetLayoutSaportIni), ini, "SYSTEM", "形式ｻﾎﾟｰﾄ", 1, 100},
      {"LayoutMemo", G(GetLayoutMemoIni), S(SetLayoutMemoIni), ini, "SYSTEM", "形式ﾒﾓ", 0, 12},
      {"InitHikae", G(GetInitHikaeIni), S(SetInitHikaeIni), ini, "SYSTEM", "初期控え印刷", 1, 100},
  };
}

class SwitchesTest : public SettingsTest {};

TEST_F(SwitchesTest, EmptyFileGivesEveryDefault) {
  for (const auto& s : Table()) EXPECT_EQ(s.get(), s.def) << s.name;
  EXPECT_FALSE(Has(kIni));  // reading never creates the file
}

TEST_F(SwitchesTest, StoredValuesAreReadFromTheirLeadingDigits) {
  struct Case {
    std::string stored;
    int want;
  };
  // Reading stops at the first character that cannot continue the number, so "1,2" gives 1. "abc"
  // and the empty text must give 0 even where the default is something else, as for Version with
  // its default of 2.
  const Case cases[] = {{"7", 7}, {"42abc", 42}, {"-3", -3}, {"+8", 8}, {"abc", 0}, {"", 0}, {"1,2", 1}};
  for (const auto& s : Table()) {
    for (const auto& c : cases) {
      Put(s.file, OneKey(s.section, s.key, c.stored));
      EXPECT_EQ(s.get(), c.want) << s.name << " stored \"" << c.stored << "\"";
    }
  }
}

TEST_F(SwitchesTest, OverlongValueIsCutToTheBuffer) {
  for (const auto& s : Table()) {
    // buf - 2 zeros and "57": the buffer keeps the zeros and the "5" only.
    Put(s.file, OneKey(s.section, s.key, std::string((size_t)s.buf - 2, '0') + "57"));
    // For StartCheck, with a buffer of 8, the stored text is "00000057". Seven characters and the
    // terminator fit, leaving "0000005", which reads as 5. A wrong size in the table shows up
    // either way: a larger real buffer would give 57, a smaller one only zeros and so 0.
    EXPECT_EQ(s.get(), 5) << s.name;
  }
}

TEST_F(SwitchesTest, KeysAreFoundWithoutRegardToCase) {
  // Both stored values differ from the defaults, 0 for the sound and 3 for KAISOU, so a failed
  // lookup cannot pass unnoticed.
  Put(kIni, "[system]\r\nsound=1\r\nKaisou=4\r\n");
  EXPECT_EQ(GetSoundIni(), 1);
  EXPECT_EQ(GetKaisouIni(), 4);
}

TEST_F(SwitchesTest, WriteThenReadBackWithDecimalText) {
  for (const auto& s : Table()) {
    if (!s.set) continue;
    // Many rows share one file. Without the deletion, keys written by earlier rows would remain
    // and the comparison of the whole file would fail.
    DeleteFile(s.file);
    s.set(-12);
    EXPECT_EQ(Get(s.file), OneKey(s.section, s.key, "-12")) << s.name;
    EXPECT_EQ(s.get(), -12) << s.name;
    s.set(2024);
    EXPECT_EQ(s.get(), 2024) << s.name;
  }
}

// The file is changed behind the accessors' back, by the fixture and not by a setter, so a getter
// that kept its last value would fail here.
TEST_F(SwitchesTest, EveryCallSeesTheFileAsItIsNow) {
  EXPECT_EQ(GetSoundIni(), 0);
  PutIni(OneKey("SYSTEM", "SOUND", "1"));
  EXPECT_EQ(GetSoundIni(), 1);
  RemoveIni();
  EXPECT_EQ(GetSoundIni(), 0);
}

TEST_F(SwitchesTest, SettersReportTheirWrite) {
  EXPECT_NE(SetSoundIni(1), 0);
  EXPECT_NE(SetMituCopyOption(0), 0);
  EXPECT_NE(SetFuutouPaperSizeIni(2), 0);
}

TEST_F(SwitchesTest, KakuninMsgKnowsKindOneOnly) {
  // The stored 0 differs from the default 1. Kind 2 still returning 1 therefore shows that its
  // answer does not come from this key.
  PutIni(OneKey("確認ﾒｯｾｰｼﾞ", "一覧to棚", "0"));
  EXPECT_EQ(GetKakuninMsgIni(2), 1);
  // For an unknown kind the setter returns 0 and leaves the file as it was.
  EXPECT_EQ(SetKakuninMsgIni(2, 5), 0);
  EXPECT_EQ(Ini(), OneKey("確認ﾒｯｾｰｼﾞ", "一覧to棚", "0"));
  EXPECT_EQ(GetKakuninMsgIni(1), 0);
}

TEST_F(SwitchesTest, ShubetuReadsTheCallersKey) {
  // The argument is itself the key name, so a name with no entry, such as 種別設備, gives 0.
  PutIni("[SYSTEM]\r\n種別電気=1\r\n種別建築=0\r\n");
  EXPECT_EQ(GetShubetuIni("種別電気"), 1);
  EXPECT_EQ(GetShubetuIni("種別建築"), 0);
  EXPECT_EQ(GetShubetuIni("種別設備"), 0);
}

TEST_F(SwitchesTest, BackupDateDefaultIsZero) {
  EXPECT_EQ(GetBackupDateIni(), 0);
  SetBackupDateIni(20240131);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "BKTIME", "20240131"));
}

TEST_F(SwitchesTest, NorisiroDefaultsByEnvelopeName) {
  struct Case {
    const char* name;
    int want;
  };
  // These values apply while nothing is stored for the name; the Norisiro row of Table() covers
  // stored ones. Names without a default of their own, such as 角9 and 洋1, give 0, as do an empty
  // name and a null pointer.
  const Case cases[] = {{"角0", 380}, {"角1", 380}, {"角2", 420}, {"角3", 280}, {"角4", 330},
                        {"角5", 330}, {"角6", 270}, {"角7", 240}, {"角8", 260}, {"長1", 260},
                        {"長2", 260}, {"長3", 260}, {"長40", 260}, {"長4", 260}, {"角9", 0},
                        {"洋1", 0},   {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(GetPrnFuutouNorisiroIni(c.name), c.want) << c.name;
  EXPECT_EQ(GetPrnFuutouNorisiroIni(nullptr), 0);
}

}  // namespace
