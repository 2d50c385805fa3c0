// The library-wide state of the element searches (one per library copy) and the steps
// that window selection and the snaps share.
#pragma once
#include "halvoapidb/qorvsearch.h"
#include "model/library.h"
#include "model/members.h"

namespace qorv {

struct SearchState {
  QorvSearchFilter filter{};
  int pageDet = 0;        // non-zero: the handle's searchable-page set is not consulted
  int groupFind = 0;      // members of groups classified and marked one by one
  int colourZeroPoints = 0;
  int lockMode = 0;       // 1: window selections skip elements on locked layers
  int32_t viewPageMode = 0;
  QorvDbHandle* handle = nullptr;  // the drawing of the running (or last) selection
  QorvDbInfo* header = nullptr;    // its header, looked up once per call
  bool noRect = false;
  int inGroup = 0;        // depth of group classification
  bool filterOff = false; // snaps of a second drawing: no page and layer test
};

SearchState& Search();

// The drawing a view record names (the reference the caller registered for its handle).
QorvDbHandle* ViewDrawing(const QorvDrawParam* view);

// Makes h the drawing of the searches that follow (its header looked up once).
void UseDrawing(QorvDbHandle* h);

// The page and layer search test of a record with the current view page mode and drawing.
int FindableNow(const QorvElement& rec);

// Classifies one element (node n of the current drawing, its record in drawing
// coordinates) against w. Returns -1 when the element is not taken at all (filter or kind
// bit), else the pass value with *result set.
int ClassifyInWindow(QorvElemNode* n, const QorvElement& rec, const QorvRect& w, int* result);

// Walks the members of a group head: f(member node) for every member, those of nested
// groups included.
template <class F>
void ForEachMember(Store* s, const QorvElemNode* head, F f) {
  WalkMembers(s, head, [&](QorvElemNode* m) { f(m); });
}

// The page-detection flag forced on for one call and put back on every path.
class PageDetForced {
 public:
  PageDetForced() : saved_(Search().pageDet) { Search().pageDet = 1; }
  ~PageDetForced() { Search().pageDet = saved_; }
  PageDetForced(const PageDetForced&) = delete;
  PageDetForced& operator=(const PageDetForced&) = delete;

 private:
  int saved_;
};

}  // namespace qorv

namespace qorv {
// Window selection in h with the view's page mode (rect none: every element the filters
// take); the caller's rectangle is normalised in place. A mark holding at least one
// element, or none.
QorvMark* WindowSelection(QorvRect* rect, QorvDbHandle* h, const QorvDrawParam* view);
}  // namespace qorv
