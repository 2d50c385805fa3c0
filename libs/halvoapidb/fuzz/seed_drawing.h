// The drawing the file fuzz targets save as their seed: a line with a tag and a tag text,
// a group holding a line, and a figure definition with a line and a reference to it.
#pragma once
#include "halvoapidb/qorvdb.h"

inline void FillSeedDrawing(QorvDbHandle* h) {
  QorvElement line{};
  qorv_rec::SetKind(line, QORV_LINE);
  qorv_rec::SetF64(line, QE_X2, 10);
  QorvElemNode* l = QorvAppendElement(&line, h);
  QorvSetTag(l, 8, 3);
  QorvSetTagString(l, "tag");
  QorvElement group{};
  qorv_rec::SetKind(group, QORV_GROUP);
  QorvAppendMemberElement(&line, QorvAppendElement(&group, h), h);
  QorvElement def{};
  qorv_rec::SetKind(def, QORV_FIGDEF);
  QorvElemNode* d = QorvCreateFgroupHead(&def, h);
  QorvAppendMemberElement(&line, d, h);
  QorvElement ref{};
  qorv_rec::SetKind(ref, QORV_FIGREF);
  qorv_rec::SetF64(ref, QE_FIG_SCALE, 1);
  QorvAppendFgroup(d, &ref, h);
}
