// RZU files inside the library: record sizes and conversions.
#pragma once
#include <cstdint>

#include "halvoapidb/qorvfiles.h"

namespace qorv {
// Bytes of the body of a kind in an RZU record (with the kind word); -1 for kinds not read.
int RzuBodySize(uint16_t kind);
void ElementToRzu(const QorvElement& e, RzuElementRecord& r);
void RzuToElement(const RzuElementRecord& r, QorvElement& e);
}  // namespace qorv
