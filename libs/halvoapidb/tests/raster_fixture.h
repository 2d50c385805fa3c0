// Helpers of the raster tests: bitmaps, TIFF files built entry by entry, kind-55 elements
// over TIFF data in global memory.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"
#include "qorv_fixture.h"

namespace rtest {
using namespace qorv_rec;

inline uint32_t U32At(const QorvElement& e, int off) {
  uint32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&e) + off, 4);
  return v;
}
inline uint16_t U16At(const QorvElement& e, int off) {
  uint16_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&e) + off, 2);
  return v;
}
inline void SetU32At(QorvElement& e, int off, uint32_t v) { std::memcpy(reinterpret_cast<uint8_t*>(&e) + off, &v, 4); }
inline void SetU16At(QorvElement& e, int off, uint16_t v) { std::memcpy(reinterpret_cast<uint8_t*>(&e) + off, &v, 2); }
inline uint8_t ByteAt(const QorvElement& e, int off) { return reinterpret_cast<const uint8_t*>(&e)[off]; }

inline HGLOBAL Handle(uint32_t v) { return (HGLOBAL)(uintptr_t)v; }

inline HGLOBAL ToGlobal(const std::vector<uint8_t>& bytes) {
  HGLOBAL h = GlobalAlloc(GHND, bytes.size());
  void* p = GlobalLock(h);
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

inline std::vector<uint8_t> FromGlobal(HGLOBAL h, size_t n) {
  std::vector<uint8_t> v(n);
  const void* p = GlobalLock(h);
  if (p && n) std::memcpy(v.data(), p, n);
  GlobalUnlock(h);
  return v;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
inline void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& v) {
  std::ofstream f(p, std::ios::binary);
  f.write((const char*)v.data(), (std::streamsize)v.size());
}

// A bilevel picture: width x length pixels, true = black.
struct Picture {
  uint32_t width = 0, length = 0;
  std::vector<uint8_t> px;
  Picture(uint32_t w, uint32_t h) : width(w), length(h), px((size_t)w * h) {}
  Picture(uint32_t w, uint32_t h, const std::function<bool(uint32_t, uint32_t)>& f) : Picture(w, h) {
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) px[(size_t)y * w + x] = f(x, y);
  }
  bool At(uint32_t x, uint32_t y) const { return px[(size_t)y * width + x] != 0; }
  uint32_t Stride() const { return 2 * ((width + 15) / 16); }
  // The bitmap rows, padded to 16 bits, 1 = black, with 12 spare zero rows.
  std::vector<uint8_t> Rows() const {
    std::vector<uint8_t> v((size_t)Stride() * (length + 12));
    for (uint32_t y = 0; y < length; ++y)
      for (uint32_t x = 0; x < width; ++x)
        if (At(x, y)) v[(size_t)y * Stride() + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    return v;
  }
};

// The pixels of a bitmap block (stride 2 x ceiling(width / 16)).
inline Picture PictureOfBitmap(HGLOBAL bitmap, uint32_t w, uint32_t h) {
  Picture p(w, h);
  const auto* b = (const uint8_t*)GlobalLock(bitmap);
  if (!b) return Picture(0, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) p.px[(size_t)y * w + x] = (b[(size_t)y * p.Stride() + x / 8] >> (7 - x % 8)) & 1;
  GlobalUnlock(bitmap);
  return p;
}

// The first difference between two pictures, "" when equal.
inline std::string Difference(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.length != b.length)
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.length) + " vs " + std::to_string(b.width) +
           "x" + std::to_string(b.length);
  for (uint32_t y = 0; y < a.length; ++y)
    for (uint32_t x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

// A kind-55 element with the picture's bitmap (and no TIFF data).
inline QorvElement ElementWithBitmap(const Picture& p, uint16_t compression = 4) {
  QorvElement e{};
  SetKind(e, QORV_CPICTURE);
  HGLOBAL bm = ToGlobal(p.Rows());
  SetU32At(e, QR_BITMAP, (uint32_t)(uintptr_t)bm);
  SetU32At(e, QR_BITMAP_SIZE, (uint32_t)GlobalSize(bm));
  SetU32At(e, QR_IMAGE_WIDTH, p.width);
  SetU32At(e, QR_IMAGE_LENGTH, p.length);
  SetU16At(e, QR_COMPRESSION, compression);
  SetU32At(e, QR_XRES, 96);
  SetU32At(e, QR_XDEN, 1);
  SetU32At(e, QR_YRES, 96);
  SetU32At(e, QR_YDEN, 1);
  SetU16At(e, QR_RES_UNIT, 2);
  return e;
}

// A kind-55 element over a copy of TIFF file bytes.
inline QorvElement ElementWithTiff(const std::vector<uint8_t>& tiff) {
  QorvElement e{};
  SetKind(e, QORV_CPICTURE);
  SetU32At(e, QR_TIFF, (uint32_t)(uintptr_t)ToGlobal(tiff));
  SetU32At(e, QR_TIFF_LEN, (uint32_t)tiff.size());
  return e;
}

inline void FreeBlocks(QorvElement& e) {
  GlobalFree(Handle(U32At(e, QR_TIFF)));
  GlobalFree(Handle(U32At(e, QR_BITMAP)));
  SetU32At(e, QR_TIFF, 0);
  SetU32At(e, QR_BITMAP, 0);
}

// TIFF files built entry by entry. Values that do not fit the entry go behind the
// directories; offsets are filled in when the file is made.
class TiffBuilder {
 public:
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    std::vector<uint8_t> outside;  // value bytes stored elsewhere (file order)
    uint32_t value;                // the value field when inside
  };
  explicit TiffBuilder(bool bigEndian = false) : big_(bigEndian) {}

  // A page: its entries and its strip data (placed before the directory).
  struct Page {
    std::vector<Entry> entries;
    std::vector<std::vector<uint8_t>> strips;
  };
  Page& NewPage() { return pages_.emplace_back(); }

  Entry Short(uint16_t tag, uint16_t v) const { return {tag, 3, 1, {}, big_ ? (uint32_t)v << 16 : v}; }
  Entry Long(uint16_t tag, uint32_t v) const { return {tag, 4, 1, {}, v}; }
  Entry Byte(uint16_t tag, uint8_t v) const { return {tag, 1, 1, {}, big_ ? (uint32_t)v << 24 : v}; }
  Entry Rational(uint16_t tag, uint32_t num, uint32_t den) const {
    Entry e{tag, 5, 1, {}, 0};
    Put32(e.outside, num);
    Put32(e.outside, den);
    return e;
  }
  Entry Undefined(uint16_t tag, const std::vector<uint8_t>& bytes) const {
    return {tag, 7, (uint32_t)bytes.size(), bytes, 0};
  }
  // The usual bilevel entries of a one-strip page (strip offset filled in by Build).
  void Basic(Page& p, uint32_t w, uint32_t h, uint16_t compression, const std::vector<uint8_t>& strip) {
    p.entries.push_back(Long(256, w));
    p.entries.push_back(Long(257, h));
    p.entries.push_back(Short(258, 1));
    p.entries.push_back(Short(259, compression));
    p.entries.push_back(Short(262, 0));
    p.entries.push_back(Long(273, 0));
    p.entries.push_back(Long(278, h));
    p.entries.push_back(Long(279, (uint32_t)strip.size()));
    p.strips = {strip};
  }
  void Remove(Page& p, uint16_t tag) {
    std::erase_if(p.entries, [&](const Entry& e) { return e.tag == tag; });
  }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> v;
    v.push_back(big_ ? 'M' : 'I');
    v.push_back(big_ ? 'M' : 'I');
    Put16(v, 42);
    size_t firstAt = v.size();
    Put32(v, 0);
    size_t linkAt = firstAt;
    for (const Page& p : pages_) {
      std::vector<uint32_t> stripAt;
      for (const auto& s : p.strips) {
        stripAt.push_back((uint32_t)v.size());
        v.insert(v.end(), s.begin(), s.end());
      }
      if (v.size() & 1) v.push_back(0);
      std::vector<Entry> entries = p.entries;
      // Outside values first, so that the directory's offsets are known.
      std::vector<uint32_t> outsideAt(entries.size(), 0);
      for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].outside.empty()) continue;
        outsideAt[i] = (uint32_t)v.size();
        v.insert(v.end(), entries[i].outside.begin(), entries[i].outside.end());
        if (v.size() & 1) v.push_back(0);
      }
      uint32_t dirAt = (uint32_t)v.size();
      Set32(v, linkAt, dirAt);
      Put16(v, (uint16_t)entries.size());
      for (size_t i = 0; i < entries.size(); ++i) {
        Entry e = entries[i];
        if (!e.outside.empty()) e.value = outsideAt[i];
        if (e.tag == 273 && !stripAt.empty() && e.value == 0) e.value = stripAt[0];
        Put16(v, e.tag);
        Put16(v, e.type);
        Put32(v, e.count);
        if (e.outside.empty() && (e.type == 3 || e.type == 1)) {
          // Raw value field: a SHORT or BYTE keeps its place at the start of the field.
          uint8_t raw[4];
          std::memcpy(raw, &e.value, 4);
          if (big_) {
            uint32_t x = e.value;
            raw[0] = (uint8_t)(x >> 24), raw[1] = (uint8_t)(x >> 16), raw[2] = (uint8_t)(x >> 8), raw[3] = (uint8_t)x;
          }
          v.insert(v.end(), raw, raw + 4);
        } else {
          Put32(v, e.value);
        }
      }
      linkAt = v.size();
      Put32(v, 0);
      lastStripAt_ = stripAt;
    }
    return v;
  }

  void Put16(std::vector<uint8_t>& v, uint16_t x) const {
    if (big_) {
      v.push_back((uint8_t)(x >> 8));
      v.push_back((uint8_t)x);
    } else {
      v.push_back((uint8_t)x);
      v.push_back((uint8_t)(x >> 8));
    }
  }
  void Put32(std::vector<uint8_t>& v, uint32_t x) const {
    for (int i = 0; i < 4; ++i) v.push_back((uint8_t)(x >> (big_ ? 24 - 8 * i : 8 * i)));
  }
  void Set32(std::vector<uint8_t>& v, size_t at, uint32_t x) const {
    for (int i = 0; i < 4; ++i) v[at + i] = (uint8_t)(x >> (big_ ? 24 - 8 * i : 8 * i));
  }

  std::vector<Page> pages_;
  mutable std::vector<uint32_t> lastStripAt_;

 private:
  bool big_;
};

// Plain rows (ceiling(width / 8) bytes each) of a picture.
inline std::vector<uint8_t> PlainRows(const Picture& p) {
  size_t rb = (p.width + 7) / 8;
  std::vector<uint8_t> v(rb * p.length);
  for (uint32_t y = 0; y < p.length; ++y)
    for (uint32_t x = 0; x < p.width; ++x)
      if (p.At(x, y)) v[y * rb + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  return v;
}

// A bit string ("0101...") as bytes, padded with zero bits.
inline std::vector<uint8_t> Bits(const std::string& s) {
  std::vector<uint8_t> v((s.size() + 7) / 8);
  size_t i = 0;
  for (char c : s) {
    if (c != '0' && c != '1') continue;
    if (c == '1') v[i / 8] |= (uint8_t)(0x80 >> (i % 8));
    ++i;
  }
  v.resize((i + 7) / 8);
  return v;
}

// A scratch folder for one test, removed afterwards.
struct ScratchDir {
  std::filesystem::path path;
  explicit ScratchDir(const std::string& name) {
    path = std::filesystem::temp_directory_path() /
           ("uldra-" + name + "-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace rtest
