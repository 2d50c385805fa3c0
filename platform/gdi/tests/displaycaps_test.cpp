// The display's device context is as large as the screen: programs size their windows
// from HORZRES and VERTRES.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include "plat/gdi.h"

namespace {

TEST(DisplayCaps, TheDisplayIsTheScreensSize) {
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), screen->geometry().width());
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), screen->geometry().height());
  DeleteDC(dc);
}

}  // namespace
