// The input gate under a window manager, with real keys and clicks (xdotool through the X
// server, scripts/with-wm; on the offscreen platform the tests are skipped): a box that a
// handler shows while the program drops its pending input takes its answer, and a key let
// go while input is dropped or held off is up for the program afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "plat/app.h"
#include "plat/dialog.h"
#include "plat/inputgate.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/servertime.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "plat/uiseams.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"

namespace {

enum { IDD_PANEL = 130, IDD_POWEROFF, IDC_FIRST = 1070, IDC_TEXT };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDC_FIRST, "First", 7, 7, 40, 14, WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 50, 7, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kPowerOffItems[] = {
    {plat::CTL_STATIC, IDC_TEXT, "Turn the power off?", 7, 7, 120, 10, 0},
    {plat::CTL_BUTTON, IDYES, "Yes", 20, 24, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDNO, "No", 70, 24, 40, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_PANEL, "panel", nullptr, 9, 100, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kItems, plat::CountOf(kItems)},
    {IDD_POWEROFF, "Power off", nullptr, 9, 134, 44, WS_POPUP | WS_CAPTION | WS_SYSMENU, kPowerOffItems,
     plat::CountOf(kPowerOffItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

// The open box once it is on the screen and has the keyboard, else null.
QMessageBox* BoxWithKeyboard() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box && QApplication::activeWindow() == box && box->windowHandle() && box->windowHandle()->isExposed() ? box
                                                                                                                : nullptr;
}

class InputGate : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
  }
  plat::test::ProgramOwner programs_;
};

// A message sent to the program while it drops the input that came before a box (the
// digitizer's reader sends its points at any time) shows a box of its own: that box is
// answered by the user's key or click, given once it is up and the user has seen it: a box
// takes neither sooner.
TEST_F(InputGate, ABoxShownWhileInputIsDroppedTakesItsAnswer) {
  plat::test::XdoTool xdo(programs_);
  for (const std::string how : {"key", "click"}) {
    int answer = -1;
    bool given = false, gaveUp = false;
    QElapsedTimer up, all;
    all.start();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (all.elapsed() > 30000) {
        // An answer that never arrived ends the box, so that the run reports instead of hanging.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Cancel);
        gaveUp = true;
        return;
      }
      QMessageBox* box = BoxWithKeyboard();
      if (given || !box) return;
      if (!up.isValid()) up.start();
      if (up.elapsed() <= 800) return;
      if (how == "key") {
        given = xdo.Run({"key", "Return"});
      } else {
        auto* button = qobject_cast<QPushButton*>(box->defaultButton());
        if (!button) button = box->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        const QPoint at = button->mapToGlobal(button->rect().center());
        given = xdo.Run({"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
      }
    });
    user.start(50);
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ::MessageBox(nullptr, "Found.", "Digitizer", MB_OK); }, Qt::QueuedConnection);
    plat::DropPendingInput();
    // Where the message came only after the drop, the box runs here.
    ASSERT_TRUE(plat::test::WaitUntil([&] { return answer != -1; }, 40000)) << how;
    user.stop();
    EXPECT_FALSE(gaveUp) << how << ": the box took no " << how;
    EXPECT_EQ(answer, IDOK) << how;
  }
}

