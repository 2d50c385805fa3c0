// Message boxes under a window manager, answered with real keys (xdotool through the X
// server, scripts/with-wm; on the offscreen platform the test is skipped): Return and
// Escape close a box, the box is wide enough for its whole caption, and the key that
// closed it does not go on to press the button under it.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QElapsedTimer>
#include <qpa/qwindowsysteminterface.h>
#include <QMessageBox>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/imm.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "uldratest/imetest.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"
#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define BOXKEYS_HAVE_XCB 1
#endif

namespace {

enum { IDD_TOTALS = 120, IDD_SHEET, IDD_NOTE, IDD_KEEP, IDD_PAIR, IDC_TRADE = 1062, IDC_CELL, IDC_NOTE, IDC_FIRST, IDC_SECOND };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDC_TRADE, "Trade", 7, 7, 40, 14, WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 50, 7, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kSheetItems[] = {
    {plat::CTL_EDIT, IDC_CELL, "", 7, 7, 80, 14, WS_TABSTOP | WS_BORDER},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 90, 7, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kNoteItems[] = {
    {plat::CTL_EDIT, IDC_NOTE, "", 7, 7, 80, 14, WS_TABSTOP | WS_BORDER},
};
const plat::DlgItem kKeepItems[] = {
    {plat::CTL_BUTTON, IDOK, "Keep (&K)", 7, 7, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Drop (&D)", 50, 7, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kPairItems[] = {
    {plat::CTL_EDIT, IDC_FIRST, "", 7, 7, 80, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_EDIT, IDC_SECOND, "", 7, 25, 80, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_TOTALS, "drawings", nullptr, 9, 100, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kItems, plat::CountOf(kItems)},
    {IDD_SHEET, "sheet", nullptr, 9, 140, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kSheetItems, plat::CountOf(kSheetItems)},
    {IDD_NOTE, "note", nullptr, 9, 100, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kNoteItems, plat::CountOf(kNoteItems)},
    {IDD_KEEP, "keep", nullptr, 9, 100, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kKeepItems, plat::CountOf(kKeepItems)},
    {IDD_PAIR, "pair", nullptr, 9, 100, 46, WS_POPUP | WS_CAPTION | WS_SYSMENU, kPairItems, plat::CountOf(kPairItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

QMessageBox* OpenBox() {
  return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// The open box once it is up and has the keyboard, else null. Up means shown on the
// screen: its frame's size is no sign, as the toolkit can take the frame's measure while
// the window manager's frame is still a dot, and keep it.
QMessageBox* BoxWithKeyboard() {
  QMessageBox* box = OpenBox();
  return box && QApplication::activeWindow() == box && box->windowHandle() && box->windowHandle()->isExposed() ? box
                                                                                                                : nullptr;
}

// The active window once it has been on the screen with the keyboard long enough for the
// user to have seen it, else null: a box, or a dialog of buttons only, takes no key typed
// sooner. Polled; the time runs from the first poll that found this window active.
QWidget* WindowSeen() {
  static QPointer<QWidget> seen;
  static QElapsedTimer since;
  QWidget* w = QApplication::activeWindow();
  if (!w || !w->windowHandle() || !w->windowHandle()->isExposed()) {
    seen = nullptr;
    return nullptr;
  }
  if (seen != w) {
    seen = w;
    since.start();
  }
  return since.elapsed() >= 700 ? w : nullptr;
}

// The open box once the user has seen it (above), else null.
QMessageBox* BoxSeen() {
  QMessageBox* box = BoxWithKeyboard();
  return box && WindowSeen() == box ? box : nullptr;
}

// Counts the server's key presses for one window (any window: 0) as they are read, before
// the toolkit drops those for a window that a box blocks: the sign that a key went down in
// that window, or that a held key repeats there.
class PressSeen : public QAbstractNativeEventFilter {
 public:
  explicit PressSeen(WId window) : window_(window) { qApp->installNativeEventFilter(this); }
  ~PressSeen() override { qApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#if BOXKEYS_HAVE_XCB
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    const uint8_t t = ev->response_type & 0x7f;
    if (type == "xcb_generic_event_t" && (t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE) &&
        (!window_ || reinterpret_cast<xcb_key_press_event_t*>(ev)->event == (xcb_window_t)window_)) {
      ++(t == XCB_KEY_PRESS ? seen : released);
      releasedSincePress = t == XCB_KEY_PRESS ? 0 : releasedSincePress + 1;
    }
#else
    (void)type, (void)message;
    ++seen;
#endif
    return false;
  }
  int seen = 0;
  int released = 0;
  int releasedSincePress = 0;

 private:
  WId window_;
};

// A dialog whose focused button answers with a box, as a totals button does when there
// is nothing to total. Its timer plays the user: the key that presses the button, then
// the key given for the box once the box has the keyboard, then Tab, whose arrival on
// the next button shows that everything typed before it has been dealt with.
class TotalsDlg : public CDialog {
 public:
  TotalsDlg(plat::test::ProgramOwner& programs, std::string answer, const char* caption)
      : CDialog(IDD_TOTALS), programs_(programs), answer_(std::move(answer)), caption_(caption) {}
  int presses = 0;
  int boxAnswer = -1;
  bool boxHadKeyboard = false;
  int boxWidth = 0, captionWidth = 0;
  int stuckAt = -1;
  bool stillTyping = false;
  // Keys given for the box as they are typed (xdotool's words), in place of the answer.
  std::vector<std::string> boxKeys;
  // Only the first press shows the box; later presses are counted.
  bool oneBox = false;
  // The window manager (this process) is held still while the box comes up, and a key is
  // pressed then: the box is not yet on the screen and the dialog still has the keyboard.
  pid_t heldManager = 0;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_TRADE));
    SetTimer(1, 50);
    return FALSE;
  }
  // A press that ran while the command of an earlier one still waited for its box: the
  // code that asked had not yet acted on the answer.
  bool nested = false;
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == IDC_TRADE) {
      if (inCommand_) nested = true;
      inCommand_ = true;
      if (++presses == 1 || !oneBox) boxAnswer = ::MessageBox(m_hWnd, "Nothing to total.", caption_, MB_OK);
      inCommand_ = false;
      return TRUE;
    }
    return CDialog::OnCommand(id, code);
  }
  void OnTimer(uintptr_t) override {
    if (++ticks_ > 60000 / 50) {
      // A key that never came: the run ends, saying where it waited, instead of hanging.
      stuckAt = step_;
      KillTimer(1);
      if (QMessageBox* box = OpenBox()) box->done(QMessageBox::Cancel);
      EndDialog(IDCANCEL);
      return;
    }
    // A user's keys come one after another: the next keys go once the previous ones are
    // all typed, their last release included, never both at once.
    if (typing_ > 0) {
      if (programs_.WaitForExit(typing_, 0) == -1) {
        stillTyping = true;
        return;
      }
      typing_ = 0;
      stillTyping = false;
    }
    switch (step_) {
      case 0:
        if (::GetActiveWindow() == m_hWnd && ::GetFocus() == GetDlgItem(IDC_TRADE)->m_hWnd && WindowSeen()) {
          if (heldManager) {
            // The button's command as a click gives it (the manager, held still, would hold
            // a click back), so that no key is down or owned before the one below.
            dialogWindow_ = QApplication::activeWindow()->winId();
            kill(heldManager, SIGSTOP);
            ::PostMessage(m_hWnd, WM_COMMAND, IDC_TRADE, 0);
            step_ = 10;
          } else {
            Send({"key", "Return"});
            step_ = 1;
          }
        }
        break;
      case 10:
        // The box is shown, but the manager has not mapped it: Return goes down in the
        // dialog, and stays down while the manager maps the box and gives it the keyboard.
        if (QMessageBox* box = OpenBox(); box && box->isVisible()) {
          pressSeen_ = std::make_unique<PressSeen>(dialogWindow_);
          repeating_ = std::make_unique<plat::test::KeysRepeatWhileHeld>();
          Send({"keydown", "Return"}, false);
          step_ = 11;
        }
        break;
      case 11:
        // The manager goes on once the press has come to the dialog: xdotool's end does
        // not say that the server has dealt it out yet.
        if (pressSeen_->seen) {
          pressSeen_.reset();
          kill(heldManager, SIGCONT);
          step_ = 12;
        }
        break;
      case 12:
        if (BoxWithKeyboard()) {
          boxHadKeyboard = true;
          // The server repeats the key while it is down, in the box and, should the box go,
          // in the dialog.
          Send({"sleep", "1.5", "keyup", "Return"}, false);
          step_ = 13;
        } else if (!OpenBox()) {
          step_ = 13;
        }
        break;
      case 13:
        repeating_.reset();
        // A box still up waits for a key of its own.
        if (OpenBox()) Send({"key", "Return"});
        step_ = 2;
        break;
      case 1:
        if (QMessageBox* box = BoxSeen()) {
          boxHadKeyboard = true;
          boxWidth = box->width();
          // A picture of the first box for a look, where $ULDRA_SHOT_DIR asks for one.
          if (const char* dir = std::getenv("ULDRA_SHOT_DIR"); dir && *dir && answer_ == "Return") {
            plat::test::XdoTool look(programs_);
            look.Look(dir, "messagebox");
          }
          captionWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box->windowTitle());
          // Held as a user holds it: the press, a repeat, then the release.
          if (!boxKeys.empty()) {
            // A key held down repeats, as a user's does.
            if (boxKeys[0] == "keydown") repeating_ = std::make_unique<plat::test::KeysRepeatWhileHeld>();
            Send(boxKeys, false);
          }
          else if (answer_ == "Return") {
            repeating_ = std::make_unique<plat::test::KeysRepeatWhileHeld>();
            Send({"keydown", "Return", "keydown", "Return", "keyup", "Return"});
          }
          else Send({"key", answer_});
          step_ = 2;
        }
        break;
      case 2:
        repeating_.reset();
        if (!OpenBox() && boxAnswer != -1 && ::GetActiveWindow() == m_hWnd) {
          Send({"key", "Tab"});
          step_ = 3;
        }
        break;
      case 3:
        if (::GetFocus() == GetDlgItem(IDCANCEL)->m_hWnd) {
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
    }
  }

 private:
  // xdotool, not waited for here: the keys arrive while this dialog's loop runs, and the
  // timer sends the next ones only after it has ended.
  void Send(std::vector<std::string> args, bool paced = true) {
    static const std::string tool = plat::test::FindOnPath("xdotool");
    if (paced) {
      args.insert(args.begin(), {tool, args[0], "--delay", "80"});
      args.erase(args.begin() + 4);
    } else {
      args.insert(args.begin(), tool);
    }
    typing_ = programs_.Start(args);
  }
  plat::test::ProgramOwner& programs_;
  std::string answer_;
  const char* caption_;
  int step_ = 0;
  int ticks_ = 0;
  int typing_ = 0;   // the xdotool typing the last keys, until it has ended
  WId dialogWindow_ = 0;
  std::unique_ptr<PressSeen> pressSeen_;
  std::unique_ptr<plat::test::KeysRepeatWhileHeld> repeating_;
  bool inCommand_ = false;
};

class BoxKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
    if (std::getenv("ULDRA_IME") && !ime_) GTEST_SKIP() << "typed without the input method (scripts/with-wm)";
    if (ime_ && !plat::test::UnderInputMethod()) GTEST_SKIP() << "no input method here: run through scripts/with-ime";
  }
  plat::test::ProgramOwner programs_;
  bool ime_ = false;
};

