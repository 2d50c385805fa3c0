// The wait cursor for the length of a scope.
#pragma once
#include "plat/cursor.h"

class CFormaterWaitCursor {
 public:
  CFormaterWaitCursor() : old_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~CFormaterWaitCursor() { SetCursor(old_); }
  CFormaterWaitCursor(const CFormaterWaitCursor&) = delete;
  CFormaterWaitCursor& operator=(const CFormaterWaitCursor&) = delete;

 private:
  HCURSOR old_;
};
