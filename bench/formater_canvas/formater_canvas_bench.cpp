// The designer's canvas with a full layout: 200 contents of every kind (20 of them
// pictures read from the layout folder) and a statement table of 50 rows, on a paper
// fitted into 1920 x 1080. Measured: a full repaint, and the repaint a tracked move of
// one content asks for (its old and new widened rectangles), at zoom 1 and 2.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "canvasedit.h"
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "uldratest/testsupport.h"
#include "tirnel3/startup.h"

CFormaterApp theApp;

namespace {

// A 64 x 48 picture of 24-bit colour as a Windows bitmap file.
std::string Bitmap() {
  const int w = 64, h = 48, row = w * 3, size = 54 + row * h;
  std::string b(54, '\0');
  auto put = [&](int at, unsigned v, int n) {
    for (int k = 0; k < n; ++k) b[(size_t)(at + k)] = (char)((v >> (8 * k)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, w, 4);
  put(22, h, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      b.push_back((char)(x * 4));
      b.push_back((char)(y * 5));
      b.push_back((char)128);
    }
  return b;
}

struct Canvas {
  plat::test::TempSuite suite;
  CFormaterView* view = nullptr;
  Canvas() {
    SetCwd();
    SetSystemDrv("C:\\");
    plat::MakeDirs(GetLayoutDrv().c_str());
    plat::WriteWholeFile(std::string(GetLayoutDrv().c_str()) + "pic.bmp", Bitmap());
    EditTarget& t = theApp.m_target;
    t.orientCmd = ID_ORIENT_YOKO;
    t.pageCmd = ID_PAGE_KAGAMI;
    t.docRadio = IDC_DOC_MITSU;
    t.typeRadio = IDC_RADIO_1105;
    t.showFrames = 1;
    view = new CFormaterView;
    view->CalcPaperRect(1920, 1080);
    LayoutModel& m = view->Model();
    static const char* const kKeys[] = {"STATIC", "STATIC3", "STATICTAX", "@DATE", "@NO", "@KINGAKU1", "@TAX",
                                        "@TORIHIKISAKI", "@BUSHO", "@KOUJIMEI", "@KENMEI", "@BIKOU", "@PAGE",
                                        "@MAIL", "@ADD1", "@TELFAX", "@ADD2", "@ADD3", "@FOOTER", "LINE1",
                                        "LINE2", "RECT", "@MEMO"};
    const int kinds = (int)(sizeof kKeys / sizeof kKeys[0]);
    int tool = 0;
    for (int i = 0; i < LYT_MAX_CONTENTS; ++i) {
      LytContent& c = m.contents[i];
      const char* key = i == 0 ? "@SHEET" : (i % 10 == 5 ? "PICT" : kKeys[tool++ % kinds]);
      MakeNewContent(&c, key, "御見積金額", m, m.paperLeft + (i % 10) * 90, m.paperTop + 20 + (i / 10) * 44);
      c.width = 9;
      c.height = 3.8;
      if (i == 5 || i % 10 == 5) c.text = "pic.bmp";
      if (std::string(key) == "@KINGAKU1" || std::string(key) == "@TAX") c.option = 201;
    }
    m.contents[0].x = 2;
    m.contents[0].y = 2;
    m.contents[0].width = 96;
    m.contents[0].height = 96;
    MakeNewSheet(&m.sheet, m.contents[0], false);
    m.sheet.rows = 50;
    m.count = LYT_MAX_CONTENTS;
    m.UpdateAllScreenRects();
    m.current = 57;
    view->PlaceTracker();
  }
};

Canvas& TheCanvas() {
  static Canvas* c = new Canvas;  // lives to the end, as the view of a program does
  return *c;
}

void Zoom(CFormaterView* v, int zoom) {
  v->m_zoom = zoom;
  v->m_zoomX = zoom == 2 ? 400 : 0;
  v->m_zoomY = zoom == 2 ? 200 : 0;
  v->PlaceTracker();
}

void BM_FullRepaint(benchmark::State& state) {
  Canvas& c = TheCanvas();
  Zoom(c.view, (int)state.range(0));
  HDC dc = plat::CreateImageDC(1920, 1080);
  for (auto _ : state) {
    RECT all{0, 0, 1920, 1080};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    c.view->PaintCanvas(dc);
  }
  DeleteDC(dc);
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A move of one content by 12 pixels: the paint of its old and new widened rectangles,
// clipped to them as the window's update region clips it.
void BM_TrackedMoveRepaint(benchmark::State& state) {
  Canvas& c = TheCanvas();
  Zoom(c.view, (int)state.range(0));
  HDC dc = plat::CreateImageDC(1920, 1080);
  LayoutModel& m = c.view->Model();
  const int i = 57;
  int step = 12;
  for (auto _ : state) {
    const RECT before = c.view->ShownRect(i);
    MoveMarked(m, 0, step, nullptr);
    step = -step;
    const RECT after = c.view->ShownRect(i);
    RECT rects[2] = {before, after};
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (RECT r : rects) {
      ToBigRect(&r);
      HRGN one = CreateRectRgnIndirect(&r);
      CombineRgn(region, region, one, RGN_OR);
      DeleteObject(one);
    }
    const int save = SaveDC(dc);
    SelectClipRgn(dc, region);
    c.view->PlaceTracker();
    c.view->PaintCanvas(dc);
    RestoreDC(dc, save);
    DeleteObject(region);
  }
  DeleteDC(dc);
}
BENCHMARK(BM_TrackedMoveRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
