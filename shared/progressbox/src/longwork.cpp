#include "progressbox/longwork.h"

#include <string>

#include "plat/files.h"
#include "plat/frame.h"
#include "plat/msgbox.h"
#include "plat/paintwait.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "progressbox/progressdlg.h"
#include "tirnel3/doevent.h"

namespace {
int g_boxDelay = CLongWork::kDefaultBoxDelay;
// Windows are brought up to date this often while the work runs (milliseconds).
constexpr unsigned long kPaintEvery = 100;
// The box's 中止 is looked at this often: its question follows a click without a wait the
// user notices (milliseconds).
constexpr unsigned long kInputEvery = 30;
// How long an opening box may wait for the window manager to show it (milliseconds).
constexpr int kShowWithin = 1000;

CFrameWnd* MainFrame() { return dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); }
}  // namespace

int CLongWork::BoxDelay() { return g_boxDelay; }
void CLongWork::SetBoxDelay(int ms) { g_boxDelay = ms < 0 ? 0 : ms; }

CLongWork::CLongWork(CWnd* parent, const Box& box, const char* what, bool canStop)
    : parent_(parent),
      template_(box),
      canStop_(canStop),
      canStopAtStart_(canStop),
      what_(what ? what : ""),
      firstWhat_(what_) {
  start_ = GetTickCount();
  if (CFrameWnd* f = MainFrame()) f->SetMessageText(what_.c_str());
  // What a question box covered is painted again before the work holds the thread.
  Paint();
  lastPaint_ = start_;
  if (g_boxDelay == 0) OpenBox();
}

CLongWork::~CLongWork() {
  if (box_ && g_pProgressDlg == box_ && ::IsWindow(box_->m_hWnd)) box_->DestroyWindow();
  box_ = nullptr;
  if (CFrameWnd* f = MainFrame()) f->SetMessageText((const char*)nullptr);
  Paint();
}

void CLongWork::Paint() { plat::ProcessPaintEvents(); }

void CLongWork::OpenBox() {
  // A program without the box's template shows the wait cursor only.
  if (!plat::FindDialogResource((int)template_.dialogId)) return;
  box_ = new CProgressDlg(parent_, template_.dialogId, template_.textId, template_.barId);
  if (!::IsWindow(box_->m_hWnd)) {
    box_ = nullptr;
    return;
  }
  if (!canStop_) {
    if (HWND stop = ::GetDlgItem(box_->m_hWnd, IDCANCEL)) ::EnableWindow(stop, FALSE);
  }
  box_->SendMessage(WM_PROGRESSBOX, 0, (LPARAM)what_.c_str());
  box_->SendMessage(WM_PROGRESSBOX, 0, 0);
  lastPercent_ = 0;
  // The work holds the thread from here: the box is on the screen, drawn, before it goes on.
  plat::PaintWhenShown(box_->m_hWnd, kShowWithin);
  // A click or key from before the box was on the screen does not stop the work.
  plat::DropPendingInput();
}

// A question closing gives the activation back to the window it was shown over or to the
// program's modal dialog, which may be a window the work holds off: the box comes back
// above it. The box does not take the activation from another program.
void CLongWork::KeepOnTop() {
  if (!box_ || g_pProgressDlg != box_ || !::IsWindowVisible(box_->m_hWnd)) return;
  const HWND active = ::GetActiveWindow();
  if (active && active != box_->m_hWnd) ::SetForegroundWindow(box_->m_hWnd);
}

void CLongWork::ShowPercent(int64_t done, int64_t total) {
  int percent = total > 0 ? (int)(done * 100 / total) : 0;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  if (percent == lastPercent_) return;
  // The bar is drawn from white when it goes back.
  if (percent < lastPercent_) box_->SendMessage(WM_PROGRESSBOX, 0, 0);
  box_->SendMessage(WM_PROGRESSBOX, (WPARAM)percent, 0);
  lastPercent_ = percent;
}

