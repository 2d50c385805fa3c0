// RZ2 files inside the library.
#pragma once
#include <cstdint>
#include <memory>

#include "halvoapidb/qorvoldfiles.h"
#include "plat/riff.h"

namespace qorv {
// Source comes first and the caller's existing destination second in all six converters, which
// return nothing to signal failure.
void InfoToRz2(const QorvDbInfo& src, Rz2HeadRecord& r, QorvDbHandle* h);
void Rz2ToInfo(const Rz2HeadRecord& r, QorvDbInfo& d, QorvDbHandle* h);
void TransformToRz2(const QorvTransform& t, Rz2Transform& r);
void Rz2ToTransform(const Rz2Transform& r, QorvTransform& t);
void PageToRz2(const QorvPageRec& p, Rz2PageRecord& r, QorvDbHandle* h);
void Rz2ToPage(const Rz2PageRecord& r, QorvPageRec& p, QorvDbHandle* h);
// Taking f by value moves ownership in: a caller's std::move leaves its pointer null, even if
// loading fails.
int LoadRz2From(std::unique_ptr<plat::RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool full,
                bool anyVersion);
}  // namespace qorv
