// Keys typed ahead of a dialog, through the X server under a window manager (scripts/with-wm;
// the input method's case under scripts/with-ime; elsewhere skipped). A typist presses the
// key that opens a dialog and types on at once, 60 ms a key, without waiting to see it: the
// dialog opened at once, after the program read a list first, or while the window manager
// has not yet handed it the keyboard, and the toolkit's file dialog, take every letter, in
// order, and the window under them none; so do they when the program was busy while the
// typist typed, and reads the letters in one go with the key that opens the dialog, and
// when the key is a frame's accelerator. With the input method on, the word composed for
// the dialog lands whole in the dialog. A question still takes no key typed before it came.
#include <signal.h>

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QThread>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/frame.h"
#include "plat/imm.h"
#include "plat/resources.h"
#include "uldratest/imetest.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "uldratest/xdotest.h"
#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define TYPEAHEAD_HAVE_XCB 1
#endif

namespace {

enum { IDD_SHEET = 140, IDD_FIND, IDD_ASK, IDR_LEDGER = 150, IDC_CELL = 1080, IDC_WORD, IDC_ASKTEXT, ID_FIND = 32950 };
const plat::DlgItem kSheetItems[] = {
    {plat::CTL_EDIT, IDC_CELL, "", 7, 7, 120, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_BUTTON, IDCANCEL, "Close", 130, 7, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kFindItems[] = {
    {plat::CTL_EDIT, IDC_WORD, "", 7, 7, 120, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_BUTTON, IDOK, "OK", 7, 26, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 50, 26, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kAskItems[] = {
    {plat::CTL_STATIC, IDC_ASKTEXT, "Replace all?", 7, 7, 120, 10, 0},
    {plat::CTL_BUTTON, IDOK, "OK", 7, 22, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 50, 22, 40, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_SHEET, "sheet", nullptr, 9, 180, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kSheetItems,
     plat::CountOf(kSheetItems)},
    {IDD_FIND, "find", nullptr, 9, 140, 46, WS_POPUP | WS_CAPTION | WS_SYSMENU, kFindItems, plat::CountOf(kFindItems)},
    {IDD_ASK, "ask", nullptr, 9, 140, 42, WS_POPUP | WS_CAPTION | WS_SYSMENU, kAskItems, plat::CountOf(kAskItems)},
};
const plat::AccelRes kKeys[] = {{plat::FVIRTKEY, VK_F5, ID_FIND}};
const plat::AccelTable kAccels[] = {{IDR_LEDGER, kKeys, plat::CountOf(kKeys)}};
const plat::StringRes kStrings[] = {{IDR_LEDGER, "ledger"}};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  s.accels = kAccels;
  s.accelCount = plat::CountOf(kAccels);
  s.strings = kStrings;
  s.stringCount = plat::CountOf(kStrings);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

std::string S(const char* utf8) { return plat::Utf8ToSjis(utf8); }

std::string TextOf(CWnd* w) {
  CString s;
  if (w) w->GetWindowText(s);
  return std::string((const char*)s);
}

// Counts the server's key presses as the program reads them, before anything else looks.
class PressSeen : public QAbstractNativeEventFilter {
 public:
  PressSeen() { qApp->installNativeEventFilter(this); }
  ~PressSeen() override { qApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#if TYPEAHEAD_HAVE_XCB
    if (type == "xcb_generic_event_t" && (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_KEY_PRESS)
      ++seen;
#else
    (void)type, (void)message;
#endif
    return false;
  }
  int seen = 0;
};

class FindDlg : public CDialog {
 public:
  explicit FindDlg(CWnd* parent = nullptr) : CDialog(IDD_FIND, parent) {}
  std::string word;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_WORD));
    return FALSE;
  }
  void OnOK() override {
    word = TextOf(GetDlgItem(IDC_WORD));
    EndDialog(IDOK);
  }
};

class AskDlg : public CDialog {
 public:
  AskDlg() : CDialog(IDD_ASK) {}
};

enum class Opens { Dialog, FileDialog, Question };

// The window under the dialog: a cell that has the keyboard, and F3 that opens the dialog
// (after reading a list for readMs, busy). Its timer plays the typist.
class SheetDlg : public CDialog {
 public:
  SheetDlg(plat::test::ProgramOwner& programs, Opens opens, int readMs, std::vector<std::string> keys)
      : CDialog(IDD_SHEET), programs_(programs), opens_(opens), readMs_(readMs), keys_(std::move(keys)) {}
  // The window manager's process, held still from just before F3 until the first letter
  // has reached the program: the dialog is not yet on the screen nor has the keyboard.
  pid_t heldManager = 0;
  // The program is busy from just after F3 is asked for until every key has been typed: all
  // of them come to it in one read, the dialog's behind the F3 that opens it.
  bool busyWhileTyped = false;
  bool ime = false;
  std::string got;       // what the dialog took
  int answer = -1;       // how it ended
  int stuckAt = -1;
  std::string cell;      // what the cell under it holds at the end, composed or typed
  std::string cellWanted;   // what the keys typed after the dialog's Return put there

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_CELL));
    if (ime) ImmSetOpenStatus(ImmGetContext(m_hWnd), TRUE);
    SetTimer(1, 50);
    return FALSE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F3) {
      Open();
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }
  void OnTimer(uintptr_t) override {
    if (busy_) return;
    busy_ = true;
    Step();
    busy_ = false;
  }