class BoxKeysUnderTheInputMethod : public BoxKeys {
 protected:
  BoxKeysUnderTheInputMethod() { ime_ = true; }
};

TEST_F(BoxKeys, ReturnAndEscapeCloseTheBoxAndStayThere) {
  const char* caption = "estimating editor of the office suite";
  for (const char* answer : {"Return", "Escape", "space"}) {
    TotalsDlg dlg(programs_, answer, caption);
    ASSERT_EQ(dlg.DoModal(), IDOK) << answer << ": no key came at step " << dlg.stuckAt << (dlg.stillTyping ? " (the keys before still being typed)" : "");
    EXPECT_TRUE(dlg.boxHadKeyboard) << answer;
    EXPECT_EQ(dlg.boxAnswer, IDOK) << answer;
    EXPECT_EQ(dlg.presses, 1) << answer << ": the key that closed the box pressed the button under it";
    EXPECT_GE(dlg.boxWidth, dlg.captionWidth + 100) << answer << ": the caption is cut";
  }
}

// Return held down over a box past the X server's repeat delay, through the X server: its
// press answers the box and its repeats, which the server sends while the key is down,
// press nothing under it.
TEST_F(BoxKeys, AHeldKeysRepeatsStayWithTheBox) {
  for (int run = 0; run < 2; ++run) {
    TotalsDlg dlg(programs_, "Return", "Totals");
    dlg.boxKeys = {"keydown", "Return", "sleep", "1.5", "keyup", "Return"};
    dlg.oneBox = true;
    ASSERT_EQ(dlg.DoModal(), IDOK) << "no key came at step " << dlg.stuckAt;
    EXPECT_EQ(dlg.boxAnswer, IDOK);
    EXPECT_EQ(dlg.presses, 1) << "run " << run;
  }
}

// Return pressed while the box is shown but not yet mapped by the window manager (a busy
// machine): the press falls on the dialog, which the box blocks, and reaches no window. Its
// repeats, once the box has the keyboard and after it has gone, press nothing: the box
// waits for a key of its own, and the button under it is pressed once.
TEST_F(BoxKeys, AKeyPressedBeforeTheBoxHasTheKeyboardAnswersNothingWithItsRepeats) {
  const char* wm = std::getenv("ULDRA_WM_PID");
  if (!wm || !*wm) GTEST_SKIP() << "needs the window manager's process (scripts/with-wm)";
  TotalsDlg dlg(programs_, "Return", "Totals");
  dlg.heldManager = (pid_t)std::atoi(wm);
  dlg.oneBox = true;
  const int r = dlg.DoModal();
  kill(dlg.heldManager, SIGCONT);
  ASSERT_EQ(r, IDOK) << "no key came at step " << dlg.stuckAt;
  EXPECT_TRUE(dlg.boxHadKeyboard);
  EXPECT_EQ(dlg.boxAnswer, IDOK);
  EXPECT_EQ(dlg.presses, 1) << "the held key's repeats pressed the button under the box";
}

// Return typed twice as fast as a keyboard macro types it, through the X server: the first
// answers the box, the second arrives at the dialog the box was shown over and presses its
// button once more. The box's window goes while the window manager hands the keyboard back,
// and a key typed then must not go astray. Ten bursts each at 0 and 1 ms between the keys;
// a Tab typed after each burst has ended shows that all of it has been dealt with.
TEST_F(BoxKeys, TheSecondOfTwoQuickReturnsReachesTheDialogUnderTheBox) {
  for (const char* delay : {"0", "1"}) {
    int lost = 0;
    for (int run = 0; run < 10; ++run) {
      TotalsDlg dlg(programs_, "Return", "Save");
      dlg.boxKeys = {"key", "--delay", delay, "Return", "Return"};
      dlg.oneBox = true;
      ASSERT_EQ(dlg.DoModal(), IDOK) << delay << " ms, run " << run << ": no key came at step " << dlg.stuckAt;
      EXPECT_EQ(dlg.boxAnswer, IDOK);
      if (dlg.presses != 2) ++lost;
      EXPECT_FALSE(dlg.nested) << delay << " ms, run " << run << ": the second Return pressed the button before the box's call returned";
    }
    EXPECT_EQ(lost, 0) << "at " << delay << " ms between the keys the second Return was lost in " << lost << " of 10";
  }
}

// The window is the program's active window, the window manager's, and has the X server's
// keyboard: a key typed now reaches it (while a window that went still had it, a key went
// there), and the window manager's keys (Alt+F4) act on it.
bool HasTheKeyboard(plat::test::ProgramOwner& programs, HWND h) {
  const unsigned long id = plat::test::NativeWindowId(h);
  return ::GetActiveWindow() == h && plat::test::ManagersActiveWindow() == id &&
         plat::test::XdoTool(programs).Focused() == id;
}

