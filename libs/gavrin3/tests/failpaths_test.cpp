// Writes of sheets, the attribute record and the slot maps when a file step fails: every
// open, read, write, sync and rename they take is made to fail in turn (the file layer's fault
// seam, which works as root too). Each failure gives 0 and one "ERR" box naming the
// estimate, and leaves the old file byte for byte.
#include <functional>
#include <string>

#include "gavrin_fixture.h"
#include "plat/faultinject.h"

namespace {

using plat::test::FileFault;
using plat::test::FileStep;

class SheetFailPaths : public GavrinTest {
 protected:
  std::string File(const char* ext) { return std::string(kStem) + ext; }
  // Bytes that say where they came from.
  static std::string Pattern(size_t n, int mark) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = (char)(i * 7 + mark);
    return s;
  }
};

struct Write {
  const char* what;
  const char* ext;
  size_t oldSize;
  std::function<int()> run;
};

TEST_F(SheetFailPaths, EveryStepOfAWriteCanFail) {
  static auto sheet = NewSheet();
  std::memcpy(sheet.get(), Pattern(sizeof(SheetBlock), 5).data(), sizeof(SheetBlock));
  static SheetAtr atr;
  std::memcpy(&atr, Pattern(sizeof atr, 9).data(), sizeof atr);
  static unsigned char loc[kLocTableSize];
  for (int i = 0; i < kLocTableSize; ++i) loc[i] = (unsigned char)(i & 1);
  const Write cases[] = {
      {"WriteSheetAtr", ".atr", sizeof(SheetAtr), [] { return WriteSheetAtr(nullptr, kStem, &atr); }},
      {"WriteSheet1", ".dt1", sizeof(SheetBlock) + 4, [] { return WriteSheet1(nullptr, kStem, sheet.get()); }},
      // Blocks of a level share one file and are written in place.
      {"WriteSheet2", ".dt2", 3 * sizeof(SheetBlock), [] { return WriteSheet2(nullptr, kStem, sheet.get(), 1); }},
      {"WriteSheet2 past the end", ".dt2", 2 * sizeof(SheetBlock),
       [] { return WriteSheet2(nullptr, kStem, sheet.get(), 2); }},
      {"WriteSheet3", ".dt3", sizeof(SheetBlock), [] { return WriteSheet3(nullptr, kStem, sheet.get(), 2); }},
      {"WriteLoc1", ".loc1", kLocTableSize, [] { return WriteLoc1(nullptr, kStem, loc); }},
      {"WriteLoc2", ".loc2", kLocTableSize, [] { return WriteLoc2(nullptr, kStem, loc); }},
  };
  for (const Write& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old = Pattern(c.oldSize, 1);
    suite().Write(File(c.ext), old);
    int result = 0;
    const auto steps = plat::test::FileStepsOf([&] { result = c.run(); });
    ASSERT_EQ(result, 1);
    const std::string after = suite().Read(File(c.ext));
    ASSERT_TRUE(after != old);
    ASSERT_TRUE(boxes().empty());
    for (auto [step, n] : steps) {
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      suite().Write(File(c.ext), old);
      {
        FileFault fault(step, n);
        result = c.run();
      }
      if (step == FileStep::Read && result == 1) {
        // A read the stream takes again (stdio's seek reads ahead): the write went
        // through whole.
        EXPECT_TRUE(suite().Read(File(c.ext)) == after);
        EXPECT_TRUE(boxes().empty());
        continue;
      }
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(suite().Read(File(c.ext)) == old) << "the old file stays byte for byte";
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].caption, "ERR");
      // The estimate's own file that does not open is an open error; the rest, writing.
      const char* why = step == FileStep::Open && n == 1 ? " Open Err" : " Write Err";
      EXPECT_EQ(boxes()[0].text, std::string(kStem) + why);
      ClearBoxes();
    }
  }
}

}  // namespace
