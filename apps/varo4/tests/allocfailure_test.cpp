// Commands that change the open estimate, with each of their allocations failing in turn:
// the estimate's files and the sheets in memory are afterwards either as before or as
// after the command that went through, never a mixture a later save would write.
#include <functional>
#include <map>
#include <string>

#include "docfixture.h"
#include "insertmerge.h"
#include "plat/allocfail.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

class FailingCommand : public DocTest {
 protected:
  struct State {
    std::map<std::string, std::string> files;   // by extension; "-" for a missing file
    std::string sheets;                         // the sheets in memory, byte for byte
    bool operator==(const State& o) const { return files == o.files && sheets == o.sheets; }
  };
  State Now() {
    State s;
    for (const char* ext : {".dt1", ".dt2", ".dt3", ".loc1", ".loc2"}) {
      std::string bytes;
      s.files[ext] = plat::ReadWholeFile(stem + ext, bytes) ? bytes : "-";
    }
    for (const SheetBlock* b : {doc->m_cur, doc->m_parent})
      if (b) s.sheets.append((const char*)b, sizeof(SheetBlock));
    return s;
  }
  // The source estimate B0001: a work item with a detail sheet and a material.
  void WriteSource() {
    const std::string src = data + "B0001";
    MakeNewBigKoumoku(nullptr, src.c_str(), nullptr, 4);
    auto l1 = Blank();
    l1->rows[0] = Item(21, "工事X", 0);
    l1->rows[1] = Mat("材料M1", 1, 100);
    WriteSheet1(nullptr, src.c_str(), l1.get());
    auto l2 = Blank();
    l2->rows[0] = Mat("材料M2", 2, 200);
    WriteSheet2(nullptr, src.c_str(), l2.get(), 0);
  }
  // The open estimate afresh: the tree of the fixture, opened at `level`.
  void Fresh(int level) {
    doc = std::make_unique<CVaro4Doc>();
    doc->m_fileName = "A0001";
    MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
    WriteTree();
    if (level == 1) Open(1);
    else Open(2, 0);
  }
};

TEST_F(FailingCommand, ACommandLeavesTheEstimateAsBeforeOrWhollyChanged) {
  // Deleting item rows is confirmed twice: yes.
  plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return IDYES; });
  WriteSource();
  const std::string src = data + "B0001";
  // Each run writes the estimate afresh and the commands make one to four thousand
  // allocations each, so they are sampled: only every `every`th allocation (a prime, not to
  // fall into step with a loop) is made to fail, keeping the whole sweep well under a minute.
  struct Case {
    const char* name;
    int level;
    long every;
    std::function<void(CVaro4Doc*)> command;
  } cases[] = {
      {"another estimate replaces the sheet, with its detail sheets", 1, 29,
       [&](CVaro4Doc* d) { InsertSheetIntoDoc(d, nullptr, src.c_str(), 1, 0, 0, 0, 1, 1, 1, 1); }},
      {"an item row with its detail sheets copied within the sheet", 1, 19,
       [](CVaro4Doc* d) { d->CopyRows(nullptr, 3, 0, 0, 1, 0, nullptr); }},
      {"item rows of the top sheet copied into a detail sheet", 2, 19,
       [](CVaro4Doc* d) { d->CopyRows(nullptr, 3, 0, 1, 1, 0, nullptr); }},
      {"an item row deleted with its detail sheets", 1, 23,
       [](CVaro4Doc* d) { d->DeleteRows(nullptr, 0, 0, 1); }},
      {"an item row and a material deleted from a detail sheet", 2, 23,
       [](CVaro4Doc* d) { d->DeleteRows(nullptr, 1, 2, 1); }},
      {"an item row of the top sheet moved into a detail sheet", 2, 29,
       [](CVaro4Doc* d) { d->MoveRows(nullptr, 3, 1, 1, 1, 0, -1, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.level);
    const State before = Now();
    c.command(doc.get());
    const State after = Now();
    ASSERT_FALSE(after == before) << "the command changes the estimate";
    long mixtures = 0;
    const long runs = plat::test::SweepAllocationFailures(
        [&] { Fresh(c.level); }, [&] { c.command(doc.get()); },
        [&](long nth, bool) {
          const State s = Now();
          if (!(s == before) && !(s == after) && ++mixtures <= 3)
            ADD_FAILURE() << "allocation " << nth << " failing left a half-changed estimate";
        },
        20000, c.every);
    EXPECT_GT(runs, 0);
    EXPECT_EQ(mixtures, 0) << "of " << runs << " failing allocations";
  }
}

}  // namespace
