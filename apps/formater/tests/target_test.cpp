// The edit target: when it is complete, the window title it makes and the layout key it
// stands for.
#include <gtest/gtest.h>

#include "edittarget.h"
#include "formaterids.h"

namespace {

// Builds a target from the four command fields, in the order orientation, page, document, type.
// All other fields keep the defaults that StartsAsTheTableSays pins down, so a changed default
// also shifts the expected titles and keys below. -1 means nothing chosen, and a test that needs
// an envelope kind, a side, a group or a detail type sets it on the result.
EditTarget Target(int orient, int page, int doc = -1, int type = -1) {
  EditTarget t;
  t.orientCmd = orient;
  t.pageCmd = page;
  t.docRadio = doc;
  t.typeRadio = type;
  return t;
}

// The -1 fields hold no choice yet, while both sides, the group and the detail type start at 1.
// That is why a fresh target is incomplete, yet its key already has group 1 and detail 1.
TEST(EditTarget, StartsAsTheTableSays) {
  const EditTarget t;
  EXPECT_EQ(t.detailType, 1);
  EXPECT_EQ(t.group, 1);
  EXPECT_EQ(t.pageCmd, -1);
  EXPECT_EQ(t.docRadio, -1);
  EXPECT_EQ(t.toolCmd, -1);
  EXPECT_EQ(t.orientCmd, -1);
  EXPECT_EQ(t.typeRadio, -1);
  EXPECT_EQ(t.hagakiSide, 1);
  EXPECT_EQ(t.fuutouSide, 1);
  EXPECT_EQ(t.fuutouKind, -1);
  EXPECT_EQ(t.showFrames, 0);
  EXPECT_FALSE(IsTargetComplete(t));
}

TEST(EditTarget, CompleteWithOrientationAndPageKind) {
  const int pages[] = {ID_PAGE_HYOUSHI, ID_PAGE_KOUMOKU, ID_PAGE_MEISAI, ID_PAGE_ADRESS,
                       ID_PAGE_FUUTOU,  ID_PAGE_HAGAKI,  ID_PAGE_JOUKEN};
  // These pages need only an orientation. The envelope page passes here with fuutouKind still -1,
  // so completeness does not depend on the envelope kind. The streamed page tells which id failed.
  for (int page : pages) {
    EXPECT_TRUE(IsTargetComplete(Target(ID_ORIENT_YOKO, page))) << page;
    EXPECT_TRUE(IsTargetComplete(Target(ID_ORIENT_TATE, page))) << page;
    EXPECT_FALSE(IsTargetComplete(Target(-1, page))) << page;
  }
  EXPECT_FALSE(IsTargetComplete(Target(ID_ORIENT_TATE, -1)));
  // 鏡 needs the document kind and the type besides.
  EXPECT_FALSE(IsTargetComplete(Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI)));
  // Each of the two radios alone is not enough; only both together complete this page.
  EXPECT_FALSE(IsTargetComplete(Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, IDC_DOC_MITSU)));
  EXPECT_FALSE(IsTargetComplete(Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, -1, IDC_RADIO_1105)));
  EXPECT_TRUE(IsTargetComplete(Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, IDC_DOC_NOUHIN, IDC_RADIO_1106)));
}

