// Clicks through the X server under a window manager (scripts/with-wm; elsewhere skipped),
// given at the idle program and at a busy one behind letters and a command key (all of it read
// in one pass, the click then handed to the toolkit from the queue of input): a click on a menu
// bar's title opens its menu and leaves it open for the keys typed next, a click on a
// button presses it once, a drag across a field's text selects what it went over, and a turn
// of the wheel comes after the keys typed before it. The server sends every press, release
// and move for the typing tool's pointer device and again for the pointer it moves: one click
// must stay one click; and the moves of a drag come after the keys typed before them, between
// its press and its release.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/app.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

namespace {

// Polls, handling the program's events between looks, until done() holds or ms have passed.
bool Until(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return done();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

class MenuBarClick : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (xdotool_.empty()) GTEST_SKIP() << "needs xdotool";
    owned_ = std::make_unique<QMainWindow>();
    edit_ = owned_->menuBar()->addMenu("Edit");
    for (const char* item : {"Cut", "Copy", "Save"})
      QObject::connect(edit_->addAction(item), &QAction::triggered, [this, item] { chosen_ += item; });
    owned_->menuBar()->addMenu("View")->addAction("Zoom");
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    field_ = new QLineEdit;
    button_ = new QPushButton("Count");
    QObject::connect(button_, &QPushButton::clicked, [this] { ++pressed_; });
    spin_ = new QSpinBox;
    spin_->setRange(0, 100);
    spin_->setValue(50);
    layout->addWidget(field_);
    layout->addWidget(button_);
    layout->addWidget(spin_);
    owned_->setCentralWidget(central);
    owned_->setGeometry(200, 200, 320, 240);
    owned_->show();
    ASSERT_TRUE(Until([&] { return QApplication::activeWindow() == owned_.get() && owned_->isActiveWindow(); }))
        << "the window never had the keyboard";
    field_->setFocus();
    ASSERT_TRUE(Until([&] { return field_->hasFocus(); }));
  }

  // Types "a b Tab", clicks at the point and types the keys after, at a typist's pace: idle,
  // or while the program reads nothing until the typist is done.
  bool TypeAndClick(QPoint at, bool busy, const std::vector<std::string>& after = {}) {
    std::vector<std::string> args{xdotool_, "key", "--delay", "60", "a", "b", "Tab", "mousemove",
                                  std::to_string(at.x()), std::to_string(at.y()), "click", "1"};
    if (!after.empty()) {
      args.insert(args.end(), {"key", "--delay", "60"});
      args.insert(args.end(), after.begin(), after.end());
    }
    const int pid = programs_.Start(args);
    if (pid <= 0) return false;
    if (busy) return programs_.WaitForExit(pid, 60000) == 0;
    return Until([&] { return programs_.WaitForExit(pid, 0) != -1; }, 60000);
  }

  // Runs the typing tool's commands at a typist's pace: idle, or while the program reads
  // nothing until the typist is done.
  bool Give(const std::vector<std::string>& commands, bool busy) {
    std::vector<std::string> args{xdotool_};
    args.insert(args.end(), commands.begin(), commands.end());
    const int pid = programs_.Start(args);
    if (pid <= 0) return false;
    if (busy) return programs_.WaitForExit(pid, 60000) == 0;
    return Until([&] { return programs_.WaitForExit(pid, 0) != -1; }, 60000);
  }

  bool Type(const std::vector<std::string>& keys) {
    std::vector<std::string> args{xdotool_, "key", "--delay", "80"};
    args.insert(args.end(), keys.begin(), keys.end());
    const int pid = programs_.Start(args);
    return pid > 0 && Until([&] { return programs_.WaitForExit(pid, 0) != -1; }, 60000);
  }

  const std::string xdotool_ = plat::test::FindOnPath("xdotool");
  plat::test::ProgramOwner programs_;
  std::unique_ptr<QMainWindow> owned_;   // made once the window layer is up
  QMenu* edit_ = nullptr;
  QLineEdit* field_ = nullptr;
  QPushButton* button_ = nullptr;
  QSpinBox* spin_ = nullptr;
  std::string chosen_;
  int pressed_ = 0;
};

