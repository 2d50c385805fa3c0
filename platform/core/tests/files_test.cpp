// Files by suite path: text mode, listings, the framework's file classes and exceptions,
// AtomicFile, copies and moves, attributes and times.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/xattr.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <tuple>

#include "plat/cp932.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/folderfile.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "plat/stagedreplace.h"
#include "uldratest/testsupport.h"
#include "ownmounts.h"

namespace fs = std::filesystem;

#define HYO "\x95\x5C"  // 表, whose second byte is the backslash

namespace {

class FilesTest : public ::testing::Test {
 protected:
  plat::test::TempSuite suite;
  std::string root = suite.root();
  std::string Bytes(const std::string& suitePath) { return suite.Read(suitePath); }
  // Temporary files left beside a target by a writer.
  int Leftovers(const std::string& hostDir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(hostDir))
      if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
  }
};

// ---- Text mode ----------------------------------------------------------------------------

TEST_F(FilesTest, TextModeRoundTripBytesOnDisk) {
  const std::string text = "a\nb\r\nc\n\nend";
  FILE* f = plat::fopen("C:\\t.txt", "w");
  ASSERT_NE(f, nullptr);
  fputs(text.c_str(), f);
  fprintf(f, "%d\n", 42);
  fclose(f);
  EXPECT_EQ(Bytes("C:\\t.txt"), "a\r\nb\r\r\nc\r\n\r\nend42\r\n");

  f = plat::fopen("C:\\T.TXT", "r");
  ASSERT_NE(f, nullptr);
  std::string back;
  char buf[7];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) back.append(buf, n);
  fclose(f);
  EXPECT_EQ(back, text + "42\n");

  f = plat::fopen("C:\\t.txt", "rb");
  ASSERT_NE(f, nullptr);
  back.clear();
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) back.append(buf, n);
  fclose(f);
  EXPECT_EQ(back, "a\r\nb\r\r\nc\r\n\r\nend42\r\n");

  f = plat::fopen("C:\\b.bin", "wb");
  fputs("x\ny\n", f);
  fclose(f);
  EXPECT_EQ(Bytes("C:\\b.bin"), "x\ny\n");
}

