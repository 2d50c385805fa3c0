// Print options: each stored value read into its member and written back, the buttons the
// stored settings choose and their inverse, and the single-sheet rules.
#include <gtest/gtest.h>

#include <string>

#include "plat/profile.h"
#include "uldratest/testsupport.h"
#include "prnoptions.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {

// Loads and saves the print options against small ini files and compares both the members and the
// stored text. Store, Stored and Hist go to the ini file directly, so loading is checked without
// saving and saving without loading. The second argument of LoadPrnOptions and SavePrnOptions
// selects single-sheet mode, which overrides some values on loading and leaves some keys
// unwritten. Most keys live in the HISTORY section of varo4.ini, the calendar and date source in
// addprn.ini, and the row captions in settings that are loaded by a separate call. SetUp must set
// the drive and ini folder before any of this runs.
class PrnOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
  }
  void Store(const char* key, const char* value) {
    // A null value removes the key, which is how the switch test produces the missing case.
    WritePrivateProfileString("HISTORY", key, value, "C:\\varo4.ini");
  }
  std::string Stored(const char* file, const char* section, const char* key) {
    char buf[100];
    // The default text "(missing)" tells an absent key from one stored as 0 or as an empty string.
    GetPrivateProfileString(section, key, "(missing)", buf, sizeof buf, file);
    return buf;
  }
  std::string Hist(const char* key) { return Stored("C:\\varo4.ini", "HISTORY", key); }
  plat::test::TempSuite suite;
};

// A switch of the option table: its key, its member, what the member reads for a missing
// key and for stored 0, 1, 2 and 5, and what is stored for the member at 1 and at 0.
struct SwitchCase {
  const char* key;
  // A pointer to member lets one loop read or set any switch through o.*(c.member), so a new
  // switch needs just a row in the table.
  int MituPrnOptions::*member;
  int missing, v0, v1, v2, v5;
  const char* on;
  const char* off;
};

// Three reading rules occur. Most members are 1 only for a stored 1; m_NoSymbol, m_NoSymbolWidth,
// m_NoHidden and m_NoNebiki are 1 for any stored value but 1; m_NoSoukatsu is 1 only for a stored
// 0. The missing column shows each default, which can differ from stored 0: m_NoSymbol gives 0
// when missing and 1 for 0.
const SwitchCase kSwitches[] = {
    {"印刷ｼﾝﾎﾞﾙ有無", &MituPrnOptions::m_NoSymbol, 0, 1, 0, 1, 1, "2", "1"},
    {"印刷ｼﾝﾎﾞﾙ幅有無", &MituPrnOptions::m_NoSymbolWidth, 0, 1, 0, 1, 1, "2", "1"},
    {"単価有無", &MituPrnOptions::m_TankaFlag, 1, 0, 1, 0, 0, "1", "0"},
    {"印刷NO有無", &MituPrnOptions::m_NoHidden, 0, 1, 0, 1, 1, "0", "1"},
    {"数単価順", &MituPrnOptions::m_SuuTankaOrder, 0, 0, 1, 0, 0, "1", "2"},
    {"ﾍﾟｰｼﾞ有無", &MituPrnOptions::m_PageFlag, 1, 0, 1, 0, 0, "1", "0"},
    {"ﾍﾟｰｼﾞｵﾌﾟｼｮﾝ", &MituPrnOptions::m_PageOption, 1, 0, 1, 0, 0, "1", "0"},
    {"ﾍﾟｰｼﾞ内訳", &MituPrnOptions::m_PageUchiwake, 1, 0, 1, 0, 0, "1", "0"},
    {"工事総括有無", &MituPrnOptions::m_NoSoukatsu, 0, 1, 0, 0, 0, "0", "1"},
    {"印刷値引き有無", &MituPrnOptions::m_NoNebiki, 0, 1, 0, 1, 1, "0", "1"},
    {"内訳ﾀｲﾄﾙ外表示", &MituPrnOptions::m_UchiwakeTitleOut, 0, 0, 1, 0, 0, "1", "0"},
    {"印刷円ﾏｰｸ有無", &MituPrnOptions::m_YenMark, 1, 0, 1, 0, 0, "1", "0"},
    {"印刷0", &MituPrnOptions::m_PrintZero, 0, 0, 1, 0, 0, "1", "0"},
    {"印刷日付非数値", &MituPrnOptions::m_DateNonNum, 0, 0, 1, 0, 0, "1", "0"},
    {"内訳連続", &MituPrnOptions::m_UchiwakeRenzoku, 0, 0, 1, 0, 0, "1", "0"},
    {"旧原価ﾚｲｱｳﾄ", &MituPrnOptions::m_OldGenkaLayout, 0, 0, 1, 0, 0, "1", "0"},
    {"連続項目0", &MituPrnOptions::m_RenzokuKoumokuZero, 0, 0, 1, 0, 0, "1", "0"},
    {"連続空白無", &MituPrnOptions::m_RenzokuNoBlank, 0, 0, 1, 0, 0, "1", "0"},
    {"中項目名無", &MituPrnOptions::m_NoChuuKoumokuName, 0, 0, 1, 0, 0, "1", "0"},
    {"下段合計無", &MituPrnOptions::m_NoGedanGoukei, 0, 0, 1, 0, 0, "1", "0"},
    {"下段罫線", &MituPrnOptions::m_GedanKeisen, 0, 0, 1, 0, 0, "1", "0"},
    {"項目左寄", &MituPrnOptions::m_KoumokuLeft, 0, 0, 1, 0, 0, "1", "0"},
    {"原価ﾚｲｱｳﾄ-工数2無", &MituPrnOptions::m_GenkaNoKousuu2, 0, 0, 1, 0, 0, "1", "0"},
    {"鏡項目での消費税有無", &MituPrnOptions::m_KagamiTax, 0, 0, 1, 0, 0, "1", "0"},
    {"消費税下段表示", &MituPrnOptions::m_TaxGedan, 0, 0, 1, 0, 0, "1", "0"},
    {"経費幅", &MituPrnOptions::m_KeihiWidth, 0, 0, 1, 0, 0, "1", "0"},
    {"内訳ﾀｲﾄﾙ2行表示", &MituPrnOptions::m_UchiwakeTitle2Line, 0, 0, 1, 0, 0, "1", "0"},
    {"原価計算-消費税-見積予算", &MituPrnOptions::m_GenkaTaxBudget, 0, 0, 1, 0, 0, "1", "0"},
    {"内訳ﾀｲﾄﾙ外区切", &MituPrnOptions::uchiwakeTitleSep, 1, 0, 1, 0, 0, "1", "0"},
    {"印刷項目材料位置", &MituPrnOptions::koumokuZaiPos, 0, 0, 1, 0, 0, "1", "0"},
};

