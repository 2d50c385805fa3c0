// The controls of dialogs and windows, addressed by id, with the framework's wrapper
// classes. Texts are Shift-JIS; positions and lengths in texts count bytes.
#pragma once
#include "plat/wnd.h"

// ---- Styles (Windows values) ----------------------------------------------------------------
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_BLACKRECT = 0x4;
inline constexpr DWORD SS_GRAYRECT = 0x5;
inline constexpr DWORD SS_WHITERECT = 0x6;
inline constexpr DWORD SS_BLACKFRAME = 0x7;
inline constexpr DWORD SS_GRAYFRAME = 0x8;
inline constexpr DWORD SS_WHITEFRAME = 0x9;
inline constexpr DWORD SS_SIMPLE = 0xB;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
inline constexpr DWORD SS_BITMAP = 0xE;
inline constexpr DWORD SS_ETCHEDHORZ = 0x10;
inline constexpr DWORD SS_ETCHEDVERT = 0x11;
inline constexpr DWORD SS_ETCHEDFRAME = 0x12;
// The low five bits hold one control type as a number, not as separate flags, so mask first and
// compare: (style & SS_TYPEMASK) == SS_GRAYRECT. Testing a bit misleads: SS_GRAYRECT (0x5) also
// contains the bit of SS_CENTER (0x1), and SS_ETCHEDFRAME (0x12) that of SS_RIGHT (0x2).
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_CENTERIMAGE = 0x200;
inline constexpr DWORD SS_SUNKEN = 0x1000;
// Zero, so left alignment cannot be tested with &; it means that neither ES_CENTER nor ES_RIGHT is
// set. The low style bits depend on the control's class: 0x40 is ES_AUTOVSCROLL for an edit,
// BS_ICON for a button and LBS_HASSTRINGS for a list box.
inline constexpr DWORD ES_LEFT = 0x0;
inline constexpr DWORD ES_CENTER = 0x1;
inline constexpr DWORD ES_RIGHT = 0x2;
inline constexpr DWORD ES_MULTILINE = 0x4;
inline constexpr DWORD ES_UPPERCASE = 0x8;
inline constexpr DWORD ES_LOWERCASE = 0x10;
inline constexpr DWORD ES_PASSWORD = 0x20;
inline constexpr DWORD ES_AUTOVSCROLL = 0x40;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;
inline constexpr DWORD ES_NOHIDESEL = 0x100;
inline constexpr DWORD ES_READONLY = 0x800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
// Button types are numbers in the low four bits: BS_AUTOCHECKBOX (0x3) is a type of its own,
// though it equals BS_DEFPUSHBUTTON | BS_CHECKBOX. Replace the whole field when changing a type;
// or-ing a new one in yields a third type.
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_LEFTTEXT = 0x20;
inline constexpr DWORD BS_TEXT = 0x0;
inline constexpr DWORD BS_ICON = 0x40;
inline constexpr DWORD BS_BITMAP = 0x80;
inline constexpr DWORD BS_LEFT = 0x100;
inline constexpr DWORD BS_RIGHT = 0x200;
// Both alignment bits together, so a test for BS_LEFT or BS_RIGHT must compare the two-bit field
// (style & BS_CENTER), or centred buttons match as well.
inline constexpr DWORD BS_CENTER = 0x300;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr DWORD BS_FLAT = 0x8000;
inline constexpr DWORD LBS_NOTIFY = 0x1;
inline constexpr DWORD LBS_SORT = 0x2;
inline constexpr DWORD LBS_NOREDRAW = 0x4;
inline constexpr DWORD LBS_MULTIPLESEL = 0x8;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x10;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr DWORD LBS_HASSTRINGS = 0x40;
inline constexpr DWORD LBS_USETABSTOPS = 0x80;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100;
inline constexpr DWORD LBS_MULTICOLUMN = 0x200;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x400;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x800;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
inline constexpr DWORD LBS_NOSEL = 0x4000;
// LBS_NOTIFY and LBS_SORT (the 3) plus the window styles WS_BORDER (0x00800000) and WS_VSCROLL
// (0x00200000). A list made with it is therefore sorted, and AddString chooses the position.
inline constexpr DWORD LBS_STANDARD = 0x00A00003;
inline constexpr DWORD CBS_SIMPLE = 0x1;
inline constexpr DWORD CBS_DROPDOWN = 0x2;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so the kind of combo box is found by comparing style & 0x3,
// not by testing one bit.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x40;
inline constexpr DWORD CBS_SORT = 0x100;
inline constexpr DWORD CBS_HASSTRINGS = 0x200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x400;
inline constexpr DWORD SBS_HORZ = 0x0;
inline constexpr DWORD SBS_VERT = 0x1;
inline constexpr DWORD UDS_WRAP = 0x1;
inline constexpr DWORD UDS_SETBUDDYINT = 0x2;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x4;
inline constexpr DWORD UDS_ALIGNLEFT = 0x8;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
inline constexpr DWORD UDS_HORZ = 0x40;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x80;
inline constexpr DWORD PBS_SMOOTH = 0x1;
inline constexpr DWORD PBS_VERTICAL = 0x4;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_CENTER = 0x800;
inline constexpr DWORD DS_3DLOOK = 0x4;
inline constexpr DWORD DS_CONTROL = 0x400;

