#include "lh5_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

namespace unlha {
namespace {

constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
constexpr int kNC = 256 + kMaxMatch - kThreshold + 1;  // literals and match lengths
constexpr int kCBit = 9;
constexpr int kNT = 19;  // code lengths of the literal/length code
constexpr int kTBit = 5;
constexpr int kMaxNP = 17;  // position classes of a 64 KiB dictionary
constexpr int kMaxCodeLen = 16;
constexpr int kFastBits = 10;

// ---------------------------------------------------------------------------------------
// Canonical Huffman codes: shorter codes first, within one length by symbol order, sent
// most significant bit first.

struct Decoder {
  int single = -1;  // the only symbol of a code that spends no bits
  std::array<uint16_t, 1 << kFastBits> fast{};  // (symbol << 5) | length, 0 = longer code
  std::array<uint16_t, kMaxCodeLen + 1> count{};
  std::array<uint16_t, kMaxCodeLen + 1> offset{};
  std::vector<uint16_t> sorted;

  void Single(int symbol) { single = symbol; }

  // False when the lengths do not make a complete code.
  bool Build(const uint8_t* len, int n) {
    single = -1;
    count.fill(0);
    for (int i = 0; i < n; ++i) count[len[i]]++;
    count[0] = 0;
    uint32_t kraft = 0;
    for (int l = 1; l <= kMaxCodeLen; ++l) kraft += uint32_t(count[l]) << (kMaxCodeLen - l);
    if (kraft != (1u << kMaxCodeLen)) return false;
    uint16_t at = 0;
    for (int l = 1; l <= kMaxCodeLen; ++l) {
      offset[l] = at;
      at = static_cast<uint16_t>(at + count[l]);
    }
    sorted.assign(at, 0);
    std::array<uint16_t, kMaxCodeLen + 1> next = offset;
    for (int i = 0; i < n; ++i)
      if (len[i]) sorted[next[len[i]]++] = static_cast<uint16_t>(i);
    fast.fill(0);
    uint32_t code = 0;
    size_t k = 0;
    for (int l = 1; l <= kMaxCodeLen; ++l) {
      for (int j = 0; j < count[l]; ++j, ++k, ++code) {
        if (l > kFastBits) continue;
        uint32_t first = code << (kFastBits - l);
        uint32_t span = 1u << (kFastBits - l);
        for (uint32_t e = 0; e < span; ++e) fast[first + e] = static_cast<uint16_t>((sorted[k] << 5) | l);
      }
      code <<= 1;
    }
    return true;
  }

  // The symbol at the front of `bits` (16 bits, first bit highest) and its length.
  int Decode(uint32_t bits, int& length) const {
    if (single >= 0) {
      length = 0;
      return single;
    }
    uint16_t e = fast[bits >> (16 - kFastBits)];
    if (e) {
      length = e & 31;
      return e >> 5;
    }
    uint32_t first = 0;
    for (int l = 1; l <= kMaxCodeLen; ++l) {
      uint32_t code = bits >> (16 - l);
      if (code - first < count[l]) {
        length = l;
        return sorted[offset[l] + (code - first)];
      }
      first = (first + count[l]) << 1;
    }
    length = 0;
    return -1;  // not reached for a complete code
  }
};

// Bits of the packed data, pulled from the source a buffer at a time. Bits past the
// member's packed size read as zero and count as an overrun.
class BitReader {
 public:
  BitReader(const PullFn& pull, uint64_t size) : pull_(pull), left_(size), size_(size) {}
  uint32_t Peek16() {
    Fill(16);
    return static_cast<uint32_t>(buf_ >> (count_ - 16)) & 0xFFFF;
  }
  uint32_t Get(int bits) {
    if (bits == 0) return 0;
    Fill(bits);
    count_ -= bits;
    used_ += bits;
    return static_cast<uint32_t>(buf_ >> count_) & ((1u << bits) - 1);
  }
  void Skip(int bits) {
    Fill(bits);
    count_ -= bits;
    used_ += bits;
  }
  // More bits taken than the data holds.
  bool Overrun() const { return used_ > size_ * 8; }
  bool ReadFailed() const { return failed_; }