// What the user does over a sheet whose cell has the keyboard.
enum class Over {
  TypedIntoNote,      // types into a dialog that the program, busy, then closes itself
  HeldInNote,         // holds BackSpace down in a dialog that the program closes while it repeats
  HeldInBox,          // holds N down over a Yes/No box: its press answers いいえ, and it repeats on
  AltF4OnNote,        // closes a busy dialog with Alt+F4, and types on
  CloseButtonOfNote,  // closes a busy dialog with the ✕ of its frame, and types on
  BackSpaceWhileClosing,  // presses BackSpace in a dialog while the program, busy, closes it, and holds it
  LetterWhileClosing,     // the same with a letter
  LetterAnswersBox,       // answers a Yes/No box with N and types on at once
  LetterAnswersThreeButtons,  // answers a はい/いいえ/キャンセル box with Y and types on at once
  AltLetterAnswersBox,    // answers a Yes/No box with Alt+N and types on at once
  MnemonicEndsDialog,     // presses a dialog's button by its letter (Alt+D) and types on at once
  AltF4OnBox,             // closes a はい/いいえ/キャンセル box with Alt+F4 and types on at once
  AltF4OnBoxManagerLate,  // the same, the window manager's close request coming after the keys
  FileDialogByReturn,     // names a file in the toolkit's file dialog, Return, and types on at once
};
const char* Name(Over o) {
  switch (o) {
    case Over::TypedIntoNote: return "typed into a dialog the program closed";
    case Over::HeldInNote: return "BackSpace held in a dialog the program closed";
    case Over::HeldInBox: return "N held over a Yes/No box";
    case Over::AltF4OnNote: return "Alt+F4";
    case Over::CloseButtonOfNote: return "the close button";
    case Over::BackSpaceWhileClosing: return "BackSpace pressed in a dialog the program was closing";
    case Over::LetterWhileClosing: return "a letter pressed in a dialog the program was closing";
    case Over::LetterAnswersBox: return "N on a Yes/No box";
    case Over::LetterAnswersThreeButtons: return "Y on a three-button box";
    case Over::AltLetterAnswersBox: return "Alt+N on a Yes/No box";
    case Over::MnemonicEndsDialog: return "Alt+D on a dialog's button";
    case Over::AltF4OnBox: return "Alt+F4 on a three-button box";
    case Over::AltF4OnBoxManagerLate: return "Alt+F4 on a three-button box, the manager late";
    case Over::FileDialogByReturn: return "Return in a file dialog";
  }
  return "";
}
// The key held down, where the user holds one.
const char* HeldKey(Over o) {
  switch (o) {
    case Over::HeldInNote:
    case Over::BackSpaceWhileClosing: return "BackSpace";
    case Over::HeldInBox: return "n";
    case Over::LetterWhileClosing: return "x";
    default: return nullptr;
  }
}

#if BOXKEYS_HAVE_XCB
xcb_connection_t* Connection() {
  auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x ? x->connection() : nullptr;
}
xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  if (!c) return XCB_ATOM_NONE;
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), nullptr);
  const xcb_atom_t a = r ? r->atom : (xcb_atom_t)XCB_ATOM_NONE;
  free(r);
  return a;
}
#endif

