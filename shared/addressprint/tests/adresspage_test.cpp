// One address page drawn on the recording device, keyword by keyword: filled positions of
// a 14- and a 12-label sheet, pictures with and without the own company's main set, memo
// numbers, address parts, TEL or FAX, the 在中 stamp, and the single-sheet ledger
// program's page (no number, amount or titles; the honorific put on when drawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "addressprint/dialogs.h"
#include "demohost.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/testing/installation.h"

namespace ap = addressprint;

namespace {

class AdressPageTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    plat::MakeDirs("C:\\ULDRA\\LAYOUT\\");
    GetUserColorMst(nullptr);
    dc_ = plat::CreateRecordingDC(1200, 1600, 96, false);
  }
  void TearDown() override {
    DeleteDC(dc_);
    InstallationTest::TearDown();
  }
  static LytContent Content(const char* key, double x = 10, double y = 10, int option = 0, const char* text = "") {
    return ap::CAdressHostDlg::FixtureContent(key, x, y, option, text);
  }
  static void Layout(ap::CAdressDlgBase& d, const std::vector<LytContent>& contents) {
    d.contentCount = 0;
    for (const LytContent& c : contents) d.contents[d.contentCount++] = c;
  }
  // Draws the page of a 1000 x 1400 page rectangle and returns the texts drawn.
  std::vector<std::string> Draw(ap::CAdressDlgBase& d) {
    plat::StartRecording(dc_);
    plat::ClearRecordedCalls(dc_);
    d.m_PageRect = RECT{0, 0, 1000, 1400};
    double r[4];
    RectToDblRect(&d.m_PageRect, r);
    d.SetDrawMode(1);
    d.SetPaperRect(r, 1, nullptr, nullptr);
    d.DrawAdressPage(CDC::FromHandle(dc_), 0, 0, POINT{0, 0}, 1);
    std::vector<std::string> texts;
    for (const plat::GdiCall& c : plat::RecordedCalls(dc_))
      if (!c.text.empty()) texts.push_back(c.text);
    return texts;
  }
  int Count(const char* name) { return (int)plat::RecordedCalls(dc_, name).size(); }
  static bool Has(const std::vector<std::string>& texts, const std::string& t) {
    for (const std::string& s : texts)
      if (s.find(t) != std::string::npos) return true;
    return false;
  }
  HDC dc_ = nullptr;
};

TEST_F(AdressPageTest, FilledPositionsOfBothSheets) {
  for (int sheet : {1, 2}) {
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_SheetType = sheet;
    d.FillFixture();  // positions 0 and 5
    Layout(d, {Content("@TORIHIKISAKI"), Content("@MAIL", 10, 40)});
    const std::vector<std::string> texts = Draw(d);
    SCOPED_TRACE(sheet);
    // Every label's outline, the two addresses and nothing of the empty positions.
    EXPECT_EQ(sheet == 1 ? 14 : 12, Count("RoundRect"));
    ASSERT_EQ(4u, texts.size());
    EXPECT_TRUE(Has(texts, "山田設備工業"));
    EXPECT_TRUE(Has(texts, "東邦空調サービス"));
    // Position 5 is the right label of the third row: right of the first name and lower.
    const std::vector<plat::GdiCall> calls = plat::RecordedCalls(dc_);
    long x0 = -1, y0 = -1, x5 = -1, y5 = -1;
    for (const plat::GdiCall& c : calls) {
      if (c.text.empty() || c.args.size() < 2) continue;
      if (c.text.find("山田") != std::string::npos) x0 = c.args[0], y0 = c.args[1];
      if (c.text.find("東邦") != std::string::npos) x5 = c.args[0], y5 = c.args[1];
    }
    EXPECT_GT(x5, x0 + 300);
    EXPECT_GT(y5, y0 + 200);
  }
  // A position outside a 12-label sheet is never filled.
  ap::CAdressHostDlg d(ap::Varo3Variant());
  d.m_SheetType = 2;
  EXPECT_FALSE(d.FillLabel(12, ap::CAdressHostDlg::FixtureAddress(0)));
  EXPECT_FALSE(d.FillLabel(-1, ap::CAdressHostDlg::FixtureAddress(0)));
  EXPECT_TRUE(d.FillLabel(11, ap::CAdressHostDlg::FixtureAddress(0)));
}

TEST_F(AdressPageTest, PicturesFollowTheOwnCompanyMainSet) {
  const std::string bmp = ap::FuutouPositionPicture(147);
  ASSERT_TRUE(plat::WriteWholeFile("C:\\ULDRA\\LAYOUT\\LOGO.BMP", bmp));
  ASSERT_TRUE(plat::WriteWholeFile("C:\\ULDRA\\LAYOUT\\MAP.BMP", bmp));
  ap::CAdressHostDlg d(ap::Varo3Variant());
  d.m_Kind = ap::kKindFuutou;
  d.m_FuutouKind = 3;
  d.FillFixture();
  Layout(d, {Content("PICT", 10, 10, 0, "logo.bmp"), Content("PICT", 50, 50, 0, "MAP.BMP")});
  d.m_JishaMain = 1;
  Draw(d);
  const int both = Count("StretchDIBits") + Count("StretchBlt") + Count("BitBlt");
  d.m_JishaMain = 0;
  Draw(d);
  const int one = Count("StretchDIBits") + Count("StretchBlt") + Count("BitBlt");
  EXPECT_GT(one, 0);
  EXPECT_EQ(both, 2 * one);
}

