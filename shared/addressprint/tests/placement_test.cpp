// Where an address page lies: the preview page of every kind at two window sizes, the
// envelope's offset on its paper for every print position, insertion and writing
// direction, the orientation and paper a job asks for, the driver papers chosen, and the
// manual offset as the position dialog shows and stores it. Expected values are worked
// out by hand from the sizes in 0.1 mm.
#include <gtest/gtest.h>

#include "addressprint/placement.h"
#include "demohost.h"
#include "rovena3/rovena3.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/testing/installation.h"

namespace ap = addressprint;

namespace {

TEST(PreviewPage, EveryKindAtTwoWindowSizes) {
  struct Case {
    int kind, W, H, writing, flap;
    int x, y, w, h, flapHeight;
  };
  // 長形3号 is 1200 x 2350; its glue flap from the settings is 260, or 2350 / 10 with none.
  const Case cases[] = {
      {ap::kKindSeal, 800, 600, 1, 0, 188, 0, 424, 600, 0},
      {ap::kKindSeal, 1200, 1000, 1, 0, 246, 0, 708, 1000, 0},
      {ap::kKindHagaki, 800, 600, 1, 0, 197, 0, 405, 600, 0},
      {ap::kKindHagaki, 1200, 1000, 1, 0, 262, 0, 675, 1000, 0},
      {ap::kKindTorihiki, 800, 600, 2, 0, 0, 17, 800, 566, 0},
      {ap::kKindMitu, 1200, 1000, 2, 0, 0, 75, 1200, 849, 0},
      {ap::kKindNone, 800, 600, 1, 0, 188, 0, 424, 600, 0},
      {ap::kKindNone, 800, 600, 2, 0, 0, 17, 800, 566, 0},
      {ap::kKindFuutou, 800, 600, 1, 260, 277, 60, 245, 480, 53},
      {ap::kKindFuutou, 1200, 1000, 1, 260, 396, 100, 408, 800, 88},
      // Turned: the drawn width is 8/10 of the window height.
      {ap::kKindFuutou, 800, 600, 2, 260, 160, 177, 480, 245, 53},
      {ap::kKindFuutou, 800, 600, 1, 0, 277, 60, 245, 480, 48},
  };
  for (const Case& c : cases) {
    ap::PreviewGeometryInput in;
    in.kind = c.kind;
    in.clientW = c.W;
    in.clientH = c.H;
    in.writing = c.writing;
    in.fuutouW = 1200;
    in.fuutouH = 2350;
    in.flapWidth = c.flap;
    const ap::PreviewGeometry g = ap::PreviewPageGeometry(in);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.W << "x" << c.H << " writing " << c.writing);
    EXPECT_EQ(c.x, g.x);
    EXPECT_EQ(c.y, g.y);
    EXPECT_EQ(c.w, g.w);
    EXPECT_EQ(c.h, g.h);
    EXPECT_EQ(c.flapHeight, g.flapHeight);
  }
  ap::PreviewGeometryInput in;
  in.kind = ap::kKindHagaki;
  in.clientW = 800;
  in.clientH = 600;
  EXPECT_DOUBLE_EQ(600 / 1480.0, ap::PreviewPageGeometry(in).postcardScale);
}

TEST(EnvelopeOnPaper, PagesScaledToTheEnvelope) {
  // A 4960 x 7016 page (A4 at 600 dpi) for 長形3号 on A4 (2100 x 2970).
  struct Case {
    int orientation, mode, right, bottom;
  };
  const Case cases[] = {
      {1, 0, 4960 * 1200 / 2100, 7016 * 2350 / 2970},
      {2, 0, 4960 * 2350 / 2970, 7016 * 1200 / 2100},
      {1, 1, 7016 * 1200 / 2100, 4960 * 2350 / 2970},
      {2, 1, 4960 * 2350 / 2100, 7016 * 1200 / 2970},
  };
  for (const Case& c : cases) {
    int right = 4960, bottom = 7016;
    ap::ScaleFuutouPage(&right, &bottom, c.orientation, 1200, 2350, 2100, 2970, c.mode);
    EXPECT_EQ(c.right, right) << c.orientation << c.mode;
    EXPECT_EQ(c.bottom, bottom) << c.orientation << c.mode;
  }
}

