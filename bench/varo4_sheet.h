// A new estimate view of 1920 x 1080 on the level-1 sheet of the benches' estimate.
#pragma once
#include "opensettings.h"
#include "varo4doc.h"
#include "varo4view.h"
#include "varo4_estimate.h"

// A document with the level-1 sheet of "A0001" loaded and a view without a window on it,
// laid out as a client area of 1920 x 1080 in the given screen layout. The document and the
// view read their settings as the program's new window does.
struct BenchSheet {
  struct Opening : CEstimateOpenSettings {
    Opening() { Begin(); }
  } opening;
  CVaro4Doc doc;
  CVaro4View* view;
  explicit BenchSheet(int layout) {
    view = new CVaro4View;
    opening.End();
    view->m_pDocument = &doc;
    doc.m_fileName = "A0001";
    doc.m_level = 1;
    doc.LoadSheets(nullptr);
    view->m_editRowsMode = 2;
    view->m_lowerPane = 0;
    view->m_screenLayout = layout;
    view->m_clientW = 1920;
    view->m_clientH = 1080;
    view->RecalcLayout();
  }
  ~BenchSheet() {
    view->m_pDocument = nullptr;
    delete view;
  }
  BenchSheet(const BenchSheet&) = delete;
  BenchSheet& operator=(const BenchSheet&) = delete;
};
