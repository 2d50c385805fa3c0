// Palettes and tool windows shown without activation leave the keyboard with the window
// the user types in. Only a window manager gives a new window the focus, so the test runs
// under one (scripts/with-wm starts a private X server with openbox); on the offscreen
// platform it is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "plat/keys.h"
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/frame.h"
#include "plat/resources.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "uldratest/xdotest.h"

namespace {

enum { IDD_PALETTE = 110, IDD_FORM = 111, IDR_EDITOR = 120, IDC_KEY = 1001, IDC_NAME = 1003, ID_ERASE = 32900 };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDC_KEY, "m", 7, 7, 40, 14, WS_TABSTOP},
    {plat::CTL_BUTTON, 1002, "7", 50, 7, 40, 14, WS_TABSTOP},
};
const plat::DlgItem kFormItems[] = {
    {plat::CTL_EDIT, IDC_NAME, "", 7, 7, 120, 14, WS_TABSTOP | WS_BORDER},
    {plat::CTL_BUTTON, IDOK, "OK", 7, 28, 40, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_PALETTE, "palette", nullptr, 9, 100, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kItems, plat::CountOf(kItems)},
    {IDD_FORM, "form", nullptr, 9, 140, 50, WS_POPUP | WS_CAPTION | WS_SYSMENU, kFormItems, plat::CountOf(kFormItems)},
};
const plat::AccelRes kKeys[] = {{plat::FVIRTKEY, VK_DELETE, ID_ERASE}};
const plat::AccelTable kAccels[] = {{IDR_EDITOR, kKeys, plat::CountOf(kKeys)}};
const plat::StringRes kStrings[] = {{IDR_EDITOR, "editor"}};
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

class Palette : public CDialog {
 public:
  Palette() : CDialog(IDD_PALETTE) {}
  int pressed = 0;
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == IDC_KEY || id == 1002) {
      ++pressed;
      return TRUE;
    }
    return CDialog::OnCommand(id, code);
  }
};

class NoActivate : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  }
  // The window the user types in: a frame with an editor.
  static void MakeTypingFrame(CWnd& frame, CEdit& edit) {
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 640, 440}, nullptr, 0));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 300, 40}, &frame, 5));
  }
};

// A frame with an editor to type in, and xdotool to type through the X server as a user's
// keyboard does.
class NoActivateTyping : public NoActivate {
 protected:
  void SetUp() override {
    NoActivate::SetUp();
    if (IsSkipped()) return;
    if (!xdo.available()) GTEST_SKIP() << "needs xdotool";
    ASSERT_NO_FATAL_FAILURE(MakeTypingFrame(frame, edit));
  }
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo{programs};
  CWnd frame;
  CEdit edit;
};

TEST_F(NoActivate, PalettesShownBesideTheEditorLeaveItTheKeyboard) {
  CWnd frame;
  CEdit edit;
  ASSERT_NO_FATAL_FAILURE(MakeTypingFrame(frame, edit));
  ::SetForegroundWindow(frame.m_hWnd);
  ::SetFocus(edit.m_hWnd);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == frame.m_hWnd &&
           ::GetFocus() == edit.m_hWnd;
  }, 20000)) << "the frame never became active";

  // Two palettes, the way the editor shows them for a column, and a third tool window
  // shown by SetWindowPos: none of them is activated.
  Palette a, b;
  ASSERT_TRUE(a.Create(IDD_PALETTE, &frame));
  ASSERT_TRUE(b.Create(IDD_PALETTE, &frame));
  a.SetWindowPos(nullptr, 700, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  b.SetWindowPos(nullptr, 700, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  a.ShowWindow(SW_SHOWNOACTIVATE);
  b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return a.IsWindowVisible() && b.IsWindowVisible();
  }, 20000));
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
  EXPECT_EQ(::GetFocus(), edit.m_hWnd);

  // Return typed now goes to the editor: no palette button is pressed by it.
  EXPECT_EQ(plat::test::TypeKey(VK_RETURN, "\r"), edit.m_hWnd);
  plat::PumpMessages(20);
  EXPECT_EQ(a.pressed + b.pressed, 0);

  // A window shown the ordinary way is activated as before.
  a.ShowWindow(SW_HIDE);
  a.ShowWindow(SW_SHOW);
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == a.m_hWnd;
  }, 20000));
  a.DestroyWindow();
  b.DestroyWindow();
  frame.DestroyWindow();
}

