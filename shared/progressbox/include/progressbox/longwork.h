// Long work on the window thread, shown as it runs: the wait cursor from its start, the
// windows repainted first (a question answered just before is gone), the frame's message
// pane saying what runs, and once the work has taken a moment (well within the first second)
// the program's progress box with the step and a bar. While it runs the program's other windows take no click or
// key (only the box and what it asks do), and what the user gave them meanwhile is dropped
// when it ends. When the work may be stopped, 中止 of the box (asked and
// answered) makes Step answer true; otherwise the box's 中止 is disabled.
#pragma once
#include <string>

#include "plat/app.h"
#include "plat/inputgate.h"
#include "plat/wintypes.h"
#include "progressbox/workprogress.h"

class CWnd;
class CProgressDlg;

class CLongWork : public WorkProgress {
 public:
  // The program's template of the progress box (dialog, text line, bar frame).
  struct Box {
    UINT dialogId;
    int textId;
    int barId;
  };
  // what: the text of the message pane and the box's first line.
  CLongWork(CWnd* parent, const Box& box, const char* what, bool canStop);
  ~CLongWork() override;
  CLongWork(const CLongWork&) = delete;
  CLongWork& operator=(const CLongWork&) = delete;

  bool Step(const char* text, int64_t done, int64_t total) override;
  bool Stopped() const override { return stopped_; }
  bool StoppedNow() override;
  bool ConfirmStop() override;
  void Unstoppable(const char* text) override;
  void StoppableAgain() override;
  void KeepPainted(int64_t done = 0, int64_t total = 0) override;
  // The open box of this work, nullptr before it opened.
  CProgressDlg* box() const { return box_; }

  // How long work runs before the box opens (milliseconds; kDefaultBoxDelay unless set): work
  // that ends sooner shows the wait cursor only, longer work has its box within a second.
  static constexpr int kDefaultBoxDelay = 400;
  static int BoxDelay();
  static void SetBoxDelay(int ms);

 private:
  void OpenBox();
  void Paint();
  void ShowPercent(int64_t done, int64_t total);
  void KeepOnTop();
  void TakeInput();

  CWaitCursor wait_;
  // Destroyed after the box: the input given during the work goes with the work.
  plat::InputHeldOff heldOff_;
  CWnd* parent_;
  Box template_;
  bool canStop_;
  const bool canStopAtStart_;
  bool stopped_ = false;
  CProgressDlg* box_ = nullptr;
  unsigned long start_ = 0;
  unsigned long lastPaint_ = 0;
  unsigned long lastInput_ = 0;
  int lastPercent_ = -1;
  std::string what_;
  const std::string firstWhat_;
};