// ---- Wrapper classes ---------------------------------------------------------------------------
// Each is a CWnd; FromHandle gives the right class for a control of a dialog, so that
// (CEdit*)GetDlgItem(id) works as in the programs.

class CStatic : public CWnd {
 public:
  // Labels that take the default id all share 0xFFFF, so an id lookup cannot tell them apart. Give
  // a distinct id to a label whose text or bitmap changes later.
  BOOL Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id = 0xFFFF);
  HBITMAP SetBitmap(HBITMAP bitmap);            // a bitmap of the drawing layer
  HBITMAP GetBitmap() const;
  void SetBitmapResource(int id);               // a bitmap resource of the program
};

class CButton : public CWnd {
 public:
  BOOL Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id);
  int GetCheck() const;
  // The state is an int, not a BOOL: 0 is unchecked, 1 checked, and three-state buttons also have
  // 2 for indeterminate. Compare GetCheck with the value meant instead of testing it for nonzero.
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  void SetBitmapResource(int id);
  void Click();   // as if the user clicked it
  // Owner-drawn buttons draw here (called from the parent's WM_DRAWITEM default).
  virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}
};

class CEdit : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  // Positions in bytes of the Shift-JIS text.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  // Unpacks start from the low word and end from the high word: 0x00050002 selects from 2 to 5.
  // Neither can exceed 65535 here, so longer texts need the two-int form. An int first argument
  // picks that other overload: SetSel(0, 1) means start 0 and end 1, not a packed 0 with noScroll
  // set.
  void SetSel(DWORD sel, BOOL noScroll = FALSE) { SetSel((int)LOWORD(sel), (int)HIWORD(sel), noScroll); }
  void GetSel(int& start, int& end) const;
  // Two positions share 32 bits, 16 for each. For texts longer than 65535 bytes use the overload
  // with two references.
  DWORD GetSel() const;
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
  void LimitText(int bytes = 0);       // 0: no limit of ours
  // Same limit as LimitText, so 0 lifts it here too. The count is in bytes: a limit of 10 leaves
  // room for five double-byte characters.
  void SetLimitText(UINT bytes) { LimitText((int)bytes); }
  UINT GetLimitText() const;
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  int GetLineCount() const;
  int LineFromChar(int index = -1) const;
};

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);           // -1 clears
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);   // -1: every item
  int GetSelCount() const;
  // out must have room for max ints; GetSelCount gives the size to allocate beforehand.
  int GetSelItems(int max, int* out) const;
  // No buffer size is passed, so the caller must provide GetTextLen(index) + 1 bytes. Three
  // double-byte characters need 6 bytes plus the terminator, 7 in all. The CString overload spares
  // the caller this sizing.
  int GetText(int index, char* buf) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  // In a sorted list the new item need not be the last, so use the returned index, not GetCount()
  // - 1, when attaching data with SetItemData.
  int AddString(const char* text);    // sorted lists insert in order
  int InsertString(int index, const char* text);
  // Later items move down by one. To delete several by index, go from the highest to the lowest:
  // for items 2 and 5 remove 5 first, since removing 2 first turns 5 into 4.
  int DeleteString(UINT index);       // the count left, LB_ERR
  void ResetContent();
  // The search begins with the item after startAfter, so -1 begins at the first item. A prefix is
  // enough for a match here; FindStringExact wants the whole text.
  int FindString(int startAfter, const char* prefix) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* prefix);
  uintptr_t GetItemData(int index) const;
  int SetItemData(int index, uintptr_t data);
  void* GetItemDataPtr(int index) const { return (void*)GetItemData(index); }
  // Stores the pointer as a plain number in the same slot as SetItemData, so an item holds one or
  // the other. The type is lost in the cast and the list cannot delete the object: its owner must
  // free it, before DeleteString or ResetContent drops the last pointer to it.
  int SetItemDataPtr(int index, void* p) { return SetItemData(index, (uintptr_t)p); }
  int GetTopIndex() const;
  int SetTopIndex(int index);
  BOOL SetTabStops(int count, const int* stops);   // dialog units
  // Passes the address of its own parameter, which is gone after the return, so the array form
  // must not keep the pointer beyond the call.
  BOOL SetTabStops(int stop) { return SetTabStops(1, &stop); }
  BOOL SetTabStops() { return SetTabStops(0, nullptr); }
  int Dir(UINT attr, const char* pattern);
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetItemRect(int index, LPRECT r) const;
  // Owner-drawn lists draw here (called from the parent's WM_DRAWITEM default).
  virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT mis) {}
};