// Ctrl let go while the program drops what came before a box, or while long work holds the
// dialog off: the release answers nothing there, but Ctrl is up afterwards, and Tab moves
// on to the next control (with Ctrl still down for the program it would do nothing).
class PanelDlg : public CDialog {
 public:
  PanelDlg(plat::test::XdoTool& xdo, bool heldOff) : CDialog(IDD_PANEL), xdo_(xdo), heldOff_(heldOff) {}
  bool ctrlDownAfter = true;   // once Tab has moved on
  int stuckAt = -1;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_FIRST));
    SetTimer(1, 50);
    return FALSE;
  }
  void OnTimer(uintptr_t) override {
    if (++ticks_ > 30000 / 50) {
      stuckAt = step_;
      KillTimer(1);
      EndDialog(IDCANCEL);
      return;
    }
    switch (step_) {
      case 0:
        // A panel of buttons takes no key until the user has seen it.
        if (::GetActiveWindow() == m_hWnd && ::GetFocus() == GetDlgItem(IDC_FIRST)->m_hWnd) {
          if (!shown_.isValid()) shown_.start();
          if (shown_.elapsed() < 700) break;
          xdo_.Run({"keydown", "ctrl"});
          step_ = 1;
        }
        break;
      case 1:
        if (::GetKeyState(VK_CONTROL) < 0) {
          if (heldOff_) {
            plat::InputHeldOff work;
            xdo_.Run({"keyup", "ctrl"});
          } else {
            xdo_.Run({"keyup", "ctrl"});
            plat::DropPendingInput();
          }
          xdo_.Run({"key", "Tab"});
          step_ = 2;
        }
        break;
      case 2:
        if (::GetFocus() == GetDlgItem(IDCANCEL)->m_hWnd) {
          ctrlDownAfter = ::GetKeyState(VK_CONTROL) < 0;
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
    }
  }

 private:
  plat::test::XdoTool& xdo_;
  bool heldOff_;
  int step_ = 0;
  int ticks_ = 0;
  QElapsedTimer shown_;   // since the panel had the keyboard
};

TEST_F(InputGate, AKeyLetGoWhileInputIsDroppedOrHeldOffIsUp) {
  plat::test::XdoTool xdo(programs_);
  for (bool heldOff : {false, true}) {
    PanelDlg dlg(xdo, heldOff);
    const int r = dlg.DoModal();
    EXPECT_EQ(r, IDOK) << (heldOff ? "held off" : "dropped") << ": Tab did not move on (step " << dlg.stuckAt << ")";
    EXPECT_FALSE(dlg.ctrlDownAfter) << (heldOff ? "held off" : "dropped");
  }
  xdo.Run({"keyup", "ctrl"});
}

// A key pressed at a question before the user could have seen it answers nothing; the user,
// still holding it, turns to another program's window and lets it go there. The key, typed
// again in the program once the question is gone, is a key like any other and reaches the
// field it is typed in.
TEST_F(InputGate, AKeyTakenAsTooEarlyAndLetGoInAnotherProgramIsTakenWhenTypedAgain) {
  const std::string xmessage = plat::test::FindOnPath("xmessage");
  if (xmessage.empty()) GTEST_SKIP() << "needs xmessage (another program's window)";
  plat::test::XdoTool xdo(programs_);
  programs_.Start({xmessage, "-title", "gate-other", "another program"});
  ASSERT_TRUE(xdo.Run({"search", "--sync", "--onlyvisible", "--name", "^gate-other$"})) << "no other program's window";
  QLineEdit field;
  field.setWindowTitle("gate-field");
  field.resize(300, 40);
  field.show();
  // Every key at the question comes before the user could have seen it.
  plat::test::TakeQuestionsAsDrawnEarlier(-600000);
  int step = 0, ticks = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QMessageBox* box = BoxWithKeyboard();
    if (++ticks > 60000 / 50) {
      if (box) box->done(QMessageBox::No);
      return;
    }
    if (step == 0 && box) {
      step = 1;
      xdo.Run({"keydown", "x"});
      // The press has been read once the box's loop has waited with it: the server has
      // taken it before xdotool ends.
      plat::PumpMessages(200);
      xdo.Run({"search", "--name", "^gate-other$", "windowactivate", "--sync"});
      xdo.Run({"keyup", "x"});
      box->done(QMessageBox::No);
    }
  });
  user.start(50);
  ::MessageBox(nullptr, "Delete the estimate?", "gate", MB_YESNO | MB_ICONQUESTION);
  user.stop();
  plat::test::TakeQuestionsAsDrawnEarlier(0);
  ASSERT_EQ(step, 1) << "the question never had the keyboard";
  ASSERT_TRUE(xdo.Run({"search", "--name", "^gate-field$", "windowactivate", "--sync"}));
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return QApplication::focusWidget() == &field;
  }, 20000)) << "the field never had the keyboard";
  xdo.Key("x");
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return field.text() == "x";
  }, 20000)) << "the x typed again read \"" << field.text().toStdString() << "\"";
}

