// The input method as a control sees it: switched off for a window it leaves the focused
// control's keys alone, the user's half-width/full-width key is told like the program's
// switch, a composed text longer than the field keeps what fits, and a composition the
// focus leaves lands once, in the control it was typed in.
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/controls.h"
#include "plat/imenotify.h"
#include "plat/imm.h"
#include "plat/numberfield.h"
#include "plat/typednum.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"

namespace {

std::string S(const char* utf8) { return plat::Utf8ToSjis(utf8); }
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

class NoteEdit : public CEdit {
 public:
  int notices = 0;
  int changes = 0;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_IME_NOTIFY && w == IMN_SETOPENSTATUS) ++notices;
    return CEdit::OnMessage(msg, w, l, r);
  }
};

class Parent : public CWnd {
 public:
  int notices = 0;
  int changes = 0;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_IME_NOTIFY && w == IMN_SETOPENSTATUS) ++notices;
    if (msg == WM_COMMAND && HIWORD(w) == EN_CHANGE) ++changes;
    return CWnd::OnMessage(msg, w, l, r);
  }
};

struct Screen {
  Parent parent;
  NoteEdit a, b;
  Screen() {
    EXPECT_TRUE(parent.CreateEx(0, nullptr, "ime", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0));
    EXPECT_TRUE(a.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 10, 200, 30}, &parent, 101));
    EXPECT_TRUE(b.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 40, 200, 60}, &parent, 102));
    parent.ShowWindow(SW_SHOW);
    plat::PumpMessages();
  }
  ~Screen() { parent.DestroyWindow(); }
  static QWidget* Focus() { return QApplication::focusWidget(); }
  void FocusOn(CWnd& w) {
    w.SetFocus();
    ASSERT_TRUE(plat::test::WaitUntil([&] { return ::GetFocus() == w.m_hWnd; }));
  }
  // Whether the focused control takes composed input from the window system.
  static bool Composes() {
    QInputMethodQueryEvent q(Qt::ImEnabled);
    QCoreApplication::sendEvent(Focus(), &q);
    return Focus()->testAttribute(Qt::WA_InputMethodEnabled) && q.value(Qt::ImEnabled).toBool();
  }
  static void Compose(const QString& preedit, const QString& commit, QWidget* to = nullptr) {
    QInputMethodEvent e(preedit, {});
    e.setCommitString(commit);
    QCoreApplication::sendEvent(to ? to : Focus(), &e);
  }
  static std::string Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return std::string((const char*)s);
  }
};

TEST(Ime, OffForAWindowTakesTheInputMethodFromItsFocusedControls) {
  Screen s;
  s.FocusOn(s.a);
  EXPECT_TRUE(Screen::Composes()) << "nobody switched it: the input method composes";
  EXPECT_EQ(ImmGetOpenStatus(ImmGetContext(s.a.m_hWnd)), FALSE);
  // The program names the parent, as a dialog names itself for its edit.
  ImmSetOpenStatus(ImmGetContext(s.parent.m_hWnd), FALSE);
  EXPECT_FALSE(Screen::Composes());
  s.FocusOn(s.b);
  EXPECT_FALSE(Screen::Composes()) << "the parent's state holds for its next control too";
  ImmSetOpenStatus(ImmGetContext(s.parent.m_hWnd), TRUE);
  EXPECT_TRUE(Screen::Composes());
  EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(s.b.m_hWnd)));
  // A control switched on its own keeps its state when the focus comes back.
  ImmSetOpenStatus(ImmGetContext(s.b.m_hWnd), FALSE);
  EXPECT_FALSE(Screen::Composes());
  s.FocusOn(s.a);
  EXPECT_TRUE(Screen::Composes());
  s.FocusOn(s.b);
  EXPECT_FALSE(Screen::Composes());
  // Keys typed with it off come in as they are.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
  QCoreApplication::sendEvent(Screen::Focus(), &key);
  EXPECT_EQ(Screen::Text(s.b), "5");
}

TEST(Ime, TheUsersSwitchIsToldToTheFocusedControl) {
  Screen s;
  s.FocusOn(s.a);
  ImmSetOpenStatus(ImmGetContext(s.a.m_hWnd), TRUE);
  s.a.notices = 0;
  for (int press = 1; press <= 3; ++press) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Zenkaku_Hankaku, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Zenkaku_Hankaku, Qt::NoModifier);
    QCoreApplication::sendEvent(Screen::Focus(), &down);
    QCoreApplication::sendEvent(Screen::Focus(), &up);
    const bool open = press % 2 == 0;
    EXPECT_EQ(s.a.notices, press);
    EXPECT_EQ(ImmGetOpenStatus(ImmGetContext(s.a.m_hWnd)) != 0, open) << press;
    EXPECT_EQ(Screen::Composes(), open) << press;
  }
  EXPECT_EQ(s.parent.notices, 0);
  EXPECT_EQ(Screen::Text(s.a), "") << "the key types nothing";
  // The program's own switch is told to the window it names, as before.
  ImmSetOpenStatus(ImmGetContext(s.parent.m_hWnd), TRUE);
  EXPECT_EQ(s.parent.notices, 1);
}