// The window manager's close request for one window, seen as the program reads it: the
// user's keys typed then (`then`), before the program has dealt with the request, are the
// keys of a user who goes on typing while the program is busy.
class CloseRequestSeen : public QAbstractNativeEventFilter {
 public:
  CloseRequestSeen(WId window, std::function<void()> then) : window_(window), then_(std::move(then)) {
#if BOXKEYS_HAVE_XCB
    deleteWindow_ = Atom("WM_DELETE_WINDOW");
#endif
    qApp->installNativeEventFilter(this);
  }
  ~CloseRequestSeen() override { qApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#if BOXKEYS_HAVE_XCB
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if (seen || type != "xcb_generic_event_t" || (ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
    if (m->window != (xcb_window_t)window_ || m->format != 32 || m->data.data32[0] != deleteWindow_) return false;
    seen = true;
    then_();
#else
    (void)type, (void)message;
#endif
    return false;
  }
  bool seen = false;

 private:
  WId window_;
  std::function<void()> then_;
#if BOXKEYS_HAVE_XCB
  xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
#endif
};

// Where the ✕ of a window's frame is on the screen: the last of the window manager's
// buttons at the right end of the title bar, about as wide as the bar is high.
void CloseButtonAt(unsigned long window, int* x, int* y) {
  const plat::test::ServerWindow s = plat::test::SettledOnTheServer(window);
  *x = s.outside.right - s.right - s.top / 2;
  *y = s.outside.top + s.top / 2;
}

// A dialog over a sheet. TypedIntoNote: the program closes it itself once its work is
// done; the user typed into it meanwhile (a word, then BackSpace forty times), and the
// program, busy, read none of it before the dialog went. HeldInNote: BackSpace held down
// empties the note, and the program closes it while the key is still down. AltF4OnNote and
// CloseButtonOfNote: the user closes it, and types "xyz" before the program, busy, has
// dealt with the close.
class NoteDlg : public CDialog {
 public:
  NoteDlg(CWnd* parent, plat::test::ProgramOwner& programs, Over over)
      : CDialog(IDD_NOTE, parent), programs_(programs), over_(over) {}
  bool typed = false;   // the user's keys were all given
  // The keys typed on after the close; else "xyz".
  std::vector<std::string> typeOn;
  // The pointer rests on the sheet beside the note (where the user clicked the button that
  // opened it), else wherever it was.
  bool pointerOnSheet = false;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (over_ == Over::HeldInNote) SetDlgItemText(IDC_NOTE, "abcdefgh");
    // A dialog of choices, which composes nothing, over a cell that composes.
    if (!typeOn.empty()) ImmSetOpenStatus(ImmGetContext(m_hWnd), FALSE);
    GotoDlgCtrl(GetDlgItem(IDC_NOTE));
    SetTimer(1, 50);
    return FALSE;
  }
  void OnTimer(uintptr_t) override {
    if (++ticks_ > 30000 / 50) {
      KillTimer(1);
      EndDialog(IDCANCEL);
      return;
    }
    if (step_ == 1 && over_ == Over::HeldInNote) {
      // The repeats have emptied the note: the program closes it, the key still down.
      char text[64] = {};
      ::GetDlgItemText(m_hWnd, IDC_NOTE, text, sizeof text);
      if (!*text) EndDialog(IDOK);
      return;
    }
    if (step_ != 0 || !HasTheKeyboard(programs_, m_hWnd) || ::GetFocus() != GetDlgItem(IDC_NOTE)->m_hWnd) return;
    step_ = 1;
    plat::test::XdoTool xdo(programs_);
    switch (over_) {
      case Over::TypedIntoNote: {
        // The work: the program reads nothing until the user has typed it all.
        std::vector<std::string> backs = {"key", "--delay", "15"};
        for (int i = 0; i < 40; ++i) backs.push_back("BackSpace");
        // xdotool ends once the server has taken its last key.
        typed = xdo.Run({"type", "--delay", "15", "word"}) && xdo.Run(backs);
        EndDialog(IDOK);
        break;
      }
      case Over::HeldInNote:
        typed = xdo.Run({"keydown", "BackSpace"});
        break;
      case Over::HeldInBox:   // asked over the sheet itself
      case Over::LetterAnswersBox:
      case Over::LetterAnswersThreeButtons:
      case Over::AltF4OnBox:
      case Over::AltF4OnBoxManagerLate:
      case Over::FileDialogByReturn:
        break;
      case Over::BackSpaceWhileClosing:
      case Over::LetterWhileClosing:
        // The program is closing the dialog and reads nothing meanwhile: the user, who
        // still sees it, presses a key there and holds it.
        typed = xdo.Run({"keydown", HeldKey(over_)});
        EndDialog(IDOK);
        break;
      case Over::AltF4OnNote:
      case Over::CloseButtonOfNote: {
        // The close request ends the dialog as its cancel button does.
        const unsigned long self = plat::test::NativeWindowId(m_hWnd);
        if (over_ == Over::AltF4OnNote && !typeOn.empty()) {
          if (pointerOnSheet) {
            // A point of the sheet the note leaves uncovered: right of it, else left of it.
            RECT note{}, sheet{};
            ::GetWindowRect(m_hWnd, &note);
            ::GetWindowRect(GetParent()->m_hWnd, &sheet);
            const int x = sheet.right - 4 > note.right ? (note.right + sheet.right) / 2
                                                       : sheet.left + 4 < note.left ? (sheet.left + note.left) / 2 : -1;
            if (x < 0) {
              ADD_FAILURE() << "the note covers the sheet";
              EndDialog(IDCANCEL);
              break;
            }
            xdo.Run({"mousemove", "--sync", std::to_string(x), std::to_string((sheet.top + sheet.bottom) / 2)});
          }
          // Busy from Alt+F4 on: the program is stopped until the keys typed on are given.
          std::string keys;
          for (const std::string& k : typeOn) keys += " " + k;
          const int typing = programs_.Start({"/bin/sh", "-c",
                                              "kill -STOP $0; \"$1\" key --delay 60 alt+F4" + keys + "; s=$?; kill -CONT $0; exit $s",
                                              std::to_string(getpid()), plat::test::FindOnPath("xdotool")});
          typed = typing > 0 && programs_.WaitForExit(typing, 60000) == 0;
          break;
        }
        closeSeen_ = std::make_unique<CloseRequestSeen>(self, [this] { typed = plat::test::XdoTool(programs_).Type("xyz"); });
        if (over_ == Over::AltF4OnNote) {
          xdo.Key("alt+F4");
        } else {
          int x = 0, y = 0;
          CloseButtonAt(self, &x, &y);
          xdo.ClickWhenIdle(0, x, y, "the close button of the note");
        }
        break;
      }
    }
  }

 private:
  plat::test::ProgramOwner& programs_;
  Over over_;
  int step_ = 0;
  int ticks_ = 0;
  std::unique_ptr<CloseRequestSeen> closeSeen_;
};

// A sheet whose cell has the keyboard, and what the user does over it. Where a key is held
// down, it is let go once the sheet has the keyboard back and the server has repeated it
// there five times, and the cell is read once the release has come. Otherwise Tab, typed
// once the sheet has the keyboard, moves on only after every key before it has been dealt
// with, and the cell is read; or the cell is awaited to read what the user typed on.
class SheetDlg : public CDialog {
 public:
  SheetDlg(plat::test::ProgramOwner& programs, Over over, const char* start = "1234567890")
      : CDialog(IDD_SHEET), programs_(programs), over_(over), start_(start) {}
  std::string cell;
  int stuckAt = -1;
  bool typed = false;
  int boxAnswer = -1;
  // Where set, the cell is awaited to read this instead of typing Tab.
  const char* awaited = nullptr;
  // Milliseconds between the keys typed on after a box's answer.
  const char* pace = "60";
  // The cell composes through the input method; the keys typed on after a dialog's close.
  bool ime = false;
  std::vector<std::string> typeOn;
  bool pointerOnSheet = false;   // as NoteDlg's
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_CELL, start_);
    GotoDlgCtrl(GetDlgItem(IDC_CELL));
    if (ime) ImmSetOpenStatus(ImmGetContext(m_hWnd), TRUE);
    SetTimer(1, 50);
    return FALSE;
  }
  // Return reached the sheet's default button: the cell as it was then.
  void OnOK() override {
    char text[64] = {};
    ::GetDlgItemText(m_hWnd, IDC_CELL, text, sizeof text);
    cell = text;
    CDialog::OnOK();
  }
  void OnTimer(uintptr_t) override {
    if (++ticks_ > 60000 / 50) {
      stuckAt = step_;
      char text[64] = {};
      ::GetDlgItemText(m_hWnd, IDC_CELL, text, sizeof text);
      cell = text;
      KillTimer(1);
      if (HeldKey(over_)) plat::test::XdoTool(programs_).Run({"keyup", HeldKey(over_)});
      if (QMessageBox* box = OpenBox()) box->done(QMessageBox::Cancel);
      else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->windowTitle() == "keep")
        d->reject();
      EndDialog(IDCANCEL);
      return;
    }
    switch (step_) {
      case 0:
        if (::GetActiveWindow() == m_hWnd && ::GetFocus() == GetDlgItem(IDC_CELL)->m_hWnd) {
          if (ime && !composing_) {
            // The input method answers the cell once it has learnt of it. The probe pumps
            // messages: this timer comes round meanwhile and waits for it.
            if (probing_) break;
            probing_ = true;
            plat::test::XdoTool xdo(programs_);
            composing_ = plat::test::WaitComposing(GetDlgItem(IDC_CELL)->m_hWnd, xdo);
            probing_ = false;
            if (!composing_) break;
          }
          step_ = 1;
          repeats_ = std::make_unique<PressSeen>(plat::test::NativeWindowId(m_hWnd));
          // A key held down repeats, as a user's does, until it is let go.
          if (HeldKey(over_)) repeating_ = std::make_unique<plat::test::KeysRepeatWhileHeld>();
          if (over_ == Over::HeldInBox) {
            AskWithAKeyHeld();
          } else if (AnswersABox(over_)) {
            AskAndTypeOn();
          } else if (over_ == Over::FileDialogByReturn) {
            NameAFileAndTypeOn();
          } else {
            NoteDlg note(this, programs_, over_);
            note.typeOn = typeOn;
            note.pointerOnSheet = pointerOnSheet;
            note.DoModal();
            typed = note.typed;
          }
          repeats_->seen = 0;
          step_ = HeldKey(over_) ? 4 : 2;
        }
        break;
      case 4:
        // The key, still down, repeats at the sheet, which has the keyboard back.
        if (::GetActiveWindow() == m_hWnd && repeats_->seen >= 5) {
          repeats_->released = 0;
          plat::test::XdoTool(programs_).Run({"keyup", HeldKey(over_)});
          step_ = 5;
        }
        break;
      case 5:
        // The release has been read, every repeat before it too, and the sheet's loop has
        // waited for the user since: the cell is as the keys left it.
        if (repeats_->released > 0 && ++idleTicks_ > 2) {
          repeating_.reset();
          char text[64] = {};
          ::GetDlgItemText(m_hWnd, IDC_CELL, text, sizeof text);
          cell = text;
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
      case 2:
        if (awaited) {
          // The keys the user typed on, awaited in the cell (until the limit above).
          char text[64] = {};
          ::GetDlgItemText(m_hWnd, IDC_CELL, text, sizeof text);
          if (std::string(text) == awaited) {
            cell = text;
            KillTimer(1);
            EndDialog(IDOK);
          }
        } else if (HasTheKeyboard(programs_, m_hWnd)) {
          programs_.Start({plat::test::FindOnPath("xdotool"), "key", "Tab"});
          step_ = 3;
        }
        break;
      case 3:
        if (::GetFocus() == GetDlgItem(IDCANCEL)->m_hWnd) {
          char text[64] = {};
          ::GetDlgItemText(m_hWnd, IDC_CELL, text, sizeof text);
          cell = text;
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
    }
  }

 private:
  // The program asks; N goes down once the box has the keyboard, and stays down.
  void AskWithAKeyHeld() {
    bool down = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
      if (!down && BoxSeen()) {
        down = true;
        typed = plat::test::XdoTool(programs_).Run({"keydown", "n"});
      }
    });
    press.start(50);
    boxAnswer = ::MessageBox(m_hWnd, "Keep the changes?", "sheet", MB_YESNO | MB_ICONQUESTION);
  }
  static bool AnswersABox(Over o) {
    return o == Over::LetterAnswersBox || o == Over::LetterAnswersThreeButtons || o == Over::AltLetterAnswersBox ||
           o == Over::AltF4OnBox || o == Over::AltF4OnBoxManagerLate || o == Over::MnemonicEndsDialog;
  }
  // The program asks; once the user has seen the box, the user answers it (a letter, or
  // Alt+F4) and types "xyz" on at once, at the sheet's pace, without waiting for the box to
  // go. Where the manager is late, it is held still from Alt+F4 until the box has read the
  // keys after it, and its close request comes behind them.
  void AskAndTypeOn() {
    const bool late = over_ == Over::AltF4OnBoxManagerLate;
    const char* wm = std::getenv("ULDRA_WM_PID");
    const pid_t manager = late && wm && *wm ? (pid_t)std::atoi(wm) : 0;
    bool given = false, resumed = false;
    std::unique_ptr<PressSeen> atBox;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      QWidget* box = BoxSeen();
      if (over_ == Over::MnemonicEndsDialog)
        if (QWidget* seen = WindowSeen(); seen && seen->windowTitle() == "keep") box = seen;
      if (!given && box) {
        given = true;
        atBox = std::make_unique<PressSeen>(box->winId());
        std::vector<std::string> keys = {plat::test::FindOnPath("xdotool"), "key", "--delay", pace};
        if (over_ == Over::LetterAnswersBox) keys.push_back("n");
        else if (over_ == Over::LetterAnswersThreeButtons) keys.push_back("y");
        else if (over_ == Over::AltLetterAnswersBox) keys.push_back("alt+n");
        else if (over_ == Over::MnemonicEndsDialog) keys.push_back("alt+d");
        else keys.push_back("alt+F4");
        for (const char* k : {"x", "y", "z"}) keys.push_back(k);
        if (manager) kill(manager, SIGSTOP);
        programs_.Start(keys);
        typed = true;
      } else if (manager && !resumed && atBox && atBox->seen >= 4 && atBox->released >= 3) {
        // Alt and the three letters read at the box (Alt's release may go to the manager
        // with F4's): the manager goes on.
        resumed = true;
        kill(manager, SIGCONT);
      }
    });
    user.start(20);
    if (over_ == Over::MnemonicEndsDialog) {
      CDialog keep(IDD_KEEP, this);
      boxAnswer = (int)keep.DoModal();
    } else {
      const UINT type = over_ == Over::LetterAnswersBox || over_ == Over::AltLetterAnswersBox ? MB_YESNO : MB_YESNOCANCEL;
      boxAnswer = ::MessageBox(m_hWnd, "Keep the changes?", "sheet", type | MB_ICONQUESTION);
    }
    if (manager) kill(manager, SIGCONT);
  }
  // The program asks for a file name in the toolkit's file dialog; once the user has seen it,
  // the user types a name, Return, and "xyz" on at once. The window manager is held still
  // meanwhile (a busy machine), so that only the program hands the keyboard on as the dialog
  // goes; the arrow rests where no window of the program lies.
  void NameAFileAndTypeOn() {
    const char* wm = std::getenv("ULDRA_WM_PID");
    const pid_t manager = wm && *wm ? (pid_t)std::atoi(wm) : 0;
    plat::test::XdoTool(programs_).Run({"mousemove", "1275", "1019"});
    int typing = 0, ticks = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (++ticks > 60000 / 20) {
        // Never done: the run ends, the manager going on.
        if (manager) kill(manager, SIGCONT);
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        return;
      }
      QWidget* seen = WindowSeen();
      if (!typing && seen && seen == QApplication::activeModalWidget() && seen->inherits("QFileDialog")) {
        if (manager) kill(manager, SIGSTOP);
        typing = programs_.Start({plat::test::FindOnPath("xdotool"), "key", "--delay", pace, "q", "q", "period", "t",
                                  "x", "t", "Return", "x", "y", "z"});
        typed = true;
      } else if (typing > 0 && programs_.WaitForExit(typing, 0) != -1) {
        typing = -1;
        if (manager) kill(manager, SIGCONT);
      }
    });
    user.start(20);
    CFileDialog files(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, "All (*.*)|*.*||", this);
    boxAnswer = (int)files.DoModal();
    if (typing > 0) programs_.WaitForExit(typing, 60000);
    if (manager) kill(manager, SIGCONT);
  }
  plat::test::ProgramOwner& programs_;
  Over over_;
  const char* start_;
  int step_ = 0;
  int ticks_ = 0;
  int idleTicks_ = 0;
  bool probing_ = false, composing_ = false;
  std::unique_ptr<PressSeen> repeats_;
  std::unique_ptr<plat::test::KeysRepeatWhileHeld> repeating_;
};