// Looks, as fast as the server answers, for the window titled `title` until it is on the
// screen (and, where `drawn`, shows the program's picture: more than a colour or two), for
// up to a minute. The window, 0 when it never came; *lastBefore is the server's time at the
// last look that did not find it so, and *lookedBefore says whether there was one.
unsigned long LookUntilUp(plat::test::XServer& x, const char* title, bool drawn, uint32_t* lastBefore,
                          bool* lookedBefore) {
  unsigned long window = 0;
  for (const uint32_t start = x.Now();;) {
    const uint32_t before = x.Now();
    if (!window) window = x.WindowTitled(title);
    if (window && x.Viewable(window) && (!drawn || x.Colours(window) >= 3)) return window;
    *lastBefore = before, *lookedBefore = true;
    if (plat::test::ServerMsBetween(start, before) > 60000) return 0;
  }
}

// Where the open box's or dialog's button of this text lies inside its window, read by the
// program on its timer while the box is up, with the size the box had then. The user's
// thread takes it only for a box the server shows at that size: a box comes on the screen
// while the program may still be laying it out for a size the window system reported
// before (the toolkit's first size of a window), and a button placed for that size lies
// elsewhere, even outside the box.
class ButtonPlace {
 public:
  explicit ButtonPlace(const char* text) : text_(QString::fromUtf8(text)) {
    QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
    look_.start(1);
  }
  std::atomic<bool> gaveUp{false};

  // Reads the place now (the program's thread; its timer does so every millisecond).
  void Look() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    if (gaveUp) {
      // The user never came or the click was not taken: the run ends and reports.
      if (auto* m = qobject_cast<QMessageBox*>(box)) return m->done(QMessageBox::Cancel);
      for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (!b->text().startsWith(text_)) return b->click();
      return;
    }
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
      if (b->text().startsWith(text_)) {
        const QPoint at = b->mapTo(box, b->rect().center());
        place_ = Pack(at.x(), at.y(), box->width(), box->height());
      }
  }

  // The screen point of the button in `window`, the box as the server has it now, once the
  // program has placed the button for the box at the size the server shows; false when it
  // did not within 30 seconds. Read right before each click: the user clicks where the
  // button is then.
  bool OnScreen(plat::test::XServer& x, unsigned long window, int* screenX, int* screenY) {
    int px = 0, py = 0;
    const bool placed = plat::test::WaitUntil([&] {
      const uint64_t p = place_;
      int width = 0, height = 0;
      if (!p || !x.Size(window, &width, &height) || Pack(0, 0, width, height) != (p & 0xFFFFFFFFu)) return false;
      px = (int)(p >> 48), py = (int)(p >> 32 & 0xFFFF);
      return true;
    });
    return placed && x.OnScreen(window, px, py, screenX, screenY);
  }

 private:
  // The place and the size the box had then, one value: the user never reads a place with
  // another reading's size.
  static uint64_t Pack(int px, int py, int width, int height) {
    return (uint64_t)(px & 0xFFFF) << 48 | (uint64_t)(py & 0xFFFF) << 32 | (uint64_t)(width & 0xFFFF) << 16 |
           (uint64_t)(height & 0xFFFF);
  }
  QString text_;
  QTimer look_;
  std::atomic<uint64_t> place_{0};   // 0 until the button was found
};