// Repeats much of CListBox's interface but does not derive from it, so a combo box must not be
// cast to CListBox*.
class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  // As with CListBox::GetText, buf must hold GetLBTextLen(index) + 1 bytes.
  int GetLBText(int index, char* buf) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int AddString(const char* text);
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindString(int startAfter, const char* prefix) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* prefix);
  uintptr_t GetItemData(int index) const;
  int SetItemData(int index, uintptr_t data);
  void* GetItemDataPtr(int index) const { return (void*)GetItemData(index); }
  int SetItemDataPtr(int index, void* p) { return SetItemData(index, (uintptr_t)p); }
  BOOL LimitText(int bytes);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  int Dir(UINT attr, const char* pattern);
};

class CScrollBar : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  // SB_CTL says that the window is itself the scroll bar, rather than a window with bars along its
  // edges. The leading :: is needed because the member of the same name hides the global function.
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
  void GetScrollRange(int* mn, int* mx) const { ::GetScrollRange(m_hWnd, SB_CTL, mn, mx); }
  void SetScrollRange(int mn, int mx, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, mn, mx, redraw); }
  BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw); }
  // Overwrites info->fMask with mask, so what the caller put there is lost; narrow the query
  // through the argument. SetScrollInfo, in contrast, uses the fMask already in info. info must
  // not be null.
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) { info->fMask = mask; return ::GetScrollInfo(m_hWnd, SB_CTL, info); }
  void EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH) { ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
};

// The up-down control: arrows beside a buddy (an edit); with UDS_SETBUDDYINT the buddy
// shows the position. Each click sends WM_VSCROLL (WM_HSCROLL with UDS_HORZ), code
// SB_THUMBPOSITION and the new position, to the parent.
class CSpinButtonCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  // The arguments are shorts, so limits stop at 32767; a range up to 100000 must go through
  // SetRange32.
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);       // the previous position
  int GetPos() const;        // with a buddy: the buddy's number (the high word is 0)
  int SetPos32(int pos) { return SetPos(pos); }
  // error may be left out, so the implementation has to accept null.
  int GetPos32(BOOL* error = nullptr) const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
};

class CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);
  int GetPos() const;
  // Moves relative to the current position by an amount given in the call, whereas StepIt takes
  // its amount from SetStep.
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
};
