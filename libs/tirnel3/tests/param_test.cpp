// The hand-off file param.txt and MyWinExec.
#include "tirnel3/param.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "uldratest/testsupport.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

namespace fs = std::filesystem;

namespace {

using Block = char[PARAM_LINES][PARAM_SLOT];

// Checks how programs hand work to each other: ParamFileWrite and ParamFileRead carry a block of
// 20 slots to and from the CR LF lines of param.txt, GetExecType and SetExecType deal with its
// first line, and MyWinExec starts the next program. The tests run in the installation that
// InstallationTest sets up and share the path in param_. The MyWinExec tests extend this fixture
// with a child program, which learns from two environment variables which file to read and where
// to leave its record.
class ParamTest : public tirnel3::test::InstallationTest {
 protected:
  // A fatal failure in the base SetUp returns here at once, so param_ is never built on a
  // half-made installation. The file name is appended directly, so GetWorkDrv has to end in a
  // separator.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    param_ = std::string(GetWorkDrv().c_str()) + "param.txt";
  }

  // The parameter is a reference to the array, so sizeof b covers the whole block; with a pointer
  // parameter it would cover the pointer alone.
  void Read(Block& b) {
    memset(b, 'x', sizeof b);  // every slot must come back terminated
    ParamFileRead(b);
  }
  // Path in the drive-letter form that the plat functions take; direct std::filesystem calls need
  // plat::HostPath first.
  std::string param_;
};

// Ends each line with CR LF, the last one too: Lines({"1", "a"}) gives "1\r\na\r\n".
std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace

TEST_F(ParamTest, NoFileReadsEmptySlotsAndCreatesTheFile) {
  ASSERT_FALSE(plat::FileExists(param_));
  // Has to run before the first Read, because ParamFileRead creates the missing file and this case
  // would be gone.
  EXPECT_STREQ(GetExecType(), "");
  EXPECT_FALSE(plat::FileExists(param_));  // GetExecType never creates it
  Block b;
  Read(b);
  for (int i = 0; i < PARAM_LINES; ++i) EXPECT_STREQ(b[i], "") << i;
  EXPECT_TRUE(plat::FileExists(param_));
  EXPECT_EQ(plat::FileSize(param_), 0);
  EXPECT_STREQ(GetExecType(), "");  // an empty file
}

TEST_F(ParamTest, ThreeLinesThenSetExecTypeWritesTwentyLines) {
  suite().Write(param_, Lines({"1", "abc,12", "xyz"}));
  Block b;
  Read(b);
  EXPECT_STREQ(b[0], "1");
  EXPECT_STREQ(b[1], "abc,12");
  EXPECT_STREQ(b[2], "xyz");
  for (int i = 3; i < PARAM_LINES; ++i) EXPECT_STREQ(b[i], "") << i;
  EXPECT_STREQ(GetExecType(), "1");

  SetExecType(11);
  std::string want = Lines({"11", "abc,12", "xyz"});
  // Three filled lines plus these 17 empty ones make the 20 slots.
  for (int i = 0; i < 17; ++i) want += "\r\n";
  EXPECT_EQ(suite().Read(param_), want);
  EXPECT_STREQ(GetExecType(), "11");
}

TEST_F(ParamTest, WriteThenReadRoundTrips) {
  // Zeroed, so the 17 slots not filled below are empty strings and not stack garbage.
  Block out = {};
  strcpy(out[0], "2");
  strcpy(out[1], "見積,001,ABC");
  strcpy(out[19], "last slot");
  {
    // A hand-over read at the next program's start never waits for the disk.
    plat::test::FileFault count(plat::test::FileStep::Sync);
    ParamFileWrite(out);
    EXPECT_EQ(count.Count(plat::test::FileStep::Sync), 0);
  }
  std::string text = suite().Read(param_);
  EXPECT_EQ(text.substr(0, 3), "2\r\n");
  int crlf = 0;
  // Written as i + 1 < size() because size() - 1 would wrap round to a huge value if the text were
  // empty.
  for (size_t i = 0; i + 1 < text.size(); ++i) crlf += text[i] == '\r' && text[i + 1] == '\n';
  EXPECT_EQ(crlf, 20);
  Block in;
  Read(in);
  for (int i = 0; i < PARAM_LINES; ++i) EXPECT_STREQ(in[i], out[i]) << i;
}

