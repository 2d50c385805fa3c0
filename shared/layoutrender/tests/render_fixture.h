// Fixture of the renderer tests: a private installation (system folder C:\ULDRA\, layouts
// in C:\ULDRA\LAYOUT\, the work folder of the user's application data), the recording
// device as a 96-dpi screen or a 600-dpi printer, and renderers on a 1000 x 1400 page.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layoutrender/lytrender.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/paths.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

class RenderTest : public tirnel3::test::InstallationTest {
 protected:
  static constexpr const char* kLayoutDir = "C:\\ULDRA\\LAYOUT\\";
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    plat::MakeDirs(kLayoutDir);
    GetUserColorMst(nullptr);  // coloured printing off, as the new installation has it
  }
  void TearDown() override {
    if (dc_) DeleteDC(dc_);
    InstallationTest::TearDown();
  }
  CDC* Screen(int w = 1200, int h = 1600) { return Make(w, h, 96, false); }
  CDC* Printer(int w = 1200, int h = 1600) { return Make(w, h, 600, true); }
  std::vector<plat::GdiCall> Calls(const std::string& name) { return plat::RecordedCalls(dc_, name); }
  std::vector<plat::GdiCall> AllCalls() { return plat::RecordedCalls(dc_); }
  void Clear() { plat::ClearRecordedCalls(dc_); }

  // The page (0, 0, w, h) as the callers pass it.
  static void Page(CLytRender& r, int w = 1000, int h = 1400, int scale = 1) {
    RECT page{0, 0, w, h};
    double d[4];
    RectToDblRect(&page, d);
    r.SetPaperRect(d, scale, "C:\\ULDRA\\", "C:\\ULDRA\\BMP\\");
  }
  static LytContent Content(const char* key, double x, double y, double w, double h) {
    LytContent c;
    c.key = key;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.fontName = "ＭＳ ゴシック";
    c.weight = 400;
    c.lineCount = 1;
    c.format = 0x24;
    return c;
  }
  // The standard layouts a new installation starts with: the system folder becomes the
  // source tree's data/install (drive E:, only read), so that the layout folder is theirs.
  static void InstallStandardLayouts() {
    plat::SetDrive('E', std::string(ULDRA_SOURCE_DIR) + "/data/install");
    SetSystemDrv("E:\\");
    ASSERT_EQ(std::string("E:\\LAYOUT\\"), (const char*)GetLayoutDrv());
  }
  static std::string WorkDir() { return (const char*)GetWorkDrv(); }
  // The folder of this program's free-frame work files.
  static std::string FrameDir() { return (const char*)CLytRender::WorkFolder(); }
  // Width of a recorded text call's text in the font it was drawn with.
  long TextWidth(const plat::GdiCall& c) const { return plat::RecordedTextWidth(dc_, c); }
  HDC dc_ = nullptr;

 private:
  CDC* Make(int w, int h, int dpi, bool printer) {
    if (dc_) DeleteDC(dc_);
    dc_ = plat::CreateRecordingDC(w, h, dpi, printer);
    return CDC::FromHandle(dc_);
  }
};
