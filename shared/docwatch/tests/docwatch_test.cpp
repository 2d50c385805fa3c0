// The document watch: a document made by someone else is seen from the window's timer,
// two windows watch at once, and a program that fails before its document came is told.
#include <gtest/gtest.h>

#include <string>

#include "docwatch/docwatch.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

// Pumps the window messages until done() holds, for up to a minute.
bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > 60000) return false;
    plat::PumpMessages(20);
  }
  return true;
}

class DocWatchTest : public ::testing::Test {
 protected:
  plat::test::TempSuite suite_;
};

TEST_F(DocWatchTest, TwoWindowsSeeTheirDocumentsAppear) {
  CWnd a, b;
  ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_OVERLAPPED, RECT{0, 0, 100, 50}, nullptr, 0));
  ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_OVERLAPPED, RECT{0, 0, 100, 50}, nullptr, 0));
  docwatch::CDocumentWatch wa(a.m_hWnd, 20), wb(b.m_hWnd, 20);
  int seenA = 0, seenB = 0, failed = 0;
  wa.Watch("C:\\a.DOC", nullptr, [&] { ++seenA; }, [&](DWORD) { ++failed; });
  wb.Watch("C:\\b.WVZ", nullptr, [&] { ++seenB; });
  plat::PumpMessages(100);
  EXPECT_EQ(seenA + seenB, 0);
  EXPECT_EQ(wa.Pending(), 1);

  suite_.Write("C:\\b.WVZ", "x");
  ASSERT_TRUE(PumpUntil([&] { return seenB == 1; }));
  EXPECT_EQ(seenA, 0);
  EXPECT_EQ(wb.Pending(), 0);
  suite_.Write("C:\\a.DOC", "x");
  ASSERT_TRUE(PumpUntil([&] { return seenA == 1; }));
  plat::PumpMessages(100);
  EXPECT_EQ(seenA, 1) << "told once";
  EXPECT_EQ(seenB, 1);
  EXPECT_EQ(failed, 0);

  // A document that is there already is told at once and not watched.
  wa.Watch("C:\\a.DOC", nullptr, [&] { ++seenA; });
  EXPECT_EQ(seenA, 2);
  EXPECT_EQ(wa.Pending(), 0);
}

TEST_F(DocWatchTest, AProgramThatFailsIsToldWithItsCode) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPED, RECT{0, 0, 100, 50}, nullptr, 0));
  docwatch::CDocumentWatch watch(w.m_hWnd, 20);
  const std::string kid = plat::SuitePath(plat::test::ChildProgram());
  struct Case {
    const char* args;
    DWORD code;   // 0: no failure told
  } cases[] = {{"exit 3", 3}, {"exit 0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = kid.c_str();
    info.lpParameters = c.args;
    ASSERT_TRUE(ShellExecuteEx(&info));
    DWORD told = 0;
    int appeared = 0;
    watch.Watch("C:\\never.DOC", info.hProcess, [&] { ++appeared; }, [&](DWORD code) { told = code; });
    if (c.code) {
      ASSERT_TRUE(PumpUntil([&] { return told != 0; }));
      EXPECT_EQ(told, c.code);
      EXPECT_EQ(watch.Pending(), 0);
    } else {
      // Ended well: the document may still come from the program it handed it to.
      plat::PumpMessages(500);
      EXPECT_EQ(told, 0u);
      EXPECT_EQ(watch.Pending(), 1);
      suite_.Write("C:\\never.DOC", "x");
      ASSERT_TRUE(PumpUntil([&] { return appeared == 1; }));
    }
    EXPECT_EQ(appeared, c.code ? 0 : 1);
  }
}

}  // namespace