// A slot has 250 bytes, 249 for text and one for the terminator. 248 'e' and a two-byte character
// make 250, and a cut at 249 would leave half of it, so the whole character goes and 248 remain.
// 247 'f' and the same character make exactly 249 and stay.
TEST_F(ParamTest, LineLengthsAtTheSlotLimit) {
  struct Case {
    std::string line;  // line 2 as written into the file
    std::string want;  // slot 2 as read
  };
  const std::string kanji = "漢";  // two bytes
  const Case cases[] = {
      {std::string(248, 'a'), std::string(248, 'a')},
      // A line the slot holds (249 bytes) is read whole, and a longer one is
      // cut with the rest of it dropped, so line 3 stays line 3.
      {std::string(249, 'b'), std::string(249, 'b')},
      {std::string(250, 'c'), std::string(249, 'c')},
      {std::string(600, 'd'), std::string(249, 'd')},
      // A cut never splits a double-byte character.
      {std::string(248, 'e') + kanji + "tail", std::string(248, 'e')},
      {std::string(247, 'f') + kanji + "tail", std::string(247, 'f') + kanji},
  };
  for (const Case& c : cases) {
    // The short lines after the long one show where its rest went: if the reader took it for a new
    // line, "third" would move down a slot.
    suite().Write(param_, Lines({"1", c.line, "third", "fourth"}));
    Block b;
    Read(b);
    EXPECT_EQ(std::string(b[1]), c.want) << c.line.size();
    EXPECT_STREQ(b[2], "third") << c.line.size();
    EXPECT_STREQ(b[3], "fourth") << c.line.size();
    EXPECT_STREQ(b[4], "") << c.line.size();
  }
}

TEST_F(ParamTest, LongSlotsWrittenAndReadBack) {
  Block out = {};
  strcpy(out[0], "1");
  memset(out[1], 'a', 248);
  memset(out[2], 'b', 249);
  // Fills the slot to its last byte. Slot 5 follows directly in memory, so a writer that looked
  // for a terminator would run on into "five".
  memset(out[3], 'c', 250);  // no terminator: never read past the slot
  strcpy(out[4], "five");
  memset(out[5], 'g', 248);
  // 248 + 2 bytes fill the slot without a terminator. The limit of 249 falls between the two
  // bytes, so the character is dropped whole and 248 'g' are left.
  memcpy(out[5] + 248, "漢", 2);  // the slot's last character would be cut in half
  ParamFileWrite(out);
  Block in;
  Read(in);
  EXPECT_EQ(std::string(in[1]), std::string(248, 'a'));
  EXPECT_EQ(std::string(in[2]), std::string(249, 'b'));
  EXPECT_EQ(std::string(in[3]), std::string(249, 'c'));
  EXPECT_STREQ(in[4], "five");
  EXPECT_EQ(std::string(in[5]), std::string(248, 'g'));
}

TEST_F(ParamTest, LineEnds) {
  struct Case {
    std::string file;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"1\r\nlast", {"1", "last"}},           // last line without line end: whole
      {"3\nlf\nonly\n", {"3", "lf", "only"}},  // a line feed alone ends a line too
      {"4\r\n\r\nafter empty\r\n", {"4", "", "after empty"}},
  };
  for (const Case& c : cases) {
    suite().Write(param_, c.file);
    Block b;
    Read(b);
    // Goes through the whole block, so lines past the expected ones must read empty and not keep
    // the 'x' filling.
    for (int i = 0; i < PARAM_LINES; ++i)
      EXPECT_EQ(std::string(b[i]), i < (int)c.want.size() ? c.want[i] : "") << c.file << " line " << i + 1;
  }
}

TEST_F(ParamTest, MoreThanTwentyLinesReadsTwenty) {
  std::string text;
  for (int i = 1; i <= 25; ++i) text += std::to_string(i) + "\r\n";
  suite().Write(param_, text);
  Block b;
  Read(b);
  EXPECT_STREQ(b[0], "1");
  EXPECT_STREQ(b[19], "20");
}

TEST_F(ParamTest, ExecTypeReadsAtMost29Bytes) {
  suite().Write(param_, std::string(40, '9') + "\r\nsecond\r\n");
  // The copy into std::string is made at once, since the next call reuses the buffer.
  EXPECT_EQ(std::string(GetExecType()), std::string(29, '9'));
  suite().Write(param_, "21");  // no line end
  EXPECT_STREQ(GetExecType(), "21");
  char* first = GetExecType();
  suite().Write(param_, "8\r\n");
  // Compares two char pointers, so this checks the address and not the text. A caller that needs a
  // type after the next call has to copy it.
  EXPECT_EQ(GetExecType(), first);  // one buffer of the library, overwritten
  EXPECT_STREQ(first, "8");
}

TEST_F(ParamTest, SetExecTypeKeepsTheOtherLines) {
  suite().Write(param_, Lines({"1", "a", "b", "c"}));
  SetExecType(21);
  Block b;
  Read(b);
  EXPECT_STREQ(b[0], "21");
  EXPECT_STREQ(b[1], "a");
  EXPECT_STREQ(b[3], "c");
  // The number is written with its sign, and GetExecType hands it back as text without checking
  // it.
  SetExecType(-3);
  EXPECT_STREQ(GetExecType(), "-3");
}

TEST_F(ParamTest, FileExceptionsPassToTheCaller) {
  // param.txt is a folder: it cannot be replaced.
  ASSERT_TRUE(plat::MakeDirs(param_));
  // An empty block, so the contents cannot be the reason for the exceptions; the path alone is.
  Block b = {};
  EXPECT_THROW(ParamFileWrite(b), CFileException);
  EXPECT_THROW(SetExecType(1), CFileException);
  // The folder has to go first, as the link below takes the same name.
  ASSERT_TRUE(plat::RemoveTree(param_));
  // A name that cannot be created (a link into a folder that does not exist).
  fs::create_symlink("/nonexistent-uldra-folder/param.txt", plat::HostPath(param_));
  // Reading creates a missing file, and the link's target cannot be created, so even a read can
  // throw.
  EXPECT_THROW(ParamFileRead(b), CFileException);
  // GetExecType does not pass the failure on: a file it cannot open gives the same "" as a missing
  // one.
  EXPECT_STREQ(GetExecType(), "");
}

