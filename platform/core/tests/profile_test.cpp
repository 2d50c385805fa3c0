// Private-profile files with the Windows semantics.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"

namespace fs = std::filesystem;

// Shift-JIS bytes (this test compiles as UTF-8).
#define A_KANA "\x83\x41"                  // ア
#define DI_KANA "\x83\x61"                 // ヂ: ア with its trail byte in lower case
#define ZOON "\x83\x5D\x81\x5B\x83\x93"    // ゾーン: its first trail byte is ']'
#define HYO "\x95\x5C"                     // 表
#define AI "\x82\xA0\x82\xA2"              // あい

namespace {

const char* kIni = "C:\\\\pirsel1.ini";  // a drive root with a doubled backslash, as the suite builds it

class ProfileTest : public ::testing::Test {
 protected:
  plat::test::TempSuite suite;
  std::string Get(const char* sec, const char* key, const char* def = "DEF", DWORD size = 256,
                  const char* file = nullptr) {
    std::vector<char> buf(size + 1, '#');
    DWORD n = GetPrivateProfileString(sec, key, def, buf.data(), size, file ? file : kIni);
    if (size == 0) return "<" + std::to_string(n) + ">";
    EXPECT_EQ(n, strlen(buf.data()));
    return std::string(buf.data(), n);
  }
  // A NUL-separated list as "a|b|c", with its count.
  std::string List(const char* sec, DWORD size, DWORD* count, bool sections = false) {
    std::vector<char> buf(size + 4, '#');
    DWORD n = sections ? GetPrivateProfileSectionNames(buf.data(), size, kIni)
                       : GetPrivateProfileString(sec, nullptr, "DEF", buf.data(), size, kIni);
    *count = n;
    std::string out;
    for (DWORD i = 0; i < n; ++i) out += buf[i] ? buf[i] : '|';
    if (size >= 2) {
      // A double NUL ends it: the last string's and one more, or two after a cut string.
      EXPECT_EQ(buf[n], 0);
      EXPECT_TRUE(buf[n + 1] == 0 || (n > 0 && buf[n - 1] == 0)) << out;
    }
    return out;
  }
};

TEST_F(ProfileTest, ReadingQuirks) {
  suite.Write("C:\\pirsel1.ini",
              "orphan=before any section\r\n"
              "[DIR]\r\n"
              "PIRSEL = C:\\ULDRA\\ \r\n"
              "  Data=\tD:\\X\\  \r\n"
              "dup=first\r\n"
              "DUP=second\r\n"
              "noequals\r\n"
              ";comment=no\r\n"
              "empty=\r\n"
              "q1=\"quoted value\"\r\n"
              "q2='single'\r\n"
              "q3=\"mismatch'\r\n"
              "q4=  \" inner blanks \"  \r\n"
              "q5=\"\r\n"
              "[ " A_KANA " ]\n"  // LF only is read too
              "k=kana\n"
              "[" ZOON "]\r\n"
              HYO "=" AI "\r\n"
              "[dir]\r\n"
              "extra=second section of the same name\r\n");
  struct Row {
    const char *sec, *key, *def, *expect;
  } rows[] = {
      {"DIR", "PIRSEL", "x", "C:\\ULDRA\\"},
      {"dir", "pirsel", "x", "C:\\ULDRA\\"},  // sections and keys without regard to case
      {" DIR ", " PIRSEL ", "x", "C:\\ULDRA\\"},
      {"DIR", "data", "x", "D:\\X\\"},
      {"DIR", "dup", "x", "first"},           // the first key wins
      {"DIR", "noequals", "x", "x"},           // a line without '=' is no key
      {"DIR", ";comment", "x", "x"},
      {"DIR", "empty", "x", ""},
      {"DIR", "q1", "x", "quoted value"},
      {"DIR", "q2", "x", "single"},
      {"DIR", "q3", "x", "\"mismatch'"},
      {"DIR", "q4", "x", " inner blanks "},
      {"DIR", "q5", "x", "\""},
      {"DIR", "extra", "x", "x"},              // only the first section of a name counts
      {"DIR", "orphan", "x", "x"},
      {"DIR", "missing", "def  ", "def"},      // the default loses its trailing blanks
      {"DIR", "missing", "  def", "  def"},
      {"DIR", "missing", nullptr, ""},
      {"NONE", "PIRSEL", "d", "d"},
      {"DIR", "", "d", "d"},
      {A_KANA, "K", "x", "kana"},
      {DI_KANA, "K", "x", "x"},               // a trail byte is never folded
      {ZOON, HYO, "x", AI},                   // ']' as a trail byte does not end the name
  };
  for (const Row& r : rows) EXPECT_EQ(Get(r.sec, r.key, r.def), r.expect) << r.sec << "/" << r.key;
  EXPECT_EQ(Get("DIR", "PIRSEL", "x", 256, "C:\\missing.ini"), "x");

  DWORD n;
  EXPECT_EQ(List("DIR", 256, &n), "PIRSEL|Data|dup|DUP|empty|q1|q2|q3|q4|q5|");
  EXPECT_EQ(List(nullptr, 256, &n, true), "DIR|" A_KANA "|" ZOON "|dir|");
  EXPECT_EQ(List("none", 256, &n), "");
  EXPECT_EQ(n, 0u);

  char buf[512];
  n = GetPrivateProfileSection("dir", buf, sizeof buf, kIni);
  std::string sec;
  for (DWORD i = 0; i < n; ++i) sec += buf[i] ? buf[i] : '|';
  EXPECT_EQ(sec, "PIRSEL=C:\\ULDRA\\|Data=D:\\X\\|dup=first|DUP=second|noequals|empty=|q1=\"quoted value\"|"
                 "q2='single'|q3=\"mismatch'|q4=\" inner blanks \"|q5=\"|");
}

TEST_F(ProfileTest, CutsToTheBuffer) {
  suite.Write("C:\\pirsel1.ini", "[S]\r\nv=abcdef\r\nj=" AI "\r\nk1=x\r\nk2=yy\r\n[T]\r\n[U]\r\n");
  EXPECT_EQ(Get("S", "v", "", 4), "abc");
  EXPECT_EQ(Get("S", "v", "", 7), "abcdef");
  EXPECT_EQ(Get("S", "v", "", 1), "");
  EXPECT_EQ(Get("S", "v", "", 0), "<0>");
  EXPECT_EQ(Get("S", "j", "", 4), "\x82\xA0");  // never half a character
  EXPECT_EQ(Get("S", "none", "default", 4), "def");
  DWORD n;
  // v j k1 k2 need 2+2+3+3 = 10 bytes and the final NUL.
  EXPECT_EQ(List("S", 11, &n), "v|j|k1|k2|");
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(List("S", 10, &n), "v|j|k1|k");
  EXPECT_EQ(n, 8u);  // size - 2
  EXPECT_EQ(List("S", 6, &n), "v|j|");
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(List(nullptr, 7, &n, true), "S|T|U|");
  EXPECT_EQ(List(nullptr, 6, &n, true), "S|T|");
  EXPECT_EQ(n, 4u);
}

TEST_F(ProfileTest, Integers) {
  struct Row {
    const char* value;  // nullptr: no key
    int def;
    UINT expect;
  } rows[] = {
      {nullptr, 7, 7},  {"", 7, 7},        {"-1", 1, 4294967295u}, {"+1", -1, 1},
      {"12", 0, 12},    {" 12 ", 0, 12},   {"42A94967297", 1, 42}, {"B4294967297", 1, 0},
      {"4294967297", 0, 1}, {"0x1A", 0, 26}, {"\"5\"", 0, 5},       {"7,8", 0, 7},
  };
  for (const Row& r : rows) {
    WritePrivateProfileString("N", "k", r.value, kIni);
    EXPECT_EQ(GetPrivateProfileInt("N", "k", r.def, kIni), r.expect) << (r.value ? r.value : "(none)");
  }
  EXPECT_EQ(GetPrivateProfileInt("N", nullptr, 3, kIni), 3u);
  EXPECT_EQ(GetPrivateProfileInt("N", "k", 3, "C:\\missing.ini"), 3u);
}

// A batch of writes rewrites each file once, when it ends; reads meanwhile see the values
// written, another file and the spellings of one file are kept apart and together.
TEST_F(ProfileTest, ABatchOfWritesRewritesTheFileOnceAtItsEnd) {
  const char* f = "C:\\view.ini";
  const char* g = "C:\\other.ini";
  suite.Write(f, "[H]\r\nkeep=1\r\n");
  {
    plat::ProfileWriteBatch batch;
    EXPECT_TRUE(WritePrivateProfileString("H", "a", "1", f));
    {
      plat::ProfileWriteBatch inner;
      EXPECT_TRUE(WritePrivateProfileString("h", "b", "2", "C:\\VIEW.INI"));
    }
    EXPECT_TRUE(WritePrivateProfileString("X", "c", "3", g));
    EXPECT_EQ(suite.Read(f), "[H]\r\nkeep=1\r\n") << "nothing written before the batch ends";
    EXPECT_FALSE(suite.Exists(g));
    EXPECT_EQ(Get("H", "b", "DEF", 256, f), "2");
    EXPECT_EQ(GetPrivateProfileInt("H", "a", 0, f), 1u);
  }
  EXPECT_EQ(suite.Read(f), "[H]\r\nkeep=1\r\na=1\r\nb=2\r\n");
  EXPECT_EQ(suite.Read(g), "[X]\r\nc=3\r\n");
  // Without a batch every write goes to the file at once again.
  EXPECT_TRUE(WritePrivateProfileString("H", "a", "9", f));
  EXPECT_EQ(Get("H", "a", "DEF", 256, f), "9");
  EXPECT_NE(suite.Read(f).find("a=9"), std::string::npos);
}

TEST_F(ProfileTest, AReadCacheReadsAFileOnceAndFollowsItsWrites) {
  const char* f = "C:\\cache.ini";
  suite.Write(f, "[S]\r\na=1\r\n");
  {
    plat::ProfileReadCache cache;
    EXPECT_EQ(Get("S", "a", "DEF", 256, f), "1");
    suite.Write(f, "[S]\r\na=2\r\n");   // behind the profile layer's back
    EXPECT_EQ(Get("S", "a", "DEF", 256, "c:\\CACHE.INI"), "1") << "read once";
    EXPECT_TRUE(WritePrivateProfileString("S", "b", "3", f));
    EXPECT_EQ(Get("S", "a", "DEF", 256, f), "2") << "a write reads the file anew";
    EXPECT_EQ(GetPrivateProfileInt("S", "b", 0, f), 3u);
    suite.Write(f, "[S]\r\na=5\r\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "c", "6", "c:\\CACHE.INI"));
    EXPECT_EQ(Get("S", "a", "DEF", 256, f), "5") << "a write by another spelling reads the file anew for this one too";
  }
  suite.Write(f, "[S]\r\na=4\r\n");
  EXPECT_EQ(Get("S", "a", "DEF", 256, f), "4") << "without a cache every read reads the file";
}

TEST_F(ProfileTest, AReadCacheRemembersAMissingFileOnlyWhileItLives) {
  for (const char* f : {"C:\\later.ini", "C:\\later\\x.ini"}) {
    SCOPED_TRACE(f);
    {
      plat::ProfileReadCache cache;
      EXPECT_EQ(Get("S", "a", "DEF", 256, f), "DEF");
      suite.Write(f, "[S]\r\na=1\r\n");  // made by another program meanwhile
      EXPECT_EQ(Get("S", "a", "DEF", 256, f), "DEF") << "read once";
    }
    EXPECT_EQ(Get("S", "a", "DEF", 256, f), "1") << "without the cache";
    plat::ProfileReadCache next;
    EXPECT_EQ(Get("S", "a", "DEF", 256, f), "1") << "the next cache reads it anew";
  }
}

TEST_F(ProfileTest, FailedWritesAreCountedPerThreadUntilTaken) {
  const char* f = "C:\\count.ini";
  plat::TakeFailedProfileWrites();
  EXPECT_TRUE(WritePrivateProfileString("S", "a", "1", f));
  EXPECT_FALSE(WritePrivateProfileString("S", "a", "1", "C:\\missing\\x.ini")) << "no folder";
  EXPECT_FALSE(WritePrivateProfileSection("S", "a=1\0", "C:\\missing\\x.ini"));
  {
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    EXPECT_FALSE(WritePrivateProfileString("S", "a", "2", f));
  }
  EXPECT_EQ(plat::TakeFailedProfileWrites(), 3);
  EXPECT_EQ(plat::TakeFailedProfileWrites(), 0) << "taking the count starts it again";
  {
    // A batch answers TRUE for each write; its one rewrite at the end counts when it fails.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    {
      plat::ProfileWriteBatch batch;
      EXPECT_TRUE(WritePrivateProfileString("S", "a", "3", f));
      EXPECT_TRUE(WritePrivateProfileString("S", "b", "4", f));
    }
  }
  EXPECT_EQ(plat::TakeFailedProfileWrites(), 1);
  EXPECT_EQ(suite.Read(f), "[S]\r\na=1\r\n") << "the file as before the failed rewrite";
  std::thread other([] { WritePrivateProfileString("S", "a", "1", "C:\\missing\\x.ini"); });
  other.join();
  EXPECT_EQ(plat::TakeFailedProfileWrites(), 0) << "another thread's failures are its own";
}

TEST_F(ProfileTest, WritingGivesTheWindowsFileImage) {
  const char* f = "C:\\w.ini";
  EXPECT_TRUE(WritePrivateProfileString("Sec", "Key", "Value", f));
  EXPECT_EQ(suite.Read(f), "[Sec]\r\nKey=Value\r\n");
  EXPECT_TRUE(WritePrivateProfileString("SEC", "other", " spaced ", f));
  EXPECT_TRUE(WritePrivateProfileString("Two", "a", "1", f));
  EXPECT_TRUE(WritePrivateProfileString("sec", "KEY", "New", f));  // the key keeps its spelling
  EXPECT_EQ(suite.Read(f), "[Sec]\r\nKey=New\r\nother= spaced \r\n[Two]\r\na=1\r\n");
  EXPECT_EQ(Get("Sec", "Other", "x", 256, f), "spaced");

  // Comments, blank lines and unknown lines stay; new keys go after the section's last key.
  suite.Write(f, "; head\n[Sec]\n;about key\nKey = 1\nnoequals\n\n;next\n[Two]\na=1\n");
  EXPECT_TRUE(WritePrivateProfileString("Sec", "added", "2", f));
  EXPECT_EQ(suite.Read(f), "; head\r\n[Sec]\r\n;about key\r\nKey = 1\r\nnoequals\r\nadded=2\r\n\r\n;next\r\n[Two]\r\na=1\r\n");
  EXPECT_TRUE(WritePrivateProfileString("Sec", "key", nullptr, f));  // delete a key
  EXPECT_TRUE(WritePrivateProfileString("Sec", "gone", nullptr, f));
  EXPECT_EQ(suite.Read(f), "; head\r\n[Sec]\r\n;about key\r\nnoequals\r\nadded=2\r\n\r\n;next\r\n[Two]\r\na=1\r\n");
  EXPECT_TRUE(WritePrivateProfileString("sec", nullptr, nullptr, f));  // delete a section: comments stay
  EXPECT_EQ(suite.Read(f), "; head\r\n;about key\r\n;next\r\n[Two]\r\na=1\r\n");
  EXPECT_TRUE(WritePrivateProfileString("none", nullptr, nullptr, f));

  // Shift-JIS names, and a key that exists as a line without '='.
  suite.Write(f, "[" HYO "]\r\nflag\r\n");
  EXPECT_TRUE(WritePrivateProfileString(HYO, "FLAG", AI, f));
  EXPECT_EQ(suite.Read(f), "[" HYO "]\r\nflag=" AI "\r\n");

  // Sections replaced whole.
  EXPECT_TRUE(WritePrivateProfileSection(HYO, "a=1\0b=2\0", f));
  EXPECT_TRUE(WritePrivateProfileSection("New", "x=y\0", f));
  EXPECT_EQ(suite.Read(f), "[" HYO "]\r\na=1\r\nb=2\r\n[New]\r\nx=y\r\n");

  // No folder, no file; nothing left behind.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "C:\\nofolder\\x.ini"));
  EXPECT_FALSE(fs::exists(suite.root() + "/C/nofolder"));
  for (auto& e : fs::directory_iterator(suite.root() + "/C"))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(ProfileTest, EveryCallReadsTheFileAnew) {
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "1", kIni));
  EXPECT_EQ(Get("S", "k"), "1");
  suite.Write("C:\\pirsel1.ini", "[S]\nk=2\n");
  EXPECT_EQ(Get("S", "k"), "2");
  fs::remove(suite.root() + "/C/pirsel1.ini");
  EXPECT_EQ(Get("S", "k"), "DEF");
}

