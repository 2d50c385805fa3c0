// A click given before the user can have seen a question does not answer it: the launcher's
// power-off question under a window manager (scripts/with-wm; headless it is skipped). The
// test clicks through the X server itself and reads the server's clock around it, so that
// it knows the click was hasty however slowly this machine runs: the question was mapped
// after the last look that found it not on the screen, and the click went before the
// clock's next reading. The clicks meant to be taken come as a user gives them, once the
// launcher shows the arrow where they go.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <signal.h>
#include <unistd.h>

#include "uldratest/uitest.h"
#include "plat/window.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"
#include "startfixture.h"

namespace {

// Sooner than this after a box came a click was given before the user could see the box.
constexpr int kReactionMs = 500;
// A look for the box and a click that together took longer than this leave too little room
// to be sure the click came within kReactionMs of the box: the test itself was held up.
constexpr int kValidMs = 400;
constexpr int kAttempts = 4;

class HastyClickTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    NeedTheScreen(x_.available(), "no X server with the test extension");
    if (IsSkipped()) return;
    // 積算終了 asks about the power only: no backup is due.
    WriteSettings("[SYSTEM]\r\nTITLE=積算終了試験\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,0,0,0\r\n電源断=1\r\nSOUND=0\r\n");
    Put("C:\\ULDRA\\start\\start.ini", "[HISTORY]\r\n解像度表示=0\r\n");
    record_ = suite_->host("C:\\poweroff.txt");
  }
  void TearDown() override {
    owner_.EndAll(HasFailure());
    StartFixture::TearDown();
  }
  // Polls the window up to ms until it is on the screen (or, shown false, until it is not).
  bool WaitViewable(const char* title, int ms, bool shown = true) {
    return plat::test::WaitUntil([&] {
      const unsigned long w = x_.WindowTitled(title);
      return (w && x_.Viewable(w)) == shown;
    }, ms);
  }
  // A click at a point of a window given in the dialog's own units (the window's inside is
  // dlgW x dlgH of them).
  bool PointOf(unsigned long w, double dlgX, double dlgY, int dlgW, int dlgH, int* sx, int* sy) {
    int width = 0, height = 0;
    return x_.Size(w, &width, &height) &&
           x_.OnScreen(w, (int)(width * dlgX / dlgW), (int)(height * dlgY / dlgH), sx, sy);
  }

  // The user's wait before a click: the pointer moved to the screen point, until the server
  // shows the arrow there; says which sign it met (what names the place).
  bool WaitForArrowAt(int sx, int sy, const char* what) {
    x_.MoveTo(sx, sy);
    return plat::test::WaitForArrow(what);
  }

  std::string record_;
  plat::test::ProgramOwner owner_;
  plat::test::XServer x_;
};

