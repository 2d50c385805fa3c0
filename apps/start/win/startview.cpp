#include "startview.h"

#include <cstring>
#include <string>

#include "mainfrm.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "startapp.h"
#include "startdlgs.h"
#include "startids.h"
#include "startpassword.h"
#include "startprograms.h"
#include "startsettings.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "wembly3/wembly3.h"

namespace {

enum { kAnimeTimer = 1 };

// The animation draws straight into the window and plays through the sound player.
class WindowSink : public AnimeSink {
 public:
  explicit WindowSink(CWnd* wnd) : dc_(wnd) {}
  void PlaySound(int number) override { MyPlaySound(StartApp()->m_soundWnd, number); }
  void DrawPicture(const RECT& r, const std::string& file) override {
    DrawBitmapFileInto(dc_.GetSafeHdc(), r, StartPicturePath(file).c_str());
  }
  void Pause(DWORD ms) override { Sleep(ms); }

 private:
  CClientDC dc_;
};

// The same on the device context of a paint.
class PaintSink : public AnimeSink {
 public:
  explicit PaintSink(HDC dc) : dc_(dc) {}
  void PlaySound(int number) override { MyPlaySound(StartApp()->m_soundWnd, number); }
  void DrawPicture(const RECT& r, const std::string& file) override {
    DrawBitmapFileInto(dc_, r, StartPicturePath(file).c_str());
  }
  void Pause(DWORD ms) override { Sleep(ms); }

 private:
  HDC dc_;
};

}  // namespace

std::string StartPicturePath(const std::string& relative) {
  if (plat::FileExists(relative)) return relative;
  const size_t cut = relative.rfind('\\');
  return std::string(GetBmpDrv().c_str()) + (cut == std::string::npos ? relative : relative.substr(cut + 1));
}

bool DrawBitmapFileInto(HDC dc, const RECT& r, const char* path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes) || bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
    return false;
  BITMAPFILEHEADER fh;
  memcpy(&fh, bytes.data(), sizeof fh);
  if (fh.bfType != 0x4D42) return false;
  BITMAPINFOHEADER ih;
  memcpy(&ih, bytes.data() + sizeof fh, sizeof ih);
  if (ih.biSize != sizeof(BITMAPINFOHEADER)) return false;  // core headers are not drawn
  const size_t height = (size_t)(ih.biHeight < 0 ? -ih.biHeight : ih.biHeight);
  const size_t need = (size_t)DibRowBytes(ih.biWidth, ih.biBitCount) * height;
  size_t offset = fh.bfOffBits;
  if (offset == 0 || offset >= bytes.size() || bytes.size() - offset < need) return false;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + sizeof fh);
  SetStretchBltMode(dc, COLORONCOLOR);
  return StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, ih.biWidth,
                       (int)height, bytes.data() + offset, info, DIB_RGB_COLORS, SRCCOPY) > 0;
}

int CStartView::OnCreate(LPCREATESTRUCT cs) {
  anime_.Load();
  digitizer_ = DigitizerFlag();
  PostMessage(WM_COMMAND, IDC_START_RESOLUTION);
  PostMessage(WM_COMMAND, IDC_START_PASWORD);
  if (digitizer_ == 1) PostMessage(WM_COMMAND, IDC_START_DEGIMST);
  SetTimer(kAnimeTimer, (UINT)anime_.Params().period);
  return 0;
}

void CStartView::OnDestroy() {
  KillTimer(kAnimeTimer);
  SetAnimeDispIni(anime_.on());
  CView::OnDestroy();
}

void CStartView::OnSize(UINT type, int cx, int cy) {
  anime_.Resize(cx, cy);
  Default();
}

void CStartView::OnDraw(HDC dc) {
  RECT client;
  GetClientRect(&client);
  const int cx = client.right, cy = client.bottom;
  DrawBitmapFileInto(dc, client, StartPicturePath(StartPictureFile(anime_.on())).c_str());
  if (digitizer_ == 1)
    DrawBitmapFileInto(dc, DigitizerBadgeRect(cx, cy), StartPicturePath("bmp\\startd.bmp").c_str());
  if (anime_.on()) {
    PaintSink sink(dc);
    anime_.DrawFrame(sink);
  }
}

void CStartView::OnTimer(uintptr_t id) {
  if (id != kAnimeTimer) {
    Default();
    return;
  }
  if (anime_.on()) {
    WindowSink sink(this);
    anime_.Tick(sink);
  }
  SetTimer(kAnimeTimer, (UINT)anime_.Params().period);
}

void CStartView::OnRButtonDown(UINT flags, CPoint pt) {
  POINT p = {pt.x, pt.y};
  ClientToScreen(&p);
  CMenu menu;
  if (!menu.LoadMenu(IDR_START_POPUP)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, GetParentFrame());
}

BOOL CStartView::OnCommand(UINT id, UINT code) {
  PlatStartDesk desk(GetParentFrame());
  switch (id) {
    case IDC_START_RESOLUTION: OnResolutionCheck(); return TRUE;
    case IDC_START_PASWORD: OnStartPasword(); return TRUE;
    case IDC_START_DEGIMST: OnDegiMstCheck(); return TRUE;
    case ID_ZUMEN: RunCadProgram(); return TRUE;
    case ID_HELP_MANUAL: OnManual(); return TRUE;
    case ID_LEAVE: OnLeaveSuite(); return TRUE;
    case ID_CANCEL_POPUP: return TRUE;
    case ID_ANIME_SWITCH:
      anime_.Toggle();
      Invalidate(TRUE);
      return TRUE;
    default:
      if (RunStartCommand(id, desk)) return TRUE;
      return CView::OnCommand(id, code);
  }
}

void CStartView::OnManual() { OpenManual(GetKeyState(VK_SHIFT) < 0); }

void CStartView::OnResolutionCheck() {
  if (!ResolutionNoticeDue(GetSystemMetrics(SM_CXSCREEN))) return;
  CKaizoudoDlg dlg(this);
  dlg.DoModal();
}

void CStartView::OnStartPasword() {
  if (!StartPasswordAsked(TheStartSettings().startNumber)) return;
  CPaswordDlg dlg(this);
  if (dlg.DoModal() == IDOK) return;
  PlatStartDesk desk(GetParentFrame());
  CloseCompanions(desk, StartApp()->m_soundWnd);
  desk.EndLauncher();
}

void CStartView::OnDegiMstCheck() {
  if (GetDegiMstIni() == 1) MessageBox(m_hWnd, "Tarnok用ﾏｽﾀ読み込みがされていません。", "確認", MB_OK);
}

void CStartView::OnLeaveSuite() {
  PlatStartDesk desk(GetParentFrame());
  CloseCompanions(desk, StartApp()->m_soundWnd);
  desk.EndLauncher();
}