// A palette marked WS_EX_NOACTIVATE takes a real click on its button, and the window
// manager leaves the keyboard with the editor: the key typed next reaches it. A palette
// without the mark is activated by the same click, as before.
TEST_F(NoActivateTyping, AClickOnANoActivatePaletteLeavesTheKeyboard) {
  Palette marked, plain;
  ASSERT_TRUE(marked.Create(IDD_PALETTE, &frame));
  ASSERT_TRUE(plain.Create(IDD_PALETTE, &frame));
  ::SetWindowLong(marked.m_hWnd, GWL_EXSTYLE, ::GetWindowLong(marked.m_hWnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  marked.SetWindowPos(nullptr, 700, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  plain.SetWindowPos(nullptr, 700, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  marked.ShowWindow(SW_SHOWNOACTIVATE);
  plain.ShowWindow(SW_SHOWNOACTIVATE);
  // Clicked where the window manager has put them: their places are read once it has
  // framed them, not from where they were asked to go (the frame's title bar lies there).
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  auto typing = [&] {
    ::SetForegroundWindow(frame.m_hWnd);
    ::SetFocus(edit.m_hWnd);
    return plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frame.m_hWnd && ::GetFocus() == edit.m_hWnd;
    }, 20000);
  };
  auto click = [&](Palette& p) {
    // Where the window manager has put the palette, once it has handled it.
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    RECT r{};
    ::GetWindowRect(p.GetDlgItem(IDC_KEY)->m_hWnd, &r);
    const int before = p.pressed;
    EXPECT_TRUE(xdo.Run({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                         std::to_string((r.top + r.bottom) / 2)}));
    EXPECT_TRUE(xdo.Run({"click", "1"}));
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return p.pressed > before;
    }, 20000)) << "the click did not reach the button";
  };
  ASSERT_TRUE(typing()) << "the frame never became active";
  click(marked);
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  plat::PumpMessages(20);
  EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
  EXPECT_EQ(plat::test::TypeKey('7', "7"), edit.m_hWnd);

  ASSERT_TRUE(typing());
  click(plain);
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == plain.m_hWnd;
  }, 20000)) << "an unmarked palette is activated by a click";
  marked.DestroyWindow();
  plain.DestroyWindow();
  frame.DestroyWindow();
}

// The window the window manager has made active, as it announces it on the root window.
unsigned long ActiveNativeWindow() {
  unsigned long id = 0;
  if (FILE* p = popen("xprop -root _NET_ACTIVE_WINDOW", "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
      if (const char* x = std::strstr(buf, "0x")) id = std::strtoul(x, nullptr, 16);
    pclose(p);
  }
  return id;
}

// The frame made active with an empty editor holding the keyboard, for the program and for
// the window manager alike.
bool ReadyToType(CWnd& frame, CEdit& edit) {
  ::SetWindowText(edit.m_hWnd, "");
  ::SetForegroundWindow(frame.m_hWnd);
  ::SetFocus(edit.m_hWnd);
  return plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == frame.m_hWnd && ::GetFocus() == edit.m_hWnd &&
           ActiveNativeWindow() == plat::test::NativeWindowId(frame.m_hWnd);
  }, 20000);
}

// A key typed through the X server, as the user types it, ends up in the editor.
bool TypedKeyReaches(plat::test::XdoTool& xdo, CEdit& edit, const char* key) {
  if (!xdo.Type(key)) return false;
  return plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    char text[16] = {};
    ::GetWindowText(edit.m_hWnd, text, sizeof text);
    return std::strcmp(text, key) == 0;
  }, 20000);
}

