// How a message box lays out its text: each line of the text stays one line on the screen
// (the toolkit would wrap a long Japanese line anywhere, leaving "ます。" alone below), and
// only a line wider than the screen is broken.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <string>

#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/window.h"

namespace {

std::string S(const char* utf8) { return plat::Utf8ToSjis(utf8); }

struct Seen {
  int lines = 0;       // lines the label shows
  int boxWidth = 0;
  int screenWidth = 0;
};

// Shows the box, reads its label once it is up and answers it.
Seen ShowAndMeasure(const std::string& text, UINT type) {
  Seen seen;
  bool answered = false;
  std::function<void()> look = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    auto* label = box ? box->findChild<QLabel*>("qt_msgbox_label") : nullptr;
    if (!label || !box->isVisible()) {
      QTimer::singleShot(20, qApp, look);
      return;
    }
    const int lineHeight = label->fontMetrics().lineSpacing();
    seen.lines = (label->height() + lineHeight / 2) / lineHeight;
    seen.boxWidth = box->width();
    seen.screenWidth = box->screen()->availableGeometry().width();
    answered = true;
    box->buttons().front()->click();
  };
  QTimer::singleShot(0, qApp, look);
  ::MessageBox(nullptr, text.c_str(), S("確認").c_str(), type);
  EXPECT_TRUE(answered) << "the box was never seen";
  return seen;
}

TEST(BoxLayout, EachLineOfTheTextStaysWhole) {
  plat::InitWindowLayer();
  const struct {
    const char* text;
    UINT type;
    int lines;
  } cases[] = {
      {"すでに設定されている、印刷ﾚｲｱｳﾄ、材料ﾃﾞｰﾀは、ｲﾝｽﾄｰﾙ時のものに置き換わります。", MB_OKCANCEL | MB_ICONQUESTION, 1},
      {"本ｼｽﾃﾑのﾕｰｻﾞ材料、標準材料は、変換元の材料に全て置き換わります。\nよろしいですか？", MB_YESNO | MB_ICONEXCLAMATION, 2},
      {"短い文", MB_OK, 1},
  };
  for (const auto& c : cases) {
    const Seen seen = ShowAndMeasure(S(c.text), c.type);
    EXPECT_EQ(seen.lines, c.lines) << c.text;
    EXPECT_LE(seen.boxWidth, seen.screenWidth) << c.text;
  }
}

TEST(BoxLayout, ALineWiderThanTheScreenIsBroken) {
  plat::InitWindowLayer();
  std::string text;
  for (int i = 0; i < 12; ++i) text += "長い説明の文が続きます。";
  const Seen seen = ShowAndMeasure(S(text.c_str()), MB_OK);
  EXPECT_GT(seen.lines, 1);
  EXPECT_LE(seen.boxWidth, seen.screenWidth);
}

}  // namespace
