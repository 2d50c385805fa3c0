// The order of keys and clicks, through the X server under a window manager (scripts/with-wm;
// elsewhere skipped). A form of three fields and a memo takes a typist's keys, each case typed
// at the idle program (the control), while the program is busy (all of it read in one pass),
// and at a program that takes 300 ms for every key, at 60, 30 and 1 ms a key: what the form
// holds at the end must be the same every time. The command keys are typed twice or more with
// letters between: Tab, Return, the keypad's Enter, arrows, Home, End, BackSpace, Delete,
// keypad digits with NumLock on, the keypad's keys with NumLock off, the menu key, an
// accelerator, Ctrl+K with a k in the word it asks for, the key of a dialog that reads first
// with forty keys behind it, a click into another field between letters, and letters, a click
// and an accelerator typed on behind the Return that ends a dialog. Every key press
// reaches the program's look at the server's events once: none is sent back to come again;
// a key let go carries the text its press carried, where the keyboard's state is the same.
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/imm.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "uldratest/imetest.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"

namespace {

enum { IDD_FORM = 160, IDD_WORD, IDC_F1 = 1200, IDC_F2, IDC_F3, IDC_MEMO, IDC_WORD };
const plat::DlgItem kFormItems[] = {
    {plat::CTL_EDIT, IDC_F1, "", 7, 7, 80, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_EDIT, IDC_F2, "", 7, 25, 80, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_EDIT, IDC_F3, "", 7, 43, 80, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_EDIT, IDC_MEMO, "", 95, 7, 90, 50,
     WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
    {plat::CTL_BUTTON, IDCANCEL, "Close", 95, 62, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kWordItems[] = {
    {plat::CTL_EDIT, IDC_WORD, "", 7, 7, 120, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_BUTTON, IDOK, "OK", 7, 26, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 50, 26, 40, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_FORM, "form", nullptr, 9, 200, 82, WS_POPUP | WS_CAPTION | WS_SYSMENU, kFormItems, plat::CountOf(kFormItems)},
    {IDD_WORD, "word", nullptr, 9, 140, 46, WS_POPUP | WS_CAPTION | WS_SYSMENU, kWordItems, plat::CountOf(kWordItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

std::string TextOf(CWnd* w) {
  CString s;
  if (w) w->GetWindowText(s);
  std::string t((const char*)s);
  std::erase(t, '\r');
  return t;
}

class WordDlg : public CDialog {
 public:
  explicit WordDlg(CWnd* parent) : CDialog(IDD_WORD, parent) {}
  std::string word;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Beside the form, not over it: a click typed into the form behind the key that ends the
    // dialog is at the form, whether the busy program still shows the dialog or not.
    if (CWnd* form = GetParent()) {
      RECT f{};
      form->GetWindowRect(&f);
      SetWindowPos(nullptr, f.right + 40, f.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    GotoDlgCtrl(GetDlgItem(IDC_WORD));
    return FALSE;
  }
  void OnOK() override {
    word = TextOf(GetDlgItem(IDC_WORD));
    EndDialog(IDOK);
  }
};

enum class Pace { Idle, Busy, Slow };
const char* Named(Pace p) { return p == Pace::Idle ? "idle" : p == Pace::Busy ? "busy" : "300 ms a key"; }

struct Case {
  const char* what;
  int start;                        // the field that has the keyboard first
  std::vector<std::string> keys;    // xdotool key names; "click3" clicks into field 3
  const char* wanted;               // "f1|f2|f3|memo|words asked for"
  bool numLockOff = false;          // typed with NumLock off (else on)
};

// F5 and forty letters and digits typed at once behind it, and Return: the word the dialog F5
// opens takes.
constexpr const char* kBurst = "||||qwertyuiopasdfghjklzxcvbnm0123456789qwer";
std::vector<std::string> Burst() {
  std::vector<std::string> keys{"F5"};
  for (const char* c = kBurst + 4; *c; ++c) keys.emplace_back(1, *c);
  keys.emplace_back("Return");
  return keys;
}

// The key presses the program reads from the X server, seen before the window layer's own look
// at them: a press that comes by again, sent back through the server with the code and time
// of one seen already, is counted. And the keys as the toolkit hands them to a window: a
// release whose text is not its press's, in the same state of the keyboard, is told (the
// typing tool may let a modifier go between a key's press and its release).
class PressesSeen : public QObject, public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // A key press: its type (with the "sent" bit 0x80), its key code, then the server's time at 4.
    const auto* ev = static_cast<const unsigned char*>(message);
    if ((ev[0] & 0x7f) != 2) return false;
    uint32_t time = 0;
    std::memcpy(&time, ev + 4, sizeof time);
    const std::pair<unsigned, uint32_t> press{ev[1], time};
    if ((ev[0] & 0x80) && seen_.count(press)) ++again_;
    seen_.insert(press);
    return false;
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || !e->spontaneous() || !o->isWindowType())
      return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    const Pressed now{k->nativeModifiers(), k->text()};
    if (e->type() == QEvent::KeyPress) {
      pressed_[k->nativeScanCode()] = now;
      return false;
    }
    const auto press = pressed_.find(k->nativeScanCode());
    if (press != pressed_.end() && press->second.state == now.state && press->second.text != now.text &&
        textLost_.empty())
      textLost_ = "key " + std::to_string(k->key()) + ": pressed \"" + press->second.text.toStdString() +
                  "\", let go \"" + now.text.toStdString() + "\"";
    return false;
  }
  void Reset() {
    seen_.clear();
    again_ = 0;
    pressed_.clear();
    textLost_.clear();
  }
  int Again() const { return again_; }
  // The first key let go without its press's text, "" where none.
  const std::string& TextLost() const { return textLost_; }

 private:
  std::set<std::pair<unsigned, uint32_t>> seen_;
  int again_ = 0;
  struct Pressed {
    quint32 state;   // the server's state of the keyboard
    QString text;
  };
  std::map<quint32, Pressed> pressed_;   // each key's last press, by its code
  std::string textLost_;
};

void Sleep(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QThread::msleep(2);
}

// Return moves on to the next field; F6 writes "#" where the caret is; Ctrl+K (Ctrl read as
// the key arrives) asks for a word at once, F5 after reading a list for 400 ms. At the slow
// pace every key takes the program 300 ms. Its timer plays the typist, case after case.
class FormDlg : public CDialog {
 public:
  FormDlg(plat::test::ProgramOwner& programs, PressesSeen& presses, const std::vector<Case>& cases,
          std::vector<Pace> paces, std::vector<int> delays)
      : CDialog(IDD_FORM), programs_(programs), presses_(presses), cases_(cases), paces_(std::move(paces)),
        delays_(std::move(delays)) {}
  struct Result {
    std::string what, got, wanted;
    int seenAgain;          // key presses read from the server a second time
    std::string textLost;   // a key let go without its press's text
  };
  std::vector<Result> results;
  bool stuck = false;
  bool ime = false;   // the fields compose through the input method

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (ime) ImmSetOpenStatus(ImmGetContext(m_hWnd), TRUE);
    SetTimer(1, 50);
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && FormKey(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
  }
  void OnTimer(uintptr_t) override {
    if (inStep_) return;
    inStep_ = true;
    Step();
    inStep_ = false;
  }

 private:
  bool FormKey(MSG* msg) {
    if (pace_ == Pace::Slow) Sleep(300);
    const int id = ::GetDlgCtrlID(::GetFocus());
    if (msg->wParam == VK_RETURN && id >= IDC_F1 && id <= IDC_F3) {
      GotoDlgCtrl(GetDlgItem(id + 1));
      return true;
    }
    if (msg->wParam == VK_F6 && id >= IDC_F1 && id <= IDC_MEMO) {
      GetDlgItem(id)->SendMessage(EM_REPLACESEL, FALSE, (LPARAM) "#");
      return true;
    }
    if ((msg->wParam == 'K' && ::GetKeyState(VK_CONTROL) < 0) || msg->wParam == VK_F5) {
      if (msg->wParam == VK_F5) Sleep(400);
      WordDlg dlg(this);
      if (dlg.DoModal() == IDOK) words_ += (words_.empty() ? "" : ",") + dlg.word;
      return true;
    }
    return false;
  }
  std::string State() {
    std::string s;
    for (int id = IDC_F1; id <= IDC_MEMO; ++id) s += TextOf(GetDlgItem(id)) + "|";
    return s + words_;
  }
  size_t Runs() const { return cases_.size() * paces_.size() * delays_.size(); }
  void Step() {
    if (at_ >= Runs()) {
      KillTimer(1);
      EndDialog(IDOK);
      return;
    }
    const Case& c = cases_[at_ / (paces_.size() * delays_.size())];
    const Pace pace = paces_[at_ / delays_.size() % paces_.size()];
    const int delay = delays_[at_ % delays_.size()];
    if (!typing_) {
      // The form is cleared and the field has the keyboard, as the user saw it.
      if (!readyAt_.isValid()) {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()); open && open->windowTitle() != "form")
          open->reject();
        for (int id = IDC_F1; id <= IDC_MEMO; ++id) GetDlgItem(id)->SetWindowText("");
        words_.clear();
        if (!numLock_.NumLock(!c.numLockOff)) return Stuck();
        GotoDlgCtrl(GetDlgItem(c.start));
        readyAt_.start();
      }
      if (::GetActiveWindow() != m_hWnd || ::GetFocus() != GetDlgItem(c.start)->m_hWnd || readyAt_.elapsed() < 300) {
        if (readyAt_.elapsed() > 20000) Stuck();
        return;
      }
      if (ime && !composing_) {
        // The input method answers the fields once it has learnt of them.
        plat::test::XdoTool xdo(programs_);
        if (!plat::test::WaitComposing(GetDlgItem(c.start)->m_hWnd, xdo)) return Stuck();
        composing_ = true;
      }
      static const std::string tool = plat::test::FindOnPath("xdotool");
      std::vector<std::string> args{tool, "key", "--delay", std::to_string(delay)};
      for (const std::string& k : c.keys) {
        if (k == "click3") {
          RECT r{};
          GetDlgItem(IDC_F3)->GetWindowRect(&r);
          args.insert(args.end(), {"mousemove", std::to_string((r.left + r.right) / 2),
                                   std::to_string((r.top + r.bottom) / 2), "click", "1", "key", "--delay",
                                   std::to_string(delay)});
        } else {
          args.push_back(k);
        }
      }
      pace_ = pace;
      presses_.Reset();
      typing_ = programs_.Start(args);
      typedAt_.start();
      // Busy: nothing is read until every key has been typed.
      if (pace == Pace::Busy) typed_ = programs_.WaitForExit(typing_, 60000) != -1;
      return;
    }
    if (!typed_ && programs_.WaitForExit(typing_, 0) == -1 && typedAt_.elapsed() < 60000) return;
    typed_ = true;
    if (!doneAt_.isValid()) doneAt_.start();
    // Every key handled: the form as wanted for a while, or long enough to be sure it will not be.
    const std::string now = State();
    if (now != c.wanted) sameSince_.invalidate();
    else if (!sameSince_.isValid()) sameSince_.start();
    const bool settled = sameSince_.isValid() && sameSince_.elapsed() >= 400;
    if (!settled && doneAt_.elapsed() < 6000 + (pace == Pace::Slow ? 300 * (int)c.keys.size() : 0)) return;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget()->windowTitle() != "form") {
      if (doneAt_.elapsed() < 20000) return;
    }
    char what[200];
    std::snprintf(what, sizeof what, "%s, %s, %d ms a key", c.what, Named(pace), delay);
    results.push_back({what, now, c.wanted, presses_.Again(), presses_.TextLost()});
    std::printf("[ typed ] %s: %s\n", what, now == c.wanted ? "as idle" : ("\"" + plat::SjisToUtf8(now) + "\"").c_str());
    std::fflush(stdout);
    pace_ = Pace::Idle;
    typing_ = 0;
    typed_ = false;
    readyAt_.invalidate();
    doneAt_.invalidate();
    sameSince_.invalidate();
    ++at_;
  }
  void Stuck() {
    stuck = true;
    KillTimer(1);
    EndDialog(IDCANCEL);
  }
  plat::test::ProgramOwner& programs_;
  PressesSeen& presses_;
  const std::vector<Case>& cases_;
  std::vector<Pace> paces_;
  std::vector<int> delays_;
  size_t at_ = 0;
  Pace pace_ = Pace::Idle;
  int typing_ = 0;
  bool inStep_ = false;
  bool composing_ = false;
  bool typed_ = false;   // the typist has typed every key
  std::string words_;
  QElapsedTimer readyAt_, typedAt_, doneAt_, sameSince_;
  plat::test::XServer numLock_;   // sets NumLock as each case is typed with it
};

struct Pacing {
  std::vector<Pace> paces;
  std::vector<int> delays;
};

class KeyOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
    // Installed after the window layer's own filter, so it looks first.
    qApp->installNativeEventFilter(&presses_);
    qApp->installEventFilter(&presses_);
  }
  void TearDown() override {
    if (qApp) qApp->removeNativeEventFilter(&presses_);
    if (qApp) qApp->removeEventFilter(&presses_);
  }
  // Types every case at each pace and speed; the form must end as wanted every time.
  void TypeAll(const std::vector<Case>& cases, bool ime) {
    const Pacing runs[] = {{{Pace::Idle}, {60}}, {{Pace::Busy}, {60, 30, 1}}, {{Pace::Slow}, {60, 1}}};
    for (const Pacing& run : runs) {
      FormDlg form(programs_, presses_, cases, run.paces, run.delays);
      form.ime = ime;
      form.DoModal();
      EXPECT_FALSE(form.stuck) << "the form never had the keyboard";
      for (const FormDlg::Result& r : form.results) {
        EXPECT_EQ(r.got, r.wanted) << r.what;
        EXPECT_EQ(r.seenAgain, 0) << r.what << ": key presses read from the server a second time";
        EXPECT_EQ(r.textLost, "") << r.what;
      }
    }
  }
  plat::test::ProgramOwner programs_;
  PressesSeen presses_;
};