TEST_F(PrnOptions, EverySwitchReadForMissingZeroOneTwoAndOther) {
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.key);
    const char* stored[] = {nullptr, "0", "1", "2", "5"};
    // The order must match that of stored, since both are walked with the same index.
    const int want[] = {c.missing, c.v0, c.v1, c.v2, c.v5};
    for (int i = 0; i < 5; ++i) {
      Store(c.key, stored[i]);  // null removes the key
      // A fresh object for each value keeps a result of the previous load from passing for this
      // one.
      MituPrnOptions o;
      LoadPrnOptions(&o, 0);
      EXPECT_EQ(want[i], o.*(c.member)) << "stored " << (stored[i] ? stored[i] : "(missing)");
    }
  }
}

TEST_F(PrnOptions, EverySwitchWrittenBack) {
  // Writing 1 first and 0 second also shows that the second save replaces what the first one
  // stored.
  for (int value : {1, 0}) {
    MituPrnOptions o;
    for (const SwitchCase& c : kSwitches) o.*(c.member) = value;
    // The mode must be 0 here, because in single-sheet mode 工事総括有無 is not written and its row
    // would fail.
    SavePrnOptions(o, 0);
    for (const SwitchCase& c : kSwitches) EXPECT_EQ(value ? c.on : c.off, Hist(c.key)) << c.key << " member " << value;
  }
}