TEST(Ime, AComposedTextLongerThanTheFieldKeepsWhatFits) {
  struct Case {
    const char* before;
    const char* commit;
    const char* after;
  } cases[] = {
      {"", "５３００００１", "５３００"},       // 14 bytes into 9: four characters of two bytes
      {"12345678", "あ", "12345678"},            // no room for a two-byte character
      {"1234567", "89x", "123456789"},
      {"ab", "漢字かな", "ab漢字か"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.a.LimitText(9);
    s.a.SetWindowText(S(c.before).c_str());
    s.FocusOn(s.a);
    const int end = (int)S(c.before).size();
    s.a.SetSel(end, end);
    s.parent.changes = 0;
    Screen::Compose(QString(), Q(c.commit));
    EXPECT_EQ(Screen::Text(s.a), S(c.after)) << c.commit;
    const bool grew = std::string(c.after) != c.before;
    EXPECT_EQ(s.parent.changes > 0, grew) << c.commit;
  }
}

// A number field under a window that composes: it never composes, the user's key leaves it
// so, and its limit takes a number typed in full width whole or refuses it whole.
TEST(Ime, ANumberFieldNeverComposesAndKeepsNoCutNumber) {
  for (DWORD multiline : {DWORD(0), ES_MULTILINE}) {
    SCOPED_TRACE(multiline ? "multi-line" : "one line");
    Screen s;
    NoteEdit rate;
    ASSERT_TRUE(rate.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | multiline, RECT{10, 70, 60, 90},
                            &s.parent, 103));
    rate.LimitText(3);
    SetNumberField(rate.m_hWnd);
    ImmSetOpenStatus(ImmGetContext(s.parent.m_hWnd), TRUE);
    s.FocusOn(s.a);
    EXPECT_TRUE(Screen::Composes());
    s.FocusOn(rate);
    EXPECT_FALSE(Screen::Composes());
    EXPECT_FALSE(ImmGetOpenStatus(ImmGetContext(rate.m_hWnd)));
    // The program switching the window around it on, as the sheet does for its columns.
    ImmSetOpenStatus(ImmGetContext(s.parent.m_hWnd), TRUE);
    ImmSetOpenStatus(ImmGetContext(rate.m_hWnd), TRUE);
    EXPECT_FALSE(Screen::Composes());
    rate.notices = 0;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Zenkaku_Hankaku, Qt::NoModifier);
    QCoreApplication::sendEvent(Screen::Focus(), &down);
    EXPECT_FALSE(Screen::Composes()) << "the user's key";
    EXPECT_EQ(rate.notices, 0);

    struct Case {
      const char* before;
      const char* commit;   // put in as a pasted text is
      const char* after;
    } cases[] = {
        {"", "８０", "８０"},          // two digits in a field of three
        {"", "１００", "１００"},
        {"", "－５", "－５"},
        {"1", "８０", "1８０"},
        {"", "１０００", ""},        // four digits: refused whole, never "１"
        {"", "1000", ""},
        {"10", "00", "10"},
        {"", "あい", ""},            // no number: counted in bytes
    };
    for (const Case& c : cases) {
      rate.SetWindowText(S(c.before).c_str());
      const int end = (int)S(c.before).size();
      rate.SetSel(end, end);
      s.parent.changes = 0;
      rate.ReplaceSel(S(c.commit).c_str());
      // What the field holds, read as the number it shows.
      EXPECT_EQ(Screen::Text(rate), TypedNumberAscii(S(c.after))) << c.before << " + " << c.commit;
      if (!multiline) EXPECT_EQ(s.parent.changes > 0, std::string(c.after) != c.before) << c.commit;
    }
  }
}

TEST(Ime, ACompositionTheFocusLeavesLandsOnceWhereItWasTyped) {
  const QString word = Q("はいかん");
  enum Order { RepeatAfterFocus, HandedToTheNextFirst, NewCompositionOfTheSameWord };
  for (Order order : {RepeatAfterFocus, HandedToTheNextFirst, NewCompositionOfTheSameWord}) {
    Screen s;
    s.FocusOn(s.a);
    Screen::Compose(word, QString());
    if (order == HandedToTheNextFirst) {
      // The input method gives its text to the control that is getting the focus.
      QWidget* next = nullptr;
      for (QLineEdit* e : Screen::Focus()->parentWidget()->findChildren<QLineEdit*>())
        if (e != Screen::Focus()) next = e;
      ASSERT_NE(next, nullptr);
      Screen::Compose(QString(), word, next);
    }
    s.FocusOn(s.b);
    if (order == NewCompositionOfTheSameWord) {
      Screen::Compose(word, QString());
      Screen::Compose(QString(), word);
      EXPECT_EQ(Screen::Text(s.b), S("はいかん")) << "typed again, it is new";
    } else {
      Screen::Compose(QString(), word);   // the input method's repeat
      EXPECT_EQ(Screen::Text(s.b), "") << order;
    }
    EXPECT_EQ(Screen::Text(s.a), S("はいかん")) << order;
    // Later input in the control that got the focus is its own.
    Screen::Compose(QString(), Q("管"));
    EXPECT_NE(Screen::Text(s.b).find(S("管")), std::string::npos) << order;
  }
}

}  // namespace
