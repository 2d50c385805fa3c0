// Fonts of controls: a window's text is shown in a font of the drawing layer.
#include <QFont>
#include <QWidget>
#include <cstdlib>

#include "internal.h"
#include "plat/app.h"
#include "plat/gdi.h"
#include "plat/winfont.h"

namespace plat {
bool SetWindowFont(HWND hwnd, HFONT font) {
  gui::Win* w = gui::Find(hwnd);
  if (!w || !w->client || !font) return false;
  LOGFONTA lf{};
  if (!GetObject(font, sizeof lf, &lf)) return false;
  QFont f(QString::fromStdString(ResolvedFontFamily(lf.lfFaceName)));
  if (lf.lfHeight != 0) f.setPixelSize(std::abs((int)lf.lfHeight));
  f.setBold(lf.lfWeight >= 600);
  w->client->setFont(f);
  // Controls the suite paints itself keep their picture until it is painted again: the
  // text is shown in its new font at once, as WM_SETFONT with a redraw does.
  w->erase = true;
  Invalidate(w, QRegion(ClientRect(w)));
  return true;
}
}  // namespace plat