 private:
  void Open() {
    // Reads a list before the dialog, without looking at its input meanwhile.
    QElapsedTimer reading;
    reading.start();
    while (reading.elapsed() < readMs_) QThread::msleep(5);
    switch (opens_) {
      case Opens::Dialog: {
        FindDlg dlg;
        answer = (int)dlg.DoModal();
        got = dlg.word;
        break;
      }
      case Opens::FileDialog: {
        CFileDialog dlg(FALSE, nullptr, nullptr, 0, "All (*.*)|*.*||", this);
        answer = (int)dlg.DoModal();
        got = (const char*)dlg.GetFileName();
        break;
      }
      case Opens::Question: {
        AskDlg dlg;
        answer = (int)dlg.DoModal();
        break;
      }
    }
    ended_ = true;
  }
  // The keys from `from` on, typed one after another 60 ms apart, as one typist types them.
  void Type(size_t from, bool wait) {
    static const std::string tool = plat::test::FindOnPath("xdotool");
    std::vector<std::string> args{tool, "key", "--delay", "60"};
    args.insert(args.end(), keys_.begin() + (long)from, keys_.end());
    typing_ = programs_.Start(args);
    if (wait) {
      programs_.WaitForExit(typing_, 60000);
      typing_ = 0;
    }
  }
  void Step() {
    if (++ticks_ > 40000 / 50) {
      // Keys that never came: the run ends, saying where it waited, instead of hanging.
      stuckAt = step_;
      KillTimer(1);
      if (heldManager) kill(heldManager, SIGCONT);
      if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()); open && open->windowTitle() != "sheet")
        open->reject();
      EndDialog(IDCANCEL);
      return;
    }
    switch (step_) {
      case 0:
        if (::GetActiveWindow() != m_hWnd || ::GetFocus() != GetDlgItem(IDC_CELL)->m_hWnd || !Seen()) break;
        if (ime) {
          plat::test::XdoTool xdo(programs_);
          if (!plat::test::WaitComposing(GetDlgItem(IDC_CELL)->m_hWnd, xdo)) {
            stuckAt = 0;
            KillTimer(1);
            EndDialog(IDCANCEL);
            return;
          }
        }
        if (heldManager) {
          kill(heldManager, SIGSTOP);
          programs_.Start({plat::test::FindOnPath("xdotool"), "key", keys_[0]});
          step_ = 3;
        } else {
          Type(0, busyWhileTyped);
          step_ = 2;
        }
        break;
      case 3:
        // The dialog is shown, not yet on the screen: the first letter is typed.
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()); open && open->windowTitle() != "sheet") {
          seen_ = std::make_unique<PressSeen>();
          programs_.Start({plat::test::FindOnPath("xdotool"), "key", keys_[1]});
          step_ = 1;
        }
        break;
      case 1:
        // The first letter has reached the program: the window manager goes on.
        if (seen_->seen >= 1) {
          seen_.reset();
          kill(heldManager, SIGCONT);
          Type(2, false);
          step_ = 2;
        }
        break;
      case 2:
        if (!ended_) break;
        if (!endedAt_.isValid()) endedAt_.start();
        // The keys typed on after the dialog went reach the cell: all typed, and there.
        if (typing_ > 0 && programs_.WaitForExit(typing_, 0) == -1 && endedAt_.elapsed() < 20000) break;
        typing_ = 0;
        if (TextOf(GetDlgItem(IDC_CELL)) != cellWanted && endedAt_.elapsed() < 10000) break;
        {
          cell = TextOf(GetDlgItem(IDC_CELL));
          char composed[64] = {};
          const LONG n = ImmGetCompositionString(ImmGetContext(GetDlgItem(IDC_CELL)->m_hWnd), GCS_COMPSTR, composed,
                                                 sizeof composed);
          cell += std::string(composed, n > 0 ? (size_t)n : 0);
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
    }
  }
  // The sheet has been on the screen with the keyboard long enough for the user to see it.
  bool Seen() {
    if (!shown_.isValid()) shown_.start();
    return shown_.elapsed() >= 700;
  }
  plat::test::ProgramOwner& programs_;
  Opens opens_;
  int readMs_;
  std::vector<std::string> keys_;
  int step_ = 0, ticks_ = 0, typing_ = 0;
  bool busy_ = false, ended_ = false;
  QElapsedTimer shown_, endedAt_;
  std::unique_ptr<PressSeen> seen_;
};