 private:
  void Fill(int bits) {
    while (count_ < bits) {
      if (at_ == have_) Refill();
      buf_ = (buf_ << 8) | (at_ < have_ ? in_[at_++] : 0);
      count_ += 8;
    }
  }
  void Refill() {
    at_ = have_ = 0;
    if (left_ == 0 || failed_) return;
    long n = pull_(in_, static_cast<size_t>(std::min<uint64_t>(left_, sizeof in_)));
    if (n <= 0) {
      failed_ = true;
      return;
    }
    have_ = static_cast<size_t>(n);
    left_ -= have_;
  }
  const PullFn& pull_;
  uint64_t left_, size_;
  uint8_t in_[1 << 16];
  size_t at_ = 0, have_ = 0;
  uint64_t buf_ = 0;
  int count_ = 0;
  uint64_t used_ = 0;
  bool failed_ = false;
};

bool ReadPtLen(BitReader& in, Decoder& dec, int nn, int nbit, int special) {
  int n = static_cast<int>(in.Get(nbit));
  if (n == 0) {
    int c = static_cast<int>(in.Get(nbit));
    if (c >= nn) return false;
    dec.Single(c);
    return true;
  }
  if (n > nn) return false;
  std::array<uint8_t, kNT> len{};
  int i = 0;
  while (i < n) {
    uint32_t bits = in.Peek16();
    int c = static_cast<int>(bits >> 13);
    if (c == 7) {
      uint32_t mask = 1u << 12;
      while (mask & bits) {
        mask >>= 1;
        ++c;
      }
      if (c > kMaxCodeLen) return false;
    }
    in.Skip(c < 7 ? 3 : c - 3);
    len[i++] = static_cast<uint8_t>(c);
    if (i == special) {
      int zeros = static_cast<int>(in.Get(2));
      while (zeros-- > 0 && i < nn) len[i++] = 0;
    }
  }
  return dec.Build(len.data(), nn);
}

bool ReadCLen(BitReader& in, const Decoder& pt, Decoder& dec) {
  int n = static_cast<int>(in.Get(kCBit));
  if (n == 0) {
    int c = static_cast<int>(in.Get(kCBit));
    if (c >= kNC) return false;
    dec.Single(c);
    return true;
  }
  if (n > kNC) return false;
  std::array<uint8_t, kNC> len{};
  int i = 0;
  while (i < n) {
    int l = 0;
    int c = pt.Decode(in.Peek16(), l);
    if (c < 0) return false;
    in.Skip(l);
    if (c <= 2) {
      int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(in.Get(4)) + 3 : static_cast<int>(in.Get(kCBit)) + 20;
      if (i + zeros > kNC) return false;
      while (zeros-- > 0) len[i++] = 0;
    } else {
      len[i++] = static_cast<uint8_t>(c - 2);
    }
  }
  return dec.Build(len.data(), kNC);
}

// ---------------------------------------------------------------------------------------
// Encoder.

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(int bits, uint32_t value) {
    if (bits == 0) return;
    buf_ = (buf_ << bits) | (value & ((1u << bits) - 1));
    count_ += bits;
    while (count_ >= 8) {
      count_ -= 8;
      out_.push_back(static_cast<char>((buf_ >> count_) & 0xFF));
    }
  }
  void Flush() {
    if (count_ > 0) Put(8 - count_, 0);
  }
  void Reset() {
    buf_ = 0;
    count_ = 0;
  }