// A message box that acts on one click (a delete or an overwrite question) takes no click
// given within half a second of its coming on the screen, and the next click answers it.
// The user here is a thread that looks for the box and clicks through the X server, reading
// the server's clock around it: it knows its click came sooner than that, however slowly
// the machine runs. A look and a click that took too long to tell are walked again.
TEST(InputGateOnTheServer, AQuestionTakesNoClickWithinHalfASecondOfComing) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (!plat::test::XServer().available()) GTEST_SKIP() << "no X server with the test extension";
  bool valid = false;
  for (int attempt = 1; attempt <= 4 && !valid; ++attempt) {
    ButtonPlace yes("はい");
    int32_t after = -1;
    bool unseen = false, came = false, stayed = false, taken = false;
    std::thread user([&] {
      plat::test::XServer x;
      uint32_t lastUnseen = 0;
      const unsigned long box = LookUntilUp(x, "Delete", false, &lastUnseen, &unseen);
      if (!box) return void(yes.gaveUp = true);
      came = true;
      const uint32_t seenAt = x.Now();
      int sx = 0, sy = 0;
      if (!yes.OnScreen(x, box, &sx, &sy)) return void(yes.gaveUp = true);
      while (plat::test::ServerMsBetween(lastUnseen, x.Now()) < 150) usleep(2000);
      x.Click(sx, sy);
      after = plat::test::ServerMsBetween(lastUnseen, x.Now());
      // The toolkit stamps the box with the time of each press it reads from the server.
      plat::test::WaitUntil([&] {
        uint32_t t = 0;
        return x.UserTime(box, &t) && plat::test::ServerMsBetween(seenAt, t) >= 0;
      }, 30000);
      stayed = !plat::test::WaitUntil([&] { return !x.Viewable(box); }, 2000);
      if (!stayed) return;
      // The user has seen the box drawn (a busy program may draw it well after it came)
      // and clicks once more, later than the half-second from its drawing on any clock.
      if (!plat::test::WaitUntil([&] { return x.Colours(box) >= 3; }, 60000)) return void(yes.gaveUp = true);
      const uint32_t drawnAt = x.Now();
      while (plat::test::ServerMsBetween(drawnAt, x.Now()) < 700) usleep(10000);
      if (!yes.OnScreen(x, box, &sx, &sy)) return void(yes.gaveUp = true);
      x.Click(sx, sy);
      taken = plat::test::WaitUntil([&] { return !x.Viewable(box); }, 10000);
      if (!taken) yes.gaveUp = true;
    });
    const int answer = ::MessageBox(nullptr, "Delete the file?", "Delete", MB_YESNO);
    user.join();
    std::printf("attempt %d: clicked at most %d ms after the box came\n", attempt, (int)after);
    ASSERT_TRUE(came) << "the box did not come on the screen";
    if (!unseen || after < 0 || after >= 400) continue;
    valid = true;
    EXPECT_TRUE(stayed) << "the hasty click answered the box";
    EXPECT_TRUE(taken) << "the later click was not taken";
    EXPECT_EQ(answer, IDYES) << "the later click did not answer it";
  }
  EXPECT_TRUE(valid) << "no attempt clicked soon enough to tell";
}