class Typeahead : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
  }
  static pid_t Manager() {
    const char* wm = std::getenv("ULDRA_WM_PID");
    return wm && *wm ? (pid_t)std::atoi(wm) : 0;
  }
  plat::test::ProgramOwner programs_;
};

// F3 and "kansei" Return, typed at once: the dialog opened by F3 takes the word whole and
// its OK, whether it comes at once, after the program read a list, or before the window
// manager hands it the keyboard; so does the toolkit's file dialog. Nothing of it reaches
// the cell under the dialog, and "xy" typed on after the Return does.
TEST_F(Typeahead, KeysTypedAfterTheKeyThatOpensADialogAreTheDialogs) {
  if (std::getenv("ULDRA_IME")) GTEST_SKIP() << "typed without the input method (scripts/with-wm)";
  struct Case {
    const char* what;
    Opens opens;
    int readMs;
    bool holdManager;
    bool typeOn;   // "xy" after the Return, for the cell
    bool busyWhileTyped = false;
  };
  const Case cases[] = {
      {"a dialog opened at once", Opens::Dialog, 0, false, true},
      {"a dialog opened after reading a list", Opens::Dialog, 800, false, true},
      {"a dialog the window manager is slow to show", Opens::Dialog, 0, true, false},
      {"the file dialog opened at once", Opens::FileDialog, 0, false, false},
      {"the file dialog opened after reading a list", Opens::FileDialog, 800, false, false},
      {"a dialog whose keys come in one read with F3", Opens::Dialog, 0, false, true, true},
      {"a dialog whose keys come in one read with F3, opened after reading a list", Opens::Dialog, 800, false, true,
       true},
      {"the file dialog whose keys come in one read with F3", Opens::FileDialog, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.holdManager && !Manager()) {
      std::printf("skipped %s: needs the window manager's process (scripts/with-wm)\n", c.what);
      continue;
    }
    std::vector<std::string> keys{"F3", "k", "a", "n", "s", "e", "i", "Return"};
    if (c.typeOn) keys.insert(keys.end(), {"x", "y"});
    SheetDlg sheet(programs_, c.opens, c.readMs, keys);
    sheet.heldManager = c.holdManager ? Manager() : 0;
    sheet.busyWhileTyped = c.busyWhileTyped;
    sheet.cellWanted = c.typeOn ? "xy" : "";
    EXPECT_EQ(sheet.DoModal(), IDOK) << "stuck at step " << sheet.stuckAt;
    EXPECT_EQ(sheet.answer, IDOK) << "the Return typed last did not end the dialog";
    EXPECT_EQ(sheet.got, "kansei");
    EXPECT_EQ(sheet.cell, sheet.cellWanted);
  }
}

// A frame whose accelerator F5 opens the find dialog, after reading a list for readMs, over
// a cell that has the keyboard.
class Ledger : public CFrameWnd {
 public:
  int readMs = 0;
  int answer = -1;
  std::string got;
  CEdit cell;
  BOOL OnCommand(UINT id, UINT code) override {
    if (id != ID_FIND) return CFrameWnd::OnCommand(id, code);
    QElapsedTimer reading;
    reading.start();
    while (reading.elapsed() < readMs) QThread::msleep(5);
    FindDlg dlg(this);
    answer = (int)dlg.DoModal();
    got = dlg.word;
    return TRUE;
  }
};