TEST(EnvelopeOnPaper, ManualOffsetAsCentimetresAndMillimetres) {
  struct Split {
    int value, cm, mm;
  };
  for (const Split& s : {Split{-1234, -12, 3}, Split{1234, 12, 3}, Split{50, 0, 5}, Split{-50, 0, 5}, Split{0, 0, 0},
                         Split{9999, 99, 9}}) {
    int cm = -7, mm = -7;
    ap::SplitFuutouOffsetCm(s.value, &cm, &mm);
    EXPECT_EQ(s.cm, cm) << s.value;
    EXPECT_EQ(s.mm, mm) << s.value;
  }
  EXPECT_EQ(-1230, ap::JoinFuutouOffsetCm(-12, 3));
  EXPECT_EQ(50, ap::JoinFuutouOffsetCm(0, 5));  // no negative offset under a centimetre
  EXPECT_EQ(1230, ap::JoinFuutouOffsetCm(12, 3));
}

TEST(DriverPapers, DeviceEnvelopesAndPostcards) {
  using P = ap::FuutouPaper;
  // 長形3号 under its own code: no size; under another code: the code and its size.
  ap::DevicePaperChoice c = ap::ChooseDeviceFuutouPaper(3, {P{9, 2100, 2970}, P{73, 1200, 2350}});
  EXPECT_EQ(73, c.code);
  EXPECT_EQ(0, c.explicitSize);
  c = ap::ChooseDeviceFuutouPaper(3, {P{300, 1200, 2350}});
  EXPECT_EQ(300, c.code);
  EXPECT_EQ(1, c.explicitSize);
  EXPECT_EQ(2350, c.length);
  EXPECT_EQ(1200, c.width);
  // The last matching paper wins; 長形40号 always sets its size.
  c = ap::ChooseDeviceFuutouPaper(4, {P{301, 900, 2250}, P{302, 900, 2250}});
  EXPECT_EQ(302, c.code);
  EXPECT_EQ(1, c.explicitSize);
  // 角形3号 goes on code 72; a kind without a rule and a list without a match set nothing.
  c = ap::ChooseDeviceFuutouPaper(9, {P{72, 2160, 2770}});
  EXPECT_EQ(72, c.code);
  EXPECT_EQ(0, c.explicitSize);
  EXPECT_EQ(0, ap::ChooseDeviceFuutouPaper(1, {P{73, 1200, 2350}}).code);
  EXPECT_EQ(0, ap::ChooseDeviceFuutouPaper(3, {P{9, 2100, 2970}}).code);

  EXPECT_EQ(43, ap::ChooseHagakiPaper({P{9, 2100, 2970}, P{11, 1480, 2100}}));
  EXPECT_EQ(500, ap::ChooseHagakiPaper({P{9, 2100, 2970}, P{500, 1000, 1480}, P{501, 1000, 1480}}));
  EXPECT_EQ(0, ap::ChooseHagakiPaper({}));

  bool on[ap::kFuutouKinds + 1];
  ap::DeviceFuutouKinds({P{139, 0, 0}, P{500, 900, 2250}, P{72, 0, 0}}, on);
  EXPECT_TRUE(on[3] && on[4] && on[9]);
  EXPECT_FALSE(on[5] || on[8] || on[1]);
  ap::DeviceFuutouKindsByCode({P{139, 1200, 2350}, P{74, 0, 0}, P{71, 0, 0}}, on);
  EXPECT_FALSE(on[3]);
  EXPECT_TRUE(on[5] && on[8]);
}

class SettingsTest : public tirnel3::test::InstallationTest {};

