// RIFF chunk reader and writer over a stdio stream or a byte string.
#include "plat/riff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "plat/files.h"

namespace plat {

// Reads and writes nested RIFF chunks with the same calls, over a stdio stream or a string in
// memory. Descend and the Create calls push the end of the chunk they enter on limits_, and Ascend
// pops it, so each success needs its Ascend, innermost chunk first. pos_ is the logical position,
// while streamPos_ tracks where the stream really stands, so that needless seeks are left out.
// Sizes are written as zero and filled in by Ascend. A written file's stream belongs to out_, so
// only a reader's is closed here.
RiffFile::~RiffFile() {
  if (f_ && !out_) std::fclose(f_);
}

std::unique_ptr<RiffFile> RiffFile::OpenRead(const char* suitePath) {
  FILE* f = plat::fopen(suitePath, "rb");
  if (!f) return nullptr;
  std::unique_ptr<RiffFile> r(new RiffFile);
  r->f_ = f;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long n = std::ftell(f);
    r->fileSize_ = n > 0 ? (uint64_t)n : 0;
  }
  std::fseek(f, 0, SEEK_SET);
  return r;
}

std::unique_ptr<RiffFile> RiffFile::FromBytes(std::string bytes) {
  std::unique_ptr<RiffFile> r(new RiffFile);
  r->memory_ = true;
  r->mem_ = std::move(bytes);
  r->fileSize_ = r->mem_.size();
  return r;
}

std::unique_ptr<RiffFile> RiffFile::Create(const char* suitePath) {
  auto out = std::make_unique<AtomicFile>(suitePath);
  if (!out->ok()) return nullptr;
  std::unique_ptr<RiffFile> r(new RiffFile);
  r->f_ = out->stream();
  r->out_ = std::move(out);
  r->writing_ = true;
  return r;
}

std::unique_ptr<RiffFile> RiffFile::CreateInMemory() {
  std::unique_ptr<RiffFile> r(new RiffFile);
  r->memory_ = true;
  r->writing_ = true;
  return r;
}

uint64_t RiffFile::Limit() const {
  // A writer has no file size to stop at; only the chunks entered can bound it.
  uint64_t lim = writing_ ? UINT64_MAX : fileSize_;
  if (!limits_.empty() && limits_.back() < lim) lim = limits_.back();
  return lim;
}

uint64_t RiffFile::Remaining() const {
  uint64_t lim = Limit();
  return lim > pos_ ? lim - pos_ : 0;
}

bool RiffFile::Seek(uint64_t pos) {
  // Standing exactly at the end is allowed, since the last chunk's Ascend lands there.
  if (!writing_ && pos > fileSize_) return false;
  if (!memory_ && pos != streamPos_ && std::fseek(f_, (long)pos, SEEK_SET) != 0) return false;
  pos_ = pos;
  streamPos_ = pos;
  return true;
}

// Reads all n bytes or fails, and looks only at the file's size, not at the chunk limits. The
// chunk headers are read through it.
bool RiffFile::RawRead(void* dst, size_t n) {
  if (pos_ + n > fileSize_ && !writing_) return false;
  if (memory_) {
    if (pos_ + n > mem_.size()) return false;
    std::memcpy(dst, mem_.data() + pos_, n);
  } else if (std::fread(dst, 1, n, f_) != n) {
    streamPos_ = UINT64_MAX;  // unknown: the next move seeks
    return false;
  }
  pos_ += n;
  streamPos_ = pos_;
  return true;
}

