// The view index of the renderer (see model/viewindex.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "model/viewindex.h"

struct QorvRenderState;
namespace qorv {
struct Store;
}

namespace qorv::render {

// The elements of the drawing's list that the view of the draw under way may show (a
// paint of the whole list), in the order of the list, and how many plain elements within
// the record's height range were left out. False when the view visits every element.
bool ViewCandidates(QorvRenderState& rs, std::vector<QorvElemNode*>& nodes, size_t* skippedInRange);
// The elements of the drawing's list whose extent may meet the box (left, top, right,
// bottom): plain elements that do, and every other element, in the order of the list.
// False when the walk has to go over every element.
bool ElementsMeeting(QorvDbHandle* h, const QorvRect& box, std::vector<QorvElemNode*>& nodes);
// What QorvDrawPre works out for the drawing's list, from an index made earlier and still
// up to date: the number of plain elements and the lowest and highest of their heights
// widened to take in 0 (heights that are not numbers left out), and the other elements of
// the list in their order, which the caller counts itself. False when there is no such
// index (a walk costs less than making one).
bool IndexedSummary(QorvDbHandle* h, size_t* plainCount, double* lo, double* hi, std::vector<QorvElemNode*>& others);
// The walk of QorvDrawPre over the drawing's list when no index serves: besides the count
// and height range the caller works out, it takes what a view needs to know whether it
// takes in every plain element, and keeps both for the draws that follow while the
// drawing stays as it is.
class ListSurvey {
 public:
  // Each element of the list in its order.
  void Take(const QorvElemNode* n);
  // The walk went over the whole list and found elements and the height range lo to hi.
  void Keep(QorvDbHandle* h, int32_t elements, double lo, double hi) const;

 private:
  ViewIndex::Survey found_;
};
// The element count and height range the last walk kept, when the drawing is as it was.
bool KeptSurvey(QorvDbHandle* h, int32_t* elements, double* lo, double* hi);
// The drawing before a change of its elements, and the index brought up to date after an
// element was appended to the list, changed or deleted from it (an index that was not up
// to date before the change is made again when next asked).
using IndexMark = qorv::DrawingMark;
IndexMark MarkOf(const QorvDbHandle* h, const qorv::Store* s);
void IndexAppended(QorvDbHandle* h, qorv::Store* s, QorvElemNode* n, const IndexMark& before);
void IndexChanged(QorvDbHandle* h, qorv::Store* s, QorvElemNode* n, const IndexMark& before);
void IndexDeleted(QorvDbHandle* h, qorv::Store* s, const QorvElemNode* n, const IndexMark& before);
// Views and walks visit every element while the index is off (it is on from the start).
void SetViewIndexOn(bool on);

}  // namespace qorv::render