TEST_F(BoxKeys, KeysTypedIntoADialogTheProgramClosedStayThere) {
  for (int run = 0; run < 2; ++run) {
    SheetDlg sheet(programs_, Over::TypedIntoNote);
    ASSERT_EQ(sheet.DoModal(), IDOK) << "run " << run << ": no key came at step " << sheet.stuckAt;
    ASSERT_TRUE(sheet.typed) << "run " << run;
    EXPECT_EQ(sheet.cell, "1234567890") << "run " << run << ": keys typed into the dialog reached the sheet";
  }
}

// A key held down in a dialog, or over a box, that closes while the key repeats: the
// repeats belong to the window it was pressed in, and none reaches the cell under it.
TEST_F(BoxKeys, TheRepeatsOfAKeyHeldDownAsItsWindowClosesGoNowhere) {
  for (Over over : {Over::HeldInNote, Over::HeldInBox, Over::BackSpaceWhileClosing, Over::LetterWhileClosing}) {
    for (int run = 0; run < 2; ++run) {
      SheetDlg sheet(programs_, over);
      ASSERT_EQ(sheet.DoModal(), IDOK) << Name(over) << ", run " << run << ": no key came at step " << sheet.stuckAt;
      ASSERT_TRUE(sheet.typed) << Name(over) << ", run " << run;
      if (over == Over::HeldInBox) {
        EXPECT_EQ(sheet.boxAnswer, IDNO) << "run " << run;
      }
      EXPECT_EQ(sheet.cell, "1234567890") << Name(over) << ", run " << run << ": the held key repeated in the cell";
    }
  }
}

// A box answered by its letter (alone or with Alt), a dialog's button pressed by its letter,
// or a box closed with Alt+F4, and the user types on at once, at a fast typist's pace: every
// key after the one that ended the box reaches the cell under it, in order. Also where the window manager sends its close request only after the box has
// read the keys typed behind Alt+F4.
TEST_F(BoxKeys, KeysTypedOnAfterTheKeyThatEndedABoxReachTheCellUnderIt) {
  const char* wm = std::getenv("ULDRA_WM_PID");
  struct Case {
    Over over;
    const char* pace;
    int answer;
  };
  const Case cases[] = {
      {Over::LetterAnswersBox, "60", IDNO},          {Over::LetterAnswersBox, "30", IDNO},
      {Over::LetterAnswersThreeButtons, "60", IDYES}, {Over::AltLetterAnswersBox, "60", IDNO},
      {Over::AltLetterAnswersBox, "30", IDNO},       {Over::MnemonicEndsDialog, "60", IDCANCEL},
      {Over::MnemonicEndsDialog, "30", IDCANCEL},    {Over::AltF4OnBox, "60", IDCANCEL},
      {Over::AltF4OnBoxManagerLate, "60", IDCANCEL},
  };
  for (const Case& c : cases) {
    if (c.over == Over::AltF4OnBoxManagerLate && (!wm || !*wm)) continue;
    for (int run = 0; run < 2; ++run) {
      SheetDlg sheet(programs_, c.over, "");
      sheet.awaited = "xyz";
      sheet.pace = c.pace;
      const int r = sheet.DoModal();
      EXPECT_EQ(sheet.boxAnswer, c.answer) << Name(c.over) << " at " << c.pace << " ms, run " << run;
      EXPECT_EQ(r, IDOK) << Name(c.over) << " at " << c.pace << " ms, run " << run << ": the cell never read xyz but \""
                         << sheet.cell << "\"";
      if (r != IDOK) break;   // a minute each: the other cases go on
    }
  }
}

// The toolkit's file dialog ended by Return, and the user types on at once while the window
// manager is slow to give the keyboard back: the keys after Return reach the cell under it.
TEST_F(BoxKeys, KeysTypedOnAfterAFileDialogsReturnReachTheCellUnderIt) {
  if (const char* wm = std::getenv("ULDRA_WM_PID"); !wm || !*wm) GTEST_SKIP() << "needs the window manager's process";
  for (int run = 0; run < 2; ++run) {
    SheetDlg sheet(programs_, Over::FileDialogByReturn, "");
    sheet.awaited = "xyz";
    ASSERT_EQ(sheet.DoModal(), IDOK) << "run " << run << ": the cell never read xyz but \"" << sheet.cell << "\"";
    EXPECT_EQ(sheet.boxAnswer, IDOK) << "run " << run;
  }
}

