// Inside the raster part of the library: the TIFF reader, the bilevel decoders and the
// Group 4 encoder, shared by the expansion, the page chain, the writer and the renderer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"

namespace qorv {

// Largest bitmap or work block a decode may take: an A0 sheet at 1,200 dpi fits.
constexpr uint64_t kMaxRasterBlock = 400ull * 1000 * 1000;

// ---- element fields ----------------------------------------------------------------------
inline uint8_t* Bytes(QorvElement& e) { return reinterpret_cast<uint8_t*>(&e); }
inline const uint8_t* Bytes(const QorvElement& e) { return reinterpret_cast<const uint8_t*>(&e); }
uint32_t Get32(const QorvElement& e, int off);
void Put32(QorvElement& e, int off, uint32_t v);
uint16_t Get16(const QorvElement& e, int off);
void Put16(QorvElement& e, int off, uint16_t v);
double GetF(const QorvElement& e, int off);
void PutF(QorvElement& e, int off, double v);
inline HGLOBAL AsHandle(uint32_t v) { return (HGLOBAL)(uintptr_t)v; }
inline uint32_t HandleValue(HGLOBAL h) { return (uint32_t)(uintptr_t)h; }

// ---- reader ----------------------------------------------------------------------------
struct TiffReader {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t cursor = 0;
  bool bigEndian = false;
  bool ok = true;
  uint32_t last = 0;
  // the current directory entry and image
  uint16_t entryType = 0;
  uint32_t entryCount = 0;
  uint32_t ratNum = 0, ratDen = 0;
  uint32_t width = 0, length_ = 0;
  uint32_t stripOffset = 0;
  uint32_t stripBytes = 0;
  uint16_t compression = 0;
  uint32_t xRes = 0, xDen = 0, yRes = 0, yDen = 0;
  uint16_t resUnit = 2;
  uint32_t bitsPerSample = 0;
  bool severalStrips = false;
  uint32_t offsetArray = 0;
  uint32_t rowsPerStrip = 0;
  uint32_t stripByteCounts = 0;
  uint32_t photometric = 0;
  uint32_t fillOrder = 0;
  double widthMm = 0, heightMm = 0;