// The menu the click opened takes Up Up Return typed once it shows: its second item from the
// end, as the idle program gives.
TEST_P(MenuBarClick, TheMenuOpenedByTheClickTakesTheKeysTypedNext) {
  const bool busy = GetParam();
  QMenuBar* bar = owned_->menuBar();
  const QPoint title = bar->mapToGlobal(bar->actionGeometry(edit_->menuAction()).center());
  ASSERT_TRUE(TypeAndClick(title, busy));
  ASSERT_TRUE(Until([&] { return QApplication::activePopupWidget() == edit_; })) << "the menu did not open";
  ASSERT_TRUE(Type({"Up", "Up", "Return"}));
  // Shut, the menu would leave the keys to the window, where they change nothing to wait for.
  EXPECT_TRUE(Until([&] { return !chosen_.empty(); }, 10000)) << "no item chosen";
  EXPECT_EQ(chosen_, "Copy");
  EXPECT_EQ(field_->text().toStdString(), "ab");
}

// One click on a button presses it once; the keys typed after it (back to the field, to its end, a letter)
// are handled after the click, whole.
TEST_P(MenuBarClick, AButtonClickedOncePressesOnce) {
  const bool busy = GetParam();
  const QPoint at = button_->mapToGlobal(button_->rect().center());
  ASSERT_TRUE(TypeAndClick(at, busy, {"shift+Tab", "End", "c"}));
  ASSERT_TRUE(Until([&] { return field_->text() == "abc"; })) << field_->text().toStdString();
  EXPECT_EQ(pressed_, 1);
}

// A drag given behind keys: End twice (to the field's end), then the button pressed before
// the text's "b", moved over "bcd" with the button held and let go, and a letter typed. The
// drag selects "bcd" and the letter takes its place, as the idle program gives: "axef".
TEST_P(MenuBarClick, ADragBehindKeysSelectsWhatItWentOver) {
  const bool busy = GetParam();
  field_->setText("abcdef");
  field_->setCursorPosition(0);
  // The places between the letters, on the screen (the field's own measure of its text).
  auto between = [this](int at) {
    const int was = field_->cursorPosition();
    field_->setCursorPosition(at);
    const QPoint p = field_->mapToGlobal(field_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
    field_->setCursorPosition(was);
    return p;
  };
  const QPoint from = between(1), to = between(4);
  const std::string y = std::to_string(from.y());
  ASSERT_TRUE(Give({"key", "--delay", "60", "End", "End", "mousemove", std::to_string(from.x()), y, "sleep", "0.06",
                    "mousedown", "1", "sleep", "0.06", "mousemove", std::to_string((from.x() + to.x()) / 2), y,
                    "sleep", "0.06", "mousemove", std::to_string(to.x()), y, "sleep", "0.06", "mouseup", "1",
                    "sleep", "0.06", "key", "x"},
                   busy));
  ASSERT_TRUE(Until([&] { return field_->text().contains('x'); })) << field_->text().toStdString();
  EXPECT_EQ(field_->text().toStdString(), "axef");
}

// A turn of the wheel given behind keys that set a number box's value: Ctrl+A twice, 7, then
// one notch up: 8, as the idle program gives (taken before the keys, it would leave 7).
TEST_P(MenuBarClick, AWheelTurnBehindKeysComesAfterThem) {
  const bool busy = GetParam();
  spin_->setFocus();
  ASSERT_TRUE(Until([&] { return spin_->hasFocus(); }));
  const QPoint at = spin_->mapToGlobal(spin_->rect().center());
  ASSERT_TRUE(Give({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "sleep", "0.1", "key", "--delay",
                    "60", "ctrl+a", "ctrl+a", "7", "sleep", "0.06", "click", "4"},
                   busy));
  ASSERT_TRUE(Until([&] { return spin_->value() != 50; })) << spin_->value();
  Until([&] { return spin_->value() == 8; }, 3000);
  EXPECT_EQ(spin_->value(), 8);
}

INSTANTIATE_TEST_SUITE_P(Paces, MenuBarClick, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Busy" : "Idle"; });

}  // namespace