 private:
  std::string& out_;
  uint64_t buf_ = 0;
  int count_ = 0;
};

// Code lengths of at most 16 bits for the frequencies; symbols never used get 0.
// Answers the number of symbols used.
int BuildLengths(const uint32_t* freq, int n, uint8_t* len) {
  std::vector<uint32_t> f(freq, freq + n);
  std::fill(len, len + n, 0);
  int used = 0;
  for (int i = 0; i < n; ++i) used += f[i] ? 1 : 0;
  if (used < 2) return used;
  for (;;) {
    // Huffman's construction over the used symbols; nodes >= n are inner nodes.
    std::vector<int> parent(2 * n, -1);
    using Item = std::pair<uint64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (int i = 0; i < n; ++i)
      if (f[i]) heap.push({f[i], i});
    int next = n;
    while (heap.size() > 1) {
      Item a = heap.top();
      heap.pop();
      Item b = heap.top();
      heap.pop();
      parent[a.second] = next;
      parent[b.second] = next;
      heap.push({a.first + b.first, next++});
    }
    int longest = 0;
    for (int i = 0; i < n; ++i) {
      if (!f[i]) continue;
      int depth = 0;
      for (int p = parent[i]; p >= 0; p = parent[p]) ++depth;
      len[i] = static_cast<uint8_t>(std::min(depth, 255));
      longest = std::max(longest, depth);
    }
    if (longest <= kMaxCodeLen) return used;
    for (auto& x : f)
      if (x) x = (x + 1) / 2;  // flatten the counts until the longest code fits
  }
}

void MakeCodes(const uint8_t* len, int n, uint16_t* code) {
  std::array<uint16_t, kMaxCodeLen + 2> start{};
  std::array<uint16_t, kMaxCodeLen + 1> count{};
  for (int i = 0; i < n; ++i) count[len[i]]++;
  count[0] = 0;
  uint32_t c = 0;
  for (int l = 1; l <= kMaxCodeLen; ++l) {
    start[l] = static_cast<uint16_t>(c);
    c = (c + count[l]) << 1;
  }
  for (int i = 0; i < n; ++i)
    if (len[i]) code[i] = start[len[i]]++;
}

void WritePtLen(BitWriter& out, const uint8_t* len, int nn, int nbit, int special) {
  int n = nn;
  while (n > 0 && len[n - 1] == 0) --n;
  out.Put(nbit, static_cast<uint32_t>(n));
  int i = 0;
  while (i < n) {
    int k = len[i++];
    if (k <= 6)
      out.Put(3, static_cast<uint32_t>(k));
    else
      out.Put(k - 3, (1u << (k - 3)) - 2);
    if (i == special) {
      int zeros = 0;
      while (i < 6 && len[i] == 0) {
        ++i;
        ++zeros;
      }
      out.Put(2, static_cast<uint32_t>(zeros));
    }
  }
}

// Calls emit(symbol, extraBits, extraValue) for the length code of the c lengths.
template <typename Emit>
void WalkCLen(const uint8_t* clen, Emit emit) {
  int n = kNC;
  while (n > 0 && clen[n - 1] == 0) --n;
  int i = 0;
  while (i < n) {
    int k = clen[i++];
    if (k != 0) {
      emit(k + 2, 0, 0);
      continue;
    }
    int zeros = 1;
    while (i < n && clen[i] == 0) {
      ++i;
      ++zeros;
    }
    if (zeros <= 2) {
      for (int j = 0; j < zeros; ++j) emit(0, 0, 0);
    } else if (zeros <= 18) {
      emit(1, 4, zeros - 3);
    } else if (zeros == 19) {
      emit(0, 0, 0);
      emit(1, 4, 15);
    } else {
      emit(2, kCBit, zeros - 20);
    }
  }
}

int PositionClass(uint32_t p) {
  int c = 0;
  while (p) {
    ++c;
    p >>= 1;
  }
  return c;
}

struct Symbol {
  uint16_t c;
  uint16_t p;  // distance less one, for matches
};

void SendBlock(BitWriter& out, const std::vector<Symbol>& block, int np, int pbit) {
  std::array<uint32_t, kNC> cfreq{};
  std::array<uint32_t, kMaxNP> pfreq{};
  for (const Symbol& s : block) {
    cfreq[s.c]++;
    if (s.c >= 256) pfreq[PositionClass(s.p)]++;
  }
  std::array<uint8_t, kNC> clen{};
  std::array<uint16_t, kNC> ccode{};
  std::array<uint8_t, kMaxNP> plen{};
  std::array<uint16_t, kMaxNP> pcode{};
  std::array<uint8_t, kNT> tlen{};
  std::array<uint16_t, kNT> tcode{};
  auto firstUsed = [](const uint32_t* f, int n) {
    int i = 0;
    while (i < n - 1 && f[i] == 0) ++i;
    return i;
  };

  out.Put(16, static_cast<uint32_t>(block.size()));
  if (BuildLengths(cfreq.data(), kNC, clen.data()) >= 2) {
    MakeCodes(clen.data(), kNC, ccode.data());
    std::array<uint32_t, kNT> tfreq{};
    WalkCLen(clen.data(), [&](int sym, int, int) { tfreq[sym]++; });
    if (BuildLengths(tfreq.data(), kNT, tlen.data()) >= 2) {
      MakeCodes(tlen.data(), kNT, tcode.data());
      WritePtLen(out, tlen.data(), kNT, kTBit, 3);
    } else {
      out.Put(kTBit, 0);
      out.Put(kTBit, static_cast<uint32_t>(firstUsed(tfreq.data(), kNT)));
    }
    int n = kNC;
    while (n > 0 && clen[n - 1] == 0) --n;
    out.Put(kCBit, static_cast<uint32_t>(n));
    WalkCLen(clen.data(), [&](int sym, int bits, int value) {
      out.Put(tlen[sym], tcode[sym]);
      out.Put(bits, static_cast<uint32_t>(value));
    });
  } else {
    out.Put(kTBit, 0);
    out.Put(kTBit, 0);
    out.Put(kCBit, 0);
    out.Put(kCBit, static_cast<uint32_t>(firstUsed(cfreq.data(), kNC)));
  }
  if (BuildLengths(pfreq.data(), np, plen.data()) >= 2) {
    MakeCodes(plen.data(), np, pcode.data());
    WritePtLen(out, plen.data(), np, pbit, -1);
  } else {
    out.Put(pbit, 0);
    out.Put(pbit, static_cast<uint32_t>(firstUsed(pfreq.data(), np)));
  }
  for (const Symbol& s : block) {
    out.Put(clen[s.c], ccode[s.c]);
    if (s.c < 256) continue;
    int pc = PositionClass(s.p);
    out.Put(plen[pc], pcode[pc]);
    if (pc > 1) out.Put(pc - 1, s.p & ((1u << (pc - 1)) - 1));
  }
}

constexpr size_t kBlockSymbols = 32768;
constexpr int kHashBits = 15;
constexpr int kChainDepth = 48;
constexpr size_t kInsertAll = 64;
constexpr int kDicBits5 = 13;
constexpr size_t kDicSize5 = size_t(1) << kDicBits5;
constexpr size_t kChunk = size_t(1) << 18;  // input taken into the window at a time

}  // namespace