TEST_F(FilesTest, TextModeLinesPositionsAppendAndCtrlZ) {
  suite.Write("C:\\lines.txt", "one\r\ntwo\r\nthree\r\n\x1A" "after");
  FILE* f = plat::fopen("C:\\lines.txt", "rt");
  ASSERT_NE(f, nullptr);
  char line[64];
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "one\n");
  long pos = ftell(f);
  EXPECT_EQ(pos, 5);  // the file's own offset, CR included
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "two\n");
  EXPECT_EQ(ftell(f), 10);
  ASSERT_EQ(fseek(f, pos, SEEK_SET), 0);
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "two\n");
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "three\n");
  EXPECT_EQ(fgets(line, sizeof line, f), nullptr);  // Ctrl-Z ends the text
  EXPECT_TRUE(feof(f));
  fclose(f);

  f = plat::fopen("C:\\lines.txt", "w");
  fputs("x\n", f);
  fclose(f);
  f = plat::fopen("C:\\lines.txt", "a");
  EXPECT_EQ(ftell(f), 3);
  fputs("y\n", f);
  EXPECT_EQ(ftell(f), 6);
  fclose(f);
  EXPECT_EQ(Bytes("C:\\lines.txt"), "x\r\ny\r\n");

  // Overwriting in place with r+.
  f = plat::fopen("C:\\lines.txt", "r+");
  ASSERT_EQ(fseek(f, 3, SEEK_SET), 0);
  fputs("z", f);
  fclose(f);
  EXPECT_EQ(Bytes("C:\\lines.txt"), "x\r\nz\r\n");

  EXPECT_EQ(plat::fopen("C:\\missing\\x.txt", "w"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(plat::fopen("C:\\", "r"), nullptr);  // a folder is no file
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(plat::fopen("C:\\x.txt", "q"), nullptr);
}

TEST_F(FilesTest, TextModeCrLfAcrossTheReadBuffer) {
  // CR LF pairs at every offset around the cookie's 16 KiB buffer.
  std::string raw, expect;
  for (int i = 0; i < 3000; ++i) {
    std::string l(i % 13, 'q');
    raw += l + "\r\n";
    expect += l + "\n";
  }
  raw += "\r";  // a lone CR at the very end stays a CR
  expect += "\r";
  suite.Write("C:\\big.txt", raw);
  FILE* f = plat::fopen("C:\\big.txt", "r");
  std::string got;
  int c;
  while ((c = fgetc(f)) != EOF) got += (char)c;
  fclose(f);
  EXPECT_EQ(got, expect);
}

TEST_F(FilesTest, WholeTextReadMatchesTheTextStream) {
  // Expected texts worked out by hand from the text-mode rules; the stream must agree.
  struct Case {
    std::string raw, text;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\r", "a\r"},                       // CR at the end of the file
      {"a\r\x1A" "b\r\n", "a\r"},           // CR just before Ctrl-Z
      {"a\r\r\nb", "a\r\nb"},               // CR CR LF
      {"\r\n\r\n\r", "\n\n\r"},
      {"x\ny\n", "x\ny\n"},                 // bare LF stays
      {"\x1A", ""},
      {"\x95\x5C\r\n\x1A\r\n", "\x95\x5C\n"},
      {std::string("n\0l\r\n", 5), std::string("n\0l\n", 4)},
  };
  for (const auto& c : cases) {
    suite.Write("C:\\w.txt", c.raw);
    std::string whole = "stale";
    ASSERT_TRUE(plat::ReadTextFile("C:\\w.txt", whole));
    EXPECT_EQ(whole, c.text) << testing::PrintToString(c.raw);
    FILE* f = plat::fopen("C:\\w.txt", "r");
    ASSERT_NE(f, nullptr);
    std::string streamed;
    int ch;
    while ((ch = fgetc(f)) != EOF) streamed += (char)ch;
    fclose(f);
    EXPECT_EQ(streamed, c.text) << testing::PrintToString(c.raw);
  }
  std::string out = "stale";
  EXPECT_FALSE(plat::ReadTextFile("C:\\missing.txt", out));
  EXPECT_TRUE(out.empty());
}

TEST_F(FilesTest, TextModeLargeWritesTurnEveryLineFeedIntoCrLf) {
  // One fwrite larger than any buffer, lines of every length, ending with and without "\n".
  for (bool endsInLf : {true, false}) {
    std::string text, raw;
    for (int i = 0; i < 40000; ++i) {
      std::string l(i % 17, (char)('a' + i % 26));
      text += l + "\n";
      raw += l + "\r\n";
    }
    text += "\n\n";
    raw += "\r\n\r\n";
    if (!endsInLf) {
      text += "tail";
      raw += "tail";
    }
    FILE* f = plat::fopen("C:\\big.txt", "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(text.data(), 1, text.size(), f), text.size());
    ASSERT_EQ(fclose(f), 0);
    EXPECT_TRUE(Bytes("C:\\big.txt") == raw) << endsInLf;
    std::string back;
    ASSERT_TRUE(plat::ReadTextFile("C:\\big.txt", back));
    EXPECT_TRUE(back == text) << endsInLf;
  }
}

// ---- Listings -----------------------------------------------------------------------------

TEST_F(FilesTest, WildcardListings) {
  fs::create_directories(root + "/C/M/SUB");
  for (const char* n : {"A.MST", "b.mst", "c.txt", "readme", "zai001-3.mst", "表.mst", "x.mst.bak"})
    std::ofstream(root + "/C/M/" + n) << n;
  struct Row {
    const char* pattern;
    std::vector<std::string> names;  // in listing order
  } rows[] = {
      {"C:\\m\\*.mst", {"A.MST", "b.mst", "zai001-3.mst", HYO ".mst"}},
      {"C:\\M\\*.MsT", {"A.MST", "b.mst", "zai001-3.mst", HYO ".mst"}},
      {"C:\\M\\*", {".", "..", "A.MST", "b.mst", "c.txt", "readme", "SUB", "x.mst.bak", "zai001-3.mst", HYO ".mst"}},
      {"C:\\M\\*.*", {".", "..", "A.MST", "b.mst", "c.txt", "readme", "SUB", "x.mst.bak", "zai001-3.mst", HYO ".mst"}},
      {"C:\\M\\?.mst", {"A.MST", "b.mst", HYO ".mst"}},  // one character, single or double byte
      {"C:\\M\\zai??" "?-3.mst", {"zai001-3.mst"}},
      {"C:\\M\\*.", {".", "..", "readme", "SUB"}},
      {"C:\\M\\readme.*", {"readme"}},
      {"C:\\M\\" HYO "*", {HYO ".mst"}},
      {"C:\\M\\sub", {"SUB"}},
      {"C:\\M\\x*", {"x.mst.bak"}},
      {"C:\\*", {"M"}},  // no "." or ".." at a drive root
  };
  for (const Row& r : rows) {
    WIN32_FIND_DATA d;
    HFIND h = FindFirstFile(r.pattern, &d);
    std::vector<std::string> got;
    if (h != INVALID_HFIND) {
      do got.push_back(d.cFileName);
      while (FindNextFile(h, &d));
      EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
      FindClose(h);
    }
    EXPECT_EQ(got, r.names) << r.pattern;
  }
  WIN32_FIND_DATA d;
  EXPECT_EQ(FindFirstFile("C:\\M\\*.doc", &d), INVALID_HFIND);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFile("C:\\nowhere\\*", &d), INVALID_HFIND);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

  HFIND h = FindFirstFile("C:\\M\\b.MST", &d);
  ASSERT_NE(h, INVALID_HFIND);
  EXPECT_STREQ(d.cFileName, "b.mst");
  EXPECT_EQ(d.nFileSizeLow, 5u);
  EXPECT_EQ(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  FindClose(h);

  // Relative patterns: the current folder, or a drive's own current folder.
  ASSERT_EQ(_chdir("C:\\M"), 0);
  ASSERT_EQ(_chdrive(4), 0);
  h = FindFirstFile("C:b.mst", &d);
  ASSERT_NE(h, INVALID_HFIND);
  EXPECT_STREQ(d.cFileName, "b.mst");
  FindClose(h);
  EXPECT_EQ(plat::ListFiles("C:*.txt").size(), 1u);
  ASSERT_EQ(_chdrive(3), 0);
  EXPECT_EQ(plat::ListFiles("sub").size(), 1u);

  auto list = plat::ListFiles("C:\\M\\*");
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[0].name, "A.MST");
  EXPECT_EQ(list[4].name, "SUB");
  EXPECT_TRUE(list[4].isDir);
  EXPECT_EQ(list[7].name, HYO ".mst");
  EXPECT_EQ(list[7].size, strlen("表.mst"));
}

// The names-only listing takes each entry's kind from the folder: links are taken for what
// they lead to, a link that leads nowhere is a file, and each host path is the folder's own
// spelling of the name.
TEST_F(FilesTest, NameListingsTellKindsAndHostNamesWithoutDetails) {
  fs::create_directories(root + "/C/M/SUB");
  for (const char* n : {"A.MST", "b.mst", ".hidden", "表.mst"}) std::ofstream(root + "/C/M/" + n) << n;
  fs::create_directory_symlink(root + "/C/M/SUB", root + "/C/M/tosub");
  fs::create_symlink(root + "/C/M/gone", root + "/C/M/dangling");
  fs::create_symlink(root + "/C/M/b.mst", root + "/C/M/tob");
  struct Row {
    const char* pattern;
    std::vector<std::pair<std::string, bool>> entries;  // name, folder; in listing order
  } rows[] = {
      {"C:\\m\\*", {{".hidden", false}, {"A.MST", false}, {"b.mst", false}, {"dangling", false},
                    {"SUB", true}, {"tob", false}, {"tosub", true}, {HYO ".mst", false}}},
      {"C:\\M\\*.MST", {{"A.MST", false}, {"b.mst", false}, {HYO ".mst", false}}},
      {"C:\\M\\to*", {{"tob", false}, {"tosub", true}}},
      {"C:\\M\\sub", {{"SUB", true}}},
      {"C:\\M\\*.doc", {}},
      {"C:\\nowhere\\*", {}},
  };
  for (const Row& r : rows) {
    std::vector<std::pair<std::string, bool>> got;
    for (const plat::ListedName& f : plat::ListNames(r.pattern)) {
      got.push_back({f.name, f.isDir});
      EXPECT_EQ(f.host, root + "/C/M/" + plat::SjisToUtf8(f.name)) << r.pattern;
    }
    EXPECT_EQ(got, r.entries) << r.pattern;
  }
}

// ---- Binary streams -------------------------------------------------------------------------

// A binary stream opened by path reads, writes and seeks at its own position, for a file
// that fits one buffer and for a larger one, spelled otherwise than on disk; what another
// writer does to the file between two opens is what the next open sees.
TEST_F(FilesTest, BinaryStreamsKeepTheirPositionAndSeeOtherWriters) {
  for (size_t size : {size_t(100), size_t(20000)}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = (char)(i % 251);
    suite.Write("C:\\s.bin", bytes);
    const std::string host = suite.host("C:\\s.bin");

    FILE* f = plat::fopen("C:\\S.BIN", "r+b");
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    ASSERT_EQ(std::fread(buf, 1, 10, f), 10u);
    EXPECT_EQ(std::string(buf, 10), bytes.substr(0, 10));
    EXPECT_EQ(std::ftell(f), 10);
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(f), (long)size);
    ASSERT_EQ(std::fseek(f, 5, SEEK_SET), 0);
    ASSERT_EQ(std::fwrite("XY", 1, 2, f), 2u);
    EXPECT_EQ(std::ftell(f), 7);
    ASSERT_EQ(std::fseek(f, -3, SEEK_END), 0);
    ASSERT_EQ(std::fread(buf, 1, 8, f), 3u);  // the last three, then the end
    EXPECT_EQ(std::string(buf, 3), bytes.substr(size - 3));
    ASSERT_EQ(std::fseek(f, (long)size + 4, SEEK_SET), 0);
    ASSERT_EQ(std::fwrite("Z", 1, 1, f), 1u);
    ASSERT_EQ(std::fclose(f), 0);
    std::string want = bytes;
    want[5] = 'X';
    want[6] = 'Y';
    want += std::string(4, '\0') + "Z";
    EXPECT_EQ(Bytes("C:\\s.bin"), want);

    // Another writer replaces the file, then puts it back under another spelling.
    std::ofstream(host, std::ios::binary | std::ios::trunc) << "fresh";
    f = plat::fopen("C:\\S.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    EXPECT_EQ(std::string(buf, 5), "fresh");
    std::fclose(f);
    fs::remove(host);
    EXPECT_EQ(plat::fopen("C:\\S.BIN", "rb"), nullptr);
    std::ofstream(fs::path(host).parent_path() / "S.bin", std::ios::binary) << "again";
    f = plat::fopen("C:\\s.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    EXPECT_EQ(std::string(buf, 5), "again");
    std::fclose(f);
    fs::remove(fs::path(host).parent_path() / "S.bin");
  }
  // A folder is not a file, for reading or for writing.
  ASSERT_TRUE(plat::MakeDirs("C:\\DIR"));
  errno = 0;
  EXPECT_EQ(plat::fopen("C:\\dir", "rb"), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(plat::fopen("C:\\dir", "r+b"), nullptr);
  EXPECT_EQ(errno, EISDIR);
}

// ---- CFile --------------------------------------------------------------------------------

TEST_F(FilesTest, CFileExceptionsAndCauses) {
  suite.Write("C:\\exists.dat", "12345");
  fs::create_directories(root + "/C/dir");
  struct Row {
    const char* path;
    unsigned flags;
    int cause;
  } rows[] = {
      {"C:\\missing.dat", CFile::modeRead, CFileException::fileNotFound},
      {"C:\\nofolder\\x.dat", CFile::modeRead, CFileException::badPath},
      {"C:\\nofolder\\x.dat", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
      {"C:\\exists.dat\\x.dat", CFile::modeRead, CFileException::badPath},
      {"C:\\dir", CFile::modeRead, CFileException::accessDenied},
      {"Q:\\x.dat", CFile::modeRead, CFileException::badPath},
  };
  for (const Row& r : rows) {
    try {
      CFile f(r.path, r.flags);
      ADD_FAILURE() << "opened " << r.path;
    } catch (CFileException& e) {
      EXPECT_EQ(e.m_cause, r.cause) << r.path;
      EXPECT_STREQ(e.m_strFileName, r.path);
    }
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(r.path, r.flags, &e)) << r.path;
    EXPECT_EQ(e.m_cause, r.cause) << r.path;
    EXPECT_FALSE(f.IsOpen());
  }

  // Too many open files.
  struct rlimit old;
  getrlimit(RLIMIT_NOFILE, &old);
  struct rlimit low = old;
  std::vector<CFile*> open;
  low.rlim_cur = 32;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  int cause = 0;
  for (int i = 0; i < 64 && !cause; ++i) {
    try {
      open.push_back(new CFile("C:\\exists.dat", CFile::modeRead));
    } catch (CFileException& e) {
      cause = e.m_cause;
    }
  }
  for (CFile* f : open) delete f;
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(cause, CFileException::tooManyOpenFiles);

  // A full disk (the fault seam, which needs no /dev/full and works for every user).
  {
    plat::test::FileFault full(plat::test::FileStep::Write, 1, ENOSPC);
    CFile f("C:\\full", CFile::modeCreate | CFile::modeWrite);
    int c = 0;
    try {
      char block[8192] = {};
      f.Write(block, sizeof block);
      f.Flush();
    } catch (CFileException& e) {
      c = e.m_cause;
    }
    EXPECT_EQ(c, CFileException::diskFull);
    f.Abort();
  }

  // Writing a file opened for reading.
  CFile ro("C:\\exists.dat", CFile::modeRead | CFile::shareDenyWrite);
  try {
    ro.Write("x", 1);
    ro.Flush();
    ADD_FAILURE() << "wrote to a read-only handle";
  } catch (CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  }
  try {
    ro.Seek(-10, CFile::begin);
    ADD_FAILURE() << "sought before the start";
  } catch (CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::badSeek);
  }

  try {
    CFile::Remove("C:\\missing.dat");
    ADD_FAILURE();
  } catch (CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  }
}

TEST_F(FilesTest, CFileModesAndData) {
  {
    CFile f("c:\\data.bin", CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    f.Write("ab\ncd", 5);
    EXPECT_EQ(f.GetLength(), 5);
    EXPECT_STREQ(f.GetFilePath(), "C:\\data.bin");
    EXPECT_STREQ(f.GetFileName(), "data.bin");
    f.Close();
  }
  EXPECT_EQ(Bytes("C:\\data.bin"), "ab\ncd");  // binary by default
  {
    CFile f("C:\\DATA.BIN", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(f.GetLength(), 5);  // kept
    f.SeekToEnd();
    f.Write("!", 1);
    f.SeekToBegin();
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 6u);
    EXPECT_STREQ(buf, "ab\ncd!");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(f.Seek(2, CFile::begin), 2);
    EXPECT_EQ(f.GetPosition(), 2);
    f.SetLength(3);
    EXPECT_EQ(f.GetLength(), 3);
  }
  {
    CFile f("C:\\data.bin", CFile::modeCreate | CFile::modeWrite);  // truncates
    EXPECT_EQ(f.GetLength(), 0);
  }
  EXPECT_EQ(plat::FileSize("C:\\data.bin"), 0);

  // CStdioFile: text by default.
  {
    CStdioFile f("C:\\" HYO ".txt", CFile::modeCreate | CFile::modeWrite);
    f.WriteString("line1\nline2\n");
    f.WriteString("last");
  }
  EXPECT_EQ(Bytes("C:\\" HYO ".txt"), "line1\r\nline2\r\nlast");
  {
    CStdioFile f("C:\\" HYO ".txt", CFile::modeRead);
    char buf[32];
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "line1\n");
    CString s;
    EXPECT_TRUE(f.ReadString(s));
    EXPECT_STREQ(s, "line2");
    EXPECT_TRUE(f.ReadString(s));
    EXPECT_STREQ(s, "last");
    EXPECT_FALSE(f.ReadString(s));
  }
  {
    // A buffer of one byte has no room for a character: it reads nothing and reports the
    // end, so that a read loop over it ends.
    CStdioFile f("C:\\" HYO ".txt", CFile::modeRead);
    char one[1] = {'#'};
    EXPECT_EQ(f.ReadString(one, 1), nullptr);
    EXPECT_EQ(one[0], 0);
    char buf[32];
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "line1\n");  // nothing was taken from the file
  }
  {
    CStdioFile f("C:\\" HYO ".txt", CFile::modeRead | CFile::typeBinary);
    CString s;
    EXPECT_TRUE(f.ReadString(s));
    EXPECT_STREQ(s, "line1\r");
  }
  CFileStatus st;
  EXPECT_TRUE(CFile::GetStatus("C:\\" HYO ".txt", st));
  EXPECT_EQ(st.m_size, 18);
  EXPECT_STREQ(st.m_szFullName, "C:\\" HYO ".txt");
  EXPECT_FALSE(CFile::GetStatus("C:\\none", st));
  CFile::Rename("C:\\" HYO ".txt", "C:\\moved.txt");
  EXPECT_TRUE(plat::FileExists("C:\\moved.txt"));
  CFile::Remove("C:\\moved.txt");
  EXPECT_FALSE(plat::FileExists("C:\\moved.txt"));
}

// ---- AtomicFile and whole files -------------------------------------------------------------

// A new file gets the mode the process umask leaves of 0666; a replaced one keeps its own,
// through both ways of making a file complete.
TEST_F(FilesTest, AtomicFileModes) {
  const mode_t mask = umask(0);
  umask(mask);
  auto modeOf = [](const char* path) {
    struct stat st {};
    EXPECT_EQ(stat(plat::HostPath(path).c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  for (bool publish : {false, true}) {
    const char* path = publish ? "C:\\p.dat" : "C:\\c.dat";
    for (int round = 0; round < 2; ++round) {
      plat::AtomicFile a(path);
      ASSERT_TRUE(a.ok());
      a.Write("x", 1);
      if (publish)
        ASSERT_TRUE(a.Close() && a.Publish());
      else
        ASSERT_TRUE(a.Commit());
      if (round == 0) {
        EXPECT_EQ(modeOf(path), 0666 & ~mask) << path;
        ASSERT_EQ(chmod(plat::HostPath(path).c_str(), 0604), 0);
      } else {
        EXPECT_EQ(modeOf(path), 0604u) << path;
      }
    }
  }
}

// A link at a name on a medium came with the medium: a write there replaces the link and
// never the file it points at, by whichever letter the medium is reached, and a folder link
// that leads off the medium is not written through. A link in the user's own folders still
// has its file written.
TEST_F(FilesTest, AtomicFileReplacesALinkOnAMediumButFollowsTheUsersOwn) {
  const mode_t mask = umask(0);
  umask(mask);
  fs::create_directories(root + "/A");
  fs::create_directories(root + "/C/away");
  plat::SetDrive('A', root + "/A", true);
  plat::SetDrive('E', root, false);  // the medium's folder by another letter too
  const std::string secret = root + "/C/secret.txt";
  auto reset = [&] {
    std::error_code ec;
    for (const char* n : {"/A/jisha.ini", "/A/data1.lzh", "/A/SUB"}) fs::remove(root + n, ec);
    std::ofstream(secret, std::ios::trunc) << "keep";
    fs::permissions(secret, fs::perms(0600));
    fs::create_symlink(secret, root + "/A/jisha.ini");
    fs::create_symlink(secret, root + "/A/data1.lzh");
    fs::create_directory_symlink(root + "/C/away", root + "/A/SUB");
  };
  auto bytesOf = [](const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  struct Case {
    const char* how;
    std::function<bool()> write;
    std::string host, holds;
  };
  const Case cases[] = {
      {"whole file", [] { return plat::WriteWholeFile("A:\\DATA1.LZH", "new"); }, root + "/A/data1.lzh", "new"},
      {"by another letter", [] { return plat::WriteWholeFile("E:\\A\\data1.lzh", "new"); }, root + "/A/data1.lzh",
       "new"},
      {"closed and published",
       [] {
         plat::AtomicFile f("A:\\data1.lzh");
         return f.Write("new", 3) && f.Close() && f.Publish();
       },
       root + "/A/data1.lzh", "new"},
      {"settings file", [] { return WritePrivateProfileString("S", "K", "v", "A:\\jisha.ini") != FALSE; },
       root + "/A/jisha.ini", "K=v"},
  };
  for (const Case& c : cases) {
    reset();
    EXPECT_TRUE(c.write()) << c.how;
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(c.host))) << c.how;
    EXPECT_NE(bytesOf(c.host).find(c.holds), std::string::npos) << c.how;
    struct stat st {};
    EXPECT_EQ(stat(c.host.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << c.how;
    EXPECT_EQ(bytesOf(secret), "keep") << c.how;
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms(0600)) << c.how;
  }

  // A folder link on the medium that leads off it.
  reset();
  EXPECT_FALSE(plat::WriteWholeFile("A:\\SUB\\x.dat", "new"));
  EXPECT_FALSE(fs::exists(root + "/C/away/x.dat"));
  EXPECT_TRUE(plat::FileExists("A:\\data1.lzh"));

  // The user's own link in a fixed drive's folder: the file it points at takes the write.
  fs::create_symlink(secret, root + "/C/mine.ini");
  ASSERT_TRUE(plat::WriteWholeFile("C:\\mine.ini", "mine"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root + "/C/mine.ini")));
  EXPECT_EQ(bytesOf(secret), "mine");
  plat::SetDrive('A', "");
  plat::SetDrive('E', "");
}

// The medium is the one the write lands on, by whichever road it is reached: a folder link
// on the medium sends no write off it also through another letter or a link into the
// medium, and through a bind mount of the medium (or of a folder on it) a link at the name
// is replaced, not written through.
TEST_F(FilesTest, TheMediumIsTheOneTheWriteLandsOn) {
  fs::create_directories(root + "/A");
  fs::create_directories(root + "/C/away");
  plat::SetDrive('A', root + "/A", true);
  plat::SetDrive('E', root, false);
  const std::string secret = root + "/C/secret.txt";
  auto bytesOf = [](const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  fs::create_directory_symlink(root + "/C/away", root + "/A/SUB");
  fs::create_directory_symlink(root + "/A", root + "/C/stick");
  for (const char* path : {"E:\\A\\SUB\\x.dat", "C:\\stick\\SUB\\x.dat"}) {
    EXPECT_FALSE(plat::WriteWholeFile(path, "new")) << path;
    EXPECT_FALSE(fs::exists(root + "/C/away/x.dat")) << path;
  }
  fs::remove(root + "/A/SUB");

  std::string why;
  const int result = ownmounts::InOwnMountNamespace(
      [&] {
        // The medium as a file system of its own, as a stick is.
        if (mount("stick", (root + "/A").c_str(), "tmpfs", 0, "mode=0755") != 0) return 120;
        fs::create_directories(root + "/A/IN");
        struct Case {
          const char* bound;  // what of the medium is bound into the fixed drive
          const char* link;   // the link's host path below the medium's folder
        } cases[] = {{"", "/data1.lzh"}, {"/IN", "/IN/data1.lzh"}};
        int step = 0;
        for (const Case& c : cases) {
          const std::string at = root + "/C/bound";
          fs::create_directories(at);
          if (mount((root + "/A" + c.bound).c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) return 121;
          std::ofstream(secret, std::ios::trunc) << "keep";
          std::error_code ec;
          fs::remove(root + "/A" + c.link, ec);
          fs::create_symlink(secret, root + "/A" + c.link);
          ++step;
          if (!plat::WriteWholeFile("C:\\bound\\data1.lzh", "new")) return 10 * step + 1;
          if (bytesOf(secret) != "keep") return 10 * step + 2;
          if (fs::is_symlink(fs::symlink_status(root + "/A" + c.link))) return 10 * step + 3;
          if (bytesOf(root + "/A" + c.link) != "new") return 10 * step + 4;
          if (umount2(at.c_str(), MNT_DETACH) != 0) return 122;
        }
        return 0;
      },
      why);
  plat::SetDrive('A', "");
  plat::SetDrive('E', "");
  if (result == -1) GTEST_SKIP() << "no mount namespace of our own here: " << why;
  ASSERT_NE(result, -2) << why;
  ASSERT_LT(result, 120) << "could not mount in the namespace";
  EXPECT_EQ(result, 0) << "case " << result / 10 << ", check " << result % 10;
}

// A link another user could have made is never written through: one owned by another
// user, or one in a folder others may write (a shared folder, with or without the sticky
// bit). The write replaces the link; the file it points at keeps its bytes.
TEST_F(FilesTest, AtomicFileReplacesALinkAnotherUserCouldHaveMade) {
  const uid_t nobody = 65534;
  fs::create_directories(root + "/C/other");
  const std::string secret = root + "/C/other/theirs.lzh";
  auto bytesOf = [](const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  struct Case {
    const char* how;
    mode_t folderMode;
    bool othersLink;
    bool chain;  // the user's own link leads on to the planted one
  };
  const Case cases[] = {
      {"another user's link in the user's folder", 0755, true, false},
      {"the user's link in a folder all may write", 0777, false, false},
      {"the user's link in a folder a group of others may write", 0775, false, false},
      {"the user's link in a shared folder with the sticky bit", 01777, false, false},
      {"another user's link in a shared folder", 01777, true, false},
      {"the user's own link leading on to another user's", 0755, false, true},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(root + "/C/S", ec);
    fs::remove_all(root + "/C/T", ec);
    fs::create_directories(root + "/C/S");
    fs::create_directories(root + "/C/T");
    ASSERT_EQ(chmod((root + "/C/S").c_str(), c.folderMode), 0);
    ASSERT_EQ(chown((root + "/C/S").c_str(), (uid_t)-1, nobody), 0);  // a group not the user's own
    std::ofstream(secret, std::ios::trunc) << "keep";
    ASSERT_EQ(chown(secret.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chmod(secret.c_str(), 0666), 0);
    const std::string link = root + "/C/S/data1.lzh";
    if (c.chain) {
      ASSERT_EQ(chmod((root + "/C/T").c_str(), 0777), 0);
      fs::create_symlink(secret, root + "/C/T/planted");
      ASSERT_EQ(lchown((root + "/C/T/planted").c_str(), nobody, nobody), 0);
      fs::create_symlink(root + "/C/T/planted", link);
    } else {
      fs::create_symlink(secret, link);
      if (c.othersLink) {
        ASSERT_EQ(lchown(link.c_str(), nobody, nobody), 0);
      }
    }
    EXPECT_TRUE(plat::WriteWholeFile("C:\\S\\data1.lzh", "new")) << c.how;
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link))) << c.how;
    EXPECT_EQ(bytesOf(link), "new") << c.how;
    EXPECT_EQ(bytesOf(secret), "keep") << c.how;
    struct stat st {};
    ASSERT_EQ(stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody) << c.how;
  }
  // The user's own chain in the user's own folders is followed.
  std::error_code ec;
  fs::remove_all(root + "/C/S", ec);
  fs::create_directories(root + "/C/S");
  ASSERT_EQ(chmod((root + "/C/S").c_str(), 0755), 0);
  const std::string mine = root + "/C/mine.lzh";
  std::ofstream(mine) << "old";
  fs::create_symlink(root + "/C/S/step", root + "/C/S/data1.lzh");
  fs::create_symlink("../mine.lzh", root + "/C/S/step");
  ASSERT_TRUE(plat::WriteWholeFile("C:\\S\\data1.lzh", "new"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root + "/C/S/data1.lzh")));
  EXPECT_EQ(bytesOf(mine), "new");
}

// The writers of one command take a folder as an earlier one of them found it only while its
// path still leads to that very folder: a link planted at its name meanwhile, in a folder
// others may write, is refused as it is for a writer on its own, and nothing is written
// where it leads.
TEST_F(FilesTest, AtomicFilesOfOneCommandTakeAFolderAsFoundOnlyWhileItIsThatFolder) {
  fs::create_directories(root + "/C/W/D");
  fs::create_directories(root + "/C/theirs");
  ASSERT_EQ(chmod((root + "/C/W").c_str(), 0777), 0);
  plat::AtomicFileFolders folders;
  auto write = [&](const std::string& name, bool together) {
    std::unique_ptr<plat::AtomicFile> f = together ? std::make_unique<plat::AtomicFile>(name, folders)
                                                   : std::make_unique<plat::AtomicFile>(name);
    return f->ok() && f->Write("x", 1) && f->Commit();
  };
  EXPECT_TRUE(write("C:\\W\\D\\a.txt", true));
  EXPECT_TRUE(write("C:\\W\\D\\b.txt", true));
  EXPECT_TRUE(fs::exists(root + "/C/W/D/b.txt"));
  fs::rename(root + "/C/W/D", root + "/C/W/D.old");
  fs::create_directory_symlink(root + "/C/theirs", root + "/C/W/D");
  for (const bool together : {true, false}) {
    SCOPED_TRACE(together ? "one of the command's writers" : "a writer on its own");
    EXPECT_FALSE(write("C:\\W\\D\\c.txt", together));
    EXPECT_TRUE(fs::is_empty(root + "/C/theirs"));
  }
}

// Gives the other user write access to a folder by an ACL entry, as setfacl -m u:<id>:rwx
// does; false where the file system takes no ACL.
bool LetTheOtherUserWriteByAcl(const std::string& folder) {
  const std::string acl = plat::test::AclWithTheOtherUser(5);
  return setxattr(folder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
}

// A link of the user's is followed only where nothing on its way is another user's: not a
// folder link they planted in a shared folder the link leads through, not a folder an ACL
// lets them write. The write then replaces the link, and the file it led to keeps its bytes.
TEST_F(FilesTest, AtomicFileFollowsNoLinkWhoseWayAnotherUserCanChange) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const uid_t other = plat::test::kOtherUid;
  const std::string s = root + "/C/S", t = root + "/C/T", p = root + "/C/P";
  struct Case {
    const char* how;
    std::function<bool()> make;  // false: the case cannot be set up here
  };
  const Case cases[] = {
      {"another user's folder link on the way",
       [&] {
         fs::create_directories(t);
         chmod(t.c_str(), 0777);
         fs::create_directory_symlink(p, t + "/sub");
         lchown((t + "/sub").c_str(), other, other);
         fs::create_symlink(t + "/sub/file.lzh", s + "/data1.lzh");
         return true;
       }},
      {"a folder an ACL lets another user write", [&] {
         fs::create_symlink(p + "/file.lzh", s + "/data1.lzh");
         return LetTheOtherUserWriteByAcl(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::error_code ec;
    for (const std::string& f : {s, t, p}) fs::remove_all(f, ec);
    fs::create_directories(s);
    fs::create_directories(p);
    chmod(s.c_str(), 0755);
    chmod(p.c_str(), 0700);
    std::ofstream(p + "/file.lzh") << "keep";
    if (!c.make()) {
      std::cout << "skipped: " << c.how << " cannot be set up on this file system\n";
      continue;
    }
    EXPECT_TRUE(plat::WriteWholeFile("C:\\S\\data1.lzh", "new"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(s + "/data1.lzh")));
    EXPECT_EQ(Bytes("C:\\S\\data1.lzh"), "new");
    EXPECT_EQ(Bytes("C:\\P\\file.lzh"), "keep");
  }
}

// A folder link another user put on the way to a file the suite rewrites is not followed
// even where the last name is no link: the write fails and what the link leads to keeps its
// bytes. A link that may be followed hands on no mode of another user's file.
TEST_F(FilesTest, AtomicFileWritesThroughNoFolderLinkOfAnotherUsersNorTakesTheirMode) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const uid_t other = plat::test::kOtherUid;
  const std::string s = root + "/C/S", p = root + "/C/P";
  fs::create_directories(s);
  fs::create_directories(p);
  ASSERT_EQ(chmod(s.c_str(), 0777), 0);
  ASSERT_EQ(chmod(p.c_str(), 0777), 0);
  ASSERT_EQ(chown(p.c_str(), other, other), 0);
  std::ofstream(p + "/file.lzh") << "keep";
  fs::create_directory_symlink(p, s + "/sub");
  ASSERT_EQ(lchown((s + "/sub").c_str(), other, other), 0);
  EXPECT_FALSE(plat::WriteWholeFile("C:\\S\\sub\\file.lzh", "new"));
  EXPECT_EQ(Bytes("C:\\P\\file.lzh"), "keep");
  EXPECT_FALSE(plat::WriteWholeFile("C:\\S\\sub\\made.lzh", "new"));
  EXPECT_FALSE(fs::exists(p + "/made.lzh"));

  // The system's link in a folder only the user writes, to another user's file open to all.
  ASSERT_EQ(chmod(s.c_str(), 0755), 0);
  fs::remove(s + "/sub");
  ASSERT_EQ(chown((p + "/file.lzh").c_str(), other, other), 0);
  ASSERT_EQ(chmod((p + "/file.lzh").c_str(), 0666), 0);
  fs::create_symlink(p + "/file.lzh", s + "/data1.lzh");
  ASSERT_EQ(lchown((s + "/data1.lzh").c_str(), 0, 0), 0);
  const mode_t was = umask(022);
  EXPECT_TRUE(plat::WriteWholeFile("C:\\S\\data1.lzh", "new"));
  umask(was);
  EXPECT_EQ(Bytes("C:\\P\\file.lzh"), "new");
  struct stat st {};
  ASSERT_EQ(stat((p + "/file.lzh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// The user's link lies in a folder an ACL lets another user write. While the user writes
// through it again and again, the other user trades it for a link of theirs to another file
// of the user's and back, as fast as they can: no write ever lands in that other file.
TEST_F(FilesTest, ALinkSwappedWhileItIsReadNeverLeadsAWriteAstray) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  const std::string s = root + "/C/S", p = root + "/C/P";
  fs::create_directories(s);
  fs::create_directories(p);
  ASSERT_EQ(chmod(s.c_str(), 0755), 0);
  if (!LetTheOtherUserWriteByAcl(s)) GTEST_SKIP() << "this file system takes no ACL";
  std::ofstream(root + "/C/mine.lzh") << "old";
  std::ofstream(p + "/victim.lzh") << "victim";
  fs::create_symlink(root + "/C/mine.lzh", s + "/data1.lzh");
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  const int pid = plat::test::StartAsOtherUser([&] {
    close(stop[1]);
    const std::string at = s + "/data1.lzh", theirs = s + "/theirs";
    if (symlink((p + "/victim.lzh").c_str(), theirs.c_str()) != 0) return 1;
    for (;;) {
      pollfd pf{stop[0], POLLIN, 0};
      if (poll(&pf, 1, 0) > 0) return 0;
      // The two links trade places at once, over and over; one of theirs the user's write
      // replaced is made again.
      for (int i = 0; i < 64; ++i) renameat2(AT_FDCWD, at.c_str(), AT_FDCWD, theirs.c_str(), RENAME_EXCHANGE);
      for (const std::string& name : {at, theirs}) {
        struct stat st;
        if (lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) continue;
        unlink(name.c_str());
        (void)!symlink((p + "/victim.lzh").c_str(), name.c_str());  // the user's write may come first
      }
    }
  });
  close(stop[0]);
  int outside = 0, written = 0;
  for (int i = 0; i < 1000; ++i) {
    written += plat::WriteWholeFile("C:\\S\\data1.lzh", "new " + std::to_string(i));
    if (Bytes("C:\\P\\victim.lzh") != "victim") {
      ++outside;
      std::ofstream(p + "/victim.lzh", std::ios::trunc) << "victim";
    }
  }
  close(stop[1]);
  EXPECT_EQ(plat::test::WaitForOtherUser(pid), 0);
  std::cout << written << " of 1000 writes made, " << outside << " landed in the other file\n";
  EXPECT_EQ(outside, 0);
}

// A writer that is killed leaves its temporary: the name it lies under tells the final name
// it was for, so that the program that owns the final names can clear them away. Names
// that only look alike name none.
TEST_F(FilesTest, AnAtomicFilesTemporaryTellsItsFinalName) {
  ASSERT_TRUE(plat::MakeDirs("C:\\T"));
  for (const char* final : {"data1.lzh", "bk_data1.lzh.new", "a", ".hidden"}) {
    plat::AtomicFile f(std::string("C:\\T\\") + final);
    ASSERT_TRUE(f.ok() && f.Write("x", 1));
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(suite.host("C:\\T"))) names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u) << final;
    EXPECT_EQ(plat::AtomicTempTarget(names[0]), final);
  }
  for (const char* none : {"data1.lzh", ".data1.lzh.tmp-abc", ".data1.lzh.tmp-abcdefg", "data1.lzh.tmp-abcdef",
                           ".data1.lzh.tmp-ab.def", ".tmp-abcdef", ".data1.lzh.TMP-abcdef"})
    EXPECT_EQ(plat::AtomicTempTarget(none), "") << none;
}

// A text writer ends every line with CR LF, whichever way it is made complete.
TEST_F(FilesTest, AtomicTextFileKeepsEveryCrLf) {
  for (bool publish : {false, true}) {
    plat::AtomicFile a("C:\\t.mst", true);
    ASSERT_TRUE(a.ok());
    a.Puts("one\ntwo\n");
    a.Puts("three");
    if (publish)
      ASSERT_TRUE(a.Close() && a.Publish());
    else
      ASSERT_TRUE(a.Commit());
    EXPECT_EQ(Bytes("C:\\t.mst"), "one\r\ntwo\r\nthree") << publish;
  }
}

// Many writers published together: each target gets its new content, in order, up to a
// rename that fails; the rest keep what they held and leave no temporary file behind.
TEST_F(FilesTest, PublishAllReplacesInOrderUpToAFailure) {
  constexpr int kFiles = 40, kFailing = 25;  // the 25th rename fails
  for (int i = 0; i < kFiles; i += 2) suite.Write("C:\\P\\f" + std::to_string(i), "old " + std::to_string(i));
  {
    std::vector<std::unique_ptr<plat::AtomicFile>> writers;
    std::vector<plat::AtomicFile*> order;
    for (int i = 0; i < kFiles; ++i) {
      writers.push_back(std::make_unique<plat::AtomicFile>("C:\\P\\f" + std::to_string(i)));
      const std::string text = "new " + std::to_string(i);
      ASSERT_TRUE(writers.back()->Write(text.data(), text.size()) && writers.back()->Close());
      order.push_back(writers.back().get());
    }
    plat::test::FileFault fault(plat::test::FileStep::Rename, kFailing);
    EXPECT_EQ(plat::PublishAll(order), size_t(kFailing - 1));
  }
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = "C:\\P\\f" + std::to_string(i);
    if (i < kFailing - 1)
      EXPECT_EQ(Bytes(path), "new " + std::to_string(i)) << i;
    else if (i % 2 == 0)
      EXPECT_EQ(Bytes(path), "old " + std::to_string(i)) << i;
    else
      EXPECT_FALSE(suite.Exists(path)) << i;
  }
  EXPECT_EQ(Leftovers(suite.host("C:\\P")), 0);
}

TEST_F(FilesTest, AtomicFileCommitAndAbandon) {
  suite.Write("C:\\m.mst", "old");
  {
    plat::AtomicFile a("C:\\M.MST");
    ASSERT_TRUE(a.ok());
    a.Write("new", 3);
    a.Puts(" content");
    EXPECT_EQ(Bytes("C:\\m.mst"), "old");  // nothing visible before the commit
    EXPECT_TRUE(a.Commit());
  }
  EXPECT_EQ(Bytes("C:\\m.mst"), "new content");
  {
    plat::AtomicFile a("C:\\m.mst");
    a.Write("half", 4);
  }  // abandoned
  EXPECT_EQ(Bytes("C:\\m.mst"), "new content");
  {
    plat::AtomicFile a("C:\\m.mst", true);
    a.Puts("t\n");
    EXPECT_TRUE(a.Commit());
  }
  EXPECT_EQ(Bytes("C:\\m.mst"), "t\r\n");
  {
    // A write that fails under it (the file size limit): the commit fails, the target stays.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit low = old;
    low.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    {
      plat::AtomicFile a("C:\\m.mst");
      std::string big(100000, 'x');
      a.Write(big.data(), big.size());
      EXPECT_FALSE(a.Commit());
    }
    setrlimit(RLIMIT_FSIZE, &old);
  }
  EXPECT_EQ(Bytes("C:\\m.mst"), "t\r\n");
  EXPECT_FALSE(plat::AtomicFile("C:\\nofolder\\x").ok());
  EXPECT_EQ(Leftovers(root + "/C"), 0);

  EXPECT_TRUE(plat::WriteWholeFile("C:\\w.bin", std::string("\0\1\n", 3)));
  std::string back;
  EXPECT_TRUE(plat::ReadWholeFile("c:\\W.BIN", back));
  EXPECT_EQ(back, std::string("\0\1\n", 3));
  EXPECT_FALSE(plat::ReadWholeFile("C:\\none", back));
  EXPECT_EQ(Leftovers(root + "/C"), 0);
}

TEST_F(FilesTest, AtomicFileOfSeveralMegabytes) {
  // Five megabytes in uneven writes pass the points at which the file starts going to the
  // disk while it is written; a patch at one of them is kept.
  std::string want;
  for (int i = 0; i < 5; ++i) want += std::string(1u << 20, (char)('a' + i));
  const auto writeAll = [&](plat::AtomicFile& a) {
    for (size_t at = 0; at < want.size(); at += 300000)
      ASSERT_TRUE(a.Write(want.data() + at, std::min<size_t>(300000, want.size() - at)));
  };
  suite.Write("C:\\big.bin", "old");
  {
    plat::AtomicFile a("C:\\big.bin");
    writeAll(a);
  }  // abandoned
  EXPECT_EQ(Bytes("C:\\big.bin"), "old");
  {
    plat::AtomicFile a("C:\\big.bin");
    writeAll(a);
    ASSERT_TRUE(a.WriteAt((2u << 20) - 2, "PATCH", 5));
    EXPECT_TRUE(a.Commit());
  }
  want.replace((2u << 20) - 2, 5, "PATCH");
  const std::string got = Bytes("C:\\big.bin");
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
  EXPECT_EQ(Leftovers(root + "/C"), 0);
}

// ---- Copies, moves, folders, attributes ---------------------------------------------------------

// A file of a host folder opened by its name as spelled: a Shift-JIS name lands in
// UTF-8, no other spelling is looked for, and the open is a file step like any other.
TEST_F(FilesTest, OpenInFolderTakesTheNameAsSpelled) {
  const std::string folder = root + "/C";
  auto hostText = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  suite.Write("C:\\A.TXT", "upper");
  for (const char* name : {HYO ".txt", "a.txt"}) {
    FILE* f = plat::fopenInFolder(folder, name, "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fputs(name, f);
    EXPECT_EQ(std::fclose(f), 0);
  }
  EXPECT_EQ(hostText(folder + "/\xe8\xa1\xa8.txt"), HYO ".txt");
  EXPECT_EQ(hostText(folder + "/a.txt"), "a.txt");
  EXPECT_EQ(hostText(folder + "/A.TXT"), "upper");
  FILE* f = plat::fopenInFolder(folder, "a.txt", "r+b");  // an existing file keeps its bytes
  ASSERT_NE(f, nullptr);
  std::fputc('b', f);
  std::fclose(f);
  EXPECT_EQ(hostText(folder + "/a.txt"), "b.txt");

  EXPECT_EQ(plat::fopenInFolder(folder, "missing.txt", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  for (const auto& [dir, name, mode] : {std::tuple<std::string, const char*, const char*>{folder, "", "wb"},
                                        {"", "x.txt", "wb"}, {folder, "x.txt", "q"}}) {
    EXPECT_EQ(plat::fopenInFolder(dir, name, mode), nullptr) << name << mode;
    EXPECT_EQ(errno, EINVAL);
  }
  plat::test::FileFault refused(plat::test::FileStep::Open, 1, EACCES);
  EXPECT_EQ(plat::fopenInFolder(folder, "x.txt", "wb"), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_TRUE(refused.Fired());
  EXPECT_FALSE(fs::exists(folder + "/x.txt"));
}

// A copy written straight into a folder the caller fills: the bytes (over several chunks of
// the kernel's copy), the mode (also one the umask would have cut) and the modification
// time arrive; a file there before is replaced whole; a failure says which side it was on.
TEST_F(FilesTest, CopyIntoFolderKeepsBytesModeAndTimeAndSaysWhichSideFailed) {
  const std::string from = root + "/D", folder = root + "/C";
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 7 + i / 4096);
  std::ofstream(from + "/big.dat", std::ios::binary) << big;
  std::ofstream(from + "/small.txt", std::ios::binary) << "small";
  const struct timespec past[2] = {{1000000000, 0}, {1234567890, 500}};
  for (const auto& [name, mode] : {std::pair<const char*, mode_t>{"big.dat", 0640}, {"small.txt", 0666}}) {
    SCOPED_TRACE(name);
    const std::string src = from + "/" + name;
    ASSERT_EQ(chmod(src.c_str(), mode), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, src.c_str(), past, 0), 0);
    std::ofstream(folder + "/" + name, std::ios::binary) << std::string(4 * 1024 * 1024, 'x');  // there before
    ASSERT_EQ(plat::CopyIntoFolder(src, folder, name), plat::CopyInto::Done);
    std::ifstream in(folder + "/" + name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), name == std::string("big.dat") ? big : "small");
    struct stat st {};
    ASSERT_EQ(stat((folder + "/" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(st.st_mtim.tv_nsec, 500);
  }
  fs::remove(folder + "/small.txt");
  ASSERT_EQ(plat::CopyIntoFolder(from + "/small.txt", folder, HYO ".txt"), plat::CopyInto::Done);
  EXPECT_TRUE(fs::exists(folder + "/\xe8\xa1\xa8.txt"));

  using plat::test::FileStep;
  const struct {
    const char* source;
    FileStep step;
    int nth;
    plat::CopyInto result;
  } cases[] = {
      {"missing.txt", FileStep::Open, 0, plat::CopyInto::SourceMissing},
      {"", FileStep::Open, 0, plat::CopyInto::SourceUnopened},  // the folder D itself
      {"big.dat", FileStep::Open, 1, plat::CopyInto::SourceUnopened},
      {"big.dat", FileStep::Open, 2, plat::CopyInto::TargetFault},
      {"big.dat", FileStep::Read, 2, plat::CopyInto::SourceFault},
      {"big.dat", FileStep::Write, 3, plat::CopyInto::TargetFault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + plat::test::FileStepName(c.step) + " " + std::to_string(c.nth));
    plat::test::FileFault fault(c.step, c.nth);
    const std::string src = *c.source ? from + "/" + c.source : from;
    EXPECT_EQ(plat::CopyIntoFolder(src, folder, "out.dat"), c.result);
    EXPECT_EQ(fault.Fired(), c.nth > 0);
  }
  {
    plat::test::UnreadableFile unreadable(from + "/small.txt");
    EXPECT_EQ(plat::CopyIntoFolder(from + "/small.txt", folder, "out.txt"), plat::CopyInto::SourceUnopened);
    EXPECT_FALSE(fs::exists(folder + "/out.txt"));
  }
}

TEST_F(FilesTest, CopyMoveDeleteAndFolders) {
  suite.Write("C:\\a.txt", "A");
  EXPECT_TRUE(CopyFile("C:\\A.TXT", "C:\\b.txt", TRUE));
  EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\b.txt", TRUE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
  EXPECT_TRUE(CopyFile("C:\\a.txt", "C:\\B.txt", FALSE));
  EXPECT_FALSE(CopyFile("C:\\none", "C:\\c.txt", FALSE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Bytes("C:\\b.txt"), "A");

  EXPECT_FALSE(MoveFile("C:\\a.txt", "C:\\b.txt"));  // the target exists
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileEx("C:\\a.txt", "C:\\b.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(plat::FileExists("C:\\a.txt"));
  EXPECT_TRUE(MoveFile("C:\\b.txt", "C:\\B.TXT"));  // a change of case only
  EXPECT_TRUE(fs::exists(root + "/C/B.TXT"));
  EXPECT_FALSE(fs::exists(root + "/C/b.txt"));
  EXPECT_EQ(_rename("C:\\b.txt", "D:\\moved.txt"), 0);
  EXPECT_EQ(Bytes("D:\\moved.txt"), "A");
  suite.Write("C:\\other.txt", "O");
  EXPECT_EQ(_rename("C:\\other.txt", "D:\\moved.txt"), -1);
  EXPECT_EQ(errno, EACCES);

  // A folder moves too, also to another file system (a tmpfs when there is one).
  ASSERT_TRUE(plat::MakeDirs("C:\\tree\\x\\y\\"));
  suite.Write("C:\\tree\\x\\y\\f.txt", "F");
  std::string shm = "/dev/shm/uldra-files-test-" + std::to_string(getpid());
  fs::create_directories(shm);
  plat::SetDrive('S', shm);
  EXPECT_TRUE(MoveFile("C:\\tree", "S:\\tree"));
  EXPECT_FALSE(plat::FileExists("C:\\tree"));
  EXPECT_EQ(Bytes("S:\\tree\\X\\Y\\F.TXT"), "F");
  EXPECT_TRUE(MoveFile("S:\\tree\\x\\y\\f.txt", "C:\\f.txt"));
  EXPECT_EQ(Bytes("C:\\f.txt"), "F");
  fs::remove_all(shm);

  // Read-only files are not deleted, as on Windows.
  suite.Write("C:\\ro.txt", "R");
  EXPECT_TRUE(SetFileAttributes("C:\\ro.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes("C:\\ro.txt"), (DWORD)(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(DeleteFile("C:\\ro.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_EQ(_access("C:\\ro.txt", 0), 0);
  EXPECT_EQ(_access("C:\\ro.txt", 2), -1);
  EXPECT_EQ(_unlink("C:\\ro.txt"), -1);
  EXPECT_TRUE(SetFileAttributes("C:\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFile("C:\\RO.TXT"));
  EXPECT_FALSE(DeleteFile("C:\\ro.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes("C:\\nope\\x"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

  EXPECT_TRUE(CreateDirectory("C:\\New", nullptr));
  EXPECT_FALSE(CreateDirectory("C:\\new", nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileAttributes("C:\\NEW"), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  suite.Write("C:\\New\\f", "f");
  EXPECT_FALSE(RemoveDirectory("C:\\new"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
  EXPECT_EQ(_access("C:\\new\\F", 0), 0);
  EXPECT_EQ(_access("C:\\new\\G", 0), -1);
  EXPECT_TRUE(plat::RemoveTree("C:\\new"));
  EXPECT_FALSE(plat::IsDirectory("C:\\new"));
  EXPECT_FALSE(plat::RemoveTree("C:\\"));  // never a whole drive
  EXPECT_TRUE(fs::exists(root + "/C"));
  EXPECT_EQ(_mkdir("C:\\m2"), 0);
  EXPECT_EQ(_mkdir("C:\\M2"), -1);
  EXPECT_EQ(_rmdir("C:\\m2"), 0);
  EXPECT_EQ(plat::FileSize("C:\\f.txt"), 1);
  EXPECT_EQ(plat::FileSize("C:\\"), -1);

  uint64_t avail = 0, total = 0, freeAll = 0;
  EXPECT_TRUE(GetDiskFreeSpaceEx("C:\\", &avail, &total, &freeAll));
  EXPECT_GT(total, 0u);
  EXPECT_GE(freeAll, avail);
  EXPECT_FALSE(GetDiskFreeSpaceEx("Q:\\", &avail, &total, &freeAll));
  EXPECT_EQ(Leftovers(root + "/C"), 0);
}

// A suite path names one folder whatever the case of its letters: every way of creating
// a folder or a file, spelled otherwise than the disk spells what exists, lands in what
// exists and makes no second spelling, also where several new names of one replace
// differ only in case.
TEST_F(FilesTest, CreatingNeverMakesASecondSpelling) {
  fs::create_directories(root + "/C/ULDRA/data/est");
  std::ofstream(root + "/C/ULDRA/data/26.grp") << "old";
  suite.Write("C:\\a.txt", "A");
  suite.Write("C:\\b.txt", "B");

  EXPECT_EQ(_mkdir("C:\\ULDRA\\DATA\\inv"), 0);
  EXPECT_TRUE(CreateDirectory("C:\\ULDRA\\Data\\sheet", nullptr));
  EXPECT_TRUE(plat::MakeDirs("C:\\ULDRA\\DATA\\Work\\Sub\\"));
  EXPECT_TRUE(plat::MakeDirs("C:\\ULDRA\\data\\WORK\\sub\\deeper"));
  FILE* f = plat::fopen("C:\\ULDRA\\DATA\\EST\\new.dt1", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  f = plat::fopen("C:\\ULDRA\\DATA\\26.GRP", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("rewritten", f);
  std::fclose(f);
  EXPECT_TRUE(plat::WriteWholeFile("C:\\ULDRA\\DATA\\2601.TAN", "shelf 1"));
  EXPECT_TRUE(plat::WriteWholeFile("C:\\ULDRA\\data\\2601.tan", "shelf 2"));
  EXPECT_TRUE(CopyFile("C:\\a.txt", "C:\\ULDRA\\DATA\\COPY.TXT", FALSE));
  EXPECT_TRUE(CopyFile("C:\\b.txt", "C:\\ULDRA\\data\\copy.txt", FALSE));
  EXPECT_TRUE(MoveFile("C:\\b.txt", "C:\\ULDRA\\DATA\\INV\\moved.txt"));
  EXPECT_TRUE(WritePrivateProfileString("X", "Y", "1", "C:\\ULDRA\\DATA\\x.ini"));
  {
    plat::StagedReplace swap("D:\\STAGE");
    ASSERT_TRUE(swap.Begin());
    for (const char* target : {"C:\\ULDRA\\DATA\\New\\a.dt1", "C:\\ULDRA\\data\\NEW\\b.dt1", "C:\\ULDRA\\DATA\\EST\\c.dt1"}) {
      const std::string staged = swap.Stage(target);
      ASSERT_FALSE(staged.empty());
      ASSERT_TRUE(plat::WriteWholeFile(staged, target));
    }
    ASSERT_TRUE(swap.Commit()) << swap.Error();
  }
  {
    // Two new names of one file are one target.
    plat::StagedReplace swap("D:\\STAGE");
    ASSERT_TRUE(swap.Begin());
    ASSERT_TRUE(plat::WriteWholeFile(swap.Stage("C:\\ULDRA\\DATA\\two.txt"), "1"));
    ASSERT_TRUE(plat::WriteWholeFile(swap.Stage("C:\\ULDRA\\data\\TWO.TXT"), "2"));
    EXPECT_FALSE(swap.Commit());
    EXPECT_EQ(swap.Error(), "a target is named twice");
  }

  std::set<std::string> tree;
  const std::string top = root + "/C/ULDRA";
  for (const auto& e : fs::recursive_directory_iterator(top)) tree.insert(fs::relative(e.path(), top).string());
  EXPECT_EQ(tree, (std::set<std::string>{"data", "data/26.grp", "data/2601.TAN", "data/COPY.TXT", "data/x.ini",
                                         "data/est", "data/est/new.dt1", "data/est/c.dt1", "data/inv",
                                         "data/inv/moved.txt", "data/sheet", "data/Work", "data/Work/Sub",
                                         "data/Work/Sub/deeper", "data/New", "data/New/a.dt1", "data/New/b.dt1"}));
  EXPECT_EQ(Bytes("C:\\ULDRA\\data\\26.grp"), "rewritten");
  EXPECT_EQ(Bytes("C:\\ULDRA\\data\\2601.tan"), "shelf 2");
  EXPECT_EQ(Bytes("C:\\ULDRA\\data\\copy.txt"), "B");
}

// ---- Times ----------------------------------------------------------------------------------

TEST(FileTimes, ConversionsTable) {
  struct Row {
    uint64_t ft;
    WORD y, mo, dow, d, h, mi, s, ms;
  } rows[] = {
      {0, 1601, 1, 1, 1, 0, 0, 0, 0},                            // a Monday
      {116444736000000000ULL, 1970, 1, 4, 1, 0, 0, 0, 0},        // a Thursday
      {125911584000000000ULL, 2000, 1, 6, 1, 0, 0, 0, 0},        // a Saturday
      {125963012967890000ULL, 2000, 2, 2, 29, 12, 34, 56, 789},  // leap day, a Tuesday
      {132011424000000000ULL, 2019, 5, 3, 1, 0, 0, 0, 0},        // a Wednesday
  };
  for (const Row& r : rows) {
    FILETIME ft{(DWORD)(r.ft & 0xFFFFFFFF), (DWORD)(r.ft >> 32)};
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wYear, r.y);
    EXPECT_EQ(st.wMonth, r.mo);
    EXPECT_EQ(st.wDayOfWeek, r.dow) << r.y << "-" << r.mo << "-" << r.d;
    EXPECT_EQ(st.wDay, r.d);
    EXPECT_EQ(st.wHour, r.h);
    EXPECT_EQ(st.wMinute, r.mi);
    EXPECT_EQ(st.wSecond, r.s);
    EXPECT_EQ(st.wMilliseconds, r.ms);
    FILETIME back{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &back));
    EXPECT_EQ(back.dwLowDateTime, ft.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, ft.dwHighDateTime);
  }
  SYSTEMTIME bad{2001, 2, 0, 29, 0, 0, 0, 0};
  FILETIME ft;
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  EXPECT_EQ(plat::TimeTFromFileTime(plat::FileTimeFromTimeT(1234567890)), 1234567890);

  setenv("TZ", "JST-9", 1);
  tzset();
  FILETIME utc = plat::FileTimeFromTimeT(0), local;
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  EXPECT_EQ(plat::TimeTFromFileTime(local), 9 * 3600);
  FILETIME again;
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
  EXPECT_EQ(CompareFileTime(&again, &utc), 0);
  EXPECT_EQ(CompareFileTime(&utc, &local), -1);

  SYSTEMTIME lt, gt;
  GetLocalTime(&lt);
  GetSystemTime(&gt);
  EXPECT_GE(lt.wYear, 2024);
  int diff = ((lt.wHour - gt.wHour) + 24) % 24;
  if (lt.wMinute == gt.wMinute) {
    EXPECT_EQ(diff, 9);
  }
  DWORD t0 = GetTickCount();
  usleep(20000);
  EXPECT_GE(GetTickCount() - t0, 15u);
}

// A private folder of the suite's (the work folder) is checked up to the root, and no folder
// that holds it is changed: below one the user shares with a group or with all users, or below
// a data home others may write or another user owns, it is refused, and that folder stays as
// it was; under the sticky bit (as a shared /tmp) it is the user's still.
TEST_F(FilesTest, APrivateFolderIsRefusedBelowAFolderOthersMayWriteWhichStaysAsItWas) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const std::string home = root + "/home", share = home + "/share", uldra = share + "/uldra";
  const uid_t me = geteuid(), other = plat::test::kOtherUid;
  const gid_t mine = getegid(), others = 4242;  // a group that is not the user's own
  struct Case {
    const char* how;
    std::string folder;
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool taken;
  };
  const Case cases[] = {
      {"the folder above, shared with a group", uldra, 02775, me, others, false},
      {"the folder above, open to all", uldra, 0777, me, mine, false},
      {"the data home, open to all", share, 0777, me, mine, false},
      {"the data home, another user's", share, 0755, other, other, false},
      {"the data home, open to all under the sticky bit", share, 01777, me, mine, true},
      {"the data home, the user's own", share, 0755, me, mine, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove_all(home);
    fs::create_directories(uldra);
    ASSERT_EQ(chown(c.folder.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(c.folder.c_str(), c.mode), 0);
    std::string why;
    EXPECT_EQ(plat::MakePrivateDirs(plat::SuitePath(uldra + "/WORK"), &why), c.taken) << why;
    struct stat st {};
    ASSERT_EQ(stat(c.folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << "its mode was changed";
  }
  fs::remove_all(home);
}

}  // namespace