  void Open(const uint8_t* d, uint32_t n) {
    *this = TiffReader{};
    data = d;
    length = n;
  }
  uint16_t ReadU16();
  uint32_t ReadU32();
  uint8_t ReadByte();
  bool Seek(uint64_t offset);
  bool Skip(uint64_t n);
  uint32_t Tell() const { return cursor; }
  uint32_t DataSize() const { return length; }
  void Rewind() {
    cursor = 0;
    ok = true;
  }
  // Clears the image fields before a directory is read.
  void ClearImage();
};

#pragma pack(push, 1)
struct TiffTagRecord {
  uint8_t unused[8];
  uint16_t type;
  uint32_t count;
  uint32_t value;
  uint16_t tag;
  char name[256];
};
#pragma pack(pop)
static_assert(sizeof(TiffTagRecord) == 276);

// Reads the directory at the cursor. On success the reader holds the image fields and
// tags receives the entries' records (the caller frees it with std::free).
bool ReadTiffDirectory(TiffReader& r, TiffTagRecord** tags, uint16_t* count);
// Header: byte order, version 42, first-directory offset. logIt: log the messages.
enum class HeaderResult { Ok, NoOrder, BadVersion, NoOffset };
HeaderResult ReadTiffHeader(TiffReader& r, uint32_t* firstIfd, bool logIt);
// The element's description fields from the reader's directory.
void DescribeElement(const TiffReader& r, QorvElement& e);
void ComputeSizesMm(QorvElement& e);
const char* TagName(uint16_t tag);  // "" when not in the table

// The library-wide last PhotometricInterpretation value read.
extern uint32_t g_lastPhotometric;

// ---- decoders ----------------------------------------------------------------------------
// A zero-filled global block of size bytes; null for 0 or more than the cap.
HGLOBAL NewRasterBlock(uint64_t size);
// Each returns a global block handle holding a BilevelBitmap (unlocked), or null, and the
// block's size.
HGLOBAL DecodeUncompressedStrips(TiffReader& r, uint32_t* size);
HGLOBAL DecodeMhStrips(TiffReader& r, uint32_t* size);
HGLOBAL DecodeG4Strip(TiffReader& r, uint32_t* size);
HGLOBAL DecodeG4Strips(TiffReader& r, uint32_t* size);
// Decodes per the reader's compression (1, 3, 4); null for any other.
HGLOBAL DecodeImage(TiffReader& r, uint32_t* size);

// Group 4 decoding of coded bytes into rows of a bitmap (stride bytes apart), from row
// `row` up to `rows` rows. Gives the rows done; *ended set when an end code or corrupt
// data stopped it.
struct G4Coded {
  const uint8_t* data;
  size_t length;
  bool reverse;  // FillOrder 2
};
uint32_t DecodeG4Rows(const G4Coded& in, size_t start, uint8_t* out, size_t stride, uint32_t width,
                      uint32_t rows, bool* ended);

// ---- encoder ---------------------------------------------------------------------------
// Group 4 codes of `length` rows of `width` pixels (rows `stride` bytes apart), with the
// end-of-facsimile block, appended to out. False when memory ran short.
bool EncodeG4(const uint8_t* rows, size_t stride, uint32_t width, uint32_t length, std::vector<uint8_t>& out);
// The changing elements of one row: positions where the colour changes, starting with
// white; returns their count. out must hold width + 1 entries.
uint32_t RowChanges(const uint8_t* row, uint32_t width, uint32_t* out);

// ---- hooks of the element store ----------------------------------------------------------
// The undo copy of a changed kind-55 element: its own copy of the TIFF data a save would
// write (PictureToSave), no bitmap. False when that could not be made.
bool KeepPictureCompressed(const QorvElement& from, QorvElement& copy);

// ---- pictures as read ----------------------------------------------------------------------
// Notes that the element's bitmap was just decoded from the first page of its TIFF data.
void NoteDecodedFromTiff(const QorvElement& e);
// True when the element's TIFF data still give its bitmap: the bitmap was decoded from
// them and neither it, the data nor the fields written with them changed since. Such a
// picture is saved as its TIFF data.
bool PictureAsRead(const QorvElement& e);
// Tells that the library's own lock of a bitmap, just taken, only reads it: stampBefore is
// the bitmap's lock stamp from before that lock.
void LockedToRead(HGLOBAL bitmap, uint64_t stampBefore);
// The TIFF data a drawing file or an undo copy keeps for a kind-55 element, into bytes:
// those it was read from while they still give its bitmap, else its bitmap coded again, else
// (no bitmap to code) its own TIFF data as they are. `written` is the element as it goes with
// them (a coded block is freed again: its handle field is a number only). None when the
// element has neither a bitmap nor TIFF data; Failed when its bitmap could not be coded or
// the bytes could not be had.
enum class PictureData { Ready, None, Failed };
PictureData PictureToSave(QorvDbHandle* h, const QorvElement& e, QorvElement& written, std::vector<uint8_t>& bytes);

// ---- display ---------------------------------------------------------------------------
uint8_t* ScaleRasterBand(int centreY, int bandBottom, int centreX, int bandLeft, int bandTop, int bandRight,
                         int srcWidth, int srcHeight, const uint8_t* bitmap, int rows32, double angle,
                         double pixelScale, double factorX, double factorY);
// A new global block holding the region's packed DIB (unlocked), or null.
HGLOBAL TransformDibRegion(int refX, int refY, int left, int top, int right, int bottom, const void* header,
                           const uint8_t* bits, int srcWidth, int srcHeight, double angle, double scale);
// Colours in a DIB header's colour table; bytes of that table.
uint32_t DibColourCount(const void* header);
uint32_t DibPaletteBytes(const void* header);
void ReleaseBandBuffer();

// ---- JPEG --------------------------------------------------------------------------------
struct JpegDibBlock {
  HGLOBAL block;
  uint8_t* header;
  uint8_t* bits;
  uint8_t* row;
};
int DecodeJpegToDib(const char* path, JpegDibBlock* out, int options, int* size);
void FreeJpegDib(JpegDibBlock* b);

}  // namespace qorv
