// The new-customer form of the installed varo3 filled as a user fills it: varo3 started as
// the launcher starts it on a private X server under a window manager (scripts/with-wm;
// headless it is skipped), a click on an empty binder of the shelf, each field typed with Tab
// between, a click on a field among the keys, Return for 了解; keys and clicks through
// xdotool. Each case is typed at the idle program (the control), right behind the click that
// opens the form, and while varo3 works (held still until every key is typed, all of it read
// in one pass) at 60 and at 1 ms a key. The customer read back from the shelf file must be
// what the idle program saved, and what a hand computation gives.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cabinetops.h"
#include "plat/cp932.h"
#include "plat/dialogdriver.h"
#include "uldratest/pacedtyping.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"
#include "varo3winfixture.h"

CVaro3App theApp;

namespace {

namespace fs = std::filesystem;

constexpr const char* kShelfTitle = "見積書作成「取引先選択」";
constexpr const char* kFormTitle = "取引先を作成する";
constexpr const char* kClick = "(click)";   // in a key list: the click on the field measured
constexpr int kSlot = 5;                    // the empty binder clicked

using plat::test::Pace;

struct Point {
  int x = 0, y = 0;
};

class TypedCustomer : public Varo3WindowTest {
 protected:
  void SetUp() override {
    Varo3WindowTest::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    if (!x_.available()) GTEST_SKIP() << "no X server with the test extension";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir || !fs::exists(fs::path(dir) / "varo3/varo3")) GTEST_SKIP() << "varo3 is not built";
    varo3_ = (fs::path(dir) / "varo3/varo3").string();
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    Varo3WindowTest::TearDown();
  }

  // The window's inside corner on the screen, as the X server has it.
  static Point Corner(HWND window) {
    const plat::test::ServerWindow s = plat::test::SettledOnTheServer(plat::test::NativeWindowId(window));
    return {(int)s.outside.left + s.left, (int)s.outside.top + s.top};
  }
  // The middle of a control of a dialog, from the corner of the dialog's inside.
  static Point Middle(CDialog& d, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(d.m_hWnd, id), &r);
    POINT o{0, 0};
    ::ClientToScreen(d.m_hWnd, &o);
    return {(int)(r.left + r.right) / 2 - (int)o.x, (int)(r.top + r.bottom) / 2 - (int)o.y};
  }

  // The cabinet (year 2005, group 東 with customers in binders 3 and 8), and where the tests
  // click, measured on the shelf screen and the form opened here as the program opens them:
  // the empty binder, 町域名 and 了解 of the form. The shelf file as it is before a customer is made.
  void Measure() {
    MakeCabinet();
    Open();
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const Point corner = Corner(frameHwnd_);
    RECT r{};
    ::GetWindowRect(tana_->m_tans[kSlot].m_hWnd, &r);
    binder_ = {(int)(r.left + r.right) / 2 - corner.x, (int)(r.top + r.bottom) / 2 - corner.y};
    driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
      chou_ = Middle(d, IDC_TK_CHOU);
      ok_ = Middle(d, IDOK);
      plat::test::PressButton(d, IDCANCEL);
    });
    ClickTan(kSlot);
    ASSERT_GT(chou_.x, 0) << "the form was not measured";
    ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages(50);
    frameHwnd_ = nullptr;
    shelfFile_ = TanFilePathOfStem(cabinet::FieldText(S().grp.rec[0].tanStem));
    shelf_ = Get(shelfFile_);
    ASSERT_FALSE(shelf_.empty()) << shelfFile_;
  }

  // The customer of the binder as the shelf file holds it: its fields joined by '|'.
  std::string Saved() {
    ResetCabinet();
    OpenYear(8);
    if (LoadTanTable(S().yearIndex, 0) != 1) return "(the shelf unreadable)";
    const cabinet::TanRecord& t = S().tan.rec[kSlot];
    if (t.flag == 0) return "(no customer)";
    const std::string fields[] = {cabinet::FieldText(t.name),  cabinet::FieldText(t.busho),
                                  cabinet::FieldText(t.yubin), cabinet::FieldText(t.ken),
                                  cabinet::FieldText(t.shi),   cabinet::FieldText(t.chou),
                                  cabinet::FieldText(t.banchi), cabinet::FieldText(t.apart),
                                  cabinet::FieldText(t.tel)};
    std::string joined;
    for (const std::string& f : fields) joined += (joined.empty() ? "" : "|") + f;
    return joined;
  }

  // The keys (and the click at kClick) typed into the form at delayMs a key; true when all went.
  bool TypeInto(unsigned long form, const std::vector<std::string>& keys, int delayMs) {
    std::vector<std::string> run{"key", "--delay", std::to_string(delayMs)};
    const auto flush = [&] {
      const bool ok = run.size() == 3 || xdo_.Run(run);
      run.resize(3);
      return ok;
    };
    for (const std::string& k : keys) {
      if (k != kClick) {
        run.push_back(k);
      } else if (!flush() || !xdo_.ClickAt(form, chou_.x, chou_.y)) {
        return false;
      }
    }
    return flush();
  }

  // varo3 started afresh as the launcher starts it, the empty binder clicked, the keys typed
  // into the form at the pace (the last of them 了解): the customer as saved.
  std::string TypeAndSave(const std::vector<std::string>& keys, Pace pace, int delayMs) {
    Put(shelfFile_, shelf_);
    if (!plat::test::WaitUntil([&] {
          plat::PumpMessages(10);
          return xdo_.Shown(kShelfTitle).empty() && xdo_.Shown(kFormTitle).empty();
        }, 30000))
      return "(an earlier varo3 window still shown)";
    // The launcher starts it from its own folder, the start folder, where the settings are.
    const int pid = programs_.Start({varo3_}, {std::string("ULDRA_CWD=") + kStart});
    const unsigned long shelf = pid > 0 ? xdo_.WaitShown(kShelfTitle) : 0;
    if (!shelf || !xdo_.Activate(kShelfTitle)) {
      std::string shown;
      for (unsigned long w : xdo_.ShownOf(pid)) shown += " \"" + xdo_.NameOf(w) + "\"";
      xdo_.Look(plat::test::RunOutputFolder("varo3typedcustomer"), "no-shelf");
      return "(the shelf screen did not come; shown:" + plat::Utf8ToSjis(shown) + ")";
    }
    if (!xdo_.ClickWhenIdle(shelf, binder_.x, binder_.y, "the empty binder")) return "(the binder not clicked)";
    unsigned long form = 0;
    if (pace == Pace::AsItComes) {
      // The keys before the click right behind the one on the binder; the rest into the form.
      size_t at = 0;
      while (at < keys.size() && keys[at] != kClick) ++at;
      std::vector<std::string> first(keys.begin(), keys.begin() + (long)at);
      if (!TypeInto(0, first, delayMs)) return "(not typed)";
      if (!(form = xdo_.WaitShown(kFormTitle))) return "(the form did not come)";
      if (!TypeInto(form, std::vector<std::string>(keys.begin() + (long)at, keys.end()), delayMs)) return "(not typed)";
    } else {
      if (!(form = xdo_.WaitShown(kFormTitle))) return "(the form did not come)";
      if (!xdo_.WaitForArrowAt(form, ok_.x, ok_.y, "了解 of the form")) return "(not idle)";
      if (pace == Pace::Busy) {
        // Held still from before the first key until after the last.
        kill(pid, SIGSTOP);
        const bool typed = TypeInto(form, keys, delayMs);
        kill(pid, SIGCONT);
        if (!typed) return "(not typed)";
      } else if (!TypeInto(form, keys, delayMs)) {
        return "(not typed)";
      }
    }
    // 了解 has written the customer once the form is gone and the shelf screen waits again.
    if (!plat::test::WaitUntil([&] { return xdo_.Shown(kFormTitle).empty(); }, 60000)) {
      xdo_.Look(plat::test::RunOutputFolder("varo3typedcustomer"), "form-stays");
      return "(the form stays)";
    }
    // The shelf file is written then; every case makes a customer.
    if (!plat::test::WaitUntil([&] { return Get(shelfFile_) != shelf_; }, 30000)) {
      xdo_.Look(plat::test::RunOutputFolder("varo3typedcustomer"), "no-customer");
      return "(no customer written)";
    }
    if (!xdo_.WaitForArrowAt(shelf, binder_.x, binder_.y, "the shelf screen")) return "(not idle after 了解)";
    programs_.EndAll(false);
    return Saved();
  }

  std::string varo3_;
  std::string shelfFile_, shelf_;
  Point binder_, chou_, ok_;   // the empty binder; 町域名 and 了解 of the form
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
  plat::test::XServer x_;
};

