// A static frame of a dialog that draws a .bmp file over its client area; a file that cannot
// be drawn leaves the frame as it was.
#pragma once
#include <string>

#include "plat/windc.h"
#include "tirnel3/fontbmp.h"

class CQuenzPictureFrame : public CWnd {
 public:
  void SetFile(const std::string& file) {
    file_ = file;
    if (m_hWnd) InvalidateRect(nullptr, TRUE);
  }
  const std::string& File() const { return file_; }
  void OnPaint() override {
    CPaintDC dc(this);
    RECT r;
    GetClientRect(&r);
    if (!file_.empty()) DrawBitmapFile(dc.m_hDC, &r, file_.c_str(), SRCCOPY);
  }

 private:
  std::string file_;
};