// Titles are composed for incomplete targets too: an unset part drops out along with its own
// hyphen, but the hyphen of the part before it stays, as in 鏡-納品-］ with no type. The match is
// exact, including the bracket, which opens half-width normally and full-width after (EX).
TEST(EditTarget, TitleOfEveryPageKind) {
  struct Case {
    EditTarget t;
    const char* group;
    int ex;
    const char* title;
  };
  EditTarget fuutou = Target(ID_ORIENT_TATE, ID_PAGE_FUUTOU);
  fuutou.fuutouKind = 3;
  EditTarget fuutouBack = Target(ID_ORIENT_YOKO, ID_PAGE_FUUTOU);
  fuutouBack.fuutouKind = 14;
  fuutouBack.fuutouSide = 0;
  // Kind 15 is one past the last named kind, so the title keeps 封筒 and the side but has no size
  // between them.
  EditTarget fuutouNone = Target(-1, ID_PAGE_FUUTOU);
  fuutouNone.fuutouKind = 15;
  const Case cases[] = {
      {Target(ID_ORIENT_TATE, ID_PAGE_HYOUSHI), "標準", 0, "形式編集　[標準:縦-表紙］"},
      {Target(ID_ORIENT_YOKO, ID_PAGE_HYOUSHI), "標準", 0, "形式編集　[標準:横-表紙］"},
      {Target(-1, ID_PAGE_HYOUSHI), "標準", 0, "形式編集　[標準:表紙］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, IDC_DOC_MITSU, IDC_RADIO_1105), "G", 0, "形式編集　[G:縦-鏡-見積-タイプＡ］"},
      {Target(ID_ORIENT_YOKO, ID_PAGE_KAGAMI, IDC_DOC_SEIKYUU, IDC_RADIO_1106), "G", 0,
       "形式編集　[G:横-鏡-請求-タイプＢ］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, IDC_DOC_NOUHIN), "G", 0, "形式編集　[G:縦-鏡-納品-］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, -1, IDC_RADIO_1106), "G", 0, "形式編集　[G:縦-鏡-タイプＢ］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI), "G", 0, "形式編集　[G:縦-鏡-］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_KOUMOKU), "G", 0, "形式編集　[G:縦-項目-］"},
      {Target(-1, ID_PAGE_MEISAI), "G", 0, "形式編集　[G:明細-］"},
      // Document kind and type stay in the target and show with any page but the
      // envelope and the address seal.
      {Target(ID_ORIENT_YOKO, ID_PAGE_MEISAI, IDC_DOC_MITSU, IDC_RADIO_1105), "G", 0,
       "形式編集　[G:横-明細-見積-タイプＡ］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_ADRESS, IDC_DOC_MITSU, IDC_RADIO_1105), "G", 0, "形式編集　[G:住所シール］"},
      {Target(-1, ID_PAGE_ADRESS), "G", 0, "形式編集　[G:住所シール］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_HAGAKI), "G", 0, "形式編集　[G:縦-］"},
      {Target(ID_ORIENT_YOKO, ID_PAGE_JOUKEN), "G", 0, "形式編集　[G:横-条件書］"},
      {fuutou, "G", 0, "形式編集　[G:縦-封筒長形３号-表］"},
      {fuutouBack, "G", 0, "形式編集　[G:横-封筒角形８号-裏］"},
      {fuutouNone, "G", 0, "形式編集　[G:封筒-表］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_HYOUSHI), "", 0, "形式編集　[:縦-表紙］"},
      {Target(ID_ORIENT_TATE, ID_PAGE_HYOUSHI), "標準", 1, "形式編集　(EX)［標準:縦-表紙］"},
      {Target(-1, -1), "標準", 0, "形式編集　[標準:］"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeTargetTitle(c.t, c.group, c.ex), c.title) << c.title;
}

// Command ids become small codes: orientation 1 or 2, document 1 to 3, type 1 or 2, with -1
// carried through for what is unset. Group and detail type pass unchanged.
TEST(EditTarget, LayoutKeyOfEveryField) {
  struct Case {
    EditTarget t;
    LayoutKey key;  // group, orientation, page, document, type, detail
  };
  EditTarget detail2 = Target(ID_ORIENT_TATE, ID_PAGE_KOUMOKU);
  detail2.detailType = 2;
  detail2.group = 7;
  // Envelope kind and side fold into the page code. The rows fit 8 + 2 * kind, plus 1 for the
  // back: kind 3 gives 14 and 15, and kind 14 back gives 8 + 28 + 1 = 37.
  EditTarget env3 = Target(ID_ORIENT_TATE, ID_PAGE_FUUTOU);
  env3.fuutouKind = 3;
  EditTarget env3back = env3;
  env3back.fuutouSide = 0;
  EditTarget env14 = env3;
  env14.fuutouKind = 14;
  env14.fuutouSide = 0;
  // Without a kind there is no page code, so the key gets page -1 although the page command is
  // set.
  EditTarget envNone = env3;
  envNone.fuutouKind = -1;
  // Front is 40 and back is 41, just above the envelope codes.
  EditTarget hagakiBack = Target(ID_ORIENT_TATE, ID_PAGE_HAGAKI);
  hagakiBack.hagakiSide = 0;
  EditTarget hagakiOdd = hagakiBack;
  hagakiOdd.hagakiSide = 7;  // any side but 1 is the back
  const Case cases[] = {
      {Target(ID_ORIENT_YOKO, ID_PAGE_HYOUSHI), {1, 1, 1, -1, -1, 1}},
      {Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, IDC_DOC_MITSU, IDC_RADIO_1105), {1, 2, 2, 1, 1, 1}},
      {Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, IDC_DOC_SEIKYUU, IDC_RADIO_1106), {1, 2, 2, 2, 2, 1}},
      {Target(ID_ORIENT_TATE, ID_PAGE_KAGAMI, IDC_DOC_NOUHIN, IDC_RADIO_1106), {1, 2, 2, 3, 2, 1}},
      {detail2, {7, 2, 3, -1, -1, 2}},
      {Target(ID_ORIENT_YOKO, ID_PAGE_MEISAI), {1, 1, 4, -1, -1, 1}},
      {Target(ID_ORIENT_TATE, ID_PAGE_ADRESS), {1, 2, 5, -1, -1, 1}},
      {Target(ID_ORIENT_TATE, ID_PAGE_JOUKEN), {1, 2, 6, -1, -1, 1}},
      {env3, {1, 2, 14, -1, -1, 1}},
      {env3back, {1, 2, 15, -1, -1, 1}},
      {env14, {1, 2, 37, -1, -1, 1}},
      {envNone, {1, 2, -1, -1, -1, 1}},
      {Target(ID_ORIENT_TATE, ID_PAGE_HAGAKI), {1, 2, 40, -1, -1, 1}},
      {hagakiBack, {1, 2, 41, -1, -1, 1}},
      {hagakiOdd, {1, 2, 41, -1, -1, 1}},
      {Target(-1, -1), {1, -1, -1, -1, -1, 1}},
  };
  for (const Case& c : cases) {
    const LayoutKey k = ToLayoutKey(c.t);
    // The key is printed field by field, in the order of the table, so a failure can be compared
    // with its row.
    EXPECT_EQ(k, c.key) << "page " << c.t.pageCmd << ": " << k.group << "," << k.orientation << "," << k.page << ","
                        << k.docKind << "," << k.type << "," << k.detail;
  }
}

// Samples both ends of the range, 1 and 14, and the step from 長形 to 角形 names. Outside it the name
// must be an empty string and not null, since EXPECT_STREQ treats the two as different.
TEST(EditTarget, EnvelopeKindNames) {
  EXPECT_STREQ(FuutouKindName(1), "長形１号");
  EXPECT_STREQ(FuutouKindName(4), "長形４０号");
  EXPECT_STREQ(FuutouKindName(6), "角形０号");
  EXPECT_STREQ(FuutouKindName(14), "角形８号");
  EXPECT_STREQ(FuutouKindName(0), "");
  EXPECT_STREQ(FuutouKindName(15), "");
}

}  // namespace