// The user clicks 積算終了, and clicks again where はい of the question that comes will be,
// 0.15 s or 0.3 s after it came (a click meant for a box that was there before): the
// question stays; one click on はい later answers it, and the notice about switching off
// comes, once. Also where the launcher, busy, reads the click only long after it was
// given (held still from just before the click until 0.7 s after it).
TEST_F(HastyClickTest, AClickSoonerThanTheUserCanSeeTheQuestionDoesNotAnswerIt) {
  struct Case {
    int delayMs;
    bool readLate;
  };
  for (const Case& c : {Case{150, false}, Case{300, false}, Case{150, true}}) {
    const int delayMs = c.delayMs;
    SCOPED_TRACE("clicked " + std::to_string(delayMs) + " ms after the question came" +
                 (c.readLate ? ", read late" : ""));
    int valid = 0, tried = 0;
    while (valid == 0 && tried < kAttempts) {
      ++tried;
      // The windows of the launcher before, ended or gone by itself, have left the server:
      // else this attempt would find them and take the question as there from the start.
      ASSERT_TRUE(plat::test::WaitUntil([&] { return !x_.WindowTitled("積算終了試験") && !x_.WindowTitled("終了"); },
                                        60000))
          << "the windows of the launcher before stayed on the server";
      std::remove(record_.c_str());
      const int launcher = owner_.Start({suiteDir_ + "/start/start"},
                                        {"ULDRA_CWD=C:\\ULDRA\\start", "ULDRA_POWEROFF_RECORD=" + record_});
      ASSERT_TRUE(WaitViewable("積算終了試験", 60000)) << "the launcher";
      const unsigned long frame = x_.WindowTitled("積算終了試験");
      int sx = 0, sy = 0;
      // 積算終了 at the right end of the menu bar of the maximised launcher, clicked once
      // the window has its size and the launcher shows the arrow there.
      plat::test::SettledOnTheServer(frame);
      ASSERT_TRUE(x_.OnScreen(frame, 1250, 10, &sx, &sy));
      ASSERT_TRUE(WaitForArrowAt(sx, sy, "積算終了 of the launcher's menu bar")) << "the launcher stayed busy";
      x_.Click(sx, sy);

      // Look again and again, each look after a reading of the server's clock.
      uint32_t lastUnseen = 0;
      bool unseen = false;
      unsigned long ask = 0;
      bool seen = false;
      for (const uint32_t start = x_.Now(); !seen;) {
        const uint32_t before = x_.Now();
        if (!ask) ask = x_.WindowTitled("終了");
        seen = ask && x_.Viewable(ask);
        if (!seen) lastUnseen = before, unseen = true;
        ASSERT_LT(plat::test::ServerMsBetween(start, before), 60000) << "the question did not come";
      }
      const uint32_t seenAt = x_.Now();
      // はい lies at 50,34 (50 x 15) of the question's 170 x 58.
      ASSERT_TRUE(PointOf(ask, 75, 41.5, 170, 58, &sx, &sy));
      // Read late: the launcher has drawn the question (and so knows it is there) and is
      // then held still until long after the click.
      if (c.readLate)
        ASSERT_TRUE(plat::test::WaitUntil([&] { return x_.Colours(ask) > 2; }, 60000)) << "the question was not drawn";
      while (plat::test::ServerMsBetween(lastUnseen, x_.Now()) < delayMs)
        usleep(2000);
      // Let go on every way out of the attempt.
      struct Resume {
        int pid = 0;
        ~Resume() {
          if (pid > 0) kill(pid, SIGCONT);
        }
      } resume;
      if (c.readLate && kill(launcher, SIGSTOP) == 0) resume.pid = launcher;
      x_.Click(sx, sy);
      const uint32_t clicked = x_.Now();
      if (c.readLate) {
        while (plat::test::ServerMsBetween(clicked, x_.Now()) < 700) usleep(5000);
        kill(launcher, SIGCONT);
        resume.pid = 0;
      }
      const int32_t after = plat::test::ServerMsBetween(lastUnseen, clicked);
      std::printf("attempt %d at %d ms%s: clicked at most %d ms after the question came\n", tried, delayMs,
                  c.readLate ? " (read late)" : "", (int)after);
      if (!unseen || after >= kValidMs) {
        // Held up ourselves: the click may not have been hasty. Walk the road again.
        std::printf("attempt %d at %d ms not valid\n", tried, delayMs);
        owner_.EndAll();
        continue;
      }
      ASSERT_LT(after, kReactionMs);
      ++valid;
      // The program has read the click from the server once it stamped the question with
      // its time as the user's last (the toolkit does so for every press it reads); a click
      // taken then ends the question and brings the notice at once.
      plat::test::WaitUntil([&] {
        uint32_t t = 0;
        return x_.UserTime(ask, &t) && plat::test::ServerMsBetween(seenAt, t) >= 0;
      }, 30000);
      EXPECT_FALSE(WaitViewable("電源切断について", 3000)) << "the hasty click answered はい";
      ASSERT_TRUE(x_.Viewable(ask)) << "the hasty click answered the question";

      // One click, once the user has seen the question and the launcher shows the arrow on
      // はい, answers it.
      ASSERT_TRUE(WaitForArrowAt(sx, sy, "はい of the power-off question")) << "the launcher stayed busy";
      x_.Click(sx, sy);
      ASSERT_TRUE(WaitViewable("電源切断について", 60000)) << "the later click was not taken";
      // 了解 without the agreement: the computer stays on and the launcher ends.
      const HWND notice = FindWindow(nullptr, "電源切断について");
      ASSERT_NE(notice, nullptr);
      PostMessage(notice, WM_COMMAND, IDOK, 0);
      EXPECT_NE(owner_.WaitForExit(launcher, 60000), -1) << "the launcher ended";
      std::ifstream in(record_);
      std::stringstream s;
      s << in.rdbuf();
      EXPECT_EQ(s.str(), "") << "no power-off was requested";
    }
    std::printf("%d ms: %d of %d attempts valid\n", delayMs, valid, tried);
    EXPECT_EQ(valid, 1) << "no attempt clicked soon enough to tell";
  }
}

}  // namespace
