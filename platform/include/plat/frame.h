// The framework's frame window: a top-level window with a menu, control bars (toolbar,
// status bar) and the view as its client. Closing the main frame ends the program.
#pragma once
#include "plat/doc.h"
#include "plat/menu.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"
#include "plat/view.h"

inline constexpr DWORD FWS_ADDTOTITLE = 0x8000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x4000;
enum : UINT { AFX_IDW_PANE_FIRST = 0xE900 };

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;
  // Creates the frame from resources: menu, accelerators and title (string) of id.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr);
  BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = RECT{0, 0, 0, 0}, CWnd* parent = nullptr, const char* menuName = nullptr);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override { return TRUE; }
  int OnCreate(LPCREATESTRUCT cs) override;   // makes the template's view
  void OnClose() override;   // asks the document, then destroys the frame
  void PostNcDestroy() override;   // frames live on the heap: the window going deletes the object
  BOOL OnCmdMsg(UINT id, UINT code) override;
  BOOL OnUpdateCmdMsg(CCmdUI* ui) override;

  CView* GetActiveView() const { return activeView_; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  CDocument* GetActiveDocument() const;
  // Shows text in the status bar's message pane (nullptr: the idle text).
  void SetMessageText(const char* text);
  void SetMessageText(UINT stringId);
  CWnd* GetMessageBar() const;
  void EnableDocking(DWORD) {}
  void DockControlBar(CWnd*, UINT = 0, LPCRECT = nullptr) {}
  void RecalcLayout(BOOL notify = TRUE);
  void ShowControlBar(CWnd* bar, BOOL show, BOOL delay);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  void SetTitle(const char* title) { title_ = title ? title : ""; }
  const CString& GetTitle() const { return title_; }
  BOOL LoadAccelTable(UINT id);
  // The frame's own menu object (SetMenu / LoadFrame).
  CMenu* GetFrameMenu() const;
  // Window placement: show state and the normal rectangle.
  void ActivateFrame(int cmdShow = -1);
  int m_nIdleFlags = 0;
  CView* m_pViewActive = nullptr;
  DWORD m_frameStyle = 0;
 protected:
  friend class CDocTemplate;
  friend struct PlatFrameAccess;
  CView* activeView_ = nullptr;
  CString title_;
  UINT resourceId_ = 0;
  void* impl_ = nullptr;
};
