// The new-customer dialog and the search typed into through a real input method (ibus with
// Mozc, on a private X server under openbox, as an unprivileged user: scripts/with-ime): the
// name composes kanji, digits typed into 〒 with the input method on go in half-width, as
// many as the field holds, and a word typed and taken back is put in no field when the
// user clicks or tabs on, nor searched for. Without the input method the test skips.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "varo3winfixture.h"
#include "customerdlgs.h"
#include "plat/dialog.h"
#include "searchdlgs.h"
#include "uldratest/imetest.h"
#include "plat/imm.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

CVaro3App theApp;

namespace {

bool Until(const std::function<bool()>& done, int ms = 20000) {
  return plat::test::WaitUntil([&] {
    plat::PumpMessages(10);
    return done();
  }, ms);
}

std::string Field(CDialog& d, int id) {
  char buf[128] = {};
  d.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

class ImeCustomer : public Varo3WindowTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ULDRA_IME")) GTEST_SKIP() << "no input method here: run through scripts/with-ime";
    Varo3WindowTest::SetUp();
    ASSERT_TRUE(plat::test::UnderInputMethod());
    ASSERT_TRUE(xdo_.available()) << "needs xdotool";
  }
  // The fixture cabinet's window, shown and given the keyboard by the window manager.
  void OpenOnScreen() {
    MakeCabinet();
    Open();
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
  }
  // A click of the X server's mouse in the middle of a control of the dialog.
  bool Click(CDialog& d, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(d.m_hWnd, id), &r);
    return xdo_.Run({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                     std::to_string((r.top + r.bottom) / 2)}) &&
           xdo_.Run({"click", "1"});
  }
  bool ClickField(CDialog& d, int id) {
    return Click(d, id) && Until([&] { return ::GetFocus() == ::GetDlgItem(d.m_hWnd, id); });
  }
  static std::string Composing(CDialog& d, int id) {
    char buf[128] = {};
    const LONG n = ImmGetCompositionString(ImmGetContext(::GetDlgItem(d.m_hWnd, id)), GCS_COMPSTR, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
  }
  // Types romaji into the focused field of the dialog until they show as the composition
  // shown, then takes the composition back with the keys given.
  bool TypeAndTakeBack(CDialog& d, int id, const char* romaji, const char* shown, std::vector<std::string> keys) {
    if (!xdo_.Type(romaji) || !Until([&] { return Composing(d, id) == shown; })) return false;
    keys.insert(keys.begin(), {"key", "--delay", "120"});
    return xdo_.Run(keys) && Until([&] { return Composing(d, id).empty(); });
  }
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(ImeCustomer, PostalCodeDigitsGoInHalfWidthWithTheInputMethodOn) {
  ASSERT_NO_FATAL_FAILURE(OpenOnScreen());
  bool shown = false;
  std::string name, zip, zipFull;
  driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
    shown = Until([&] { return ::GetActiveWindow() == d.m_hWnd; });
    if (shown && ClickField(d, IDC_TK_NAME) && plat::test::WaitComposing(::GetDlgItem(d.m_hWnd, IDC_TK_NAME), xdo_)) {
      xdo_.Type("yamada");
      xdo_.Run({"key", "--delay", "200", "space", "Return"});
      Until([&] {
        const std::string t = Field(d, IDC_TK_NAME);
        return t.size() >= 4 && (unsigned char)t[0] >= 0x81 &&
               ImmGetCompositionString(ImmGetContext(::GetDlgItem(d.m_hWnd, IDC_TK_NAME)), GCS_COMPSTR, nullptr, 0) == 0;
      });
      name = Field(d, IDC_TK_NAME);
    }
    if (shown && ClickField(d, IDC_TK_YUBIN)) {
      xdo_.Type("5300001");
      Until([&] { return Field(d, IDC_TK_YUBIN).size() >= 7; });
      zip = Field(d, IDC_TK_YUBIN);
      // Three more than the nine bytes it holds: what fits stays.
      xdo_.Type("123");
      Until([&] { return Field(d, IDC_TK_YUBIN).size() >= 9; });
      Until([] { return false; }, 500);
      zipFull = Field(d, IDC_TK_YUBIN);
    }
    plat::test::PressButton(d, IDCANCEL);
  });
  ClickTan(5);
  ASSERT_TRUE(shown) << "the dialog did not take the keyboard";
  // Converted: whole two-byte characters, not the kana typed.
  EXPECT_EQ(0u, name.size() % 2) << name;
  EXPECT_TRUE(!name.empty() && (unsigned char)name[0] >= 0x81) << name;
  EXPECT_NE(std::string("やまだ"), name);
  EXPECT_EQ("5300001", zip);
  EXPECT_EQ("530000112", zipFull);
}