// A Yes/No question has no cancel: Escape, Alt+F4 and the ✕ of its frame answer nothing,
// and the box waits for はい or いいえ (a program that took such a close for いいえ would go
// on without saving). Each is given once the box has been on the screen a while and has
// the keyboard, and judged once the program has read it and waited for the user since.
// With a cancel button, Escape answers キャンセル.
TEST_F(BoxKeys, AYesNoQuestionIsNotAnsweredByEscapeOrTheFrame) {
  enum Act { kEscape, kAltF4, kCloseButton, kAnswer, kDone };
  const char* names[] = {"Escape", "Alt+F4", "the close button"};
  bool stayed[3] = {};
  int act = kEscape, ticks = 0, idle = 0;
  qint64 upAt = -1;
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<PressSeen> keys;
  std::unique_ptr<CloseRequestSeen> close;
  bool given = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (++ticks > 60000 / 50) {
      if (QMessageBox* box = OpenBox()) box->done(QMessageBox::Cancel);
      return;
    }
    QMessageBox* box = BoxWithKeyboard();
    if (!box) return;
    if (upAt < 0) upAt = clock.elapsed();
    if (clock.elapsed() - upAt < 1000) return;   // the user has seen it
    const WId self = box->winId();
    if (given) {
      // Read, and the box's loop has waited for the user since.
      const bool read = act == kEscape ? keys->released > 0 : close->seen;
      if (!read || ++idle < 4) return;
      stayed[act] = box->isVisible();
      given = false;
      idle = 0;
      ++act;
      return;
    }
    plat::test::XdoTool xdo(programs_);
    given = true;
    switch (act) {
      case kEscape:
        keys = std::make_unique<PressSeen>(self);
        xdo.Key("Escape");
        break;
      case kAltF4:
        close = std::make_unique<CloseRequestSeen>(self, [] {});
        xdo.Key("alt+F4");
        break;
      case kCloseButton: {
        close = std::make_unique<CloseRequestSeen>(self, [] {});
        int x = 0, y = 0;
        CloseButtonAt(self, &x, &y);
        xdo.ClickWhenIdle(0, x, y, "the close button of the box");
        break;
      }
      case kAnswer:
        xdo.Key("n");
        act = kDone;
        break;
      default:
        break;
    }
  });
  user.start(50);
  const int answer = ::MessageBox(nullptr, "Save the changes?", "save", MB_YESNO | MB_ICONQUESTION);
  user.stop();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(stayed[i]) << names[i] << " answered the Yes/No box";
  EXPECT_EQ(answer, IDNO) << "the box never took the user's N (reached step " << act << ")";

  // With a cancel button, Escape answers it.
  upAt = -1;
  ticks = 0;
  QTimer escape;
  QObject::connect(&escape, &QTimer::timeout, [&] {
    if (++ticks > 60000 / 50) {
      if (QMessageBox* box = OpenBox()) box->done(QMessageBox::Cancel);
      return;
    }
    if (!BoxWithKeyboard()) return;
    if (upAt < 0) upAt = clock.elapsed();
    if (upAt >= 0 && clock.elapsed() - upAt >= 1000) {
      escape.stop();
      plat::test::XdoTool(programs_).Key("Escape");
    }
  });
  escape.start(50);
  EXPECT_EQ(::MessageBox(nullptr, "Save the changes?", "save", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
}

// The user closes a busy dialog from its frame (Alt+F4, the ✕ of its title bar) and types
// on before the program has dealt with the close: the close is the user's as a key is, and
// the keys typed after it reach the cell under the dialog.
TEST_F(BoxKeys, KeysTypedAfterTheUserClosedABusyDialogFromItsFrameReachTheWindowUnderIt) {
  for (Over over : {Over::AltF4OnNote, Over::CloseButtonOfNote}) {
    for (int run = 0; run < 2; ++run) {
      SheetDlg sheet(programs_, over, "");
      sheet.awaited = "xyz";
      ASSERT_EQ(sheet.DoModal(), IDOK) << Name(over) << ", run " << run << ": no key came at step " << sheet.stuckAt
                                       << " (the cell: \"" << sheet.cell << "\")";
      ASSERT_TRUE(sheet.typed) << Name(over) << ", run " << run << ": the dialog was never closed";
      EXPECT_EQ(sheet.cell, "xyz") << Name(over) << ", run " << run << ": the keys typed after the close were lost";
    }
  }
}

// With the input method on: a word typed and committed with Return after Alt+F4, the program
// busy from Alt+F4 until the word is typed, composes in the cell under the dialog, as it does
// when typed at the idle program; also with the pointer left on the sheet (the user clicked
// a button there to open the dialog), where the server tells the sheet of Alt+F4's grab too.
TEST_F(BoxKeysUnderTheInputMethod, AWordTypedAfterAltF4ComposesInTheCellUnderTheDialog) {
  static const std::string mu = plat::Utf8ToSjis("む");
  for (int run = 0; run < 4; ++run) {
    SheetDlg sheet(programs_, Over::AltF4OnNote, "");
    sheet.ime = true;
    sheet.pointerOnSheet = run >= 2;
    sheet.typeOn = {"m", "u", "Return"};
    sheet.awaited = mu.c_str();
    ASSERT_EQ(sheet.DoModal(), IDOK) << "run " << run << ": no key came at step " << sheet.stuckAt
                                     << " (the cell: \"" << sheet.cell << "\")";
    ASSERT_TRUE(sheet.typed) << "run " << run << ": the dialog was never closed";
    // Return pressed the sheet's button where the word was not composing.
    EXPECT_EQ(sheet.cell, mu) << "run " << run << (sheet.pointerOnSheet ? " (the pointer on the sheet)" : "")
                              << ": the word typed after the close was lost";
  }
}

// A button whose command asks twice: a box says the estimate was saved, and a second box
// asks whether to print it. The user answers the first box with Return and types Return
// again 80 ms later, while the second box is coming: either the program was busy while the
// user typed both (the second Return is read while the first box's call is on its way
// back, and the second box follows at once), or the code that asked works after the answer
// until the user has typed on. That Return was typed before the second box was there: it
// answers nothing and never presses the button under the boxes. Once it has been read and
// the box's loop has waited since, the box is still up, and a Return of its own answers it.
// When the program reads the quick Return.
enum class Reads {
  AfterBoth,        // busy while the user typed both Returns
  AfterTheWork,     // the code that asked works between the boxes until the user has typed on
  AtOnce,           // idle: each key as it comes
};
class TwoBoxesDlg : public CDialog {
 public:
  // gap: seconds between the two Returns, as xdotool's sleep takes them.
  TwoBoxesDlg(plat::test::ProgramOwner& programs, Reads reads, const char* gap = "0.08")
      : CDialog(IDD_TOTALS), programs_(programs), reads_(reads), gap_(gap) {}
  int presses = 0, firstAnswer = -1, secondAnswer = -1, stuckAt = -1;
  bool nested = false;         // the button was pressed while its command still ran
  bool secondWaited = false;   // the second box was up after the quick Return was read
  int pressesBeforeSecond = -1;   // the button's presses when the second box was answered
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_TRADE));
    SetTimer(1, 50);
    return FALSE;
  }
  BOOL OnCommand(UINT id, UINT code) override {
    if (id != IDC_TRADE) return CDialog::OnCommand(id, code);
    if (inCommand_) nested = true;
    if (++presses > 1) return TRUE;
    inCommand_ = true;
    firstAnswer = ::MessageBox(m_hWnd, "The estimate was saved.", "Save", MB_OK);
    if (reads_ == Reads::AfterTheWork && typing_ > 0) programs_.WaitForExit(typing_, 60000);
    typing_ = 0;
    secondAnswer = ::MessageBox(m_hWnd, "Print it now?", "Print", MB_OKCANCEL);
    inCommand_ = false;
    return TRUE;
  }
  void OnTimer(uintptr_t) override {
    if (++ticks_ > 60000 / 50) {
      stuckAt = step_;
      KillTimer(1);
      if (QMessageBox* box = OpenBox()) box->done(QMessageBox::Cancel);
      EndDialog(IDCANCEL);
      return;
    }
    if (typing_ > 0) {
      if (programs_.WaitForExit(typing_, 0) == -1) return;
      typing_ = 0;
    }
    QMessageBox* box = BoxSeen();
    switch (step_) {
      case 0:
        if (::GetActiveWindow() == m_hWnd && ::GetFocus() == GetDlgItem(IDC_TRADE)->m_hWnd && WindowSeen()) {
          Type({"key", "Return"});
          step_ = 1;
        }
        break;
      case 1:
        if (box && box->text() == "The estimate was saved.") {
          keys_ = std::make_unique<PressSeen>(0);
          Type({"key", "Return", "sleep", gap_, "key", "Return"});
          step_ = 2;
          // Busy: the program reads neither key until the user has typed both.
          if (reads_ == Reads::AfterBoth) programs_.WaitForExit(typing_, 60000);
        }
        break;
      case 2:
        // Both Returns and the release after them have been read, and the second box's loop
        // has waited for the user since: what they did is done.
        if (box && box->text() == "Print it now?" && keys_->seen >= 2 && keys_->releasedSincePress > 0 &&
            ++idleTicks_ > 2) {
          secondWaited = secondAnswer == -1;
          pressesBeforeSecond = presses;
          idleTicks_ = 0;
          Type({"key", "Return"});
          step_ = 3;
          break;
        }
        [[fallthrough]];
      case 3:
        // The command has returned, and the dialog's loop has waited for the user since:
        // what the Return did is done.
        if (secondAnswer != -1 && !inCommand_ && ++idleTicks_ > 2) {
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
    }
  }

 private:
  void Type(std::vector<std::string> args) {
    args.insert(args.begin(), plat::test::FindOnPath("xdotool"));
    typing_ = programs_.Start(args);
  }
  plat::test::ProgramOwner& programs_;
  Reads reads_;
  const char* gap_;
  int step_ = 0;
  int ticks_ = 0;
  int typing_ = 0;
  int idleTicks_ = 0;
  bool inCommand_ = false;
  std::unique_ptr<PressSeen> keys_;
};

