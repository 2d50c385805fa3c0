// Fixture of the drawing tests: a recording device (96 dpi, or a 600-dpi printer) and the
// suite's gothic font record, in which a full-width character is as wide as the font is
// high and a half-width one half that.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/afxgdi.h"
#include "plat/gdi.h"
#include "tirnel3/fontbmp.h"

class GdiTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (dc_) DeleteDC(dc_);
  }
  CDC* Screen() { return Make(96, false); }
  CDC* Printer() { return Make(600, true); }
  static LOGFONT Font(int height) {
    LOGFONT lf;
    MakeLogFont(&lf, nullptr, height, 0, 400, 0, 0, 0);
    return lf;
  }
  std::vector<plat::GdiCall> Calls(const std::string& name) { return plat::RecordedCalls(dc_, name); }
  // The text calls (DrawText and TextOut) in order.
  std::vector<plat::GdiCall> TextCalls() {
    std::vector<plat::GdiCall> v;
    for (const auto& c : plat::RecordedCalls(dc_))
      if (c.name == "DrawText" || c.name == "TextOut") v.push_back(c);
    return v;
  }
  HDC dc_ = nullptr;

 private:
  CDC* Make(int dpi, bool printer) {
    dc_ = plat::CreateRecordingDC(2000, 2000, dpi, printer);
    return CDC::FromHandle(dc_);
  }
};
