// The framework's document: the program's data, shown by its views.
#pragma once
#include <vector>
#include "plat/wnd.h"

// Keeps raw pointers to its views beside a title, a path and a modified flag, and passes a change
// on through UpdateAllViews, which skips the view that made it. The virtual methods are where a
// derived class adds its own data handling.
class CView;
class CDocTemplate;

class CDocument {
 public:
  CDocument() = default;
  virtual ~CDocument();
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  virtual BOOL OnNewDocument();                    // DeleteContents; TRUE
  virtual BOOL OnOpenDocument(const char* path);   // DeleteContents; TRUE
  // Writes nothing itself: an override stores the data, then can call this to clear the modified
  // flag.
  virtual BOOL OnSaveDocument(const char* path) { SetModifiedFlag(FALSE); return TRUE; }
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  // TRUE lets a close go on without looking at modified_; CanCloseFrame follows an override of
  // this.
  virtual BOOL SaveModified() { return TRUE; }
  virtual BOOL CanCloseFrame(class CFrameWnd* frame) { return SaveModified(); }
  virtual BOOL OnCommand(UINT id, UINT code) { return FALSE; }
  virtual BOOL OnUpdateCommand(CCmdUI* ui) { return FALSE; }

  void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified != 0; }
  BOOL IsModified() const { return modified_; }
  void SetTitle(const char* title);
  const CString& GetTitle() const { return title_; }
  void SetPathName(const char* path, BOOL addToMru = TRUE) { path_ = path ? path : ""; }
  const CString& GetPathName() const { return path_; }
  CDocTemplate* GetDocTemplate() const { return template_; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  // Calls OnUpdate of every view but sender.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, void* hintObject = nullptr);
  const std::vector<CView*>& Views() const { return views_; }
  // MFC-style iteration: a position is the index plus one, 0 ends.
  intptr_t GetFirstViewPosition() const { return views_.empty() ? 0 : 1; }
  // Advances pos through the reference: with two views it runs 1, 2, then 0, so callers loop while
  // it is nonzero.
  CView* GetNextView(intptr_t& pos) const;

 private:
  friend class CDocTemplate;
  std::vector<CView*> views_;
  CString title_, path_;
  bool modified_ = false;
  CDocTemplate* template_ = nullptr;
};