// A question left up for weeks takes the first click on it: the X server's clock stamps the
// click 25 or 40 days after the box came (a 32-bit difference is negative from 24.8 days
// on). The box is taken as drawn that long ago by the test seam.
TEST(InputGateOnTheServer, AQuestionLeftUpForWeeksTakesAClick) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (!plat::test::XServer().available()) GTEST_SKIP() << "no X server with the test extension";
  constexpr int64_t kDay = 86400000;
  for (const int64_t days : {25, 40}) {
    ButtonPlace yes("はい");
    plat::test::TakeQuestionsAsDrawnEarlier(days * kDay);
    bool taken = false;
    std::thread user([&] {
      plat::test::XServer x;
      unsigned long box = 0;
      if (!plat::test::WaitUntil([&] {
            if (!box) box = x.WindowTitled("Weeks");
            return box && x.Viewable(box);
          }, 60000))
        return void(yes.gaveUp = true);
      // The user sees the box once it is drawn: a busy program may map it well before.
      if (!plat::test::WaitUntil([&] { return x.Colours(box) >= 3; }, 60000)) return void(yes.gaveUp = true);
      // Well after the half-second on any clock: the one click answers it.
      const uint32_t seen = x.Now();
      while (plat::test::ServerMsBetween(seen, x.Now()) < 800) usleep(10000);
      int sx = 0, sy = 0;
      if (!yes.OnScreen(x, box, &sx, &sy)) return void(yes.gaveUp = true);
      x.Click(sx, sy);
      taken = plat::test::WaitUntil([&] { return !x.Viewable(box); }, 10000);
      if (!taken) yes.gaveUp = true;
    });
    const int answer = ::MessageBox(nullptr, "Keep the changes?", "Weeks", MB_YESNO);
    user.join();
    plat::test::TakeQuestionsAsDrawnEarlier(0);
    EXPECT_TRUE(taken) << days << " days: the click was not taken";
    EXPECT_EQ(answer, IDYES) << days << " days";
  }
}

// The program held up right after the toolkit has sent a question's first picture to the
// server, before it goes on to anything else (a loaded machine gives its processors to
// others between any two steps). Installed on the application, it waits at the first expose
// or update of the window titled `title` until the user has read the server's clock
// (ClockRead), delivers that event itself and, where widgets of the window were painted in
// it and the window is on the screen, stands until Go(): the picture has gone out with the
// toolkit's flush, and nothing the program does after it has run.
class HeldAfterFirstPicture : public QObject {
 public:
  HeldAfterFirstPicture(const char* title, std::vector<ButtonPlace*> places)
      : title_(QString::fromUtf8(title)), places_(std::move(places)) {
    qApp->installEventFilter(this);
  }
  ~HeldAfterFirstPicture() override { qApp->removeEventFilter(this); }
  std::atomic<bool> painting{false};   // about to paint the window: the user may read the clock
  std::atomic<bool> held{false};       // the program stands, its picture sent
  std::string clicked;                 // the first letter of each button clicked since
  void ClockRead() { clockRead_ = true; }
  void Go() { go_ = true; }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (held) return false;
    if (e->type() == QEvent::Paint) {
      if (auto* w = qobject_cast<QWidget*>(o); w && w->window()->windowTitle() == title_) ++paints_;
      return false;
    }
    if (e->type() != QEvent::Expose && e->type() != QEvent::UpdateRequest) return false;
    auto* window = qobject_cast<QWindow*>(o);
    if (!window || window->title() != title_) return false;
    painting = true;
    Wait(clockRead_);
    const int before = paints_;
    static_cast<QObject*>(window)->event(e);   // paints the widgets and sends the picture
    if (paints_ == before || !window->isExposed()) return true;
    for (ButtonPlace* place : places_) place->Look();
    if (QWidget* box = QApplication::activeModalWidget())
      for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::clicked, this, [this, b] { clicked += b->text().left(1).toStdString(); });
    held = true;
    Wait(go_);
    return true;
  }

 private:
  static void Wait(const std::atomic<bool>& until) {
    QElapsedTimer waited;
    waited.start();
    while (!until && waited.elapsed() < 60000) QThread::msleep(2);
  }
  QString title_;
  std::vector<ButtonPlace*> places_;
  int paints_ = 0;
  std::atomic<bool> clockRead_{false}, go_{false};
};