// A modal dialog answered at once, but only after the window manager has focused it: the
// focus reaches the program when the dialog is closed already.
class ClosedLate : public CDialog {
 public:
  ClosedLate(CWnd* owner) : CDialog(IDD_PALETTE, owner) {}
  bool focusedBeforeClosing = false;
  BOOL OnInitDialog() override {
    SetTimer(1, 0);
    return CDialog::OnInitDialog();
  }
  void OnTimer(uintptr_t id) override {
    KillTimer(id);
    const unsigned long mine = plat::test::NativeWindowId(m_hWnd);
    // No messages are handled meanwhile, as in a program busy after showing the dialog.
    for (int i = 0; i < 400 && !focusedBeforeClosing; ++i) {
      focusedBeforeClosing = mine && ActiveNativeWindow() == mine;
      if (!focusedBeforeClosing) usleep(25000);
    }
    EndDialog(IDOK);
  }
};

TEST_F(NoActivate, AClosedDialogNeverKeepsTheKeyboard) {
  // Two frames, each with an editor: the dialog closes over the second, which gets the
  // keyboard back, not the first that was active before.
  CWnd other, frame;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{700, 40, 1000, 300}, nullptr, 0));
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 640, 440}, nullptr, 0));
  CEdit otherEdit, edit;
  ASSERT_TRUE(otherEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 200, 40}, &other, 5));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 300, 40}, &frame, 5));
  for (int round = 0; round < 2; ++round) {
    ::SetForegroundWindow(frame.m_hWnd);
    ::SetFocus(edit.m_hWnd);
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frame.m_hWnd && ::GetFocus() == edit.m_hWnd;
    }, 20000)) << round;

    ClosedLate dlg(&frame);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frame.m_hWnd && ::GetFocus() == edit.m_hWnd;
    }, 20000)) << round << " focused before closing: " << dlg.focusedBeforeClosing;
    // A key typed now reaches the editor of the dialog's owner.
    EXPECT_EQ(plat::test::TypeKey('7', "7"), edit.m_hWnd) << round;
  }
  frame.DestroyWindow();
  other.DestroyWindow();
}

// A dialog with an edit field that a program closes as soon as it is up, before the window
// manager got round to it.
class ClosedAtOnce : public CDialog {
 public:
  ClosedAtOnce(CWnd* owner) : CDialog(IDD_FORM, owner) {}
  BOOL OnInitDialog() override {
    SetTimer(1, 0);
    return CDialog::OnInitDialog();
  }
  void OnTimer(uintptr_t id) override {
    KillTimer(id);
    EndDialog(IDOK);
  }
};

// An editor frame with an accelerator table (Delete erases) and a canvas that takes the
// other keys itself.
class Editor : public CFrameWnd {
 public:
  int erased = 0;
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == ID_ERASE) {
      ++erased;
      return TRUE;
    }
    return CFrameWnd::OnCommand(id, code);
  }
};
class Canvas : public CWnd {
 public:
  std::string typed;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_CHAR) {
      typed += (char)w;
      *r = 0;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, r);
  }
};