size_t RiffFile::Read(void* dst, size_t n) {
  uint64_t left = Remaining();
  // A read is cut at the end of the innermost chunk, so a caller can loop until 0 without running
  // into the next header.
  if (n > left) n = (size_t)left;
  if (n == 0) return 0;
  if (memory_) {
    if (pos_ >= mem_.size()) return 0;
    if (pos_ + n > mem_.size()) n = mem_.size() - (size_t)pos_;
    std::memcpy(dst, mem_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  size_t got = std::fread(dst, 1, n, f_);
  pos_ += got;
  streamPos_ = got == n ? pos_ : UINT64_MAX;
  return got;
}

// Writes at an absolute offset and leaves pos_ alone, which lets Ascend go back and fill in a
// size. In memory the string grows as needed: 4 bytes at offset 12 make it at least 16 long.
bool RiffFile::RawWrite(uint64_t at, const void* src, size_t n) {
  if (memory_) {
    if (mem_.size() < at + n) mem_.resize(at + n);
    std::memcpy(&mem_[at], src, n);
    return true;
  }
  // The stream is moved only when the write is not where it stands (a size being set).
  if (at != streamPos_ && std::fseek(f_, (long)at, SEEK_SET) != 0) return false;
  if (std::fwrite(src, 1, n, f_) != n) {
    streamPos_ = UINT64_MAX;
    return false;
  }
  streamPos_ = at + n;
  return true;
}

bool RiffFile::Write(const void* src, size_t n) {
  if (!writing_ || failed_) return false;
  if (n == 0) return true;
  if (!RawWrite(pos_, src, n)) {
    // The failure sticks: later writes are refused and Commit will not put the file in place.
    failed_ = true;
    return false;
  }
  pos_ += n;
  return true;
}

bool RiffFile::DescendRiff(RiffChunk* ck, uint32_t form) {
  uint64_t lim = Limit();
  while (pos_ + 8 <= lim) {
    uint32_t head[2];
    if (!RawRead(head, 8)) return false;
    uint64_t dataAt = pos_;
    uint64_t end = dataAt + head[1];
    if (head[0] == kRiffId || head[0] == kListId) {
      uint32_t f = 0;
      // The form type is the first 4 bytes of the chunk's data and counts in its size. After a
      // match the position is just behind it.
      if (head[1] >= 4 && RawRead(&f, 4) && f == form && head[0] == kRiffId) {
        ck->id = head[0];
        ck->size = head[1];
        ck->form = f;
        ck->dataOffset = dataAt;
        ck->created = false;
        // A size that reaches past the enclosing chunk or the file is cut to that limit.
        limits_.push_back(end < lim ? end : lim);
        return true;
      }
    }
    // Chunks start at even distances, so an odd size is followed by a pad byte it does not count:
    // 5 bytes of data at 20 end at 25, and the next header is at 26.
    end += head[1] & 1;
    if (end >= lim) break;
    if (!Seek(end)) return false;
  }
  return false;
}

bool RiffFile::Descend(RiffChunk* ck, uint32_t id) {
  uint64_t lim = Limit();
  while (pos_ + 8 <= lim) {
    uint32_t head[2];
    if (!RawRead(head, 8)) return false;
    uint64_t dataAt = pos_;
    uint64_t end = dataAt + head[1];
    if (head[0] == id) {
      ck->id = head[0];
      ck->size = head[1];
      ck->form = 0;
      ck->dataOffset = dataAt;
      ck->created = false;
      if ((id == kRiffId || id == kListId) && head[1] >= 4 && !RawRead(&ck->form, 4)) return false;
      limits_.push_back(end < lim ? end : lim);
      return true;
    }
    end += head[1] & 1;
    if (end >= lim) {
      // Without a match the position is left at the end of the enclosing chunk, so a new search
      // from here finds nothing.
      Seek(lim);
      break;
    }
    if (!Seek(end)) return false;
  }
  return false;
}

bool RiffFile::Ascend(RiffChunk* ck) {
  if (!limits_.empty()) limits_.pop_back();
  if (ck->created) {
    uint64_t end = pos_ > ck->dataOffset ? pos_ : ck->dataOffset;
    uint64_t size64 = end - ck->dataOffset;
    // The size field has 32 bits; a longer chunk cannot be described.
    if (size64 > 0xFFFFFFFFu) {
      failed_ = true;
      return false;
    }
    uint32_t size = (uint32_t)size64;
    bool ok = true;
    if (size & 1) {
      uint8_t zero = 0;
      ok = RawWrite(end, &zero, 1);
    }
    // The size field lies right before the data. For a RIFF header at 0 the data offset is 8 and
    // the size goes to 4.
    ok = ok && RawWrite(ck->dataOffset - 4, &size, 4);
    ck->size = size;
    ck->created = false;
    uint64_t next = end + (size & 1);
    // Filling in the size moved the stream back, so it must return to the end of the chunk before
    // the next one is written.
    if (!memory_ && ok && next != streamPos_) {
      ok = std::fseek(f_, (long)next, SEEK_SET) == 0;
      streamPos_ = next;
    }
    pos_ = next;
    if (!ok) failed_ = true;
    return ok;
  }
  uint64_t next = ck->dataOffset + ck->size + (ck->size & 1);
  if (ck->id == kRiffId || ck->id == kListId) next = ck->dataOffset + ck->size + (ck->size & 1);
  // The last chunk may lack its pad byte; the position then stops at the file's end instead of
  // failing the seek.
  if (!writing_ && next > fileSize_) next = fileSize_;
  return Seek(next);
}

bool RiffFile::CreateChunk(RiffChunk* ck, uint32_t id) {
  uint32_t head[2] = {id, 0};
  if (!Write(head, 8)) return false;
  ck->id = id;
  ck->size = 0;
  ck->form = 0;
  ck->dataOffset = pos_;
  ck->created = true;
  // A chunk being written has no end yet, but needs an entry for Ascend to pop.
  limits_.push_back(UINT64_MAX);
  return true;
}

bool RiffFile::CreateRiff(RiffChunk* ck, uint32_t form) {
  uint32_t head[3] = {kRiffId, 0, form};
  if (!Write(head, 12)) return false;
  ck->id = kRiffId;
  ck->size = 0;
  ck->form = form;
  // The data begins at the form type, so that its 4 bytes are counted in the size.
  ck->dataOffset = pos_ - 4;
  ck->created = true;
  limits_.push_back(UINT64_MAX);
  return true;
}

bool RiffFile::Commit() {
  if (!writing_ || memory_) return writing_ && !failed_;
  bool ok = !failed_ && out_->Commit();
  // The stream goes with out_. Were f_ left set, the destructor would see no out_ and close the
  // stream itself.
  f_ = nullptr;
  out_.reset();
  return ok;
}

// Returns the path of a new, empty file that the caller has to remove, or "" when none could be
// made.
std::string UniqueTempFile(const char* prefix) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" + (prefix ? prefix : "tmp") + "XXXXXX";
  std::vector<char> buf(path.begin(), path.end());
  buf.push_back(0);
  int fd = mkstemp(buf.data());  // created 0600, exclusive
  if (fd < 0) return "";
  ::close(fd);
  return std::string(buf.data());
}

}  // namespace plat