TEST_F(TypedCustomer, BusyOrAsTheFormComesTheCustomerIsWhatTheIdleProgramSaves) {
  ASSERT_NO_FATAL_FAILURE(Measure());
  struct Case {
    const char* what;
    std::vector<std::string> keys;   // xdotool key names from 取引先名, kClick for the click on 町域名
    const char* wanted;              // Saved()
  };
  const Case cases[] = {
      // "yamada", BackSpace twice, ← twice, q: "yaqma"; Tab; 部署名等 "bu"; Tab; 〒 "5301";
      // Tab twice (over 〒番号参照); 都道府県 "k"; Tab; 市町村名 "s"; a click on 町域名, "c";
      // Tab; 番地 "12"; Tab twice (over 補助入力); ｱﾊﾟｰﾄ名等 "ap"; Tab; 電話 "06"; Return for
      // 了解.
      {"every field by Tab, a click among the keys",
       {"y", "a", "m", "a", "d", "a", "BackSpace", "BackSpace", "Left", "Left", "q", "Tab", "b", "u", "Tab",
        "5", "3", "0", "1", "Tab", "Tab", "k", "Tab", "s", kClick, "c", "Tab", "1", "2", "Tab", "Tab",
        "a", "p", "Tab", "0", "6", "Return"},
       "yaqma|bu|5301|k|s|c|12|ap|06"},
      // "tanaka", Home, Delete twice, End, x: "nakax"; Tab; 部署名等 "a"; Tab; 〒 "7"; Shift+Tab
      // back to 部署名等, whose text is chosen: "d" over it; Tab to 〒, "8" over its 7; a click
      // on 町域名, "ch"; Shift+Tab twice (over 市町村名 to 都道府県), "s"; Return for 了解.
      {"Home, End, Delete, Shift+Tab back over typed fields",
       {"t", "a", "n", "a", "k", "a", "Home", "Delete", "Delete", "End", "x", "Tab", "a", "Tab", "7",
        "shift+Tab", "d", "Tab", "8", kClick, "c", "h", "shift+Tab", "shift+Tab", "s", "Return"},
       "nakax|d|8|s||ch|||"},
  };
  for (const Case& c : cases)
    plat::test::ExpectEveryPaceAsIdle(
        c.what, c.wanted, [&](const plat::test::PaceRun& run) { return TypeAndSave(c.keys, run.pace, run.delayMs); },
        [&] { programs_.EndAll(HasFailure()); });
}

}  // namespace
