// A toolbar that swaps its buttons: each arrangement is built once and shown again when it
// comes back, with the states the program keeps, and nothing of the replaced buttons is
// left waiting to be deleted, however often the bar swaps.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>
#include "plat/app.h"
#include "plat/resources.h"
#include "plat/uitest.h"

namespace {

enum : UINT { ID_A1 = 33001, ID_A2 = 33002, ID_A3 = 33003, ID_B1 = 33011, ID_B2 = 33012, ID_X = 33020 };

const UINT kStripA[] = {ID_A1, ID_A2, ID_SEPARATOR, ID_A3};
const UINT kStripB[] = {ID_B1, ID_B2};
const plat::ToolbarTemplate kToolbars[] = {{140, 16, 15, kStripA, plat::CountOf(kStripA)},
                                           {141, 16, 15, kStripB, plat::CountOf(kStripB)}};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.toolbars = kToolbars;
  s.toolbarCount = plat::CountOf(kToolbars);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class Frame : public CFrameWnd {
 public:
  CToolBar bar;
  std::vector<UINT> commands;
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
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
        if (auto* tb = mw->findChild<QToolBar*>()) bar_ = tb;
    ASSERT_NE(bar_, nullptr);
  }
  void TearDown() override {
    if (frame_ && IsWindow(frame_->m_hWnd)) ::SendMessage(frame_->m_hWnd, WM_CLOSE, 0, 0);
    plat::PumpMessages();
  }
  void Load(UINT id) {
    ASSERT_TRUE(frame_->bar.LoadToolBar(id));
    plat::PumpMessages();
  }
  // The buttons the user sees, left to right.
  std::vector<QToolButton*> Shown() {
    std::vector<QToolButton*> out;
    for (QToolButton* b : bar_->findChildren<QToolButton*>())
      if (b->isVisible() && b->defaultAction()) out.push_back(b);
    std::sort(out.begin(), out.end(), [this](QToolButton* a, QToolButton* b) {
      return a->mapTo(bar_, QPoint(0, 0)).x() < b->mapTo(bar_, QPoint(0, 0)).x();
    });
    return out;
  }
  int Objects() { return (int)bar_->findChildren<QObject*>().size(); }

  Frame* frame_ = nullptr;
  QToolBar* bar_ = nullptr;
};

TEST_F(ToolbarSwap, SwapsShowTheirOwnButtonsAndLeaveNothingBehind) {
  CToolBarCtrl& ctrl = frame_->bar.GetToolBarCtrl();
  ASSERT_EQ(Shown().size(), 3u);
  Load(141);
  ASSERT_EQ(Shown().size(), 2u);
  Load(140);
  const int objects = Objects();
  for (int i = 0; i < 300; ++i) Load(i % 2 ? 140 : 141);
  EXPECT_EQ(Objects(), objects) << "the replaced buttons are kept, not piled up";
  Load(141);
  ASSERT_EQ(Shown().size(), 2u);

  // A state set on one arrangement does not come back with it: a loaded strip starts
  // released, as the program's own record of it says.
  ctrl.PressButton(ID_B2, TRUE);
  EXPECT_TRUE(Shown()[1]->isChecked());
  Load(140);
  EXPECT_EQ(ctrl.CommandToIndex(ID_B2), -1);
  Load(141);
  EXPECT_FALSE(ctrl.IsButtonPressed(ID_B2));
  EXPECT_FALSE(Shown()[1]->isChecked()) << "the button shows the program's state";

  // Buttons shown again still give their own commands, and hide as the program asks.
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->bar, ID_B2));
  plat::PumpMessages();
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_B2}));
  Load(140);
  ASSERT_TRUE(ctrl.HideButton(ID_A2));
  plat::PumpMessages();
  EXPECT_EQ(Shown().size(), 2u);
  RECT first{}, last{};
  ASSERT_TRUE(ctrl.GetItemRect(0, &first));
  ASSERT_TRUE(ctrl.GetItemRect(3, &last));
  EXPECT_GT(first.right, first.left);
  EXPECT_LE(first.right, last.left) << "the bar's places follow its buttons";
}

TEST_F(ToolbarSwap, ManyArrangementsKeepOnlySomeOfThem) {
  CToolBarCtrl& ctrl = frame_->bar.GetToolBarCtrl();
  // Every added button makes another arrangement.
  for (int i = 0; i < 60; ++i) {
    const TBBUTTON b{0, (int)(ID_X + i), TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
    ASSERT_TRUE(ctrl.AddButtons(1, &b));
  }
  plat::PumpMessages();
  EXPECT_EQ(Shown().size(), 63u);
  const int rows = (int)bar_->findChildren<QWidget*>("uldraButtonRow", Qt::FindDirectChildrenOnly).size();
  EXPECT_LT(rows, 61) << "arrangements used long ago go";
  const int objects = Objects();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(ctrl.DeleteButton(ctrl.GetButtonCount() - 1));
  Load(141);
  EXPECT_LE(Objects(), objects) << "as many arrangements kept as before at most";
  EXPECT_EQ(Shown().size(), 2u);
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->bar, ID_B1));
  plat::PumpMessages();
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_B1}));
}

}  // namespace
