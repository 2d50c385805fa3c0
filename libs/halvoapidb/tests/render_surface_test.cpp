// The drawing surface, QorvDrawAll with a caller's surface, and drawing on a window.
#include <gtest/gtest.h>

#include "halvoapidb/qorvsurface.h"
#include "plat/paint.h"
#include "plat/wnd.h"
#include "plat/windowpictures.h"
#include "render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;

// Whatever mode is asked for, from -1 to 2, the surface reports mode 0, and its fills, texts and
// polylines are read back as calls recorded on the attached context.
TEST(Surface, DeviceContextModeOnly) {
  HDC dc = plat::CreateRecordingDC(50, 50);
  for (int mode : {-1, 0, 1, 2}) {
    QorvSurface s(nullptr, nullptr, nullptr, nullptr, mode, 1, 0);
    EXPECT_EQ(s.Mode(), 0) << mode;
    s.AttachDC(dc, nullptr, nullptr);
    // One context serves all four rounds, so its record is emptied each time; otherwise the second
    // round would count two coloured fills instead of one.
    plat::ClearRecordedCalls(dc);
    RECT r{0, 0, 10, 10};
    s.FillBackground(0, &r);  // black fills nothing
    EXPECT_TRUE(plat::RecordedCalls(dc, "FillRect").empty());
    s.FillBackground(RGB(1, 2, 3), &r);
    EXPECT_EQ(plat::RecordedCalls(dc, "FillRect").size(), 1u);
    // The last argument limits the characters written: 2 of the six, so "ab" is recorded.
    s.WriteText(1, 2, "abcdef", 2);
    auto texts = plat::RecordedCalls(dc, "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ab");
    POINT pts[3] = {{0, 0}, {5, 5}, {9, 0}};
    s.DrawPolyline(pts, 3);
    EXPECT_EQ(plat::RecordedCalls(dc, "Polyline").size(), 1u);
  }
  DeleteDC(dc);
}

// A surface made with a null window draws while the record names no other window, and draws
// nothing once the record's window differs.
TEST(Surface, DrawAllPaintsOnlyForTheRecordsWindow) {
  Paint t(100, 100);
  t.Add(ColouredLine(10, 10, 50, 10, 7));
  QorvSurface own(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
  // One preparation serves both QorvDrawAll calls below; only the window changes between them.
  QorvDrawPre(&t.db.h, &t.p);
  QorvDrawAll(&t.db.h, &t.p, &own);
  // Device y runs down from the origin at 100, so the line at y = 10 lands on row 100 - 10 = 90.
  EXPECT_EQ(t.Args("Polyline"), (std::vector<Pts>{{10, 90, 50, 90}}));
  // Without this the first draw's stroke would still be listed and the empty check below would
  // fail.
  plat::ClearRecordedCalls(t.dc);
  t.p.window = 0x1234;  // a surface made for another window
  QorvDrawAll(&t.db.h, &t.p, &own);
  EXPECT_TRUE(t.Args("Polyline").empty());
}

TEST(Surface, DrawingOnAWindowThroughItsOwnDeviceContext) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "d", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 120, 100}, nullptr, 0));
  w.UpdateWindow();  // its first painting done before we draw
  Db db;
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &db.h);
  info->colors[7].red = 200, info->colors[7].green = 0, info->colors[7].blue = 0;
  db.Add(ColouredLine(0, 50, 100, 50, 7));
  QorvDrawParam p{};
  p.size = sizeof p;
  p.dcMode = 1;
  p.window = (uint32_t)(uintptr_t)w.m_hWnd;
  p.scale = 1, p.paperScale = 1, p.dotsPerMm = 1;
  // Drawing y = 0 lies on device row 100, so the line at y = 50 falls on row 100 - 50 = 50, where
  // the first pixel is read; row 20 stays window white.
  p.originY = 100;
  p.viewTopLeft[1] = 100, p.viewBottomRight[0] = 120;
  p.deviceRect[2] = 120, p.deviceRect[3] = 100;
  QorvDrawPre(&db.h, &p);
  EXPECT_EQ(QorvDraw(&db.h, &p), 1);
  EXPECT_EQ(p.dc, 0u);  // the window's context went back with its reference
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 30, 50), RGB(200, 0, 0));
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 30, 20), RGB(255, 255, 255));
  w.DestroyWindow();
}

TEST(Surface, AnOffscreenSurfaceShowsTheDrawingWhenItPresents) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "o", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 120, 100}, nullptr, 0));
  w.UpdateWindow();
  Db db;
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &db.h);
  info->colors[7].red = 0, info->colors[7].green = 0, info->colors[7].blue = 180;
  db.Add(ColouredLine(0, 50, 100, 50, 7));
  QorvDrawParam p{};
  p.size = sizeof p;
  p.dcMode = 2;  // no context given: the surface makes its own
  p.window = (uint32_t)(uintptr_t)w.m_hWnd;
  p.scale = 1, p.paperScale = 1, p.dotsPerMm = 1;
  p.originY = 100;
  p.viewTopLeft[1] = 100, p.viewBottomRight[0] = 120;
  p.deviceRect[2] = 120, p.deviceRect[3] = 100;
  // The background differs from the window's white, so the pixel at row 20 shows that the fill
  // reached the window along with the line.
  p.fillBackground = 1, p.backgroundColour = RGB(250, 250, 240);
  {
    QorvSurface s(w.m_hWnd, nullptr, nullptr, nullptr, -1, 0, 1);  // goes before its window
    QorvDrawPre(&db.h, &p);
    QorvDrawAll(&db.h, &p, &s);
  }
  // Read after the surface has been destroyed: the picture must remain in the window without it.
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 30, 50), RGB(0, 0, 180));
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 30, 20), RGB(250, 250, 240));
  w.DestroyWindow();
}

// With the exchange flag set, start and end trade places: 0.5 to 2.0 is drawn as 2.0 to 0.5, which
// sweeps on through angle 0, about 4.78 radians instead of 1.5.
TEST(Surface, AnExchangedEllipticArcIsTheComplement) {
  auto ellArc = [](double a0, double a1, int exchange) {
    QorvElement e{};
    SetKind(e, QORV_ELLARC);
    SetI16(e, QE_COLOR, 7);
    SetF64(e, QE_X1, 100), SetF64(e, QE_Y1, 100), SetF64(e, QE_X2, 160), SetF64(e, QE_Y2, 100);
    SetF64(e, QE_ELL_RATIO, 0.5);
    SetF64(e, QE_ELL_START, a0), SetF64(e, QE_ELL_END, a1);
    SetI16(e, QE_ELL_DIR, (int16_t)exchange);
    return e;
  };
  Paint a(200, 200), b(200, 200);
  a.Add(ellArc(0.5, 2.0, 1));
  b.Add(ellArc(2.0, 0.5, 0));
  a.Draw();
  b.Draw();
  // Two empty lists would compare equal, so the arc must first be seen to draw something.
  ASSERT_FALSE(a.Args("Polyline").empty());
  EXPECT_EQ(a.Args("Polyline"), b.Args("Polyline"));
  Paint c(200, 200);
  // The same angles without the flag must give other chords, which proves that the flag has an
  // effect.
  c.Add(ellArc(0.5, 2.0, 0));
  c.Draw();
  EXPECT_NE(a.Args("Polyline"), c.Args("Polyline"));
}

}  // namespace