// Each case's wanted form is what the keys do typed one by one at the idle program.
TEST_F(KeyOrder, BusyOrSlowTheFormGetsWhatTheIdleProgramGets) {
  if (std::getenv("ULDRA_IME")) GTEST_SKIP() << "typed without the input method (scripts/with-wm)";
  const std::vector<Case> cases = {
      {"Tab twice", IDC_F1, {"1", "Tab", "2", "Tab", "3"}, "1|2|3||"},
      {"Return three times", IDC_F1, {"1", "Return", "2", "Return", "3", "Return", "4"}, "1|2|3|4|"},
      {"the keypad's Enter three times", IDC_F1, {"1", "KP_Enter", "2", "KP_Enter", "3", "KP_Enter", "4"},
       "1|2|3|4|"},
      {"Return in the memo", IDC_MEMO, {"a", "Return", "b", "Return", "c"}, "|||a\nb\nc|"},
      {"Left twice", IDC_F1, {"a", "b", "c", "Left", "x", "Left", "y"}, "abyxc||||"},
      {"BackSpace twice", IDC_F1, {"a", "b", "BackSpace", "c", "BackSpace", "d"}, "ad||||"},
      {"Home and End twice", IDC_F1, {"a", "b", "Home", "x", "End", "y", "Home", "z", "End", "w"}, "zxabyw||||"},
      {"Delete twice", IDC_F1, {"a", "b", "c", "Home", "Delete", "x", "Delete", "y"}, "xyc||||"},
      {"keypad digits with NumLock on", IDC_F1, {"KP_1", "KP_2", "KP_1", "KP_3"}, "1213||||"},
      // With NumLock off the keypad's 4, 6, 7, 1 and the point are ←, →, Home, End and Delete:
      // "abc" ← x ← y gives "abyxc", Home z, End w, Home Delete v gives "vabyxcw".
      {"the keypad's keys with NumLock off",
       IDC_F1,
       {"a", "b", "c", "KP_Left", "x", "KP_Left", "y", "KP_Home", "z", "KP_End", "w", "KP_Home", "KP_Delete", "v"},
       "vabyxcw||||",
       true},
      // The menu key opens the field's menu: ↑ from no entry is its last, which selects all the
      // text, and x replaces it; the second menu is closed by Escape and y typed on.
      {"the menu key twice", IDC_F1, {"a", "b", "Menu", "Up", "Return", "x", "Menu", "Escape", "y"}, "xy||||"},
      {"an accelerator twice", IDC_F1, {"F6", "a", "F6", "b"}, "#a#b||||"},
      {"Ctrl+K and a word with k", IDC_F1, {"ctrl+k", "k", "a", "y", "a", "k", "Return", "x", "y"}, "xy||||kayak"},
      {"the key of a dialog that reads first, twice", IDC_F1, {"F5", "F5", "a", "b", "c", "Return", "x"}, "x||||abc"},
      {"a click between letters", IDC_F1, {"Tab", "a", "b", "click3", "c"}, "|ab|c||"},
      {"a dialog's Return, then letters, a click and an accelerator", IDC_F1,
       {"ctrl+k", "w", "Return", "a", "b", "click3", "c", "F6", "d"}, "ab||c#d||w"},
      {"the key of a dialog that reads first and forty keys behind it", IDC_F1, Burst(), kBurst},
  };
  TypeAll(cases, false);
}