// The own-company block is read once for a page: every label of the page shows it, and a
// change of the settings between two pages shows on the next one.
TEST_F(AdressPageTest, CompanyBlockFollowsTheSettingsFromPageToPage) {
  ap::CAdressHostDlg d(ap::Varo3Variant());
  d.m_JishaMain = 1;
  d.FillFixture();  // positions 0 and 5
  Layout(d, {Content("@ADD3")});
  SetJishaInfoIni(0, "旧社名工業", 1);
  std::vector<std::string> texts = Draw(d);
  EXPECT_EQ(2, (int)std::count(texts.begin(), texts.end(), std::string("旧社名工業")));
  SetJishaInfoIni(0, "新社名工業", 1);
  texts = Draw(d);
  EXPECT_EQ(2, (int)std::count(texts.begin(), texts.end(), std::string("新社名工業")));
  EXPECT_FALSE(Has(texts, "旧社名"));
  // The second set on the next page.
  SetJishaInfoIni(0, "第二社名", 2);
  d.m_JishaMain = 0;
  texts = Draw(d);
  EXPECT_TRUE(Has(texts, "第二社名"));
  EXPECT_FALSE(Has(texts, "新社名"));
}

TEST_F(AdressPageTest, KeywordsOfOneAddress) {
  ap::CAdressHostDlg d(ap::Varo3Variant());
  d.m_Kind = ap::kKindFuutou;
  d.m_FuutouKind = 3;
  d.FillFixture();
  for (int i = 0; i < 4; ++i) d.m_Memo[i] = "MEMO" + std::to_string(i + 1);
  struct Case {
    LytContent content;
    std::vector<std::string> drawn, notDrawn;
  };
  const Case cases[] = {
      {Content("@MEMO", 10, 10, 0), {"MEMO1"}, {}},
      {Content("@MEMO", 10, 10, 5), {"MEMO1"}, {}},
      {Content("@MEMO", 10, 10, 6), {"MEMO1"}, {}},
      {Content("@MEMO", 10, 10, 7), {"MEMO1"}, {}},
      {Content("@MEMO", 10, 10, 3), {"MEMO3"}, {"MEMO1"}},
      {Content("@MEMO", 10, 10, 12), {"MEMO4"}, {}},  // 12 & 7 = 4
      {Content("@ADD1", 10, 10, 5), {"東京都丸の内"}, {"千代田区"}},
      {Content("@ADD1", 10, 10, 31), {"東京都千代田区丸の内3丁目3番中央ビル３階"}, {}},
      {Content("@TELFAX", 10, 10, 0), {"03-1234-5678"}, {"03-1234-5679"}},
      {Content("@TELFAX", 10, 10, 1), {"03-1234-5679"}, {"03-1234-5678"}},
      {Content("@NO", 10, 10, 0, "No."), {"No.M-103"}, {}},
      {Content("STATIC", 10, 10, 0, "御中"), {"御中"}, {}},
      {Content("STATIC", 10, 10, 1, "御中"), {}, {"御中"}},
      {Content("@BUSHO"), {"工務部"}, {}},
  };
  for (const Case& c : cases) {
    Layout(d, {c.content});
    const std::vector<std::string> texts = Draw(d);
    SCOPED_TRACE(testing::Message() << (const char*)c.content.key << " option " << c.content.option);
    for (const std::string& t : c.drawn) EXPECT_TRUE(Has(texts, t)) << t;
    for (const std::string& t : c.notDrawn) EXPECT_FALSE(Has(texts, t)) << t;
  }
  // An empty memo draws nothing.
  d.m_Memo[0].clear();
  Layout(d, {Content("@MEMO", 10, 10, 0)});
  EXPECT_TRUE(Draw(d).empty());
}

TEST_F(AdressPageTest, StampFramedOrNot) {
  ap::CAdressHostDlg d(ap::Varo3Variant());
  d.m_Kind = ap::kKindHagaki;
  d.FillFixture();
  Layout(d, {Content("STATIC3", 60, 80)});
  d.m_ZaichuuText = "見積書在中";
  d.m_ZaichuuOn = 0;
  EXPECT_FALSE(Has(Draw(d), "見積書在中"));
  d.m_ZaichuuOn = 1;
  d.m_ZaichuuFramed = 0;
  EXPECT_TRUE(Has(Draw(d), "見積書在中"));
  const int plain = Count("Rectangle") + Count("Polyline") + Count("LineTo");
  d.m_ZaichuuFramed = 1;
  EXPECT_TRUE(Has(Draw(d), "見積書在中"));
  const int framed = Count("Rectangle") + Count("Polyline") + Count("LineTo");
  EXPECT_GT(framed, plain);
}

