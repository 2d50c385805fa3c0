// Colours of static texts and edits chosen by the parent dialog through WM_CTLCOLORSTATIC
// and WM_CTLCOLOREDIT: the answered brush fills the control, the context's text colour
// writes its text; read-only edits ask as statics; a parent that does not answer leaves the
// default look; a new answer shows after the control is invalidated; a static text that is
// given a new text shows only the new one.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/fonts.h"  // after gdi.h, which it builds on
#include "plat/paint.h"
#include "plat/resources.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/windowpictures.h"

namespace {

enum { IDD_COLOURS = 300, IDC_LABEL = 1001, IDC_VALUE = 1002, IDC_SHOWN = 1003 };

const plat::DlgItem kItems[] = {
    {plat::CTL_STATIC, IDC_LABEL, "WWWW", 4, 4, 60, 12, SS_LEFT},
    {plat::CTL_EDIT, IDC_VALUE, "WWWW", 4, 20, 60, 12, WS_BORDER},
    {plat::CTL_EDIT, IDC_SHOWN, "WWWW", 4, 36, 60, 12, WS_BORDER | ES_READONLY},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_COLOURS, "Colours", "MS Gothic", 9, 80, 60, WS_POPUP | WS_CAPTION, kItems, plat::CountOf(kItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class ColoursDlg : public CDialog {
 public:
  explicit ColoursDlg(bool answer) : CDialog(IDD_COLOURS), answer_(answer) {}
  ~ColoursDlg() override {
    if (m_hWnd) DestroyWindow();
    for (auto& b : brushes_) DeleteObject(b.second);
  }
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    if (msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLOREDIT) return CDialog::OnMessage(msg, w, l, result);
    const int id = ::GetDlgCtrlID((HWND)l);
    asked[id] = msg;
    if (!answer_) return CDialog::OnMessage(msg, w, l, result);
    HDC dc = (HDC)w;
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    *result = (LRESULT)Brush(back);
    return TRUE;
  }
  HBRUSH Brush(COLORREF c) {
    auto& b = brushes_[c];
    if (!b) b = CreateSolidBrush(c);
    return b;
  }
  std::map<int, UINT> asked;
  COLORREF text = RGB(255, 0, 0), back = RGB(0, 0, 128);

 private:
  bool answer_;
  std::map<COLORREF, HBRUSH> brushes_;
};

// The control as it shows on the screen.
QImage Shot(CDialog& d, int id) {
  plat::PumpMessages(20);
  const std::string path = plat::test::RunOutputFolder("gui") + "/ctlcolor-" + std::to_string(id) + ".png";
  EXPECT_TRUE(plat::test::SaveWindowPng(d.GetDlgItem(id)->m_hWnd, path));
  return QImage(QString::fromStdString(path));
}

// Pixels near colour c (text is smoothed at its edges).
int Near(const QImage& img, COLORREF c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - GetRValue(c)) < 48 && std::abs(p.green() - GetGValue(c)) < 48 &&
          std::abs(p.blue() - GetBValue(c)) < 48)
        ++n;
    }
  return n;
}

TEST(ControlColours, ParentChoosesTheColoursOfStaticsAndEdits) {
  ColoursDlg coloured(true), plain(false);
  ASSERT_TRUE(coloured.Create(IDD_COLOURS));
  ASSERT_TRUE(plain.Create(IDD_COLOURS));
  coloured.ShowWindow(SW_SHOWNOACTIVATE);
  plain.ShowWindow(SW_SHOWNOACTIVATE);
  for (int id : {IDC_LABEL, IDC_VALUE, IDC_SHOWN}) {
    const QImage c = Shot(coloured, id), p = Shot(plain, id);
    ASSERT_FALSE(c.isNull()) << id;
    const int area = c.width() * c.height();
    EXPECT_GT(Near(c, coloured.back), area / 2) << id << ": the brush fills the control";
    EXPECT_GT(Near(c, coloured.text), 4) << id << ": the text in the context's colour";
    EXPECT_EQ(0, Near(p, coloured.back)) << id << ": no answer, no brush";
    EXPECT_EQ(0, Near(p, coloured.text)) << id;
  }
  EXPECT_EQ(WM_CTLCOLORSTATIC, coloured.asked[IDC_LABEL]);
  EXPECT_EQ(WM_CTLCOLOREDIT, coloured.asked[IDC_VALUE]);
  EXPECT_EQ(WM_CTLCOLORSTATIC, coloured.asked[IDC_SHOWN]) << "a read-only edit asks as a static";
  EXPECT_EQ(WM_CTLCOLOREDIT, plain.asked[IDC_VALUE]) << "asked also when the parent does not answer";

  // A new colour shows once the control is painted again.
  coloured.back = RGB(0, 128, 0);
  coloured.text = RGB(255, 255, 0);
  for (int id : {IDC_LABEL, IDC_VALUE}) {
    ::InvalidateRect(coloured.GetDlgItem(id)->m_hWnd, nullptr, TRUE);
    const QImage c = Shot(coloured, id);
    EXPECT_GT(Near(c, RGB(0, 128, 0)), c.width() * c.height() / 2) << id;
    EXPECT_GT(Near(c, RGB(255, 255, 0)), 4) << id;
    EXPECT_EQ(0, Near(c, RGB(0, 0, 128))) << id;
  }
}

// Dark pixels: what text in black leaves on the light face of a dialog.
int Dark(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

TEST(ControlColours, NewTextOfAStaticReplacesTheOld) {
  ColoursDlg plain(false);
  ASSERT_TRUE(plain.Create(IDD_COLOURS));
  plain.ShowWindow(SW_SHOWNOACTIVATE);
  const QImage before = Shot(plain, IDC_LABEL);
  ASSERT_GT(Dark(before), 4) << "the first text shows";
  // A shorter text, then none: nothing of the longer one may stay behind.
  plain.SetDlgItemText(IDC_LABEL, "i");
  const QImage shorter = Shot(plain, IDC_LABEL);
  EXPECT_LT(Dark(shorter), Dark(before) / 2);
  plain.SetDlgItemText(IDC_LABEL, "");
  EXPECT_EQ(0, Dark(Shot(plain, IDC_LABEL)));
}

}  // namespace
