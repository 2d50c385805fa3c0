// Inside the drawing-file part of the library: shared reads, writes and text cuts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "halvoapidb/qorvfiles.h"
#include "plat/riff.h"

namespace qorv {

// The chunks the drawing forms share: preview, head, figure definitions, elements, raster.
inline constexpr uint32_t kBmp = plat::RiffFourCC('b', 'm', 'p', ' ');
inline constexpr uint32_t kHead = plat::RiffFourCC('h', 'e', 'a', 'd');
inline constexpr uint32_t kFgrp = plat::RiffFourCC('f', 'g', 'r', 'p');
inline constexpr uint32_t kElem = plat::RiffFourCC('e', 'l', 'e', 'm');
inline constexpr uint32_t kRstr = plat::RiffFourCC('r', 's', 't', 'r');
// How deep groups may nest in a drawing file.
inline constexpr int kMaxDepth = 64;

// Length of the text s (at most limit bytes) without splitting a Shift-JIS character.
size_t CutSjisLength(const char* s, size_t limit);
// Copies at most limit bytes of src into dst (cut as above) and ends it with a zero.
void CopyCut(char* dst, const char* src, size_t limit);
inline size_t CutText255(const char* s) { return CutSjisLength(s, 255); }
inline size_t CutText256(const char* s) { return CutSjisLength(s, 256); }

// Whole reads and writes on an open RIFF file in pieces of at most 65,535 bytes; a failed
// write sets the library-wide write-failed flag.
bool ReadFileBytes(size_t n, void* dst, plat::RiffFile* f);
bool WriteFileBytes(size_t n, const void* src, plat::RiffFile* f);
extern bool g_writeFailed;

// Conversions of the head record (the handle holds the layer names).
int DbInfoToHead(const QorvDbInfo& src, DrawingHeadRecord& dst, QorvDbHandle* h, bool vod);
int HeadToDbInfo(const DrawingHeadRecord& src, QorvDbInfo& dst, QorvDbHandle* h, bool vod);
bool ValidCoordinate(double v);
uint32_t StampOfDate(const int16_t date[7]);
bool DateOfStamp(uint32_t stamp, int16_t date[7]);
uint32_t NowStamp();
// Today's date in the seven-word form (all zero when the clock cannot be read).
void NowDate(int16_t d[7]);
// Copies the text of src (at most srcSize bytes) into dst, cut to dstSize - 1 bytes, and
// fills the rest of dst with zeros.
void CopyField(char* dst, size_t dstSize, const char* src, size_t srcSize);
// A layer entry of len bytes: "cccccccccc-name" gives the code (10 bytes and a zero) and the
// name; any other entry is the name alone (code left as it is).
void SplitLayerEntry(const char* entry, size_t len, char* code, char* name);

// Preview pictures (HBITMAP values as void*).
bool WritePreview(void* bitmap, plat::RiffFile* f, bool withFileHeader);
void* LoadPreview(plat::RiffFile* f, void** palette, bool force16);
void* RenderPreview(QorvDbHandle* h);
// Writes the handle's preview (or one rendered now) as a "bmp " chunk and lets go of it.
// 0, or the status bits of the failure (0x20 chunk, 4 write).
int WritePreviewChunk(QorvDbHandle* h, plat::RiffFile* f);

inline double RdF(const uint8_t* p) { double v; std::memcpy(&v, p, 8); return v; }
inline void WrF(uint8_t* p, double v) { std::memcpy(p, &v, 8); }
inline uint32_t Rd32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline void Wr32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint16_t Rd16(const uint8_t* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }
inline void Wr16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace qorv
