// varo3.ini, addprn.ini and the keys of varo4.ini that the cabinet reads.
#include <gtest/gtest.h>

#include "tirnel3/testing/installation.h"
#include "adressvariant.h"
#include "plat/files.h"
#include "varo3ini.h"

// Checks the settings accessors against ini files in the test installation, either by setting a
// value and reading it back or by putting file text in place and reading that. SetUp points the
// accessors at the start folder before each test, and V3() gives the raw varo3.ini there for
// checks on what was written. The last test moves the settings folder and uses the address
// printing's accessors alongside varo3's own.
class Varo3IniTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    SetVaro3IniFolder(kStart);
  }
  std::string V3() { return Get("C:\\ULDRA\\start\\varo3.ini"); }
};

// The defaults and the check that no varo3.ini exists come before the first write, which shows
// that reading alone creates no file.
TEST_F(Varo3IniTest, FreshInstallationReopensNothing) {
  EXPECT_EQ(ReadLastYearV3(), -1);
  EXPECT_EQ(ReadLastGroupV3(), 0);
  EXPECT_EQ(ReadLastTanV3(), -1);
  char face[64];
  EXPECT_STREQ(GetFontV3(face), "ＭＳ ゴシック");
  EXPECT_FALSE(Has("C:\\ULDRA\\start\\varo3.ini"));
  WriteLastYearV3(6);
  WriteLastGroupV3(12);
  SetFontV3("ＭＳ 明朝");
  EXPECT_EQ(ReadLastYearV3(), 6);
  EXPECT_EQ(ReadLastGroupV3(), 12);
  EXPECT_STREQ(GetFontV3(face), "ＭＳ 明朝");
  EXPECT_NE(V3().find("[HISTORY]\r\n"), std::string::npos);
  EXPECT_NE(V3().find("年=6\r\n"), std::string::npos);
}

TEST_F(Varo3IniTest, EnclosureTextsByKind) {
  struct Case {
    const char* stored;
    int on, kind;
    const char* text;
  } cases[] = {
      {nullptr, 1, 0, "見積書在中"},
      {"1,3", 1, 3, ""},
      {"0,5", 0, 5, "請求書在中"},
      {"1,6", 1, 6, "納品書在中"},
      {"1,-2", 1, -2, ""},
  };
  for (const Case& c : cases) {
    // The row without a stored value gets an empty file, so it expects the defaults: on 1, kind 0.
    Put("C:\\ULDRA\\start\\varo3.ini",
        c.stored ? std::string("[HISTORY]\r\n印刷在中=") + c.stored + "\r\n" : std::string());
    // No row expects -9 or "x", so an output left unset fails the comparison.
    int on = -9, kind = -9;
    char text[100] = "x";
    GetPrnZaichuuV3(&on, &kind, text);
    EXPECT_EQ(on, c.on) << c.stored;
    EXPECT_EQ(kind, c.kind) << c.stored;
    EXPECT_STREQ(text, c.text) << c.stored;
  }
  // Kind 3 gave an empty text above; here its own key, the kind's number after 印刷在中, supplies one.
  Put("C:\\ULDRA\\start\\varo3.ini", "[HISTORY]\r\n印刷在中3=特別在中\r\n印刷在中2=保存済\r\n");
  char t[20];
  EXPECT_STREQ(GetZaichuuTextV3(3, t), "特別在中");
  // Off: only "on,kind" is written; kind 2's stored text stays.
  SetPrnZaichuuV3(0, 2, "新しい");
  int on, kind;
  char text[100];
  GetPrnZaichuuV3(&on, &kind, text);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(kind, 2);
  EXPECT_STREQ(text, "保存済");
  EXPECT_NE(V3().find("印刷在中=0,2\r\n"), std::string::npos);
  // With on = 1 the text is stored as well and replaces 保存済.
  SetPrnZaichuuV3(1, 2, "新しい");
  EXPECT_STREQ(GetZaichuuTextV3(2, t), "新しい");
}

TEST_F(Varo3IniTest, ListsAndOtherFiles) {
  int a = -1, b = -1, c = -1;
  GetMituNarabeV3(&a, &b, &c);
  EXPECT_EQ(a + b + c, 0);
  SetMituNarabeV3(2, 1, 3);
  GetMituNarabeV3(&a, &b, &c);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{2, 1, 3}));
  GetKoumokuMstSelV3(&a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  SetTankaKindV3(3, 4);
  GetTankaKindV3(&a, &b);
  // One number checks both values and their order: 3 * 10 + 4 is 34, swapped it would be 43.
  EXPECT_EQ(a * 10 + b, 34);
  EXPECT_EQ(GetIchiranV3(2), 1);
  SetIchiranV3(2, 0);
  EXPECT_EQ(GetIchiranV3(2), 0);
  EXPECT_EQ(GetPrnDate1V3(), 1);
  SetFuutouChuuiV3(1);
  EXPECT_EQ(GetFuutouChuuiV3(), 1);
  EXPECT_NE(Get("C:\\ULDRA\\start\\addprn.ini").find("[封筒]\r\n注意=1"), std::string::npos);
  // A value that is not a number, 初期拾数=x, reads as 0.
  Put("C:\\ULDRA\\start\\varo4.ini", "[HISTORY]\r\n初期補給率=15\r\n初期拾数=x\r\n");
  EXPECT_EQ(GetInitHokyuurituV3(), 15);
  EXPECT_EQ(GetInitHiroiV3(), 0);
}

// The address printing reads and writes the cabinet's addprn.ini through varo3's own
// accessors, wherever varo3 keeps its settings files.
TEST_F(Varo3IniTest, AddressPrintingUsesTheCabinetAccessors) {
  plat::MakeDirs("C:\\ULDRA\\V3\\");
  SetVaro3IniFolder("C:\\ULDRA\\V3\\");
  const addressprint::AdressVariant& v = Varo3AdressVariant();
  SetYoushiSounyuuV3(1);
  // One setting goes from varo3's setter to the variant's getter, the next the opposite way.
  EXPECT_EQ(1, addressprint::VariantYoushiSounyuu(v));
  addressprint::VariantSetFuutouChuui(v, 1);
  EXPECT_EQ(1, GetFuutouChuuiV3());
  EXPECT_TRUE(Has("C:\\ULDRA\\V3\\addprn.ini"));
  EXPECT_FALSE(Has("C:\\ULDRA\\start\\addprn.ini"));
  EXPECT_EQ(5234, v.idTate);
}
