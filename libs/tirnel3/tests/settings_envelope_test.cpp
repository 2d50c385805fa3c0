// Envelopes: the page codes and names from which fuutou.ini keys are built, fuutou.ini
// beside pirsel1.ini, the glue flaps and the address seals.
#include <cstring>
#include <string>

#include "settings_fixture.h"

namespace {

class EnvelopeTest : public SettingsTest {};

TEST_F(EnvelopeTest, PageCodesName) {
  const char* names[] = {"長1", "長2", "長3", "長40", "長4", "角0", "角1",
                         "角2", "角3", "角4", "角5",  "角6", "角7", "角8"};
  // Each kind owns two codes in a row from 10 on: k = 3 has 16 and 17, and the last kind, k = 13,
  // has 36 and 37.
  for (int k = 0; k < FUUTOU_KIND_COUNT; ++k) {
    EXPECT_STREQ(kFuutouKinds[k].name, names[k]);
    EXPECT_EQ(kFuutouKinds[k].firstPageCode, 10 + 2 * k);
    EXPECT_STREQ(FuutouNameOfPageCode(10 + 2 * k), names[k]);
    EXPECT_STREQ(FuutouNameOfPageCode(11 + 2 * k), names[k]);
  }
  // Codes outside 10 to 37 fall back to the first kind; 38 is the first one past the end.
  for (int code : {-1, 0, 5, 9, 38, 100}) EXPECT_STREQ(FuutouNameOfPageCode(code), "長1") << code;
  char key[16];
  // Direction 1 gives 縦, while 2 and also 0 give 横. Code 16 is kind (16 - 10) / 2 = 3, hence 長40.
  EXPECT_STREQ(FuutouKeyOf(1, 36, key), "角8縦");
  EXPECT_STREQ(FuutouKeyOf(1, 37, key), "角8縦");
  EXPECT_STREQ(FuutouKeyOf(2, 16, key), "長40横");
  EXPECT_STREQ(FuutouKeyOf(0, 5, key), "長1横");
  EXPECT_STREQ(FuutouKeyOf(1, 5, key), "長1縦");
}

// Codes 14 and 15 are both 長3, so a value written with one is read with the other. The paper size
// has a single key for all envelopes.
TEST_F(EnvelopeTest, FuutouIniLivesBesidePirsel1) {
  const int xy[2] = {12, -4};
  SetFuutouMergenIni(1, 14, xy);
  SetFuutouMergenTypeIni(1, 15, 0);
  SetFuutouMergenPrnPosIni(2, 14, 3);
  SetFuutouMergenInsPosIni(2, 15, 2);
  SetFuutouPaperSizeIni(1);
  EXPECT_FALSE(Has(kIni));
  const std::string f = Get(kFuutou);
  EXPECT_NE(f.find("[印刷ﾏｰｼﾞﾝ]\r\n長3縦=12,-4\r\n"), std::string::npos) << f;
  EXPECT_NE(f.find("[印刷ﾏｰｼﾞﾝﾀｲﾌﾟ]\r\n長3縦=0\r\n"), std::string::npos) << f;
  EXPECT_NE(f.find("[印刷位置]\r\n長3横=3\r\n"), std::string::npos) << f;
  EXPECT_NE(f.find("[印刷挿入]\r\n長3横=2\r\n"), std::string::npos) << f;
  EXPECT_NE(f.find("[印刷用紙ｻｲｽﾞ]\r\n全て=1\r\n"), std::string::npos) << f;

  // -9 is neither a default nor a stored value, so an output left unset would show.
  int back[2] = {-9, -9};
  GetFuutouMergenIni(1, 15, back);
  EXPECT_EQ(back[0], 12);
  EXPECT_EQ(back[1], -4);
  GetFuutouMergenIni(2, 15, back);  // the other direction has its own key
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], 0);
  EXPECT_EQ(GetFuutouMergenTypeIni(1, 14), 0);
  EXPECT_EQ(GetFuutouMergenTypeIni(2, 14), 1);
  // Directions 0 and 3 share the 横 key written with direction 2.
  EXPECT_EQ(GetFuutouMergenPrnPosIni(0, 15), 3);
  EXPECT_EQ(GetFuutouMergenInsPosIni(3, 14), 2);
  EXPECT_EQ(GetFuutouPaperSizeIni(), 1);
}

TEST_F(EnvelopeTest, NorisiroWriteThenRead) {
  EXPECT_NE(SetPrnFuutouNorisiroIni("長40", 300), 0);
  EXPECT_EQ(Ini(), OneKey("封筒のりしろ", "長40", "300"));
  EXPECT_EQ(GetPrnFuutouNorisiroIni("長40"), 300);
  // Not stored, so the default comes back; the key 長40 is not taken for 長4.
  EXPECT_EQ(GetPrnFuutouNorisiroIni("長4"), 260);
  // An empty name is refused with 0, where a successful write gives nonzero.
  EXPECT_EQ(SetPrnFuutouNorisiroIni("", 1), 0);
}

TEST_F(EnvelopeTest, AddressSeals) {
  int w, h, l, s, t;
  EXPECT_EQ(GetAdressSheetAttrIni(2, &w, &h, &l, &s, &t), 5);
  EXPECT_EQ(w, 840);
  EXPECT_EQ(h, 420);
  EXPECT_EQ(l, 200);
  EXPECT_EQ(s, 1060);
  EXPECT_EQ(t, 230);
  PutIni("[住所ｼｰﾙ]\r\n属性1=800,350\r\n");
  // The result is the number of fields found. Once the key exists, missing fields read 0 and no
  // longer their defaults.
  EXPECT_EQ(GetAdressSheetAttrIni(1, &w, &h, &l, &s, &t), 2);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 350);
  EXPECT_EQ(l, 0);
  // Seal 2 has no key in this file, so its five defaults still apply.
  EXPECT_EQ(GetAdressSheetAttrIni(2, &w, &h, &l, &s, &t), 5);
  EXPECT_EQ(w, 840);
}

}  // namespace