// A question's half-second runs from its first picture on the screen, however long after
// sending it the program comes back. The user, while the program stands after the picture,
// clicks はい sooner than that, then sees the box, waits and clicks いいえ: once the program
// runs again, いいえ answers it, and はい was never clicked.
TEST(InputGateOnTheServer, AQuestionTakesAClickGivenWhileTheProgramStoodAfterItsPicture) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (!plat::test::XServer().available()) GTEST_SKIP() << "no X server with the test extension";
  ButtonPlace yes("はい"), no("いいえ");
  HeldAfterFirstPicture program("Held", {&yes, &no});
  bool stood = false, seen = false, taken = false;
  int32_t hasty = -1;   // the first click, at most this long after the picture was sent
  std::thread user([&] {
    plat::test::XServer x;
    auto giveUp = [&] {
      program.ClockRead();
      program.Go();
      no.gaveUp = true;
    };
    if (!plat::test::WaitUntil([&] { return program.painting.load(); }, 60000)) return giveUp();
    const uint32_t beforePicture = x.Now();
    program.ClockRead();
    stood = plat::test::WaitUntil([&] { return program.held.load(); }, 60000);
    if (!stood) return giveUp();
    uint32_t unused = 0;
    bool looked = false;
    const unsigned long box = LookUntilUp(x, "Held", true, &unused, &looked);
    seen = box != 0;
    int yesX = 0, yesY = 0, noX = 0, noY = 0;
    if (!seen || !yes.OnScreen(x, box, &yesX, &yesY) || !no.OnScreen(x, box, &noX, &noY)) return giveUp();
    while (plat::test::ServerMsBetween(beforePicture, x.Now()) < 150) usleep(2000);
    x.Click(yesX, yesY);
    hasty = plat::test::ServerMsBetween(beforePicture, x.Now());
    // Well over the half-second after the user saw the box, on the server's clock.
    const uint32_t seenAt = x.Now();
    while (plat::test::ServerMsBetween(seenAt, x.Now()) < 700) usleep(10000);
    x.Click(noX, noY);
    program.Go();
    taken = plat::test::WaitUntil([&] { return !x.Viewable(box); }, 20000);
    if (!taken) no.gaveUp = true;
  });
  const int answer = ::MessageBox(nullptr, "Delete the file?", "Held", MB_YESNO);
  user.join();
  std::printf("the first click came at most %d ms after the picture was sent\n", (int)hasty);
  ASSERT_TRUE(stood) << "the program never stood after the question's first picture";
  ASSERT_TRUE(seen) << "the question's picture was not on the screen while the program stood";
  EXPECT_TRUE(taken) << "the later click given while the program stood was not taken";
  EXPECT_EQ(answer, IDNO);
  // A machine too busy to click within the half-second lets the first click count.
  if (hasty < 500) EXPECT_EQ(program.clicked, "い") << "the hasty click was taken";
}

// A question dialog that the window manager maps late (a busy machine: here the manager is
// held still while the dialog is shown) takes no click within half a second of being drawn
// on the screen, however long before that the program showed it; the next click answers
// it. The user's thread watches the dialog come and clicks 150 ms after it has seen it
// drawn, by the server's clock.
class PowerOffDlg : public CDialog {
 public:
  PowerOffDlg() : CDialog(IDD_POWEROFF) {}
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == IDYES || id == IDNO) {
      EndDialog((int)id);
      return TRUE;
    }
    return CDialog::OnCommand(id, code);
  }
};

