// The toolbar's buttons as the user meets them: drawn as the style draws its flat tool
// buttons, clicked with the mouse where the bar shows them, and swapped for other sets and
// back without anything piling up.
#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <cstdlib>
#include <string>
#include <vector>
#include "plat/app.h"
#include "plat/resources.h"
#include "plat/statusbar.h"
#include "uldratest/uitest.h"

namespace {

enum : UINT { ID_A1 = 33001, ID_A2 = 33002, ID_A3 = 33003, ID_B1 = 33011, ID_B2 = 33012, ID_X = 33020 };

const UINT kStripA[] = {ID_A1, ID_A2, ID_SEPARATOR, ID_A3};
const UINT kStripB[] = {ID_B1, ID_B2};
const plat::ToolbarTemplate kToolbars[] = {{140, 16, 15, kStripA, plat::CountOf(kStripA)},
                                           {141, 16, 15, kStripB, plat::CountOf(kStripB)},
                                           {142, 16, 15, kStripA, plat::CountOf(kStripA)}};
const QRgb kColours[] = {qRgb(200, 0, 0), qRgb(0, 150, 0), qRgb(0, 0, 220)};

// A button picture: a coloured square inside a border of the toolbar grey, which the bar
// shows as clear.
QImage ButtonPicture(int i, bool greyAsClear) {
  QImage img(16, 15, QImage::Format_ARGB32);
  img.fill(greyAsClear ? qRgba(0, 0, 0, 0) : qRgb(0xC0, 0xC0, 0xC0));
  QPainter p(&img);
  p.fillRect(3, 3, 10, 9, QColor(kColours[i % 3]));
  return img;
}

std::string StripBytes(int buttons, const char* kind = "BMP") {
  QImage strip(16 * buttons, 15, QImage::Format_RGB32);
  QPainter p(&strip);
  for (int i = 0; i < buttons; ++i) p.drawImage(16 * i, 0, ButtonPicture(i, false));
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  strip.save(&buffer, kind);
  return std::string(bytes.constData(), (size_t)bytes.size());
}
const std::string kBitmapA = StripBytes(3);
const std::string kBitmapB = StripBytes(2);
const std::string kPngA = StripBytes(3, "PNG");   // strip A as another image kind
const plat::BitmapRes kBitmaps[] = {{140, nullptr, (const unsigned char*)kBitmapA.data(), kBitmapA.size()},
                                    {141, nullptr, (const unsigned char*)kBitmapB.data(), kBitmapB.size()},
                                    {142, nullptr, (const unsigned char*)kPngA.data(), kPngA.size()}};
const plat::StringRes kStrings[] = {{ID_A1, "first\nFirst tip"}};

plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.toolbars = kToolbars;
  s.toolbarCount = plat::CountOf(kToolbars);
  s.bitmaps = kBitmaps;
  s.bitmapCount = plat::CountOf(kBitmaps);
  s.strings = kStrings;
  s.stringCount = plat::CountOf(kStrings);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class Frame : public CFrameWnd {
 public:
  CToolBar bar;
  CStatusBar status;
  std::vector<UINT> commands;
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    const UINT panes[] = {ID_SEPARATOR};
    if (!status.Create(this) || !status.SetIndicators(panes, 1)) return -1;
    return bar.Create(this) && bar.LoadToolBar(140) ? 0 : -1;
  }
  BOOL OnCommand(UINT id, UINT) override {
    commands.push_back(id);
    return TRUE;
  }
};