// With the input method on, words committed by Return, with Return typed again for a new line:
// each word lands once, where the idle program puts it.
TEST_F(KeyOrder, UnderTheInputMethodTheWordsLandWhereTheIdleProgramPutsThem) {
  if (!plat::test::UnderInputMethod()) GTEST_SKIP() << "no input method here: run through scripts/with-ime";
  static const std::string memo = "|||" + plat::Utf8ToSjis("か\nき\nく") + "|";
  static const std::string fields = plat::Utf8ToSjis("か|き|く||");
  // The click ends the word where it was composed; the next word is the clicked field's.
  static const std::string clicked = plat::Utf8ToSjis("さと||た||");
  const std::vector<Case> cases = {
      {"a word composing when a click lands in another field", IDC_F1,
       {"s", "a", "t", "o", "click3", "t", "a", "Return"}, clicked.c_str()},
      {"words and new lines in the memo", IDC_MEMO,
       {"k", "a", "Return", "Return", "k", "i", "Return", "Return", "k", "u", "Return"}, memo.c_str()},
      {"words committed by Return, Tab to the next field", IDC_F1,
       {"k", "a", "Return", "Tab", "k", "i", "Return", "Tab", "k", "u", "Return"}, fields.c_str()},
  };
  TypeAll(cases, true);
}

}  // namespace
