// Own-company texts and footer, on pirsel1.ini and on another file.
#include <cstring>
#include <string>

#include "settings_fixture.h"

namespace {

// Stores the company's own texts, the footer texts and their print attributes, and reads them
// back. The set number picks the section: set 1 uses the plain name, and higher sets add their
// number to it. The plain functions work on pirsel1.ini, while those with a leading underscore
// take the file as their last argument.
class CompanyTest : public SettingsTest {};

TEST_F(CompanyTest, SetsLiveInTheirSections) {
  SetJishaInfoIni(3, "株式会社ウルドラ", 2);
  SetJishaInfoIni(0, "本社", 1);
  SetFooterInfoIni("以上", 1);
  SetFooterInfoIni("末尾", 3);
  const std::string ini = Ini();
  // Searches for a section with its first key and does not compare the whole file, so the order of
  // the sections does not matter here.
  EXPECT_NE(ini.find("[自社情報2]\r\n3=株式会社ウルドラ\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[自社情報]\r\n0=本社\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[ﾌｯﾀｰ情報]\r\n1=以上\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[ﾌｯﾀｰ情報3]\r\n1=末尾\r\n"), std::string::npos) << ini;
  char b[100];
  EXPECT_STREQ(GetJishaInfoIni(3, b, 2), "株式会社ウルドラ");
  // Item 3 was stored in set 2 alone, so set 1 gives an empty text.
  EXPECT_STREQ(GetJishaInfoIni(3, b, 1), "");
  EXPECT_STREQ(GetJishaInfoIni(0, b, 1), "本社");
  EXPECT_STREQ(GetFooterInfoIni(b, 1), "以上");
  EXPECT_STREQ(GetFooterInfoIni(b, 3), "末尾");
  EXPECT_STREQ(GetFooterInfoIni(b, 2), "");
}

TEST_F(CompanyTest, AttributesAreWrittenWithTheFace) {
  SetJishaInfoAttrIni(4, 10, 20, 300, 40, 2, 1, 3, "ＭＳ 明朝");
  EXPECT_EQ(Ini(), OneKey("自社情報", "属性4", "10,20,300,40,2,1,3,ＭＳ 明朝"));
  int v[7];
  char face[64];
  GetJishaInfoAttrIni(4, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  EXPECT_EQ(v[0], 10);
  EXPECT_EQ(v[2], 300);
  EXPECT_EQ(v[6], 3);
  EXPECT_STREQ(face, "ＭＳ 明朝");
  // Ini() is compared with a file of exactly one key, so the company entry must be gone first.
  RemoveIni();
  // A null face is written as an empty eighth field, which leaves the comma at the end of the
  // line.
  SetFooterInfoAttrIni(1, 2, 3, 4, 5, 0, 0, nullptr);
  EXPECT_EQ(Ini(), OneKey("ﾌｯﾀｰ情報", "属性", "1,2,3,4,5,0,0,"));
  GetFooterInfoAttrIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  // face still held the name from the read above, so the getter must clear it.
  EXPECT_STREQ(face, "");
  EXPECT_EQ(v[4], 5);
}

TEST_F(CompanyTest, UnderscoreFunctionsUseTheGivenFile) {
  const char* jisha = "C:\\ULDRA\\start\\jisha.ini";
  _SetJishaInfoIni(1, "支店", 1, jisha);
  _SetFooterInfoIni("脚注", 2, jisha);
  _SetJishaInfoAttrIni(10, 1, 2, 3, 4, 1, 2, 0, "X", jisha);
  _SetFooterInfoAttrIni(5, 6, 7, 8, 3, 9, 1, "Face", jisha);
  EXPECT_FALSE(Has(kIni));
  char b[100];
  EXPECT_STREQ(_GetJishaInfoIni(1, b, 1, jisha), "支店");
  EXPECT_STREQ(_GetFooterInfoIni(b, 2, jisha), "脚注");
  int v[7];
  char face[64];
  _GetJishaInfoAttrIni(10, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face, jisha);
  // The sixth number is 2, and the getter then gives this face in place of the stored "X".
  EXPECT_STREQ(face, "ＭＳ ゴシック");
  _GetFooterInfoAttrIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face, jisha);
  EXPECT_STREQ(face, "Face");
  EXPECT_EQ(v[5], 9);
  // b held the footer text before this call, so the empty result is really written.
  EXPECT_STREQ(GetJishaInfoIni(1, b, 1), "");  // pirsel1.ini is untouched
}

}  // namespace
