// The new-customer dialog typed into through a real input method (ibus with Mozc, on a
// private X server under openbox, as an unprivileged user: scripts/with-ime): the name
// composes kanji, and digits typed into 〒 with the input method on go in half-width, as
// many as the field holds. Without the input method the test skips.
#include <cstdlib>
#include <functional>
#include <string>

#include "varo3winfixture.h"
#include "customerdlgs.h"
#include "plat/imetest.h"
#include "plat/imm.h"
#include "plat/testsupport.h"
#include "plat/uitest.h"
#include "plat/xdotest.h"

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
  // A click of the X server's mouse in the middle of a field of the dialog.
  bool ClickField(CDialog& d, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(d.m_hWnd, id), &r);
    return xdo_.Run({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                     std::to_string((r.top + r.bottom) / 2)}) &&
           xdo_.Run({"click", "1"}) && Until([&] { return ::GetFocus() == ::GetDlgItem(d.m_hWnd, id); });
  }
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(ImeCustomer, PostalCodeDigitsGoInHalfWidthWithTheInputMethodOn) {
  MakeCabinet();
  Open();
  ::ShowWindow(frameHwnd_, SW_SHOW);
  ::SetForegroundWindow(frameHwnd_);
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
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

}  // namespace