// Dialogs shown and closed at once over an editor, a no-activate palette up beside it and
// clicked: the keys typed next through the X server reach the editor, Delete through its
// accelerator table and a letter on its canvas, never the closed dialog's edit field.
TEST_F(NoActivate, KeysReachTheEditorAfterADialogClosedAtOnce) {
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "needs xdotool";
  auto* editor = new Editor;   // a frame deletes itself when its window goes
  ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR, WS_OVERLAPPEDWINDOW));
  editor->SetWindowPos(nullptr, 40, 40, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  Canvas canvas;
  ASSERT_TRUE(canvas.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, editor, 7));
  Palette palette;
  ASSERT_TRUE(palette.Create(IDD_PALETTE, editor));
  ::SetWindowLong(palette.m_hWnd, GWL_EXSTYLE, ::GetWindowLong(palette.m_hWnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  palette.SetWindowPos(nullptr, 700, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  editor->ShowWindow(SW_SHOW);
  palette.ShowWindow(SW_SHOWNOACTIVATE);
  ::SetForegroundWindow(editor->m_hWnd);
  ::SetFocus(canvas.m_hWnd);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == editor->m_hWnd && ::GetFocus() == canvas.m_hWnd;
  }, 20000)) << "the editor never became active";

  // Where the window manager has put the palette, once it has handled it.
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  RECT b{};
  ::GetWindowRect(palette.GetDlgItem(IDC_KEY)->m_hWnd, &b);
  ASSERT_TRUE(xdo.Run({"mousemove", "--sync", std::to_string((b.left + b.right) / 2), std::to_string((b.top + b.bottom) / 2)}));
  for (int round = 0; round < 3; ++round) {
    ClosedAtOnce form(editor);
    EXPECT_EQ(form.DoModal(), IDOK);
    ASSERT_TRUE(xdo.Run({"click", "1"}));
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return palette.pressed > round;
    }, 20000)) << "the click did not reach the palette";
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == editor->m_hWnd;
    }, 20000)) << round;

    ASSERT_TRUE(xdo.Key("Delete"));
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return editor->erased == round + 1;
    }, 5000)) << round << ": Delete did not reach the accelerator table";
    ASSERT_TRUE(xdo.Key("x"));
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return canvas.typed.size() == (size_t)round + 1;
    }, 5000)) << round << ": x did not reach the canvas: \"" << canvas.typed << "\"";
  }
  EXPECT_EQ(canvas.typed, "xxx");
  palette.DestroyWindow();
  editor->DestroyWindow();
}