TEST_F(PrnOptions, ValuesAndTextsTakenUnchanged) {
  suite.Write("C:\\varo4.ini",
              "[HISTORY]\r\n印刷ﾃﾞﾊﾞｲｽﾓｰﾄﾞ=3\r\n自社名=4\r\n印刷金額末尾文字=也\r\n印刷ﾀｲﾌﾟ=5,2,3\r\n"
              "印刷項目No=3,4\r\n少数桁数=2\r\n封筒表=0\r\n封筒種類=7\r\n経費規格非表示=1\r\n");
  MituPrnOptions o;
  LoadPrnOptions(&o, 0);
  EXPECT_EQ(3, o.m_PrnDeviceMode);
  EXPECT_EQ(4, o.m_JishaName);
  EXPECT_EQ("也", o.m_KingakuSuffix);
  // A list is split at its commas into consecutive elements, so 5,2,3 gives 5, 2 and 3.
  EXPECT_EQ(5, o.m_PrnType[0]);
  EXPECT_EQ(2, o.m_PrnType[1]);
  EXPECT_EQ(3, o.m_PrnType[2]);
  EXPECT_EQ(3, o.m_KoumokuNo[0]);
  EXPECT_EQ(4, o.m_KoumokuNo[1]);
  EXPECT_EQ(2, o.m_DecimalDigits);
  EXPECT_EQ(0, o.m_FuutouFace);
  EXPECT_EQ(7, o.m_FuutouKind);
  EXPECT_EQ(1, o.keihiKikakuHide);

  MituPrnOptions d;  // an empty file
  // Emptying the file makes d show the defaults. It also clears the way for the save below, after
  // which a key is present only if SavePrnOptions wrote it.
  suite.Write("C:\\varo4.ini", "");
  LoadPrnOptions(&d, 0);
  EXPECT_EQ("-", d.m_KingakuSuffix);
  EXPECT_EQ(1, d.m_JishaName);
  EXPECT_EQ(1, d.m_PrnType[0]);
  EXPECT_EQ("御中", d.keishou);

  o.m_KingakuSuffix = "円";
  o.m_PrnType[0] = 2;
  SavePrnOptions(o, 0);
  EXPECT_EQ("円", Hist("印刷金額末尾文字"));
  // Only the first element was changed; the 2 and 3 loaded earlier are written back with it as one
  // list.
  EXPECT_EQ("2,2,3", Hist("印刷ﾀｲﾌﾟ"));
  EXPECT_EQ("3,4", Hist("印刷項目No"));
  EXPECT_EQ("2", Hist("少数桁数"));
  // 自社名 belongs to the detail dialog, which stores it at once.
  o.m_JishaName = 6;
  SavePrnOptions(o, 0);
  // The member held 4 and now 6, but neither save has created the key.
  EXPECT_EQ("(missing)", Hist("自社名"));
}

TEST_F(PrnOptions, HikaeKeptOnlyWhereTheSuiteAllowsCopies) {
  Store("印刷控え", "1");
  MituPrnOptions o;
  LoadPrnOptions(&o, 0);
  EXPECT_EQ(1, o.m_Hikae);
  SetInitHikaeIni(0);
  SavePrnOptions(o, 0);
  // The member is still 1. The suite's setting decides at saving time, so 0 is stored, and the
  // same member is stored as 1 once copies are allowed again.
  EXPECT_EQ("0", Hist("印刷控え"));
  SetInitHikaeIni(1);
  SavePrnOptions(o, 0);
  EXPECT_EQ("1", Hist("印刷控え"));
  Store("印刷控え", "2");
  LoadPrnOptions(&o, 0);
  // Only a stored 1 turns the copy on; 2 reads as 0 even though copies are allowed at this point.
  EXPECT_EQ(0, o.m_Hikae);
}

TEST_F(PrnOptions, SingleSheetMode) {
  Store("印刷ﾀｲﾌﾟ", "2,3,3");
  Store("工事総括有無", "0");
  MituPrnOptions o;
  LoadPrnOptions(&o, 1);
  // The first element is forced to 4 although 2 is stored, while the second keeps its stored 3.
  // The work summary reads 0 here, where a stored 0 would give 1 in normal mode.
  EXPECT_EQ(4, o.m_PrnType[0]);
  EXPECT_EQ(3, o.m_PrnType[1]);
  EXPECT_EQ(0, o.m_NoSoukatsu);
  // Neither the print type nor the work summary is written in this mode.
  o.m_NoSoukatsu = 1;
  SavePrnOptions(o, 1);
  EXPECT_EQ("2,3,3", Hist("印刷ﾀｲﾌﾟ"));
  EXPECT_EQ("0", Hist("工事総括有無"));
  // The save with member 1 would store 0 in normal mode too, so it cannot show that the key is
  // skipped. With member 0 a normal save would store 1, and the unchanged 0 proves the point.
  o.m_NoSoukatsu = 0;
  SavePrnOptions(o, 1);
  EXPECT_EQ("0", Hist("工事総括有無"));
}

