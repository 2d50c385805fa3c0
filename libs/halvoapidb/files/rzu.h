// RZU files inside the library: record sizes and conversions.
#pragma once
#include <cstdint>
#include <memory>

#include "plat/riff.h"

#include "halvoapidb/qorvfiles.h"

namespace qorv {
// Bytes of the body of a kind in an RZU record (with the kind word); -1 for kinds not read.
int RzuBodySize(uint16_t kind);
void ElementToRzu(const QorvElement& e, RzuElementRecord& r);
void RzuToElement(const RzuElementRecord& r, QorvElement& e);
// The loaders on an open file (path: what the head's path field receives).
int LoadRzuFrom(std::unique_ptr<plat::RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool full,
                bool anyVersion);
int SaveRzu(const char* path, QorvDbHandle* h, int32_t* status);
}  // namespace qorv