// Reads keep a parsed file only while it is unchanged on disk. The changes that are
// hardest to see: the same size written in place with the old modification time put back,
// right after the read (within one tick of the file system's clock), and after the file
// has settled.
TEST_F(ProfileTest, AKeptFileGivesWayToEveryChange) {
  const std::string host = suite.root() + "/C/pirsel1.ini";
  auto rewriteInPlace = [&](const char* text) {
    struct stat before;
    ASSERT_EQ(stat(host.c_str(), &before), 0);
    FILE* f = fopen(host.c_str(), "r+");
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  };
  suite.Write("C:\\pirsel1.ini", "[S]\r\nk=1\r\n");
  EXPECT_EQ(Get("S", "k"), "1");
  rewriteInPlace("[S]\r\nk=2\r\n");
  EXPECT_EQ(Get("S", "k"), "2");

  // Two seconds and more after its last change the file is kept between reads.
  sleep(3);
  EXPECT_EQ(Get("S", "k"), "2");
  EXPECT_EQ(Get("S", "k"), "2");
  rewriteInPlace("[S]\r\nk=3\r\n");
  EXPECT_EQ(Get("S", "k"), "3");
  sleep(3);
  EXPECT_EQ(Get("S", "k"), "3");
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "4", kIni));
  EXPECT_EQ(Get("S", "k"), "4");
  sleep(3);
  EXPECT_EQ(Get("S", "k"), "4");
  fs::remove(host);
  EXPECT_EQ(Get("S", "k"), "DEF");
  // Another spelling of the same name is the same file.
  suite.Write("C:\\PIRSEL1.INI", "[S]\r\nk=5\r\n");
  EXPECT_EQ(Get("S", "k"), "5");
}