struct Lh5Encoder::State {
  std::vector<uint8_t> buf = std::vector<uint8_t>(kDicSize5 + kChunk + kMaxMatch);
  uint64_t bufStart = 0;  // position of buf[0] in the input
  uint64_t end = 0;       // input taken so far
  uint64_t pos = 0;       // next byte to code
  std::vector<int64_t> head = std::vector<int64_t>(size_t(1) << kHashBits, -1);
  std::vector<int64_t> prev = std::vector<int64_t>(kDicSize5, -1);
  std::vector<Symbol> block;
  std::string pending;
  BitWriter bits{pending};

  // Back to the start of a stream. The window's bytes stay: only what was taken since
  // is ever read. The new stream's positions go on past the dictionary's reach from the
  // last one's, so that what the match tables still hold of it is too far back to be
  // taken: they need no clearing (thousands of small members each cleared them whole).
  void Reset() {
    bufStart = end = pos = end + kDicSize5 + 1;
    block.clear();
    pending.clear();
    bits.Reset();
  }
  uint8_t At(uint64_t i) const { return buf[i - bufStart]; }
  uint32_t HashAt(uint64_t i) const {
    const uint8_t* d = &buf[i - bufStart];
    uint32_t h = (uint32_t(d[0]) << 10) ^ (uint32_t(d[1]) << 5) ^ d[2];
    return (h * 2654435761u) >> (32 - kHashBits);
  }
  void Insert(uint64_t i) {
    if (i + 2 >= end) return;
    uint32_t h = HashAt(i);
    prev[i & (kDicSize5 - 1)] = head[h];
    head[h] = static_cast<int64_t>(i);
  }
  // Codes the bytes up to `upto`, leaving the rest for later input.
  void Code(uint64_t upto) {
    const uint8_t* base = buf.data() - bufStart;  // base[i] is input byte i
    while (pos < upto) {
      const uint64_t i = pos;
      size_t bestLen = 0;
      uint64_t bestPos = 0;
      if (i + kThreshold <= end) {
        size_t limit = static_cast<size_t>(std::min<uint64_t>(kMaxMatch, end - i));
        int64_t cand = head[HashAt(i)];
        for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth) {
          uint64_t c = static_cast<uint64_t>(cand);
          if (c >= i || i - c > kDicSize5) break;
          if (base[c + bestLen] == base[i + bestLen]) {
            size_t l = 0;
            while (l < limit && base[c + l] == base[i + l]) ++l;
            if (l > bestLen) {
              bestLen = l;
              bestPos = c;
              if (l == limit) break;
            }
          }
          int64_t nxt = prev[c & (kDicSize5 - 1)];
          if (nxt >= cand) break;  // the slot was reused by a newer position
          cand = nxt;
        }
      }
      if (bestLen >= size_t(kThreshold)) {
        block.push_back({static_cast<uint16_t>(256 + bestLen - kThreshold), static_cast<uint16_t>(i - bestPos - 1)});
        // Inside a long match (runs of zeros, repeated records) only its ends are worth
        // remembering: the matches found there are as good and coding goes much faster.
        if (bestLen <= kInsertAll) {
          for (size_t k = 0; k < bestLen; ++k) Insert(i + k);
        } else {
          for (size_t k = 0; k < 4; ++k) Insert(i + k);
          for (size_t k = bestLen - 4; k < bestLen; ++k) Insert(i + k);
        }
        pos += bestLen;
      } else {
        block.push_back({base[i], 0});
        Insert(i);
        ++pos;
      }
      if (block.size() == kBlockSymbols) {
        SendBlock(bits, block, kDicBits5 + 1, 4);
        block.clear();
      }
    }
  }
};

