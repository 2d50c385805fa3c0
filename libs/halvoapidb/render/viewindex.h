// The view index of the renderer (see model/viewindex.h).
#pragma once
#include <cstddef>
#include <vector>

#include "render/render.h"

namespace qorv::render {

// The elements of the drawing's list that the view of the draw under way may show (a
// paint of the whole list), in the order of the list, and how many plain elements within
// the record's height range were left out. False when the view visits every element.
bool ViewCandidates(QorvRenderState& rs, std::vector<QorvElemNode*>& nodes, size_t* skippedInRange);
// Views visit every element while the index is off (the index is on from the start).
void SetViewIndexOn(bool on);

}  // namespace qorv::render