// F5, the ledger's accelerator, and "kansei" Return "xy" typed at once: the dialog F5 opens
// takes the word and its OK, and the cell under it "xy", also when the program was busy while
// all of it was typed, or read a list before the dialog.
TEST_F(Typeahead, KeysTypedAfterAnAcceleratorAreTheDialogItOpens) {
  if (std::getenv("ULDRA_IME")) GTEST_SKIP() << "typed without the input method (scripts/with-wm)";
  struct Case {
    const char* what;
    int readMs;
    bool busyWhileTyped;
  };
  const Case cases[] = {
      {"typed at once", 0, false},
      {"typed at once, the dialog after reading a list", 800, false},
      {"typed while the program is busy", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* ledger = new Ledger;   // a frame deletes itself when its window goes
    ASSERT_TRUE(ledger->LoadFrame(IDR_LEDGER, WS_OVERLAPPEDWINDOW));
    ledger->readMs = c.readMs;
    ledger->SetWindowPos(nullptr, 40, 40, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(ledger->cell.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, ledger,
                                    IDC_CELL));
    ledger->ShowWindow(SW_SHOW);
    const HWND frame = ledger->m_hWnd;
    QElapsedTimer clock;
    clock.start();
    bool ready = false;
    while (!ready && clock.elapsed() < 20000) {
      if (::GetActiveWindow() == frame && ::GetFocus() != ledger->cell.m_hWnd) ledger->cell.SetFocus();
      ready = ::GetActiveWindow() == frame && ::GetFocus() == ledger->cell.m_hWnd;
      plat::PumpMessages(50);
    }
    ASSERT_TRUE(ready) << "the ledger never had the keyboard";
    plat::PumpMessages(700);
    // A dialog the keys never end is closed, so that the run ends and says so.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] {
      if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
    stuck.start(30000);
    const std::string tool = plat::test::FindOnPath("xdotool");
    const int typing =
        programs_.Start({tool, "key", "--delay", "60", "F5", "k", "a", "n", "s", "e", "i", "Return", "x", "y"});
    if (c.busyWhileTyped) programs_.WaitForExit(typing, 60000);
    clock.restart();
    while (clock.elapsed() < 20000 && (ledger->answer < 0 || TextOf(&ledger->cell) != "xy" ||
                                       programs_.WaitForExit(typing, 0) == -1))
      plat::PumpMessages(50);
    EXPECT_EQ(ledger->answer, IDOK) << "the Return typed did not end the dialog";
    EXPECT_EQ(ledger->got, "kansei");
    EXPECT_EQ(TextOf(&ledger->cell), "xy");
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    ::DestroyWindow(frame);
    plat::PumpMessages(100);
  }
}

// A question of buttons only keeps its gate: Return typed at once after the key that opens
// it answers nothing, and it waits for the user.
TEST_F(Typeahead, AQuestionTakesNoKeyTypedBeforeItCame) {
  if (std::getenv("ULDRA_IME")) GTEST_SKIP() << "typed without the input method (scripts/with-wm)";
  SheetDlg sheet(programs_, Opens::Question, 0, {"F3", "Return"});
  // The question is left open by the keys: the run ends it when they are all typed.
  QTimer later;
  int answeredBy = -1;
  QObject::connect(&later, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m->windowTitle() != "ask") return;
    static QElapsedTimer up;
    if (!up.isValid()) up.start();
    if (up.elapsed() < 2000) return;
    later.stop();
    answeredBy = sheet.answer;
    static_cast<QDialog*>(m)->reject();
  });
  later.start(50);
  ASSERT_EQ(sheet.DoModal(), IDOK) << "stuck at step " << sheet.stuckAt;
  EXPECT_EQ(answeredBy, -1) << "a Return typed before the question came answered it";
  EXPECT_EQ(sheet.answer, IDCANCEL);
}

// With the input method on, "haikann" typed right after F3, the first letter before the
// dialog is on the screen, or all of it while the program is busy before it reads F3: the
// dialog composes はいかん, and Return takes it in; nothing of it lands in the cell under
// the dialog.
TEST_F(Typeahead, AWordComposedForADialogLandsInTheDialog) {
  if (!plat::test::UnderInputMethod()) GTEST_SKIP() << "no input method here: run through scripts/with-ime";
  if (!Manager()) GTEST_SKIP() << "needs the window manager's process";
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "typed while the program is busy" : "the first letter before the dialog is on the screen");
    SheetDlg sheet(programs_, Opens::Dialog, 0, {"F3", "h", "a", "i", "k", "a", "n", "n", "Return", "Return"});
    sheet.ime = true;
    sheet.heldManager = busy ? 0 : Manager();
    sheet.busyWhileTyped = busy;
    ASSERT_EQ(sheet.DoModal(), IDOK) << "stuck at step " << sheet.stuckAt;
    EXPECT_EQ(sheet.answer, IDOK);
    EXPECT_EQ(sheet.got, S("はいかん"));
    EXPECT_EQ(sheet.cell, "") << "a letter went to the cell under the dialog";
  }
}

}  // namespace
