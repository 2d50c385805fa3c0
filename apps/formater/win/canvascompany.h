// The own-company and footer settings the canvas shows, read once for a paint instead
// of once for every content that shows them.
#pragma once
#include "formaterview.h"
#include "tirnel3/settings_print.h"

struct CFormaterView::CompanySettings {
  struct Item {
    int x = 0, y = 0, w = 0, h = 0, align = 0, kind = 0, colour = 0;
    char face[64] = "";
    char text[128] = "";
  };
  Item lines[8], logo, footer;
  void Read() {
    auto attr = [](int n, Item* it) {
      GetJishaInfoAttrIni(n, &it->x, &it->y, &it->w, &it->h, &it->align, &it->kind, &it->colour, it->face);
    };
    for (int i = 0; i < 8; ++i) {
      attr(i, &lines[i]);
      GetJishaInfoIni(i, lines[i].text, 1);
    }
    attr(10, &logo);
    GetFooterInfoAttrIni(&footer.x, &footer.y, &footer.w, &footer.h, &footer.align, &footer.kind, &footer.colour,
                         footer.face);
  }
};
