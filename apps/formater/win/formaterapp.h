// The designer's application object with the edit target, and its document, which holds
// nothing: the layout belongs to the view.
#pragma once
#include "edittarget.h"
#include "plat/app.h"

class CFormaterApp : public CWinApp {
 public:
  CFormaterApp();
  BOOL InitInstance() override;
  // Registers the resources and the document template and opens the frame with its view.
  BOOL OpenDesigner();
  BOOL IsTargetComplete() const { return ::IsTargetComplete(m_target) ? TRUE : FALSE; }
  EditTarget m_target;
};

CFormaterApp* FormaterApp();

class CFormaterDoc : public CDocument {};
