// DoEvent: one waiting message at a time, the dialog's keyboard first.
#include <gtest/gtest.h>
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/resources.h"
#include "tirnel3/doevent.h"

namespace {

// Records which posted messages arrive and how often the window is painted, so a test can tell
// what a single DoEvent call dispatched.
class Counter : public CWnd {
 public:
  std::vector<WPARAM> got;
  int paints = 0;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM, LRESULT* r) override {
    // The value 5 is an arbitrary mark: DoEvent hands back the result of the dispatched message,
    // and 5 cannot be confused with the 0 of an empty queue.
    if (msg == WM_USER + 1) { got.push_back(w); *r = 5; return TRUE; }
    return FALSE;
  }
  void OnPaint() override {
    PAINTSTRUCT ps;
    // BeginPaint validates the update region. Without it WM_PAINT would keep coming, and one
    // Invalidate would count as several paints.
    BeginPaint(m_hWnd, &ps);
    ++paints;
    EndPaint(m_hWnd, &ps);
  }
};

// Clears what creating the windows left waiting, so that the next DoEvent call meets the message
// the test posts.
void Drain() {
  while (DoEvent(nullptr)) {}
}

TEST(DoEvent, HandlesAtMostOneMessage) {
  Counter w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
  Drain();
  PostMessage(w.m_hWnd, WM_USER + 1, 1, 0);
  PostMessage(w.m_hWnd, WM_USER + 1, 2, 0);
  EXPECT_EQ(DoEvent(nullptr), 5);
  EXPECT_EQ(w.got, (std::vector<WPARAM>{1}));
  EXPECT_EQ(DoEvent(nullptr), 5);
  EXPECT_EQ(w.got, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(DoEvent(nullptr), 0);
}

enum { IDD_PROGRESS = 300, IDC_A = 301, IDC_B = 302 };
const plat::DlgItem kItems[] = {
    {plat::CTL_EDIT, IDC_A, "", 7, 7, 60, 12, WS_TABSTOP},
    {plat::CTL_EDIT, IDC_B, "", 7, 25, 60, 12, WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "中止", 7, 45, 50, 14, WS_TABSTOP},
};
// The closing 3 is the number of entries in kItems and has to change with that array.
const plat::DialogTemplate kDialogs[] = {{IDD_PROGRESS, "進行", nullptr, 9, 120, 70, WS_CAPTION | WS_VISIBLE, kItems, 3}};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = 1;
  return s;
}

// Counts the key presses that reach the control itself, that is, those the dialog did not take
// first.
class KeyWatch : public CWnd {
 public:
  int keys = 0;
  void OnKeyDown(UINT, UINT, UINT) override { ++keys; }
};

class Progress : public CDialog {
 public:
  bool cancelled = false;
  // The base handler is not called, so Escape only sets the flag and the dialog stays alive until
  // the test destroys it.
  void OnCancel() override { cancelled = true; }
};

TEST(DoEvent, ATabForTheDialogMovesTheFocusAndAPaintElsewhereIsDispatched) {
  static const plat::ResourceSet set = Set();
  plat::ResourceRegistrar reg(set);
  Progress dlg;
  ASSERT_TRUE(dlg.Create(IDD_PROGRESS));
  Counter other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
  Drain();
  KeyWatch a;
  ASSERT_TRUE(a.SubclassDlgItem(IDC_A, &dlg));
  a.SetFocus();
  EXPECT_EQ(GetFocus(), a.m_hWnd);
  PostMessage(a.m_hWnd, WM_KEYDOWN, VK_TAB, 1);
  // The result is nonzero although the key was handled as dialog navigation and never reached the
  // control.
  EXPECT_NE(DoEvent(dlg.m_hWnd), 0);
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(IDC_B)->m_hWnd);
  EXPECT_EQ(a.keys, 0);   // the dialog took the key: not dispatched again
  // Escape for the dialog presses its cancel button.
  PostMessage(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
  // The Tab moved the focus, so this Escape was posted to the second edit field, not to the
  // subclassed one.
  DoEvent(dlg.m_hWnd);
  EXPECT_TRUE(dlg.cancelled);
  // A paint for another window is dispatched.
  int before = other.paints;
  other.Invalidate();
  int r = -1;
  // WM_PAINT is delivered only once no other message is waiting, so the paint may need several
  // calls. The limit of five keeps the test from hanging if it never comes.
  for (int i = 0; i < 5 && other.paints == before; ++i) r = DoEvent(dlg.m_hWnd);
  (void)r;
  EXPECT_EQ(other.paints, before + 1);
  // Detached while the control still exists, since destroying the dialog destroys the edit field
  // under it.
  a.UnsubclassWindow();
  dlg.DestroyWindow();
}

}  // namespace
