// VOD and FDAF files inside the library: record conversions and the loaders on an open file.
#pragma once
#include <cstdint>
#include <memory>

#include "halvoapidb/qorvoldfiles.h"
#include "plat/riff.h"

namespace qorv {
double DirectionAngle(double c, double s);
void RzuToVod(const RzuElementRecord& r, VodElementRecord& out);
void VodToElement(const VodElementRecord& rec, QorvElement& el);
void VodToCompact(const VodElementRecord& rec, VodCompactLine& c);
void VodToCompact(const VodElementRecord& rec, VodCompactCircle& c);
void VodToCompact(const VodElementRecord& rec, VodCompactArc& c);
void CompactToVod(const VodCompactLine& c, VodElementRecord& rec);
void CompactToVod(const VodCompactCircle& c, VodElementRecord& rec);
void CompactToVod(const VodCompactArc& c, VodElementRecord& rec);

// fdaf: the form "FDAF" (else "VOD "); full: head, figure definitions and elements (else the
// preview and the head). status: in, the options of the whole-file readers.
int LoadVodFrom(std::unique_ptr<plat::RiffFile> f, const char* path, QorvDbHandle* h, int32_t* status, bool fdaf,
                bool full);
// The older CAD files.
OldCadPaper OldCadPaperTable(int code);
int ConvertOldCadText(const char* src, int n, char* dst);
}  // namespace qorv
