// The frame's toolbar: bitmap buttons from a toolbar resource (plat/resources.h), pressed
// state set from code, buttons added and deleted at run time, tool tips from the
// commands' string resources (the text after "\n").
#pragma once
#include "plat/wnd.h"

enum : BYTE { TBSTATE_CHECKED = 0x1, TBSTATE_PRESSED = 0x2, TBSTATE_ENABLED = 0x4,
              TBSTATE_HIDDEN = 0x8, TBSTATE_INDETERMINATE = 0x10, TBSTATE_WRAP = 0x20 };
enum : BYTE { TBSTYLE_BUTTON = 0x0, TBSTYLE_SEP = 0x1, TBSTYLE_CHECK = 0x2, TBSTYLE_GROUP = 0x4,
              TBSTYLE_CHECKGROUP = 0x6 };
inline constexpr DWORD TBSTYLE_FLAT = 0x800;
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x100;
inline constexpr DWORD CBRS_TOP = 0x1000;
inline constexpr DWORD CBRS_BOTTOM = 0x2000;
// Docked at the frame's left or right edge, its buttons in a column.
inline constexpr DWORD CBRS_LEFT = 0x4000;
inline constexpr DWORD CBRS_RIGHT = 0x8000;
inline constexpr DWORD CBRS_TOOLTIPS = 0x10;
inline constexpr DWORD CBRS_FLYBY = 0x20;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x40;
inline constexpr DWORD CBRS_GRIPPER = 0x400000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
enum : UINT { AFX_IDW_TOOLBAR = 0xE800, AFX_IDW_STATUS_BAR = 0xE801 };

struct TBBUTTON {
  int iBitmap;      // image index (AddBitmap), or the separator's width
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  uintptr_t dwData;
  intptr_t iString;
};

class CToolBar;
// The toolbar's buttons, by index or command id.
class CToolBarCtrl {
 public:
  BOOL PressButton(int id, BOOL press = TRUE);
  BOOL IsButtonPressed(int id) const;
  BOOL CheckButton(int id, BOOL check = TRUE);
  BOOL IsButtonChecked(int id) const;
  BOOL EnableButton(int id, BOOL enable = TRUE);
  BOOL IsButtonEnabled(int id) const;
  BOOL HideButton(int id, BOOL hide = TRUE);
  BOOL IsButtonHidden(int id) const;
  int GetState(int id) const;                 // TBSTATE_ bits, -1 when absent
  BOOL SetState(int id, UINT state);
  // Adds count images from bitmap resource bitmapId; returns the first new image's index.
  int AddBitmap(int count, UINT bitmapId);
  BOOL AddButtons(int count, const TBBUTTON* buttons);
  BOOL InsertButton(int index, const TBBUTTON* button);
  BOOL DeleteButton(int index);
  int GetButtonCount() const;
  BOOL GetButton(int index, TBBUTTON* out) const;
  int CommandToIndex(UINT id) const;
  BOOL GetItemRect(int index, LPRECT r) const;
 private:
  friend class CToolBar;
  CToolBar* bar_ = nullptr;
};

class CToolBar : public CWnd {
 public:
  CToolBar();
  ~CToolBar() override;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                RECT borders = {0, 0, 0, 0}, UINT id = AFX_IDW_TOOLBAR) { return Create(parent, style, id); }
  BOOL LoadToolBar(UINT resourceId);
  BOOL SetButtons(const UINT* ids, int count);   // images in order, 0 a separator
  CToolBarCtrl& GetToolBarCtrl() { return ctrl_; }
  int CommandToIndex(UINT id) const { return ctrl_.CommandToIndex(id); }
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT r) const { ctrl_.GetItemRect(index, r); }
  void SetButtonStyle(int index, UINT style);
  UINT GetButtonStyle(int index) const;
  void SetBarStyle(DWORD style) { barStyle_ = style; }
  DWORD GetBarStyle() const { return barStyle_; }
  void EnableDocking(DWORD) {}
  // Lets the user drag the bar to another edge of the frame or off it as a floating bar.
  void SetMovable(BOOL movable);
  int GetCount() const { return ctrl_.GetButtonCount(); }
  // Asks the owner's OnUpdateCommand for every button (done when the thread is idle).
  void UpdateButtons();
  void* impl() const { return impl_; }
 private:
  friend class CToolBarCtrl;
  CToolBarCtrl ctrl_;
  DWORD barStyle_ = 0;
  void* impl_ = nullptr;
};
