// The modeless unit palette (109): sixteen units of the chosen trade's unit master as
// buttons; a click puts the unit into the view's cell editor and moves the editor on.
#pragma once
#include "plat/dialog.h"

class CVaro4View;

class CTanniPalette : public CDialog {
 public:
  // Creates the modeless dialog at once, owned by the view.
  explicit CTanniPalette(CVaro4View* view);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnDestroy() override;
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override { delete this; }

  void LoadUnits();      // the trade's master into the slots, then the captions
  void ShowCaptions();   // captions of the grid from page

  char units[100][60] = {};
  static const int buttonIds[16];   // by grid row, then column
  int page = 0;                     // master row shown in grid row 0
  CVaro4View* m_pView = nullptr;

 private:
  void PutUnit(const char* text);
};

// Makes the view's unit palette (hidden until the unit column asks for it).
void CreateTanniPalette(CVaro4View* view);
