// RZX files inside the library.
#pragma once
#include <cstdint>
#include <memory>

#include "halvoapidb/qorvfiles.h"
#include "plat/riff.h"

namespace qorv {
// Loads and saves RZX drawings through a database handle; LoadRzxFrom takes ownership of an
// already open RIFF file instead of opening one.
int LoadRzxFrom(std::unique_ptr<plat::RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool full);
int LoadRzx(const char* path, QorvDbHandle* h, int32_t* status, bool full);
int SaveRzx(const char* path, QorvDbHandle* h, int32_t* status);
}  // namespace qorv