// ---- MyWinExec ------------------------------------------------------------------------------

namespace {

using plat::test::ChildProgram;
using plat::test::WaitForChildRecord;

// Puts a real child program into the installation and tells it through the environment which file
// to read and where to write its record. The tests then compare that record with what MyWinExec
// was given.
class MyWinExecTest : public ParamTest {
 protected:
  // The base SetUp comes first because ULDRA_CHILD_READ is set from param_. The variables must be
  // in place before MyWinExec runs, since a child gets its environment when it is started.
  void SetUp() override {
    ParamTest::SetUp();
    ASSERT_TRUE(fs::exists(ChildProgram())) << ChildProgram();
    // The child exists only in its sibling folder C:\ULDRA\uldrakid.
    plat::test::InstallChildProgram(suite().host("C:\\ULDRA\\uldrakid") + "/uldrakid");
    record_ = suite().root() + "/record.txt";
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
    setenv("ULDRA_CHILD_READ", param_.c_str(), 1);
  }
  // The environment belongs to the whole test process, so the variables would otherwise reach
  // children started by later tests.
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    unsetenv("ULDRA_CHILD_READ");
    ParamTest::TearDown();
  }
  // Host path of the child's record; while no child has run, the file does not exist.
  std::string record_;
};

}  // namespace

// The command "uldrakid 1" is not found from the start folder, so it is tried again in the folder
// of the first argument. That argument repeats the " 1", which must not become part of the folder
// name.
TEST_F(MyWinExecTest, SiblingFolderOnTheSecondTryWithTheArguments) {
  // Creates param.txt, so that the child has a type to report as "read".
  SetExecType(1);
  plat::MessageBoxScript boxes;
  EXPECT_EQ(MyWinExec("..\\uldrakid 1", "uldrakid 1"), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  // MyWinExec returns without waiting for the child to end, so the record may appear later.
  auto r = WaitForChildRecord(record_);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r["argc"], "1");
  EXPECT_EQ(r["argv1"], "1");
  EXPECT_EQ(r["cwd"], "C:\\ULDRA\\start");  // started from the caller's folder
  EXPECT_EQ(fs::path(r["hostcwd"]), fs::path(suite().host("C:\\ULDRA\\start")));
  EXPECT_EQ(r["read"], "1");  // it sees the hand-off file
}

// No SetExecType here, so param.txt does not exist and the child reports "<missing>": MyWinExec
// does not create the file itself.
TEST_F(MyWinExecTest, FolderWithoutArguments) {
  plat::MessageBoxScript boxes;
  EXPECT_EQ(MyWinExec("..\\uldrakid", "uldrakid"), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  auto r = WaitForChildRecord(record_);
  EXPECT_EQ(r["argc"], "0");
  EXPECT_EQ(r["read"], "<missing>");
}

TEST_F(MyWinExecTest, FoundOnTheFirstTry) {
  plat::MessageBoxScript boxes;
  // The folder argument names nothing that exists, so success shows that the command was found as
  // given. The quotes keep "b c" one argument.
  EXPECT_EQ(MyWinExec("..\\nowhere", "..\\uldrakid\\uldrakid a \"b c\""), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  auto r = WaitForChildRecord(record_);
  EXPECT_EQ(r["argv1"], "a");
  EXPECT_EQ(r["argv2"], "b c");
}

TEST_F(MyWinExecTest, FailuresShowTheirMessages) {
  // A file that is found but cannot be run, which gives a message of its own.
  suite().Write("C:\\ULDRA\\notprog\\notprog", "text, not a program\n");
  struct Case {
    const char* folder;
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"..\\nosuch", "nosuch", "ファイルが見つかりませんでした。"},
      {"..\\nosuch 1", "nosuch 1", "ファイルが見つかりませんでした。"},
      // Path not found: the message at once, no second try.
      {"..\\uldrakid", "C:\\NOFOLDER\\uldrakid", "ファイルが見つかりませんでした。"},
      {"..\\notprog", "notprog", "実行可能ファイルが無効でした。"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the count below covers one call.
    plat::MessageBoxScript boxes;
    EXPECT_EQ(MyWinExec(c.folder, c.command), 0) << c.command;
    // One box even where both tries fail. The assertion also guards the boxes()[0] accesses that
    // follow.
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.command;
    EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
    EXPECT_EQ(boxes.boxes()[0].text, c.message);
    EXPECT_EQ(boxes.boxes()[0].caption, "エラー");
    EXPECT_EQ(boxes.boxes()[0].type, (UINT)MB_OK);
  }
  EXPECT_FALSE(fs::exists(record_));
}