TEST_F(ProfileTest, WinIniAndProviders) {
  std::string folder = plat::ProfileDefaultFolder();
  EXPECT_EQ(plat::HostPath(folder), suite.root() + "/home/.config/uldra/WINDOWS");
  EXPECT_TRUE(WriteProfileString("windows", "device", "PDF,pdf,FILE:"));
  EXPECT_EQ(suite.Read(plat::JoinSuitePath(folder, "win.ini")), "[windows]\r\ndevice=PDF,pdf,FILE:\r\n");
  char buf[128];
  EXPECT_EQ(GetProfileString("WINDOWS", "DEVICE", "", buf, sizeof buf), 13u);
  EXPECT_STREQ(buf, "PDF,pdf,FILE:");
  // A bare file name lives in the same folder.
  EXPECT_EQ(GetPrivateProfileString("windows", "device", "", buf, sizeof buf, "win.ini"), 13u);
  EXPECT_TRUE(WritePrivateProfileString("a", "b", "c", "own.ini"));
  EXPECT_EQ(suite.Read(plat::JoinSuitePath(folder, "own.ini")), "[a]\r\nb=c\r\n");

  WriteProfileString("devices", "stale", "from,file");
  plat::SetWinIniSectionProvider("Devices", [] {
    return std::vector<std::pair<std::string, std::string>>{{"PDF", "pdf,FILE:"}, {"Laser", "cups,lp0"}};
  });
  EXPECT_EQ(GetProfileString("devices", "laser", "", buf, sizeof buf), 8u);
  EXPECT_STREQ(buf, "cups,lp0");
  EXPECT_EQ(GetProfileString("devices", "stale", "none", buf, sizeof buf), 4u);
  DWORD n = GetProfileString("devices", nullptr, "", buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n), std::string("PDF\0Laser\0", 10));
  EXPECT_EQ(GetProfileInt("windows", "device", 5), 0u);
  n = GetProfileString(nullptr, nullptr, "", buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n), std::string("windows\0devices\0", 16));
  plat::SetWinIniSectionProvider("devices", nullptr);
  EXPECT_EQ(GetProfileString("devices", "stale", "none", buf, sizeof buf), 9u);
}

}  // namespace