Lh5Encoder::Lh5Encoder(PushFn out) : out_(std::move(out)), s_(new State) { s_->block.reserve(kBlockSymbols); }
Lh5Encoder::~Lh5Encoder() { delete s_; }

void Lh5Encoder::Reset(PushFn out) {
  out_ = std::move(out);
  s_->Reset();
  coded_ = 0;
}

bool Lh5Encoder::Flush() {
  if (s_->pending.empty()) return true;
  coded_ += s_->pending.size();
  bool ok = out_(reinterpret_cast<const uint8_t*>(s_->pending.data()), s_->pending.size());
  s_->pending.clear();
  return ok;
}

bool Lh5Encoder::Feed(const uint8_t* data, size_t n) {
  State& s = *s_;
  while (n > 0) {
    size_t room = s.buf.size() - static_cast<size_t>(s.end - s.bufStart);
    if (room == 0) {
      // Keep the dictionary behind the next byte to code and what is not coded yet.
      uint64_t keep = s.pos > kDicSize5 ? s.pos - kDicSize5 : 0;
      keep = std::max(keep, s.bufStart);
      std::memmove(s.buf.data(), s.buf.data() + (keep - s.bufStart), static_cast<size_t>(s.end - keep));
      s.bufStart = keep;
      continue;
    }
    size_t take = std::min(room, n);
    std::memcpy(s.buf.data() + (s.end - s.bufStart), data, take);
    s.end += take;
    data += take;
    n -= take;
    // A match may run up to kMaxMatch bytes ahead: code only what has them behind it.
    if (s.end >= kMaxMatch) s.Code(s.end - kMaxMatch);
    if (!Flush()) return false;
  }
  return true;
}

bool Lh5Encoder::Finish() {
  State& s = *s_;
  s.Code(s.end);
  if (!s.block.empty()) SendBlock(s.bits, s.block, kDicBits5 + 1, 4);
  s.block.clear();
  s.bits.Flush();
  return Flush();
}

void CompressLh5(const uint8_t* data, size_t size, std::string& out) {
  out.clear();
  Lh5Encoder enc([&](const uint8_t* p, size_t n) {
    out.append(reinterpret_cast<const char*>(p), n);
    return true;
  });
  enc.Feed(data, size);
  enc.Finish();
}