class ToolbarSwap : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new Frame;
    ASSERT_TRUE(frame_->Create(nullptr, "swap", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 500, 200}));
    plat::PumpMessages();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->isVisible())
        if (auto* tb = mw->findChild<QToolBar*>()) {
          bar_ = tb;
          window_ = mw;
        }
    ASSERT_NE(bar_, nullptr);
    strip_ = bar_->findChild<QWidget*>("uldraButtonStrip");
    ASSERT_NE(strip_, nullptr);
  }
  void TearDown() override {
    if (frame_ && IsWindow(frame_->m_hWnd)) ::SendMessage(frame_->m_hWnd, WM_CLOSE, 0, 0);
    plat::PumpMessages();
  }
  CToolBarCtrl& Ctrl() { return frame_->bar.GetToolBarCtrl(); }
  void Load(UINT id) {
    ASSERT_TRUE(frame_->bar.LoadToolBar(id));
    plat::PumpMessages();
  }
  int Widgets() { return (int)bar_->findChildren<QWidget*>().size(); }
  // The middle of the button of this index, in the bar.
  QPoint Middle(int index) {
    RECT r{};
    EXPECT_TRUE(Ctrl().GetItemRect(index, &r));
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A mouse button pressed at one point of the bar and let go at another, as the user does.
  void Click(QPoint down, QPoint up, Qt::MouseButton button = Qt::LeftButton) {
    for (auto [type, at] : {std::pair{QEvent::MouseButtonPress, down}, std::pair{QEvent::MouseMove, up},
                            std::pair{QEvent::MouseButtonRelease, up}}) {
      QWidget* w = bar_->childAt(type == QEvent::MouseButtonPress ? down : up);
      if (type != QEvent::MouseButtonPress) w = strip_;   // the pressed widget keeps the mouse
      if (!w) continue;
      const QPointF local = w->mapFrom(bar_, at);
      QMouseEvent e(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                    type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    }
    plat::PumpMessages();
  }
  void Click(int index) { Click(Middle(index), Middle(index)); }

  Frame* frame_ = nullptr;
  QMainWindow* window_ = nullptr;
  QToolBar* bar_ = nullptr;
  QWidget* strip_ = nullptr;
};

TEST_F(ToolbarSwap, SwapsShowTheirOwnButtonsAndLeaveNothingBehind) {
  const int wideA = strip_->sizeHint().width();
  Load(141);
  const int wideB = strip_->sizeHint().width();
  EXPECT_LT(wideB, wideA) << "two buttons take less room than three and a separator";
  Load(140);
  EXPECT_EQ(strip_->sizeHint().width(), wideA);
  const int widgets = Widgets();
  for (int i = 0; i < 300; ++i) Load(i % 2 ? 140 : 141);
  EXPECT_EQ(Widgets(), widgets) << "the swapped sets leave nothing behind";
  Load(141);
  EXPECT_EQ(strip_->sizeHint().width(), wideB);

  // A state set on one set does not come back with it: a loaded strip starts released,
  // as the program's own record of it says.
  Ctrl().PressButton(ID_B2, TRUE);
  Load(140);
  EXPECT_EQ(Ctrl().CommandToIndex(ID_B2), -1);
  Load(141);
  EXPECT_FALSE(Ctrl().IsButtonPressed(ID_B2));

  // Buttons shown again still give their own commands where they are drawn.
  Click(1);
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_B2}));
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->bar, ID_B1));
  plat::PumpMessages();
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_B2, ID_B1}));

  // A hidden button leaves no gap: the buttons after it move up and are clicked there.
  Load(140);
  const QPoint before = Middle(3);
  ASSERT_TRUE(Ctrl().HideButton(ID_A2));
  plat::PumpMessages();
  EXPECT_LT(Middle(3).x(), before.x());
  EXPECT_LT(strip_->sizeHint().width(), wideA);
  frame_->commands.clear();
  Click(3);
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_A3}));
  EXPECT_FALSE(plat::test::ClickToolbarButton(frame_->bar, ID_A2)) << "a hidden button is not there to click";
}

