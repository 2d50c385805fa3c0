// Japanese typed through a real input method (ibus with Mozc, set up by scripts/with-ime):
// romaji converted to kanji in a field that composes, digits typed with the input method
// on going in half-width where the program switched it off and in number fields whatever
// was switched around them, a composition left by a click
// landing once, a word taken back landing nowhere, and the user's half-width/full-width key
// told to the program. Elsewhere
// the tests skip.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/controls.h"
#include "plat/imenotify.h"
#include "plat/imm.h"
#include "plat/numberfield.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"

namespace {

std::string S(const char* utf8) { return plat::Utf8ToSjis(utf8); }

// Waits for a condition while the window layer goes on handling what comes in.
bool Until(const std::function<bool()>& done, int ms = 20000) {
  return plat::test::WaitUntil([&] {
    plat::PumpMessages(10);
    return done();
  }, ms);
}

class NoteEdit : public CEdit {
 public:
  int notices = 0;
  int clicks = 0;
  bool shiftAtClick = false;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_IME_NOTIFY && w == IMN_SETOPENSTATUS) ++notices;
    if (msg == WM_LBUTTONDOWN) {
      ++clicks;
      shiftAtClick = ::GetKeyState(VK_SHIFT) < 0 || (w & MK_SHIFT);
    }
    return CEdit::OnMessage(msg, w, l, r);
  }
};

std::string Text(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return std::string((const char*)s);
}

void Xdo(const std::string& args) {
  const std::string cmd = "xdotool " + args;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::string Composition(CWnd& w) {
  char buf[256] = {};
  const LONG n = ImmGetCompositionString(ImmGetContext(w.m_hWnd), GCS_COMPSTR, buf, sizeof buf);
  return std::string(buf, n > 0 ? n : 0);
}

// Whole two-byte characters only, none of them ASCII.
bool AllDoubleByte(const std::string& sj) {
  if (sj.empty() || sj.size() % 2) return false;
  for (size_t i = 0; i < sj.size(); i += 2)
    if ((unsigned char)sj[i] < 0x81) return false;
  return true;
}

class RealIme : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("ULDRA_IME")) GTEST_SKIP() << "no input method here: run through scripts/with-ime";
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "ime", WS_OVERLAPPEDWINDOW, RECT{40, 40, 440, 240}, nullptr, 0));
    ASSERT_TRUE(name.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 10, 300, 40}, &parent, 101));
    ASSERT_TRUE(zip.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 60, 300, 90}, &parent, 102));
    zip.LimitText(9);
    parent.ShowWindow(SW_SHOW);
    parent.SetForegroundWindow();
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_TRUE(Until([&] {
      return QApplication::activeWindow() != nullptr;
    }));
  }
  void TearDown() override {
    if (parent.m_hWnd) parent.DestroyWindow();
  }
  void FocusOn(CWnd& w) {
    w.SetFocus();
    ASSERT_TRUE(Until([&] { return ::GetFocus() == w.m_hWnd; }));
    // The input method learns the focus through its bus; give it the round trip.
    Until([] { return false; }, 300);
  }
  // Moves the pointer onto w and clicks there. The pointer is waited for at its place by
  // asking the server: a synchronous move onto the place where the pointer already is
  // waits for a motion that never comes (tens of seconds) before it gives up.
  void Click(CWnd& w) {
    RECT r;
    w.GetWindowRect(&r);
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Xdo("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    ASSERT_TRUE(Until([&] { return QCursor::pos() == at; })) << "the pointer stays at " << QCursor::pos().x() << ","
                                                              << QCursor::pos().y();
    Xdo("click 1");
  }
  CWnd parent;
  NoteEdit name, zip;
};

TEST_F(RealIme, RomajiConvertsToKanjiAndDigitsGoInHalfWidthWhereTheProgramSwitchedItOff) {
  FocusOn(name);
  ImmSetOpenStatus(ImmGetContext(name.m_hWnd), TRUE);
  Xdo("type --delay 60 kenntiku");
  Xdo("key --delay 200 space Return");
  ASSERT_TRUE(Until([&] { return AllDoubleByte(Text(name)); }, 20000)) << Text(name);
  EXPECT_NE(Text(name), S("けんちく")) << "converted";

  // The postal code switches it off for the parent, as a dialog does for its field.
  FocusOn(zip);
  ImmSetOpenStatus(ImmGetContext(parent.m_hWnd), FALSE);
  Xdo("type --delay 60 5300001");
  ASSERT_TRUE(Until([&] { return Text(zip).size() >= 7; }, 20000)) << Text(zip);
  EXPECT_EQ(Text(zip), "5300001");
}

// Number fields beside a field that composes, under a window the program switched on: the
// digits go in as typed, a line edit, a multi-line edit and a digits-only edit alike.
TEST_F(RealIme, DigitsGoInHalfWidthInANumberFieldWhateverTheWindowAroundIt) {
  const struct {
    const char* what;
    DWORD style;
    bool flagged;   // else made a number field by its style
  } fields[] = {
      {"line", 0, true},
      {"multi-line", ES_MULTILINE, true},
      {"digits only", ES_NUMBER, false},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.what);
    CEdit number;
    ASSERT_TRUE(number.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | f.style, RECT{10, 110, 120, 140},
                              &parent, 103));
    number.LimitText(3);
    if (f.flagged) SetNumberField(number.m_hWnd);
    name.SetWindowText("");
    FocusOn(name);
    ImmSetOpenStatus(ImmGetContext(parent.m_hWnd), TRUE);
    Xdo("type --delay 60 ka");
    Xdo("key --delay 200 Return");
    ASSERT_TRUE(Until([&] { return Text(name) == S("か"); })) << Text(name);
    Click(number);
    ASSERT_TRUE(Until([&] { return ::GetFocus() == number.m_hWnd; }));
    Xdo("type --delay 60 80");
    ASSERT_TRUE(Until([&] { return Text(number).size() >= 2; }, 20000)) << Text(number) << "|" << Composition(number);
    Until([] { return false; }, 500);
    EXPECT_EQ(Text(number), "80");
    EXPECT_EQ(Composition(number), "");
    number.DestroyWindow();
  }
}

