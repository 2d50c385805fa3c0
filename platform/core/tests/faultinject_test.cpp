// The file layer's fault seam: every open, read, write, sync and rename of a rewrite can be made to
// fail, the writer reports it and the old file stays as it was (also when running as root).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/profile.h"
#include "plat/scratchcopy.h"
#include "uldratest/testsupport.h"

namespace fs = std::filesystem;
using plat::test::FileFault;
using plat::test::FileStep;
using plat::test::FileStepName;

namespace {

class FaultTest : public ::testing::Test {
 protected:
  plat::test::TempSuite suite;
  int Leftovers() {
    int n = 0;
    for (auto& e : fs::recursive_directory_iterator(suite.root() + "/C"))
      if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
  }
};

struct Rewrite {
  const char* what;
  const char* file;                // the file the rewrite replaces
  std::function<bool()> run;       // true when it reports success
};

TEST_F(FaultTest, EveryStepOfARewriteCanFailAndLeavesTheOldFile) {
  const std::string old = "[s]\r\nk=old\r\n";
  const Rewrite cases[] = {
      {"binary AtomicFile", "C:\\a.bin",
       [] {
         plat::AtomicFile f("C:\\a.bin");
         return f.ok() && f.Write("new", 3) && f.Commit();
       }},
      {"text AtomicFile", "C:\\a.txt",
       [] {
         plat::AtomicFile f("C:\\a.txt", true);
         return f.ok() && f.Puts("new\n") && f.Commit();
       }},
      {"WriteWholeFile", "C:\\w.bin", [] { return plat::WriteWholeFile("C:\\w.bin", "new"); }},
      {"CopyFile", "C:\\c.dat",
       [this] {
         suite.Write("C:\\src.dat", "new");
         return CopyFile("C:\\src.dat", "C:\\c.dat", FALSE) != FALSE;
       }},
      {"CopyScratchFile", "C:\\s.dat",
       [this] {
         suite.Write("C:\\src.dat", "new");
         return plat::CopyScratchFile("C:\\src.dat", "C:\\s.dat");
       }},
      {"MoveFileEx", "C:\\m.dat",
       [this] {
         suite.Write("C:\\from.dat", "new");
         return MoveFileEx("C:\\from.dat", "C:\\m.dat", MOVEFILE_REPLACE_EXISTING) != FALSE;
       }},
      {"WritePrivateProfileString", "C:\\p.ini",
       [] { return WritePrivateProfileString("s", "k", "new", "C:\\p.ini") != FALSE; }},
  };
  for (const Rewrite& c : cases) {
    suite.Write(c.file, old);
    const auto steps = plat::test::FileStepsOf(c.run);
    ASSERT_NE(suite.Read(c.file), old) << c.what << ": the plain run changes the file";
    ASSERT_FALSE(steps.empty()) << c.what;
    for (auto [step, n] : steps) {
      SCOPED_TRACE(std::string(c.what) + ", " + FileStepName(step) + " " + std::to_string(n));
      suite.Write(c.file, old);
      bool ok;
      {
        FileFault fault(step, n);
        ok = c.run();
        EXPECT_TRUE(fault.Fired());
      }
      EXPECT_FALSE(ok);
      EXPECT_EQ(suite.Read(c.file), old);
      EXPECT_EQ(Leftovers(), 0);
    }
  }
}

TEST_F(FaultTest, AScratchCopyTellsASourceFaultFromATargetFault) {
  using plat::CopyFault;
  suite.Write("C:\\src.dat", std::string(200000, 's'));  // read in more than one piece
  auto copy = [] { return plat::CopyScratchFileTellingFault("C:\\src.dat", "C:\\t.dat"); };
  const auto steps = plat::test::FileStepsOf([&] { EXPECT_EQ(copy(), CopyFault::None); });
  int reads = 0;
  for (auto [step, n] : steps) {
    SCOPED_TRACE(std::string(FileStepName(step)) + " " + std::to_string(n));
    suite.Write("C:\\t.dat", "old");
    CopyFault got;
    {
      FileFault fault(step, n);
      got = copy();
      EXPECT_TRUE(fault.Fired());
    }
    // The source is opened first, then the temporary file beside the target.
    const bool source = step == FileStep::Read || (step == FileStep::Open && n == 1);
    reads += step == FileStep::Read;
    EXPECT_EQ(got, source ? CopyFault::Source : CopyFault::Target);
    EXPECT_EQ(suite.Read("C:\\t.dat"), "old");
    EXPECT_EQ(Leftovers(), 0);
  }
  EXPECT_GE(reads, 2);
  EXPECT_EQ(plat::CopyScratchFileTellingFault("C:\\none.dat", "C:\\t.dat"), CopyFault::Source);
  EXPECT_EQ(plat::CopyScratchFileTellingFault("C:\\src.dat", "C:\\no\\t.dat"), CopyFault::Target);
}

TEST_F(FaultTest, ErrorCodesReachTheCaller) {
  suite.Write("C:\\x.dat", "x");
  {
    // A refused open.
    FileFault fault(FileStep::Open, 1, EACCES);
    CFileException e;
    CFile f;
    EXPECT_FALSE(f.Open("C:\\x.dat", CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  }
  {
    // A read that fails: an I/O error, not the end of the file.
    FileFault fault(FileStep::Read, 1);
    CFile f("C:\\x.dat", CFile::modeRead);
    char b[4];
    int cause = 0;
    try {
      f.Read(b, sizeof b);
    } catch (CFileException& e) {
      cause = e.m_cause;
    }
    EXPECT_EQ(cause, CFileException::hardIO);
  }
  {
    // Only the nth step fails; the others go through.
    FileFault fault(FileStep::Open, 2);
    std::string bytes;
    EXPECT_TRUE(plat::ReadWholeFile("C:\\x.dat", bytes));
    EXPECT_FALSE(plat::ReadWholeFile("C:\\x.dat", bytes));
    EXPECT_TRUE(plat::ReadWholeFile("C:\\x.dat", bytes));
    EXPECT_EQ(fault.Count(FileStep::Open), 3);
  }
  // Gone with its FileFault: nothing fails any more.
  EXPECT_TRUE(plat::WriteWholeFile("C:\\x.dat", "y"));
  EXPECT_EQ(suite.Read("C:\\x.dat"), "y");
}

TEST_F(FaultTest, AnUnreadableFileRefusesReadingByAnyPathButNotFindingOrWriting) {
  suite.Write("C:\\d\\x.DOC", "secret");
  suite.Write("C:\\d\\y.DOC", "other");
  {
    plat::test::UnreadableFile unreadable(suite.host("C:\\d\\x.DOC"));
    std::string bytes;
    // The suite path in another case reaches the same file.
    EXPECT_FALSE(plat::ReadWholeFile("c:\\D\\X.doc", bytes));
    FILE* f = plat::fopen("C:\\d\\x.DOC", "rb");
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(errno, EACCES);
    if (f) std::fclose(f);
    EXPECT_FALSE(plat::CopyScratchFile("C:\\d\\x.DOC", "C:\\d\\copy.DOC"));
    EXPECT_FALSE(CopyFile("C:\\d\\x.DOC", "C:\\d\\copy.DOC", FALSE));
    EXPECT_TRUE(plat::FileExists("C:\\d\\x.DOC"));
    EXPECT_EQ(plat::ListFiles("C:\\d\\*.DOC").size(), 2u);
    // Other files read; the file itself can still be replaced.
    EXPECT_TRUE(plat::ReadWholeFile("C:\\d\\y.DOC", bytes));
    EXPECT_EQ(bytes, "other");
    EXPECT_TRUE(plat::WriteWholeFile("C:\\d\\x.DOC", "Secret"));
    EXPECT_EQ(unreadable.Refused(), 4);
  }
  std::string bytes;
  EXPECT_TRUE(plat::ReadWholeFile("C:\\d\\x.DOC", bytes));
  EXPECT_EQ(bytes, "Secret");
}

}  // namespace