void TwoBoxesRun(plat::test::ProgramOwner& programs, Reads reads, const char* gap, const std::string& how) {
  for (int run = 0; run < 3; ++run) {
    TwoBoxesDlg dlg(programs, reads, gap);
    ASSERT_EQ(dlg.DoModal(), IDOK) << how << ", run " << run << ": no key came at step " << dlg.stuckAt;
    EXPECT_EQ(dlg.firstAnswer, IDOK);
    EXPECT_TRUE(dlg.secondWaited) << how << ", run " << run << ": the quick Return answered the second box";
    if (dlg.secondWaited) {
      EXPECT_EQ(dlg.pressesBeforeSecond, 1) << how << ", run " << run << ": the Return pressed the button under the boxes";
    }
    EXPECT_EQ(dlg.secondAnswer, IDOK) << how << ", run " << run;
    EXPECT_EQ(dlg.presses, 1) << how << ", run " << run << ": a Return pressed the button once the second box was answered";
  }
}

TEST_F(BoxKeys, AReturnTypedAfterAnAnswerAnswersNoBoxThatComesNextNorActsUnderIt) {
  TwoBoxesRun(programs_, Reads::AfterBoth, "0.08", "typed while the program was busy");
  TwoBoxesRun(programs_, Reads::AfterTheWork, "0.08", "typed while the code that asked works");
}

// The same double tap with the program idle, reading each Return as it comes: the second
// box is drawn at once after the first answer, and the second Return, typed before the
// user could have seen it, answers nothing.
TEST_F(BoxKeys, ADoubleTappedReturnAnswersOnlyTheFirstOfTwoQuestions) {
  for (const char* gap : {"0.03", "0.12", "0.25"})
    TwoBoxesRun(programs_, Reads::AtOnce, gap, std::string("the program idle, ") + gap + " s between the Returns");
}

// A window the user closes asks whether to save; N, typed the moment the question has the
// keyboard (the user still typing as the window closed), answers nothing. Once the box has
// been seen, N answers いいえ.
class SaveOnCloseDlg : public CDialog {
 public:
  explicit SaveOnCloseDlg(plat::test::ProgramOwner& programs) : CDialog(IDD_NOTE), programs_(programs) {}
  int answer = -1;
  int stuckAt = -1;
  bool answeredEarly = false;   // the box was answered before the user could have seen it
  bool earlyRead = false;       // the quick N was read, and the box's loop has waited since
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_NOTE));
    SetTimer(1, 50);
    return FALSE;
  }
  void OnCancel() override {
    answer = ::MessageBox(m_hWnd, "Save the changes?", "note", MB_YESNO | MB_ICONQUESTION);
    answeredEarly = step_ < 3;
    KillTimer(1);
    EndDialog(IDCANCEL);
  }
  void OnTimer(uintptr_t) override {
    if (++ticks_ > 60000 / 50) {
      stuckAt = step_;
      KillTimer(1);
      if (QMessageBox* box = OpenBox()) box->done(QMessageBox::Cancel);
      return;
    }
    if (typing_ > 0) {
      if (programs_.WaitForExit(typing_, 0) == -1) return;
      typing_ = 0;
    }
    switch (step_) {
      case 0:
        if (HasTheKeyboard(programs_, m_hWnd) && ::GetFocus() == GetDlgItem(IDC_NOTE)->m_hWnd) {
          Type({"key", "alt+F4"});
          step_ = 1;
        }
        break;
      case 1:
        if (QMessageBox* box = BoxWithKeyboard()) {
          keys_ = std::make_unique<PressSeen>(box->winId());
          // Typed at once on a connection of the test's own: a typist program started now
          // may, on a busy machine, come only after the user could have seen the box.
          if (!server_.available() || !server_.TypeKey('n')) Type({"key", "n"});
          step_ = 2;
        }
        break;
      case 2:
        if (keys_->seen > 0 && keys_->released > 0 && ++idle_ > 2) {
          earlyRead = true;
          step_ = 3;
        }
        break;
      case 3:
        if (BoxSeen()) {
          Type({"key", "n"});
          step_ = 4;
        }
        break;
    }
  }

 private:
  void Type(std::vector<std::string> args) {
    args.insert(args.begin(), plat::test::FindOnPath("xdotool"));
    typing_ = programs_.Start(args);
  }
  plat::test::ProgramOwner& programs_;
  plat::test::XServer server_;
  int step_ = 0;
  int ticks_ = 0;
  int typing_ = 0;
  int idle_ = 0;
  std::unique_ptr<PressSeen> keys_;
};

TEST_F(BoxKeys, ALetterTypedAsASaveQuestionComesAnswersNothing) {
  for (int run = 0; run < 3; ++run) {
    SaveOnCloseDlg dlg(programs_);
    dlg.DoModal();
    ASSERT_EQ(dlg.stuckAt, -1) << "run " << run << ": no key came at step " << dlg.stuckAt;
    EXPECT_FALSE(dlg.answeredEarly) << "run " << run << ": the N typed as the box came answered it";
    EXPECT_TRUE(dlg.earlyRead) << "run " << run;
    EXPECT_EQ(dlg.answer, IDNO) << "run " << run;
  }
}

// Return over a box: its press answers the box, and what follows arrives at the dialog under
// it. Repeats marked as such, while the key is still down, press nothing there; a release
// and a press with one time stamp that are not marked are the key let go and typed again
// within the millisecond (scanners, macro tools, remote desktops), and each such press
// presses the button. Played with the toolkit's own key events, so it runs headless too.
class HeldReturnDlg : public CDialog {
 public:
  explicit HeldReturnDlg(bool typedAgain) : CDialog(IDD_TOTALS), unmarked_(typedAgain) {}
  int presses = 0;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_TRADE));
    SetTimer(1, 20);
    return FALSE;
  }
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == IDC_TRADE) {
      // Only the first press shows the box; later ones are counted.
      if (++presses == 1) ::MessageBox(m_hWnd, "Nothing to total.", "Totals", MB_OK);
      return TRUE;
    }
    return CDialog::OnCommand(id, code);
  }
  void OnTimer(uintptr_t) override {
    QWidget* button = nullptr;
    if (Win()) button = Win()->findChild<QPushButton*>();
    switch (step_) {
      case 0:
        if (QApplication::focusWidget()) {
          step_ = 1;
          Key(QApplication::focusWidget(), QEvent::KeyPress, false, 1000);
        }
        break;
      case 1:
        if (QMessageBox* box = OpenBox(); box && box->isVisible() && box->defaultButton()) {
          step_ = 2;
          Key(box->defaultButton(), QEvent::KeyPress, false, 1100);
        }
        break;
      case 2:
        if (!OpenBox() && presses == 1) {
          step_ = 3;
          QWidget* f = QApplication::focusWidget() ? QApplication::focusWidget() : button;
          for (int i = 0; i < 3; ++i) {
            const unsigned long time = 1700 + 40 * i;
            if (unmarked_) Key(f, QEvent::KeyRelease, false, time);
            Key(f, QEvent::KeyPress, !unmarked_, time);
          }
          Key(f, QEvent::KeyRelease, false, 2000);
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
    }
  }

 private:
  QWidget* Win() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "drawings") return w;
    return nullptr;
  }
  static void Key(QWidget* to, QEvent::Type type, bool repeat, unsigned long time) {
    QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
    e.setTimestamp(time);
    QApplication::sendEvent(to, &e);
  }
  bool unmarked_;
  int step_ = 0;
};

TEST(HeldReturn, RepeatsOfTheKeyThatAnsweredABoxPressNothingUnderItAndKeysTypedAgainDo) {
  plat::InitWindowLayer();
  for (bool typedAgain : {false, true}) {
    HeldReturnDlg dlg(typedAgain);
    ASSERT_EQ(dlg.DoModal(), IDOK) << typedAgain;
    if (typedAgain) EXPECT_EQ(dlg.presses, 4) << "Return typed three times more, each at once after its release";
    else EXPECT_EQ(dlg.presses, 1) << "repeats marked";
  }
}

