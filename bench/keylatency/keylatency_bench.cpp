// Key latency: from the X server's stamp of a key press to the edit that takes it, for bursts
// of 50 keys typed at once (xdotool, 1 ms a key; letters with a BackSpace after every nine)
// into a cell, and into the dialog that F5, typed first, opens. Prints the median and the
// 95th percentile of each in milliseconds. Under a window manager:
//   scripts/with-wm build/tests/keylatency_bench [rounds]
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plat/app.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "plat/servertime.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

namespace {

// Runs a modal dialog whose timer starts xdotool for one burst after another, while an event
// filter on the whole application takes a sample from each key press bound for a line edit. The
// dialog and the filter share the filter's sample list: a burst empties it before the tool starts
// and copies it into the cell or dialog results at its end. The filter must be installed and the
// window layer initialised before the dialog runs. The results are printed only once the dialog
// has closed.
enum { IDD_CELL = 170, IDD_WORD, IDC_CELL = 1300, IDC_WORD };
const plat::DlgItem kCellItems[] = {
    {plat::CTL_EDIT, IDC_CELL, "", 7, 7, 160, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_BUTTON, IDCANCEL, "Close", 7, 26, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kWordItems[] = {
    {plat::CTL_EDIT, IDC_WORD, "", 7, 7, 160, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {plat::CTL_BUTTON, IDOK, "OK", 7, 26, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 50, 26, 40, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_CELL, "cell", nullptr, 9, 180, 46, WS_POPUP | WS_CAPTION | WS_SYSMENU, kCellItems, plat::CountOf(kCellItems)},
    {IDD_WORD, "word", nullptr, 9, 180, 46, WS_POPUP | WS_CAPTION | WS_SYSMENU, kWordItems, plat::CountOf(kWordItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
// kSet must stay defined above this: objects of one source file are initialised in the order of
// their definitions.
plat::ResourceRegistrar kRegistrar(kSet);

constexpr int kBurst = 50;

// The latency of every key press an edit takes, on the server's clock.
class Measure : public QObject {
 public:
  std::vector<int> ms;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(o)) {
      // If the clock can't be read the press leaves no sample, so the burst falls short of kBurst
      // and Step() ends it by its time limit.
      uint32_t now = 0;
      if (clock_.Now(&now)) ms.push_back(plat::ServerMsBetween((uint32_t) static_cast<QKeyEvent*>(e)->timestamp(), now));
    }
    // False lets the key go on to the edit; the filter only watches.
    return false;
  }

 private:
  plat::XServerClock clock_;
};

class WordDlg : public CDialog {
 public:
  explicit WordDlg(CWnd* parent) : CDialog(IDD_WORD, parent) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_WORD));
    // FALSE tells the dialog code that the focus is already set, so it doesn't choose its own.
    return FALSE;
  }
};

// Its timer types the bursts, round after round: one into the cell, one behind F5.
class CellDlg : public CDialog {
 public:
  CellDlg(plat::test::ProgramOwner& programs, Measure& measure, int rounds)
      : CDialog(IDD_CELL), programs_(programs), measure_(measure), rounds_(rounds) {}
  std::vector<int> cell, dialog;
  bool stuck = false;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_CELL));
    SetTimer(1, 20);
    return FALSE;
  }
  // DoModal() runs a nested event loop here, so the keys typed behind F5 arrive while this call is
  // still open. It returns once Step() has rejected the word dialog; TRUE then keeps F5 from
  // further handling.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5) {
      WordDlg dlg(this);
      dlg.DoModal();
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }
  void OnTimer(uintptr_t) override {
    if (inStep_) return;
    inStep_ = true;
    Step();
    inStep_ = false;
  }

 private:
  void Step() {
    // round_ counts bursts, two to a round: with 10 rounds it runs from 0 to 19, even into the
    // cell, odd into the dialog.
    if (round_ >= 2 * rounds_) {
      KillTimer(1);
      EndDialog(IDOK);
      return;
    }
    const bool intoDialog = round_ % 2 == 1;
    if (!typing_) {
      if (!since_.isValid()) {
        GetDlgItem(IDC_CELL)->SetWindowText("");
        GotoDlgCtrl(GetDlgItem(IDC_CELL));
        since_.start();
      }
      // xdotool types into whatever has the focus, so a burst waits until this window is active,
      // the cell has the focus and 300 ms have passed.
      if (::GetActiveWindow() != m_hWnd || ::GetFocus() != GetDlgItem(IDC_CELL)->m_hWnd || since_.elapsed() < 300)
        return;
      static const std::string tool = plat::test::FindOnPath("xdotool");
      std::vector<std::string> args{tool, "key", "--delay", "1"};
      if (intoDialog) args.push_back("F5");
      // Each ten keys are a to i and a BackSpace, which leaves eight letters; 50 keys leave 40.
      for (int i = 0; i < kBurst; ++i) args.push_back(i % 10 == 9 ? "BackSpace" : std::string(1, (char)('a' + i % 10)));
      measure_.ms.clear();
      typing_ = programs_.Start(args);
      since_.restart();
      return;
    }
    // Polls without blocking, since this thread must also deliver the keys being measured.
    const bool done = (int)measure_.ms.size() >= kBurst && programs_.WaitForExit(typing_, 0) != -1;
    if (!done && since_.elapsed() < 30000) return;
    // A burst that runs out of time still adds the samples it has; stuck makes the exit code 1.
    if (!done) stuck = true;
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()); open && open->windowTitle() == "word")
      open->reject();
    std::vector<int>& into = intoDialog ? dialog : cell;
    into.insert(into.end(), measure_.ms.begin(), measure_.ms.end());
    // Sends the next tick back to the clearing and waiting stage.
    typing_ = 0;
    since_.invalidate();
    ++round_;
  }
  plat::test::ProgramOwner& programs_;
  Measure& measure_;
  int rounds_;
  int round_ = 0, typing_ = 0;
  bool inStep_ = false;
  QElapsedTimer since_;
};

void Say(const char* what, std::vector<int> ms) {
  if (ms.empty()) {
    std::printf("%-8s no keys measured\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  // With 500 samples these are the sorted entries 250 and 475; an even count takes the upper of
  // the middle two.
  const int median = ms[ms.size() / 2];
  const int p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  std::printf("%-8s %zu keys: median %d ms, p95 %d ms, max %d ms\n", what, ms.size(), median, p95, ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  // Text that isn't a number gives 0 from atoi and so one round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb" || plat::test::FindOnPath("xdotool").empty()) {
    std::printf("needs an X server with a window manager and xdotool (scripts/with-wm)\n");
    return 77;
  }
  Measure measure;
  qApp->installEventFilter(&measure);
  plat::test::ProgramOwner programs;
  CellDlg dlg(programs, measure, rounds);
  dlg.DoModal();
  Say("cell", dlg.cell);
  Say("dialog", dlg.dialog);
  return dlg.stuck ? 1 : 0;
}
