/*
 * Draws the parts of the cabinet's screens. Positions come in thousandths of a reference rectangle
 * and are turned into pixels by ThousandthBox or ThousandthSquare, so a screen keeps its
 * proportions at any size. Texts get a font derived from the height of their box, and pictures go
 * through DrawVaro3Bitmap, which looks up the file and stretches it. The versions that take a
 * window open a client DC and call the ones that take a DC.
 */
#include "boxdraw.h"

#include "cabinetstate.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/windc.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/startup.h"
#include "varo3start.h"

// Position and size are truncated separately, so neighbouring boxes may leave a gap of a pixel.
// With ref 333 wide, x 500 and w 500 both give 166, and the right edge lands on 332.
RECT ThousandthBox(const RECT& ref, int x, int y, int w, int h) {
  const int W = ref.right - ref.left, H = ref.bottom - ref.top;
  RECT r;
  r.left = ref.left + W * x / 1000;
  r.top = ref.top + H * y / 1000;
  r.right = r.left + W * w / 1000;
  r.bottom = r.top + H * h / 1000;
  return r;
}

RECT ThousandthSquare(const RECT& ref, int x, int y, int h) {
  const int W = ref.right - ref.left, H = ref.bottom - ref.top;
  RECT r;
  r.left = ref.left + W * x / 1000;
  r.top = ref.top + H * y / 1000;
  // The side comes from the height alone: with ref 600 high, h 100 gives 60 by 60 pixels however
  // wide ref is.
  const int side = H * h / 1000;
  r.right = r.left + side;
  r.bottom = r.top + side;
  return r;
}

// The pictures of the program's "bmp\" folder; an installation that keeps them in the
// system's BMP folder only is served from there.
std::string Varo3BitmapPath(const char* file) {
  const std::string own = Varo3Program().startFolder + Varo3Program().bmpFolder + file;
  if (plat::FileExists(own)) return own;
  // This path is not tested, so a picture found in neither folder yields the path in the system's
  // folder.
  return std::string(GetBmpDrv().c_str()) + file;
}

int DrawVaro3Bitmap(HDC dc, const RECT& box, const char* file, DWORD rop) {
  return DrawBitmapFile(dc, &box, Varo3BitmapPath(file).c_str(), rop);
}

namespace {
// The box of a text cell and its font: the box's height scaled by the size factor, the
// characters a third as wide as high.
RECT BoxAndFont(const char* face, const RECT& ref, int x, int y, int w, int h, int sizeFactor, LOGFONT* lf) {
  const RECT box = ThousandthBox(ref, x, y, w, h);
  // The size factor counts in tenths of the box height. A box 40 high with factor 8 gives
  // characters 32 high and 32 / 3 = 10 wide.
  const int height = (box.bottom - box.top) * sizeFactor / 10;
  MakeLogFont(lf, face, height, height / 3, 400, 0, 0, 0);
  return box;
}
}  // namespace

void DrawBoxText(HDC dc, const char* face, const RECT& ref, const char* text, int x, int y, int w, int h,
                 int sizeFactor, COLORREF colour, UINT align) {
  LOGFONT lf;
  RECT box = BoxAndFont(face, ref, x, y, w, h, sizeFactor, &lf);
  DrawText2(dc, text, &box, (int)align, 100, 0, colour, &lf, 0, 1);
}

void DrawBoxNumber(HDC dc, const char* face, const RECT& ref, const char* text, int x, int y, int w, int h,
                   int sizeFactor, COLORREF colour, UINT align) {
  LOGFONT lf;
  RECT box = BoxAndFont(face, ref, x, y, w, h, sizeFactor, &lf);
  DrawNumberFit(dc, text, &box, align, colour, &lf);
}

void DrawBoxBitmap(HDC dc, const RECT& ref, const char* file, int x, int y, int w, int h) {
  (void)w;
  DrawVaro3Bitmap(dc, ThousandthSquare(ref, x, y, h), file, SRCCOPY);
}

// Draws straight into the client area, so the picture has to be drawn again whenever the window is
// repainted.
void DrawBoxBitmap(CWnd* wnd, const RECT& ref, const char* file, int x, int y, int w, int h) {
  CClientDC dc(wnd);
  DrawBoxBitmap(dc.GetSafeHdc(), ref, file, x, y, w, h);
}

// Builds the frame from seven pictures; t is the thickness of posts and boards, and each title
// strip is t + g high. With the top at 0, t 10 and g 20, the top board covers 0 to 10, the first
// strip 10 to 40, the second board 40 to 50 and the second strip 50 to 80.
void DrawShelfFrame(HDC dc, const RECT& r, int t, int g) {
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  const RECT boxes[7] = {
      {L, T, L + t, B},                          // left post
      {R - t, T, R, B},                          // right post
      {L, T, R, T + t},                          // top board
      {L, T + 2 * t + g, R, T + 3 * t + g},      // second board
      {L, B - t, R, B},                          // bottom board
      {L + t, T + t, R - t, T + 2 * t + g},      // first title strip
      {L + t, T + 3 * t + g, R - t, T + 4 * t + 2 * g},  // second title strip
  };
  static const char* const kFiles[7] = {"hondana_title1.bmp", "hondana_title1.bmp", "hondana_title2.bmp",
                                        "hondana_title2.bmp", "hondana_title2.bmp", "hondana_title3.bmp",
                                        "hondana_title3.bmp"};
  // Boxes and files are paired by index, so both arrays must keep the same order. The boards come
  // after the posts and cover them where they cross.
  for (int i = 0; i < 7; ++i) DrawVaro3Bitmap(dc, boxes[i], kFiles[i], SRCCOPY);
}

void DrawShelfFrame(CWnd* wnd, const RECT& r, int t, int g) {
  CClientDC dc(wnd);
  DrawShelfFrame(dc.GetSafeHdc(), r, t, g);
}

// The text is cut to the 255 bytes that fit the buffer. If the string is not found, the box
// appears with an empty text.
void ShowResStringError(HWND owner, unsigned stringId) {
  char text[256] = {};
  LoadString(AfxGetInstanceHandle(), stringId, text, sizeof text);
  MessageBox(owner, text, "エラー", MB_OK);
}

