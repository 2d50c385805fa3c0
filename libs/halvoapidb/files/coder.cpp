// The section coder. Every rule that shapes the bit stream (tree shapes, insertion places,
// splaying, limits, reset points, key tables and their probing) is part of the packed
// format: files packed elsewhere must unpack here and the other way round.
#include "files/coder.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "plat/riff.h"

namespace qorv {

namespace {

// Packs one file into another, or unpacks it, by coding each byte as a left/right path through a
// tree that changes shape after use. The two bytes before pick the tree, with escapes down to one
// byte and then none, and repeats follow as counts. SectionPackFile clears the one shared
// SectionCoder and runs Encode or Decode over it, so calls must not overlap. Both directions must
// change the model in the same order, or later codes are read from a different tree. PackPayload
// and UnpackPayload stage memory buffers through temporary files.
constexpr uint16_t kEmpty = 0xFFFF;
// Node numbers below 8224 are internal nodes, and 8224 + r is the leaf of record r. The run tree
// takes internal nodes from 8192 on, so a run of 5 is record 8197 and leaf 16421.
constexpr int kLeafBase = 8224;
constexpr int kRunRoot = 8192;
constexpr int kRunRecord = 8192;
// A new context tree takes two records, so 8189 is the last count at which one may start: it fills
// 8190 and 8191, the end of dict.
constexpr int kMaxModelRecord = 8189;
constexpr size_t kInSize = 15386, kOutSize = 30772;

// Kinds 0, 1 and 2 are a symbol a seen under that many context bytes; kinds 3 and 4 are the escape
// leaf of a one- or two-byte context. root is the tree that holds the leaf.
struct ModelRecord {
  uint32_t a, b, c;
  uint16_t kind, root;
};

// One state for the process, of fixed size: coding allocates nothing.
struct SectionCoder {
  // The key tables hold record numbers, kEmpty where free. The sym tables find a symbol within its
  // context, the ctx tables a context's escape record; ctx1 is indexed directly by the context
  // byte.
  uint16_t sym2[8192];
  uint16_t sym1[4096];
  uint16_t ctx2[4096];
  uint16_t ctx1[256];
  ModelRecord dict[8192];
  uint16_t parent[16448];
  uint16_t left[8224], right[8224];
  int bitCount;
  uint16_t acc;
  int inByte;
  // Last record and last internal node in use. Both start at 256 and an addition takes one node
  // and at least one record, so model nodes stay below kRunRoot.
  uint16_t highest, highestNode;
  int cur, prev, before;
  // Why coding stopped: 2 a key search used up, 3 a code over 256 bits, 4 an unknown key kind, 8
  // too much output, 9 input ended too early. A failed write shows in writeFailed instead.
  int result;
  // Streams (the files and their fixed buffers).
  FILE* in;
  FILE* out;
  uint8_t inBuf[kInSize];
  size_t inLen, inPos;
  bool inEnd;
  uint8_t outBuf[kOutSize];
  size_t outLen;
  uint64_t produced;
  bool writeFailed;
};

SectionCoder* g_coder = nullptr;
int g_lastResult = 0;

int Leaf(int record) { return kLeafBase + record; }

// The tree starts as a heap, the children of position p at 2p + 1 and 2p + 2. With 256 internal
// nodes, record 0 lies eight levels down and record 256 nine.
void BuildHeap(SectionCoder& s, int rootNode, int internal, int leafRecord0) {
  // Positions 0..internal-1 are internal nodes rootNode + p; internal + k the leaf of record leafRecord0 + k.
  const int positions = 2 * internal + 1;
  auto nodeAt = [&](int p) { return p < internal ? rootNode + p : Leaf(leafRecord0 + p - internal); };
  // The root is its own parent, which ends Splay when its climb lands on the root itself.
  s.parent[rootNode] = (uint16_t)rootNode;
  for (int p = 0; p < internal; ++p) {
    int l = 2 * p + 1, r = 2 * p + 2;
    if (l < positions) {
      s.left[rootNode + p] = (uint16_t)nodeAt(l);
      s.parent[nodeAt(l)] = (uint16_t)(rootNode + p);
    }
    if (r < positions) {
      s.right[rootNode + p] = (uint16_t)nodeAt(r);
      s.parent[nodeAt(r)] = (uint16_t)(rootNode + p);
    }
  }
}

// Forgets all learned contexts by emptying the tables; old records stay in dict but nothing leads
// to them. The run tree is not rebuilt and keeps its shape over a reset.
void ResetModel(SectionCoder& s) {
  std::memset(s.sym2, 0xFF, sizeof s.sym2);
  std::memset(s.sym1, 0xFF, sizeof s.sym1);
  std::memset(s.ctx2, 0xFF, sizeof s.ctx2);
  std::memset(s.ctx1, 0xFF, sizeof s.ctx1);
  s.highest = 256;
  s.highestNode = 256;
  BuildHeap(s, 0, 256, 0);
}

void Init(SectionCoder& s) {
  s.bitCount = 0;
  s.acc = 256;
  s.inByte = 0;
  s.cur = s.prev = s.before = 0;
  s.result = 0;
  for (int r = 0; r <= 256; ++r) s.dict[r] = {(uint32_t)r, kEmpty, kEmpty, 0, 0};
  ResetModel(s);
  BuildHeap(s, kRunRoot, 31, kRunRecord);
}

// ---- streams ---------------------------------------------------------------------------------

bool NextInput(SectionCoder& s, int* byte) {
  if (s.inPos == s.inLen) {
    if (s.inEnd) return false;
    s.inLen = std::fread(s.inBuf, 1, kInSize, s.in);
    s.inPos = 0;
    if (s.inLen < kInSize) s.inEnd = true;
    if (s.inLen == 0) return false;
  }
  *byte = s.inBuf[s.inPos++];
  return true;
}

bool PeekInput(SectionCoder& s, int* byte) {
  if (!NextInput(s, byte)) return false;
  --s.inPos;
  return true;
}

void Flush(SectionCoder& s) {
  if (s.outLen && std::fwrite(s.outBuf, 1, s.outLen, s.out) != s.outLen) s.writeFailed = true;
  s.outLen = 0;
}

bool PutByte(SectionCoder& s, uint8_t b) {
  if (s.outLen == kOutSize) Flush(s);
  s.outBuf[s.outLen++] = b;
  if (++s.produced > kMaxUnpacked) {
    s.result = 8;
    return false;
  }
  return !s.writeFailed;
}

// ---- trees -----------------------------------------------------------------------------------

void Splay(SectionCoder& s, int record, int root) {
  // Climbs two levels at a time, swapping the node with its parent's sibling, so a used leaf comes
  // about halfway to the root: one nine levels down ends at five.
  int a = Leaf(record);
  for (;;) {
    int c = s.parent[a];
    if (c == root) return;
    int d = s.parent[c];
    bool cLeft = s.left[d] == c;
    int b = cLeft ? s.right[d] : s.left[d];
    if (cLeft) s.right[d] = (uint16_t)a; else s.left[d] = (uint16_t)a;
    if (s.left[c] == a) s.left[c] = (uint16_t)b; else s.right[c] = (uint16_t)b;
    s.parent[a] = (uint16_t)d;
    s.parent[b] = (uint16_t)c;
    a = d;
  }
}

bool EmitCode(SectionCoder& s, int record, int root) {
  uint8_t bits[257];
  int n = 0;
  for (int node = Leaf(record); node != root;) {
    if (n == 256) {
      s.result = 3;
      return false;
    }
    int p = s.parent[node];
    bits[n++] = s.right[p] == node;
    node = p;
  }
  while (n) {
    s.acc |= bits[--n];
    // The 256 in acc is a marker that moves up one place per bit. After seven shifts it is at bit
    // 15, and the eighth bit completes the byte.
    if (s.acc & 0x8000) {
      if (!PutByte(s, (uint8_t)s.acc)) return false;
      s.acc = 256;
    } else {
      s.acc <<= 1;
    }
  }
  return true;
}

int ReadLeaf(SectionCoder& s, int root) {
  int node = root;
  while (node < kLeafBase) {
    if (s.bitCount == 0) {
      if (!NextInput(s, &s.inByte)) {
        s.result = 9;
        return -1;
      }
      s.bitCount = 7;
    } else {
      --s.bitCount;
    }
    node = (s.inByte >> s.bitCount) & 1 ? s.right[node] : s.left[node];
  }
  return node - kLeafBase;
}

// ---- model -----------------------------------------------------------------------------------

struct Found {
  int record = -1;           // -1 none
  uint16_t* slot = nullptr;  // where a new record of the key goes (null: the search gave up)
};

// The record of a key: kinds 1 and 2 take (symbol a, context b, c); kinds 3 and 4 take
// their context (b, c) as (a, b).
Found FindRecord(SectionCoder& s, int kind, uint32_t a, uint32_t b, uint32_t c) {
  Found f;
  uint32_t ka, kb, kc;
  uint16_t* table;
  uint32_t size, h;
  switch (kind) {
    case 3:
      f.slot = &s.ctx1[a & 0xFF];
      if (*f.slot != kEmpty) f.record = *f.slot;
      return f;
    case 1:
      ka = a, kb = b, kc = kEmpty, table = s.sym1, size = 4096;
      h = ((((a & 0xF0) ^ b) << 4) ^ (a & 0x0F));
      break;
    case 4:
      ka = a, kb = b, kc = kEmpty, table = s.ctx2, size = 4096;
      h = ((((a & 0xF0) ^ b) << 4) ^ (a & 0x0F));
      break;
    case 2:
      ka = a, kb = b, kc = c, table = s.sym2, size = 8192;
      h = (((((b & 0xF8) ^ c) << 2) ^ (b & 7)) << 3) ^ a;
      break;
    default:
      s.result = 4;
      return f;
  }
  h &= size - 1;
  uint32_t step = 2, tries = 1;
  for (;;) {
    uint16_t v = table[h];
    if (v == kEmpty) {
      f.slot = &table[h];
      return f;
    }
    const ModelRecord& r = s.dict[v];
    if (r.kind == kind && r.a == ka && r.b == kb && r.c == kc) {
      f.record = v;
      f.slot = &table[h];
      return f;
    }
    // Probing flips bits 2, 4, 8 and so on: from 0x601 it goes to 0x603, 0x607, 0x60F. When the
    // step first outgrows the table it folds back to 3, or to 0x11 in sym2.
    h ^= step;
    step <<= 1;
    if (step & size) step ^= size == 8192 ? 0x2011 : 0x1003;  // the step stays below the table size
    if (++tries == size) {
      // A used-up search of kind 1 is no error: 8192 blocks further additions and makes the main
      // loop reset the model after this symbol. For kinds 2 and 4 coding stops.
      if (kind == 1) s.highest = 8192;
      else s.result = 2;
      return f;
    }
  }
}

void AddContextTree(SectionCoder& s, int k, uint32_t a, uint32_t b, uint32_t c, uint16_t* symSlot,
                    uint16_t* ctxSlot) {
  int root = ++s.highestNode;
  s.parent[root] = (uint16_t)root;
  int r1 = ++s.highest;
  s.dict[r1] = {a, b, k == 1 ? kEmpty : c, (uint16_t)k, (uint16_t)root};
  *symSlot = (uint16_t)r1;
  int r2 = ++s.highest;
  s.dict[r2] = {b, k == 1 ? kEmpty : c, kEmpty, (uint16_t)(k + 2), (uint16_t)root};
  *ctxSlot = (uint16_t)r2;
  s.left[root] = (uint16_t)Leaf(r1);
  s.right[root] = (uint16_t)Leaf(r2);
  s.parent[Leaf(r1)] = (uint16_t)root;
  s.parent[Leaf(r2)] = (uint16_t)root;
}

// Puts a new node where the escape leaf g was, with the escape on its left and the new symbol on
// its right. Both codes are one bit longer than the old escape until the caller splays g.
void AddContextSymbol(SectionCoder& s, int k, uint32_t a, uint32_t b, uint32_t c, int g, uint16_t* symSlot) {
  int r = ++s.highest;
  s.dict[r] = {a, b, k == 1 ? kEmpty : c, (uint16_t)k, s.dict[g].root};
  *symSlot = (uint16_t)r;
  int n = ++s.highestNode;
  int e = Leaf(g);
  int p = s.parent[e];
  if (s.left[p] == e) s.left[p] = (uint16_t)n; else s.right[p] = (uint16_t)n;
  s.parent[n] = (uint16_t)p;
  s.left[n] = (uint16_t)e;
  s.right[n] = (uint16_t)Leaf(r);
  s.parent[e] = (uint16_t)n;
  s.parent[Leaf(r)] = (uint16_t)n;
}

// Tries the tree of order k; on a miss it sends that context's escape, if it has a tree, and goes
// one order lower. flag is true while the symbol may still be added one order up, and an addition
// clears it. So a new symbol is coded at order 0 and added at 1, and next time coded at 1 and
// added at 2.
bool EncodeSymbol(SectionCoder& s, uint32_t a, uint32_t b, uint32_t c, int k, bool* flag) {
  if (k == 0) {
    if (!EmitCode(s, (int)a, 0)) return false;
    Splay(s, (int)a, 0);
    *flag = true;
    return true;
  }
  Found sym = FindRecord(s, k, a, b, c);
  if (s.result) return false;
  if (sym.record >= 0) {
    int root = s.dict[sym.record].root;
    if (!EmitCode(s, sym.record, root)) return false;
    Splay(s, sym.record, root);
    *flag = true;
    return true;
  }
  Found ctx = FindRecord(s, k + 2, b, c, 0);
  if (s.result) return false;
  if (ctx.record >= 0) {
    int root = s.dict[ctx.record].root;
    if (!EmitCode(s, ctx.record, root)) return false;
    if (!EncodeSymbol(s, a, b, c, k - 1, flag)) return false;
    if (*flag && s.highest <= kMaxModelRecord && sym.slot) {
      AddContextSymbol(s, k, a, b, c, ctx.record, sym.slot);
      *flag = false;
    }
    // The escape is splayed after the new symbol is hung beside it; DecodeSymbol must keep this
    // order to get the same tree.
    Splay(s, ctx.record, root);
    return true;
  }
  if (!EncodeSymbol(s, a, b, c, k - 1, flag)) return false;
  // The slots found before the recursion still hold, because lower orders write only to their own
  // tables.
  if (*flag && s.highest <= kMaxModelRecord && sym.slot && ctx.slot) {
    AddContextTree(s, k, a, b, c, sym.slot, ctx.slot);
    *flag = false;
  }
  return true;
}

// The record of the next symbol; -1 on failure (result set).
int DecodeSymbol(SectionCoder& s, uint32_t b, uint32_t c, int k, bool* flag) {
  if (k == 0) {
    int r = ReadLeaf(s, 0);
    if (r < 0) return -1;
    Splay(s, r, 0);
    *flag = true;
    return r;
  }
  Found ctx = FindRecord(s, k + 2, b, c, 0);
  if (s.result) return -1;
  if (ctx.record >= 0) {
    int root = s.dict[ctx.record].root;
    int r = ReadLeaf(s, root);
    if (r < 0) return -1;
    if (r != ctx.record) {
      Splay(s, r, root);
      *flag = true;
      return r;
    }
    int below = DecodeSymbol(s, b, c, k - 1, flag);
    if (below < 0) return -1;
    if (*flag && s.highest <= kMaxModelRecord) {
      Found sym = FindRecord(s, k, s.dict[below].a, b, c);
      if (s.result) return -1;
      // highest is tested again because the search may just have set it to 8192. A damaged stream
      // can escape and then name a symbol the context already has, which must not get a second
      // record.
      if (sym.slot && sym.record < 0 && s.highest <= kMaxModelRecord) {
        AddContextSymbol(s, k, s.dict[below].a, b, c, ctx.record, sym.slot);
        *flag = false;
      }
    }
    Splay(s, ctx.record, root);
    return below;
  }
  int below = DecodeSymbol(s, b, c, k - 1, flag);
  if (below < 0) return -1;
  if (*flag && s.highest <= kMaxModelRecord) {
    Found sym = FindRecord(s, k, s.dict[below].a, b, c);
    if (s.result) return -1;
    Found again = FindRecord(s, k + 2, b, c, 0);
    if (sym.slot && sym.record < 0 && again.slot && s.highest <= kMaxModelRecord) {
      AddContextTree(s, k, s.dict[below].a, b, c, sym.slot, again.slot);
      *flag = false;
    }
  }
  return below;
}

bool EmitRun(SectionCoder& s, int count) {
  if (!EmitCode(s, kRunRecord + count, kRunRoot)) return false;
  Splay(s, kRunRecord + count, kRunRoot);
  return true;
}

bool Encode(SectionCoder& s) {
  int x;
  bool flag;
  while (NextInput(s, &x)) {
    s.before = s.prev;
    s.prev = s.cur;
    s.cur = x;
    if (!EncodeSymbol(s, (uint32_t)s.cur, (uint32_t)s.prev, (uint32_t)s.before, 2, &flag)) return false;
    // After two equal bytes comes a count of further repeats: five in a row are two symbols and a
    // count of 3. As prev starts at 0, a leading zero byte is followed by a count too.
    if (s.cur == s.prev) {
      for (;;) {
        int count = 0, y;
        while (count < 31 && PeekInput(s, &y) && y == s.cur) {
          ++s.inPos;
          ++count;
        }
        if (!EmitRun(s, count)) return false;
        // A count of 31 says that another follows: 40 repeats are 31 and 9, and exactly 31 are 31
        // and 0.
        if (count < 31) break;
      }
    }
    if (s.highest > kMaxModelRecord) ResetModel(s);
  }
  s.before = s.prev;
  s.prev = s.cur;
  if (!EncodeSymbol(s, 256, (uint32_t)s.prev, (uint32_t)s.before, 2, &flag)) return false;
  // Pads the last byte with zero bits. An empty input is the end symbol alone, nine bits
  // 000000001, and packs to the bytes 00 80.
  if (s.acc != 256) {
    while (!(s.acc & 0x8000)) s.acc <<= 1;
    if (!PutByte(s, (uint8_t)s.acc)) return false;
    s.acc = 256;
  }
  return true;
}

bool Decode(SectionCoder& s) {
  bool flag;
  for (;;) {
    int r = DecodeSymbol(s, (uint32_t)s.prev, (uint32_t)s.before, 2, &flag);
    if (r < 0) return false;
    uint32_t value = s.dict[r].a;
    if (value >= 256) return true;  // the end symbol
    s.before = s.prev;
    s.prev = (int)value;
    if (!PutByte(s, (uint8_t)value)) return false;
    if (s.prev == s.before) {
      for (;;) {
        int run = ReadLeaf(s, kRunRoot);
        if (run < 0) return false;
        int k = run - kRunRecord;
        for (int i = 0; i < k; ++i)
          if (!PutByte(s, (uint8_t)value)) return false;
        Splay(s, run, kRunRoot);
        if (k < 31) break;
      }
    }
    if (s.highest > kMaxModelRecord) ResetModel(s);
  }
}

}  // namespace

int SectionLastResult() { return g_lastResult; }

int SectionPackFile(int mode, const char* src, const char* dst) {
  if (!g_coder) {
    g_coder = new (std::nothrow) SectionCoder;
    if (!g_coder) return 0;
  }
  SectionCoder& s = *g_coder;
  std::memset(&s, 0, sizeof s);
  Init(s);
  g_lastResult = 0;
  if (!src || !dst) return 0;
  s.in = std::fopen(src, "rb");
  if (!s.in) return 0;
  s.out = std::fopen(dst, "wb");
  if (!s.out) {
    std::fclose(s.in);
    return 0;
  }
  bool ok = mode == 0 ? Encode(s) : Decode(s);
  Flush(s);
  // This stays 0 when a file cannot be opened or a write fails, so only the return value tells
  // success.
  g_lastResult = s.result;
  std::fclose(s.in);
  if (std::fclose(s.out) != 0) ok = false;
  return ok && !s.writeFailed ? 1 : 0;
}

// ---- staging ---------------------------------------------------------------------------------

namespace {

struct TempFile {
  std::string path = plat::UniqueTempFile("tmp");
  ~TempFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

bool WriteHost(const std::string& path, const uint8_t* data, size_t n) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, n, f) == n;
  return std::fclose(f) == 0 && ok;
}

bool ReadHost(const std::string& path, std::vector<uint8_t>& out, uint64_t cap) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long n = ok ? std::ftell(f) : -1;
  // The size is held against cap before memory is taken. An empty file passes and gives an empty
  // vector.
  ok = ok && n >= 0 && (uint64_t)n <= cap && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize((size_t)n);
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  return ok;
}

}  // namespace

// WriteHost closes the input before SectionPackFile opens it. The chain stops at the first
// failure, and packed is untouched unless the coding succeeded.
bool PackPayload(const uint8_t* data, size_t size, std::vector<uint8_t>& packed) {
  TempFile raw, out;
  if (raw.path.empty() || out.path.empty()) return false;
  return WriteHost(raw.path, data, size) && SectionPackFile(0, raw.path.c_str(), out.path.c_str()) &&
         ReadHost(out.path, packed, kMaxUnpacked * 2);
}

bool UnpackPayload(const uint8_t* data, size_t size, std::vector<uint8_t>& raw) {
  TempFile in, out;
  if (in.path.empty() || out.path.empty()) return false;
  return WriteHost(in.path, data, size) && SectionPackFile(1, in.path.c_str(), out.path.c_str()) &&
         ReadHost(out.path, raw, kMaxUnpacked);
}

}  // namespace qorv

QORV_API int Hv_SectionPackFile(int mode, const char* src, const char* dst) {
  return qorv::SectionPackFile(mode, src, dst);
}
