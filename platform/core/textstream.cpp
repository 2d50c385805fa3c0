// Text-mode streams as the Windows runtime has them: "\n" is written as CR LF, CR LF reads
// as "\n", and Ctrl-Z (0x1A) ends the text on reading. Built on glibc's fopencookie.
//
// Positions are the file's own byte offsets, as ftell gives them on Windows, so that a
// position taken with ftell can be handed back to fseek. The stream is unbuffered at the
// stdio level (the cookie keeps its own read buffer), and the cached stdio offset is
// dropped after each transfer: stdio would otherwise count the translated bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fsutil.h"

namespace plat::detail {

namespace {

struct TextCookie {
  int fd = -1;
  FILE* fp = nullptr;
  bool append = false;
  bool canRead = false, canWrite = false;
  int64_t pos = 0;             // raw offset of the next byte
  std::vector<char> rbuf;      // raw bytes from rbase on
  size_t rpos = 0, rlen = 0;
  int64_t rbase = 0;
};

void DropStdioOffset(TextCookie* c) {
  if (c->fp) c->fp->_offset = -1;  // _IO_pos_BAD: make stdio ask us for the position
}

void DropBuffer(TextCookie* c) {
  c->rbase = c->pos;
  c->rpos = c->rlen = 0;
}

// Moves the unread bytes to the front and reads more behind them; returns the count read.
ssize_t Fill(TextCookie* c) {
  if (c->rpos > 0) {
    memmove(c->rbuf.data(), c->rbuf.data() + c->rpos, c->rlen - c->rpos);
    c->rbase += (int64_t)c->rpos;
    c->rlen -= c->rpos;
    c->rpos = 0;
  }
  for (;;) {
    ssize_t n = pread(c->fd, c->rbuf.data() + c->rlen, c->rbuf.size() - c->rlen, c->rbase + (int64_t)c->rlen);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) c->rlen += (size_t)n;
    return n;
  }
}

ssize_t TextRead(void* cookie, char* out, size_t size) {
  TextCookie* c = (TextCookie*)cookie;
  if (!c->canRead) {
    errno = EBADF;
    return -1;
  }
  if (FileFaultHit(FileStep::Read)) {
    DropStdioOffset(c);
    return -1;
  }
  size_t n = 0;
  while (n < size) {
    if (c->rpos >= c->rlen) {
      ssize_t r = Fill(c);
      if (r < 0) {
        if (n == 0) {
          DropStdioOffset(c);
          return -1;
        }
        break;
      }
      if (r == 0) break;
    }
    char ch = c->rbuf[c->rpos];
    if (ch == 0x1A) break;  // Ctrl-Z: end of the text
    if (ch == '\r') {
      if (c->rpos + 1 >= c->rlen) {
        ssize_t r = Fill(c);  // look at the byte after the CR
        if (r < 0 && n > 0) break;
        if (c->rpos + 1 >= c->rlen) {
          out[n++] = '\r';
          ++c->rpos;
          continue;
        }
      }
      if (c->rbuf[c->rpos + 1] == '\n') {
        out[n++] = '\n';
        c->rpos += 2;
      } else {
        out[n++] = '\r';
        ++c->rpos;
      }
      continue;
    }
    out[n++] = ch;
    ++c->rpos;
  }
  c->pos = c->rbase + (int64_t)c->rpos;
  DropStdioOffset(c);
  return (ssize_t)n;
}

ssize_t TextWrite(void* cookie, const char* in, size_t size) {
  TextCookie* c = (TextCookie*)cookie;
  if (!c->canWrite) {
    errno = EBADF;
    return 0;
  }
  if (FileFaultHit(FileStep::Write)) {
    DropStdioOffset(c);
    return 0;  // a cookie's write reports a failure as 0 bytes, never as a negative count
  }
  DropBuffer(c);
  std::string raw;
  raw.reserve(size + (size_t)std::count(in, in + size, '\n'));
  for (const char* p = in; p < in + size;) {
    const char* lf = (const char*)memchr(p, '\n', (size_t)(in + size - p));
    if (!lf) {
      raw.append(p, (size_t)(in + size - p));
      break;
    }
    raw.append(p, (size_t)(lf - p));
    raw += "\r\n";
    p = lf + 1;
  }
  size_t done = 0;
  int err = 0;
  while (done < raw.size()) {
    ssize_t w = c->append ? write(c->fd, raw.data() + done, raw.size() - done)
                          : pwrite(c->fd, raw.data() + done, raw.size() - done, c->pos + (int64_t)done);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (w == 0) {
      err = ENOSPC;
      break;
    }
    done += (size_t)w;
  }
  if (c->append) {
    off_t p = lseek(c->fd, 0, SEEK_CUR);
    if (p >= 0) c->pos = p;
  } else {
    c->pos += (int64_t)done;
  }
  DropBuffer(c);
  DropStdioOffset(c);
  if (done == raw.size()) return (ssize_t)size;
  // Count the caller's bytes that reached the file whole.
  size_t consumed = 0, rawCount = 0;
  while (consumed < size) {
    size_t w = in[consumed] == '\n' ? 2 : 1;
    if (rawCount + w > done) break;
    rawCount += w;
    ++consumed;
  }
  if (consumed == 0) {
    errno = err ? err : EIO;
    return 0;  // stdio takes a negative count from a cookie as a huge one
  }
  return (ssize_t)consumed;
}

// The position a seek of a stream that keeps its own position lands on (pos is where it
// stands, fd its file); -1 with errno set when the seek cannot be made.
int64_t SeekTarget(int fd, int64_t pos, off64_t offset, int whence) {
  int64_t base;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = pos; break;
    case SEEK_END: {
      struct stat st;
      if (fstat(fd, &st) != 0) return -1;
      base = st.st_size;
      break;
    }
    default:
      errno = EINVAL;
      return -1;
  }
  const int64_t np = base + offset;
  if (np < 0) {
    errno = EINVAL;
    return -1;
  }
  return np;
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
  TextCookie* c = (TextCookie*)cookie;
  const int64_t np = SeekTarget(c->fd, c->pos, *offset, whence);
  if (np < 0) return -1;
  c->pos = np;
  DropBuffer(c);
  *offset = np;
  return 0;
}

