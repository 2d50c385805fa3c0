// The frame's status bar: a message pane and indicator panes. Indicator ids with the
// framework's values show the keyboard state: ID_INDICATOR_KANA, _CAPS, _NUM, _SCRL.
#pragma once
#include "plat/wnd.h"

enum : UINT { ID_INDICATOR_EXT = 0xE700, ID_INDICATOR_CAPS = 0xE701, ID_INDICATOR_NUM = 0xE702,
              ID_INDICATOR_SCRL = 0xE703, ID_INDICATOR_OVR = 0xE704, ID_INDICATOR_REC = 0xE705,
              ID_INDICATOR_KANA = 0xE706 };
enum : UINT { SBPS_NORMAL = 0, SBPS_NOBORDERS = 0x100, SBPS_POPOUT = 0x200, SBPS_DISABLED = 0x4000000,
              SBPS_STRETCH = 0x8000000 };
// The framework's idle text of the message pane.
enum : UINT { AFX_IDS_IDLEMESSAGE = 0xE001 };

class CStatusBar : public CWnd {
 public:
  CStatusBar();
  ~CStatusBar() override;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | 0x2000, UINT id = 0xE801);
  BOOL SetIndicators(const UINT* ids, int count);   // ID_SEPARATOR (0) is the message pane
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  int GetCount() const;
  // Whether an indicator pane shows its text now (the key is on).
  bool IndicatorOn(int index) const;
  // Refreshes the indicators from the keyboard state.
  void UpdateIndicators();
  void* impl() const { return impl_; }
 private:
  void* impl_ = nullptr;
};