TEST_F(RealIme, ACompositionLeftByAClickLandsOnceInItsField) {
  FocusOn(name);
  ImmSetOpenStatus(ImmGetContext(name.m_hWnd), TRUE);
  Xdo("type --delay 60 haikann");
  ASSERT_TRUE(Until([&] {
    LONG n = ImmGetCompositionString(ImmGetContext(name.m_hWnd), GCS_COMPSTR, nullptr, 0);
    return n == (LONG)S("はいかん").size();
  }, 20000)) << Composition(name) << "|" << Text(name);
  Click(zip);
  ASSERT_TRUE(Until([&] { return ::GetFocus() == zip.m_hWnd; }));
  ASSERT_TRUE(Until([&] { return Text(name) == S("はいかん"); }, 20000)) << Text(name);
  // Whatever the input method sends after the click has come by now.
  Until([] { return false; }, 1500);
  EXPECT_EQ(Text(name), S("はいかん"));
  EXPECT_EQ(Text(zip), "");
}

// A word typed and taken back to nothing, then the focus moved on: the input method's
// module still holds the last text it showed, which must not land in either field.
TEST_F(RealIme, AWordTakenBackLandsNowhereWhenTheFocusMoves) {
  struct Case {
    const char* typed;
    const char* shown;      // the composition before it is taken back
    const char* takeBack;   // the keys that take it back
  };
  const Case cases[] = {
      {"ni", "に", "BackSpace"},
      {"eigyoubu", "えいぎょうぶ", "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace"},
      {"ni", "に", "Escape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.takeBack);
    name.SetWindowText("");
    zip.SetWindowText("");
    FocusOn(name);
    ImmSetOpenStatus(ImmGetContext(name.m_hWnd), TRUE);
    Xdo(std::string("type --delay 60 ") + c.typed);
    ASSERT_TRUE(Until([&] { return Composition(name) == S(c.shown); })) << Composition(name) << "|" << Text(name);
    Xdo(std::string("key --delay 120 ") + c.takeBack);
    ASSERT_TRUE(Until([&] { return Composition(name).empty(); })) << Composition(name);
    Click(zip);
    ASSERT_TRUE(Until([&] { return ::GetFocus() == zip.m_hWnd; }));
    // Whatever the input method sends after the click has come by now.
    Until([] { return false; }, 1500);
    EXPECT_EQ("", Text(name));
    EXPECT_EQ("", Text(zip));
    // The next word composes and goes in as ever.
    FocusOn(name);
    Xdo("type --delay 60 ka");
    Xdo("key --delay 200 Return");
    ASSERT_TRUE(Until([&] { return Text(name) == S("か"); })) << Text(name);
  }
}

// Shift pressed and let go alone while the input method composes: the input method takes
// the release (it switches its mode), and Shift is up for the program all the same when
// the user clicks next (a canvas or a ledger reads it there). Tapped, the press reaches the
// program after the release; held a moment, before it.
TEST_F(RealIme, ShiftLetGoWhileComposingIsUpAtTheNextClick) {
  for (const char* shift : {"key shift", "keydown shift sleep 0.4 keyup shift"}) {
    FocusOn(name);
    ImmSetOpenStatus(ImmGetContext(name.m_hWnd), TRUE);
    Xdo("type --delay 60 ka");
    ASSERT_TRUE(Until([&] { return Composition(name) == S("か"); })) << Composition(name);
    Xdo(shift);
    Xdo("type --delay 60 a");
    ASSERT_TRUE(Until([&] { return Composition(name).size() > 2; })) << shift << ": " << Composition(name);
    zip.clicks = 0;
    Click(zip);
    ASSERT_TRUE(Until([&] { return zip.clicks > 0; })) << shift << ": the click never came";
    EXPECT_FALSE(zip.shiftAtClick) << shift << ": Shift stays down";
    FocusOn(name);
    name.SetWindowText("");
  }
}

TEST_F(RealIme, TheUsersHalfWidthFullWidthKeyReachesTheProgram) {
  FocusOn(name);
  ImmSetOpenStatus(ImmGetContext(name.m_hWnd), TRUE);
  name.notices = 0;
  Xdo("key Zenkaku_Hankaku");
  ASSERT_TRUE(Until([&] { return name.notices == 1; }, 20000));
  EXPECT_FALSE(ImmGetOpenStatus(ImmGetContext(name.m_hWnd)));
  Xdo("type --delay 60 abc");
  ASSERT_TRUE(Until([&] { return Text(name).size() >= 3; }, 20000)) << Text(name);
  EXPECT_EQ(Text(name), "abc") << "typed directly while off";
  Xdo("key Zenkaku_Hankaku");
  ASSERT_TRUE(Until([&] { return name.notices == 2; }, 20000));
  EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(name.m_hWnd)));
}

}  // namespace
