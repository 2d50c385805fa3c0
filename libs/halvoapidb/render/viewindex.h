// The view index of the renderer (see model/viewindex.h).
#pragma once
#include <cstddef>
#include <vector>

#include "halvoapidb/qorvdb.h"

struct QorvRenderState;

namespace qorv::render {

// The elements of the drawing's list that the view of the draw under way may show (a
// paint of the whole list), in the order of the list, and how many plain elements within
// the record's height range were left out. False when the view visits every element.
bool ViewCandidates(QorvRenderState& rs, std::vector<QorvElemNode*>& nodes, size_t* skippedInRange);
// The elements of the drawing's list whose extent may meet the box (left, top, right,
// bottom): plain elements that do, and every other element, in the order of the list.
// False when the walk has to go over every element.
bool ElementsMeeting(QorvDbHandle* h, const QorvRect& box, std::vector<QorvElemNode*>& nodes);
// Views and walks visit every element while the index is off (it is on from the start).
void SetViewIndexOn(bool on);

}  // namespace qorv::render