// The postal code is drawn whole: in a box too narrow for it at the content's size, at a
// smaller size that fits.
TEST_F(AdressPageTest, APostalCodeIsNeverCut) {
  ap::CAdressHostDlg d(ap::Varo3Variant());
  d.m_Kind = ap::kKindHagaki;
  d.FillFixture();
  const std::string code = d.m_Single[ap::kTextPost];
  ASSERT_EQ(code.size(), 8u);
  for (double width : {40.0, 6.0, 3.0}) {
    SCOPED_TRACE(width);
    LytContent c = Content("@MAIL", 10, 10);
    c.width = width;
    Layout(d, {c});
    Draw(d);
    int seen = 0;
    for (const plat::GdiCall& call : plat::RecordedCalls(dc_)) {
      if (call.text.empty()) continue;
      ++seen;
      EXPECT_EQ(call.text, code);
      HFONT f = CreateFontIndirect(&call.font);
      HGDIOBJ old = SelectObject(dc_, f);
      SIZE ext{};
      GetTextExtentPoint32(dc_, code.c_str(), (int)code.size(), &ext);
      SelectObject(dc_, old);
      DeleteObject(f);
      // The call's rectangle is the content's box: the text fits inside it.
      ASSERT_EQ(call.name, "DrawText");
      ASSERT_GE(call.args.size(), 4u);
      EXPECT_LE(ext.cx, call.args[2] - call.args[0] + 1) << call.ToString();
    }
    EXPECT_EQ(seen, 1);
  }
}

TEST_F(AdressPageTest, LedgerProgramPage) {
  const std::vector<LytContent> layout = {
      Content("@TORIHIKISAKI"), Content("@NO", 10, 20, 0, "No."), Content("@KINGAKU", 10, 30, 0, "金額"),
      Content("@KOUJIMEI", 10, 40, 0, "工事名"), Content("@KENMEI", 10, 50, 0, "件名"), Content("@DATE", 10, 60)};
  // The same texts in both programs: varo3 draws them all, VARO5 only the name.
  ap::CAdressHostDlg v3(ap::Varo3Variant()), v5(ap::Varo5Variant());
  for (ap::CAdressHostDlg* d : {&v3, &v5}) {
    d->m_Kind = ap::kKindSeal;
    d->ResetLabels();
    ap::AdressSlotTexts all = ap::CAdressHostDlg::FixtureAddress(0);
    d->m_LabelState[0] = ap::kLabelFilled;  // as a program that put all fifteen there
    d->m_Labels[0] = all;
    d->m_Honorific = 2;
    Layout(*d, layout);
  }
  const std::vector<std::string> t3 = Draw(v3);
  EXPECT_TRUE(Has(t3, "M-101"));
  EXPECT_TRUE(Has(t3, "1,234,567"));
  EXPECT_TRUE(Has(t3, "本社ビル空調設備工事"));
  EXPECT_TRUE(Has(t3, "空調更新"));
  EXPECT_TRUE(Has(t3, "令和"));
  EXPECT_FALSE(Has(t3, "山田設備工業 様"));
  const std::vector<std::string> t5 = Draw(v5);
  for (const char* gone : {"M-101", "1,234,567", "本社ビル空調設備工事", "空調更新", "令和"})
    EXPECT_FALSE(Has(t5, gone)) << gone;
  EXPECT_TRUE(Has(t5, "山田設備工業 様"));
  // The honorific follows the current choice at every drawing.
  v5.m_Honorific = 4;
  EXPECT_TRUE(Has(Draw(v5), "山田設備工業 御中"));
  v5.m_Honorific = 1;
  const std::vector<std::string> plain = Draw(v5);
  EXPECT_TRUE(Has(plain, "山田設備工業"));
  EXPECT_FALSE(Has(plain, "山田設備工業 "));
}

TEST_F(AdressPageTest, SlotTextsCutOnCharacterBoundaries) {
  ap::AdressSlotTexts s;
  // 9 ASCII bytes then a double-byte character: the 10-byte postal field keeps 9.
  ap::SetSlotText(&s, ap::kTextPost, "123456789東");
  EXPECT_EQ("123456789", s[ap::kTextPost]);
  // An unterminated 50-byte name field and the honorific after the cut.
  char name[50];
  std::memset(name, 'A', sizeof name);
  ap::SetSlotText(&s, ap::kTextName, name, " 様");
  EXPECT_EQ(std::string(50, 'A') + " 様", s[ap::kTextName]);
  ap::SetSlotText(&s, ap::kTextTown, "ああああああああああああ");  // 24 bytes, town keeps 20
  EXPECT_EQ(20u, s[ap::kTextTown].size());
}

}  // namespace
