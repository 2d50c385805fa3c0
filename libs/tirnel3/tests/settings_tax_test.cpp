// Tax and total-row settings.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace {

// Checks the tax settings and the caption and form of the total rows. The tax tests work on
// section TAX, where a setter call may change some keys and leave others. The total-row tests loop
// over Rows(), which binds each section to its getter, setter and default caption and says whether
// a form of 0 is replaced by the one of SHOUKEI. Whole file texts are compared, so the order in
// which keys are written matters too.
class TaxTest : public SettingsTest {};

TEST_F(TaxTest, TaxDefaults) {
  char name[100];
  int rate = -9, form = -9, disp = -9;
  EXPECT_EQ(GetTaxIni(name, &rate, &form, &disp), 0);
  EXPECT_STREQ(name, "消費税");
  EXPECT_EQ(rate, 5);
  EXPECT_EQ(form, 0);
  EXPECT_EQ(disp, 0);
  CString inside;
  GetInsideTaxNameIni(&inside);
  EXPECT_EQ(inside.str(), "内税");
}

TEST_F(TaxTest, SetTaxLeavesNullAndMinusOneUntouched) {
  // With every argument saying "leave alone", not even an empty file may appear.
  SetTaxIni(nullptr, -1, -1, -1);
  EXPECT_FALSE(Has(kIni));
  SetTaxIni("税", 10, 3, 1);
  EXPECT_EQ(Ini(), "[TAX]\r\nNAME=税\r\nRITU=10\r\nFORM=3\r\nDISP=1\r\n");
  SetTaxIni(nullptr, 8, -1, -1);
  EXPECT_EQ(Ini(), "[TAX]\r\nNAME=税\r\nRITU=8\r\nFORM=3\r\nDISP=1\r\n");
  char name[100];
  int rate, form, disp;
  // The result follows DISP and not FORM: it is 1 here while the form is 3.
  EXPECT_EQ(GetTaxIni(name, &rate, &form, &disp), 1);
  EXPECT_STREQ(name, "税");
  EXPECT_EQ(rate, 8);
  EXPECT_EQ(form, 3);
}

TEST_F(TaxTest, StoredTaxValues) {
  // The caption of 120 characters is cut to 99, which with the terminator just fills the caller's
  // buffer.
  PutIni("[TAX]\r\nRITU=10%\r\nFORM=x\r\nDISP=1\r\nNAME=" + std::string(120, 'n') + "\r\n");
  char name[100];
  int rate, form, disp;
  EXPECT_EQ(GetTaxIni(name, &rate, &form, &disp), 1);
  EXPECT_EQ(std::string(name), std::string(99, 'n'));
  EXPECT_EQ(rate, 10);
  EXPECT_EQ(form, 0);
}

struct Row {
  const char* section;
  std::function<int(char*, int*)> get;
  std::function<int(const char*, int)> set;
  const char* defName;
  // True when a form of 0 is read as the form of SHOUKEI.
  bool fallback;
};

std::vector<Row> Rows() {
  return {
      {"SHOUKEI", GetShoukeiIni, SetShoukeiIni, "小  計", false},
      {"AREASHOUKEI", GetAreaShoukeiIni, SetAreaShoukeiIni, "小  計", false},
      {"GOUKEI", GetGoukeiIni, SetGoukeiIni, "合  計", true},
      {"RUIKEI", GetRuikeiIni, SetRuikeiIni, "累  計", true},
      {"CHUUKEI", GetChuukeiIni, SetChuukeiIni, "中  計", true},
  };
}

TEST_F(TaxTest, TotalRowDefaults) {
  for (const auto& r : Rows()) {
    char name[100];
    int form = -9;
    EXPECT_EQ(r.get(name, &form), 0) << r.section;
    EXPECT_STREQ(name, r.defName) << r.section;
    EXPECT_EQ(form, 0) << r.section;
  }
}

TEST_F(TaxTest, FormZeroFallsBackToShoukeiWhereThePartsSaySo) {
  for (const auto& r : Rows()) {
    // SHOUKEI is the source of the fallback, so it has nothing to fall back to.
    if (std::string(r.section) == "SHOUKEI") continue;
    PutIni("[SHOUKEI]\r\nNAME=小計X\r\nFORM=2\r\n[" + std::string(r.section) + "]\r\nFORM=0\r\n");
    char name[100];
    int form = -9;
    // With 2 stored for SHOUKEI, GOUKEI turns its own 0 into 2, while AREASHOUKEI keeps 0.
    const int want = r.fallback ? 2 : 0;
    EXPECT_EQ(r.get(name, &form), want) << r.section;
    EXPECT_EQ(form, want) << r.section;
    EXPECT_STREQ(name, r.defName) << r.section;  // the caption stays the row's own
    // A form other than 0 wins over SHOUKEI, so 5 comes back and not 2.
    PutIni("[SHOUKEI]\r\nFORM=2\r\n[" + std::string(r.section) + "]\r\nFORM=5\r\n");
    EXPECT_EQ(r.get(name, &form), 5) << r.section;
  }
}

TEST_F(TaxTest, TotalRowWriteThenRead) {
  for (const auto& r : Rows()) {
    RemoveIni();
    EXPECT_NE(r.set("計", 7), 0) << r.section;
    EXPECT_EQ(Ini(), "[" + std::string(r.section) + "]\r\nNAME=計\r\nFORM=7\r\n");
    char name[100];
    int form;
    EXPECT_EQ(r.get(name, &form), 7);
    EXPECT_STREQ(name, "計");
  }
}

TEST_F(TaxTest, InsideTaxNameAndMode) {
  EXPECT_NE(SetInsideTaxNameIni("税込"), 0);
  EXPECT_EQ(Ini(), OneKey("TAX", "内税名", "税込"));
  CString s;
  EXPECT_EQ(GetInsideTaxNameIni(&s)->str(), "税込");
  RemoveIni();
  // The seven numbers share one key, joined by commas in argument order.
  EXPECT_NE(SetTaxModeIni(1, 1, 0, 0, 2, 3, 1), 0);
  EXPECT_EQ(Ini(), OneKey("TAX", "MODE", "1,1,0,0,2,3,1"));
}

}  // namespace
