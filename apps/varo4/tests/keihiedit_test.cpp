// The expense master's editing without dialogs: the run's work copy and Cancel, the checks
// of 追加, 更新 and 削除 by the edited values, moves within a class and the single lines of
// classes 1 and 4.
#include <gtest/gtest.h>

#include <string>

#include "keihiedit.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {

class KeihiEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    plat::MakeDirs(GetMstDrv(1, -1).c_str());
    master = std::string((const char*)GetMstDrv(1, -1)) + "keihi.mst";
  }
  void Store(const std::string& text) { suite.Write(master, text); }
  std::string File() { return plat::FileExists(master) ? suite.Read(master) : std::string("<none>"); }
  KeihiClassLines Lines(int key) {
    KeihiClassLines l;
    l.key = key;
    l.trade = 1;
    l.Load();
    return l;
  }
  static KeihiEdits Edits(const char* name, const char* value, std::initializer_list<int> v = {}) {
    KeihiEdits e;
    e.name = name;
    e.value = value;
    int i = 0;
    for (int x : v) e.v[i++] = x;
    return e;
  }
  plat::test::TempSuite suite;
  std::string master;
};

const char kMaster[] =
    "1,諸経費,10,1,0,0,0,0,0,0\r\n"
    "2,運搬費,3,1,0,0,0,0,0,0\r\n"
    "2,安全費,2,0,1,0,0,0,0,0\r\n"
    "5,申請費,50000,0,0,0,0,0,0,0\r\n"
    "2,現場費,5,0,0,0,1,0,0,0\r\n";

TEST_F(KeihiEdit, CancelBringsBackTheMasterExactly) {
  Store(kMaster);
  const std::string before = File();
  {
    KeihiEditRun run(1);
    ASSERT_TRUE(run.Begin());
    KeihiClassLines l = Lines('2');
    KeihiMessage m;
    ASSERT_TRUE(KeihiAddLine(l, kKeihiRateEditor, Edits("共通費", "4", {1}), &m));
    KeihiDeleteLine(l, 0, Edits("運搬費", "3", {1}));
    EXPECT_EQ(l.count, 3);
    EXPECT_NE(File(), before);
    run.Cancel();
    EXPECT_EQ(File(), before);
  }
  // No master before the run: none after Cancel, even with a work copy left by an earlier
  // run in the work folder.
  DeleteFile(master.c_str());
  suite.Write(std::string((const char*)GetWorkDrv()) + "keihi.mst", kMaster);
  KeihiEditRun run(1);
  ASSERT_TRUE(run.Begin());
  KeihiClassLines l = Lines('5');
  KeihiMessage m;
  ASSERT_TRUE(KeihiAddLine(l, kKeihiKingakuEditor, Edits("検査費", "1000"), &m));
  EXPECT_TRUE(plat::FileExists(master));
  run.Cancel();
  EXPECT_FALSE(plat::FileExists(master));
}

TEST_F(KeihiEdit, AMasterThatCannotBeCopiedKeepsTheEditorClosed) {
  Store(kMaster);
  KeihiEditRun run(1);
  plat::test::FileFault fault(plat::test::FileStep::Open, 1);
  EXPECT_FALSE(run.Begin());
}