TEST_F(ToolbarSwap, ClicksReachTheButtonUnderTheMouseOnly) {
  ASSERT_TRUE(Ctrl().EnableButton(ID_A2, FALSE));
  const QPoint a1 = Middle(0), a2 = Middle(1), sep = Middle(2), a3 = Middle(3);
  struct Case {
    const char* what;
    QPoint down, up;
    Qt::MouseButton button;
    std::vector<UINT> commands;
  } cases[] = {
      {"first button", a1, a1, Qt::LeftButton, {ID_A1}},
      {"last button, after the separator", a3, a3, Qt::LeftButton, {ID_A3}},
      {"separator", sep, sep, Qt::LeftButton, {}},
      {"disabled button", a2, a2, Qt::LeftButton, {}},
      {"let go over another button", a1, a3, Qt::LeftButton, {}},
      {"right button", a1, a1, Qt::RightButton, {}},
      {"past the last button", QPoint(a3.x() + 40, a3.y()), QPoint(a3.x() + 40, a3.y()), Qt::LeftButton, {}},
  };
  for (const Case& c : cases) {
    frame_->commands.clear();
    Click(c.down, c.up, c.button);
    EXPECT_EQ(frame_->commands, c.commands) << c.what;
  }
  EXPECT_FALSE(plat::test::ClickToolbarButton(frame_->bar, ID_A2));

  // The status bar tells what the button under the mouse does.
  const QPointF over = strip_->mapFrom(bar_, a1);
  QMouseEvent move(QEvent::MouseMove, over, strip_->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(strip_, &move);
  EXPECT_EQ(frame_->status.GetPaneText(0), "first");
  // Off the bar, and once a button was clicked (its command may open a modal window, which
  // keeps the leave from the bar), the idle text comes back.
  const std::string idle = "\x83\x8C\x83\x66\x83\x42";
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(strip_, &leave);
  EXPECT_EQ(frame_->status.GetPaneText(0), idle.c_str()) << "left the bar";
  QApplication::sendEvent(strip_, &move);
  ASSERT_EQ(frame_->status.GetPaneText(0), "first");
  Click(a1, a1);
  EXPECT_EQ(frame_->status.GetPaneText(0), idle.c_str()) << "after a click";

  // A check button flips with each click and keeps what the program sets.
  const int i = Ctrl().CommandToIndex(ID_A3);
  frame_->bar.SetButtonStyle(i, TBSTYLE_CHECK);
  Click(i);
  EXPECT_TRUE(Ctrl().IsButtonChecked(ID_A3));
  Click(i);
  EXPECT_FALSE(Ctrl().IsButtonChecked(ID_A3));
  // A plain button does not stay down.
  Click(0);
  EXPECT_FALSE(Ctrl().IsButtonChecked(ID_A1));
}

// The buttons look as the style's own flat tool buttons with the same pictures, in every
// state the program sets: pressed, checked, disabled.
TEST_F(ToolbarSwap, ButtonsLookAsTheStylesToolButtons) {
  auto* ref = new QToolBar;
  ref->setMovable(false);
  ref->setFloatable(false);
  ref->setIconSize(QSize(16, 15));
  window_->addToolBarBreak();
  window_->addToolBar(Qt::TopToolBarArea, ref);
  std::vector<QToolButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(16, 15));
    b->setCheckable(true);
    b->setIcon(QIcon(QPixmap::fromImage(ButtonPicture(i, true))));
    ref->addWidget(b);
    buttons.push_back(b);
  }
  ASSERT_TRUE(Ctrl().PressButton(ID_A2, TRUE));
  ASSERT_TRUE(Ctrl().EnableButton(ID_A3, FALSE));
  buttons[1]->setChecked(true);
  buttons[2]->setEnabled(false);
  plat::PumpMessages();
  const QImage shot = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int index[] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    RECT r{};
    ASSERT_TRUE(Ctrl().GetItemRect(index[i], &r));
    const QPoint ours = bar_->mapTo(window_, QPoint(r.left, r.top));
    const QPoint theirs = buttons[(size_t)i]->mapTo(window_, QPoint(0, 0));
    ASSERT_EQ(QSize(r.right - r.left, r.bottom - r.top), buttons[(size_t)i]->size()) << i;
    int differ = 0;
    for (int y = 0; y < buttons[(size_t)i]->height(); ++y)
      for (int x = 0; x < buttons[(size_t)i]->width(); ++x) {
        const QRgb a = shot.pixel(ours + QPoint(x, y)), b = shot.pixel(theirs + QPoint(x, y));
        if (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 || std::abs(qBlue(a) - qBlue(b)) > 3)
          ++differ;
      }
    EXPECT_EQ(differ, 0) << "button " << i;
  }
  EXPECT_EQ(strip_->sizeHint().height(), buttons[0]->sizeHint().height());

  // A tool tip comes from the command's text after the line break.
  const QPoint a1 = strip_->mapFrom(bar_, Middle(0));
  QHelpEvent tip(QEvent::ToolTip, a1, strip_->mapToGlobal(a1));
  QApplication::sendEvent(strip_, &tip);
  EXPECT_EQ(QToolTip::text(), "First tip");
}

// The pictures come from .bmp files mostly; a strip of another image kind shows the same.
TEST_F(ToolbarSwap, AStripOfAnotherImageKindShowsTheSameButtons) {
  const QImage bmp = strip_->grab().toImage();
  Load(142);
  const QImage png = strip_->grab().toImage();
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(png, bmp);
  // The coloured middle of the second button, as drawn into the strip.
  const QPoint middle = strip_->mapFrom(bar_, Middle(1));
  EXPECT_EQ(png.pixel(middle), kColours[1]);
}

TEST_F(ToolbarSwap, ManyButtonsMakeNoWidgets) {
  // Every added button makes another set, drawn by the same one widget.
  const int widgets = Widgets();
  for (int i = 0; i < 12; ++i) {
    const TBBUTTON b{0, (int)(ID_X + i), TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
    ASSERT_TRUE(Ctrl().AddButtons(1, &b));
  }
  plat::PumpMessages();
  EXPECT_EQ(Widgets(), widgets);
  EXPECT_EQ(Ctrl().GetButtonCount(), 16);
  frame_->commands.clear();
  Click(15);
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_X + 11}));
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Ctrl().DeleteButton(Ctrl().GetButtonCount() - 1));
  Load(141);
  EXPECT_EQ(Widgets(), widgets);
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->bar, ID_B1));
  plat::PumpMessages();
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_X + 11, ID_B1}));
}

}  // namespace
