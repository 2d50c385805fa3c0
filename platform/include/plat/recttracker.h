// A rectangle the user moves and resizes with the mouse: its frame and eight square
// handles (inside or outside the rectangle), the handle under a point, the sizing cursor
// of that handle, and the drag itself, either run here until the button goes up (Track,
// TrackRubberBand) or fed step by step by a window that follows the mouse in its own
// handlers (BeginDrag, DragTo, EndDrag). Coordinates are client coordinates of the
// window the rectangle lies in.
#pragma once
#include "plat/wintypes.h"

typedef struct PlatDC* HDC;

class CRectTracker {
 public:
  // What lies under a point: a handle, the rectangle itself or nothing.
  enum TrackerHit {
    hitNothing = -1, hitTopLeft = 0, hitTopRight = 1, hitBottomRight = 2, hitBottomLeft = 3,
    hitTop = 4, hitRight = 5, hitBottom = 6, hitLeft = 7, hitMiddle = 8,
  };
  enum StyleFlags { resizeInside = 1, resizeOutside = 2 };

  CRectTracker() = default;
  CRectTracker(const RECT& rect, UINT style, int handleSize = 8);
  virtual ~CRectTracker() = default;

  RECT m_rect{0, 0, 0, 0};
  UINT m_nStyle = resizeInside;
  int m_nHandleSize = 8;   // pixels

  int HitTest(POINT pt) const;
  // The square of handle 0..7 (TrackerHit order).
  void GetHandleRect(int handle, RECT* r) const;
  // The frame (no fill) and the handles, black.
  void Draw(HDC dc) const;
  // Sets the sizing cursor of what lies under the client point; FALSE (cursor untouched)
  // when nothing does.
  BOOL SetCursor(POINT clientPt) const;

  // Moves or resizes from pt (what HitTest finds there) with the mouse captured until the
  // left button goes up; Escape, the right button or a lost capture put the rectangle
  // back. TRUE when the rectangle changed.
  BOOL Track(HWND wnd, POINT pt);
  // A new rectangle from pt to where the button goes up, normalised; TRUE when it is not
  // empty.
  BOOL TrackRubberBand(HWND wnd, POINT pt);

  // The same drag step by step. hit is what HitTest found at pt; hitNothing starts a
  // rubber band at pt. DragTo follows the mouse; EndDrag ends at pt (or, cancelled,
  // puts the rectangle back) and answers whether the rectangle changed.
  void BeginDrag(int hit, POINT pt);
  void DragTo(POINT pt);
  BOOL EndDrag(POINT pt, bool cancel = false);
  bool IsDragging() const { return dragging_; }
  int DragHit() const { return hit_; }

 protected:
  // Called at every step with the rectangle the mouse asks for (normalised), before it is
  // taken: an owner constrains it here, for example to keep its proportions.
  virtual void AdjustRect(int hit, RECT* r);
  // Called when the rectangle changed during a drag; by default the old and the new
  // rectangle of the tracking window are repainted at once.
  virtual void OnChangedRect(const RECT& old);

 private:
  BOOL RunDrag(HWND wnd, int hit, POINT pt);
  void Repaint(const RECT& r) const;
  bool dragging_ = false;
  int hit_ = hitNothing;
  POINT start_{0, 0};
  RECT orig_{0, 0, 0, 0};
  HWND wnd_ = nullptr;   // the window of a running Track
};
