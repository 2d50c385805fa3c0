// The standard layouts of data/install/LAYOUT are exactly what the generator writes, and
// a layout of groups 1 and 2 exists for every page kind with and without the extended
// option; no frame of a layout runs through a text.
#include <memory>
#include <set>
#include <string>

#include "lyt_fixture.h"
#include "plat/cp932.h"
#include "plat/paths.h"
#include "tirnel3/settings_print.h"
#include "stdlayouts.h"

namespace {

class StandardLayouts : public LytTest {};

TEST_F(StandardLayouts, CommittedFilesAreWhatTheGeneratorWrites) {
  plat::SetDrive('E', std::string(ULDRA_SOURCE_DIR) + "/data/install/LAYOUT");  // read only
  ASSERT_EQ(1, rovena3::MakeStandardLayouts("C:\\GEN\\"));
  std::set<std::string> made, committed;
  for (const auto& f : plat::ListFiles("C:\\GEN\\*")) made.insert(f.name);
  for (const auto& f : plat::ListFiles("E:\\*")) committed.insert(f.name);
  EXPECT_EQ(made, committed) << "regenerate with build/tools/mklayouts data/install/LAYOUT";
  for (const auto& name : made) {
    if (!committed.count(name)) continue;
    EXPECT_TRUE(Get("C:\\GEN\\" + name) == Get("E:\\" + name)) << plat::SjisToUtf8(name) << " differs";
  }
}

TEST_F(StandardLayouts, EveryPageKindOfBothGroupsReads) {
  ASSERT_EQ(1, rovena3::MakeStandardLayouts(kLayoutDir));
  std::unique_ptr<LytContent[]> c(new LytContent[LYT_MAX_CONTENTS]);
  LytSheetBlock sheet;
  int n = 0;
  auto read = [&](int g, int o, int page, int d, int t, int detail, int ex) {
    CString name;
    EXPECT_EQ(1, GetLayoutFile(0, &name, g, o, page, d, t, detail, 1, ex)) << plat::SjisToUtf8(name.str());
    const int r = ReadLayoutFile(kLayoutDir, &n, c.get(), &sheet, g, o, page, d, t, detail, ex, 0);
    EXPECT_EQ(1, r) << plat::SjisToUtf8(name.str());
    EXPECT_GT(n, 0);
    return r;
  };
  for (int ex = 0; ex <= 1; ++ex)
    for (int g = 1; g <= 2; ++g)
      for (int o = 1; o <= 2; ++o) {
        read(g, o, 1, 0, 0, 1, ex);
        read(g, o, 6, 0, 0, 1, ex);
        for (int d = 1; d <= 3; ++d)
          for (int t = 1; t <= 2; ++t) {
            read(g, o, 4, d, t, 1, ex);
            EXPECT_GT(sheet.rows, 2);
            for (int detail = 1; detail <= 2; ++detail) {
              read(g, o, 2, d, t, detail, ex);
              read(g, o, 3, d, t, detail, ex);
              int sum = 0;
              for (int i = 0; i < sheet.cols; ++i) sum += sheet.colWidth[i];
              EXPECT_EQ(100, sum);
              EXPECT_EQ(detail == 2 ? 2 : -1, GetPosByKey(&sheet, "規格"));
            }
          }
        for (int kind = 1; kind <= 14; ++kind) {
          read(g, o, GetFuutouLayut(kind, 1), 0, 0, 1, ex);
          read(g, o, GetFuutouLayut(kind, 0), 0, 0, 1, ex);
        }
        read(g, 2, 5, 0, 0, 1, ex);
        read(g, 2, 40, 0, 0, 1, ex);
        read(g, 2, 41, 0, 0, 1, ex);
      }
  // The personal layout is a contents file; the group names are in layout.ini.
  FILE* f = plat::fopen((std::string(kLayoutDir) + "私のﾚｲｱｳﾄ.lyt").c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(1, ReadLayoutFileContents(f, &n, c.get(), LYT_MAX_CONTENTS));
  fclose(f);
  EXPECT_EQ(120, n);
  char names[10][64];
  GetLayoutIni(names);
  EXPECT_STREQ("標準", names[0]);
  EXPECT_STREQ("枠付き", names[1]);
  EXPECT_STREQ("", names[2]);
  EXPECT_TRUE(Has(std::string(kLayoutDir) + "logo.bmp"));
}

// A frame (the box around a title, the page's border) holds a text whole or keeps clear of
// it: its edge never runs through the date, the number or any other text of the page.
TEST_F(StandardLayouts, NoFrameRunsThroughAText) {
  ASSERT_EQ(1, rovena3::MakeStandardLayouts(kLayoutDir));
  std::unique_ptr<LytContent[]> c(new LytContent[LYT_MAX_CONTENTS]);
  LytSheetBlock sheet;
  auto check = [&](int g, int o, int page, int d, int t, int detail, int ex) {
    int n = 0;
    CString name;
    GetLayoutFile(0, &name, g, o, page, d, t, detail, 1, ex);
    ASSERT_EQ(1, ReadLayoutFile(kLayoutDir, &n, c.get(), &sheet, g, o, page, d, t, detail, ex, 0));
    for (int i = 0; i < n; ++i) {
      const LytContent& f = c[i];
      if (std::string(f.key.str()) != "RECT" || (f.lineAttr & 0x100)) continue;
      for (int j = 0; j < n; ++j) {
        const LytContent& x = c[j];
        const std::string key = x.key.str();
        if (key == "RECT" || key == "LINE1" || key == "LINE2" || key == "@SHEET") continue;
        const bool apart = x.x >= f.x + f.width || x.x + x.width <= f.x || x.y >= f.y + f.height ||
                           x.y + x.height <= f.y;
        // A caption may fill a cell of its frame, edge on edge.
        const bool inside = x.x >= f.x && x.x + x.width <= f.x + f.width && x.y >= f.y &&
                            x.y + x.height <= f.y + f.height;
        EXPECT_TRUE(apart || inside) << plat::SjisToUtf8(name.str()) << ": the frame " << i << " runs through "
                                     << key << " " << j;
      }
    }
  };
  for (int ex = 0; ex <= 1; ++ex)
    for (int g = 1; g <= 2; ++g)
      for (int o = 1; o <= 2; ++o) {
        check(g, o, 1, 0, 0, 1, ex);
        check(g, o, 6, 0, 0, 1, ex);
        for (int d = 1; d <= 3; ++d)
          for (int t = 1; t <= 2; ++t) {
            check(g, o, 4, d, t, 1, ex);
            for (int detail = 1; detail <= 2; ++detail) {
              check(g, o, 2, d, t, detail, ex);
              check(g, o, 3, d, t, detail, ex);
            }
          }
      }
}

}  // namespace