bool CLongWork::Step(const char* text, int64_t done, int64_t total) {
  if (stopped_) return true;
  const unsigned long now = GetTickCount();
  // The box of another run may have replaced or closed this one.
  if (box_ && g_pProgressDlg != box_) box_ = nullptr;
  if (!box_ && now - start_ >= (unsigned long)g_boxDelay) OpenBox();
  const bool paintDue = now - lastPaint_ >= kPaintEvery || g_boxDelay == 0;
  if (box_ && paintDue) {
    if (text) box_->SendMessage(WM_PROGRESSBOX, 0, (LPARAM)text);
    ShowPercent(done, total);
  }
  if (paintDue) {
    lastPaint_ = now;
    KeepOnTop();
    Paint();
  }
  if (paintDue || now - lastInput_ >= kInputEvery) {
    lastInput_ = now;
    TakeInput();
  }
  return stopped_;
}

// The box's 中止 is the only input the work takes while it runs.
void CLongWork::TakeInput() {
  if (!box_ || !canStop_) return;
  for (int i = 0; i < 32 && box_ && g_pProgressDlg == box_ && DoEvent(box_->m_hWnd) != 0; ++i) {
  }
  if (box_ && g_pProgressDlg == box_ && box_->m_cancel) stopped_ = true;
}

bool CLongWork::StoppedNow() {
  if (stopped_) return true;
  if (box_ && g_pProgressDlg != box_) box_ = nullptr;
  if (!box_ || !canStop_) return false;
  // A click the user gave while the work ran without steps may still be on its way from the
  // window system: it is fetched first, so that what follows (a question, which takes no
  // click from before it) does not drop it.
  plat::FetchPendingInput();
  lastInput_ = GetTickCount();
  TakeInput();
  return stopped_;
}

bool CLongWork::ConfirmStop() {
  if (!stopped_) return false;
  if (box_ && g_pProgressDlg != box_) box_ = nullptr;
  if (!box_ || !box_->m_askAfterLocks) return true;
  box_->m_askAfterLocks = false;
  if (MessageBox(box_->m_hWnd, "中止しますか？", "警告", MB_YESNO) == IDYES) return true;
  box_->m_cancel = 0;
  stopped_ = false;
  KeepOnTop();
  Paint();
  return false;
}

void CLongWork::Unstoppable(const char* text) {
  if (stopped_) return;
  canStop_ = false;
  if (text) what_ = text;
  if (box_ && g_pProgressDlg != box_) box_ = nullptr;
  if (!box_ && GetTickCount() - start_ >= (unsigned long)g_boxDelay) OpenBox();
  if (box_) {
    if (HWND stop = ::GetDlgItem(box_->m_hWnd, IDCANCEL)) ::EnableWindow(stop, FALSE);
    if (text) box_->SendMessage(WM_PROGRESSBOX, 0, (LPARAM)text);
  }
  if (CFrameWnd* f = MainFrame(); f && text) f->SetMessageText(text);
  lastPaint_ = GetTickCount();
  Paint();
}

void CLongWork::StoppableAgain() {
  if (stopped_ || !canStopAtStart_ || canStop_) return;
  canStop_ = true;
  what_ = firstWhat_;
  if (box_ && g_pProgressDlg != box_) box_ = nullptr;
  if (box_) {
    if (HWND stop = ::GetDlgItem(box_->m_hWnd, IDCANCEL)) ::EnableWindow(stop, TRUE);
    box_->SendMessage(WM_PROGRESSBOX, 0, (LPARAM)what_.c_str());
  }
  if (CFrameWnd* f = MainFrame()) f->SetMessageText(what_.c_str());
  // What the user gave while 中止 was not offered does not stop the work now.
  plat::DropPendingInput();
  lastPaint_ = GetTickCount();
  Paint();
}

void CLongWork::KeepPainted(int64_t done, int64_t total) {
  const unsigned long now = GetTickCount();
  if (box_ && g_pProgressDlg != box_) box_ = nullptr;
  if (!box_ && now - start_ >= (unsigned long)g_boxDelay) OpenBox();
  if (now - lastPaint_ < kPaintEvery) return;
  lastPaint_ = now;
  if (box_ && total > 0) ShowPercent(done, total);
  KeepOnTop();
  Paint();
}