LhResult DecodeLh(int dicBits, uint64_t packedSize, uint64_t originalSize, const PullFn& pull, const PushFn& push) {
  if (dicBits < 12 || dicBits > 16) return LhResult::Damaged;
  const int np = dicBits + 1;
  const int pbit = dicBits <= 14 ? 4 : 5;
  // The decoded bytes go through a ring twice the largest dictionary, handed on a half
  // at a time: whatever the member claims, this is all the memory the bytes take.
  constexpr size_t kRing = size_t(1) << 17, kHalf = kRing / 2, kMask = kRing - 1;
  std::vector<uint8_t> ring(kRing, ' ');  // a distance before the start reads blanks
  auto in = std::make_unique<BitReader>(pull, packedSize);
  auto dec = std::make_unique<std::array<Decoder, 3>>();
  Decoder& cdec = (*dec)[0];
  Decoder& pt = (*dec)[1];
  Decoder& pdec = (*dec)[2];
  uint64_t made = 0, handed = 0;
  auto handOn = [&]() {
    size_t n = static_cast<size_t>(made - handed);
    bool ok = n == 0 || push(ring.data() + (handed & kMask), n);
    handed = made;
    return ok;
  };
  uint32_t blockLeft = 0;
  while (made < originalSize) {
    if (blockLeft == 0) {
      blockLeft = in->Get(16);
      if (blockLeft == 0) break;
      if (!ReadPtLen(*in, pt, kNT, kTBit, 3)) break;
      if (!ReadCLen(*in, pt, cdec)) break;
      if (!ReadPtLen(*in, pdec, np, pbit, -1)) break;
      if (in->Overrun()) break;
    }
    --blockLeft;
    int l = 0;
    int c = cdec.Decode(in->Peek16(), l);
    if (c < 0) break;
    in->Skip(l);
    if (c < 256) {
      ring[made & kMask] = static_cast<uint8_t>(c);
      ++made;
      if ((made & (kHalf - 1)) == 0 && !handOn()) return LhResult::WriteFailed;
    } else {
      uint64_t length = static_cast<uint64_t>(c - 256 + kThreshold);
      int pc = pdec.Decode(in->Peek16(), l);
      if (pc < 0) break;
      in->Skip(l);
      uint32_t p = pc == 0 ? 0 : (1u << (pc - 1)) + in->Get(pc - 1);
      length = std::min(length, originalSize - made);
      const uint64_t distance = uint64_t(p) + 1;
      // Copied in pieces that stop at the next half of the ring (where the bytes are handed
      // on) and at the ring's end on the source side; a piece whose source lies wholly
      // behind its target is one memcpy, an overlapping one repeats the bytes in order.
      while (length > 0) {
        const size_t to = static_cast<size_t>(made & kMask);
        const size_t from = static_cast<size_t>((made - distance) & kMask);  // below 0: the blanks
        size_t n = static_cast<size_t>(std::min<uint64_t>(length, kHalf - (made & (kHalf - 1))));
        n = std::min(n, kRing - from);
        uint8_t* r = ring.data();
        if (distance >= n) {
          std::memcpy(r + to, r + from, n);
        } else {
          for (size_t k = 0; k < n; ++k) r[to + k] = r[from + k];
        }
        made += n;
        length -= n;
        if ((made & (kHalf - 1)) == 0 && !handOn()) return LhResult::WriteFailed;
      }
    }
    if (in->Overrun()) break;
  }
  if (!handOn()) return LhResult::WriteFailed;
  if (in->ReadFailed()) return LhResult::ReadFailed;
  return made == originalSize && !in->Overrun() ? LhResult::Ok : LhResult::Damaged;
}

bool DecompressLh(const uint8_t* packed, size_t packedSize, size_t originalSize, int dicBits, std::string& out) {
  size_t at = 0;
  PullFn pull = [&](uint8_t* buf, size_t cap) -> long {
    size_t n = std::min(cap, packedSize - at);
    std::memcpy(buf, packed + at, n);
    at += n;
    return static_cast<long>(n);
  };
  return DecodeLh(dicBits, packedSize, originalSize, pull, [&](const uint8_t* p, size_t n) {
           out.append(reinterpret_cast<const char*>(p), n);
           return true;
         }) == LhResult::Ok;
}

}  // namespace unlha