int TextClose(void* cookie) {
  TextCookie* c = (TextCookie*)cookie;
  int rc = close(c->fd);
  delete c;
  return rc;
}

// A binary stream over a descriptor of its own: used for the files the suite opens by
// path, and in place of fdopen's stream while a test has a FileFault armed (it asks the
// fault seam before each transfer). A stream not in append mode keeps its position itself
// and reads and writes at it, so that seeking, telling and the stream's start cost no
// call to the system; one in append mode goes by the descriptor's offset.
struct RawCookie {
  int fd = -1;
  bool positional = false;
  int64_t pos = 0;
};

ssize_t RawRead(void* cookie, char* out, size_t size) {
  RawCookie* c = (RawCookie*)cookie;
  if (FileFaultHit(FileStep::Read)) return -1;
  for (;;) {
    ssize_t n = c->positional ? pread(c->fd, out, size, c->pos) : read(c->fd, out, size);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0 && c->positional) c->pos += n;
    return n;
  }
}

ssize_t RawWrite(void* cookie, const char* in, size_t size) {
  RawCookie* c = (RawCookie*)cookie;
  if (FileFaultHit(FileStep::Write)) return 0;  // failures are 0 bytes, as in TextWrite
  size_t done = 0;
  while (done < size) {
    ssize_t w = c->positional ? pwrite(c->fd, in + done, size - done, c->pos + (int64_t)done)
                              : write(c->fd, in + done, size - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += (size_t)w;
  }
  if (c->positional) c->pos += (int64_t)done;
  return (ssize_t)done;
}

int RawSeek(void* cookie, off64_t* offset, int whence) {
  RawCookie* c = (RawCookie*)cookie;
  if (!c->positional) {
    off64_t p = lseek64(c->fd, *offset, whence);
    if (p < 0) return -1;
    *offset = p;
    return 0;
  }
  const int64_t np = SeekTarget(c->fd, c->pos, *offset, whence);
  if (np < 0) return -1;
  c->pos = np;
  *offset = np;
  return 0;
}

int RawClose(void* cookie) {
  RawCookie* c = (RawCookie*)cookie;
  int rc = close(c->fd);
  delete c;
  return rc;
}

FILE* OpenRawStream(int fd, const char* mode, bool append) {
  RawCookie* c = new RawCookie;
  c->fd = fd;
  c->positional = !append;
  cookie_io_functions_t io{RawRead, RawWrite, RawSeek, RawClose};
  FILE* f = fopencookie(c, mode, io);
  if (!f) {
    int e = errno;
    close(fd);
    delete c;
    errno = e;
  }
  return f;
}

}  // namespace

FILE* OpenFdStream(int fd, const char* mode, bool text, bool append) {
  if (!text && FileStepsCounted()) return OpenRawStream(fd, mode, append);
  if (!text) {
    FILE* f = fdopen(fd, mode);
    if (!f) {
      int e = errno;
      close(fd);
      errno = e;
    }
    return f;
  }
  TextCookie* c = new TextCookie;
  c->fd = fd;
  c->append = append;
  c->canRead = mode[0] == 'r' || strchr(mode, '+') != nullptr;
  c->canWrite = mode[0] != 'r' || strchr(mode, '+') != nullptr;
  c->rbuf.resize(16384);
  if (append && mode[1] != '+') {
    // "a": the position starts at the end, as stdio puts it; "a+" reads from the start.
    off_t e = lseek(fd, 0, SEEK_END);
    c->pos = e > 0 ? e : 0;
  }
  DropBuffer(c);
  cookie_io_functions_t io{TextRead, TextWrite, TextSeek, TextClose};
  FILE* f = fopencookie(c, mode, io);
  if (!f) {
    int e = errno;
    close(fd);
    delete c;
    errno = e;
    return nullptr;
  }
  c->fp = f;
  setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

FILE* OpenFileStream(int fd, const OpenMode& m, int64_t size) {
  if (m.text || m.append) return OpenFdStream(fd, m.posix, m.text, m.append);
  // The stream of a small file reads it whole into the stream's buffer at the first read,
  // and seeks without asking the system. A larger one keeps stdio's own stream, which
  // reads a big record straight into the caller's memory (through the position-keeping
  // stream every byte would pass the buffer).
  constexpr int64_t kSmall = BUFSIZ;
  if (m.flags & O_TRUNC) size = 0;
  struct stat st;
  if (size < 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size = (int64_t)st.st_size;
  if (size < 0 || size > kSmall) return OpenFdStream(fd, m.posix, false, false);
  return OpenRawStream(fd, m.posix, false);
}

}  // namespace plat::detail