TEST_F(PrnOptions, LastKindPaperAndFormButtons) {
  struct Kind {
    int stored, normal, single;
  };
  // The button numbers do not follow the stored order: 2 gives 5008 and 6 gives 5007. Single-sheet
  // mode keeps only 5006, 5007 and 5013 and turns the rest into 5005, as do the unknown values 0
  // and 12.
  const Kind kinds[] = {{1, 5005, 5005}, {2, 5008, 5005}, {3, 5009, 5005}, {4, 5010, 5005},
                        {5, 5011, 5005}, {6, 5007, 5007}, {7, 5006, 5006}, {8, 5012, 5005},
                        {9, 5013, 5013}, {0, 5005, 5005}, {12, 5005, 5005}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(k.normal, PrnKindButtonOf(k.stored, 0)) << k.stored;
    EXPECT_EQ(k.single, PrnKindButtonOf(k.stored, 1)) << k.stored;
    // The inverse is checked for 1 to 9 only, and from the normal button, because 0 and 12 share
    // 5005 with 1 and the single-sheet button stands for several kinds.
    if (k.stored >= 1 && k.stored <= 9) {
      EXPECT_EQ(k.stored, PrnKindValueOf(k.normal));
    }
  }
  // Stored 3 is button 1003, not 1002, so the value cannot be had by adding to 1000. Unknown
  // values fall back to the first button.
  const int papers[][2] = {{1, 1000}, {2, 1001}, {3, 1003}, {0, 1000}, {4, 1000}};
  for (auto& p : papers) EXPECT_EQ(p[1], PrnPaperButtonOf(p[0])) << p[0];
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(v, PrnPaperValueOf(PrnPaperButtonOf(v)));
  const int forms[][2] = {{1, 5234}, {2, 5235}, {3, 5236}, {4, 5237}, {0, 5234}, {7, 5234}};
  for (auto& f : forms) EXPECT_EQ(f[1], PrnFormButtonOf(f[0])) << f[0];
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(v, PrnFormValueOf(PrnFormButtonOf(v)));

  Store("印刷種類ﾞ", "3");
  Store("印刷用紙ｻｲｽﾞ", "2");
  Store("印刷形式", "4");
  MituPrnOptions o;
  LoadPrnOptions(&o, 0);
  EXPECT_EQ(5009, o.kindId);
  EXPECT_EQ(1001, o.paperId);
  EXPECT_EQ(5237, o.formId);
  LoadPrnOptions(&o, 1);
  // The same stored 3 that gave 5009 above gives 5005 in single-sheet mode.
  EXPECT_EQ(5005, o.kindId);
  o.kindId = 5006;
  o.paperId = 1003;
  o.formId = 5236;
  SavePrnOptions(o, 0);
  // Saving goes back from button to stored value: 5006 becomes 7, 1003 becomes 3 and 5236 becomes
  // 3.
  EXPECT_EQ("7", Hist("印刷種類ﾞ"));
  EXPECT_EQ("3", Hist("印刷用紙ｻｲｽﾞ"));
  EXPECT_EQ("3", Hist("印刷形式"));
}

TEST_F(PrnOptions, CalendarAndDateSourceInAddPrn) {
  MituPrnOptions o;
  LoadPrnOptions(&o, 0);
  // With no addprn.ini entries the defaults are kPrnNengou and kPrnDateToday.
  EXPECT_EQ(kPrnNengou, o.calendarId);
  EXPECT_EQ(kPrnDateToday, o.dateSourceId);
  WritePrivateProfileString("印刷", "印刷日付1", "2", "C:\\addprn.ini");
  WritePrivateProfileString("印刷", "印刷日付2", "2", "C:\\addprn.ini");
  LoadPrnOptions(&o, 0);
  EXPECT_EQ(kPrnSeireki, o.calendarId);
  EXPECT_EQ(kPrnDateMake, o.dateSourceId);
  // Only 2 selects the second choice; 3 and 0 bring back the first. Loading into the same object
  // shows that the earlier choice is really replaced.
  WritePrivateProfileString("印刷", "印刷日付1", "3", "C:\\addprn.ini");
  WritePrivateProfileString("印刷", "印刷日付2", "0", "C:\\addprn.ini");
  LoadPrnOptions(&o, 0);
  EXPECT_EQ(kPrnNengou, o.calendarId);
  EXPECT_EQ(kPrnDateToday, o.dateSourceId);

  o.calendarId = kPrnSeireki;
  o.dateSourceId = kPrnDateToday;
  SavePrnOptions(o, 0);
  EXPECT_EQ("2", Stored("C:\\addprn.ini", "印刷", "印刷日付1"));
  EXPECT_EQ("1", Stored("C:\\addprn.ini", "印刷", "印刷日付2"));
  o.calendarId = kPrnNengou;
  o.dateSourceId = kPrnDateMake;
  SavePrnOptions(o, 0);
  EXPECT_EQ("1", Stored("C:\\addprn.ini", "印刷", "印刷日付1"));
  EXPECT_EQ("2", Stored("C:\\addprn.ini", "印刷", "印刷日付2"));
}