// Return answering a box, then "ab", a click into the second field (the button pressed, the
// pointer moved a little with it held, let go) and "c", all read by the toolkit in the one
// pass that delivers the Return (the program was busy): each goes where it went typed at the
// idle program, "ab" into the first field, "c" into the clicked one, and the move reaches
// the window between the press and the release, as a drag does. Given
// through the toolkit's window-system interface, so it runs headless too, where the X
// server's events are not seen.
class PairDlg : public CDialog {
 public:
  PairDlg() : CDialog(IDD_PAIR) {}
  std::string first, second;
  bool boxAnswered = false;
  std::string pointer;   // what of the pointer reached the dialog's window, in order
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_FIRST));
    SetTimer(1, 20);
    return FALSE;
  }
  void OnTimer(uintptr_t) override {
    if (step_ == 0 && ::GetFocus() == GetDlgItem(IDC_FIRST)->m_hWnd) {
      step_ = 1;
      QTimer typist;
      QObject::connect(&typist, &QTimer::timeout, [this] { TypeOnceSeen(); });
      typist.start(20);
      boxAnswered = ::MessageBox(m_hWnd, "Saved.", "saved", MB_OK) == IDOK;
      typist.stop();
    } else if (step_ == 2) {
      // The typing has gone on once the second field holds what was typed into it, or never.
      if (Text(IDC_SECOND).empty() && ++ticks_ < 5000 / 20) return;
      first = Text(IDC_FIRST);
      second = Text(IDC_SECOND);
      KillTimer(1);
      EndDialog(IDOK);
    }
  }

 private:
  std::string Text(int id) {
    CString s;
    GetDlgItem(id)->GetWindowText(s);
    return (const char*)s;
  }
  void TypeOnceSeen() {
    QMessageBox* box = BoxSeen();
    if (step_ != 1 || !box) return;
    step_ = 2;
    QWindow* at = box->windowHandle();
    QWindow* under = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "pair") under = w->windowHandle();
    ASSERT_NE(under, nullptr);
    RECT r{};
    GetDlgItem(IDC_SECOND)->GetWindowRect(&r);
    const QPointF global((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    const QPointF local = under->mapFromGlobal(global);
    ulong time = 100000;
    auto key = [&](int k, const char* text) {
      for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            at, time += 60, t, k, Qt::NoModifier, QString::fromLatin1(text));
    };
    key(Qt::Key_Return, "\r");
    key(Qt::Key_A, "a");
    key(Qt::Key_B, "b");
    pointerSeen_ = std::make_unique<PointerSeen>(under, &pointer);
    const QPointF by(4, 0);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        under, time += 60, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        under, time += 60, local + by, global + by, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        under, time += 60, local + by, global + by, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    key(Qt::Key_C, "c");
  }
  // Notes the presses, the moves with a button held and the releases that reach a window, as
  // the letters p, m and r (a press where the pointer was not yet comes with a move of its own).
  class PointerSeen : public QObject {
   public:
    PointerSeen(QWindow* at, std::string* seen) : seen_(seen) { at->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
      switch (e->type()) {
        case QEvent::MouseButtonPress: *seen_ += 'p'; break;
        case QEvent::MouseMove:
          if (static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton) *seen_ += 'm';
          break;
        case QEvent::MouseButtonRelease: *seen_ += 'r'; break;
        default: break;
      }
      return false;
    }
   private:
    std::string* seen_;
  };
  std::unique_ptr<PointerSeen> pointerSeen_;
  int step_ = 0;
  int ticks_ = 0;
};

TEST(AfterTheAnswer, KeysAndAClickReadWithTheAnsweringKeyKeepTheirOrder) {
  plat::InitWindowLayer();
  // On an X server the user's input comes as the server's events (gui_keyorder_test).
  if (std::string(plat::test::WindowPlatform()) == "xcb") GTEST_SKIP() << "headless only";
  PairDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.boxAnswered);
  EXPECT_EQ(dlg.first, "ab");
  EXPECT_EQ(dlg.second, "c");
  EXPECT_EQ(dlg.pointer, "pmr");
}

#if BOXKEYS_HAVE_XCB
// A Return event of the X server for a window, stamped `time`, read now as the program reads
// one: through the application's filters of the window system's events. Answers the window
// it is sent on to, and whether the filters took it off the connection.
xcb_window_t ReadKey(uint8_t type, xcb_window_t to, uint32_t time, bool* taken = nullptr) {
  xcb_key_press_event_t k{};
  k.response_type = type;
  k.detail = 36;   // Return
  k.time = time;
  k.event = to;
  k.same_screen = 1;
  qintptr result = 0;
  const bool took = QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &k, &result);
  if (taken) *taken = took;
  return k.event;
}

bool KeyTaken(uint8_t type, xcb_window_t to, uint32_t time) {
  bool taken = false;
  ReadKey(type, to, time, &taken);
  return taken;
}

// Counts the key releases of Return that reach one window.
class ReturnLetGo : public QObject {
 public:
  explicit ReturnLetGo(QWindow* at) { at->installEventFilter(this); }
  int seen = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) ++seen;
    return false;
  }
};

// A box over a window that is not modal (an editor's main window), answered, with keys the
// X server sent to the box's window still unread: a keyboard macro's second Return, typed
// before the keyboard was handed back. The program reads them once the box and its window
// are gone and before the window system has named the window that takes the keyboard:
// no window is active and none is modal then. Where the user's Return answered the box,
// they are the user's next keys for the window the box was shown over, not keys for a
// window that no longer exists. Where the program ended the box itself, they were typed
// for the box, and a press goes nowhere (its release still goes on, so no key stays down).
TEST(GoneBox, KeysReadAfterTheBoxHasGoneGoToTheWindowItWasShownOverWhenTheUserAnsweredIt) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
  plat::test::ProgramOwner programs;
  QWidget under;
  under.setWindowTitle("estimate");
  under.resize(300, 200);
  under.show();
  const xcb_window_t underWindow = (xcb_window_t)under.winId();
  for (const bool byUser : {true, false}) {
    // The Returns read by hand below reach no window: the layer waits for the first (a second
    // at most) before the keys read after it go on. The round starts once a key goes on.
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return !KeyTaken(XCB_KEY_RELEASE, underWindow, plat::test::XServer().Now());
    }, 20000));
    under.activateWindow();
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return QApplication::activeWindow() == &under;
    }, 20000)) << "the window never became active";
    xcb_window_t boxWindow = 0;
    int ticks = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (QMessageBox* box = BoxSeen(); box && !boxWindow) {
        boxWindow = (xcb_window_t)box->winId();
        if (byUser) programs.Start({plat::test::FindOnPath("xdotool"), "key", "Return"});
        else box->defaultButton()->click();
      } else if (++ticks > 60000 / 20 && OpenBox()) {
        OpenBox()->done(QMessageBox::Cancel);   // never answered: the run ends
      }
    });
    answer.start(20);
    ReturnLetGo letGo(under.windowHandle());
    ::MessageBox(nullptr, "Saved.", "Save", MB_OK);
    answer.stop();
    ASSERT_NE(boxWindow, 0u) << "the box never had the keyboard";
    // The user's Return closed the box as it went down; its release, read with it or after
    // it, goes on to the window under, and what is read later waits behind it. The keys below
    // are read once it has gone on: nothing given before them waits then.
    if (byUser) {
      ASSERT_TRUE(plat::test::WaitUntil([&] {
        plat::PumpMessages(20);
        return letGo.seen > 0;
      }, 20000)) << "the user's Return was never let go at the window under the box";
    }
    // As the window system leaves it then: the box's window gone, the next one not yet named.
    QWidget* const named = QApplication::activeWindow();
    QApplication::setActiveWindow(nullptr);
    const uint32_t now = plat::test::XServer().Now();
    // A press stamped before the user's Return was not typed after it.
    if (byUser) {
      EXPECT_EQ(ReadKey(XCB_KEY_PRESS, boxWindow, now - 60000), boxWindow);
    }
    EXPECT_EQ(ReadKey(XCB_KEY_PRESS, boxWindow, now), byUser ? underWindow : boxWindow) << byUser;
    EXPECT_EQ(ReadKey(XCB_KEY_RELEASE, boxWindow, now), underWindow) << byUser;
    // The window system's word comes back: the next round's box is shown over that window.
    QApplication::setActiveWindow(named);
  }
}
#endif

}  // namespace
