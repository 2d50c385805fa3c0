// The digitizer's three monitor windows: the panel monitor (3438) that shows and keeps the
// panel's state, and the length (10004) and area (10005) monitors that show the running
// values and draw the measured points. The engine reaches them only by command codes
// (degi_engine.h).
#pragma once
#include <string>

#include "degi_engine.h"
#include "plat/dialog.h"
#include "plat/gdi.h"

class CDegiMonitorBase : public CDialog {
 public:
  CDegiMonitorBase(HWND view, LPARAM data) : m_view(view), m_data(data) {}
  ~CDegiMonitorBase() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  // The fixed sheet's colours (black on white without it) and brushes.
  void LoadLook();
  // Checks a number field after a change: wrong input is told and cut to its digits.
  void NumberCheck(int id);
  // Places this window below the panel monitor when that exists.
  void HangBelowPanel();
  // The standard controls take their colours from the sheet: the colour pair of a control
  // asking with msg, or -1 for the control's own colours.
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  virtual int ControlColourPair(int id, UINT msg);

  HWND m_view = nullptr;
  LPARAM m_data = 0;
  DegiSheetLook m_look;
  int m_lookRead = 0;
  HBRUSH m_brush[18] = {};
  int m_checking = 0;
  int m_drawState = 0;
};

class CPavrelMonitor : public CDegiMonitorBase {
 public:
  CPavrelMonitor(HWND view, LPARAM data);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnPaint() override;
  void OnMove(int x, int y) override;
  void OnTimer(uintptr_t id) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void FollowMe();   // the length and area monitors hang below this window
  void PaintCell(HDC dc, int id);
  void RepaintCell(int id);
  void Reset();
  bool CellRect(int id, RECT* r) const;
  int ControlColourPair(int id, UINT msg) override;

  std::string m_code, m_n1, m_n2, m_n3, m_cellCode;
  int m_page = 1, m_mode = 0;
  std::string m_pageName, m_name, m_size, m_points = "0", m_message;
};

class CDegiLengthMonitor : public CDegiMonitorBase {
 public:
  CDegiLengthMonitor(HWND view, LPARAM data);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnPaint() override;
  void PostNcDestroy() override;
  void AddMultiplierDigit(int d);
  int ControlColourPair(int id, UINT msg) override;
};

class CDegiAreaMonitor : public CDegiMonitorBase {
 public:
  CDegiAreaMonitor(HWND view, LPARAM data);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnPaint() override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void Recalc();
  void Reset();
};

// The measured points drawn into a w x h area at (left, top): the length monitor's trace
// (area false) or the area monitor's polygon, in the given drawing state.
void DegiDrawTrace(HDC dc, int left, int top, int w, int h, int state, bool area);
// The client rectangle of a monitor's drawing area (control 1314).
RECT DegiTraceRect(CDialog* monitor);