// 市町村名: a word typed and taken back with BackSpace, then a click on 町域名; a longer
// one taken back a character at a time, then Tab. Neither field holds anything after.
TEST_F(ImeCustomer, AWordTakenBackIsInNoFieldAfterAClickOrTab) {
  ASSERT_NO_FATAL_FAILURE(OpenOnScreen());
  bool shown = false, typed1 = false, typed2 = false;
  std::string shi1 = "?", chou1 = "?", shi2 = "?", chou2 = "?";
  driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
    shown = Until([&] { return ::GetActiveWindow() == d.m_hWnd; });
    if (shown && ClickField(d, IDC_TK_SHI) && plat::test::WaitComposing(::GetDlgItem(d.m_hWnd, IDC_TK_SHI), xdo_)) {
      typed1 = TypeAndTakeBack(d, IDC_TK_SHI, "ni", "に", {"BackSpace"});
      if (typed1 && ClickField(d, IDC_TK_CHOU)) {
        // Whatever the input method sends after the click has come by now.
        Until([] { return false; }, 1500);
        shi1 = Field(d, IDC_TK_SHI);
        chou1 = Field(d, IDC_TK_CHOU);
      }
    }
    if (typed1 && ClickField(d, IDC_TK_SHI)) {
      typed2 = TypeAndTakeBack(d, IDC_TK_SHI, "eigyoubu", "えいぎょうぶ",
                               {"BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
      if (typed2 && xdo_.Key("Tab") && Until([&] { return ::GetFocus() == ::GetDlgItem(d.m_hWnd, IDC_TK_CHOU); })) {
        Until([] { return false; }, 1500);
        shi2 = Field(d, IDC_TK_SHI);
        chou2 = Field(d, IDC_TK_CHOU);
      }
    }
    plat::test::PressButton(d, IDCANCEL);
  });
  ClickTan(5);
  ASSERT_TRUE(shown) << "the dialog did not take the keyboard";
  ASSERT_TRUE(typed1) << "に was not composed and taken back";
  EXPECT_EQ("", shi1) << "に came back in 市町村名";
  EXPECT_EQ("", chou1);
  ASSERT_TRUE(typed2) << "えいぎょうぶ was not composed and taken back";
  EXPECT_EQ("", shi2) << "a character of えいぎょうぶ came back in 市町村名";
  EXPECT_EQ("", chou2);
}

// The search text: "伝統" in the field, に typed after it and taken back, then a click on
// 検索. The search is for "伝統" and finds the estimate.
class ImeSearch : public ImeCustomer {};

TEST_F(ImeSearch, AWordTakenBackIsNotSearchedFor) {
  OpenYear(8);
  AddGroup("東");
  AddCustomer(0, 3, "山田設備");
  OpenCustomer(0, 3);
  AddEstimate("伝統工芸館");
  CKensakuDlg dlg;
  bool shown = false, typed = false;
  std::string text = "?";
  driver_->On(IDD_KENSAKU, [&](CDialog& d) {
    shown = Until([&] { return ::GetActiveWindow() == d.m_hWnd; });
    plat::test::SetCheck(d, IDC_KS_NO, 0);
    plat::test::SetCheck(d, 1117, 1);   // 工事名
    HWND edit = ::GetDlgItem(d.m_hWnd, IDC_KS_TEXT);
    if (shown && ClickField(d, IDC_KS_TEXT) && plat::test::WaitComposing(edit, xdo_)) {
      plat::test::SetControlText(d, IDC_KS_TEXT, "伝統");
      typed = xdo_.Key("End") && TypeAndTakeBack(d, IDC_KS_TEXT, "ni", "に", {"BackSpace"}) &&
              Field(d, IDC_KS_TEXT) == "伝統";
      if (typed && Click(d, IDC_KS_SEARCH)) {
        Until([&] { return dlg.m_hits > 0 || !boxes_->boxes().empty(); });
        text = Field(d, IDC_KS_TEXT);
      }
    }
    if (dlg.m_hits == 0) plat::test::PressButton(d, IDCANCEL);
  });
  dlg.DoModal();
  ASSERT_TRUE(shown) << "the dialog did not take the keyboard";
  ASSERT_TRUE(typed) << "に was not composed and taken back after 伝統";
  EXPECT_EQ("伝統", text);
  EXPECT_EQ(1, dlg.m_hits) << LastText();
  EXPECT_TRUE(boxes_->boxes().empty()) << LastText();
}

}  // namespace