TEST_F(SettingsTest, OffsetOfEveryPositionInsertionAndDirection) {
  ap::CAdressHostDlg dlg(ap::Varo3Variant());
  dlg.m_FuutouPaper = 1;  // B4 2570 x 3640; 長形3号 1200 x 2350: 1370 across, 1290 along
  const int front = GetFuutouLayut(3, 1);
  struct Case {
    int print, insert, across, along;
  };
  const Case cases[] = {
      {0, 0, 0, 0},    {0, 1, 685, 0},    {0, 2, 1370, 0},    {1, 0, 0, 1290}, {1, 1, 685, 1290}, {1, 2, 1370, 1290},
      {2, 0, 1370, 0}, {2, 1, 685, 0},    {2, 2, 0, 0},       {3, 0, 1370, 1290}, {3, 1, 685, 1290}, {3, 2, 0, 1290},
      {7, 1, 685, 0},
  };
  for (int tate : {1, 0}) {
    for (const Case& c : cases) {
      SetFuutouMergenPrnPosIni(tate, front, c.print);
      SetFuutouMergenInsPosIni(tate, front, c.insert);
      int x = -1, y = -1;
      dlg.CalcFuutouOffset(tate, front, 1200, 2350, &x, &y);
      SCOPED_TRACE(testing::Message() << "tate " << tate << " print " << c.print << " insert " << c.insert);
      EXPECT_EQ(tate ? c.across : c.along, x);
      EXPECT_EQ(tate ? c.along : c.across, y);
    }
  }
  // The manual offset of its direction only; Shift ignores every setting.
  const int xy[2] = {-1230, 50};
  SetFuutouMergenIni(1, front, xy);
  SetFuutouMergenTypeIni(1, front, 0);
  int x = 0, y = 0;
  dlg.CalcFuutouOffset(1, front, 1200, 2350, &x, &y);
  EXPECT_EQ(-1230, x);
  EXPECT_EQ(50, y);
  dlg.CalcFuutouOffset(0, front, 1200, 2350, &x, &y);  // still print 7, insertion 1
  EXPECT_EQ(0, x);
  EXPECT_EQ(685, y);
  dlg.m_ShiftFlag = 1;
  dlg.CalcFuutouOffset(1, front, 1200, 2350, &x, &y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
}

TEST_F(SettingsTest, OrientationAndPaperWithThePaperInsertSwitch) {
  struct Case {
    int kind, writing, insert, orientation, fuutouWriting;
  };
  const Case cases[] = {
      {ap::kKindSeal, 2, 0, 1, 1},   {ap::kKindSeal, 2, 1, 1, 2},   {ap::kKindSeal, 1, 1, 2, 1},
      {ap::kKindFuutou, 1, 0, 1, 1}, {ap::kKindFuutou, 2, 0, 2, 2}, {ap::kKindFuutou, 1, 1, 2, 1},
      {ap::kKindFuutou, 2, 1, 1, 2}, {ap::kKindHagaki, 2, 1, 1, 2}, {ap::kKindTorihiki, 1, 0, 2, 1},
  };
  for (const ap::AdressVariant* v : {&ap::Varo3Variant(), &ap::Varo5Variant()}) {
    ap::CAdressHostDlg dlg(*v);
    for (const Case& c : cases) {
      ap::VariantSetYoushiSounyuu(*v, c.insert);
      dlg.m_Kind = c.kind;
      dlg.m_Writing = c.writing;
      SCOPED_TRACE(testing::Message() << v->program << " kind " << c.kind << " writing " << c.writing << " insert "
                                      << c.insert);
      EXPECT_EQ(c.orientation, dlg.GetAdressOrientation());
      EXPECT_EQ(c.fuutouWriting, dlg.GetFuutouWriting());
    }
  }
  // Each program keeps its switch in its own file.
  ap::VariantSetYoushiSounyuu(ap::Varo3Variant(), 1);
  ap::VariantSetYoushiSounyuu(ap::Varo5Variant(), 0);
  EXPECT_TRUE(Has("C:\\ULDRA\\start\\addprn.ini"));
  EXPECT_TRUE(Has("C:\\ULDRA\\start\\varo5.ini"));
  EXPECT_EQ(1, ap::VariantYoushiSounyuu(ap::Varo3Variant()));
  EXPECT_EQ(0, ap::VariantYoushiSounyuu(ap::Varo5Variant()));

  EXPECT_EQ(9, ap::AdressPaperCode(ap::kKindSeal, 1));
  EXPECT_EQ(13, ap::AdressPaperCode(ap::kKindMitu, 1));
  EXPECT_EQ(9, ap::AdressPaperCode(ap::kKindMitu, 0));
}

}  // namespace