TEST(InputGateOnTheServer, AQuestionMappedLateTakesNoClickWithinHalfASecondOfItsDrawing) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (!plat::test::XServer().available()) GTEST_SKIP() << "no X server with the test extension";
  const char* wm = std::getenv("ULDRA_WM_PID");
  if (!wm || !*wm) GTEST_SKIP() << "needs the window manager's process (scripts/with-wm)";
  const pid_t manager = (pid_t)std::atoi(wm);
  bool valid = false;
  for (int attempt = 1; attempt <= 4 && !valid; ++attempt) {
    ButtonPlace yes("Yes");
    std::thread release;
    // Held still from before the dialog is shown until well after the program has waited
    // its while for the dialog to come on the screen.
    plat::test::SetModalShownHook([&](HWND, bool drawn) {
      if (drawn || release.joinable()) return;
      release = std::thread([manager] {
        usleep(1500000);
        kill(manager, SIGCONT);
      });
    });
    int32_t after = -1;
    bool undrawn = false, stayed = false;
    std::thread user([&] {
      plat::test::XServer x;
      uint32_t lastUndrawn = 0;
      const unsigned long box = LookUntilUp(x, "Power off", true, &lastUndrawn, &undrawn);
      if (!box) return void(yes.gaveUp = true);
      const uint32_t seenAt = x.Now();
      int sx = 0, sy = 0;
      if (!yes.OnScreen(x, box, &sx, &sy)) return void(yes.gaveUp = true);
      while (plat::test::ServerMsBetween(lastUndrawn, x.Now()) < 150) usleep(2000);
      x.Click(sx, sy);
      after = plat::test::ServerMsBetween(lastUndrawn, x.Now());
      // The toolkit stamps the window with the time of each press it reads from the server.
      plat::test::WaitUntil([&] {
        uint32_t t = 0;
        return x.UserTime(box, &t) && plat::test::ServerMsBetween(seenAt, t) >= 0;
      }, 30000);
      stayed = !plat::test::WaitUntil([&] { return !x.Viewable(box); }, 2000);
      if (stayed && yes.OnScreen(x, box, &sx, &sy)) x.Click(sx, sy);
      if (!plat::test::WaitUntil([&] { return !x.Viewable(box); }, 10000)) yes.gaveUp = true;
    });
    PowerOffDlg dlg;
    kill(manager, SIGSTOP);
    const int answer = (int)dlg.DoModal();
    user.join();
    if (release.joinable()) release.join();
    kill(manager, SIGCONT);
    plat::test::SetModalShownHook(nullptr);
    std::printf("attempt %d: clicked at most %d ms after the dialog was drawn\n", attempt, (int)after);
    if (!undrawn || after < 0 || after >= 400) continue;
    valid = true;
    EXPECT_TRUE(stayed) << "the hasty click answered the dialog";
    EXPECT_EQ(answer, IDYES) << "the later click did not answer it";
  }
  EXPECT_TRUE(valid) << "no attempt clicked soon enough to tell";
}

// Clicks are judged on the X server's clock, which counts milliseconds from the server's
// start and wraps after 49.7 days; a 32-bit difference turns negative after 24.8 days. The
// program's own clock, which does not wrap, says how far apart the two times lie about (a
// click is handled a little after it was given): a click a little after the wrap is a
// little after a box shown a little before it, and a click on a box left up for weeks
// comes weeks after it.
TEST(ServerClock, TheTimeFromABoxToAClickHoldsAcrossTheWrapAndOverWeeks) {
  constexpr int64_t kDay = 86400000;
  struct Case {
    uint32_t shown, click;
    int64_t handledAfter;   // the program's clock, from the box to the click's handling
    int64_t between;
  } cases[] = {
      {1000, 1499, 520, 499},
      {1000, 900, 40, -100},                             // given before the box came
      {1000, 4294964296u, 2000, -4000},                  // 4 s before, across the wrap
      {0xFFFFFF00u, 0x000000F3u, 600, 499},              // across the wrap
      {1000, 1000u + 2147483648u, 2147483948, 2147483648},  // 2^31 ms, 24.86 days
      {5000, 5000u + 2160000000u, 25 * kDay + 900, 25 * kDay},
      {0xF0000000u, 3187564544u, 40 * kDay + 400, 40 * kDay},  // 40 days, across the wrap
      {1000, 25033704u, 50 * kDay + 100, 50 * kDay},     // 50 days: the clock wrapped once more
      {1000, 1000u + 2160000000u - 300u, 25 * kDay + 5000, 25 * kDay - 300},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::ServerMsBetween(c.shown, c.click, c.handledAfter), c.between) << c.shown << " " << c.click;
}

}  // namespace
