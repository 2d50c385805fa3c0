// The auxiliary input palettes beside the sheet: remarks (101), labour factors (3437),
// counter (3425), calculator (110) and expense categories (11040); each puts its value into
// the view's cell editor and moves the editor on as the move settings say. Also the modal
// labour-factor change (164).
#pragma once
#include <string>

#include "auxinput.h"
#include "plat/dialog.h"
#include "tirnel3/smallmst.h"

class CVaro4View;

void RegisterAuxPaletteResources();

// Moves the view's editor after an input: the column of code, the row by move (0 same,
// 1 up, 2 down; anything else leaves the editor where it is, uncommitted).
void MoveAfterAuxInput(CVaro4View* view, int code, int move);
// The same with the view's entry of the move table.
void MoveAfterAuxInputEntry(CVaro4View* view, int entry);

// Base of the modeless palettes: created at once, hidden until the view shows it, freed
// when its window goes.
class CAuxPalette : public CDialog {
 public:
  CAuxPalette(UINT templateId, CVaro4View* view, int posKey);
  BOOL OnInitDialog() override;
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }
  CVaro4View* m_pView = nullptr;

 protected:
  virtual void Detach() = 0;   // clears the view's pointer to this palette
  void RestorePosition();
  int m_posKey = 0;   // 0: no stored position
};

class CBikouPalette : public CAuxPalette {
 public:
  explicit CBikouPalette(CVaro4View* view);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnOK() override {}
  void OnCancel() override {}
  void LoadBikouList();
  void ChooseRemark(int index);
  char m_remarks[BIKOU_MAX][BIKOU_SLOT] = {};
  int m_kinds[BIKOU_MAX] = {};
  int m_count = 0;

 protected:
  void Detach() override;
};

class CBukakePalette : public CAuxPalette {
 public:
  explicit CBukakePalette(CVaro4View* view);
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void Detach() override;
  void MoveByColumn();
};

class CCounterPalette : public CAuxPalette {
 public:
  explicit CCounterPalette(CVaro4View* view);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnPaint() override;
  void OnDestroy() override;
  void OnOK() override;
  void OnCancel() override;
  void ShowCount();
  std::string m_count = "0";

 protected:
  void Detach() override;
  void MoveByColumn();
};

class CDenCalPalette : public CAuxPalette {
 public:
  explicit CDenCalPalette(CVaro4View* view);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnPaint() override;
  void OnDestroy() override;
  void OnOK() override;
  void OnCancel() override;
  void ShowDisplay();
  DenCalc m_calc;
  double m_cellValue = 0;   // set by the view before it posts its message

 protected:
  void Detach() override;
  void MoveByColumn();
};

class CKeihiKubunPalette : public CAuxPalette {
 public:
  explicit CKeihiKubunPalette(CVaro4View* view);
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  void Detach() override;
};

// 164 歩掛の変更: m_choice 0-3 in and out.
class CBukakeChgDlg : public CDialog {
 public:
  explicit CBukakeChgDlg(CWnd* parent) : CDialog(164, parent) { RegisterAuxPaletteResources(); }
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_choice = 0;
};

// Makes the view's five palettes (hidden until a column asks for them).
void CreateAuxPalettes(CVaro4View* view);
// The calculator's cell value and digit limit, set before the view's message.
void SetDenCalInput(CDialog* palette, double value, int limit);