TEST_F(KeihiEdit, AddChecks) {
  Store(kMaster);
  KeihiClassLines rates = Lines('2');
  KeihiClassLines amounts = Lines('5');
  struct Case {
    KeihiClassLines* lines;
    KeihiEditorKind kind;
    const char* name;
    const char* value;
    const char* text;   // nullptr: accepted
  } cases[] = {
      {&rates, kKeihiRateEditor, "率", "200", nullptr},
      {&rates, kKeihiRateEditor, "率", "201", "設定率が200%を超えています。"},
      {&rates, kKeihiRateEditor, "率", "", "率が設定されていません。"},
      {&rates, kKeihiRateEditor, "１２３４５６７８９０１", "1", "名称は２０バイト以下でなければなりません。"},
      {&rates, kKeihiKubunEditor, "１２３４５６７８９０１", "1", "名称は半角２０文字までとなります。"},
      {&amounts, kKeihiKingakuEditor, "額", "10,000,000", nullptr},
      {&amounts, kKeihiKingakuEditor, "額", "１０００００００１", "設定率が10000000を超えています。"},
      {&amounts, kKeihiKingakuEditor, "額", "", "金額が設定されていません。"},
  };
  for (const Case& c : cases) {
    KeihiMessage m;
    const int before = c.lines->count;
    const bool ok = KeihiAddLine(*c.lines, c.kind, Edits(c.name, c.value), &m);
    EXPECT_EQ(ok, c.text == nullptr) << c.name << " " << c.value;
    if (c.text) {
      EXPECT_STREQ(m.text, c.text);
      EXPECT_EQ(c.lines->count, before);
    } else {
      EXPECT_EQ(c.lines->count, before + 1);
    }
  }
  EXPECT_NE(File().find("5,額,10000000,"), std::string::npos);
  // A comma in a name would split the line: it is stored full-width.
  KeihiMessage m;
  ASSERT_TRUE(KeihiAddLine(amounts, kKeihiKingakuEditor, Edits("A,B", "5"), &m));
  EXPECT_NE(File().find("5,A，B,5,"), std::string::npos);
  // Twenty lines are the most.
  while (amounts.count < KEIHI_MAX) ASSERT_TRUE(KeihiAddLine(amounts, kKeihiKingakuEditor, Edits("x", "1"), &m));
  EXPECT_FALSE(KeihiAddLine(amounts, kKeihiKingakuEditor, Edits("y", "1"), &m));
  EXPECT_STREQ(m.text, "これ以上設定できません。");
}

TEST_F(KeihiEdit, UpdateDeleteAndMoves) {
  Store(kMaster);
  KeihiClassLines l = Lines('2');
  ASSERT_EQ(l.count, 3);
  KeihiMessage m;
  EXPECT_FALSE(KeihiUpdateLine(l, -1, Edits("x", "1"), &m));
  EXPECT_STREQ(m.text, "更新できません。");
  ASSERT_TRUE(KeihiUpdateLine(l, 1, Edits("安全対策費", "250", {0, 1}), &m));   // no checks
  EXPECT_DOUBLE_EQ(l.values[1], 250);

  // 削除 takes the line equal to the edits, not the selected one.
  KeihiDeleteLine(l, 0, Edits("現場費", "5", {0, 0, 0, 1}));
  ASSERT_EQ(l.count, 2);
  EXPECT_STREQ(l.names[1], "安全対策費");
  KeihiDeleteLine(l, 0, Edits("なし", "5"));
  EXPECT_EQ(l.count, 2);

  // ↑ on the first and ↓ on the last do nothing; a move puts the class at the end, in list
  // order.
  EXPECT_FALSE(KeihiMoveLine(l, 0, -1));
  EXPECT_FALSE(KeihiMoveLine(l, 1, 1));
  ASSERT_TRUE(KeihiMoveLine(l, 1, -1));
  EXPECT_EQ(File(),
            "1,諸経費,10,1,0,0,0,0,0,0\r\n"
            "5,申請費,50000,0,0,0,0,0,0,0\r\n"
            "2,安全対策費,250,0,1,0,0,0,0,0\r\n"
            "2,運搬費,3,1,0,0,0,0,0,0\r\n");
  EXPECT_EQ(l.ListText(0), "安全対策費               250");
}

TEST_F(KeihiEdit, SingleLinesOfClassesOneAndFour) {
  Store(kMaster);
  KeihiMessage m;
  EXPECT_EQ(KeihiStoreSingle('1', 1, "諸経費", "200.4", 1, &m), 1);
  EXPECT_NE(File().find("1,諸経費,200,1,0,0,0,0,0,0"), std::string::npos);
  EXPECT_EQ(KeihiStoreSingle('1', 1, "諸経費", "201", 1, &m), 0);
  EXPECT_STREQ(m.text, "200%以上の設定することはできません。");
  EXPECT_STREQ(m.caption, "値引き設定");
  // Class 4 has no line yet: one is appended.
  EXPECT_EQ(KeihiStoreSingle('4', 1, "一般管理費", "８", 0, &m), 1);
  EXPECT_NE(File().find("4,一般管理費,8,0,0,0,0,0,0,0"), std::string::npos);
}

}  // namespace