TEST_F(PrnOptions, DateAndAddresseeBoxes) {
  Store("印刷日付3", "1,0,1");
  Store("印刷宛先ﾀｲﾄﾙ", "0,1,0,1");
  Store("印刷備考履歴", "0");
  Store("印刷日付有無", "0,1");
  Store("敬称", "様");
  MituPrnOptions o;
  LoadPrnOptions(&o, 0);
  EXPECT_EQ(1, o.dateUnits[0]);
  EXPECT_EQ(0, o.dateUnits[1]);
  EXPECT_EQ(1, o.dateUnits[2]);
  EXPECT_EQ(0, o.atenaParts[0]);
  EXPECT_EQ(1, o.atenaParts[3]);
  EXPECT_EQ(0, o.bikouHist);
  // One key holds two separate switches: the first number is datePrinted and the second
  // dateUnitSwitch, so 0,1 gives 0 and 1, and 1 and 0 are later saved as 1,0.
  EXPECT_EQ(0, o.datePrinted);
  EXPECT_EQ(1, o.dateUnitSwitch);
  EXPECT_EQ("様", o.keishou);
  o.dateUnits[1] = 1;
  o.atenaParts[0] = 1;
  o.datePrinted = 1;
  o.dateUnitSwitch = 0;
  SavePrnOptions(o, 0);
  EXPECT_EQ("1,1,1", Hist("印刷日付3"));
  // Elements 1 and 2 are not compared after loading, but the saved list shows them: 0,1,0,1 with
  // its first element changed becomes 1,1,0,1.
  EXPECT_EQ("1,1,0,1", Hist("印刷宛先ﾀｲﾄﾙ"));
  EXPECT_EQ("1,0", Hist("印刷日付有無"));
  EXPECT_EQ("様", Hist("敬称"));
}

TEST_F(PrnOptions, ColourSwitchStoredWithTheUserColours) {
  int colours[8] = {1, 2, 3, 4, 5, 6, 7, 1};
  SetUserColorMst(colours);
  SavePrnColourSwitch(0);
  int back[8] = {};
  GetUserColorMst(back);
  EXPECT_EQ(0, back[0]);
  // The switch is entry 0 of the colour list, and saving it must leave the seven user colours
  // behind it as they were. They are all non-zero, so an unread array of zeros could not pass.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(colours[i], back[i]);
  SavePrnColourSwitch(1);
  EXPECT_EQ(1, GetUserColorId(0));
}

TEST_F(PrnOptions, RowCaptionsAndFormsOfTheSuiteReadNotWritten) {
  MituPrnOptions o;
  LoadPrnRowSettings(&o);
  EXPECT_EQ("小  計", o.m_ShoukeiName);
  EXPECT_EQ("累  計", o.m_RuikeiName);
  EXPECT_EQ("中  計", o.m_ChuukeiName);
  EXPECT_EQ("消費税", o.m_TaxName);
  // With nothing stored, every row form is 0, while the captions fall back to their fixed texts,
  // including the two blanks inside them.
  for (int f : {o.m_ShoukeiForm, o.m_RuikeiForm, o.m_ChuukeiForm, o.m_NebikiForm, o.m_TaxForm, o.m_MaekinForm,
                o.m_KeihiForm})
    EXPECT_EQ(0, f);

  SetShoukeiIni("小計A", 1);
  SetRuikeiIni("累計B", 2);
  SetChuukeiIni("中計C", 3);
  SetNebikiIni(4);
  // The third argument is the form, which is why m_TaxForm must read 5. The seven forms get 1 to
  // 7, so two members mixed up would show in the loop below.
  SetTaxIni("税", 10, 5, 1);
  SetMaekinIni(6);
  SetKeihiIni(7);
  LoadPrnRowSettings(&o);
  EXPECT_EQ("小計A", o.m_ShoukeiName);
  EXPECT_EQ("累計B", o.m_RuikeiName);
  EXPECT_EQ("中計C", o.m_ChuukeiName);
  EXPECT_EQ("税", o.m_TaxName);
  const int forms[] = {o.m_ShoukeiForm, o.m_RuikeiForm, o.m_ChuukeiForm, o.m_NebikiForm,
                       o.m_TaxForm,     o.m_MaekinForm, o.m_KeihiForm};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(i + 1, forms[i]) << i;

  // Closing the dialog leaves the suite's own settings alone.
  o.m_ShoukeiName = "X";
  o.m_MaekinForm = 0;
  SavePrnOptions(o, 0);
  MituPrnOptions back;
  // A new object is loaded from the settings, so it shows what is stored and not the changed
  // members of o: the caption is still 小計A and the form still 6.
  LoadPrnRowSettings(&back);
  EXPECT_EQ("小計A", back.m_ShoukeiName);
  EXPECT_EQ(6, back.m_MaekinForm);
}

}  // namespace