// The toolkit's request to activate a dialog comes back to the program from the X server
// in its own time, and the window manager may never have focused the dialog: the server
// keeps the keyboard in the frame under it. Whether the request comes back after the
// dialog was closed or before, a key the user types once the dialog is gone reaches the
// frame's editor, not the closed dialog.
TEST_F(NoActivateTyping, KeysOfTheServerReachTheEditorWhenADialogsActivationComesBackLate) {
  const struct {
    const char* name;
    bool backAfterClosing;
    const char* key;
  } cases[] = {
      {"back after the dialog was closed", true, "7"},
      {"back while the dialog was up", false, "8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ReadyToType(frame, edit)) << "the frame never became active";

    Palette dlg;
    ASSERT_TRUE(dlg.Create(IDD_PALETTE, &frame));
    dlg.SetWindowPos(nullptr, 700, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    if (c.backAfterClosing) {
      dlg.ShowWindow(SW_HIDE);
      ASSERT_TRUE(plat::test::DeliverActivationRequestBack(dlg.m_hWnd));
      plat::PumpMessages(20);
    } else {
      ASSERT_TRUE(plat::test::DeliverActivationRequestBack(dlg.m_hWnd));
      ASSERT_TRUE(plat::test::WaitUntil([&] {
        plat::PumpMessages(20);
        return ::GetActiveWindow() == dlg.m_hWnd;
      }, 20000)) << "the request that came back made the dialog the active window";
      dlg.ShowWindow(SW_HIDE);
      plat::PumpMessages(20);
    }
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_EQ(ActiveNativeWindow(), plat::test::NativeWindowId(frame.m_hWnd)) << "the server's keyboard left the frame";

    EXPECT_TRUE(TypedKeyReaches(xdo, edit, c.key)) << "the key never reached the editor";
    dlg.DestroyWindow();
  }
  frame.DestroyWindow();
}

// A dialog that warns with a box on its OK and closes right after the box is answered, as
// the postal look-up does with a town name too long. The box is answered with an Escape
// typed through the X server once the window manager has made it active and the user has
// seen it.
class WarnsThenCloses : public CDialog {
 public:
  WarnsThenCloses(CWnd* owner, plat::test::XdoTool& xdo) : CDialog(IDD_FORM, owner), xdo_(xdo) {}
  bool escaped = false;
  unsigned long lastId = 0;
  BOOL OnInitDialog() override {
    SetTimer(1, 0);
    return CDialog::OnInitDialog();
  }
  void OnTimer(uintptr_t id) override {
    if (id == 1) {
      KillTimer(1);
      SetTimer(2, 10);
      ::MessageBox(m_hWnd, "too long", "check", MB_OK);
      KillTimer(2);
      lastId = plat::test::NativeWindowId(m_hWnd);
      EndDialog(IDOK);
      return;
    }
    const unsigned long active = ActiveNativeWindow();
    if (escaped || !active || active == plat::test::NativeWindowId(m_hWnd) ||
        active == plat::test::NativeWindowId(GetParent()->m_hWnd))
      return;
    // The user reads the box before answering it: a key given sooner answers nothing.
    if (!activeSince_) activeSince_ = GetTickCount();
    if (GetTickCount() - activeSince_ < 700) return;
    escaped = true;
    xdo_.Key("Escape");
  }

 private:
  plat::test::XdoTool& xdo_;
  DWORD activeSince_ = 0;
};

// After such a box and its dialog are gone, the window manager's active window is the
// frame under them and the keys the user types reach the frame's editor.
TEST_F(NoActivateTyping, KeysReachTheEditorAfterABoxAnsweredJustBeforeItsDialogCloses) {
  const unsigned long frameId = plat::test::NativeWindowId(frame.m_hWnd);
  const char* keys[] = {"1", "2", "3"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(ReadyToType(frame, edit)) << "the frame never became active";
    WarnsThenCloses dlg(&frame, xdo);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const unsigned long dlgId = dlg.lastId;
    ASSERT_TRUE(dlg.escaped) << "the box was never made active";
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ActiveNativeWindow() == frameId;
    }, 20000)) << "the window manager's active window: 0x" << std::hex << ActiveNativeWindow() << ", the frame: 0x"
               << frameId << ", the dialog: 0x" << dlgId;
    EXPECT_TRUE(TypedKeyReaches(xdo, edit, key)) << "the key never reached the editor";
  }
  frame.DestroyWindow();
}

// What the window manager shows as a frame's caption: the caption the program gave,
// also when that is empty (never the program's file name in its place).
std::string ShownCaption(HWND h) {
  char cmd[96];
  std::snprintf(cmd, sizeof cmd, "xprop -id 0x%lx _NET_WM_NAME", plat::test::NativeWindowId(h));
  std::string out;
  if (FILE* p = popen(cmd, "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  const size_t q = out.find('"');
  const size_t e = out.rfind('"');
  return q == std::string::npos || e == q ? "?" + out : out.substr(q + 1, e - q - 1);
}

TEST_F(NoActivate, CaptionsAreShownAsGivenEvenWhenEmpty) {
  CWnd named, empty;
  ASSERT_TRUE(named.CreateEx(0, nullptr, "estimate", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 340, 240}, nullptr, 0));
  ASSERT_TRUE(empty.CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 360, 260}, nullptr, 0));
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  EXPECT_EQ(ShownCaption(named.m_hWnd), "estimate");
  const std::string shown = ShownCaption(empty.m_hWnd);
  EXPECT_EQ(shown, "\u200b") << "an invisible mark, never the program's name: " << shown;
  // A caption set later, and set back to empty.
  named.SetWindowText("");
  empty.SetWindowText("start menu");
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  EXPECT_EQ(ShownCaption(named.m_hWnd), "\u200b");
  EXPECT_EQ(ShownCaption(empty.m_hWnd), "start menu");
  named.DestroyWindow();
  empty.DestroyWindow();
}

}  // namespace
